// The script interpreter: the language subset, its refusals and its bounds.
#include "kvscript.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Script : public ::testing::Test {
protected:
    void SetUp() override { session = KVSCRIPT_StartSession(); }
    void TearDown() override { KVSCRIPT_EndSession(session); }
    std::string error()
    {
        int line = 0, column = 0;
        return KVSCRIPT_GetLastError(session, &line, &column);
    }
    int session = 0;
};

}  // namespace

TEST_F(Script, FunctionsVariablesConditionsLoopsAndBuiltIns)
{
    ASSERT_EQ(KVSCRIPT_AddMacro(
                  session,
                  "' area of bars\n"
                  "Function Area(n, d)\n"
                  "  Area = n * 3.1415927 * (d / 20) ^ 2\n"
                  "End Function\n"
                  "Function Fact(n)\n"
                  "  If n <= 1 Then\n"
                  "    Fact = 1\n"
                  "  Else\n"
                  "    Fact = n * Fact(n - 1)\n"
                  "  End If\n"
                  "End Function\n"
                  "Function SumTo(n)\n"
                  "  Dim i, s\n"
                  "  For i = 1 To n : s = s + i : Next\n"
                  "  Do While s > 100\n"
                  "    s = s - 100\n"
                  "  Loop\n"
                  "  SumTo = s\n"
                  "End Function\n"
                  "Function Label(x)\n"
                  "  ResultText = \"gew\xc3\xa4hlt: \" & UCase(Left(\"abc\", 2)) & \" \" & FormatNumber(Sqr(x), 1)\n"
                  "  Label = Max(1, x, 3) Mod 4\n"
                  "End Function\n"),
              1)
        << error();
    // 4 bars of 16 mm: 4 * pi * 0.8^2 = 8.0425 cm2
    EXPECT_NEAR(kvscript_call_function(session, "Area", {ScriptValue::of(4.0), ScriptValue::of(16.0)}), 8.04248, 1e-5);
    EXPECT_DOUBLE_EQ(kvscript_call_function(session, "fact", {ScriptValue::of(5.0)}), 120.0);
    EXPECT_DOUBLE_EQ(kvscript_call_function(session, "SumTo", {ScriptValue::of(20.0)}), 10.0);  // 210 - 200
    EXPECT_DOUBLE_EQ(kvscript_call_function(session, "Label", {ScriptValue::of(9.0)}), 1.0);    // 9 mod 4
    EXPECT_EQ(KVSCRIPT_GetStrResult(session), "gewählt: AB 3.0");
    // values arrive as values: a text with quotes and parentheses is just text
    ASSERT_EQ(KVSCRIPT_AddMacro(session, "Function Echo(t)\n Echo = t & \"!\"\nEnd Function\n"), 1);
    kvscript_call_function(session, "Echo", {ScriptValue::of("a\") : Shell(\"x")});
    EXPECT_EQ(KVSCRIPT_GetStrResult(session), "a\") : Shell(\"x!");
}

TEST_F(Script, ErrorsNameTheirLine)
{
    EXPECT_EQ(KVSCRIPT_AddMacro(session, "Function F()\n  F = (1 +\nEnd Function\n"), 0);
    int line = 0, column = 0;
    EXPECT_FALSE(KVSCRIPT_GetLastError(session, &line, &column).empty());
    EXPECT_EQ(line, 2);
    ASSERT_EQ(KVSCRIPT_AddMacro(session, "Function G(x)\n  G = 1 / x\nEnd Function\n"), 1);
    EXPECT_EQ(kvscript_call_function(session, "G", {ScriptValue::of(0.0)}), 0.0);
    EXPECT_NE(error().find("Division durch Null"), std::string::npos);
    EXPECT_EQ(kvscript_call_function(session, "Nothing", {}), 0.0);
    EXPECT_NE(error().find("Unbekannte Funktion"), std::string::npos);
}

