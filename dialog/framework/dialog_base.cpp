#include "dialog_base.h"

#include "file_services.h"
#include "kvdom.h"
#include "reg_settings.h"
#include "system.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

bool CMainDlgBase::OnInitDialog()
{
    ui::CDialog::OnInitDialog();
    return false;
}

void CMainDlgBase::set_initial_size(int width, int height)
{
    m_nInitialWidth = width;
    m_nInitialHeight = height;
}

namespace {

std::map<const ui::CControl*, CPageIdTabs*>& attached_page_tabs()
{
    static std::map<const ui::CControl*, CPageIdTabs*> attached;
    return attached;
}

}  // namespace

void attach_page_tabs(const ui::CControl& tab, CPageIdTabs* pages)
{
    if (pages)
        attached_page_tabs()[&tab] = pages;
    else
        attached_page_tabs().erase(&tab);
}

CPageIdTabs* page_tabs_of(const ui::CControl& tab)
{
    const auto it = attached_page_tabs().find(&tab);
    return it == attached_page_tabs().end() ? nullptr : it->second;
}

void CMainDlgBase::SelectTab(int page, ui::CControl& tab)
{
    if (CPageIdTabs* pages = page_tabs_of(tab)) {
        SelectTab(page, *pages);
        return;
    }
    if (tab.get_cur_sel() == page && page != 0) return;
    tab.set_cur_sel(page);
    OnTabChanged();
}

void CMainDlgBase::SelectTab(int page, CPageIdTabs& pages)
{
    if (pages.GetCurrentPage() == page && page != 0) return;
    pages.SelectPage(page);
    OnTabChanged();
}

bool CCtrlLayout::GetChildRect(const void* parent, const void* child, Rect& rect) const
{
    Rect outer, inner;
    if (!m_locator || !parent || !child || !m_locator(parent, outer) || !m_locator(child, inner)) return false;
    rect = {inner.left - outer.left, inner.top - outer.top, inner.right - outer.left, inner.bottom - outer.top};
    return true;
}

void CCtrlLayout::Add(const void* window, int32_t px1, int32_t py1, int32_t px2, int32_t py2, int32_t dx1, int32_t dy1,
                      int32_t dx2, int32_t dy2)
{
    m_windows.push_back(window);
    m_dx1.push_back(dx1);
    m_dy1.push_back(dy1);
    m_dx2.push_back(dx2);
    m_dy2.push_back(dy2);
    m_px1.push_back(px1);
    m_py1.push_back(py1);
    m_px2.push_back(px2);
    m_py2.push_back(py2);
    m_placements.emplace_back();
}

namespace {

// p % of an extent: the factor 0.01 in single precision (0.0099999998), the
// product truncated toward zero, so that 100 % of 500 is 499.
int32_t percent_share(int32_t percent, int32_t extent)
{
    const float factor = 0.01f;
    return static_cast<int32_t>(static_cast<double>(percent) * extent * static_cast<double>(factor));
}

}  // namespace

void CCtrlLayout::Apply(const Rect& client)
{
    const int32_t w = client.right - client.left, h = client.bottom - client.top;
    if (w < 1 || h < 1 || m_windows.empty()) return;
    for (std::size_t i = 0; i < m_windows.size(); ++i) {
        Rect& r = m_placements[i];
        r.left = m_dx1[i] + percent_share(m_px1[i], w);
        r.top = m_dy1[i] + percent_share(m_py1[i], h);
        r.right = m_dx2[i] + percent_share(m_px2[i], w);
        r.bottom = m_dy2[i] + percent_share(m_py2[i], h);
        if (m_mover) m_mover(m_windows[i], r);
    }
}

std::string GetUserDataDir()
{
    // The shared data folder's "kvr" folder when there is one, else the
    // installation folder.
    const std::string common = GetCommonAppDataDir();
    constexpr std::size_t kShortestSharedFolder = 5;
    std::error_code error;
    if (common.size() >= kShortestSharedFolder && fs::is_directory(common + "/kvr", error)) return common + "/kvr";
    return sys::installation_folder();
}

std::string GetTemplatePath(const std::string& programCode, const std::string& moduleCode)
{
    std::string folder = GetUserDataDir() + "/Vorlagen/KV-";
    std::string configured;
    CRegSettings::GetString("", "VorlagenDir", configured, "", "software\\KVR\\INI\\start");
    if (!configured.empty()) folder = configured + "/KV-";
    return folder + programCode + (moduleCode.empty() ? "" : "_" + moduleCode) + " Vorbelegung.kvx";
}

int32_t CreateDocFromTemplate(const std::string& programCode, const std::string& moduleCode,
                              const std::string& destination)
{
    // Without a template nothing is copied and the destination is used as
    // it stands.
    CopyFileBuffered(destination, GetTemplatePath(programCode, moduleCode));
    std::error_code error;
    if (!fs::exists(destination, error)) return 0;
    // The copy (or the file that was there) becomes writable; its times stay.
    fs::permissions(destination, fs::perms::owner_write, fs::perm_options::add, error);
    return KVDOM_OpenDoc(destination.c_str());
}
