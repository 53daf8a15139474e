// Input reader: every example position read without loss, conversions, and the stops
// for input the tables cannot hold.
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "kvdom.h"
#include "input_checks.h"
#include "model_fixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ReaderTest : public ModelTest {
protected:
    // Keeps the first `count` rows of the position's combination factors (a
    // list shorter than the code's table, as older positions hold).
    void keep_factor_rows(std::size_t count)
    {
        const std::vector<int32_t> rows =
            children(element("lastUeberlagerung/sicherheitsbeiwerte"), "kombinationsbeiwerte");
        for (std::size_t k = count; k < rows.size(); ++k) ID_DELETEELEMENT(rows[k]);
    }
};

double dbl(int32_t el, const char* name) { return DD_GETDOUBLE(el, name); }
int32_t integer(int32_t el, const char* name) { return ID_GETINT(el, name); }
std::string trim_view(const std::string& s) { return std::string(ftn::trimmed(s)); }

// Compares the tables with the document they were read from.
void expect_tables_match_document(ReaderTest& t)
{
    const ControlData& S = STEUERDATEN;
    const Lastdaten& L = LASTDATEN;

    // spans and supports
    const auto fields = t.children(t.element("system"), "field");
    ASSERT_EQ(S.NSPAN, int32_t(fields.size()) - 1);
    ASSERT_EQ(S.NAUFL, int32_t(fields.size()));
    for (size_t i = 1; i < fields.size(); ++i)
        EXPECT_FLOAT_EQ(S.FELDL[i], float(dbl(fields[i], "length"))) << "span " << i;
    for (size_t k = 0; k < fields.size(); ++k) {
        const int32_t sup = ID_FINDFIRSTCHILD(fields[k], "support");
        EXPECT_FLOAT_EQ(S.AUFBREITE[k + 1], float(dbl(sup, "breite")));
        EXPECT_FLOAT_EQ(S.CZ[k + 1], float(dbl(sup, "cz")));
        EXPECT_FLOAT_EQ(S.CMY[k + 1], float(dbl(sup, "cmy")));
    }

    // loads in document order (self-weight markers excepted)
    int32_t l = 0;
    for (int32_t el : t.children(t.element("lasten"), "last")) {
        const int32_t art = integer(el, "art");
        if (art == 11) {
            EXPECT_EQ(L.EIGENGEW, 1);
            continue;
        }
        ++l;
        SCOPED_TRACE("load " + std::to_string(l));
        ASSERT_LE(l, L.NLAST);
        const int32_t n = integer(el, "einwirkung");
        EXPECT_EQ(L.LEINWG[l] + L.LEINWQ[l], n);
        const double la = dbl(el, "la");
        if (la >= 0.0 || art == 5) {
            EXPECT_EQ(L.LFELD[l], integer(el, "feld"));
            EXPECT_FLOAT_EQ(L.LA[l], float(la));
        }
        EXPECT_FLOAT_EQ(L.LL[l], float(dbl(el, "ll")));
        EXPECT_FLOAT_EQ(L.LAA[l], float(dbl(el, "a")));
        const float q1 = float(dbl(el, "q1")), q2 = float(dbl(el, "q2"));
        const bool g = L.EWKAT[n] == 'G';
        if (art == 5) {
            EXPECT_FLOAT_EQ(L.LQ1G[l], q1);
        } else if (art == 10) {
            EXPECT_FLOAT_EQ(g ? L.LQ1G[l] : L.LQ1Q[l], q1);
            EXPECT_FLOAT_EQ(g ? L.LQ2BG[l] : L.LQ2BQ[l], q2);
        } else {
            EXPECT_FLOAT_EQ(g ? L.LQ1G[l] : L.LQ1Q[l], q1);
            EXPECT_FLOAT_EQ(g ? L.LQ2G[l] : L.LQ2Q[l], q2);
        }
        EXPECT_EQ(text(L.LTEXT[l]), trim_view(SD_GETSTRING(el, "Text")));
    }
    EXPECT_EQ(L.NLASTEIN, l);

    // actions
    for (int32_t a : t.children(t.element("lastUeberlagerung/einwirkungen"), "einwirkung")) {
        const int32_t n = integer(a, "einw");
        EXPECT_NE(L.EWKAT[n], ' ') << "action " << n;
        EXPECT_EQ(L.EWALT[n], integer(a, "alternativgruppe"));
        EXPECT_EQ(text(L.EWTEXT[n]), trim_view(SD_GETSTRING(a, "desc")));
    }

    // openings and reinforcement regions
    const auto holes = t.children(t.element("loecher"), "loch");
    ASSERT_EQ(L.NLOCH, int32_t(holes.size()));
    for (size_t k = 0; k < holes.size(); ++k) {
        EXPECT_EQ(L.LOART[k + 1], integer(holes[k], "art") + 1);
        EXPECT_FLOAT_EQ(L.LOXA[k + 1], float(dbl(holes[k], "xa")));
        EXPECT_FLOAT_EQ(L.LOAS2O[k + 1], float(dbl(holes[k], "As2oMin")));
    }
    const auto bewe = t.children(t.element("bewehrungsangaben"), "bewe");
    ASSERT_EQ(L.NBEWE, int32_t(bewe.size()));
    for (size_t k = 0; k < bewe.size(); ++k) {
        EXPECT_FLOAT_EQ(L.BWL[k + 1], float(dbl(bewe[k], "l")));
        EXPECT_FLOAT_EQ(L.BWD1[k + 1], float(dbl(bewe[k], "d1")));
        EXPECT_EQ(L.BWBER[k + 1], integer(bewe[k], "bereiche"));
    }

    // sections: one record per input section unless a T-beam flange is derived
    const auto crossSection = t.children(t.element("querschnitte"), "quer");
    EXPECT_GE(S.NQUER, int32_t(crossSection.size()));
    SectionRecord r;
    read_section_record(1, r);
    EXPECT_FLOAT_EQ(r.pair[0].value, 20.0f);
    EXPECT_FLOAT_EQ(r.pair[1].value, float(dbl(crossSection[0], "x")));
    for (const SectionPair& p : r.pair) EXPECT_EQ(std::string(p.text, 8), std::string(8, ' '));
}

