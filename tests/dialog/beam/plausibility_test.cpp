// The plausibility check of the beam input: each check with the cases that
// decide it, and the faults of unchecked indexes and springs.
#include "beam_fixture.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

class Plausibility : public BeamTest {
protected:
    std::vector<std::string> Check(LintraData& data)
    {
        data.FillVarTable();
        std::vector<std::string> messages;
        const bool ok = data.CheckPlausibility(messages, 0);
        EXPECT_EQ(ok, messages.empty());
        return messages;
    }
    static int Count(const std::vector<std::string>& messages, const std::string& text)
    {
        return static_cast<int>(std::count(messages.begin(), messages.end(), text));
    }
    LintraData data;
};

TEST_F(Plausibility, ATwoSpanBeamWithLoadsPasses)
{
    MakeBeam(data, {5.0, 5.0});
    EXPECT_TRUE(Check(data).empty());
}

TEST_F(Plausibility, MovabilityOfOneSpan)
{
    MakeBeam(data, {6.0});
    EXPECT_EQ(Count(Check(data), "Das eingegebene System ist in z-Richtung verschieblich"), 0);  // 2 cz
    data.fields[1].cz = 0.0;
    data.fields[0].cmy = -1.0;
    EXPECT_EQ(Count(Check(data), "Das eingegebene System ist in z-Richtung verschieblich"), 0);  // 1 cz + 1 cmy
    data.fields[0].cmy = 0.0;
    EXPECT_EQ(Count(Check(data), "Das eingegebene System ist in z-Richtung verschieblich"), 1);
}

// Three spans, four records: cz at both ends only gives 3 - 2 = 1 (not
// movable) but both inner supports lack a spring; cz at one end only gives
// 3 - 1 = 2 (movable).
TEST_F(Plausibility, MovabilityOfThreeSpansAndInnerSupportsWithoutSpring)
{
    MakeBeam(data, {4.0, 4.0, 4.0});
    data.fields[1].cz = data.fields[2].cz = 0.0;
    auto m = Check(data);
    EXPECT_EQ(Count(m, "Das eingegebene System ist in z-Richtung verschieblich"), 0);
    EXPECT_EQ(Count(m, "Auflager 2 besitzt keine Senkfeder"), 1);
    EXPECT_EQ(Count(m, "Auflager 3 besitzt keine Senkfeder"), 1);
    data.fields[3].cz = 0.0;
    EXPECT_EQ(Count(Check(data), "Das eingegebene System ist in z-Richtung verschieblich"), 1);
}

TEST_F(Plausibility, NegativeSpringsOtherThanRigid)
{
    MakeBeam(data, {5.0});
    const std::string text = "negative Feder min Ausnahme von -1 ist ungültig";
    data.fields[0].cz = -0.5;
    EXPECT_EQ(Count(Check(data), text), 1);
    data.fields[0].cz = -1.0;
    EXPECT_EQ(Count(Check(data), text), 0);
    // A spring below -1 is no stiffness either.
    data.fields[0].cmy = -5.0;
    EXPECT_EQ(Count(Check(data), text), 1);
}

TEST_F(Plausibility, SupportWidthMissing)
{
    MakeBeam(data, {5.0});
    data.fields[1].supportWidth = 0.0;
    EXPECT_EQ(Count(Check(data), "Am Knoten 2 fehlt die Auflagerbreite"), 1);
}

// Spans 4 m and 5 m: a load from node 2 (x = 4) with la 4.5 and ll 1.0 ends
// at 9.5 > 9.02; with ll 0.51 at 9.01, within the tolerance.
TEST_F(Plausibility, LoadBeyondTheEndOfTheBeam)
{
    MakeBeam(data, {4.0, 5.0});
    CLastRecord r;
    r.spanNumber = 2;
    r.la = 4.5;
    r.ll = 1.0;
    r.q1 = r.q2 = 1.0;
    data.loads = {r};
    EXPECT_EQ(Count(Check(data), "Last nicht auf Träger (Last Nr. 1)"), 1);
    data.loads[0].ll = 0.51;
    EXPECT_EQ(Count(Check(data), "Last nicht auf Träger (Last Nr. 1)"), 0);
    data.loads[0].LoadCaseSelfWeight = true;
    data.loads[0].ll = 50.0;
    EXPECT_EQ(Count(Check(data), "Last nicht auf Träger (Last Nr. 1)"), 0);
}

