// Typed attributes: absent versus zero, texts cut to the caller's buffer,
// conversions between types, the walk by handle and binary blocks.
#include "kvdom.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using kvdom_test::new_position_doc;

namespace {

class KvdomAttributes : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = new_position_doc();
        root = KVDOM_GetRootElement(doc);
        element = KVDOM_AddChildElement(root, "input");
    }
    void TearDown() override { KVDOM_CloseDoc(doc); }

    int32_t doc = 0;
    int32_t root = 0;
    int32_t element = 0;
};

TEST_F(KvdomAttributes, AbsentIsToldApartFromZero)
{
    KVDOM_SetInt(element, "zeroInt", 0);
    KVDOM_SetDouble(element, "zeroDouble", 0.0);
    KVDOM_SetString(element, "emptyText", "");

    // The plain getters read both as zero.
    EXPECT_EQ(KVDOM_GetInt(element, "zeroInt"), 0);
    EXPECT_EQ(KVDOM_GetInt(element, "absent"), 0);
    EXPECT_EQ(KVDOM_GetDouble(element, "zeroDouble"), 0.0);
    EXPECT_EQ(KVDOM_GetDouble(element, "absent"), 0.0);
    EXPECT_EQ(KVDOM_GetStringLength(element, "absent"), 0);

    int32_t i = 99;
    EXPECT_EQ(kvdom_get_int_p(element, "zeroInt", &i), 1);
    EXPECT_EQ(i, 0);
    i = 99;
    EXPECT_EQ(kvdom_get_int_p(element, "absent", &i), 0);
    EXPECT_EQ(i, 99) << "left as it was";

    double d = 99.0;
    EXPECT_EQ(KVDOM_GetDoubleP(element, "zeroDouble", &d), 1);
    EXPECT_EQ(d, 0.0);
    d = 99.0;
    EXPECT_EQ(KVDOM_GetDoubleP(element, "absent", &d), 0);
    EXPECT_EQ(d, 99.0);

    char text[8] = "junk";
    EXPECT_EQ(KVDOM_GetStringP(element, "emptyText", text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    std::strcpy(text, "junk");
    EXPECT_EQ(KVDOM_GetStringP(element, "absent", text, sizeof text), -1);
    EXPECT_STREQ(text, "") << "an absent text reads as empty";

    // The default readers: the formula-value sentinel of the dialog side.
    EXPECT_EQ(KVDOM_GetDoubleWithDefault(element, "zeroDouble", -99382822.0, 1), 0.0);
    EXPECT_EQ(KVDOM_GetDoubleWithDefault(element, "absent", -99382822.0, 1), -99382822.0);
    EXPECT_EQ(KVDOM_GetIntWithDefault(element, "zeroInt", 1, 1), 0);
    EXPECT_EQ(KVDOM_GetIntWithDefault(element, "absent", 1, 1), 1);

    EXPECT_EQ(KVDOM_GetType(element, "zeroInt"), KVDOM_TYPE_INT);
    EXPECT_EQ(KVDOM_GetType(element, "absent"), KVDOM_TYPE_NONE);
    EXPECT_EQ(KVDOM_GetLastError(), KVDOM_OK) << "reading an absent attribute is no error";
}

struct CutCase {
    int32_t size;
    const char* expected;
};

// Every text handed out is cut to the buffer and terminated; nothing past
// the buffer is touched; a cut never splits a UTF-8 sequence.
TEST_F(KvdomAttributes, TextsAreCutToTheCallersBufferAndNeverOverrun)
{
    const std::string text = "Stütze 12";  // ü is two bytes: 10 bytes in all
    ASSERT_EQ(text.size(), 10u);
    KVDOM_SetString(element, "desc", text.c_str());
    int32_t handle = kvdom_get_attr_handle(element, "desc");

    const CutCase cases[] = {{1, ""}, {4, "St"}, {5, "Stü"}, {10, "Stütze 1"}, {11, "Stütze 12"}, {20, "Stütze 12"}};
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<char> buffer(static_cast<size_t>(c.size) + 4, '#');
        EXPECT_EQ(KVDOM_GetStringP(element, "desc", buffer.data(), c.size), 10);
        EXPECT_STREQ(buffer.data(), c.expected);
        for (size_t k = static_cast<size_t>(c.size); k < buffer.size(); ++k)
            EXPECT_EQ(buffer[k], '#') << "byte " << k << " past the buffer";

        std::fill(buffer.begin(), buffer.end(), '#');
        EXPECT_EQ(KVDOM_GetStringByHandleP(handle, buffer.data(), c.size), 10);
        EXPECT_STREQ(buffer.data(), c.expected);
        EXPECT_EQ(buffer[static_cast<size_t>(c.size)], '#');
    }

    // Size 0 or no buffer: nothing written, length still told.
    char untouched = '#';
    EXPECT_EQ(KVDOM_GetStringP(element, "desc", &untouched, 0), 10);
    EXPECT_EQ(untouched, '#');
    EXPECT_EQ(KVDOM_GetStringP(element, "desc", nullptr, 100), 10);
    EXPECT_EQ(KVDOM_GetStringLength(element, "desc"), 10);
    EXPECT_EQ(kvdom::GetString(element, "desc"), text);
}

TEST_F(KvdomAttributes, NamesAndFileNamesAreCutLikeValues)
{
    const std::string long_name(40, 'n');  // longer than the 32 bytes the report writer provides
    KVDOM_SetInt(element, long_name.c_str(), 1);
    int32_t attr = kvdom_get_attr_handle(element, long_name.c_str());
    char name[32];
    std::memset(name, '#', sizeof name);
    EXPECT_EQ(KVDOM_GetAttrNameByHandleP(attr, name, sizeof name), 40);
    EXPECT_EQ(std::string(name), std::string(31, 'n'));
    EXPECT_EQ(KVDOM_GetAttrNameByHandleLength(attr), 40);

    char element_name[4];
    EXPECT_EQ(KVDOM_GetElementNameP(element, element_name, sizeof element_name), 5);
    EXPECT_STREQ(element_name, "inp");

    KVDOM_AddChildElement(root, "bad name");
    char error[6];
    int32_t full = KVDOM_GetLastErrorStringP(error, sizeof error);
    EXPECT_GT(full, 5);
    EXPECT_EQ(std::strlen(error), 5u);
    EXPECT_EQ(full, KVDOM_GetLastErrorStringLength());
}

TEST_F(KvdomAttributes, SettingOverwritesValueAndType)
{
    KVDOM_SetInt(element, "x", 5);
    KVDOM_SetDouble(element, "x", 2.5);
    EXPECT_EQ(KVDOM_GetType(element, "x"), KVDOM_TYPE_DOUBLE);
    EXPECT_EQ(KVDOM_GetDouble(element, "x"), 2.5);
    KVDOM_SetString(element, "x", "abc");
    EXPECT_EQ(KVDOM_GetType(element, "x"), KVDOM_TYPE_STRING);
    int count = 0;
    for (int32_t a = KVDOM_GetFirstAttrHandle(element); a > 0; a = KVDOM_GetNextAttrHandle(a)) ++count;
    EXPECT_EQ(count, 1) << "one attribute per name";
}

// Reads across types.  The dialog side writes "version" as the text "5.20"
// and reads it back as a double.
TEST_F(KvdomAttributes, ReadingAnotherTypeConverts)
{
    KVDOM_SetString(element, "version", "5.20");
    KVDOM_SetString(element, "padded", "  -12.75xyz");
    KVDOM_SetString(element, "word", "Feld");
    KVDOM_SetDouble(element, "negative", -2.9);
    KVDOM_SetDouble(element, "huge", 1e300);
    KVDOM_SetDouble(element, "nan", std::nan(""));
    KVDOM_SetDouble(element, "tenth", 0.1);
    KVDOM_SetInt(element, "count", -42);
    const unsigned char block[2] = {1, 2};
    KVDOM_SetBinData(element, "block", 2, block, 1);

    EXPECT_EQ(KVDOM_GetDouble(element, "version"), 5.2);
    EXPECT_EQ(KVDOM_GetInt(element, "version"), 5);
    EXPECT_EQ(KVDOM_GetDouble(element, "padded"), -12.75);
    EXPECT_EQ(KVDOM_GetDouble(element, "word"), 0.0);
    EXPECT_EQ(KVDOM_GetInt(element, "negative"), -2) << "truncated toward zero";
    EXPECT_EQ(KVDOM_GetInt(element, "huge"), INT_MAX) << "clamped, no overflow";
    EXPECT_EQ(KVDOM_GetInt(element, "nan"), 0);
    EXPECT_EQ(KVDOM_GetDouble(element, "count"), -42.0);
    EXPECT_EQ(kvdom::GetString(element, "count"), "-42");
    EXPECT_EQ(kvdom::GetString(element, "tenth"), "0.1") << "shortest text that reads back";
    EXPECT_EQ(KVDOM_GetStringLength(element, "tenth"), 3);

    // A binary block is no number or text, and texts are no blocks.
    double d = 7.0;
    EXPECT_EQ(KVDOM_GetDoubleP(element, "block", &d), 0);
    EXPECT_EQ(KVDOM_GetDoubleByHandleP(kvdom_get_attr_handle(element, "block"), &d), 0);
    EXPECT_EQ(d, 7.0) << "left as it was";
    int32_t i = 7;
    EXPECT_EQ(kvdom_get_int_p(element, "block", &i), 0);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(KVDOM_GetStringP(element, "block", nullptr, 0), -1);
    EXPECT_EQ(kvdom::GetString(element, "block"), "");
    EXPECT_EQ(kvdom::GetString(element, "absent"), "");
    EXPECT_EQ(KVDOM_GetInt(element, "block"), 0);
    EXPECT_EQ(KVDOM_GetBinDataLength(element, "word"), 0);
    EXPECT_EQ(KVDOM_GetBinData(element, "word", nullptr, 0), -1);
}

TEST_F(KvdomAttributes, AttributesAreWalkedByHandleInOrderWithTheirTypes)
{
    KVDOM_SetInt(element, "n", 3);
    KVDOM_SetDouble(element, "x", 1.5);
    KVDOM_SetString(element, "s", "t");
    KVDOM_SetBinData(element, "b", 0, nullptr, 1);
    KVDOM_SetInt(element, "n", 4);  // overwriting keeps the place

    struct Seen {
        std::string name;
        int32_t type;
    };
    std::vector<Seen> seen;
    for (int32_t a = KVDOM_GetFirstAttrHandle(element); a > 0; a = KVDOM_GetNextAttrHandle(a))
        seen.push_back({kvdom::get_attr_name(a), KVDOM_GetAttrTypeByHandle(a)});
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].name, "n");
    EXPECT_EQ(seen[0].type, KVDOM_TYPE_INT);
    EXPECT_EQ(seen[1].name, "x");
    EXPECT_EQ(seen[1].type, KVDOM_TYPE_DOUBLE);
    EXPECT_EQ(seen[2].name, "s");
    EXPECT_EQ(seen[2].type, KVDOM_TYPE_STRING);
    EXPECT_EQ(seen[3].name, "b");
    EXPECT_EQ(seen[3].type, KVDOM_TYPE_BINARY);

    int32_t n = KVDOM_GetFirstAttrHandle(element);
    EXPECT_EQ(KVDOM_GetIntByHandle(n), 4);
    ASSERT_EQ(KVDOM_SetDoubleByHandle(n, 0.25), 1);
    double d = 0.0;
    EXPECT_EQ(KVDOM_GetDoubleByHandleP(n, &d), 1);
    EXPECT_EQ(d, 0.25);
    EXPECT_EQ(KVDOM_GetDoubleByHandleP(n, nullptr), 1) << "the value need not be asked for";
    EXPECT_EQ(kvdom_get_double_by_handle(n), 0.25);
    ASSERT_EQ(KVDOM_SetStringByHandle(n, "neu"), 1);
    EXPECT_EQ(kvdom::get_string_by_handle(n), "neu");
    ASSERT_EQ(KVDOM_SetIntByHandle(n, -7), 1);
    EXPECT_EQ(KVDOM_GetInt(element, "n"), -7);

    // Renaming keeps the handle; a name already taken is refused.
    ASSERT_EQ(KVDOM_SetAttrNameByHandle(n, "m"), 1);
    EXPECT_EQ(kvdom_get_attr_handle(element, "m"), n);
    EXPECT_EQ(KVDOM_SetAttrNameByHandle(n, "x"), 0);
    EXPECT_EQ(KVDOM_GetLastError(), KVDOM_ERR_BAD_ARGUMENT);
    EXPECT_EQ(KVDOM_GetInt(element, "m"), -7);

    // Deleting by name and by handle.
    int32_t x = kvdom_get_attr_handle(element, "x");
    ASSERT_EQ(KVDOM_DeleteAttr(element, "x"), 1);
    EXPECT_EQ(KVDOM_GetAttrTypeByHandle(x), KVDOM_TYPE_NONE);
    EXPECT_EQ(KVDOM_GetNextAttrHandle(n), kvdom_get_attr_handle(element, "s"));
    EXPECT_EQ(KVDOM_DeleteAttr(element, "x"), 0);
    EXPECT_EQ(KVDOM_GetLastError(), KVDOM_ERR_NOT_FOUND);
    ASSERT_EQ(kvdom_delete_attr_by_handle(n), 1);
    EXPECT_EQ(KVDOM_GetType(element, "m"), KVDOM_TYPE_NONE);
    EXPECT_EQ(kvdom::get_attr_name(KVDOM_GetFirstAttrHandle(element)), "s");
}