class EveryExample : public ReaderTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryExample, IsReadWithoutLoss)
{
    open_position(example(GetParam()));
    ASSERT_EQ(read(), 1);
    expect_tables_match_document(*this);
}

INSTANTIATE_TEST_SUITE_P(Examples, EveryExample,
                         ::testing::Values("zweifeld.kvx", "dreifeld_plattenbalken.kvx", "kragarm_voute.kvx",
                                           "einwirkungen_alle.kvx", "federn_einspannung.kvx"));

TEST_F(ReaderTest, TwoSpanExampleValues)
{
    open_position(example("zweifeld.kvx"));
    ASSERT_EQ(read(), 1);
    const ControlData& S = STEUERDATEN;
    EXPECT_EQ(S.NORM, 1);
    EXPECT_EQ(S.LAND, 1);
    EXPECT_FLOAT_EQ(S.DOKVERSION, 2016.0f);
    EXPECT_EQ(text(S.BETON), "C30/37");
    EXPECT_FLOAT_EQ(S.FCK, 30.0f);
    EXPECT_FLOAT_EQ(S.FCTM, 2.9f);
    EXPECT_FLOAT_EQ(S.TAUC, 0.28f);  // not in the document: default kept
    EXPECT_EQ(S.DUKB, 1);
    EXPECT_EQ(S.NSPAN, 2);
    EXPECT_FLOAT_EQ(S.XKNOT[3], 10.0f);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(S.AUFART[k], 1);
        EXPECT_EQ(S.CZCODE[k], 1);
        EXPECT_EQ(S.CMYCODE[k], 0);
    }
    SectionRecord r;
    read_section_record(1, r);
    EXPECT_FLOAT_EQ(r.pair[kSecKind - 1].value, 1.0f);
    EXPECT_FLOAT_EQ(r.pair[4].value, 30.0f);
    EXPECT_FLOAT_EQ(r.pair[5].value, 60.0f);
    EXPECT_EQ(LASTDATEN.NLAST, 2);
    EXPECT_EQ(LASTDATEN.EWKAT[1], 'G');
    EXPECT_EQ(LASTDATEN.LEINWG[1], 1);
    EXPECT_FLOAT_EQ(LASTDATEN.LQ1G[2], 10.0f);
}

TEST_F(ReaderTest, NormCodes)
{
    struct Case {
        int code, country, norm, land;
    };
    for (const Case& c :
         {Case{1, 3, 1, 4}, Case{0, 3, 2, 0}, Case{12, 0, 3, 1}, Case{29, 2, 4, 3}, Case{30, 2, 5, 3}}) {
        SCOPED_TRACE(c.code);
        INIT_WERTE();
        open_position(example("zweifeld.kvx"));
        const int32_t info = ID_FINDFIRSTCHILD(SITZUNG.rootElement, "info");
        ID_SETINT(info, "norm", c.code);
        ID_SETINT(info, "laendercode", c.country);
        ASSERT_EQ(read(), 1);
        EXPECT_EQ(STEUERDATEN.NORM, c.norm);
        EXPECT_EQ(STEUERDATEN.LAND, c.land);
        ID_CLOSEDOC(document);
        document = 0;
    }
}

TEST_F(ReaderTest, WithoutInfoTheNormIsTheFirst)
{
    open_position(example("zweifeld.kvx"));
    ID_DELETEELEMENT(ID_FINDFIRSTCHILD(SITZUNG.rootElement, "info"));
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(STEUERDATEN.NORM, 1);
    EXPECT_EQ(STEUERDATEN.LAND, 0);
}

// Eurocode 2 with a national annex the design has no values of stops with
// the value named; it is never designed with the recommended values.
TEST_F(ReaderTest, UnknownNationalAnnexStops)
{
    for (int country : {3, 5, -1}) {
        SCOPED_TRACE(country);
        INIT_WERTE();
        open_position(example("zweifeld.kvx"));
        const int32_t info = ID_FINDFIRSTCHILD(SITZUNG.rootElement, "info");
        ID_SETINT(info, "norm", 30);
        ID_SETINT(info, "laendercode", country);
        EXPECT_THAT(
            stop_message([&] { read(); }),
            HasSubstr("nationaler Anhang zu Eurocode 2 in der Position (laendercode " + std::to_string(country)));
        ID_CLOSEDOC(document);
        document = 0;
    }
}

TEST_F(ReaderTest, UnknownNormStops)
{
    open_position(example("zweifeld.kvx"));
    ID_SETINT(ID_FINDFIRSTCHILD(SITZUNG.rootElement, "info"), "norm", 6);
    EXPECT_THAT(stop_message([&] { read(); }), HasSubstr("Unbekannte Norm"));
}

TEST_F(ReaderTest, MissingChapterAnswersZeroWithItsMessage)
{
    for (const char* chapter : {"mate", "system", "querschnitte"}) {
        SCOPED_TRACE(chapter);
        INIT_WERTE();
        open_position(example("zweifeld.kvx"));
        ID_DELETEELEMENT(element(chapter));
        sys::MessageCapture capture;
        EXPECT_EQ(read(), 0);
        ASSERT_EQ(capture.messages().size(), 1u);
        EXPECT_THAT(capture.messages()[0].text, HasSubstr("nicht vorhanden"));
        ID_CLOSEDOC(document);
        document = 0;
    }
}

TEST_F(ReaderTest, NegativeStartIsMeasuredFromTheSpan)
{
    open_position(example("zweifeld.kvx"));
    const auto fields = children(element("system"), "field");
    ID_SETDOUBLE(fields[1], "length", 4.0);
    remove_loads();
    add_load(10, 2, -0.5, 0.0, 10.0, 0.0, 1);  // point load 0.5 m left of span 2's start
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(LASTDATEN.LFELD[1], 1);
    EXPECT_FLOAT_EQ(LASTDATEN.LA[1], 3.5f);
}

