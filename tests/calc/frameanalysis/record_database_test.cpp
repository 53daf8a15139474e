#include "record_database.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Rec {
    int32_t key;
    int32_t nr;
    double pad[2];
    float real;
    int32_t rest;
};
static_assert(sizeof(Rec) == 32);

class RecordDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        dbm_close();
        ravo_set_warn_sink([this](const std::string& t) { warnings.push_back(t); });
    }
    void TearDown() override
    {
        dbm_close();
        ravo_set_warn_sink({});
    }
    std::vector<std::string> warnings;
};

// Readers keep prepared data while the generation stays the same: every
// change of a record moves it, reading and sorting an index do not.
TEST_F(RecordDatabase, GenerationMovesOnEveryChange)
{
    Rec r{};
    uint64_t g = dbm_generation();
    const auto changed = [&g] {
        const uint64_t now = dbm_generation();
        const bool moved = now != g;
        g = now;
        return moved;
    };
    ASSERT_EQ(dbm_defchap(3, 1, sizeof(Rec), 4, 4, "TEST"), 3);
    EXPECT_TRUE(changed());
    for (int32_t key : {5, 2, 9}) {
        r.key = key;
        ASSERT_GT(dbm_put(3, 0, &r), 0);
        EXPECT_TRUE(changed());
    }
    EXPECT_EQ(dbm_get(3, 1, &r), 1);
    EXPECT_EQ(dbm_sort(3, "i4:0"), 3);
    EXPECT_EQ(dbm_sget(3, 1, &r), 2);
    EXPECT_FALSE(changed());
    r.key = 7;
    EXPECT_EQ(dbm_sput(3, 1, &r), 2);
    EXPECT_TRUE(changed());
    EXPECT_EQ(dbm_sort(3, "perm"), 3);
    EXPECT_TRUE(changed());
    dbm_del(3, 1);
    EXPECT_TRUE(changed());
    dbm_del(3, 1);  // already gone
    EXPECT_FALSE(changed());
    EXPECT_EQ(dbm_clearchap(3), 3);
    EXPECT_TRUE(changed());
    dbm_close();
    EXPECT_TRUE(changed());
}

TEST_F(RecordDatabase, ChapterTableGrowsInTens)
{
    EXPECT_EQ(dbm_defchap(21, 1, 8, 10, 10, "X"), 21);
    EXPECT_EQ(dbm_chapters(), 30);
    EXPECT_EQ(dbm_nrec(25), 0);
    int64_t v = 1;
    EXPECT_EQ(dbm_put(25, 0, &v), 0);
    EXPECT_EQ(dbm_defchap(0, 1, 8, 10, 10, "X"), 0);
    EXPECT_EQ(dbm_defchap(1, 1, 0, 10, 10, "X"), 0);
    EXPECT_EQ(dbm_defchap(1, 1, 8, 10, 10, nullptr), 0);
}

TEST_F(RecordDatabase, CapacityAndStepHaveAFloorAndRedefinitionKeepsThem)
{
    dbm_defchap(1, 1, 8, 5, 0, "A");
    EXPECT_EQ(dbm_mrec(1), 10);
    dbm_defchap(1, 1, 8, 40, 20, "A");
    int64_t v = 3;
    dbm_put(1, 0, &v);
    dbm_defchap(1, 1, 8, 0, 0, "A");
    EXPECT_EQ(dbm_mrec(1), 40);
    EXPECT_EQ(dbm_nrec(1), 0);  // redefinition discards the records
}

TEST_F(RecordDatabase, PutGrowsByStepAndReusesHoles)
{
    dbm_defchap(1, 1, sizeof(Rec), 10, 10, "A");
    for (int i = 0; i < 11; ++i) {
        Rec r{};
        r.key = i;
        EXPECT_EQ(dbm_put(1, 0, &r), i + 1);
    }
    EXPECT_EQ(dbm_mrec(1), 20);
    EXPECT_EQ(dbm_del(1, 3), 10);
    EXPECT_EQ(dbm_del(1, 3), 10);  // empty slot: unchanged count
    Rec r{};
    EXPECT_EQ(dbm_put(1, 0, &r), 3);

    dbm_defchap(2, 1, sizeof(Rec), 10, 10, "B");
    r.key = 77;
    EXPECT_EQ(dbm_put(2, 25, &r), 25);
    EXPECT_EQ(dbm_mrec(2), 30);
    EXPECT_EQ(dbm_nrec(2), 1);
    Rec back{};
    EXPECT_EQ(dbm_get(2, 25, &back), 25);
    EXPECT_EQ(back.key, 77);
    EXPECT_EQ(dbm_get(2, 11, nullptr), 0);
    EXPECT_EQ(dbm_get(2, 25, nullptr), 25);
}

TEST_F(RecordDatabase, PackThenPermRemovesHoles)
{
    dbm_defchap(1, 1, sizeof(Rec), 10, 10, "A");
    for (int i = 0; i < 6; ++i) {
        Rec r{};
        r.key = i;
        dbm_put(1, 0, &r);
    }
    dbm_del(1, 2);
    dbm_del(1, 5);
    EXPECT_EQ(dbm_sort(1, "pack"), 1);
    EXPECT_EQ(dbm_nsrt(1), 4);
    Rec r{};
    dbm_sget(1, 2, &r);
    EXPECT_EQ(r.key, 2);
    EXPECT_EQ(dbm_sort(1, "perm"), 1);
    EXPECT_EQ(dbm_mrec(1), 4);
    const int expected[] = {0, 2, 3, 5};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(dbm_get(1, i + 1, &r), i + 1);
        EXPECT_EQ(r.key, expected[i]);
    }
    EXPECT_EQ(dbm_put(1, 0, &r), 5);
    EXPECT_EQ(dbm_mrec(1), 10);
}

