#include "ui.h"

#include "system.h"

#include <algorithm>

namespace ui {

int CControl::add_string(const std::string& item)
{
    m_items.push_back(item);
    notify_changed();
    return static_cast<int>(m_items.size()) - 1;
}

int CControl::set_cur_sel(int index)
{
    if (index < -1 || index >= GetCount()) return -1;
    m_selection = index;
    notify_changed();
    return index;
}

int CControl::insert_item(const std::string& text, int parent, bool sorted)
{
    const int id = m_nextItem++;
    auto at = m_tree.end();
    if (sorted)
        at = std::find_if(m_tree.begin(), m_tree.end(),
                          [&](const TreeItem& item) { return item.parent == parent && item.text > text; });
    m_tree.insert(at, {id, parent, text, false, 0});
    notify_changed();
    return id;
}

void CControl::delete_all_items()
{
    m_tree.clear();
    m_nextItem = 1;
    m_selectedItem = 0;
    notify_changed();
}

int CControl::find_child_item(int parent, const std::string& text) const
{
    for (const TreeItem& item : m_tree)
        if (item.parent == parent && item.text == text) return item.id;
    return 0;
}

void CControl::set_item_data(int id, long data)
{
    for (TreeItem& item : m_tree)
        if (item.id == id) item.data = data;
}

long CControl::item_data(int id) const
{
    for (const TreeItem& item : m_tree)
        if (item.id == id) return item.data;
    return 0;
}

namespace {

class DefaultResponder : public Responder {
public:
    int message_box(const std::string& text, const std::string& caption, unsigned style) override
    {
        return sys::show_message(text.c_str(), caption.c_str(), style);
    }
    bool file_dialog(FileDialogRequest&) override { return false; }
    int DoModal(CDialog&) override { return kIdCancel; }
};

DefaultResponder g_default;
Responder* g_responder = nullptr;

}  // namespace

Responder& current_responder() { return g_responder ? *g_responder : g_default; }

Responder* set_responder(Responder* responder)
{
    Responder* previous = g_responder;
    g_responder = responder;
    return previous;
}

int message_box(const std::string& text, const std::string& caption, unsigned style)
{
    return current_responder().message_box(text, caption, style);
}

void notice(const std::string& text) { current_responder().notice(text); }

int ScriptedResponder::message_box(const std::string& text, const std::string&, unsigned style)
{
    boxes.push_back(text);
    boxStyles.push_back(style);
    if (!boxAnswers.empty()) {
        const int answer = boxAnswers.front();
        boxAnswers.erase(boxAnswers.begin());
        return answer;
    }
    return sys::default_answer(style);
}

bool ScriptedResponder::file_dialog(FileDialogRequest& request)
{
    if (fileAnswers.empty()) return false;
    const std::string answer = fileAnswers.front();
    fileAnswers.erase(fileAnswers.begin());
    if (answer.empty()) return false;
    request.fileName = answer;
    return true;
}

int ScriptedResponder::DoModal(CDialog& dialog)
{
    modals.push_back(dialog.class_name());
    dialog.OnInitDialog();
    if (modalScript) return modalScript(dialog);
    dialog.OnCancel();
    return dialog.modal_result();
}

bool CControl::select_item(int id)
{
    bool known = id == 0;
    for (const TreeItem& item : m_tree) known = known || item.id == id;
    if (!known) return false;
    m_selectedItem = id;
    notify_changed();
    return true;
}

bool CControl::set_tree_item_bold(int id, bool bold)
{
    for (TreeItem& item : m_tree)
        if (item.id == id) {
            item.bold = bold;
            notify_changed();
            return true;
        }
    return false;
}

bool CControl::tree_item_bold(int id) const
{
    for (const TreeItem& item : m_tree)
        if (item.id == id) return item.bold;
    return false;
}

CControl& CDialog::add_control(int id, ControlKind kind)
{
    auto& slot = m_controls[id];
    slot = std::make_unique<CControl>(id, kind);
    return *slot;
}

CControl* CDialog::get_dlg_item(int id)
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second.get();
}

int CDialog::GetNextDlgTabItem(int id) const
{
    auto usable = [](const CControl& c) {
        return c.is_window_enabled() && c.is_window_visible() && c.control_kind() != ControlKind::Static;
    };
    auto it = m_controls.upper_bound(id);
    for (std::size_t n = 0; n < m_controls.size(); ++n, ++it) {
        if (it == m_controls.end()) it = m_controls.begin();
        if (it->first != id && usable(*it->second)) return it->first;
    }
    return 0;
}

bool CDialog::UpdateData(bool save)
{
    CDataExchange dx(save);
    DoDataExchange(&dx);
    return true;
}

int CDialog::DoModal()
{
    m_bEnded = false;
    m_nResult = 0;
    return current_responder().DoModal(*this);
}

void ddx_text(CDataExchange* dx, CDialog& dialog, int id, std::string& value)
{
    CControl* c = dialog.get_dlg_item(id);
    if (!c) c = &dialog.add_control(id, ControlKind::Edit);
    if (dx->m_bSaveAndValidate)
        value = c->get_window_text();
    else
        c->set_window_text(value);
}

void ddx_check(CDataExchange* dx, CDialog& dialog, int id, int& value)
{
    CControl* c = dialog.get_dlg_item(id);
    if (!c) c = &dialog.add_control(id, ControlKind::CheckBox);
    if (dx->m_bSaveAndValidate)
        value = c->GetCheck();
    else
        c->SetCheck(value);
}

void ddx_cb_index(CDataExchange* dx, CDialog& dialog, int id, int& index)
{
    CControl* c = dialog.get_dlg_item(id);
    if (!c) c = &dialog.add_control(id, ControlKind::ComboBox);
    if (dx->m_bSaveAndValidate)
        index = c->get_cur_sel();
    else
        c->set_cur_sel(index);
}

CTimerClock& CTimerClock::instance()
{
    static CTimerClock clock;
    return clock;
}

void CTimerClock::set_timer(int id, unsigned intervalMs, std::function<void(int)> callback)
{
    m_timers[id] = Timer{std::max(1u, intervalMs), m_now + std::max(1u, intervalMs), std::move(callback)};
}

void CTimerClock::kill_timer(int id) { m_timers.erase(id); }

void CTimerClock::advance(unsigned ms)
{
    const std::uint64_t end = m_now + ms;
    for (;;) {
        auto next = std::min_element(m_timers.begin(), m_timers.end(),
                                     [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
        if (next == m_timers.end() || next->second.due > end) break;
        m_now = next->second.due;
        next->second.due += next->second.interval;
        const int id = next->first;
        auto callback = next->second.callback;  // the callback may kill its timer
        if (callback) callback(id);
    }
    m_now = end;
}

}  // namespace ui