// Spring stiffnesses of a support, the same rule for the vertical spring and the rotational
// one: 0 means none, -1 rigid, from 0.1 up elastic, anything smaller none. A support
// without a vertical spring carries nothing and loses its kind.
TEST_F(ReaderTest, SpringCodesOfTheSupports)
{
    struct Case {
        double stiffness;
        int code;
    };
    for (const Case& c : {Case{0.0, 0}, Case{-1.0, 1}, Case{0.05, 0}, Case{0.1, 2}, Case{5000.0, 2}}) {
        SCOPED_TRACE(c.stiffness);
        INIT_WERTE();
        open_position(example("zweifeld.kvx"));
        const int32_t sup = ID_FINDFIRSTCHILD(children(element("system"), "field")[1], "support");
        ID_SETDOUBLE(sup, "cz", c.stiffness);
        ID_SETDOUBLE(sup, "cmy", c.stiffness);
        ASSERT_EQ(read(), 1);
        EXPECT_EQ(STEUERDATEN.CZCODE[2], c.code);
        EXPECT_EQ(STEUERDATEN.CMYCODE[2], c.code);
        EXPECT_EQ(STEUERDATEN.AUFART[2], c.code == 0 ? 0 : 1);
        EXPECT_EQ(STEUERDATEN.CZCODE[1], 1);  // the others stay rigid
        ID_CLOSEDOC(document);
        document = 0;
    }
}

// Choices are counted from 0 in the document and from 1 in the tables; the
// largest integer must not wrap round to a negative choice on the way.
// A choice outside its values stops the run by name before it is read: the
// largest whole number as a support kind neither wraps around nor is taken.
TEST_F(ReaderTest, LargestChoiceNumberIsRefusedByName)
{
    open_position(example("zweifeld.kvx"));
    const auto fields = children(element("system"), "field");
    ID_SETINT(ID_FINDFIRSTCHILD(fields[0], "support"), "art", INT32_MAX);
    const std::string message = stop_message([&] { read(); });
    EXPECT_THAT(message, HasSubstr("Zahlenwert 2147483647 im Element \"input\\system\\field[1]\\support\", Attribut "
                                   "\"art\""));
}

TEST_F(ReaderTest, SelfWeightMarkerAddsNoLoad)
{
    open_position(example("zweifeld.kvx"));
    add_load(11, 1, 0.0, 0.0, 0.0, 0.0, 1);
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(LASTDATEN.NLAST, 2);
    EXPECT_EQ(LASTDATEN.EIGENGEW, 1);
}

TEST_F(ReaderTest, LoadKindsAndSlots)
{
    open_position(example("zweifeld.kvx"));
    remove_loads();
    add_action(3, 1, 0, "Nutzlast");
    add_load(4, 1, 0.0, 5.0, 10.0, 20.0, 3);  // temperature, variable
    add_load(5, 2, 0.0, 0.0, 1.5, 0.0, 1);    // settlement of support 2
    add_load(10, 1, 2.0, 0.0, 7.0, 3.0, 3);   // point load with moment
    add_load(7, 1, 0.0, 5.0, 1.0, 2.0, 1);    // trapezoidal torsion
    ASSERT_EQ(read(), 1);
    const Lastdaten& L = LASTDATEN;
    EXPECT_EQ(L.LTYP[1], 6);
    EXPECT_FLOAT_EQ(L.LQ1Q[1], 10.0f);
    EXPECT_FLOAT_EQ(L.LQ2Q[1], 20.0f);
    EXPECT_EQ(L.LEINWQ[1], 3);
    EXPECT_EQ(L.LTYP[2], 7);
    EXPECT_EQ(L.LFELD[2], 2);
    EXPECT_FLOAT_EQ(L.LQ1G[2], 1.5f);
    EXPECT_EQ(L.LTYP[3], 5);
    EXPECT_FLOAT_EQ(L.LQ1Q[3], 7.0f);
    EXPECT_FLOAT_EQ(L.LQ2BQ[3], 3.0f);
    EXPECT_EQ(L.LTYP[4], 2);
    EXPECT_EQ(L.LKOMP[4], 1);
    EXPECT_EQ(L.TORSLAST, 1);
}

// A load's stop names it by its place among the document's loads and its text without
// the trailing blanks.
TEST_F(ReaderTest, StopNamesTheLoadByNumberAndText)
{
    open_position(example("zweifeld.kvx"));
    ID_SETSTRING(add_load(0, 3, 0.0, 1.0, 1.0, 1.0, 1), "Text", "Wand  ");
    EXPECT_THAT(stop_message([this] { read(); }), HasSubstr("Last 3 (Wand) liegt auf keinem Feld (Feld 3)"));
}

// A load on an action the position does not define stops with the load and
// the action named (it became a live action with psi 1.0 / 0.5 / 0.3); the
// example defines action 1 only.
TEST_F(ReaderTest, LoadOnAnUndefinedActionStops)
{
    open_position(example("zweifeld.kvx"));
    ID_SETSTRING(add_load(0, 1, 0.0, 1.0, 5.0, 5.0, 4), "Text", "Nutzlast");
    EXPECT_THAT(stop_message([this] { read(); }), HasSubstr("Last 3 (Nutzlast): die Einwirkung 4 ist nicht definiert"));
}

