// The control-values page on the UI layer: the design code's radio buttons
// and what they enable, the national annex, the materials of existing
// buildings and the simplified combination rules.
#include "beam_fixture.h"

#include "steu_dlg.h"

namespace {

class ControlPage : public BeamTest {
protected:
    void SetUp() override
    {
        BeamTest::SetUp();
        data.SetDefaults();
        page.SetData(&data);
    }
    bool Enabled(int id) { return page.get_dlg_item(id)->is_window_enabled(); }
    LintraData data;
    SteuDlg page;
};

TEST_F(ControlPage, SiaDisablesTheChecksAndTheAnnexAndClearsOldMaterials)
{
    data.set_design_code(kCodeEC2Annex, 0);
    data.altesMaterial = 1;
    page.OnInitDialog();
    EXPECT_EQ(page.get_dlg_item(SteuDlg::kRadioEc2Annex)->GetCheck(), 1);
    EXPECT_TRUE(Enabled(SteuDlg::kAnnexList));
    EXPECT_TRUE(Enabled(SteuDlg::kOldMaterials));
    EXPECT_TRUE(page.get_dlg_item(SteuDlg::kPictureEc2Annex0)->is_window_visible());

    page.on_norm_clicked(1);
    EXPECT_EQ(data.design_code(), kCodeSIA262);
    EXPECT_EQ(data.altesMaterial, 0);
    for (int id : {SteuDlg::kExposure, SteuDlg::kUltimate, SteuDlg::kServiceability, SteuDlg::kFire,
                   SteuDlg::kAnnexList, SteuDlg::kOldMaterials})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(page.get_dlg_item(SteuDlg::kPictureSia)->is_window_visible());
    EXPECT_FALSE(page.get_dlg_item(SteuDlg::kPictureEc2Annex0)->is_window_visible());
    EXPECT_EQ(data.m_info.m_nLkNorm, 2) << "the combination norm of SIA 262";
}

TEST_F(ControlPage, AnotherAnnexIsRefusedWithAMessage)
{
    data.set_design_code(kCodeEC2Annex, 0);
    page.OnInitDialog();
    page.get_dlg_item(SteuDlg::kAnnexList)->set_cur_sel(1);
    page.get_dlg_item(SteuDlg::kAnnexList)->fire_event();
    EXPECT_EQ(responder.boxes.size(), 1u);
    EXPECT_EQ(page.get_dlg_item(SteuDlg::kAnnexList)->get_cur_sel(), 0);
    EXPECT_EQ(data.design_code(), kCodeEC2Annex);
    EXPECT_EQ(data.annex_index(), 0);
}

TEST_F(ControlPage, ACodeWithoutARadioButtonIsKeptAndLocksTheChecks)
{
    data.set_design_code(kCodeDIN1045_1988);
    page.OnInitDialog();
    for (int id : SteuDlg::kRadios) EXPECT_EQ(page.get_dlg_item(id)->GetCheck(), 0);
    page.UpdateData(true);
    EXPECT_EQ(data.design_code(), kCodeDIN1045_1988);
    EXPECT_FALSE(Enabled(SteuDlg::kUltimate));
}

TEST_F(ControlPage, SimplifiedRulesReplaceTheActionsEveryTime)
{
    page.OnInitDialog();
    CEinwirkung own;
    own.einw = 1;
    own.desc = "eigene";
    data.m_lkData.einwirkungen = {own};
    page.get_dlg_item(SteuDlg::kSimplifiedRules)->SetCheck(1);
    page.UpdateData(true);
    EXPECT_EQ(data.m_lkData.modus, 1);
    for (const CEinwirkung& action : data.m_lkData.einwirkungen) EXPECT_NE(action.desc, "eigene");

    data.m_lkData.einwirkungen = {own};
    page.get_dlg_item(SteuDlg::kSimplifiedRules)->SetCheck(0);
    page.UpdateData(true);
    EXPECT_EQ(data.m_lkData.modus, 2);
    ASSERT_EQ(data.m_lkData.einwirkungen.size(), 1u);
    EXPECT_EQ(data.m_lkData.einwirkungen[0].desc, "eigene");
}

// A position of DIN 1045-1 read from its file and switched to SIA 262 is
// written with the combination block of SIA 262 (its factors), not with the
// block read from the file; the tick of the simplified rules is kept the same
// way and shows again when the file is read back.
class ControlPageOnAFile : public ControlPage {
protected:
    void SetUp() override
    {
        ControlPage::SetUp();
        doc = KVDOM_OpenDoc((SourceDir() + "/examples/zweifeld.kvx").c_str());
        ASSERT_NE(doc, 0);
        data.ReadData(doc);
        page.OnInitDialog();
    }
    void TearDown() override
    {
        KVDOM_CloseDoc(doc);
        ControlPage::TearDown();
    }
    int32_t Block()
    {
        return KVDOM_FindFirstChild(KVDOM_FindFirstChild(KVDOM_GetRootElement(doc), "input"), "lastUeberlagerung");
    }
    int32_t doc = 0;
};

TEST_F(ControlPageOnAFile, AChangeOfCodeWritesTheBlockOfTheNewCode)
{
    ASSERT_EQ(data.design_code(), kCodeDIN1045_1);
    const int32_t factorsRead = KVDOM_FindFirstChild(Block(), "sicherheitsbeiwerte");
    const double favourableRead = KVDOM_GetDouble(factorsRead, "gamma_g_guenstig");
    page.on_norm_clicked(1);
    page.UpdateData(true);
    data.WriteData(doc);

    const int32_t block = Block();
    EXPECT_EQ(KVDOM_GetInt(block, "lknorm"), 2);
    EXPECT_EQ(KVDOM_GetInt(block, "version"), CLKData::kBlockVersion);
    CLKData sia;
    sia.SetNorm(2);
    sia.ReadNormFactors();
    const int32_t factors = KVDOM_FindFirstChild(block, "sicherheitsbeiwerte");
    for (const auto& [key, value] : sia.sicherheitsbeiwerte)
        EXPECT_DOUBLE_EQ(KVDOM_GetDouble(factors, key.c_str()), value) << key;
    EXPECT_NE(KVDOM_GetDouble(factors, "gamma_g_guenstig"), favourableRead) << "the file's block was of DIN 1045-1";
    int psi = 0;
    for (int32_t e = KVDOM_FindFirstChild(factors, "kombinationsbeiwerte"); e;
         e = KVDOM_FindNextChild(e, "kombinationsbeiwerte"), ++psi) {
        ASSERT_LT(static_cast<std::size_t>(psi), sia.kombinationsbeiwerte.size());
        EXPECT_DOUBLE_EQ(KVDOM_GetDouble(e, "psi0"), sia.kombinationsbeiwerte[static_cast<std::size_t>(psi)].psi0);
    }
    EXPECT_EQ(static_cast<std::size_t>(psi), sia.kombinationsbeiwerte.size());
}

TEST_F(ControlPageOnAFile, TheSimplifiedRulesAreKeptOnReopening)
{
    ASSERT_NE(data.m_lkData.modus, 1);
    page.get_dlg_item(SteuDlg::kSimplifiedRules)->SetCheck(1);
    page.UpdateData(true);
    data.WriteData(doc);
    EXPECT_EQ(KVDOM_GetInt(Block(), "modus"), 1);

    LintraData reopened;
    reopened.ReadData(doc);
    EXPECT_EQ(reopened.m_lkData.modus, 1);
    SteuDlg again;
    again.SetData(&reopened);
    again.OnInitDialog();
    EXPECT_EQ(again.get_dlg_item(SteuDlg::kSimplifiedRules)->GetCheck(), 1);
}

TEST_F(ControlPage, OldMaterialsLookTheMaterialsUpUnderTheirOwnNorm)
{
    data.set_design_code(kCodeDIN1045_1);
    data.altesMaterial = 1;
    EXPECT_EQ(data.material_norm(), "Nachrechnung");
}

}  // namespace