// A load on a field that does not exist, or that starts before the beam,
// is reported instead of being read past the fields. A start before its
// node is allowed while it lies on the beam.
TEST_F(Plausibility, LoadOnAMissingFieldOrStartingBeforeTheBeam)
{
    MakeBeam(data, {4.0, 5.0});
    CLastRecord r;
    r.q1 = r.q2 = 1.0;
    for (int spanNumber : {0, -3, 4}) {
        r.spanNumber = spanNumber;
        data.loads = {r};
        EXPECT_EQ(Count(Check(data), "Last nicht auf Träger (Last Nr. 1)"), 1) << spanNumber;
    }
    r.spanNumber = 2;
    r.la = -4.5;  // 4 - 4.5 = -0.5: before the beam
    data.loads = {r};
    EXPECT_EQ(Count(Check(data), "Last nicht auf Träger (Last Nr. 1)"), 1);
    r.la = -0.5;  // at x 3.5, in span 1
    data.loads = {r};
    EXPECT_EQ(Count(Check(data), "Last nicht auf Träger (Last Nr. 1)"), 0);
}

TEST_F(Plausibility, UndefinedActionsOnceForEveryLoad)
{
    MakeBeam(data, {5.0, 5.0});
    data.loads[0].actionNumber = data.loads[1].actionNumber = 7;
    // Once for every load, each naming its row of the load table.
    const auto m = Check(data);
    for (const char* row : {" (Last Nr. 1)", " (Last Nr. 2)"})
        EXPECT_EQ(
            Count(m, std::string("Die in den Lasten angegebene Einwirkungs-Nummer 7 ist nicht definiert worden") + row),
            1)
            << row;
}

TEST_F(Plausibility, NoLoadsAndNoSpans)
{
    auto m = Check(data);
    EXPECT_EQ(Count(m, "Es sind keine Lasten definiert worden"), 1);
    EXPECT_EQ(Count(m, "Das eingegebene System besitzt kein Feld"), 1);
}

TEST_F(Plausibility, TorsionUnderSia)
{
    MakeBeam(data, {5.0});
    data.loads[0].art = kLoadLineMoment;
    EXPECT_EQ(Count(Check(data), "Torsionbeanspruchungen sind beim aktuellen Modul nicht erlaubt (Last Nr. 1)"), 0);
    data.set_design_code(kCodeSIA262);
    data.bewehrung[0].theta = 30.0;
    EXPECT_EQ(Count(Check(data), "Torsionbeanspruchungen sind beim aktuellen Modul nicht erlaubt (Last Nr. 1)"), 1);
}

TEST_F(Plausibility, SectionsAndHaunches)
{
    MakeBeam(data, {9.0});
    data.sections[0].x = 0.5;
    data.sections[0].l = 8.5;
    const std::string haunch =
        "Die Querschnitte 0 und Querschnitte 1 müssen bei einer Voute den identischen Querschnittstyp besitzen";
    EXPECT_EQ(Count(Check(data), haunch), 1);

    // Ends at 9.0 on 9.05 m: 9.0 * 1.01 = 9.09 covers it; ending at 8.9 does not.
    MakeBeam(data, {9.05});
    data.sections[0].x = 0.0;
    data.sections[0].l = 9.0;
    EXPECT_EQ(Count(Check(data), "Die Querschnitte überdecken nicht die gesamte Trägerlänge"), 0);
    data.sections[0].l = 8.9;
    EXPECT_EQ(Count(Check(data), "Die Querschnitte überdecken nicht die gesamte Trägerlänge"), 1);

    // A second section that overlaps the first.
    data.sections[0].l = 9.05;
    CValueList second = data.sections[0];
    second.x = 5.0;
    data.sections.push_back(second);
    EXPECT_EQ(Count(Check(data), "Querschnitt 2 überdeckt teilweise den vorhergehenden Querschnitt"), 1);
}

// A section with fewer values than its type needs counts them as missing.
TEST_F(Plausibility, MissingDimensionsTable)
{
    MakeBeam(data, {5.0});
    data.sections[0].type = 3;
    data.sections[0].values = {CFormulaValue(80.0), CFormulaValue(0.0)};
    auto m = Check(data);
    EXPECT_EQ(Count(m, "Beim Querschnitt 1 fehlt die Gurtbreite oben "), 0);
    EXPECT_EQ(Count(m, "Beim Querschnitt 1 fehlt die Gurthöhe oben   "), 1);
    EXPECT_EQ(Count(m, "Beim Querschnitt 1 fehlt die Gurtbreite unten"), 1);
    EXPECT_EQ(Count(m, "Beim Querschnitt 1 fehlt die Stegbreite      "), 1);
    data.sections[0].type = 0;
    data.sections[0].values = {CFormulaValue(30.0)};
    EXPECT_EQ(Count(Check(data), "Beim Querschnitt 1 fehlt die Dicke "), 1);
}