TEST_F(ReaderTest, InputThatTheTablesCannotTakeStops)
{
    struct Case {
        const char* what;
        std::function<void(ReaderTest&)> change;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"load kind 8", [](ReaderTest& t) { t.add_load(8, 1, 1.0, 0.0, 1.0, 0.0, 1); }, "Unbekannte Lastart 8"},
        {"load on span 3 of 2", [](ReaderTest& t) { t.add_load(0, 3, 0.0, 1.0, 1.0, 1.0, 1); },
         "liegt auf keinem Feld"},
        {"settlement of support 4", [](ReaderTest& t) { t.add_load(5, 4, 0.0, 0.0, 1.0, 0.0, 1); },
         "Auflager 4 existiert nicht"},
        {"action 18", [](ReaderTest& t) { t.add_load(0, 1, 0.0, 1.0, 1.0, 1.0, 18); }, "Einwirkungs-Nr. 18"},
        {"alternative group 3", [](ReaderTest& t) { t.add_action(2, 1, 0, "Q", 3); }, "zuviele Alternativgruppen"},
        {"unknown action class", [](ReaderTest& t) { t.add_action(2, 4, 0, "Q"); }, "Unbekannte Einwirkungsklasse"},
        {"18 actions",
         [](ReaderTest& t) {
             for (int n = 2; n <= 18; ++n) t.add_action(n, 1, 0, "Q");
         },
         "zuviele Einwirkungen"},
        {"51 openings",
         [](ReaderTest& t) {
             const int32_t lo = ID_ADDCHILDELEMENT(t.input(), "loecher");
             for (int k = 0; k < 51; ++k) ID_ADDCHILDELEMENT(lo, "loch");
         },
         "zuviele Löcher"},
        {"301 loads",
         [](ReaderTest& t) {
             for (int k = 0; k < 299; ++k) t.add_load(0, 1, 0.0, 1.0, 1.0, 1.0, 1);
         },
         "zuviele Lasten"},
        {"21 spans",
         [](ReaderTest& t) {
             const int32_t sys = t.element("system");
             for (int k = 0; k < 19; ++k) {
                 const int32_t f = ID_ADDCHILDELEMENT(sys, "field");
                 ID_SETDOUBLE(f, "length", 1.0);
             }
         },
         "zuviele Felder"},
        // An axis distance of the reinforcement of 0 or less would give an effective depth
        // beyond the section.
        {"negative d1",
         [](ReaderTest& t) { ID_SETDOUBLE(ID_FINDFIRSTCHILD(t.element("bewehrungsangaben"), "bewe"), "d1", -5.0); },
         "Unzulässiger Zahlenwert -5 im Element \"input\\bewehrungsangaben\\bewe\", Attribut \"d1\" (Randabstand der "
         "unteren Bewehrung; zulässig: größer 0)"},
        {"zero d2",
         [](ReaderTest& t) { ID_SETDOUBLE(ID_FINDFIRSTCHILD(t.element("bewehrungsangaben"), "bewe"), "d2", 0.0); },
         "Attribut \"d2\" (Randabstand der oberen Bewehrung; zulässig: größer 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        INIT_WERTE();
        open_position(example("zweifeld.kvx"));
        c.change(*this);
        EXPECT_THAT(stop_message([&] { read(); }), HasSubstr(c.message));
        ID_CLOSEDOC(document);
        document = 0;
        open_units();
    }
}

// Generated wind and snow actions (categories 7 and 8) take the code's
// combination factors when the position gives factors for fewer categories
// (here one): DIN 1055-100 table A.2 (DIN 1045-1) wind
// 0.6 / 0.5 / 0, snow up to 1000 m 0.5 / 0.2 / 0; EN 1990 table A1.1
// (Eurocode 2) wind 0.6 / 0.2 / 0. They were 0, so snow and wind never
// accompanied each other and were missing from the frequent combination. An
// input action of a category without factors stops with its name.
TEST_F(ReaderTest, ActionsWithoutFactorsTakeTheCodesOrStop)
{
    struct Case {
        int code;  // document norm code: 1 DIN 1045-1, 0 Eurocode 2
        float wind[3], snow[3];
    } cases[] = {{1, {0.6f, 0.5f, 0.0f}, {0.5f, 0.2f, 0.0f}}, {0, {0.6f, 0.2f, 0.0f}, {0.5f, 0.2f, 0.0f}}};
    for (const Case& c : cases) {
        INIT_WERTE();
        open_position(example("zweifeld.kvx"));
        keep_factor_rows(1);
        ID_SETINT(ID_FINDFIRSTCHILD(SITZUNG.rootElement, "info"), "norm", c.code);
        climatetest::inject_climate_kinds({1, 2, 3, 4});
        ASSERT_EQ(read(), 1);
        const Beiwerte& B = BEIWERTE;
        EXPECT_FLOAT_EQ(B.PSI0[7], c.wind[0]) << c.code;
        EXPECT_FLOAT_EQ(B.PSI1[7], c.wind[1]) << c.code;
        EXPECT_FLOAT_EQ(B.PSI2[7], c.wind[2]) << c.code;
        EXPECT_FLOAT_EQ(B.PSI0[8], c.snow[0]) << c.code;
        EXPECT_FLOAT_EQ(B.PSI1[8], c.snow[1]) << c.code;
        EXPECT_FLOAT_EQ(B.PSI2[8], c.snow[2]) << c.code;
        ID_CLOSEDOC(document);
        document = 0;
        open_units();
    }
    INIT_WERTE();
    open_position(example("zweifeld.kvx"));
    keep_factor_rows(1);
    add_action(2, 1, 0, "Kran", 0, 11);
    EXPECT_THAT(stop_message([&] { read(); }),
                HasSubstr("Keine Kombinationsbeiwerte für die Kategorie 12 der Einwirkung 2 (Kran)"));
}

// A combination block without any factor list: each variable action takes
// the run's own factors of its category, the partial factors the run's own
// (the dialog's input check names what a save of the actions changes).
// gebrauch_zweifeld's imposed load at index 1 is category 2: 0.8 / 0.8 / 0.5.
TEST_F(ReaderTest, ABlockWithoutAnyFactorListTakesTheRunsOwnFactors)
{
    INIT_WERTE();
    open_position(example("gebrauch_zweifeld.kvx"));
    ID_DELETEELEMENT(element("lastUeberlagerung/sicherheitsbeiwerte"));
    ASSERT_EQ(read(), 1);
    const Beiwerte& B = BEIWERTE;
    EXPECT_EQ(LASTDATEN.EWGRP[2], 2);
    EXPECT_FLOAT_EQ(B.PSI0[2], 0.8f);
    EXPECT_FLOAT_EQ(B.PSI1[2], 0.8f);
    EXPECT_FLOAT_EQ(B.PSI2[2], 0.5f);
    EXPECT_FLOAT_EQ(B.GAMMAGU, 1.35f);
    EXPECT_FLOAT_EQ(B.GAMMAQU, 1.5f);
}