// Every way a script could reach files, processes, the network or code from
// text is refused when the text is loaded, with a message naming it.
TEST_F(Script, RefusesFilesProcessesNetworkAndObjects)
{
    const char* const attempts[] = {
        "Function F()\n Set fso = CreateObject(\"Scripting.FileSystemObject\")\nEnd Function\n",
        "Function F()\n x = CreateObject(\"WScript.Shell\")\nEnd Function\n",
        "Function F()\n Shell \"rm -rf /\"\nEnd Function\n",
        "Function F()\n x = GetObject(\"winmgmts:\")\nEnd Function\n",
        "Function F()\n Execute \"x = 1\"\nEnd Function\n",
        "Function F()\n F = Eval(\"1+1\")\nEnd Function\n",
        "Function F()\n Open \"/etc/passwd\" For Input As 1\nEnd Function\n",
        "Function F()\n Kill \"/tmp/x\"\nEnd Function\n",
        "Function F()\n F = Environ(\"HOME\")\nEnd Function\n",
        "Function F()\n F = Dir(\"/\")\nEnd Function\n",
        "Function F()\n x = http.Open(\"GET\", \"http://example.org\")\nEnd Function\n",
        "Function F()\n WScript.Quit\nEnd Function\n",
        "Sub S()\n MkDir \"/tmp/y\"\nEnd Sub\n",
    };
    for (const char* text : attempts) {
        SCOPED_TRACE(text);
        KVSCRIPT_ClearSession(session);
        EXPECT_EQ(KVSCRIPT_AddMacro(session, text), 0);
        const std::string e = error();
        EXPECT_TRUE(e.find("nicht erlaubt") != std::string::npos) << e;
        EXPECT_FALSE(kvscript_has_function(session, "F"));
    }
}

TEST_F(Script, LoopThatNeverEndsIsStopped)
{
    kvscript_set_time_limit(session, 200);
    ASSERT_EQ(KVSCRIPT_AddMacro(session,
                                "Function Spin()\n Do\n  x = x + 1\n Loop\nEnd Function\n"
                                "Function Deep(n)\n Deep = Deep(n + 1)\nEnd Function\n"),
              1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(kvscript_call_function(session, "Spin", {}), 0.0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_NE(error().find("abgebrochen"), std::string::npos) << error();
    EXPECT_EQ(kvscript_call_function(session, "Deep", {ScriptValue::of(1.0)}), 0.0);
    EXPECT_NE(error().find("Rekursion"), std::string::npos) << error();
    // a text that doubles itself is stopped at its size
    ASSERT_EQ(KVSCRIPT_AddMacro(session, "Function Grow()\n s = \"x\"\n Do\n  s = s & s\n Loop\nEnd Function\n"), 1);
    kvscript_call_function(session, "Grow", {});
    EXPECT_NE(error().find("zu lang"), std::string::npos) << error();
}

// Hostile module texts are refused when loaded, with a message and without
// exhausting the stack: a 400 KB chain of operators, 100,000 nested
// parentheses or signs, blocks nested a thousand deep.
TEST_F(Script, DeepOrLongTextIsRefusedWhenLoaded)
{
    auto repeated = [](const std::string& part, int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += part;
        return text;
    };
    const std::string deep = repeated("(", 100000) + "1" + repeated(")", 100000);
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"Function F()\n F = 1" + repeated(" + 1", 100000) + "\nEnd Function\n", "zu lang oder zu tief"},
        {"Function F()\n F = " + deep + "\nEnd Function\n", "Zu tief geschachtelt"},
        {"Function F()\n F = " + repeated("-", 100000) + "1\nEnd Function\n", "Zu tief geschachtelt"},
        {"Function F()\n F = 2" + repeated(" ^ 2", 100000) + "\nEnd Function\n", "Zu tief geschachtelt"},
        {"Function F()\n F = " + repeated("Abs(", 100000) + "1" + repeated(")", 100000) + "\nEnd Function\n",
         "Zu tief geschachtelt"},
        {"Sub S()\n" + repeated("If 1 Then\n", 1000) + repeated("End If\n", 1000) + "End Sub\n",
         "Zu tief geschachtelt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 30));
        KVSCRIPT_ClearSession(session);
        EXPECT_EQ(KVSCRIPT_AddMacro(session, c.text.c_str()), 0);
        EXPECT_NE(error().find(c.message), std::string::npos) << error();
        EXPECT_FALSE(kvscript_has_function(session, "F"));
    }
    // A chain well within the bounds still loads and runs.
    KVSCRIPT_ClearSession(session);
    ASSERT_EQ(KVSCRIPT_AddMacro(session, ("Function F()\n F = 1" + repeated(" + 1", 500) + "\nEnd Function\n").c_str()),
              1)
        << error();
    EXPECT_EQ(kvscript_call_function(session, "F", {}), 501.0);
}

// Values from the program that are no finite numbers end the call with a
// message instead of escaping as an exception of the library.
TEST_F(Script, NonFiniteArgumentsOfLibraryFunctions)
{
    ASSERT_EQ(KVSCRIPT_AddMacro(session,
                                "Function Blank(x)\n Blank = Len(Space(x))\nEnd Function\n"
                                "Function Head(x)\n Head = Left(\"abc\", x)\nEnd Function\n"
                                "Function Part(x)\n Part = Mid(\"abc\", 1, x)\nEnd Function\n"
                                "Function Sign(x)\n Sign = Chr(x)\nEnd Function\n"
                                "Function Shown(x)\n Shown = FormatNumber(1, x)\nEnd Function\n"),
              1);
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()})
        for (const char* function : {"Blank", "Head", "Part", "Sign", "Shown"}) {
            SCOPED_TRACE(function);
            EXPECT_EQ(kvscript_call_function(session, function, {ScriptValue::of(bad)}), 0.0);
            EXPECT_NE(error().find("Ungültiges Argument"), std::string::npos) << error();
            EXPECT_NE(error().find("keine endliche Zahl"), std::string::npos) << error();
        }
    EXPECT_EQ(kvscript_call_function(session, "Blank", {ScriptValue::of(3.0)}), 3.0);
    EXPECT_EQ(error(), "");
}

