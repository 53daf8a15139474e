#include "gui_window.h"

#include "beam_dialog_view.h"
#include "dialog_view.h"
#include "host_objects.h"
#include "kvdom.h"
#include "lintra_dlg.h"
#include "processes.h"
#include "system.h"
#include "ui.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QStatusBar>

extern "C" int32_t interfaceFunc(int32_t parameterDocument);

namespace {

const char* const kFilter = "Positionen (*.kvx)|*.kvx|Alle Dateien (*.*)|*.*||";

}  // namespace

LintraGuiWindow::LintraGuiWindow()
{
    m_dialogToken = Command("CreateInputDlg", {{"CWnd*", 0}});
    m_view = new BeamDialogView(Dialog(), this);
    setCentralWidget(m_view);

    QMenu* file = menuBar()->addMenu("&Datei");
    file->addAction("&Neu", QKeySequence::New, this, [this] {
        if (MayClose()) NewPosition();
    });
    file->addAction(QString::fromUtf8("Ö&ffnen …"), QKeySequence::Open, this, [this] { OpenDialogFile(); });
    file->addAction("&Speichern", QKeySequence::Save, this, [this] { Save(); });
    file->addAction(QString::fromUtf8("Speichern &unter …"), QKeySequence::SaveAs, this, [this] { SaveDialogFile(); });
    file->addSeparator();
    file->addAction("&Beenden", QKeySequence::Quit, this, [this] { close(); });
    QMenu* position = menuBar()->addMenu("&Position");
    position->addAction(QString::fromUtf8("&Plausibilität prüfen"), this, [this] { CheckPlausibility(); });
    position->addAction("&Berechnen", QKeySequence(Qt::Key_F9), this, [this] { Calculate(); });
    NewPosition();
}

LintraGuiWindow::~LintraGuiWindow()
{
    delete m_view;
    m_view = nullptr;
    host_objects::Release(m_dialogToken);
    if (m_document) KVDOM_CloseDoc(m_document);
}

CLintraDlg& LintraGuiWindow::Dialog() { return *host_objects::InputDialog(m_dialogToken); }

int32_t LintraGuiWindow::Command(const char* action, const std::vector<std::pair<const char*, int32_t>>& params)
{
    const int32_t doc = KVDOM_CreateDoc("parameter");
    const int32_t root = KVDOM_GetRootElement(doc);
    KVDOM_SetString(root, "action", action);
    KVDOM_SetInt(root, "numOfParams", static_cast<int32_t>(params.size()));
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int32_t p = KVDOM_AddChildElement(root, "param");
        KVDOM_SetInt(p, "num", static_cast<int32_t>(i));
        KVDOM_SetString(p, "type", params[i].first);
        KVDOM_SetInt(p, "value", params[i].second);
    }
    const int32_t result = interfaceFunc(doc);
    KVDOM_CloseDoc(doc);
    return result;
}

void LintraGuiWindow::Bind(int32_t document, const QString& path)
{
    const int32_t previous = m_document;
    m_document = document;
    m_path = path;
    m_report.clear();
    Command("SetData", {{"CWnd*", m_dialogToken}, {"int", document}});
    if (previous && previous != document) KVDOM_CloseDoc(previous);
    Dialog().ChooseTab(Dialog().m_nCurrentTab >= 0 ? Dialog().m_nCurrentTab : CLintraDlg::kSystemTab);
    m_view->Refresh();
    m_savedPrint = InputPrint();
    UpdateTitle();
}

void LintraGuiWindow::StoreDialog() { Command("GetData", {{"CWnd*", m_dialogToken}, {"int", m_document}}); }

std::array<unsigned char, 16> LintraGuiWindow::InputPrint()
{
    std::array<unsigned char, 16> print{};
    if (!m_document) return print;
    StoreDialog();
    KVDOM_GetFingerPrint(KVDOM_FindFirstChild(KVDOM_GetRootElement(m_document), "input"), print.data());
    return print;
}

bool LintraGuiWindow::IsModified() { return m_document && InputPrint() != m_savedPrint; }

bool LintraGuiWindow::NewPosition()
{
    const int32_t document = Command("CreateEmptyDoc", {{"CWnd*", m_dialogToken}});
    if (document == 0) {
        ui::MessageBox("Es konnte keine neue Position angelegt werden.");
        return false;
    }
    // CreateEmptyDoc bound the new document already; binding it again lets
    // the pages follow it.
    Dialog().m_data.m_hDoc = 0;
    Bind(document, QString());
    return true;
}

