// Small utilities and the torsion constant of a rolled I-section.
#include "log_writer.h"
#include "profile_records.h"
#include "system.h"
#include "utilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <numbers>

namespace {
struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};
}  // namespace

TEST(Utilities, SplitCases)
{
    struct Case {
        const char* text;
        char separator;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"a, b,,c", ',', {"a", "b", "", "c"}},         {"a ,b", ',', {"a ", "b"}}, {"x,", ',', {"x"}}, {"", ',', {}},
        {" HEA\\HEA 100 ", '\\', {" HEA", "HEA 100"}},  // the rest is trimmed
    };
    for (const Case& c : cases) {
        std::vector<std::string> pieces = {"old"};
        SplitString(c.text, c.separator, pieces);
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
}

TEST(Utilities, NumbersRangesNamesAndFiles)
{
    EXPECT_TRUE(InRange(5, 10, 0));
    EXPECT_FALSE(InRange(11, 10, 0));
    EXPECT_TRUE(InRange(0, 0, 0));
    EXPECT_EQ(Sign(0), 1);
    EXPECT_EQ(Sign(-3), -1);
    EXPECT_DOUBLE_EQ(Atan2Int(1, 0), std::numbers::pi / 2);
    EXPECT_EQ(PowInt(2, -1), 0.5);
    EXPECT_EQ(IntToString(-1234, 10), "-1234");
    EXPECT_EQ(IntToString(255, 16), "ff");
    EXPECT_EQ(IntToString(-2147483647 - 1, 10), "-2147483648");
    EXPECT_EQ(MakeStringPair("a", "b").second, "b");
    EXPECT_EQ(GetFileNameExt("/a/b/report.rtf"), "report.rtf");
    EXPECT_EQ(GetFileNameExt("C:\\x\\y.kvx"), "y.kvx");
    EXPECT_FALSE(FileExists("/nonexistent/file"));
    EXPECT_TRUE(FileExists("/proc/self/status"));
    Derived d;
    const Base& b = d;
    EXPECT_TRUE(IsRuntimeClassName(b, "(anonymous namespace)::Derived"));
    EXPECT_FALSE(IsRuntimeClassName(b, "(anonymous namespace)::Base"));
}

TEST(Utilities, DeveloperUserNeedsTheVariable)
{
    unsetenv("KVRUSER");
    EXPECT_FALSE(IsDeveloperUser());
}

// bo = bu = 200, to = tu = 15, ts = 9, hs = 170, r = 18 (mm):
//   D     = ((9/4 + 18) 9 + 33^2) / 51          = 1271.25 / 51 = 24.9265
//   alpha = (0.1 * 18/15 + 0.145) * 9/15       = 0.159
//   It    = 2 (0.159 * 24.9265^4 + 200 * 15^3 / 3 * (1 - 0.63 * 15/200)) + 170 * 9^3 / 3
//         = 2 (61 382.2 + 214 368.75) + 41 310 = 592 811 mm^4
TEST(TorsionConstant, WeldedAndRolledSections)
{
    VsxSqs sqs;
    sqs.bo = sqs.bu = 200;
    sqs.to = sqs.tu = 15;
    sqs.ts = 9;
    sqs.hs = 170;
    VsxTqs tqs;
    tqs.It = 1.0;
    CalcTorsionConstant(sqs, tqs, 18.0);
    EXPECT_NEAR(tqs.It, 592811.0, 1.0);

    // Flange widths 1e-4 apart: the library's value stays.
    sqs.bu = 200.0001;
    tqs.It = 1.0;
    CalcTorsionConstant(sqs, tqs, 18.0);
    EXPECT_EQ(tqs.It, 1.0);
    sqs.bu = 200;
    sqs.kind = 1;
    CalcTorsionConstant(sqs, tqs, 18.0);
    EXPECT_EQ(tqs.It, 1.0);
}

// The stamp of 5 March 2007, 14:02:09.042 UTC.
TEST(LogWriter, StampAndAppend)
{
    using namespace std::chrono;
    const sys_days day = year{2007} / March / 5;
    const auto when = system_clock::time_point(day) + hours{14} + minutes{2} + seconds{9} + milliseconds{42};
    EXPECT_EQ(log_line(when, "CRegSettings():29"), "[05.03.2007 / 14:02:09:0042] CRegSettings():29\n");
    sys::TempFolder folder;
    const std::string file = folder.path() + "/startup.log";
    ASSERT_TRUE(WriteLog(file, "a"));
    ASSERT_TRUE(WriteLog(file, "b"));
    std::ifstream in(file);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first.substr(first.size() - 2), " a");
    EXPECT_EQ(second.substr(second.size() - 2), " b");
    EXPECT_FALSE(WriteLog(folder.path() + "/no/such/folder/x.log", "c"));
}
