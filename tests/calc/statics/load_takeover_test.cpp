// Loads taken over from other positions: reading, processed components and
// the report table.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kvdom.h"
#include "kvrrtfx_report.h"
#include "ludata.h"
#include "statics.h"

namespace {

class TakeoverTest : public ::testing::Test {
public:
    void SetUp() override
    {
        doc_ = KVDOM_CreateDoc("takeover");
        input_ = KVDOM_AddChildElement(KVDOM_GetRootElement(doc_), "input");
    }
    void TearDown() override
    {
        ILU_CLOSE();
        KVDOM_CloseDoc(doc_);
    }
    int32_t takeover(bool active, const char* position = "Pos 1", const char* module = "dlt10")
    {
        if (!block_) block_ = KVDOM_AddChildElement(input_, "lastUebernahme");
        const int32_t lu = KVDOM_AddChildElement(block_, "lu");
        KVDOM_SetDouble(lu, "xa", 2.5);
        KVDOM_SetDouble(lu, "xl", 0.0);
        KVDOM_SetString(lu, "position", position);
        KVDOM_SetString(lu, "auflager", "B");
        KVDOM_SetString(lu, "progModul", module);
        KVDOM_SetInt(lu, "aktiv", active ? 1 : 0);
        return lu;
    }
    int32_t load(int32_t lu, int32_t ltype, std::initializer_list<double> values, const char* desc = "G Eigengewicht")
    {
        const int32_t l = KVDOM_AddChildElement(lu, "load");
        KVDOM_SetInt(l, "lc", 1);
        KVDOM_SetInt(l, "ltype", ltype);
        KVDOM_SetInt(l, "direction", 2);
        int k = 0;
        for (double v : values) KVDOM_SetDouble(l, ("val" + std::to_string(k++)).c_str(), v);
        KVDOM_SetString(l, "desc", desc);
        return l;
    }
    std::string report(const std::function<void()>& write)
    {
        const auto path = std::filesystem::temp_directory_path() / ("lu_" + std::to_string(::getpid()) + ".rtf");
        kvrrtfx_set_report_file(path.c_str());
        EXPECT_EQ(kvrrtfx_open_report("", 0, 0, 0, "", 0), 1);
        write();
        kvrrtfx_close_report(0);
        kvrrtfx_set_report_file(nullptr);
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        std::filesystem::remove(path);
        return s.str();
    }
    int32_t doc_ = 0, input_ = 0, block_ = 0;
};

TEST_F(TakeoverTest, OnlyProcessedComponentsOfActiveTakeoversArrive)
{
    load(takeover(true), 10, {5, 0, 7, 1, 2, 3});
    load(takeover(false), 10, {1, 1, 1, 1, 1, 1});
    load(takeover(true), 11, {5, 0, 7, 1, 2, 3});
    ILU_INIT(doc_);
    ILU_SETPZFUNZT();
    ASSERT_EQ(ILU_GETANZLASTEN(), 2);
    int32_t kind = 0, dir = 0, lc = 0;
    float x, l, v[6];
    ASSERT_EQ(ILU_GETLAST(0, kind, dir, lc, x, l, v[0], v[1], v[2], v[3], v[4], v[5]), 1);
    EXPECT_EQ(kind, 10);
    EXPECT_EQ(dir, 2);
    EXPECT_FLOAT_EQ(x, 2.5f);
    const float expected[6] = {0, 0, 7, 0, 0, 0};
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(v[k], expected[k]) << k;
    ILU_GETLAST(1, kind, dir, lc, x, l, v[0], v[1], v[2], v[3], v[4], v[5]);
    EXPECT_FLOAT_EQ(v[0], 5.0f);  // kind 11 keeps every value
    kind = 77;
    ILU_GETLAST(2, kind, dir, lc, x, l, v[0], v[1], v[2], v[3], v[4], v[5]);
    EXPECT_EQ(kind, 77);
    EXPECT_FLOAT_EQ(v[2], 0.0f);
    // Flags set after the first read do not change what was read.
    ILU_SETPXFUNZT();
    ILU_GETLAST(0, kind, dir, lc, x, l, v[0], v[1], v[2], v[3], v[4], v[5]);
    EXPECT_FLOAT_EQ(v[0], 0.0f);
}

TEST_F(TakeoverTest, NoBlockNoLoadsNoTable)
{
    ILU_INIT(doc_);
    EXPECT_EQ(ILU_GETANZLASTEN(), 0);
    const std::string rtf = report([] { ILU_WRITERTF(); });
    EXPECT_EQ(rtf.find("Last\\'fcbernahmen"), std::string::npos);
    ILU_CLOSE();
    EXPECT_EQ(ILU_GETANZLASTEN(), 0);
}

TEST_F(TakeoverTest, ReportTableShowsStoredValuesAndWarnings)
{
    load(takeover(true, "Decke {\\b}", "dlt"), 10, {5, 0, 7, 1, 2, 0.01}, "G {Eigengewicht}");
    takeover(false);
    ILU_INIT(doc_);
    ILU_SETPZFUNZT();
    ILU_SETMYFUNZT();
    ILU_GETANZLASTEN();
    const std::string rtf = report([] { ILU_WRITERTF(); });
    EXPECT_NE(rtf.find("Last\\'fcbernahmen"), std::string::npos);
    EXPECT_NE(rtf.find("KV-DLT/LT"), std::string::npos);
    EXPECT_NE(rtf.find("Decke \\{\\\\b\\}"), std::string::npos);  // user text stays text
    EXPECT_NE(rtf.find("G \\{Eigengewicht\\}"), std::string::npos);
    EXPECT_NE(rtf.find("\\b    5.00"), std::string::npos);
    EXPECT_NE(rtf.find("\\fs16 0.01"), std::string::npos);  // exactly 0.01: not bold
    EXPECT_NE(rtf.find("Achtung: Px kann vom Programm NICHT verarbeitet werden"), std::string::npos);
    EXPECT_NE(rtf.find("Achtung: Mx kann"), std::string::npos);
    EXPECT_EQ(rtf.find("Achtung: Pz kann"), std::string::npos);
    EXPECT_EQ(rtf.find("Achtung: My kann"), std::string::npos);
    EXPECT_NE(rtf.find("Achtung: Mz kann"), std::string::npos);  // 0.01 > 0.001 is present
}

}  // namespace