TEST_F(Plausibility, JointAngleStrutAngleAndRedistribution)
{
    MakeBeam(data, {5.0});
    data.protFugenSchub = 1;
    data.JointAngle = 30.0;
    EXPECT_EQ(Count(Check(data),
                    "Der Winkel der die Schubfuge kreuzenden Bewehrung muss zwischen 45 und 90 Grad "
                    "liegen"),
              1);
    const std::string strut = "Der Druckstrebenneigungswinkel muß zwischen 25 und 45 Grad liegen";
    EXPECT_EQ(Count(Check(data), strut), 0);  // theta 0 under DIN 1045-1
    data.set_design_code(kCodeSIA262);
    EXPECT_EQ(Count(Check(data), strut), 1);  // theta 0 under SIA 262
    data.set_design_code(kCodeEC2Annex, 1);
    EXPECT_EQ(Count(Check(data), "Der Momenten-Umlagerungsfaktor muß vorgegeben werden"), 1);
    data.redistributionEntered = 1;
    EXPECT_EQ(Count(Check(data), "Der Momenten-Umlagerungsfaktor muß vorgegeben werden"), 0);
}

// Without redistribution no factor is used, so none is asked for (the
// British-annex example with springs has redistribution off); with it on,
// an annex whose limits the program does not hold still needs the factor.
TEST_F(Plausibility, RedistributionFactorOnlyWhereMomentsAreRedistributed)
{
    MakeBeam(data, {5.0});
    const std::string highStrength = "Bei hochfesten Betonen muß der Umlagerungsfaktor vorgegeben werden";
    data.concreteMaterial.name = "C55/67";
    data.redistribution = 0;
    EXPECT_EQ(Count(Check(data), highStrength), 0);
    data.redistribution = 1;
    EXPECT_EQ(Count(Check(data), highStrength), 1);

    MakeBeam(data, {5.0});
    const std::string factor = "Der Momenten-Umlagerungsfaktor muß vorgegeben werden";
    for (int annex : {1, 2}) {
        data.set_design_code(kCodeEC2Annex, annex);
        data.redistribution = 0;
        EXPECT_EQ(Count(Check(data), factor), 0) << annex;
        data.redistribution = 1;
        EXPECT_EQ(Count(Check(data), factor), 1) << annex;
    }
}

// A national annex the design has no values of is refused with its number,
// never designed with the recommended values.
TEST_F(Plausibility, UnknownNationalAnnex)
{
    MakeBeam(data, {5.0});
    const std::string unknown =
        "Der nationale Anhang 3 zur Norm EN 1992-1-1 ist unbekannt (bekannt sind 0 Deutschland, 1 Frankreich, 2 "
        "Großbritannien)";
    data.set_design_code(kCodeEC2Annex, 3);
    EXPECT_EQ(Count(Check(data), unknown), 1);
    for (int annex : {0, 1, 2}) {
        data.set_design_code(kCodeEC2Annex, annex);
        EXPECT_EQ(Count(Check(data), unknown), 0) << annex;
    }
    data.set_design_code(kCodeEC2, 3);  // the recommended values take no annex
    EXPECT_EQ(Count(Check(data), unknown), 0);
}

TEST_F(Plausibility, MissingConcreteAndHighStrengthConcrete)
{
    MakeBeam(data, {5.0});
    data.concreteMaterial.name = "kein Beton";
    EXPECT_EQ(Count(Check(data), "Es ist kein Material definiert worden"), 1);
    data.concreteMaterial.name = "C55/67";
    EXPECT_EQ(Count(Check(data), "Bei hochfesten Betonen muß der Umlagerungsfaktor vorgegeben werden"), 1);
}

TEST_F(Plausibility, AnOpeningAtAMissingNode)
{
    MakeBeam(data, {5.0});
    data.loecher.resize(1);
    data.loecher[0].b = 20.0;
    data.loecher[0].h = 20.0;
    data.loecher[0].bearing = 5;
    EXPECT_EQ(Count(Check(data), "Die Öffnung 1 liegt an einem Knoten, der nicht existiert"), 1);
    data.loecher[0].bearing = 1;
    EXPECT_TRUE(Check(data).empty());
}

