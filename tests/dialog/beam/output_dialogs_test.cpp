// The dialogs of the control-values page on the UI layer: the report
// switches with the proposal choice, the lock rules of the check dialogs,
// fire protection, the exposure-class take-over and the general settings.
#include "beam_fixture.h"
#include "output_dialogs.h"
#include "reg_settings.h"

#include <gtest/gtest.h>

namespace {

class OutputDialogs : public BeamTest {
protected:
    void SetUp() override
    {
        BeamTest::SetUp();
        data.SetDefaults();
        MakeBeam(data, {5.0, 6.0});
    }
    LintraData data;
};

// Row 14 of the numeric report dialog stands for three fields.
TEST_F(OutputDialogs, ProposalChoiceMapsTheThreeFieldsBothWays)
{
    const struct {
        int calc, table, graphic, choice;
    } cases[] = {
        {0, 1, 1, 0},  // not calculated: none, whatever the switches say
        {1, 1, 0, 1}, {1, 0, 1, 2},
        {1, 1, 1, 3}, {1, 0, 0, 0},  // calculated but nothing printed opens as "nicht ermitteln"
    };
    for (const auto& c : cases) {
        data.CalcReinforcement = c.calc;
        data.rfData.bOutputTable = c.table;
        data.rfData.bOutputGraphic = c.graphic;
        AusgDlg dlg;
        dlg.SetData(&data);
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.m_grid.GetCellChoice(AusgDlg::kRowProposal, 1), c.choice) << c.calc << c.table << c.graphic;
        dlg.OnOK();
        // Stored back by the table: the choice decides all three.
        EXPECT_EQ(data.CalcReinforcement, c.choice != 0);
        EXPECT_EQ(data.rfData.bOutputTable, c.choice == 1 || c.choice == 3);
        EXPECT_EQ(data.rfData.bOutputGraphic, c.choice >= 2);
    }
    AusgDlg dlg;
    dlg.SetData(&data);
    dlg.OnInitDialog();
    dlg.m_grid.choose_combo_entry(AusgDlg::kRowProposal, 1, 2);
    dlg.OnOK();
    EXPECT_EQ(data.CalcReinforcement, 1);
    EXPECT_EQ(data.rfData.bOutputTable, 0);
    EXPECT_EQ(data.rfData.bOutputGraphic, 1);
}

// SIA 262 offers its serviceability checks (rows 17 to 19: deflection, cracks,
// stresses) but no joint, fire or fatigue check (rows 16, 20, 21).
TEST_F(OutputDialogs, SiaHidesTheChecksItDoesNotOfferAndTheirFieldsKeepTheirValues)
{
    data.set_design_code(kCodeSIA262);
    data.protFugenSchub = 2;
    data.protErmuedung = 1;
    AusgDlg dlg;
    dlg.SetData(&data);
    dlg.OnInitDialog();
    for (int row = 0; row < 23; ++row)
        EXPECT_EQ(dlg.m_grid.IsRowShown(row), row < 16 || row > 21 || (row >= 17 && row <= 19)) << row;
    dlg.OnOK();
    EXPECT_EQ(data.protFugenSchub, 2);
    EXPECT_EQ(data.protErmuedung, 1);
}

TEST_F(OutputDialogs, CancelLeavesEveryFieldAndOkStoresTheGrid)
{
    data.protSyst = 1;
    data.plotMy = 0;
    {
        AusgDlg dlg;
        dlg.SetData(&data);
        dlg.OnInitDialog();
        dlg.m_grid.SetCellCheck(0, 1, 0);
        dlg.m_grid.SetCellInt(6, 1, 20);
        dlg.OnCancel();
    }
    EXPECT_EQ(data.protSyst, 1);
    EXPECT_EQ(data.protSchnittgr, 1);
    PlotDlg plot;
    plot.SetData(&data);
    plot.OnInitDialog();
    ASSERT_EQ(plot.m_grid.get_row_count(), 9);
    plot.m_grid.SetCellCheck(2, 1, 1);
    plot.OnOK();
    EXPECT_EQ(data.plotMy, 1);
}