// A partial factor the block does not give is that of the position's code:
// DIN 1055-100:2001-03 Table A.3 (DIN 1045-1 positions, codes 1 and 29), EN 1990
// Tables A1.2(A), A1.2(B), A1.3 with the annexes (codes 0 and 30): gamma_G 1.35 /
// 1.00, gamma_Q 1.50 / 0, gamma_A 1.00, EQU 1.10 / 0.90; SIA 260:2003 Table 1 (code
// 12): gamma_G,inf 0.80 of type 2. A factor the block gives is taken as given.
TEST_F(ReaderTest, PartialFactorsTheBlockDoesNotGiveAreThoseOfThePositionsCode)
{
    const struct {
        const char* position;
        float favourablePermanent;
    } cases[] = {
        {"gebrauch_zweifeld.kvx", 1.0f},  {"einwirkungen_alle.kvx", 1.0f},  {"dreifeld_plattenbalken.kvx", 1.0f},
        {"zweifeld_ec2_na_de.kvx", 1.0f}, {"federn_einspannung.kvx", 1.0f}, {"dreifeld_sia.kvx", 0.8f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        INIT_WERTE();
        open_position(example(c.position));
        const int32_t factors = element("lastUeberlagerung/sicherheitsbeiwerte");
        for (const char* key : {"gamma_g_unguenstig", "gamma_g_guenstig", "gamma_q_unguenstig", "gamma_q_guenstig",
                                "gamma_a", "gamma_g_sup"})
            ASSERT_EQ(KVDOM_DeleteAttr(factors, key), 1) << key;
        ID_SETDOUBLE(factors, "gamma_g_inf", 0.95);
        ASSERT_EQ(read(), 1);
        const Beiwerte& B = BEIWERTE;
        EXPECT_FLOAT_EQ(B.GAMMAGU, 1.35f);
        EXPECT_FLOAT_EQ(B.GAMMAGG, c.favourablePermanent);
        EXPECT_FLOAT_EQ(B.GAMMAQU, 1.5f);
        EXPECT_FLOAT_EQ(B.GAMMAQG, 0.0f);
        EXPECT_FLOAT_EQ(B.GAMMAA, 1.0f);
        EXPECT_FLOAT_EQ(B.GAMMAGSUP, 1.1f);
        EXPECT_FLOAT_EQ(B.GAMMAGINF, 0.95f) << "as the block gives it";
    }
}

// The generated wind and snow take the factors of their kind, never the row
// that stands at 7 and 8 of the position's table. The dialog writes every
// category of the code: under DIN 1055-100 and SIA 260 row 8 is "Kategorie H -
// Dächer" (0 / 0 / 0), so the snow accompanied nothing and left the frequent
// and quasi-permanent combinations; row 7 made the wind a traffic load with
// psi2 0.3. Hand values: DIN 1055-100 table A.2 and EN 1990 table A1.1 (wind
// 0.6 / 0.5 / 0 and 0.6 / 0.2 / 0; snow up to NN + 1000 m 0.5 / 0.2 / 0, above
// 0.7 / 0.5 / 0.2), SIA 260 table 2 (wind 0.6 / 0.5 / 0, snow 0.6 / 0.5 / 0,
// above 1000 m 0.6 / 0.5 / 0.2). A table of eight rows without wind or snow
// gets the code's values in rows of their own after them.
TEST_F(ReaderTest, GeneratedWindAndSnowTakeTheFactorsOfTheirKindAndSite)
{
    struct Case {
        const char* position;
        double altitude;
        int unnamedRows;  // rows added to the position's table
        float wind[3], snow[3];
    } cases[] = {
        {"kombination_din.kvx", 300.0, 0, {0.6f, 0.5f, 0.0f}, {0.5f, 0.2f, 0.0f}},
        {"kombination_din.kvx", 1200.0, 0, {0.6f, 0.5f, 0.0f}, {0.7f, 0.5f, 0.2f}},
        {"zweifeld_ec2_na_de.kvx", 1200.0, 0, {0.6f, 0.2f, 0.0f}, {0.7f, 0.5f, 0.2f}},
        {"dreifeld_sia.kvx", 300.0, 0, {0.6f, 0.5f, 0.0f}, {0.6f, 0.5f, 0.0f}},
        {"dreifeld_sia.kvx", 1200.0, 0, {0.6f, 0.5f, 0.0f}, {0.6f, 0.5f, 0.2f}},
        {"zweifeld.kvx", 1200.0, 0, {0.6f, 0.5f, 0.0f}, {0.7f, 0.5f, 0.2f}},
        {"zweifeld.kvx", 300.0, 7, {0.6f, 0.5f, 0.0f}, {0.5f, 0.2f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " at " + std::to_string(c.altitude) + " m");
        INIT_WERTE();
        open_position(example(c.position));
        int32_t climate = element("klimalast");
        if (climate <= 0) climate = ID_ADDCHILDELEMENT(SITZUNG.inputElement, "klimalast");
        ID_SETDOUBLE(climate, "schneeGelaendeH", c.altitude);
        // Eight rows, none named for wind or snow: the first of the table and seven more.
        if (c.unnamedRows > 0) keep_factor_rows(1);
        for (int k = 0; k < c.unnamedRows; ++k) {
            const int32_t row =
                ID_ADDCHILDELEMENT(element("lastUeberlagerung/sicherheitsbeiwerte"), "kombinationsbeiwerte");
            ID_SETSTRING(row, "name", "Nutzlasten Kategorie A");
            for (const char* psi : {"psi0", "psi1", "psi2"}) ID_SETDOUBLE(row, psi, 0.9);
        }
        climatetest::inject_climate_kinds({1, 2, 3, 4});
        ASSERT_EQ(read(), 1);
        const Beiwerte& B = BEIWERTE;
        const Lastdaten& L = LASTDATEN;
        for (const auto& [actions, psi] : {std::pair{std::array{L.WINDMAX, L.WINDMIN}, c.wind},
                                           std::pair{std::array{L.SCHNEEMAX, L.SCHNEEMIN}, c.snow}})
            for (const int32_t e : actions) {
                ASSERT_GT(e, 0);
                const int32_t k = L.EWGRP[e];
                EXPECT_FLOAT_EQ(B.PSI0[k], psi[0]) << "action " << e << ", row " << k;
                EXPECT_FLOAT_EQ(B.PSI1[k], psi[1]) << "action " << e << ", row " << k;
                EXPECT_FLOAT_EQ(B.PSI2[k], psi[2]) << "action " << e << ", row " << k;
            }
        ID_CLOSEDOC(document);
        document = 0;
        open_units();
    }
}

TEST_F(ReaderTest, ClimateActionsTakeFreeNumbers)
{
    open_position(example("zweifeld.kvx"));
    // A list of one row: the generated actions take rows 7 and 8 of their own.
    keep_factor_rows(1);
    for (int n = 2; n <= 5; ++n) add_action(n, 1, 0, "Q" + std::to_string(n));
    climatetest::inject_climate_kinds({1, 2, 3, 4});
    ASSERT_EQ(read(), 1);
    const Lastdaten& L = LASTDATEN;
    EXPECT_EQ(L.WINDMAX, 6);
    EXPECT_EQ(L.WINDMIN, 7);
    EXPECT_EQ(L.SCHNEEMAX, 8);
    EXPECT_EQ(L.SCHNEEMIN, 9);
    EXPECT_EQ(text(L.EWTEXT[6]), " max. Windlasten");
    EXPECT_EQ(text(L.EWTEXT[9]), " min. Schneelasten");
    const int groups[4] = {1, 1, 2, 2};
    const int categories[4] = {7, 7, 8, 8};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(L.EWALT[6 + k], groups[k]);
        EXPECT_EQ(L.EWGRP[6 + k], categories[k]);
        EXPECT_EQ(L.EWKAT[6 + k], 'Q');
    }
}

TEST_F(ReaderTest, GeneratedActionsAvoidNumbersInUseAndStopWhenNoneIsFree)
{
    open_position(example("zweifeld.kvx"));
    add_action(2, 1, 0, "Q");
    add_load(0, 1, 0.0, 1.0, 1.0, 1.0, 2);
    climatetest::inject_climate_kinds({1});
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(LASTDATEN.WINDMAX, 3);

    INIT_WERTE();
    ID_CLOSEDOC(document);
    open_position(example("zweifeld.kvx"));
    for (int n = 2; n <= 14; ++n) add_action(n, 1, 0, "Q");
    ID_SETINT(element("ausg"), "protBrandNachweis", 1);
    EXPECT_THAT(stop_message([&] { read(); }), HasSubstr("Keine freie Einwirkungs-Nr."));
}

TEST_F(ReaderTest, FireCheckAddsAnAccidentalActionAndItsLoad)
{
    open_position(example("zweifeld.kvx"));
    ID_SETINT(element("ausg"), "protBrandNachweis", 1);
    ASSERT_EQ(read(), 1);
    const Lastdaten& L = LASTDATEN;
    EXPECT_EQ(L.EWKAT[2], 'A');
    EXPECT_EQ(L.EWFLAG[2], 1);
    EXPECT_EQ(text(L.EWTEXT[2]), " 2: infolge Brandschutz");
    ASSERT_EQ(L.NLAST, 3);
    EXPECT_EQ(L.LTYP[3], 5);
    EXPECT_EQ(L.LEINWQ[3], 2);
    EXPECT_FLOAT_EQ(L.LQ1Q[3], 0.001f);
    EXPECT_FLOAT_EQ(L.LA[3], 0.01f);
}

// A point load taken over from another position's support: its vertical force
// becomes a point load, its torsion moment a torsion load, and a component the
// calculation cannot process (Px) is dropped.
TEST_F(ReaderTest, TakenOverPointLoadAndMomentEnterTheirAction)
{
    open_position(example("zweifeld.kvx"));
    const int32_t lu = ID_ADDCHILDELEMENT(ID_ADDCHILDELEMENT(input(), "lastUebernahme"), "lu");
    ID_SETDOUBLE(lu, "xa", 2.0);
    ID_SETINT(lu, "aktiv", 1);
    const int32_t load = ID_ADDCHILDELEMENT(lu, "load");
    ID_SETINT(load, "lc", 1);
    ID_SETINT(load, "ltype", 10);
    ID_SETDOUBLE(load, "val0", 5.0);   // Px: not processed
    ID_SETDOUBLE(load, "val2", 20.0);  // Pz
    ID_SETDOUBLE(load, "val3", 12.0);  // Mx: torsion
    ASSERT_EQ(read(), 1);
    const Lastdaten& L = LASTDATEN;
    ASSERT_EQ(L.NLAST, 4);
    EXPECT_EQ(L.NLASTEIN, 2);
    EXPECT_EQ(L.LTYP[3], 5);
    EXPECT_FLOAT_EQ(L.LQ1G[3], 20.0f);
    EXPECT_FLOAT_EQ(L.LA[3], 2.0f);
    EXPECT_EQ(L.LKOMP[4], 1);
    EXPECT_FLOAT_EQ(L.LQ2BG[4], 12.0f);
}

TEST_F(ReaderTest, TBeamWithoutFlangeWidthGetsTheEffectiveWidthPerSpan)
{
    open_position(example("zweifeld.kvx"));
    const int32_t q = ID_FINDFIRSTCHILD(element("querschnitte"), "quer");
    ID_SETINT(q, "type", 1);
    const double v[8] = {30, 60, 0, 20, 0, 0, 0, 0};  // web 30, depth 60, flange width open
    for (int k = 0; k < 8; ++k) ID_SETDOUBLE(q, "value" + std::to_string(k), v[k]);
    ASSERT_EQ(read(), 1);
    ASSERT_EQ(STEUERDATEN.NQUER, 2);
    for (int n = 1; n <= 2; ++n) {
        SectionRecord r;
        read_section_record(n, r);
        EXPECT_FLOAT_EQ(r.pair[4].value, 20.0f * 0.85f * 5.0f + 30.0f) << n;  // 115 cm
        EXPECT_FLOAT_EQ(r.pair[1].value, 5.0f * float(n - 1));
        EXPECT_FLOAT_EQ(r.pair[19].value, 5.0f);
    }
}

}  // namespace