// The time limit holds inside a library function too: a Replace over a
// large text does not outlast it, and the text is built in one pass.
TEST_F(Script, TimeIsCheckedInsideLibraryCalls)
{
    ASSERT_EQ(KVSCRIPT_AddMacro(
                  session, "Function Widen()\n Widen = Len(Replace(Space(500000), \" \", \"ab\"))\nEnd Function\n"),
              1);
    EXPECT_EQ(kvscript_call_function(session, "Widen", {}), 1000000.0) << error();
    kvscript_set_time_limit(session, 0);  // already over when the library function starts
    EXPECT_EQ(kvscript_call_function(session, "Widen", {}), 0.0);
    EXPECT_NE(error().find("abgebrochen"), std::string::npos) << error();
}

// A search inside a built-in costs time linear in its texts, so a search
// for 500,000 blanks and an "x" in a megabyte of blanks ends at once instead
// of comparing every place anew; it still finds what is there.
TEST_F(Script, SearchesOfLargeTextsAreLinear)
{
    ASSERT_EQ(KVSCRIPT_AddMacro(session,
                                "Function Seek(n, m)\n Seek = InStr(Space(n), Space(m) & \"x\")\nEnd Function\n"
                                "Function Place(a, b)\n Place = InStr(a, b)\nEnd Function\n"
                                "Function Swap(a, b, c)\n Swap = Replace(a, b, c)\nEnd Function\n"),
              1);
    EXPECT_EQ(kvscript_call_function(session, "Seek", {ScriptValue::of(1048576.0), ScriptValue::of(500000.0)}), 0.0)
        << error();
    EXPECT_EQ(error(), "");
    struct Case {
        const char* hay;
        const char* needle;
        double at;
    };
    for (const Case& c : {Case{"abcabd", "abd", 4}, Case{"aaab", "aab", 2}, Case{"abc", "", 1}, Case{"", "a", 0},
                          Case{"ababababc", "ababc", 5}, Case{"abc", "abcd", 0}}) {
        SCOPED_TRACE(std::string(c.hay) + " / " + c.needle);
        EXPECT_EQ(kvscript_call_function(session, "Place", {ScriptValue::of(c.hay), ScriptValue::of(c.needle)}), c.at);
    }
    kvscript_call_function(session, "Swap", {ScriptValue::of("aaaa-aa"), ScriptValue::of("aa"), ScriptValue::of("b")});
    EXPECT_EQ(error(), "");
    EXPECT_EQ(KVSCRIPT_GetStrResult(session), "bb-b");
}

