// Formatted and list-directed input; the expected values are those a Fortran
// compiler reads from the same fields.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>

#include "ftnrt.h"

namespace {

// Checks what ftn::read_text and ftn::read_list store in their targets, and which status they
// return. A table of real fields drives one parameterized test that reads each field as float and
// as double; the other tests hand literal records to the readers. Targets go in by address and are
// often reused by the next read of the same test, so the order of the reads matters to values
// expected to stay or to change.
struct RealCase {
    const char* field;
    const char* format;
    double expected;
};

// GoogleTest finds this overload by argument-dependent lookup. Characters other than letters and
// digits become underscores, so "(F6.2)" with "  1.5 " prints as _F6_2____1_5_.
void PrintTo(const RealCase& c, std::ostream* os)
{
    for (const char* p : {c.format, "_", c.field}) {
        for (; *p != '\0'; ++p) *os << (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
    }
}

class RuntimeRealField : public ::testing::TestWithParam<RealCase> {};

TEST_P(RuntimeRealField, ReadsLikeFortran)
{
    const RealCase& c = GetParam();
    // No case expects -99, so a read that reports success without storing a value fails the
    // comparison.
    float single = -99.0f;
    double wide = -99.0;
    ASSERT_EQ(ftn::read_text(c.field, c.format, &single), ftn::kOk) << c.field;
    ASSERT_EQ(ftn::read_text(c.field, c.format, &wide), ftn::kOk) << c.field;
    // The comparison is exact, so the expected double is first rounded to float: 0.15 as a double
    // differs from the nearest float.
    EXPECT_EQ(single, static_cast<float>(c.expected)) << c.field;
    EXPECT_EQ(wide, c.expected) << c.field;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(RuntimeFields, RuntimeRealField, ::testing::Values(
    RealCase{"  1.5 ", "(F6.2)", 1.5},
    RealCase{"  15  ", "(F6.2)", 0.15},     // no point: the last two digits are decimals
    RealCase{" 1 5  ", "(F6.2)", 0.15},     // blanks inside the field are ignored
    RealCase{" 1.5E2", "(F6.2)", 150.0},
    RealCase{" 1.5+2", "(F6.2)", 150.0},    // exponent without its letter
    RealCase{"-125  ", "(F6.1)", -12.5},
    RealCase{"1.5D-1", "(F6.1)", 0.15},
    RealCase{"      ", "(F6.1)", 0.0},      // an all-blank field is zero
    RealCase{"  2.5", "(E5.1)", 2.5},
    RealCase{"1", "(F6.1)", 0.1}            // a short record is padded with blanks
));
// clang-format on

TEST(RuntimeFormattedRead, SeveralFieldsFromOneRecord)
{
    float r = 0, s = 0;
    // Widths alone divide the record: F3.1 takes "123" as 12.3 and F5.0 takes "45678".
    ASSERT_EQ(ftn::read_text("12345678", "(F3.1,F5.0)", &r, &s), ftn::kOk);
    EXPECT_EQ(r, 12.3f);
    EXPECT_EQ(s, 45678.0f);

    std::int32_t i = 0, j = 0;
    ASSERT_EQ(ftn::read_text("123456", "(2I3)", &i, &j), ftn::kOk);
    EXPECT_EQ(i, 123);
    EXPECT_EQ(j, 456);
    ASSERT_EQ(ftn::read_text(" - 1 2", "(I6)", &i), ftn::kOk);
    EXPECT_EQ(i, -12);
    // I3 starts past the end of the record and sees blanks, so j changes from 456 to 0.
    ASSERT_EQ(ftn::read_text("12", "(I2,I3)", &i, &j), ftn::kOk);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(j, 0);
}

TEST(RuntimeFormattedRead, TextFields)
{
    ftn::FixedText<4> c;
    ASSERT_EQ(ftn::read_text("abcdefgh", "(A6)", &c), ftn::kOk);
    EXPECT_EQ(c.view(), "cdef");  // a field wider than the text keeps its right end
    ASSERT_EQ(ftn::read_text("abcdefgh", "(A2)", &c), ftn::kOk);
    EXPECT_EQ(c.view(), "ab  ");
    // Without a width, A takes as many characters as the target holds, here four.
    ASSERT_EQ(ftn::read_text("abcdefgh", "(A)", &c), ftn::kOk);
    EXPECT_EQ(c.view(), "abcd");
    std::int32_t i = 0;
    ASSERT_EQ(ftn::read_text("ab  12", "(A2,2X,I2)", &c, &i), ftn::kOk);
    EXPECT_EQ(c.view(), "ab  ");
    EXPECT_EQ(i, 12);
}

// T, TL and TR move through the record as they do in writing; TL stops at
// its start.
TEST(RuntimeFormattedRead, TabsMoveThroughTheRecord)
{
    ftn::FixedText<2> a, b;
    // Columns count from 1: T5 starts at 'e', and T2 then goes back to 'b'.
    ASSERT_EQ(ftn::read_text("abcdefgh", "(T5,A2,T2,A2)", &a, &b), ftn::kOk);
    EXPECT_EQ(a.view(), "ef");
    EXPECT_EQ(b.view(), "bc");
    ASSERT_EQ(ftn::read_text("abcdefgh", "(A2,TR2,A2)", &a, &b), ftn::kOk);
    EXPECT_EQ(a.view(), "ab");
    EXPECT_EQ(b.view(), "ef");
    ASSERT_EQ(ftn::read_text("abcdefgh", "(A2,1X,A2)", &a, &b), ftn::kOk);
    EXPECT_EQ(b.view(), "de");
    // After A2 the position is column 3; TL1 makes it 2, so 'b' is read twice.
    ASSERT_EQ(ftn::read_text("abcdefgh", "(A2,TL1,A2)", &a, &b), ftn::kOk);
    EXPECT_EQ(b.view(), "bc");
    ASSERT_EQ(ftn::read_text("abcdefgh", "(A2,TL5,A2)", &a, &b), ftn::kOk);
    EXPECT_EQ(b.view(), "ab");
}

TEST(RuntimeFormattedRead, RecordsAndSlashes)
{
    std::int32_t a = 0, b = 0;
    ASSERT_EQ(ftn::read_text("  1\n  2", "(I3/I3)", &a, &b), ftn::kOk);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // The slash asks for a second record that does not exist, which is end of file, not a field of
    // blanks.
    EXPECT_EQ(ftn::read_text("  1", "(I3/I3)", &a, &b), ftn::kEndOfFile);
    ASSERT_EQ(ftn::read_text("  5  6\n  7", "(2I3)", &a, &b), ftn::kOk);  // later records stay unread
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 6);
    ASSERT_EQ(ftn::read_text(" 8\n 9", "(I2)", &a, &b), ftn::kOk);  // reversion reads the next record
    EXPECT_EQ(a, 8);
    EXPECT_EQ(b, 9);
}

TEST(RuntimeFormattedRead, BadFieldsGiveAStatusAndNoCrash)
{
    std::int32_t i = 0;
    std::int16_t small = 0;
    float r = 0;
    EXPECT_EQ(ftn::read_text(" 1x   ", "(I6)", &i), ftn::kReadValue);
    EXPECT_EQ(ftn::read_text(" 1.5  ", "(I6)", &i), ftn::kReadValue);
    EXPECT_EQ(ftn::read_text(" 1..5 ", "(F6.1)", &r), ftn::kReadValue);
    // A sign without digits is an error, although an entirely blank field reads as zero.
    EXPECT_EQ(ftn::read_text("-", "(F6.1)", &r), ftn::kReadValue);
    EXPECT_EQ(ftn::read_text("40000", "(I5)", &small), ftn::kReadOverflow);
    EXPECT_EQ(ftn::read_text("99999999999", "(I11)", &i), ftn::kReadOverflow);
    // This number exceeds 64 bits as well as the target, and must still end as an overflow.
    EXPECT_EQ(ftn::read_text("99999999999999999999999", "(I23)", &i), ftn::kReadOverflow);
    // 1E99 fits a double but not the float target.
    EXPECT_EQ(ftn::read_text("1E99", "(F4.0)", &r), ftn::kReadOverflow);
    EXPECT_EQ(ftn::read_text("12", "(I2", &i), ftn::kFormatError);
    EXPECT_EQ(ftn::read_text("12", "(A2)", &i), ftn::kFormatError);
}

TEST(RuntimeListRead, SeparatorsNullValuesAndSlash)
{
    std::int32_t i = -1, j = -1, k = -1;
    float r = -1;
    // The values go 3 to i, 4.5 to r, nothing to j and 7 to k; the slash ends the read before 9.
    ASSERT_EQ(ftn::read_list(" 3, 4.5 ,,7 / 9", &i, &r, &j, &k), ftn::kOk);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(r, 4.5f);
    EXPECT_EQ(j, -1);  // null value: unchanged
    EXPECT_EQ(k, 7);
}

TEST(RuntimeListRead, RepeatCountsQuotedTextsAndRecords)
{
    std::int32_t i = 0, j = 0;
    float r = 0;
    ASSERT_EQ(ftn::read_list("2*5 1.5e1", &i, &j, &r), ftn::kOk);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(j, 5);
    EXPECT_EQ(r, 15.0f);

    ftn::FixedText<4> c;
    // Two apostrophes inside a quoted text stand for one.
    ASSERT_EQ(ftn::read_list("'ab''c' x", &c), ftn::kOk);
    EXPECT_EQ(c.view(), "ab'c");

    ASSERT_EQ(ftn::read_list("1\n\n 2", &i, &j), ftn::kOk);  // values continue on later records
    EXPECT_EQ(i, 1);
    EXPECT_EQ(j, 2);
    EXPECT_EQ(ftn::read_list("1", &i, &j), ftn::kEndOfFile);
    EXPECT_EQ(ftn::read_list("1.5", &i), ftn::kReadValue);
    // A repeat count must be at least 1.
    EXPECT_EQ(ftn::read_list("0*3", &i), ftn::kReadValue);
}

}  // namespace