TEST_F(OutputDialogs, RedistributionRowsLockInTheirOrder)
{
    data.redistribution = 0;
    data.redistributionEntered = 1;
    TragDlg dlg;
    dlg.SetData(&data);
    dlg.OnInitDialog();
    DependentOptionGrid& g = dlg.m_bending;
    EXPECT_TRUE(g.is_locked(1) && g.is_locked(2) && g.is_locked(3));
    EXPECT_FALSE(g.is_locked(0) || g.is_locked(4));
    g.press_space(0, 1);  // redistribution on: the factor follows row 2, which is checked
    EXPECT_FALSE(g.is_locked(1) || g.is_locked(2) || g.is_locked(3));
    g.press_space(2, 1);  // factor not given: only the factor locks
    EXPECT_FALSE(g.is_locked(1) || g.is_locked(2));
    EXPECT_TRUE(g.is_locked(3));
    g.press_space(0, 1);
    EXPECT_TRUE(g.is_locked(1) && g.is_locked(2) && g.is_locked(3));
    g.press_space(2, 1);  // a locked row does not toggle
    EXPECT_EQ(g.GetCellCheck(2, 1), 0);
    dlg.OnOK();
    EXPECT_EQ(data.redistribution, 0);
    EXPECT_EQ(data.redistributionEntered, 0);
}

TEST_F(OutputDialogs, CentricRestraintUnlocksItsHydrationRowAfterTheRestraintRule)
{
    data.zwang = 0;
    data.kcSteg = 0;
    data.kcObergurt = 1;
    data.kcUntergurt = 0;
    data.TopChordHydration = 1;
    data.druckspannung = 0;
    data.zugspannung = 1;
    GebrDlg dlg;
    dlg.SetData(&data);
    dlg.OnInitDialog();
    DependentOptionGrid& c = dlg.m_cracks;
    for (int row = 4; row <= 12; ++row) EXPECT_EQ(c.is_locked(row), row != 9) << row;
    c.choose_combo_entry(10, 1, 1);  // locked: no choice
    EXPECT_TRUE(c.is_locked(11));
    c.press_space(3, 1);
    for (int row = 4; row <= 12; ++row) EXPECT_FALSE(c.is_locked(row)) << row;
    c.choose_combo_entry(10, 1, 1);
    EXPECT_FALSE(c.is_locked(11));
    c.choose_combo_entry(6, 1, 0);  // bending restraint: its hydration row locks
    EXPECT_TRUE(c.is_locked(7));
    DependentOptionGrid& s = dlg.m_stresses;
    EXPECT_TRUE(s.is_locked(1) && s.is_locked(2) && s.is_locked(3));
    EXPECT_FALSE(s.is_locked(5));
    s.press_space(4, 1);
    EXPECT_TRUE(s.is_locked(5));
    dlg.OnOK();
    EXPECT_EQ(data.zwang, 1);
    EXPECT_EQ(data.TopChordHydration, 1);  // locked or not, the value is stored
    EXPECT_EQ(data.zugspannung, 0);
}

// A new position makes the serviceability checks its dialog shows ticked. A
// check switched off in the numeric output says so in the title of its grid
// in the serviceability dialog, whose rows then take no input; the values
// stay as they were.
TEST_F(OutputDialogs, ServiceabilityGridsSayWhenTheirCheckIsSwitchedOff)
{
    LintraData fresh;
    EXPECT_EQ(fresh.protVerformung, 1);
    EXPECT_EQ(fresh.protRisseNachweis, 1);
    EXPECT_EQ(fresh.protSpannungsNachweis, 1);
    {
        GebrDlg dlg;
        dlg.SetData(&fresh);
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.m_deflection.m_sTitle, "Verformungen");
        EXPECT_FALSE(dlg.m_stresses.is_locked(0));
    }
    data.protVerformung = 1;
    data.protRisseNachweis = 0;
    data.protSpannungsNachweis = 0;
    data.last = 1;
    GebrDlg dlg;
    dlg.SetData(&data);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_deflection.m_sTitle, "Verformungen");
    EXPECT_EQ(dlg.m_cracks.m_sTitle, "Rissbreiten (Nachweis ausgeschaltet)");
    EXPECT_EQ(dlg.m_stresses.m_sTitle, "Spannungen (Nachweis ausgeschaltet)");
    for (int row = 0; row <= 12; ++row) EXPECT_TRUE(dlg.m_cracks.is_locked(row)) << row;
    for (int row = 0; row <= 5; ++row) EXPECT_TRUE(dlg.m_stresses.is_locked(row)) << row;
    EXPECT_TRUE(dlg.m_deflection.IsCellEditable(1, 1));
    dlg.m_cracks.press_space(2, 1);  // locked: stays ticked
    dlg.OnOK();
    EXPECT_EQ(data.last, 1);
}

