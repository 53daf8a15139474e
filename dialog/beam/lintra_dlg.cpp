#include "lintra_dlg.h"

#include "dlg_services.h"
#include "host_objects.h"

#include <cstdio>
#include <vector>

namespace {

struct TabInfo {
    const char* caption;
    const char* tipFile;
    const char* helpTopic;
};

// Tab 0's caption depends on the rich-text setting (CBaseData::GetETexTabTexts).
const TabInfo kTabs[CLintraDlg::kTabCount] = {
    {nullptr, "Lintra_Steuerwerte.rtf", "Vortexttabellen.htm"},
    {"Steuerwerte", "Lintra_Steuerwerte.rtf", "LNTB_Steuerwerte.htm"},
    {"System", "Lintra_System.rtf", "LNTB_System.htm"},
    {"Belastung", "Lintra_Belastung.rtf", "LNTB_Belastung.htm"},
    {"Querschnitt", "Lintra_Querschnitt.rtf", "LNTB_Querschnitt.htm"},
    {"Ergebnisse", "Lintra_Ergebnisse.rtf", "LNTB_Ergebnisse.htm"},
};

// The pages store in this order (the results page never stores).
constexpr int kStoreOrder[] = {CLintraDlg::kVariablesTab, CLintraDlg::kControlTab, CLintraDlg::kSystemTab,
                               CLintraDlg::kLoadTab, CLintraDlg::kSectionTab};

std::string dlg_text(const char* text) { return TranslateInput("vektra_i_lintrb", "LintraDlg", text); }

}  // namespace

void draw_beam_graphic_seam(LintraData&, delineo::CDelineo2D& drawing) { drawing.Clear(); }

ResultsPagePlaceholder::ResultsPagePlaceholder() : CLintraPage(kTemplate)
{
    AddControl(kMessage, ui::ControlKind::Static);
}

bool ResultsPagePlaceholder::UpdateData(bool bSave)
{
    if (!bSave && m_pData) GetDlgItem(kMessage)->SetWindowText(m_pData->m_sMessage);
    return true;
}

CLintraDlg::CLintraDlg()
    : CMainDlgBase(kTemplate),
      m_tab(AddControl(kTabControl, ui::ControlKind::Tab)),
      m_pageFrame(AddControl(kPageFrame, ui::ControlKind::Static)),
      m_pages{&m_varPage, &m_steuPage, &m_systPage, &m_lastPage, &m_querPage, &m_resultsPage}
{
    m_pageFrame.ShowWindow(false);
    for (CLintraPage* page : m_pages) page->SetData(&m_data);
    m_tab.onEvent = [this] { OnTabChanged(); };
    // A change of the design code rebuilds the material lists.
    m_steuPage.onMaterialsChanged = [this] {
        if (m_querPage.m_bCreated) m_querPage.m_mateGrid.UpdateData(false);
    };
    m_querPage.m_mateGrid.m_pLoadGrid = &m_lastPage.m_grid;
    auto redraw = [this] { redraw_graphic(0); };
    m_systPage.m_grid.onRedraw = redraw;
    m_querPage.m_querGrid.onRedraw = redraw;
    m_lastPage.m_grid.onRedraw = redraw;
}

const char* CLintraDlg::tip_file(int tab) { return tab >= 0 && tab < kTabCount ? kTabs[tab].tipFile : nullptr; }

const char* CLintraDlg::help_topic(int tab)
{
    return tab >= 0 && tab < kTabCount ? kTabs[tab].helpTopic : "Inhalt.htm";
}

bool CLintraDlg::OnInitDialog()
{
    CMainDlgBase::OnInitDialog();
    for (CLintraPage* page : {static_cast<CLintraPage*>(&m_varPage), static_cast<CLintraPage*>(&m_steuPage),
                              static_cast<CLintraPage*>(&m_systPage), static_cast<CLintraPage*>(&m_lastPage),
                              static_cast<CLintraPage*>(&m_querPage), static_cast<CLintraPage*>(&m_resultsPage)}) {
        page->OnInitDialog();
        page->m_bCreated = true;
    }
    m_tab.ResetContent();
    m_tab.AddString(m_data.GetETexTabTexts());
    for (int tab = 1; tab < kTabCount; ++tab) m_tab.AddString(dlg_text(kTabs[tab].caption));
    m_tab.SetCurSel(m_data.m_varDef.GetSize() > 0 ? kVariablesTab : kControlTab);
    OnTabChanged();
    Layout(m_nInitialWidth, m_nInitialHeight);
    return false;
}

void CLintraDlg::OnTabChanged()
{
    const int current = m_tab.GetCurSel();
    if (current < 0 || current >= kTabCount) return;
    m_nCurrentTab = current;
    for (int tab = 0; tab < kTabCount; ++tab) page(tab).m_bVisible = tab == current;
    for (int tab : kStoreOrder)
        if (tab != current && page(tab).m_bCreated) page(tab).UpdateData(true);
    if (current != kResultsTab) page(current).UpdateData(false);
    if (RegisteredTipFunction()) ShowRtfTip(tip_file(current));
    if (current != kResultsTab) {
        if (m_querPage.m_bCreated && current == kSectionTab) m_querPage.RefreshAfterLoad();
        redraw_graphic(0);
    } else {
        std::vector<std::string> messages;
        const bool plausible = m_data.CheckPlausibility(messages, 0);
        m_data.Recalc(1, 1);
        if (plausible) {
            m_resultsPage.UpdateData(false);
        } else {
            m_tab.SetCurSel(kSystemTab);
            OnTabChanged();
            return;
        }
    }
    m_data.DrawGraphic(0);
    m_data.DrawSystem(1);
}