bool LintraGuiWindow::OpenPosition(const QString& path)
{
    const std::string file = path.toStdString();
    const int32_t document = KVDOM_OpenDoc(file.c_str());
    const int32_t root = document ? KVDOM_GetRootElement(document) : 0;
    if (root == 0 || KVDOM_FindFirstChild(root, "input") == 0) {
        if (document) KVDOM_CloseDoc(document);
        ui::MessageBox("Die Datei " + file + " ist keine Position eines Durchlaufträgers.");
        return false;
    }
    Bind(document, QFileInfo(path).absoluteFilePath());
    return true;
}

bool LintraGuiWindow::Save()
{
    if (m_path.isEmpty()) {
        SaveDialogFile();
        return !m_path.isEmpty() && !IsModified();
    }
    return SaveAs(m_path);
}

bool LintraGuiWindow::SaveAs(const QString& path)
{
    StoreDialog();
    const std::string file = path.toStdString();
    // The document library writes a temporary file and renames it: a failed
    // save leaves the old file as it was.
    if (KVDOM_SaveDocAs(m_document, file.c_str()) != 1) {
        ui::MessageBox("Die Position konnte nicht unter " + file + " gespeichert werden.");
        return false;
    }
    m_path = QFileInfo(path).absoluteFilePath();
    m_savedPrint = InputPrint();
    UpdateTitle();
    return true;
}

bool LintraGuiWindow::CheckPlausibility()
{
    StoreDialog();
    const int32_t text = host_objects::AddText("");
    const bool plausible = Command("CheckPlausibility", {{"int", m_document}, {"CString*", text}}) == 1;
    std::vector<std::string> lines;
    std::string all = *host_objects::Text(text);
    host_objects::Release(text);
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find('\n', start);
        lines.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (plausible) {
        statusBar()->showMessage(QString::fromUtf8("Die Eingabe ist plausibel."), 5000);
        return true;
    }
    const CPlauMessages messages = Dialog().PlausibilityMessages(lines);
    PlauCtrlV2 dialog;
    dialog.SetMessages(&messages);
    if (dialog.DoModal() == PlauCtrlV2::kResultJump) {
        Dialog().JumpToField(dialog.GetSelectedMessage());
        m_view->Refresh();
    }
    return false;
}

bool LintraGuiWindow::Calculate(bool openReport)
{
    if (!CheckPlausibility()) return false;
    if (m_path.isEmpty()) {
        ui::MessageBox("Bitte speichern Sie die Position vor der Berechnung: der Bericht liegt neben ihr.");
        if (!Save()) return false;
    } else {
        StoreDialog();
    }
    const bool ok = Command("SilentCalc", {{"int", m_document}}) == 1;
    m_report = Dialog().m_data.GetResultFileName();
    if (!ok) {
        ui::MessageBox("Die Berechnung ist nicht gelungen.");
        return false;
    }
    statusBar()->showMessage(QString::fromUtf8("Berechnet: ") + QString::fromStdString(m_report), 5000);
    if (openReport) ui::OpenInViewer(m_report);
    return true;
}

bool LintraGuiWindow::MayClose()
{
    if (!IsModified()) return true;
    const int answer = ui::MessageBox("Die Position wurde geändert. Änderungen speichern?", "lintra",
                                      sys::MB_YESNOCANCEL | sys::MB_ICONQUESTION);
    if (answer == ui::IDCANCEL) return false;
    if (answer == ui::IDYES) return Save();
    return true;
}

void LintraGuiWindow::closeEvent(QCloseEvent* event)
{
    if (MayClose())
        event->accept();
    else
        event->ignore();
}

void LintraGuiWindow::UpdateTitle()
{
    setWindowTitle((m_path.isEmpty() ? QString::fromUtf8("Neue Position") : QFileInfo(m_path).fileName()) +
                   " – lintra");
}

void LintraGuiWindow::OpenDialogFile()
{
    if (!MayClose()) return;
    ui::FileDialogRequest request;
    request.open = true;
    request.title = "Position öffnen";
    request.filter = kFilter;
    if (ui::CurrentResponder().FileDialog(request)) OpenPosition(QString::fromStdString(request.fileName));
}

void LintraGuiWindow::SaveDialogFile()
{
    ui::FileDialogRequest request;
    request.open = false;
    request.title = "Position speichern unter";
    request.filter = kFilter;
    request.defaultExtension = "kvx";
    request.fileName = m_path.toStdString();
    if (ui::CurrentResponder().FileDialog(request)) SaveAs(QString::fromStdString(request.fileName));
}
