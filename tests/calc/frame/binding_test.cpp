// Document binding of the calculation code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame_test_support.h"
#include "kvrdom.h"

using namespace frametest;

class FrameBinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = MakePosition();
        root = ID_GETROOTELEMENT(doc);
        input = ID_FINDFIRSTCHILD(root, "input");
    }
    void TearDown() override { KVDOM_CloseDoc(doc); }
    int32_t doc = 0, root = 0, input = 0;
};

TEST_F(FrameBinding, NamesAreHandedOnWithoutTrailingBlanks)
{
    EXPECT_EQ(ID_FINDFIRSTCHILD(root, std::string("input") + std::string(15, ' ')), input);
    EXPECT_EQ(ID_FINDFIRSTCHILD(root, " input"), 0);  // leading blanks stay
    EXPECT_EQ(ID_FINDFIRSTCHILD(0, "input"), 0);

    // Children of one name in turn.
    int32_t a = ID_ADDCHILDELEMENT(input, "feld   ");
    int32_t b = ID_ADDCHILDELEMENT(input, "feld");
    EXPECT_EQ(ID_FINDFIRSTCHILD(input, "feld"), a);
    EXPECT_EQ(ID_FINDNEXTCHILD(a, "feld"), b);
    EXPECT_EQ(ID_FINDNEXTCHILD(b, "feld"), 0);
}

TEST_F(FrameBinding, TextsLoseTrailingBlanksAndComeBackPadded)
{
    ID_SETSTRING(root, "freeText", "Dachbalken   ");
    EXPECT_EQ(kvdom::GetString(root, "freeText"), "Dachbalken");
    ID_SETSTRING(root, "blank", "     ");
    EXPECT_EQ(KVDOM_GetType(root, "blank"), KVDOM_TYPE_STRING);
    EXPECT_EQ(kvdom::GetString(root, "blank"), "");

    std::string module = SD_GETSTRING(root, "modulename");
    EXPECT_EQ(module, "LintrB" + std::string(250, ' '));
    EXPECT_EQ(SD_GETSTRING(root, "absent"), std::string(256, ' '));
    EXPECT_EQ(SD_GETSTRING(root, "absent", "C20/25"), "C20/25" + std::string(250, ' '));
    EXPECT_EQ(SD_GETSTRING(root, "modulename", "C20/25"), module);
}

TEST_F(FrameBinding, TextsAreConvertedBetweenCodePage1252AndTheDocument)
{
    ID_SETSTRING(root, "name", "Tr\xe4ger");                     // code page 1252 ä
    EXPECT_EQ(kvdom::GetString(root, "name"), "Tr\xc3\xa4ger");  // UTF-8 in the document
    EXPECT_EQ(std::string(ftn::trimmed(SD_GETSTRING(root, "name"))), "Tr\xe4ger");
}

TEST_F(FrameBinding, BuffersCarryTheirCapacity)
{
    // A stored text longer than the buffer is cut to the buffer, never beyond it.
    ID_SETSTRING(root, "long", std::string(300, 'x'));
    char buffer[34];
    std::memset(buffer, '#', sizeof buffer);
    int32_t n = ID_GETSTRING(root, "long", std::span<char>(buffer, 32));
    EXPECT_EQ(n, 32);
    EXPECT_EQ(std::string(buffer, 32), std::string(32, 'x'));
    EXPECT_EQ(buffer[32], '#');  // nothing written behind the capacity
    EXPECT_EQ(std::string(ftn::trimmed(SD_GETSTRING(root, "long"))), std::string(256, 'x'));

    // A text that fits is followed by a zero byte.
    n = ID_GETSTRING(root, "modulename", std::span<char>(buffer, 32));
    EXPECT_EQ(n, 6);
    EXPECT_STREQ(buffer, "LintrB");
    EXPECT_LE(ID_GETSTRING(root, "absent", std::span<char>(buffer, 32)), 0);

    // Binary blocks: the array's size bounds the copy.
    const unsigned char block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ID_SETBINDATA(root, "data", 8, block, -1);
    EXPECT_EQ(ID_GETBINDATALENGTH(root, "data"), 8);
    EXPECT_EQ(ID_GETBINDATALENGTH(root, "nothing"), 0);
    unsigned char out[6] = {0, 0, 0, 0, 0, 0xee};
    ID_GETBINDATA(root, "data", 5, out);
    EXPECT_EQ(out[4], 5);
    EXPECT_EQ(out[5], 0xee);

    // A document path that does not fit is refused, not cut.
    char small[8];
    EXPECT_EQ(ID_GETCOMPLETEFILENAME(doc, std::span<char>(small)), 0);  // never saved: no name
}

TEST_F(FrameBinding, AbsentAttributeNeverInheritsThePreviousRead)
{
    ID_SETDOUBLE(input, "fck", 35.0);
    EXPECT_EQ(DD_GETDOUBLE(input, "fck"), 35.0);
    EXPECT_EQ(DD_GETDOUBLE(input, "fctm"), 0.0);       // not 35
    EXPECT_EQ(DD_GETDOUBLE(input, "fctm", 2.2), 2.2);  // the table's initial value
    EXPECT_EQ(DD_GETDOUBLE(input, "fck", 20.0), 35.0);

    double value = 1.5;
    ID_GETDOUBLE(input, "absent", value);
    EXPECT_EQ(value, 1.5);

    ID_SETINT(input, "nPage", 7);
    EXPECT_EQ(ID_GETINT(input, "nPage"), 7);
    EXPECT_EQ(ID_GETINT(input, "absent"), 0);
    EXPECT_EQ(ID_GETINT(input, "absent", 4), 4);

    const double tenth = 0.1;
    ID_SETDOUBLE(input, "exact", tenth);
    EXPECT_EQ(DD_GETDOUBLE(input, "exact"), tenth);  // bit for bit
}

TEST_F(FrameBinding, AttributesByHandleInOrder)
{
    int32_t e = ID_ADDCHILDELEMENT(root, "rtfFiles");
    ID_SETINT(e, "a", 1);
    ID_SETSTRING(e, "b", "zwei");
    char name[32];
    int32_t attr = ID_GETFIRSTATTRHANDLE(e);
    ID_GETATTRNAMEBYHANDLE(attr, std::span<char>(name));
    EXPECT_STREQ(name, "a");
    attr = ID_GETNEXTATTRHANDLE(attr);
    ID_GETATTRNAMEBYHANDLE(attr, std::span<char>(name));
    EXPECT_STREQ(name, "b");
    EXPECT_EQ(ID_GETNEXTATTRHANDLE(attr), 0);

    // Replacing an element.
    ID_DELETEELEMENT(e);
    EXPECT_EQ(ID_FINDFIRSTCHILD(root, "rtfFiles"), 0);
}
