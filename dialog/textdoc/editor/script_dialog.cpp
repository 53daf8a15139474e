#include "script_dialog.h"

#include "base_data.h"
#include "dlg_services.h"
#include "system.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

std::string tr(const char* text) { return TranslateInput("vektra_i_eTEX", "DlgVBS", text); }

}  // namespace

bool edit_script_text(std::string& text, const std::string& error, int line, int column)
{
    CMacroEditDlg editor;
    editor.m_text = text;
    editor.m_error = error;
    editor.m_errorLine = line;
    editor.m_errorColumn = column;
    if (editor.DoModal() != ui::IDOK) return false;
    text = editor.m_text;
    return true;
}

namespace {

// Writes the whole file through a temporary file beside it, so that a failed
// write leaves the old file as it was.
bool write_atomically(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::filesystem::remove(temporary, ec);
    return !ec;
}

}  // namespace

CMacroEditDlg::CMacroEditDlg() : ui::CDialog(0)
{
    AddControl(kError, ui::ControlKind::Static);
    AddControl(kText, ui::ControlKind::Edit);
    AddControl(ui::IDOK, ui::ControlKind::Button).SetWindowText("OK");
    AddControl(ui::IDCANCEL, ui::ControlKind::Button).SetWindowText(tr("Abbrechen"));
}

bool CMacroEditDlg::OnInitDialog()
{
    GetDlgItem(kError)->SetWindowText(m_error);
    GetDlgItem(kError)->ShowWindow(!m_error.empty());
    GetDlgItem(kText)->SetWindowText(m_text);
    return true;
}

void CMacroEditDlg::OnOK()
{
    m_text = GetDlgItem(kText)->GetWindowText();
    EndDialog(ui::IDOK);
}

DlgVBS::DlgVBS() : ui::CDialog(IDD)
{
    AddControl(kStandardFile, ui::ControlKind::Edit).EnableWindow(false);
    AddControl(kUserFile, ui::ControlKind::Edit);
    AddControl(kChooseUser, ui::ControlKind::Button).SetWindowText("...");
    GetDlgItem(kChooseUser)->onEvent = [this] { on_choose_user_file(); };
    for (int id : {kEditStandard, kEditUser, kEditDocument})
        AddControl(id, ui::ControlKind::Button).SetWindowText(tr("Bearbeiten"));
    GetDlgItem(kEditStandard)->onEvent = [this] { EditMacroFile(m_session, m_heldStandard, "", -1, -1); };
    GetDlgItem(kEditUser)->onEvent = [this] { EditMacroFile(m_session, m_heldUser, "", -1, -1); };
    GetDlgItem(kEditDocument)->onEvent = [this] { edit_script_text(m_script, "", -1, -1); };
    AddControl(kHelp, ui::ControlKind::Button).SetWindowText(tr("Hilfe"));
    GetDlgItem(kHelp)->onEvent = [] { CBaseData::ShowHelp("kv-etex.chm", "/Visual_Basic_Script.htm"); };
    AddControl(kScriptHelp, ui::ControlKind::Button).SetWindowText(tr("Visual Basic Script Hilfe"));
    GetDlgItem(kScriptHelp)->onEvent = [] { CBaseData::ShowHelp("script56.chm", "/html/vsgrpfeatures.htm"); };
    AddControl(ui::IDOK, ui::ControlKind::Button).SetWindowText("OK");
    AddControl(ui::IDCANCEL, ui::ControlKind::Button).SetWindowText(tr("Abbrechen"));
}

bool DlgVBS::OnInitDialog()
{
    m_heldStandard = m_standardFile;
    m_heldUser = m_userFile;
    UpdateData(false);
    return true;
}

void DlgVBS::DoDataExchange(ui::CDataExchange* dx)
{
    ui::DDX_Text(dx, *this, kStandardFile, m_standardFile);
    ui::DDX_Text(dx, *this, kUserFile, m_userFile);
}

void DlgVBS::on_choose_user_file()
{
    UpdateData(true);
    ui::FileDialogRequest request;
    request.open = true;
    request.defaultExtension = "*.bas";
    request.filter = tr("Visual BasicScript Dateien|*.bas;*.vbs||");
    request.fileName = std::filesystem::path(m_userFile).parent_path().string() + "/";
    if (!ui::CurrentResponder().FileDialog(request)) return;
    m_userFile = m_heldUser = request.fileName;
    UpdateData(false);
}

bool DlgVBS::EditMacroFile(int, const std::string& path, const std::string& error, int line, int column)
{
    std::string text;
    if (std::ifstream in{path, std::ios::binary}) text.assign(std::istreambuf_iterator<char>(in), {});
    const std::string before = text;
    if (!edit_script_text(text, error, line, column) || text == before) return false;
    if (write_atomically(path, text)) return true;
    ui::MessageBox(tr("Die Makrodatei konnte nicht geschrieben werden: ") + path);
    return false;
}