TEST_F(OutputDialogs, FireDialogShowsPlasterOnlyForDin)
{
    data.set_design_code(kCodeEC2);
    data.indexPutz = 2;
    {
        BrandDlg dlg;
        dlg.SetData(&data);
        dlg.OnInitDialog();
        EXPECT_TRUE(dlg.m_grid.IsRowShown(0) && dlg.m_grid.IsRowShown(1));
        EXPECT_FALSE(dlg.m_grid.IsRowShown(2) || dlg.m_grid.IsRowShown(3));
        dlg.OnOK();
        EXPECT_EQ(data.indexPutz, 2);
    }
    data.set_design_code(kCodeDIN1045_1);
    BrandDlg dlg;
    dlg.SetData(&data);
    dlg.OnInitDialog();
    EXPECT_TRUE(dlg.m_grid.IsRowShown(2));
    dlg.m_grid.choose_combo_entry(2, 1, 1);
    dlg.OnOK();
    EXPECT_EQ(data.indexPutz, 1);
    EXPECT_EQ(data.putzname, "Putzmörtel der Gruppe P II und P IVc");
}

// The horizontal pre-deformation of the buckling check is L/n: an n of 1 or
// less is refused as typed (it was taken, the check then said none was given,
// and the position read again held L/300).
TEST_F(OutputDialogs, PredeformationOfOneOrLessIsRefused)
{
    data.Vorverformung = 300;
    TragDlg dlg;
    dlg.SetData(&data);
    dlg.OnInitDialog();
    std::vector<std::string> told;
    dlg.m_buckling.onRefused = [&](int, int, const std::string& why) { told.push_back(why); };
    for (const char* typed : {"0", "1", "-50", ""}) {
        SCOPED_TRACE(typed);
        told.clear();
        dlg.m_buckling.type_into_cell(0, 1, typed);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("größer als 1"), std::string::npos) << told[0];
        EXPECT_EQ(dlg.m_buckling.GetItemText(0, 1), "300");
    }
    dlg.m_buckling.type_into_cell(0, 1, "200");
    dlg.OnOK();
    EXPECT_EQ(data.Vorverformung, 200);
}

// Exposure XC3 with an estimated bar of 16 mm: c_min = max(c_min,dur 20,
// c_min,b = d 16) = 20 mm, c_nom = 20 + Δc 15 = 35 mm; axis distance
// d1 = d2 = c_nom + d/2 = 35 + 8 = 43 mm = 4.3 cm. XC3 asks for crack width
// class 1 (0.3 mm) and the rare combination (1) in the stress check.
TEST_F(OutputDialogs, ExposureTakeOverSetsTheAxisDistancesOfEveryRecord)
{
    data.set_design_code(kCodeDIN1045_1);
    data.stabdurchmesserGeschaetzt = 16;
    data.bewehrung.assign(2, CBeweRecord{});
    data.crackWidth = 0;
    data.kombinationsArt = 0;
    ExpoDlg dlg;
    dlg.SetData(&data);
    dlg.OnInitDialog();
    ASSERT_EQ(dlg.m_grid.get_row_count(), 8);
    dlg.m_grid.choose_combo_entry(1, 1, 3);  // XC3
    dlg.OnOK();
    EXPECT_EQ(data.expositionsClasses.m_nXC, 3);
    for (CBeweRecord& r : data.bewehrung) {
        EXPECT_NEAR(r.d1.GetValue(), 4.3, 1e-12);
        EXPECT_NEAR(r.d2.GetValue(), 4.3, 1e-12);
    }
    EXPECT_EQ(data.crackWidth, 1);
    EXPECT_EQ(data.kombinationsArt, 1);
}