TEST_F(KvdomAttributes, HeaderAttributesStayFirstOnTheRoot)
{
    int32_t doc2 = KVDOM_CreateDoc("new");
    int32_t r = KVDOM_GetRootElement(doc2);
    KVDOM_SetInt(r, "bJustLoaded", 1);
    KVDOM_SetString(r, "version", "5.20");
    KVDOM_SetString(r, "modulename", "DINr");
    KVDOM_SetString(r, "progname", "LINT");
    std::vector<std::string> names;
    for (int32_t a = KVDOM_GetFirstAttrHandle(r); a > 0; a = KVDOM_GetNextAttrHandle(a))
        names.push_back(kvdom::get_attr_name(a));
    EXPECT_EQ(names, (std::vector<std::string>{"progname", "modulename", "version", "bJustLoaded"}));
    KVDOM_CloseDoc(doc2);

    // Elsewhere the names are ordinary.
    KVDOM_SetInt(element, "a", 1);
    KVDOM_SetString(element, "progname", "x");
    EXPECT_EQ(kvdom::get_attr_name(KVDOM_GetFirstAttrHandle(element)), "a");
}

TEST_F(KvdomAttributes, BinaryBlocksAreCopiedWholeOrCut)
{
    std::vector<unsigned char> block(256);
    for (size_t k = 0; k < block.size(); ++k) block[k] = static_cast<unsigned char>(k);
    ASSERT_EQ(KVDOM_SetBinData(element, "data", 256, block.data(), -1), 1);
    block[0] = 99;  // the library keeps its own copy
    EXPECT_EQ(KVDOM_GetBinDataLength(element, "data"), 256);

    std::vector<unsigned char> out(300, 0xEE);
    EXPECT_EQ(KVDOM_GetBinData(element, "data", out.data(), 256), 256);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[255], 255);
    EXPECT_EQ(out[256], 0xEE);

    std::fill(out.begin(), out.end(), 0xEE);
    int32_t handle = kvdom_get_attr_handle(element, "data");
    EXPECT_EQ(KVDOM_GetBinDataByHandle(handle, out.data(), 10), 256);
    EXPECT_EQ(out[9], 9);
    EXPECT_EQ(out[10], 0xEE) << "cut to the given size";
    EXPECT_EQ(KVDOM_GetBinDataLengthByHandle(handle), 256);

    // The calling order of a block of values: its count beside it.
    const float values[3] = {1.5f, -2.0f, 0.1f};
    KVDOM_SetInt(element, "dataLength", 3);
    KVDOM_SetBinData(element, "values", static_cast<int32_t>(sizeof values), values, -1);
    float back[3] = {};
    EXPECT_EQ(KVDOM_GetBinData(element, "values", back, static_cast<int32_t>(sizeof back)), 12);
    EXPECT_EQ(0, std::memcmp(values, back, sizeof values));

    ASSERT_EQ(KVDOM_SetBinDataByHandle(handle, 2, "ab", 0), 1);
    EXPECT_EQ(KVDOM_GetBinDataLength(element, "data"), 2);

    // An empty block is present, with length 0.
    ASSERT_EQ(KVDOM_SetBinData(element, "empty", 0, nullptr, 1), 1);
    EXPECT_EQ(KVDOM_GetType(element, "empty"), KVDOM_TYPE_BINARY);
    EXPECT_EQ(KVDOM_GetBinData(element, "empty", nullptr, 0), 0);

    // Bad arguments change nothing.
    EXPECT_EQ(KVDOM_SetBinData(element, "data", -1, block.data(), 1), 0);
    EXPECT_EQ(KVDOM_GetLastError(), KVDOM_ERR_BAD_ARGUMENT);
    EXPECT_EQ(KVDOM_SetBinData(element, "data", 5, nullptr, 1), 0);
    EXPECT_EQ(KVDOM_GetBinDataLength(element, "data"), 2);
}