// "perm" rearranges by the index of the last sort. A record added after that
// sort is not in the index: rearranging would drop it, so the chapter is left
// as it is with a warning; after a fresh sort the record takes its place.
// Records deleted after the sort just leave the order.
TEST_F(RecordDatabase, PermWithAnOutdatedIndexLosesNoRecord)
{
    dbm_defchap(1, 1, sizeof(Rec), 10, 10, "A");
    for (int key : {3, 1, 2}) {
        Rec r{};
        r.key = key;
        dbm_put(1, 0, &r);
    }
    ASSERT_EQ(dbm_sort(1, "i4:0 "), 1);
    Rec added{};
    added.key = 0;
    ASSERT_EQ(dbm_put(1, 0, &added), 4);
    EXPECT_EQ(dbm_sort(1, "perm"), 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("index outdated"), std::string::npos);
    EXPECT_EQ(dbm_nrec(1), 4);
    Rec r{};
    EXPECT_EQ(dbm_get(1, 4, &r), 4);
    EXPECT_EQ(r.key, 0);

    ASSERT_EQ(dbm_sort(1, "i4:0 "), 1);
    dbm_del(1, 1);  // key 3
    EXPECT_EQ(dbm_sort(1, "perm"), 1);
    EXPECT_EQ(dbm_nrec(1), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(dbm_get(1, i + 1, &r), i + 1);
        EXPECT_EQ(r.key, i);
    }
}

TEST_F(RecordDatabase, KeyListOrdersByIntegerThenSingleReal)
{
    dbm_defchap(1, 1, sizeof(Rec), 10, 10, "A");
    const int32_t keys[] = {3, 1, 3, 2, 1};
    const float reals[] = {5.0f, 2.0f, -1.0f, 0.0f, 1.0f};
    for (int i = 0; i < 5; ++i) {
        Rec r{};
        r.key = keys[i];
        r.real = reals[i];
        r.nr = i + 1;
        dbm_put(1, 0, &r);
    }
    ASSERT_EQ(dbm_sort(1, "i4:0 r4:24 "), 1);
    const int32_t order[] = {5, 2, 4, 3, 1};
    for (int i = 0; i < 5; ++i) {
        Rec r{};
        dbm_sget(1, i + 1, &r);
        EXPECT_EQ(r.nr, order[i]) << i;
    }
    // Hexadecimal offsets parse as in C.
    ASSERT_EQ(dbm_sort(1, "r4:0x18 "), 1);
    Rec first{};
    dbm_sget(1, 1, &first);
    EXPECT_EQ(first.nr, 3);
}

TEST_F(RecordDatabase, SortedAccessOutsideTheIndexWarns)
{
    dbm_defchap(1, 1, sizeof(Rec), 10, 10, "A");
    Rec r{};
    dbm_put(1, 0, &r);
    dbm_sort(1, "pack");
    EXPECT_EQ(dbm_sget(1, 0, &r), 0);
    EXPECT_EQ(dbm_sput(1, 2, &r), 0);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "dbm_sget: ic1=1, lr1=0 invalid!");
    EXPECT_EQ(warnings[1], "dbm_sput: ic1=1, lr1=2 invalid!");
    // A stale index still names the old slot.
    dbm_put(1, 0, &r);
    EXPECT_EQ(dbm_nsrt(1), 1);
    EXPECT_EQ(dbm_sget(1, 1, nullptr), 1);
}

TEST_F(RecordDatabase, ImageHasDirectoryAndRecordsWithoutGaps)
{
    for (int c : {1, 6, 8}) {
        dbm_defchap(c, 2, 16, 10, 10, "K");
        int64_t v[2] = {c, c};
        dbm_put(c, 0, v);
        dbm_put(c, 5, v);
    }
    dbm_defchap(3, 2, 16, 10, 10, "EMPTY");
    const auto path = std::filesystem::temp_directory_path() / "frameanalysis_image_test.rav";
    ASSERT_EQ(dbm_write(path.string()), 1);
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(path);
    ASSERT_EQ(bytes.size(), 128u + 3 * 2 * 16);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "KV-RAVO ");
    auto i32 = [&](size_t at) {
        int32_t v;
        std::memcpy(&v, &bytes[at], 4);
        return v;
    };
    EXPECT_EQ(i32(12), 3);
    EXPECT_EQ(i32(32 + 20), 128);
    EXPECT_EQ(i32(64 + 20), 160);
    EXPECT_EQ(i32(96 + 20), 192);
    EXPECT_EQ(i32(64 + 16), 2);
    EXPECT_EQ(dbm_write("/nonexistent-folder/x.rav"), -1);
}

TEST_F(RecordDatabase, DumpListsDefinedChapters)
{
    dbm_defchap(2, 3, 16, 10, 10, "KOSY");
    int64_t v[2] = {};
    dbm_put(2, 0, v);
    char* text = nullptr;
    size_t size = 0;
    std::FILE* f = open_memstream(&text, &size);
    dbm_dump(f);
    std::fclose(f);
    const std::string dump(text, size);
    std::free(text);
    EXPECT_NE(dump.find("  chap  mrec  nrec  lrec  iver  ndif  nsrt  name\n"), std::string::npos);
    EXPECT_NE(dump.find("     2    10     1    16     3    10     0  KOSY\n"), std::string::npos);
}

}  // namespace
