// The cross-section page on the UI layer: the section grid with its
// automatic dx and length, type changes, copy and delete, the opening
// button by design code, the section descriptions, the cross-section dialog,
// and the material grid.
#include "beam_fixture.h"

#include "last_dlg.h"
#include "quer_dlg.h"

namespace {

class SectionPage : public BeamTest {
protected:
    void SetUp() override
    {
        BeamTest::SetUp();
        data.SetDefaults();
        MakeBeam(data, {5.0, 5.0});
        data.sections.clear();
        CValueList one;
        one.x = 0.0;
        one.l = 10.0;
        data.sections.push_back(one);
    }
    void Open()
    {
        page.SetData(&data);
        page.OnInitDialog();
    }
    CLintraQuerGrid& Grid() { return page.m_querGrid; }
    LintraData data;
    QuerDlg page;
};

TEST_F(SectionPage, ANewSectionFollowsOnThePreviousOneAndRunsToTheEnd)
{
    Open();
    ASSERT_EQ(Grid().GetRowCount(), 3);
    Grid().ChooseComboEntry(2, CQuerGrid::kColType, 3);
    ASSERT_EQ(data.sections.size(), 2u);
    EXPECT_EQ(data.sections[1].type, 3);
    EXPECT_EQ(Grid().GetItemText(2, CQuerGrid::kColX), "10.00 m");
    EXPECT_EQ(Grid().GetItemText(2, CQuerGrid::kColLength), "0.00 m");
    EXPECT_DOUBLE_EQ(data.sections[1].x.GetValue(), 10.0);

    // Below a section that ends at 4 m: dx 4 and the rest of the beam.
    data.sections.resize(1);
    data.sections[0].l = 4.0;
    Grid().UpdateData(false);
    Grid().TypeIntoCell(2, CQuerGrid::kColX, "2");
    ASSERT_EQ(data.sections.size(), 2u);
    EXPECT_EQ(Grid().GetItemText(2, CQuerGrid::kColX), "4.00 m");
    EXPECT_EQ(Grid().GetItemText(2, CQuerGrid::kColLength), "6.00 m");
    EXPECT_DOUBLE_EQ(data.sections[1].x.GetValue(), 4.0);
    EXPECT_DOUBLE_EQ(data.sections[1].l.GetValue(), 6.0) << "the whole new row reaches the model";
}

TEST_F(SectionPage, ATypeChangeEmptiesTheDescriptionAndTheValues)
{
    data.sections[0].values = {30.0, 60.0, 0.0, 0.0};
    data.sections[0].desc = "Balken";
    Open();
    Grid().ChooseComboEntry(1, CQuerGrid::kColType, 1);
    EXPECT_EQ(data.sections[0].type, 1);
    EXPECT_EQ(data.sections[0].desc, "");
    for (CFormulaValue v : data.sections[0].values) EXPECT_DOUBLE_EQ(v.GetValue(), 0.0);
}

TEST_F(SectionPage, CopyAndDeleteOfSections)
{
    Open();
    Grid().OnMenuCommand(1, 1, CQuerGrid::kCopySection);
    ASSERT_EQ(data.sections.size(), 2u);
    EXPECT_DOUBLE_EQ(data.sections[1].l.GetValue(), 10.0);
    Grid().OnMenuCommand(3, 1, CQuerGrid::kDeleteSection);
    EXPECT_EQ(data.sections.size(), 2u) << "the empty row holds no section";
    Grid().OnMenuCommand(1, 1, CQuerGrid::kDeleteSection);
    EXPECT_EQ(data.sections.size(), 1u);
}

TEST_F(SectionPage, TheOpeningsButtonFollowsTheDesignCode)
{
    Open();
    for (auto [code, shown] : {std::pair{kCodeDIN1045_1988, false}, std::pair{kCodeSIA262, false},
                               std::pair{kCodeEC2, true}, std::pair{kCodeEC2Annex, true}}) {
        data.SetDesignCode(code);
        page.UpdateData(false);
        EXPECT_EQ(page.GetDlgItem(QuerDlg::kOpenings)->IsWindowVisible(), shown) << code;
    }
    data.SetDesignCode(kCodeEC2);
    page.RefreshAfterLoad();
    EXPECT_FALSE(page.GetDlgItem(QuerDlg::kOpenings)->IsWindowEnabled());
}

struct DescriptionCase {
    int type;
    std::vector<double> values;
    const char* text;
};

class SectionDescriptions : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(SectionDescriptions, AreBuiltFromTheValues)
{
    CValueList s;
    s.type = GetParam().type;
    for (double v : GetParam().values) s.values.push_back(v);
    ASSERT_TRUE(describe_beam_section(s));
    EXPECT_EQ(s.desc, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Types, SectionDescriptions,
    ::testing::Values(DescriptionCase{0, {30, 60, 0, 0}, "Balken: b= 30.00, h= 60.00"},
                      DescriptionCase{0, {100, 20, 1, 0}, "Platte: b=100.00, h= 20.00"},
                      DescriptionCase{
                          1, {30, 60, 120, 15, 0, 0, 0, 0}, "Plattenbalken obenliegend: bm=120.00, h= 60.00"},
                      DescriptionCase{2, {20, 60, 30, 10, 40, 10, 0}, "Konsolgurt: bm= 90.00, h= 60.00"},
                      // h = hvu + hu + hs + hvo + ho = 5 + 10 + 50 + 5 + 10 = 80
                      DescriptionCase{3, {40, 10, 5, 20, 50, 30, 10, 5, 0}, "I-Profil: bo= 40.00, bu= 30.00, h= 80.00"},
                      DescriptionCase{4, {20, 25, 10, 15, 60, 0}, "Trapez: bo= 45.00, bu= 25.00, h= 60.00"}));

TEST_F(SectionPage, TheSectionDialogEditsTheValuesAndWritesTheDescriptionOnOk)
{
    data.sections[0].values.clear();
    Open();
    responder.modalScript = [](ui::CDialog& dialog) {
        auto& edit = dynamic_cast<CLintraQuerEditDlg&>(dialog);
        EXPECT_EQ(edit.grid.GetRowCount(), 4);
        edit.grid.TypeIntoCell(0, 1, "30");
        edit.grid.TypeIntoCell(1, 1, "60");
        EXPECT_FALSE(edit.drawing.Operations().empty()) << "the drawing follows the edit";
        edit.OnOK();
        return ui::IDOK;
    };
    Grid().OnButtonClicked(1, CQuerGrid::kColEdit);
    ASSERT_EQ(data.sections[0].values.size(), 4u);
    EXPECT_DOUBLE_EQ(data.sections[0].values[0].GetValue(), 30.0);
    EXPECT_DOUBLE_EQ(data.sections[0].values[1].GetValue(), 60.0);
    EXPECT_EQ(data.sections[0].desc, "Balken: b= 30.00, h= 60.00");
    EXPECT_EQ(Grid().GetItemText(1, CQuerGrid::kColDesc), "Balken: b= 30.00, h= 60.00");

    // Cancel leaves the section as it was; surplus values go on OK.
    responder.modalScript = [](ui::CDialog& dialog) {
        dynamic_cast<CQuerEditDlg&>(dialog).grid.TypeIntoCell(0, 1, "99");
        return ui::IDCANCEL;
    };
    Grid().OnButtonClicked(1, CQuerGrid::kColEdit);
    EXPECT_DOUBLE_EQ(data.sections[0].values[0].GetValue(), 30.0);
}

TEST_F(SectionPage, FocusOfARowHighlightsItsDimension)
{
    data.sections[0].values = {30.0, 60.0, 0.0, 0.0};
    CLintraQuerEditDlg edit(&data);
    edit.SetSection(&data.sections[0]);
    edit.parameters = &beam_section_parameters()[0];
    edit.OnInitDialog();
    edit.grid.SetFocusCell(1, 1);
    edit.grid.OnFocusCellChanged(1, 1);
    bool red = false;
    for (const delineo::Op& op : edit.drawing.Operations())
        red = red || (op.kind == delineo::OpKind::SetColor && op.color == CQuerEditDlg::kHighlight);
    EXPECT_TRUE(red);
    ASSERT_FALSE(edit.m_dimensions.empty());
    const auto& width = edit.m_dimensions.front();
    edit.drawing.Click((width.x1 + width.x2) / 2, (width.y1 + width.y2) / 2);
    EXPECT_EQ(edit.grid.GetFocusRow(), width.index);
}

// ---- the material grid ----------------------------------------------------------

TEST_F(SectionPage, MaterialListsFollowTheNormAndKeepKnownNames)
{
    data.SetDesignCode(kCodeDIN1045_1);
    data.biegeStahl.name = "b500b";
    Open();
    MateDlg& mate = page.m_mateGrid;
    ASSERT_FALSE(mate.concreteNames.empty());
    EXPECT_EQ(mate.categoryNames.size(), 2u);
    EXPECT_EQ(mate.flexuralSteelNames[static_cast<std::size_t>(mate.flexuralSteelIndex)], "B500B")
        << "found without regard to case";

    data.beton.name = "C999/999";
    mate.UpdateData(false);
    EXPECT_EQ(data.beton.name, mate.concreteNames.front()) << "an unknown concrete becomes the first of the list";

    data.SetDesignCode(kCodeSIA262);
    mate.UpdateData(false);
    EXPECT_EQ(mate.categoryNames.size(), 1u);
    mate.SelectCategory(1);
    EXPECT_EQ(mate.categoryIndex, 0);

    data.SetDesignCode(kCodeDIN1045_1);
    data.altesMaterial = 1;
    mate.UpdateData(false);
    EXPECT_EQ(mate.normName, "Nachrechnung");
}

TEST_F(SectionPage, TheSelfWeightOfTheLoadGridFollowsTheConcrete)
{
    Open();
    LoadGrid loads;
    loads.selfWeightValue = -1.0;
    page.m_mateGrid.UpdateData(true);
    EXPECT_DOUBLE_EQ(loads.selfWeightValue, -1.0) << "without the load page nothing changes";
    page.m_mateGrid.m_pLoadGrid = &loads;
    page.m_mateGrid.UpdateData(true);
    // Normal-weight reinforced concrete: 25 kN/m³ (EN 1991-1-1, table A.1).
    EXPECT_DOUBLE_EQ(loads.selfWeightValue, 25.0);
}

}  // namespace