// A module is parsed only up to a bound on its text: a module of two
// million lines is refused at once with a message, from a text as from a
// macro file; a macro file that is a FIFO is refused, never waited on.
TEST_F(Script, ModuleBeyondItsBoundIsRefusedBeforeItIsParsed)
{
    std::string big = "Function F()\n F = 1\nEnd Function\n";
    for (int i = 0; i < 2000000; ++i) big += "x = 1\n";
    EXPECT_EQ(KVSCRIPT_AddMacro(session, big.c_str()), 0);
    EXPECT_NE(error().find("Das Modul ist zu groß"), std::string::npos) << error();
    EXPECT_FALSE(kvscript_has_function(session, "F"));
    const std::string folder = std::filesystem::temp_directory_path() / ("script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/big.vbs") << big;
    ASSERT_EQ(::mkfifo((folder + "/fifo.vbs").c_str(), 0600), 0);
    EXPECT_EQ(KVSCRIPT_LoadMacroFile(session, (folder + "/big.vbs").c_str()), 0);
    EXPECT_NE(error().find("Das Modul ist zu groß"), std::string::npos) << error();
    EXPECT_EQ(KVSCRIPT_LoadMacroFile(session, (folder + "/fifo.vbs").c_str()), 0);
    EXPECT_NE(error().find("keine lesbare gewöhnliche Datei"), std::string::npos) << error();
    std::filesystem::remove_all(folder);
}

// The texts a call holds at once (variables of every active procedure and
// intermediate values) are bounded: a recursion that keeps four megabytes in
// each of its frames is stopped with a message long before the depth limit
// (few large frames, so that the memory bound and not the time bound stops
// it on a loaded machine).
TEST_F(Script, MemoryOfACallIsBounded)
{
    // The memory bound is under test, not the time bound: a sanitizer build on
    // a loaded machine may take longer than the 2 s of a call to fill 64 MiB.
    constexpr int kTimeForTheMemoryBoundMs = 60000;
    kvscript_set_time_limit(session, kTimeForTheMemoryBoundMs);
    ASSERT_EQ(KVSCRIPT_AddMacro(session,
                                "Function Hold(n)\n s = Space(1048576)\n t = Space(1048576)\n u = Space(1048576)\n v = "
                                "Space(1048576)\n If n > 0 Then Hold = Hold(n - 1) + 1\n"
                                "End Function\n"),
              1);
    EXPECT_EQ(kvscript_call_function(session, "Hold", {ScriptValue::of(150.0)}), 0.0);
    EXPECT_NE(error().find("zu viel Speicher"), std::string::npos) << error();
    // Some tens of megabytes are fine, and the charge of the failed call is gone.
    EXPECT_EQ(kvscript_call_function(session, "Hold", {ScriptValue::of(10.0)}), 10.0) << error();
}

TEST(ScriptSession, NullEngineAndMacroFiles)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("macros_" + std::to_string(::getpid()) + ".bas");
    std::ofstream(file) << "Function Twice(x)\n Twice = 2 * x\nEnd Function\n";
    const int s = KVSCRIPT_StartSession();
    EXPECT_EQ(KVSCRIPT_LoadMacroFile(s, file.c_str()), 1);
    EXPECT_DOUBLE_EQ(kvscript_call_function(s, "Twice", {ScriptValue::of(4.0)}), 8.0);
    EXPECT_EQ(KVSCRIPT_LoadMacroFile(s, "/no/such/file.bas"), 1);  // a missing file holds no functions
    KVSCRIPT_ClearSession(s);
    EXPECT_FALSE(kvscript_has_function(s, "Twice"));
    KVSCRIPT_EndSession(s);
    kvscript_set_enabled(false);
    const int off = KVSCRIPT_StartSession();
    kvscript_set_enabled(true);
    EXPECT_EQ(KVSCRIPT_LoadMacroFile(off, file.c_str()), 1);
    EXPECT_FALSE(kvscript_has_function(off, "Twice"));
    EXPECT_EQ(kvscript_call_function(off, "Twice", {ScriptValue::of(4.0)}), 0.0);
    KVSCRIPT_EndSession(off);
    EXPECT_EQ(kvscript_call_function(off, "Twice", {}), 0.0);  // an ended session answers nothing
    std::filesystem::remove(file);
}