// The block in place reads as the copy does, for every kind of attribute.
TEST_F(KvdomAttributes, ABlockInPlaceHoldsTheBytesACopyGets)
{
    const std::string with_zeros("a\0b\0\0c", 6);
    KVDOM_SetBinData(element, "block", static_cast<int32_t>(with_zeros.size()), with_zeros.data(), 1);
    KVDOM_SetBinData(element, "empty", 0, nullptr, 1);
    KVDOM_SetString(element, "text", "abc");
    KVDOM_SetInt(element, "number", 7);
    struct Case {
        const char* name;
        int32_t copied;  // what KVDOM_GetBinData answers
    };
    for (const Case c : {Case{"block", 6}, Case{"empty", 0}, Case{"text", -1}, Case{"number", -1}, Case{"none", -1}}) {
        std::string copy(8, '#');
        const int32_t n = KVDOM_GetBinData(element, c.name, copy.data(), static_cast<int32_t>(copy.size()));
        ASSERT_EQ(n, c.copied) << c.name;
        copy.resize(n > 0 ? static_cast<size_t>(n) : 0);
        EXPECT_EQ(kvdom::bin_data_view(element, c.name), copy) << c.name;
    }
    EXPECT_EQ(kvdom::bin_data_view(element, "block"), with_zeros);
    EXPECT_TRUE(kvdom::bin_data_view(0, "block").empty()) << "no element";
}

}  // namespace
