#include "plau_dialogs.h"

#include "dlg_services.h"
#include "input_grid.h"

#include <strings.h>

namespace {

bool same_text(const std::string& a, const std::string& b, bool ignoreCase)
{
    return ignoreCase ? strcasecmp(a.c_str(), b.c_str()) == 0 : a == b;
}

const ui::CControl::TreeItem* find_item(const ui::CControl& tree, int id)
{
    for (const ui::CControl::TreeItem& item : tree.TreeItems())
        if (item.id == id) return &item;
    return nullptr;
}

std::string plau_text(const char* text) { return TranslateInput("vektra_i_common", "PlauCtrlV2", text); }

}  // namespace

bool GetTreeItemPath(int item, const ui::CControl* tree, std::string& path)
{
    path.clear();
    if (!tree || item == 0) return false;
    for (const ui::CControl::TreeItem* at = find_item(*tree, item); at; at = find_item(*tree, at->parent))
        path = path.empty() ? at->text : at->text + "\\" + path;
    return !path.empty();
}

bool FindTreeItemByPath(int parent, const std::string& path, const ui::CControl* tree, bool ignoreCase, int& item)
{
    item = 0;
    if (!tree) return false;
    const std::size_t cut = path.find('\\');
    const std::string first = path.substr(0, cut);
    for (const ui::CControl::TreeItem& child : tree->TreeItems()) {
        if (child.parent != parent || !same_text(child.text, first, ignoreCase)) continue;
        if (cut == std::string::npos) {
            item = child.id;
            return true;
        }
        return FindTreeItemByPath(child.id, path.substr(cut + 1), tree, ignoreCase, item);
    }
    return false;
}

bool InsertTreeItemByPath(const std::string& path, ui::CControl* tree, bool ignoreCase, int& item)
{
    item = 0;
    if (!tree || path.empty()) return false;
    if (FindTreeItemByPath(0, path, tree, ignoreCase, item)) return true;
    const std::size_t cut = path.rfind('\\');
    int parent = 0;
    if (cut != std::string::npos && !InsertTreeItemByPath(path.substr(0, cut), tree, ignoreCase, parent)) return false;
    item = tree->InsertItem(cut == std::string::npos ? path : path.substr(cut + 1), parent);
    return true;
}

bool SelectTreeItemByPath(const std::string& path, ui::CControl* tree, bool ignoreCase, int& item)
{
    if (!tree) return false;
    const bool found = FindTreeItemByPath(0, path, tree, ignoreCase, item);
    tree->select_item(found ? item : (tree->TreeItems().empty() ? 0 : tree->TreeItems().front().id));
    return found;
}

int CPlauMessages::CountLevel(int level) const
{
    int n = 0;
    for (const PlauMessage& m : m_messages) n += m.level == level ? 1 : 0;
    return n;
}

CPlauMsgDlg::CPlauMsgDlg() : ui::CDialog(kTemplate)
{
    AddControl(kTree, ui::ControlKind::Tree);
    AddControl(kJump, ui::ControlKind::Button).ShowWindow(false);
}

void CPlauMsgDlg::SetMessages(const std::vector<std::string>& texts) { m_texts = texts; }

bool CPlauMsgDlg::OnInitDialog()
{
    ui::CControl& tree = *GetDlgItem(kTree);
    tree.delete_all_items();
    int item = 0;
    for (const std::string& text : m_texts) InsertTreeItemByPath(text, &tree, true, item);
    GetDlgItem(kJump)->ShowWindow(false);
    ui::CDialog::UpdateData(false);
    return true;
}

PlauCtrlV2::PlauCtrlV2() : ui::CDialog(kTemplate)
{
    AddControl(kHeading, ui::ControlKind::Static).SetWindowText(plau_text("Meldung(en)"));
    AddControl(kTree, ui::ControlKind::Tree).onEvent = [this] { on_selection_changed(); };
    AddControl(kErrorsLabel, ui::ControlKind::Static).SetWindowText(plau_text("Fehler"));
    AddControl(kErrors, ui::ControlKind::Static);
    AddControl(kWarningsLabel, ui::ControlKind::Static).SetWindowText(plau_text("Warnung(en)"));
    AddControl(kWarnings, ui::ControlKind::Static);
    AddControl(kJump, ui::ControlKind::Button).SetWindowText(plau_text("Zum Eingabefeld springen"));
    GetDlgItem(kJump)->onEvent = [this] { on_jump(); };
    AddControl(kCancel, ui::ControlKind::Button).SetWindowText(plau_text("Abbrechen"));
    GetDlgItem(kCancel)->onEvent = [this] { EndDialog(kResultCancelled); };
    AddControl(kCalculate, ui::ControlKind::Button).SetWindowText(plau_text("Berechnung starten"));
    GetDlgItem(kCalculate)->onEvent = [this] { EndDialog(kResultCalculate); };
}

bool PlauCtrlV2::OnInitDialog()
{
    ui::CControl& tree = *GetDlgItem(kTree);
    tree.delete_all_items();
    m_itemOfMessage.clear();
    const int count = m_pMessages ? m_pMessages->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        int item = 0;
        InsertTreeItemByPath(m_pMessages->GetAt(i).text, &tree, true, item);
        m_itemOfMessage.push_back(item);
    }
    if (!tree.TreeItems().empty()) tree.select_item(tree.TreeItems().front().id);
    const int errors = m_pMessages ? m_pMessages->CountErrors() : 0;
    GetDlgItem(kErrors)->SetWindowText(std::to_string(errors));
    GetDlgItem(kWarnings)->SetWindowText(std::to_string(m_pMessages ? m_pMessages->CountWarnings() : 0));
    GetDlgItem(kCancel)->ShowWindow(errors > 0);
    GetDlgItem(kCalculate)->ShowWindow(errors == 0);
    on_selection_changed();
    return true;
}

int PlauCtrlV2::message_of_item(int item) const
{
    for (std::size_t i = 0; i < m_itemOfMessage.size(); ++i)
        if (m_itemOfMessage[i] == item && item != 0) return static_cast<int>(i);
    return -1;
}

void PlauCtrlV2::on_selection_changed()
{
    const int message = message_of_item(GetDlgItem(kTree)->selected_item());
    GetDlgItem(kJump)->EnableWindow(message >= 0 && m_pMessages->GetAt(message).has_jump_target());
}

void PlauCtrlV2::on_jump()
{
    const int item = GetDlgItem(kTree)->selected_item();
    if (item == 0) return;
    const int message = message_of_item(item);
    if (message >= 0) m_selected = m_pMessages->GetAt(message);
    EndDialog(kResultJump);
}

void PlauCtrlV2::JumpToField(const PlauMessage& message, CMainDlgBase* dialog, ui::CControl* tabs)
{
    if (!message.has_jump_target() || !dialog || !tabs) return;
    if (message.page >= 0) dialog->SelectTab(message.page, *tabs);
    if (message.grid) {
        message.grid->SetFocusCell(message.row, message.column);
        message.grid->OnFocusCellChanged(message.row, message.column);
    }
    if (message.control && message.press) message.control->Fire();
}
