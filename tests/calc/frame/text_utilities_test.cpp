// Text and number utilities, environment variables and the temporary folder.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>

#include "frame_test_support.h"
#include "textutil.h"

using namespace frametest;

namespace {
std::string S(std::initializer_list<int> codes)
{
    std::string s;
    for (int c : codes) s += static_cast<char>(c);
    return s;
}
}  // namespace

TEST(FrameTextLengths, LastSignificantCharacter)
{
    struct Case {
        std::string text;
        int ichar;
        int lenTrim1;
    } cases[] = {
        {"abc" + S({129}) + "  ", 3, 4},  // u-umlaut (cp850 129) is filler for ICHAR_LEN only
        {"a" + S({128}), 2, 2},           // 128 still counts
        {"", 0, 0},
        {"     ", 0, 0},
        {S({0}) + "abc", 4, 0},   // first character below 32: sorts before blanks
        {"ab" + S({255}), 2, 2},  // 255 is filler for LEN_TRIM1
        {"  x\t", 3, 3},
        {"x" + S({1}) + S({31}) + " ", 3, 1},  // marks of characters beyond the code page count for ICHAR_LEN
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ICHAR_LEN(c.text), c.ichar) << c.text;
        EXPECT_EQ(LEN_TRIM1(c.text), c.lenTrim1) << c.text;
    }
}

TEST(FrameTextLengths, CharTrimBlanksTrailingFiller)
{
    EXPECT_EQ(CHAR_TRIM("    "), "    ");
    EXPECT_EQ(CHAR_TRIM("ab" + S({154, 9}) + " "), "ab   ");
}

TEST(FrameLetters, CapitalsAndTestsUseCodePage850Umlauts)
{
    struct Case {
        int code, upper, letter;
    } cases[] = {
        {'a', 'A', 1}, {'z', 'Z', 1}, {'A', 'A', 1}, {'0', '0', 0}, {132, 142, 1},  // ä -> Ä
        {148, 153, 1},                                                              // ö -> Ö
        {129, 154, 1},                                                              // ü -> Ü
        {142, 142, 1}, {153, 153, 1}, {154, 154, 1}, {225, 225, 0},                 // ß
        {228, 228, 0},  // ä of code page 1252 is no letter here
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IGROSS(static_cast<char>(c.code)), c.upper) << c.code;
        EXPECT_EQ(IBUCHSTABE(static_cast<char>(c.code)), c.letter) << c.code;
    }
    EXPECT_EQ(ZIFFER('7'), -1);
    EXPECT_EQ(ZIFFER('a'), 0);

    std::string text = "ab" + S({132, 148, 129, 225}) + "z";
    std::string result = GROSS(std::span<char>(text));
    EXPECT_EQ(text, "AB" + S({142, 153, 154, 225}) + "Z");  // changed in place
    EXPECT_EQ(result, text);
}

TEST(FrameNumbers, LargerMagnitudeAndZeroCrossing)
{
    EXPECT_EQ(RMAXABS(-3.0f, 2.0f), -3.0f);
    EXPECT_EQ(RMAXABS(2.0f, -2.0f), 2.0f);
    EXPECT_EQ(RMAXABS(1.0f, -4.0f), -4.0f);
    // Line from 10 at x = 0 to -30 at x = 4: zero at x = 1.
    EXPECT_FLOAT_EQ(XNULLDURCHGANG(10.0f, -30.0f, 4.0f), 1.0f);
}

TEST(FrameNumbers, IntersectionOfTwoLines)
{
    int32_t found = -5;
    float xs = -1, ys = -1;
    // y = x and y = -x + 4 meet at (2, 2), inside (0, 5).
    SCHNITTPUNKT(0, 5, 0, 0, 1, 0, -1, 4, found, xs, ys);
    EXPECT_EQ(found, 1);
    EXPECT_FLOAT_EQ(xs, 2.0f);
    EXPECT_FLOAT_EQ(ys, 2.0f);
    // Nearly parallel: nothing.
    SCHNITTPUNKT(0, 5, 0, 0, 1.0005f, 0, 1.0f, 4, found, xs, ys);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(xs, 0.0f);
    EXPECT_EQ(ys, 0.0f);
    // Intersection exactly at x0: not inside, but the point is returned.
    SCHNITTPUNKT(2, 5, 0, 0, 1, 0, -1, 4, found, xs, ys);
    EXPECT_EQ(found, 0);
    EXPECT_FLOAT_EQ(xs, 2.0f);
    EXPECT_FLOAT_EQ(ys, 2.0f);
    // Vertical marker: line 1 at x0 within the bounds (either order).
    SCHNITTPUNKT(3, 5, 10, 0, 99999.9f, -99999.9f * 3 + 4, 0, 0, found, xs, ys);
    EXPECT_EQ(found, 1);
    EXPECT_FLOAT_EQ(xs, 3.0f);
}