// Eurocode 2 and SIA 262 have no wear classes: the dialog hides their row,
// and its OK leaves the class as it was. (It wrote -1, which the position
// kept until the code went back to DIN 1045-1, where the plausibility check
// and the calculation refused the position for a value no dialog showed.)
TEST_F(OutputDialogs, ExposureOfACodeWithoutWearClassesKeepsTheWearClass)
{
    const struct {
        int code, annex;
    } codes[] = {{kCodeEC2, 0}, {kCodeEC2Annex, 0}, {kCodeEC2Annex, 2}, {kCodeSIA262, 0}};
    for (const auto& c : codes) {
        SCOPED_TRACE(NormCodeToString(c.code, c.annex));
        data.set_design_code(c.code, c.annex);
        data.expositionsClasses.m_nXM = 2;
        ExpoDlg dlg;
        dlg.SetData(&data);
        dlg.OnInitDialog();
        dlg.m_grid.choose_combo_entry(1, 1, 4);  // XC4
        dlg.OnOK();
        EXPECT_EQ(data.expositionsClasses.m_nXC, 4);
        EXPECT_EQ(data.expositionsClasses.m_nXM, 2);
    }
}

TEST_F(OutputDialogs, ExposureWithoutRecordsOrGradeChangesOnlyTheRest)
{
    data.bewehrung.clear();
    // A concrete category the database does not know has no grade that
    // satisfies the classes: the concrete stays as it was.
    data.concreteMaterial.subCategory = "unbekannt";
    data.concreteMaterial.name = "C99/99";
    data.kombinationsArt = 0;
    ExpoDlg dlg;
    dlg.SetData(&data);
    dlg.OnInitDialog();
    dlg.m_grid.choose_combo_entry(2, 1, 1);  // XD1: chlorides, both combinations in the stress check
    dlg.OnOK();
    EXPECT_TRUE(data.bewehrung.empty());
    EXPECT_EQ(data.kombinationsArt, 2);
    EXPECT_EQ(data.concreteMaterial.name, "C99/99");
}

// "Hilfe" of the general settings opens a page in German and, for a user of
// the French language setting, in French; neither says a file is missing.
TEST_F(OutputDialogs, GeneralSettingsHelpOpensAPageInEitherLanguage)
{
    ASSERT_TRUE(CRegSettings::SetString("", "Viewer", "true"));  // a viewer that shows nothing
    dlgAllg dlg;
    dlg.OnInitDialog();
    for (const char* language : {"deutsch", "französisch"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(CRegSettings::SetString("LOC", "KVR Eingabe", language, "software\\KVR"));
        dlg.get_dlg_item(dlgAllg::kHelp)->fire_event();
        EXPECT_TRUE(responder.boxes.empty()) << ::testing::PrintToString(responder.boxes);
    }
    EXPECT_NE(CBaseData::help_page("Grevo.chm", "editgen.htm").find("Grevo/editgen.htm"), std::string::npos);
}

TEST_F(OutputDialogs, GeneralSettingsOfferThickLinesOnlyWhenAsked)
{
    data.m_nPage = 3;
    data.m_sFreeText = "Bauvorhaben";
    data.m_bDickeLinie = true;
    dlgAllg dlg;
    dlg.m_pData = &data;
    dlg.OnInitDialog();
    EXPECT_FALSE(dlg.get_dlg_item(dlgAllg::kThickLines)->is_window_visible());
    EXPECT_EQ(dlg.get_dlg_item(dlgAllg::kFirstPage)->get_window_text(), "3");
    dlg.get_dlg_item(dlgAllg::kThickLines)->SetCheck(1);
    dlg.get_dlg_item(dlgAllg::kPageBreak)->SetCheck(1);
    dlg.get_dlg_item(dlgAllg::kFirstPage)->set_window_text("16959");
    dlg.on_spin(1);
    dlg.on_spin(1);  // the arrows stop at 16960
    EXPECT_EQ(dlg.get_dlg_item(dlgAllg::kFirstPage)->get_window_text(), "16960");
    dlg.OnOK();
    EXPECT_EQ(data.m_nPage, 16960);
    EXPECT_EQ(data.m_varDef.bPageBreak, 1);
    EXPECT_FALSE(data.m_bDickeLinie);  // not offered: always stored off
    EXPECT_EQ(data.m_sFreeText, "Bauvorhaben");

    dlgAllg empty;  // without a data model: empty, page 0, OK changes nothing
    empty.OnInitDialog();
    EXPECT_EQ(empty.get_dlg_item(dlgAllg::kFirstPage)->get_window_text(), "0");
    EXPECT_EQ(empty.get_dlg_item(dlgAllg::kPageBreak)->GetCheck(), 0);
    empty.OnOK();
    EXPECT_EQ(empty.modal_result(), ui::kIdOk);
}

}  // namespace