void CLintraDlg::choose_tab(int tab)
{
    if (tab < 0 || tab >= kTabCount) return;
    m_tab.SetCurSel(tab);
    m_tab.Fire();
}

void CLintraDlg::store_all_pages()
{
    for (int tab : kStoreOrder)
        if (page(tab).m_bCreated) page(tab).UpdateData(true);
}

void CLintraDlg::load_all_pages()
{
    for (int tab : kStoreOrder)
        if (page(tab).m_bCreated) page(tab).UpdateData(false);
    if (m_querPage.m_bCreated) m_querPage.RefreshAfterLoad();
    redraw_graphic(0);
}

void CLintraDlg::redraw_graphic(int mode)
{
    m_data.DrawGraphic(mode);
    draw_beam_graphic_seam(m_data, m_graphic);
    if (onGraphicChanged) onGraphicChanged();
}

void CLintraDlg::Layout(int width, int height)
{
    if (!m_resultsPage.m_bCreated && !m_steuPage.m_bCreated) return;
    if (m_layout.Count() == 0) {
        const int m = m_nTabMargin;
        m_layout.Add(&m_tab, 0, 0, 100, 100, m, m, -m, -m);
        m_layout.Add(&m_pageFrame, 0, 0, 100, 100, 2 * m, m_nFrameTop + m, -2 * m, -2 * m);
    }
    m_layout.Apply({0, 0, width, height});
    if (width > 0 && height > 0) {
        m_pageRect = m_layout.Placement(1);
        const int w = m_pageRect.right - m_pageRect.left, h = m_pageRect.bottom - m_pageRect.top;
        for (CLintraPage* page : m_pages) page->Layout(w, h);
    }
}

int CLintraDlg::PreTranslateMessage(unsigned message, unsigned key)
{
    if (message != kWmKeyUp) return 0;
    const int count = m_tab.GetCount();
    if (count == 0) return 0;
    const int current = m_tab.GetCurSel();
    if (key == kVkPrior) {
        m_tab.SetCurSel(current <= 0 ? count - 1 : current - 1);
        OnTabChanged();
    } else if (key == kVkNext) {
        m_tab.SetCurSel(current >= count - 1 ? 0 : current + 1);
        OnTabChanged();
    }
    return 0;
}

std::string CLintraDlg::OnHelp()
{
    const std::string topic = help_topic(m_tab.GetCurSel());
    CBaseData::ShowHelp(kHelpFile, topic.c_str());
    return topic;
}

void CLintraDlg::SetTabAnnotation(const std::string& text)
{
    const int tab = m_tab.GetCurSel();
    if (tab >= 0 && tab < kTabCount) m_data.Annotation(tab) = text;
}

void CLintraDlg::GetTabAnnotation(std::string& text) const
{
    const int tab = m_tab.GetCurSel();
    if (tab >= 0 && tab < kTabCount) text = const_cast<LintraData&>(m_data).Annotation(tab);
}

CPlauMessages CLintraDlg::plausibility_messages(const std::vector<std::string>& texts)
{
    // Words of the check's messages and the page whose input they concern.
    static const struct {
        const char* word;
        int page;
    } kPages[] = {
        {"Norm", kControlTab},  {"Material", kSectionTab},     {"Querschnitt", kSectionTab}, {"Last", kLoadTab},
        {"Torsion", kLoadTab},  {"Auflager", kSystemTab},      {"Knoten", kSystemTab},       {"Feder", kSystemTab},
        {"System", kSystemTab}, {"Druckstreben", kControlTab}, {"Umlagerung", kControlTab}};
    CPlauMessages messages;
    for (const std::string& text : texts) {
        PlauMessage m;
        m.text = text;
        for (const auto& p : kPages)
            if (text.find(p.word) != std::string::npos) {
                m.page = p.page;
                break;
            }
        int number = 0;
        if (std::sscanf(text.c_str(), "Am Knoten %d", &number) == 1) {
            m.grid = &m_systPage.m_grid, m.row = number, m.column = StabSysGrid::kColWidth;
        } else if (std::sscanf(text.c_str(), "Auflager %d", &number) == 1) {
            m.grid = &m_systPage.m_grid, m.row = number, m.column = StabSysGrid::kColCz;
        } else if (std::sscanf(text.c_str(), "Querschnitt %d", &number) == 1) {
            m.grid = &m_querPage.m_querGrid, m.row = number, m.column = CQuerGrid::kColType;
        }
        messages.Add(m);
    }
    return messages;
}

void CLintraDlg::JumpToField(const PlauMessage& message)
{
    PlauCtrlV2::JumpToField(message, this, &m_tab);
    m_nCurrentTab = m_tab.GetCurSel();
}