// Geometry no beam can have, and input beyond what the calculation takes:
// each named with its row, none of them plausible.
TEST_F(Plausibility, ImpossibleGeometryAndInputTheCalculationRefuses)
{
    const struct {
        const char* what;
        void (*change)(LintraData&);
        const char* message;
    } cases[] = {
        {"negative span", [](LintraData& d) { d.fields[2].length = -4.5; }, "Feld 2: die Feldlänge muss größer 0 sein"},
        {"zero span", [](LintraData& d) { d.fields[1].length = 0.0; }, "Feld 1: die Feldlänge muss größer 0 sein"},
        {"negative support width", [](LintraData& d) { d.fields[1].supportWidth = -30.0; },
         "Am Knoten 2 ist die Auflagerbreite negativ"},
        {"negative section width", [](LintraData& d) { d.sections[0].values[0] = -24.0; },
         "Beim Querschnitt 1 fehlt die Breite"},
        {"301 loads", [](LintraData& d) { d.loads.resize(301, d.loads[0]); },
         "Es sind 301 Lasten eingegeben, die Berechnung nimmt höchstens 300"},
        {"action 18",
         [](LintraData& d) {
             CEinwirkung a;
             a.einw = 18;
             d.m_lkData.actionList.push_back(a);
         },
         "Einwirkung 18: zulässig sind die Nummern 1 bis 17"},
        {"51 openings",
         [](LintraData& d) {
             CLochRecord o;
             o.b = o.h = 10.0;
             o.bearing = 0;
             d.loecher.assign(51, o);
         },
         "Es sind 51 Öffnungen eingegeben, die Berechnung nimmt höchstens 50"},
        {"51 reinforcement regions", [](LintraData& d) { d.bewehrung.resize(51, d.bewehrung[0]); },
         "Es sind 51 Bewehrungsbereiche eingegeben, die Berechnung nimmt höchstens 50"},
        // Load kinds the calculation does not know, in its own words.
        {"load kind 8", [](LintraData& d) { d.loads[0].art = 8; }, "Unbekannte Lastart 8 (Last Nr. 1)"},
        {"load kind 12", [](LintraData& d) { d.loads[1].art = 12; }, "Unbekannte Lastart 12 (Last Nr. 2)"},
        {"load kind -1", [](LintraData& d) { d.loads[0].art = -1; }, "Unbekannte Lastart -1 (Last Nr. 1)"},
        // The edge distances the calculation refuses: 0 or less, and the section height or more.
        {"negative d1", [](LintraData& d) { d.bewehrung[0].d1 = -5.0; },
         "Bewehrungsbereich 1: der Randabstand d1 muss größer 0 sein"},
        {"zero d2", [](LintraData& d) { d.bewehrung[0].d2 = 0.0; },
         "Bewehrungsbereich 1: der Randabstand d2 muss größer 0 sein"},
        {"d1 at the height",
         [](LintraData& d) {
             d.sections[0].values[1] = 60.0;
             d.bewehrung[0].d1 = 60.0;
         },
         "Bewehrungsbereich 1: der Randabstand d1 ist nicht kleiner als die Querschnittshöhe"},
        {"d2 beyond the height of the second region",
         [](LintraData& d) {
             d.sections[0].values[1] = 60.0;
             d.bewehrung[0].l = 4.0;
             d.bewehrung.push_back(d.bewehrung[0]);
             d.bewehrung[1].d2 = 65.0;
         },
         "Bewehrungsbereich 2: der Randabstand d2 ist nicht kleiner als die Querschnittshöhe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LintraData beam;
        MakeBeam(beam, {5.0, 5.0});
        c.change(beam);
        EXPECT_EQ(Count(Check(beam), c.message), 1);
    }
    // Edge distances just inside the section pass.
    LintraData inside;
    MakeBeam(inside, {5.0, 5.0});
    inside.sections[0].values[1] = 60.0;
    inside.bewehrung[0].d1 = 59.0;
    inside.bewehrung[0].d2 = 0.5;
    EXPECT_TRUE(Check(inside).empty());
    // 21 spans of 1 m: one more than the calculation's tables hold.
    LintraData many;
    MakeBeam(many, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(Count(Check(many), "Es sind 21 Felder eingegeben, die Berechnung nimmt höchstens 20"), 1);
}

// Loads of span 1 for the slot cases: uniform over the span, point values
// along it, segment loads of three pieces inside it.
void AddLoads(LintraData& d, int count, int art, double q1, double q2, double length = 5.0)
{
    for (int k = 0; k < count; ++k) {
        CLastRecord r;
        r.art = art;
        r.spanNumber = 1;
        r.q1 = q1;
        r.q2 = q2;
        r.ll = length;
        r.withoutLength = has_no_length(art);
        if (art == kLoadPointOrMoment) r.la = 0.2 + 0.15 * k;
        if (art == kLoadTriangular) {
            r.la = 0.5;
            r.a = 1.0;
            r.b = 2.0;
            r.c = 1.0;
        }
        d.loads.push_back(r);
    }
}

// Ten sections of 0.25 m on span 1 with haunches between them and up to the
// eleventh, which runs to the end of the beam: 20 regions on span 1.
void SectionsWithHaunches(LintraData& d)
{
    const CValueList first = d.sections[0];
    d.sections.clear();
    for (int k = 0; k <= 10; ++k) {
        CValueList s = first;
        s.x = 0.5 * k;
        s.l = k < 10 ? 0.25 : -2000.0;
        d.sections.push_back(s);
    }
    CLastRecord selfWeight;
    selfWeight.art = kLoadSelfWeight;
    selfWeight.LoadCaseSelfWeight = true;
    d.loads.push_back(selfWeight);
}

// The calculation's load slots of a span and the loads of its member (MakeBeam:
// Last 1 on span 1, Last 2 on span 2; each span's unit load is one more): at
// each limit the check passes; one more is refused in the calculation's words,
// naming the load that went over where the calculation does; a load of no
// value takes no slot.
TEST_F(Plausibility, LoadSlotsOfASpanAtTheCalculationsLimits)
{
    const struct {
        const char* what;
        void (*fill)(LintraData&, int more);
        std::vector<const char*> messages;
    } cases[] = {
        {"line loads of every kind",
         [](LintraData& d, int more) {
             AddLoads(d, 20, kLoadUniform, 10.0, 10.0);
             AddLoads(d, 20, kLoadTrapezoidal, 0.0, 4.0);
             AddLoads(d, 18 + more, kLoadTemperature, 0.0, 5.0);
             AddLoads(d, 3, kLoadUniform, 0.0, 0.0);
         },
         {"zuviele Lasten in Stab  1"}},
        {"a load to the end of the beam takes a slot on each span",
         [](LintraData& d, int more) { AddLoads(d, 58 + more, kLoadUniform, 10.0, 10.0, 0.0); },
         {"zuviele Lasten in Stab  1", "zuviele Lasten in Stab  2"}},
        {"61 line-load slots",
         [](LintraData& d, int more) { AddLoads(d, 58 + 2 * more, kLoadUniform, 10.0, 10.0); },
         {"zuviele Streckenlasten auf Stab  1, Last 62", "zuviele Lasten in Stab  1"}},
        {"segment loads of three pieces",
         [](LintraData& d, int more) {
             d.loads.erase(d.loads.begin());
             AddLoads(d, 19, kLoadTriangular, 3.0, 0.0);
             AddLoads(d, 2 + more, kLoadUniform, 1.0, 1.0);
         },
         {"zuviele Lasten in Stab  1"}},
        {"self weight of each section region",
         [](LintraData& d, int more) {
             AddLoads(d, 38 + more, kLoadUniform, 1.0, 1.0);
             SectionsWithHaunches(d);
         },
         {"zuviele Lasten in Stab  1"}},
        {"point forces and the span's unit load",
         [](LintraData& d, int more) { AddLoads(d, 29 + more, kLoadPointOrMoment, 10.0, 0.0); },
         {"zuviele Einzellasten   auf Stab  1, Einheitslast"}},
        {"point forces with the fire check's load",
         [](LintraData& d, int more) {
             d.protBrandNachweis = 1;
             AddLoads(d, 28 + more, kLoadPointOrMoment, 10.0, 0.0);
         },
         {"zuviele Einzellasten   auf Stab  1, Einheitslast"}},
        {"point moments",
         [](LintraData& d, int more) { AddLoads(d, 10 + more, kLoadPointOrMoment, 0.0, 5.0); },
         {"zuviele Einzelmomente  auf Stab  1, Last 13"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LintraData limit, over;
        MakeBeam(limit, {5.0, 5.0});
        MakeBeam(over, {5.0, 5.0});
        c.fill(limit, 0);
        c.fill(over, 1);
        const auto joined = [](const std::vector<std::string>& messages) {
            std::string text;
            for (const std::string& m : messages) text += m + "\n";
            return text;
        };
        const std::vector<std::string> atLimit = Check(limit);
        EXPECT_TRUE(atLimit.empty()) << joined(atLimit);
        const std::vector<std::string> messages = Check(over);
        EXPECT_EQ(messages.size(), c.messages.size()) << joined(messages);
        for (const char* message : c.messages) EXPECT_EQ(Count(messages, message), 1) << joined(messages);
    }
}

// The n-th child of that name (1 = the first).
int32_t NthChild(int32_t parent, const char* name, int n)
{
    int32_t c = KVDOM_FindFirstChild(parent, name);
    while (c && --n > 0) c = KVDOM_FindNextChild(c, name);
    return c;
}

// A number stored as NaN, infinity or a text beyond the numbers ("1e999") in
// a span length, a load value, a section dimension or a material value:
// refused with the calculation's own words, naming the element and the
// attribute, in the check of the position as stored and in the dialog's
// check. The position as shipped passes.
TEST_F(Plausibility, AStoredNumberThatIsNotFiniteIsRefusedByName)
{
    struct Case {
        const char* what;
        std::string element;  // the message's path below the root
        const char* attribute;
        std::function<int32_t(int32_t)> find;  // the element from the input
    };
    const std::vector<Case> cases = {
        {"span length", "input\\system\\field[2]", "length",
         [](int32_t in) { return NthChild(KVDOM_FindFirstChild(in, "system"), "field", 2); }},
        {"load value", "input\\lasten\\last[2]", "q1",
         [](int32_t in) { return NthChild(KVDOM_FindFirstChild(in, "lasten"), "last", 2); }},
        {"section dimension", "input\\querschnitte\\quer", "value1",
         [](int32_t in) { return KVDOM_FindFirstChild(KVDOM_FindFirstChild(in, "querschnitte"), "quer"); }},
        {"material value", "input\\mate\\beton\\Objekt\\Eigenschaft[1]", "Wert01",
         [](int32_t in) {
             return KVDOM_FindFirstChildWithAttr(KVDOM_GetHandleByPath(in, "mate\\beton\\Objekt"), "Kurzname", "fck");
         }},
    };
    struct Stored {
        const char* text;  // the value as the message prints it
        std::function<void(int32_t, const char*)> store;
    };
    const std::vector<Stored> values = {
        {"nan", [](int32_t e, const char* a) { KVDOM_SetDouble(e, a, std::nan("")); }},
        {"inf", [](int32_t e, const char* a) { KVDOM_SetDouble(e, a, HUGE_VAL); }},
        {"-inf", [](int32_t e, const char* a) { KVDOM_SetDouble(e, a, -HUGE_VAL); }},
        {"inf", [](int32_t e, const char* a) { KVDOM_SetString(e, a, "1e999"); }},
    };
    const std::string example = SourceDir() + "/examples/zweifeld.kvx";
    {
        const int32_t doc = KVDOM_OpenDoc(example.c_str());
        ASSERT_NE(doc, 0);
        LintraData sound;
        sound.ReadData(doc);
        EXPECT_EQ(Check(sound), std::vector<std::string>{});
        KVDOM_CloseDoc(doc);
    }
    for (const Case& c : cases) {
        for (const Stored& v : values) {
            SCOPED_TRACE(std::string(c.what) + " " + v.text);
            const int32_t doc = KVDOM_OpenDoc(example.c_str());
            ASSERT_NE(doc, 0);
            const int32_t element = c.find(KVDOM_FindFirstChild(KVDOM_GetRootElement(doc), "input"));
            ASSERT_NE(element, 0);
            v.store(element, c.attribute);
            LintraData stored;
            stored.ReadData(doc);
            const std::string message = std::string("Unzulässiger Zahlenwert ") + v.text + " im Element \"" +
                                        c.element + "\", Attribut \"" + c.attribute + "\"";
            const std::vector<std::string> messages = Check(stored);
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages.front(), message);
            EXPECT_EQ(Count(messages, message), 1);
            KVDOM_CloseDoc(doc);
        }
    }
}

}  // namespace
