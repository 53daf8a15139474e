#include "material_editor_view.h"

#include "mate_handler.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The editor has a few seconds to list a material.
constexpr int kPatienceMs = 30000;
constexpr int kShortNameColumn = 0;
constexpr int kValueColumn = 1;
constexpr int kUnitColumn = 2;

}  // namespace

MaterialEditorView::MaterialEditorView(const std::string& category, const std::string& subCategory,
                                       const std::string& norm, const std::string& object, QWidget* parent)
    : QDialog(parent), m_arguments{"kat=" + category, "ukat=" + subCategory, "norm=" + norm, "objekt=" + object}
{
    setWindowTitle(QString::fromUtf8("Materialeditor"));
    auto* layout = new QVBoxLayout(this);
    m_material = new QLabel(this);
    layout->addWidget(m_material);
    m_table = new QTableWidget(0, 3, this);
    m_table->setHorizontalHeaderLabels(
        {QString::fromUtf8("Kennwert"), QString::fromUtf8("Wert"), QString::fromUtf8("Einheit")});
    m_table->horizontalHeader()->setSectionResizeMode(kValueColumn, QHeaderView::Stretch);
    m_table->verticalHeader()->hide();
    layout->addWidget(m_table, 1);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save =
        buttons->addButton(QString::fromUtf8("In Benutzerdatenbank speichern"), QDialogButtonBox::ApplyRole);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    connect(save, &QPushButton::clicked, this, [this] { store(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(480, 420);
}

QString MaterialEditorView::status() const { return m_status->text(); }

bool MaterialEditorView::run(const std::vector<std::string>& extra)
{
    QStringList arguments;
    for (const std::string& a : m_arguments) arguments << QString::fromStdString(a);
    for (const std::string& a : extra) arguments << QString::fromStdString(a);
    QProcess editor;
    editor.start(QString::fromStdString(CMateHandler::material_editor_path()), arguments);
    if (!editor.waitForFinished(kPatienceMs) || editor.exitStatus() != QProcess::NormalExit) {
        editor.kill();
        m_status->setText(QString::fromUtf8("Der Materialeditor konnte nicht gestartet werden: ") +
                          QString::fromStdString(CMateHandler::material_editor_path()));
        return false;
    }
    const QStringList lines = QString::fromUtf8(editor.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    if (editor.exitCode() != 0 || lines.isEmpty()) {
        const QString why = QString::fromUtf8(editor.readAllStandardError()).trimmed();
        m_status->setText(QString::fromUtf8("Das Material ist in keiner Materialdatenbank: ") +
                          QString::fromStdString(m_arguments[3].substr(7)) + (why.isEmpty() ? "" : "\n" + why));
        return false;
    }
    m_material->setText(QString::fromUtf8("Material: ") + lines.front().trimmed());
    m_table->setRowCount(0);
    m_shown.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype equals = lines[i].indexOf(" = ");
        if (equals < 0) continue;
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        auto* name = new QTableWidgetItem(lines[i].left(equals).trimmed());
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(row, kShortNameColumn, name);
        const QString value = lines[i].mid(equals + 3).trimmed();
        m_table->setItem(row, kValueColumn, new QTableWidgetItem(value));
        auto* unit = new QTableWidgetItem(QString::fromStdString(material_property_unit(name->text().toStdString())));
        unit->setFlags(unit->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(row, kUnitColumn, unit);
        m_shown.push_back(value.toStdString());
    }
    return true;
}

bool MaterialEditorView::load()
{
    if (!run({})) return false;
    m_status->setText(QString::fromUtf8("%1 Kennwerte gelesen.").arg(m_table->rowCount()));
    return true;
}

bool MaterialEditorView::store()
{
    std::vector<std::string> changes;
    for (int row = 0; row < m_table->rowCount() && row < static_cast<int>(m_shown.size()); ++row) {
        const std::string value = m_table->item(row, kValueColumn)->text().trimmed().toStdString();
        if (value != m_shown[static_cast<std::size_t>(row)])
            changes.push_back("set=" + m_table->item(row, kShortNameColumn)->text().toStdString() + "=" + value);
    }
    if (changes.empty()) {
        m_status->setText(QString::fromUtf8("Keine Änderung: nichts gespeichert."));
        return false;
    }
    if (!run(changes)) return false;
    m_status->setText(QString::fromUtf8("%1 Kennwert(e) in der Benutzerdatenbank gespeichert.").arg(changes.size()));
    return true;
}

void run_material_editor_window(const std::string& category, const std::string& subCategory, const std::string& norm,
                                std::string object)
{
    std::string normName = norm;
    NormalizeNormName(normName);
    MapSteelGradeName(category, subCategory, normName, object);
    CMateHandler& materials = CMateHandler::instance();
    materials.OpenStandard(false);
    materials.OpenUser(false);
    {
        MaterialEditorView view(category, subCategory, normName, object);
        view.load();
        view.exec();
    }
    materials.OpenStandard(true);
    materials.OpenUser(true);
}