TEST(FrameOptions, FindOptionValues)
{
    struct Case {
        const char* options;
        const char* keyword;
        const char* value;
    } cases[] = {
        {"/A=12/B=X/", "A", "12"},
        {"/A=12/B=X/", "B", ""},                // a one-character value gives blank
        {"/T=\"X Y\"/", "T", "X Y"},            // quoted value keeps its blank
        {"/FLAG/", "FLAG", "FLAG"},             // without "=" the keyword itself
        {"/A=12", "A", "12"},                   // value up to the last non-blank
        {"/A=12/", "C", ""},                    // absent keyword
        {"/T=\"XY/", "T", ""},                  // unterminated quote
        {"/F10=LONG/F1=SHORT/", "F1", "LONG"},  // F1 matches inside F10 first
    };
    for (const Case& c : cases) {
        std::string result = CFINDOPTION(c.options, c.keyword);
        EXPECT_EQ(std::string(ftn::trimmed(result)), c.value) << c.options << " " << c.keyword;
    }
}

TEST(FrameOptions, LeadingZeroOfPrintedNumbers)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"   .25", "  0.25"},
        {"  -.5", " -0.5"},
        {" .x", " .x"},    // a letter behind the point
        {"ab .", "ab ."},  // point at the end of the line
        {" .5 -.7", "0.5-0.7"},
        // Neighbouring points and signs: each point is judged by what stands before and
        // after it at the time, from left to right.
        {" . .5", " .0.5"},
        {"1 -.5 -.x", "1-0.5 -.x"},
        {" -.5 .5", "-0.50.5"},
        {" .5.5", "0.5.5"},
        {"-.5", "-.5"},
        {" -. 5", " -. 5"},
        {"  .  -.9", "  . -0.9"},
        {"x.5 y -.25", "x.5 y-0.25"},
    };
    for (const Case& c : cases) {
        std::string line = c.in;
        DRUZLKOR(std::span<char>(line));
        EXPECT_EQ(line, c.out) << c.in;
    }
}

TEST(FrameEnvironment, NameAndValueInCapitals)
{
    ScopedEnv env("KVRUSER", std::string("abc") + S({132}));
    char name[8] = {'K', 'v', 'r', 'U', 's', 'e', 'r', '\0'};
    char value[10];
    F_GETENV(std::span<char>(name), std::span<char>(value));
    EXPECT_EQ(std::string(name, 7), "KVRUSER");
    EXPECT_EQ(std::string(value, 10), "ABC" + S({142}) + "      ");

    char shortValue[2];
    F_GETENV(std::span<char>(name), std::span<char>(shortValue));
    EXPECT_EQ(std::string(shortValue, 2), "AB");

    char unset[16] = "NOT_SET_FRAME_X";
    char blank[4];
    F_GETENV(std::span<char>(unset, 15), std::span<char>(blank));
    EXPECT_EQ(std::string(blank, 4), "    ");
}

TEST(FrameTemporaryFolder, FilesLieInThePrivateRunFolder)
{
    TestFolder tmp;
    ScopedEnv env("TMPDIR", tmp.path().string());
    sys::end_run_temp_folder();
    std::string path = TEMP_("x.emf");
    ASSERT_EQ(path.size(), 256u);
    std::string trimmed(ftn::trimmed(path));
    EXPECT_EQ(trimmed, sys::run_temp_folder() + "/x.emf");
    EXPECT_EQ(trimmed.rfind(tmp.path().string(), 0), 0u) << trimmed;
    EXPECT_EQ(trimmed.find("//"), std::string::npos);

    // Only the base name counts; nothing usable and over-long paths give blanks.
    EXPECT_EQ(std::string(ftn::trimmed(TEMP_("../../etc/x.emf"))), sys::run_temp_folder() + "/x.emf");
    EXPECT_TRUE(ftn::trimmed(TEMP_("   ")).empty());
    EXPECT_TRUE(ftn::trimmed(TEMP_(std::string(250, 'n'))).empty());
    sys::end_run_temp_folder();
}

TEST(FrameFloatingPoint, DivisionByZeroGivesInfinityAndTheCallersStateComesBack)
{
    feenableexcept(FE_DIVBYZERO);  // a caller that traps division by zero
    SET_RUNTIMEEXCEPTION();
    volatile double zero = 0.0;
    volatile double one = 1.0;
    double q = one / zero;  // would raise SIGFPE with the caller's setting
    EXPECT_TRUE(std::isinf(q));
    EXPECT_EQ(fegetexcept() & FE_DIVBYZERO, 0);
    restore_runtime_exception();
    EXPECT_NE(fegetexcept() & FE_DIVBYZERO, 0);
    fedisableexcept(FE_DIVBYZERO);
    feclearexcept(FE_ALL_EXCEPT);
}