// The tables hold single-precision numbers: a value that is not finite or
// lies beyond their range stops the reading, naming element and attribute,
// instead of running through the calculation as NaN or infinity.
TEST_F(ReaderTest, NumbersTheTablesCannotHoldStopWithElementAndAttribute)
{
    struct Case {
        const char* what;
        std::function<void(ReaderTest&)> change;
        const char* message;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {"NaN span length",
         [nan](ReaderTest& t) { ID_SETDOUBLE(t.children(t.element("system"), "field")[1], "length", nan); },
         "Zahlenwert nan im Element \"input\\system\\field[2]\", Attribut \"length\""},
        {"text nan as load", [](ReaderTest& t) { ID_SETSTRING(t.add_load(0, 1, 0.0, 1.0, 1.0, 1.0, 1), "q1", "nan"); },
         "Attribut \"q1\""},
        {"NaN load", [nan](ReaderTest& t) { t.add_load(0, 1, 0.0, 1.0, nan, 1.0, 1); },
         "Zahlenwert nan im Element \"input\\lasten\\last"},
        {"infinite load", [inf](ReaderTest& t) { t.add_load(0, 1, 0.0, 1.0, 1.0, -inf, 1); }, "Zahlenwert -inf"},
        {"load 3.5e38", [](ReaderTest& t) { t.add_load(0, 1, 0.0, 1.0, 3.5e38, 1.0, 1); }, "Zahlenwert 3.5e+38"},
        {"section value 1e39",
         [](ReaderTest& t) { ID_SETDOUBLE(ID_FINDFIRSTCHILD(t.element("querschnitte"), "quer"), "value0", 1e39); },
         "Attribut \"value0\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        INIT_WERTE();
        open_position(example("zweifeld.kvx"));
        c.change(*this);
        EXPECT_THAT(stop_message([&] { read(); }), HasSubstr(c.message));
        ID_CLOSEDOC(document);
        document = 0;
        open_units();
    }
    // The largest single-precision value itself still passes where no range
    // is narrower (the distance hz of a section); a load is held to 1e9, so
    // that its sums stay numbers.
    INIT_WERTE();
    open_position(example("zweifeld.kvx"));
    ID_SETDOUBLE(ID_FINDFIRSTCHILD(element("querschnitte"), "quer"), "value3",
                 double(std::numeric_limits<float>::max()));
    add_load(0, 1, 0.0, 1.0, 1e9, -1e9, 1);
    EXPECT_EQ(stop_message([&] { read(); }), "");
    ID_CLOSEDOC(document);
    document = 0;
    open_units();
    INIT_WERTE();
    open_position(example("zweifeld.kvx"));
    add_load(0, 1, 0.0, 1.0, 3e38, 1.0, 1);
    EXPECT_THAT(stop_message([&] { read(); }), HasSubstr("Attribut \"q1\" (zulässig: -1e+09 bis 1e+09)"));
}

// The input check passes the reader's own check of the stored numbers only
// for the input it has just found without faults, and only while it counts:
// the same input read afterwards, or another input meanwhile, is checked.
TEST_F(ReaderTest, ANumberTheInputCheckPassedIsCheckedAgainOutsideItsCount)
{
    // A number that is no number, where only the check of every stored number
    // looks: an attribute the reader never reads.
    const char* const fault = "Attribut \"unread\"";
    const auto read_with_fault = [&](const std::function<void()>& reading) {
        INIT_WERTE();
        open_position(example("zweifeld.kvx"));
        ID_SETDOUBLE(element("system"), "unread", std::numeric_limits<double>::quiet_NaN());
        const std::string message = stop_message(reading);
        ID_CLOSEDOC(document);
        document = 0;
        open_units();
        return message;
    };
    EXPECT_THAT(read_with_fault([&] {
                    const InputLimitsPassed passed(input());
                    read();
                }),
                Not(HasSubstr(fault)));
    EXPECT_THAT(read_with_fault([&] {
                    {
                        const InputLimitsPassed passed(input());
                    }
                    read();
                }),
                HasSubstr(fault));
    EXPECT_THAT(read_with_fault([&] {
                    const InputLimitsPassed passed(input() + 1);
                    read();
                }),
                HasSubstr(fault));
}

// Values that are numbers but cannot be meant stop the reading with the same
// message, naming element, attribute and the values allowed: materials and
// section sizes outside their physical range, check inputs out of their
// tables, the climate block, and the reinforcement values the engineer fixed.
// Values at the edges of the ranges still pass.
TEST_F(ReaderTest, ValuesOutsideTheirRangeStopWithTheValuesAllowed)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto property = [](ReaderTest& t, const char* material, const char* name) {
        return KVDOM_FindFirstChildWithAttr(ID_FINDFIRSTCHILD(t.element(std::string("mate/") + material), "Objekt"),
                                            "Kurzname", name);
    };
    auto set = [](int32_t el, const char* name, double v) {
        ASSERT_GT(el, 0) << name;
        ID_SETDOUBLE(el, name, v);
    };
    auto set_int = [](int32_t el, const char* name, int32_t v) {
        ASSERT_GT(el, 0) << name;
        ID_SETINT(el, name, v);
    };
    struct Case {
        const char* what;
        const char* example;
        std::function<void(ReaderTest&)> change;
        const char* message;  // "" when the value passes
    };
    const std::vector<Case> cases = {
        // materials
        {"fyk 0", "zweifeld.kvx", [&](ReaderTest& t) { set(property(t, "stahl_biegebewehrung", "fyk"), "Wert01", 0); },
         "Zahlenwert 0 im Element \"input\\mate\\stahl_biegebewehrung\\Objekt\\Eigenschaft"},
        {"fyk 1e-30", "zweifeld.kvx",
         [&](ReaderTest& t) { set(property(t, "stahl_schubbewehrung", "fyk"), "Wert01", 1e-30); },
         "Attribut \"Wert01\" (fyk; zulässig: 100 bis 2000)"},
        {"gamma_s 3.4e38", "zweifeld.kvx",
         [&](ReaderTest& t) {
             const int32_t obj = ID_FINDFIRSTCHILD(t.element("mate/stahl_biegebewehrung"), "Objekt");
             const int32_t p = ID_ADDCHILDELEMENT(obj, "Eigenschaft");
             ID_SETSTRING(p, "Kurzname", "gamma_sg");
             set(p, "Wert01", 3.4e38);
         },
         "(gamma_sg; zulässig: 1 bis 10)"},
        {"gamma_c 0", "zweifeld.kvx", [&](ReaderTest& t) { set(property(t, "beton", "gamma_cg"), "Wert01", 0); },
         "(gamma_cg; zulässig: 1 bis 10)"},
        {"fck negative", "zweifeld.kvx", [&](ReaderTest& t) { set(property(t, "beton", "fck"), "Wert01", -30); },
         "(fck; zulässig: 1 bis 200)"},
        {"fyk 500 passes", "zweifeld.kvx",
         [&](ReaderTest& t) { set(property(t, "stahl_biegebewehrung", "fyk"), "Wert01", 500); }, ""},
        {"span 1e9 m", "dreifeld_plattenbalken.kvx",
         [&](ReaderTest& t) { set(t.children(t.element("system"), "field")[1], "length", 1e9); },
         "Attribut \"length\" (Feldlänge in m; zulässig: höchstens 10000)"},
        // sections: sizes not negative, at most 100 m; hz has a sign
        {"negative width", "zweifeld.kvx",
         [&](ReaderTest& t) { set(ID_FINDFIRSTCHILD(t.element("querschnitte"), "quer"), "value0", -30); },
         "Attribut \"value0\" (zulässig: 0 bis 10000)"},
        {"T-beam flange 1e9 cm", "dreifeld_plattenbalken.kvx",
         [&](ReaderTest& t) { set(ID_FINDFIRSTCHILD(t.element("querschnitte"), "quer"), "value2", 1e9); },
         "Attribut \"value2\""},
        {"negative hz passes", "zweifeld.kvx",
         [&](ReaderTest& t) { set(ID_FINDFIRSTCHILD(t.element("querschnitte"), "quer"), "value3", -5); }, ""},
        {"combination factor 3e38", "leichtbeton_ec2.kvx",
         [&](ReaderTest& t) {
             set(ID_FINDFIRSTCHILD(t.element("lastUeberlagerung/sicherheitsbeiwerte"), "kombinationsbeiwerte"), "psi1",
                 3e38);
         },
         "Attribut \"psi1\" (zulässig: 0 bis 1)"},
        // check inputs
        {"fire class 5", "brand_ermuedung_kippen.kvx",
         [&](ReaderTest& t) { set_int(t.element("brand"), "brandKlasse", 5); },
         "Attribut \"brandKlasse\" (Feuerwiderstandsklasse: 0 R 30 bis 4 R 180; zulässig: 0 bis 4)"},
        {"fire class -1", "brand_ermuedung_kippen.kvx",
         [&](ReaderTest& t) { set_int(t.element("brand"), "brandKlasse", -1); }, "Zahlenwert -1"},
        {"fire class 4 passes", "brand_ermuedung_kippen.kvx",
         [&](ReaderTest& t) { set_int(t.element("brand"), "brandKlasse", 4); }, ""},
        {"opening 100 m beyond its support", "dreifeld_plattenbalken.kvx",
         [&](ReaderTest& t) { set(ID_FINDFIRSTCHILD(t.element("loecher"), "loch"), "xa", 100.0); },
         "Attribut \"xa\" (zulässig: "},
        {"opening at a support that does not exist is left to its design", "dreifeld_plattenbalken.kvx",
         [&](ReaderTest& t) { set_int(ID_FINDFIRSTCHILD(t.element("loecher"), "loch"), "auflager", 7); }, ""},
        {"negative creep coefficient", "gebrauch_zweifeld.kvx",
         [&](ReaderTest& t) { set(t.element("verformungen"), "phi", -2.5); }, "Attribut \"phi\" (zulässig: 0 bis 10)"},
        // climate block: every value, named
        {"house length inf", "pfette_schnee_wind.kvx",
         [&](ReaderTest& t) { set(t.element("klimalast/haus"), "l", inf); },
         "Zahlenwert inf im Element \"input\\klimalast\\haus\", Attribut \"l\""},
        {"negative snow load", "pfette_schnee_wind.kvx",
         [&](ReaderTest& t) { set(t.element("klimalast"), "sk", -0.85); }, "Attribut \"sk\" (zulässig: ab 0)"},
        {"NaN velocity pressure", "pfette_schnee_wind.kvx",
         [&](ReaderTest& t) { set(t.element("klimalast"), "q", nan); }, "Attribut \"q\""},
        {"pitch 90", "pfette_schnee_wind.kvx", [&](ReaderTest& t) { set(t.element("klimalast/haus"), "al", 90); },
         "Attribut \"al\" (zulässig: -75 bis 75)"},
        {"beam spacing 0", "pfette_schnee_wind.kvx", [&](ReaderTest& t) { set(t.element("klimalast/haus"), "e", 0); },
         "Attribut \"e\" (zulässig: größer 0)"},
        {"trough roof passes", "pfette_schnee_wind.kvx",
         [&](ReaderTest& t) { set(t.element("klimalast/haus"), "al", -25); }, ""},
        // reinforcement values the engineer fixed
        {"bar diameter 2^31-1", "zweifeld_bewehrung.kvx",
         [&](ReaderTest& t) { set_int(ID_FINDFIRSTCHILD(t.element("rfData/rebarBot"), "rebar_0"), "dia", INT32_MAX); },
         "Attribut \"dia\" (zulässig: 1 bis 100)"},
        {"bar count 2^31-1", "zweifeld_bewehrung.kvx",
         [&](ReaderTest& t) { set_int(ID_FINDFIRSTCHILD(t.element("rfData/rebarTop"), "rebar_0"), "num", INT32_MAX); },
         "Attribut \"num\" (zulässig: 0 bis 1000)"},
        {"leg count 2^31-1", "zweifeld_bewehrung.kvx",
         [&](ReaderTest& t) {
             set_int(ID_FINDFIRSTCHILD(t.element("rfData/stirrups"), "stirrup_0"), "multiplicity", INT32_MAX);
         },
         "Attribut \"multiplicity\" (zulässig: 1 bis 100)"},
        {"stirrup spacing 1e-30", "zweifeld_bewehrung.kvx",
         [&](ReaderTest& t) {
             const int32_t s = ID_FINDFIRSTCHILD(t.element("rfData/stirrups"), "stirrup_0");
             set_int(s, "bDist", 0);
             set(s, "dist", 1e-30);
         },
         "Attribut \"dist\" (zulässig: 1 bis 10000)"},
        {"a diameter the proposal chooses is not read", "zweifeld_bewehrung.kvx",
         [&](ReaderTest& t) { set_int(ID_FINDFIRSTCHILD(t.element("rfData/rebarTop"), "rebar_0"), "dia", -1); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        INIT_WERTE();
        open_position(example(c.example));
        c.change(*this);
        const std::string message = stop_message([&] { read(); });
        if (*c.message == '\0')
            EXPECT_EQ(message, "");
        else
            EXPECT_THAT(message, HasSubstr(c.message));
        ID_CLOSEDOC(document);
        document = 0;
        open_units();
    }
}
