// Formatted output: every expected text below is the output of a Fortran
// compiler for the same descriptor and value (with ROUND='COMPATIBLE', that
// is halves away from zero on the exact value of the number).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "ftnrt.h"

namespace {

// Checks the text and status of formatted output. Tables of single values and of whole formats run
// through parameterized tests that write to a string and compare it in full. The tests after them
// cover refused formats, fixed buffers, reuse of a format's storage and list output. The edit
// functions are compared with formatted writes and, for fixed-point numbers, with a reference
// built from the C library's decimal expansion, so that rounding is checked apart from the
// runtime's own code.
struct EditCase {
    const char* format;
    ftn::FormatArg value;
    const char* expected;
};

// Case names for the test list: the format and the value, in letters,
// digits and underscores ('-' as m, '.' as p).
std::string Slug(std::string_view text)
{
    std::string out;
    for (char c : text) {
        // Sign and point get letters of their own so that they survive in the name: -2.5 becomes
        // m2p5 and 2.5 becomes 2p5. The cast is needed because isalnum is undefined for negative
        // char values.
        out.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : c == '-' ? 'm' : c == '.' ? 'p' : '_');
    }
    return out;
}

void PrintTo(const EditCase& c, std::ostream* os)
{
    std::string value;
    // The kind selects the accessor that matches the stored value; a new kind needs a case here,
    // or its value prints as an empty text.
    switch (c.value.kind()) {
    case ftn::FormatArg::Kind::Integer:
        value = std::to_string(c.value.integer());
        break;
    case ftn::FormatArg::Kind::Real: {
        char buffer[40];
        // Seventeen significant digits tell any two different finite doubles apart. The longest
        // such text has 24 characters, as in -1.2345678901234567e-308, so the buffer has room.
        std::snprintf(buffer, sizeof buffer, "%.17g", c.value.real());
        value = buffer;
        break;
    }
    case ftn::FormatArg::Kind::Text:
        value = c.value.text();
        break;
    }
    *os << Slug(c.format) << "_of_" << Slug(value);
}

class RuntimeEditDescriptor : public ::testing::TestWithParam<EditCase> {};

TEST_P(RuntimeEditDescriptor, MatchesFortranOutput)
{
    const EditCase& c = GetParam();
    std::string out;
    const ftn::FormatArg args[] = {c.value};
    // EXPECT rather than ASSERT lets the text be compared and shown even when the status is wrong.
    EXPECT_EQ(ftn::write_to_string(out, c.format, args), ftn::kOk);
    EXPECT_EQ(out, c.expected) << c.format;
}

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// clang-format off
const EditCase kIntegerCases[] = {
    {"(I3)", 1234, "***"},
    {"(I5)", 42, "   42"},
    {"(I5)", -42, "  -42"},
    {"(I5.3)", -7, " -007"},
    {"(I3.0)", 0, "   "},
    {"(I0)", 42, "42"},
    {"(I0)", -3, "-3"},
    {"(I2)", -10, "**"},
    {"(I1)", 0, "0"},
};

// Literals with an f suffix are rounded at their single-precision value: 1.0005f lies just below
// 1.0005 and gives 1.000, while the double 0.0005 lies just above its half and gives 0.001.
// Infinity is spelled out when the width holds it, 8 columns or 9 with a minus sign, and is
// otherwise shortened to Inf or, if that does not fit either, replaced by stars.
const EditCase kFixedCases[] = {
    {"(F8.3)", 3.14159f, "   3.142"},
    {"(F5.1)", -0.04f, " -0.0"},        // a negative value rounding to zero keeps its sign
    {"(F5.2)", 0.125f, " 0.13"},        // exact half: away from zero
    {"(F4.0)", 2.5f, "  3."},
    {"(F4.0)", -2.5f, " -3."},
    {"(F5.2)", 2.675f, " 2.67"},        // 2.67499995...: below the half
    {"(F6.2)", -0.005f, " -0.00"},
    {"(F4.2)", 0.25f, "0.25"},
    {"(F3.2)", 0.25f, ".25"},           // the leading zero gives way first
    {"(F3.2)", -0.25f, "***"},
    {"(F4.2)", -0.25f, "-.25"},
    {"(F8.3)", 123456.7f, "********"},
    {"(F2.0)", 0.4f, "0."},
    {"(F1.0)", 0.4f, "*"},
    {"(F3.1)", -0.04f, "-.0"},
    {"(F4.1)", -0.0f, "-0.0"},
    {"(F12.1)", 30000.0f, "     30000.0"},
    {"(F7.3)", 12.3456f, " 12.346"},
    {"(F8.0)", 12.5f, "     13."},
    {"(F0.2)", 3.14159f, "3.14"},
    {"(F0.2)", 0.25f, ".25"},
    {"(F0.1)", -0.04f, "-.0"},
    {"(F6.1)", kInf, "   Inf"},
    {"(F9.1)", -kInf, "-Infinity"},
    {"(F8.1)", kInf, "Infinity"},
    {"(F8.1)", -kInf, "    -Inf"},
    {"(F3.1)", -kInf, "***"},
    {"(F6.1)", kNaN, "   NaN"},
    {"(F2.1)", kNaN, "**"},
    {"(F10.3)", 1.0e10f, "**********"},
    {"(F11.2)", 1.0e9f, "***********"},
    {"(F7.3)", 1.0005f, "  1.000"},
    {"(F12.9)", 0.1f, " 0.100000001"},  // the exact value of the single-precision number
    {"(F6.3)", 0.0005, " 0.001"},
    {"(F5.1)", 0.05, "  0.1"},
    {"(F5.1)", 0.25, "  0.3"},
    {"(F5.1)", 0.35, "  0.3"},
    {"(F18.0)", 1000000000000000.5, " 1000000000000001."},
    {"(F11.2)", -1234.565, "   -1234.57"},
    {"(F11.2)", -1234.575, "   -1234.58"},
    {"(F6.1)", 99.95, " 100.0"},
    {"(F5.1)", 99.96, "100.0"},
    {"(F4.1)", 99.96, "****"},
};

// The mantissa lies between 0.1 and 1, so a carry in rounding moves the exponent: 9.999f with two
// digits becomes 0.10E+02. A three-digit exponent without an explicit exponent width drops the
// letter E, as in 0.10+121. With E1 the exponent has one digit, so 1.0e10f, which needs +11, fills
// the field with stars.
const EditCase kExponentCases[] = {
    {"(E12.4)", 12345.678f, "  0.1235E+05"},
    {"(E9.4)", 12345.678f, ".1235E+05"},
    {"(E10.3)", -1.0e-120, "-0.100-119"},
    {"(E10.3)", 0.0f, " 0.000E+00"},
    {"(E10.3)", -0.0f, "-0.000E+00"},
    {"(E12.4E3)", 12345.678f, " 0.1235E+005"},
    {"(E10.2)", 9.999f, "  0.10E+02"},
    {"(E10.3)", -0.00012345f, "-0.123E-03"},
    {"(E10.2)", 0.125f, "  0.13E+00"},
    {"(E9.2)", 1.0e120, " 0.10+121"},
    {"(E12.4E1)", 12345.678f, "   0.1235E+5"},
    {"(E12.4E1)", 1.0e10f, "************"},
    {"(E7.3)", -0.5f, "*******"},
    {"(E11.3)", 2.5e-310, "  0.250-309"},
    {"(E10.1)", 0.95f, "   0.9E+00"},
    {"(E10.2)", kInf, "  Infinity"},
};

// Output keeps the left end of a text that is too long and right-aligns a short one; input with a
// wide A field keeps the right end.
const EditCase kTextCases[] = {
    {"(A5)", "abcdefgh", "abcde"},
    {"(A5)", "ab", "   ab"},
    {"(A)", "xyz", "xyz"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(RuntimeInteger, RuntimeEditDescriptor, ::testing::ValuesIn(kIntegerCases));
// The same test body runs for each table; the first argument must differ between the
// instantiations of one test suite.
INSTANTIATE_TEST_SUITE_P(RuntimeFixed, RuntimeEditDescriptor, ::testing::ValuesIn(kFixedCases));
INSTANTIATE_TEST_SUITE_P(RuntimeExponent, RuntimeEditDescriptor, ::testing::ValuesIn(kExponentCases));
INSTANTIATE_TEST_SUITE_P(RuntimeText, RuntimeEditDescriptor, ::testing::ValuesIn(kTextCases));

// Whole format texts with several values, records, groups and reversion.
struct FormatCase {
    const char* format;
    // The number of values steers the output. With too few, writing stops at the first data
    // descriptor that has no value, so '(no items)' style literals before it appear and those
    // after it do not. A colon stops earlier: with three values, "(2(I3,:,','))" ends in "  3"
    // without a comma.
    std::vector<ftn::FormatArg> values;
    const char* expected;  // records joined with '\n'
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << Slug(c.format); }

class RuntimeFormatText : public ::testing::TestWithParam<FormatCase> {};

// Values left over at the end of the format start a new record and go back to the last group, not
// necessarily to the start: "(A,2(I2,'|'))" writes A once, and the later records use the group
// alone. Tabs move the position without erasing: after "  1.50", TL3 returns to column 4, and X
// replaces the point there to give "  1X50".
TEST_P(RuntimeFormatText, MatchesFortranOutput)
{
    const FormatCase& c = GetParam();
    std::string out;
    EXPECT_EQ(ftn::write_to_string(out, c.format, c.values), ftn::kOk);
    EXPECT_EQ(out, c.expected) << c.format;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(RuntimeFormats, RuntimeFormatText, ::testing::Values(
    // a report line format as the template loader builds it
    FormatCase{"(I2,' |',F7.3,' | ',F7.3,' | ',A1,' |',A6,'| |',A15,' |',A10,' |',A10,'   #Z 6 ')",
               {3, 1.25f, -0.5f, "x", "Feld", "Auflager", "frei", "fest"},
               " 3 |  1.250 |  -0.500 | x |  Feld| |       Auflager |      frei |      fest   #Z 6 "},
    FormatCase{"('max M   |',F11.2,'| |kNm  #Z2  ')", {1234.5f}, "max M   |    1234.50| |kNm  #Z2  "},
    FormatCase{"(3I3)", {1, 2, 3, 4, 5, 6, 7}, "  1  2  3\n  4  5  6\n  7"},
    FormatCase{"(A,2(I2,'|'))", {"x", 1, 2, 3, 4, 5}, "x 1| 2|\n 3| 4|\n 5|"},
    FormatCase{"(2(I3,:,','))", {1, 2, 3}, "  1,  2,\n  3"},
    FormatCase{"(T5,A,T2,A)", {"abc", "x"}, " x  abc"},
    FormatCase{"(A,3X,A,'|')", {"ab", "cd"}, "ab   cd|"},
    FormatCase{"('abc''d',I2)", {7}, "abc'd 7"},
    FormatCase{"(\"say \"\"hi\"\"\",I2)", {7}, "say \"hi\" 7"},
    FormatCase{"(I3/I3)", {1, 2}, "  1\n  2"},
    FormatCase{"(F6.2,TL3,A)", {1.5f, "X"}, "  1X50"},
    FormatCase{"(2X,A,TR2,A)", {"a", "b"}, "  a  b"},
    FormatCase{"(I3,2/,I3)", {1, 2}, "  1\n\n  2"},
    FormatCase{"('no items ',I3,' after')", {}, "no items "},
    FormatCase{"(1X,3(F5.1,1X))", {1.0f, 2.0f}, "   1.0   2.0"},
    FormatCase{"( i 3 , f 6 . 2 )", {5, 2.5f}, "  5  2.50"},  // blanks mean nothing
    FormatCase{"(F6.1)", {3}, "   3.0"}                       // an integer value for F
));
// clang-format on

TEST(RuntimeFormatErrors, MalformedFormatsAreRefused)
{
    // Most entries break one rule each, such as a missing parenthesis, a missing decimals part, a
    // zero repeat count, a minimum of digits above the width, or a repeat count before a colon or
    // a literal. The scale factor 1P, valid in Fortran, is refused here too.
    for (const char* bad : {"", "I5", "(I5", "(I5))", "(F5)", "(E8)", "(E8.0)", "(Q5)", "('open)", "(0I5)", "(I5.6)",
                            "(2:)", "(T0)", "(3'x')", "(A0)", "(I5,1P,E10.2)", "(I999999)"}) {
        std::string out = "untouched";
        const ftn::FormatArg args[] = {1};
        EXPECT_EQ(ftn::write_to_string(out, bad, args), ftn::kFormatError) << bad;
    }
}

TEST(RuntimeFormatErrors, ValueThatDoesNotSuitItsDescriptor)
{
    std::string out;
    EXPECT_EQ(ftn::write_string(out, "(I5)", 2.5f), ftn::kFormatError);
    EXPECT_EQ(ftn::write_string(out, "(F5.1)", "text"), ftn::kFormatError);
    EXPECT_EQ(ftn::write_string(out, "(A)", 3), ftn::kFormatError);
}

TEST(RuntimeFormatErrors, ReversionWithoutDataDescriptorDoesNotLoopForever)
{
    std::string out;
    // After the literal a value is still left, and another pass would use none of it; this has to
    // end with a status instead of repeating.
    EXPECT_EQ(ftn::write_string(out, "('x')", 1), ftn::kFormatError);
    // The I2 takes the 1, but reversion goes back to the group ('x'), which has no descriptor to
    // take the 2.
    EXPECT_EQ(ftn::write_string(out, "(I2,('x'))", 1, 2), ftn::kFormatError);
}

TEST(RuntimeFormatErrors, NestedRepeatsCannotRunAway)
{
    std::string out;
    // C++ has no arrays of length zero, so the empty argument list is a span of length 0 over one
    // unused element.
    const ftn::FormatArg none[1] = {0};
    // Four nested counts of 1000 ask for 10^12 columns, so the refusal must come before the
    // repeats are carried out.
    EXPECT_EQ(ftn::write_to_string(out, "(1000(1000(1000(1000X))))", std::span<const ftn::FormatArg>(none, 0)),
              ftn::kFormatError);
    EXPECT_EQ(ftn::write_string(out, "(I1,1000(1000(1000/)))", 1), ftn::kFormatError);  // a billion records
    // Each skip is accepted by itself; the eleven together make 1,099,989 columns. The limit is
    // met by the record's length, which is why the status differs from that of the nested repeats.
    EXPECT_EQ(ftn::write_string(
                  out, "(A,99999X,99999X,99999X,99999X,99999X,99999X,99999X,99999X,99999X,99999X,99999X,A)", "a", "b"),
              ftn::kEndOfRecord);  // a record of more than a million columns
}

TEST(RuntimeInternalWrite, FixedBufferIsBlankPadded)
{
    char line[12];
    // The '#' filling exposes columns that the write leaves alone: the two fields cover 9 of 12
    // columns, and the last three must become blanks.
    std::fill(std::begin(line), std::end(line), '#');
    EXPECT_EQ(ftn::write_buffer(line, sizeof line, "(I3,F6.2)", 7, 1.5f), ftn::kOk);
    EXPECT_EQ(std::string(line, sizeof line), "  7  1.50   ");
}

TEST(RuntimeInternalWrite, OutputLongerThanTheBufferIsEndOfRecord)
{
    char line[4];
    // The part that fits is stored even though the status reports an error.
    EXPECT_EQ(ftn::write_buffer(line, sizeof line, "(A)", "abcdef"), ftn::kEndOfRecord);
    EXPECT_EQ(std::string(line, sizeof line), "abcd");
    // The buffer is a single record, so the slash runs past its end. The first record is already
    // complete by then, padded with blanks.
    EXPECT_EQ(ftn::write_buffer(line, sizeof line, "(A/A)", "x", "y"), ftn::kEndOfFile);
    EXPECT_EQ(std::string(line, sizeof line), "x   ");
}

TEST(RuntimeInternalWrite, MalformedFormatLeavesTheBufferAlone)
{
    // Known contents show whether the buffer is touched: the format has to be refused before any
    // blank or digit is stored.
    char line[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(ftn::write_buffer(line, sizeof line, "(I3", 1), ftn::kFormatError);
    EXPECT_EQ(std::string(line, sizeof line), "abcd");
}

TEST(RuntimeInternalWrite, FixedTextArgumentsAndConvenienceForm)
{
    ftn::FixedText<8> name("Feld");
    // A without a width writes all eight characters of the text, padding included; A4 writes the
    // first four.
    EXPECT_EQ(ftn::format("(A,'|',A4,'|',I2)", name, name, 3), "Feld    |Feld| 3");
}

TEST(RuntimeEditFunctions, DirectCallsMatchTheDescriptors)
{
    EXPECT_EQ(ftn::edit_integer(5, 3), "  5");
    EXPECT_EQ(ftn::edit_integer(5, 3, 2), " 05");
    EXPECT_EQ(ftn::edit_fixed(-0.04, 5, 1), " -0.0");
    EXPECT_EQ(ftn::edit_exponent(12345.678, 12, 4), "  0.1235E+05");
    EXPECT_EQ(ftn::edit_text("ab", 4), "  ab");
    // The magnitude of the smallest long long does not fit in a long long, so a plain negation
    // would overflow. Width 0 means as many columns as needed, here 20.
    EXPECT_EQ(ftn::edit_integer(std::numeric_limits<long long>::min(), 0), "-9223372036854775808");
}

TEST(RuntimeEditFunctions, NumbersWrittenInPlaceAreTheEditFunctionsTexts)
{
    // A formatted write makes the I and F edits in its record; edit_integer and
    // edit_fixed make the same texts on their own: both must agree for every
    // width, minimum or decimals and sign.
    const long long values[] = {0,
                                5,
                                -5,
                                9,
                                10,
                                -10,
                                99999,
                                -99999,
                                100000,
                                123456,
                                -7000,
                                1000000,
                                -1000000,
                                std::numeric_limits<long long>::min(),
                                std::numeric_limits<long long>::max()};
    for (const long long v : values) {
        // Widths 19, 20 and 21 lie around the 20 characters of the smallest value, so the change
        // from stars to an exact fit and then to a leading blank is covered.
        for (const int width : {0, 1, 2, 3, 5, 6, 7, 19, 20, 21, 40, 41}) {
            // -1 stands for a descriptor without a minimum: width 5 gives "(I5)" with -1 and
            // "(I5.2)" with 2.
            for (const int min_digits : {-1, 0, 1, 2, 5, 7, 20, 40, 41}) {
                // Width 0 sets no such limit, so a minimum of 41 digits is still tried there.
                if (width > 0 && min_digits > width) continue;  // refused by the parse
                const std::string format = "(I" + std::to_string(width) +
                                           (min_digits < 0 ? std::string() : "." + std::to_string(min_digits)) + ")";
                std::string out;
                ASSERT_EQ(ftn::write_to_string(out, format, std::vector<ftn::FormatArg>{v}), ftn::kOk) << format;
                EXPECT_EQ(out, ftn::edit_integer(v, width, min_digits)) << format << " " << v;
            }
        }
    }
    // The F edit alike: its digits made two at a time, put with their blanks at once.
    const double reals[] = {0.0,  -0.0,       0.125,   -0.5, 2.5,   99.995, 1e11 + .5, -1234.5678,
                            1e-7, 123456.785, 9.99999, 0.05, -0.04, 1e13,   -1e-3,     4503599.125};
    for (const double x : reals) {
        for (const int width : {1, 2, 3, 4, 5, 8, 12, 20, 40}) {
            for (const int decimals : {0, 1, 2, 3, 9}) {
                const std::string format = "(F" + std::to_string(width) + "." + std::to_string(decimals) + ")";
                std::string out;
                // Unlike the minimum digits of I, decimals may exceed the width: F1.9 must be
                // accepted and give the same text both ways.
                ASSERT_EQ(ftn::write_to_string(out, format, std::vector<ftn::FormatArg>{x}), ftn::kOk) << format;
                EXPECT_EQ(out, ftn::edit_fixed(x, width, decimals)) << format << " " << x;
            }
        }
    }
    // Hand values: the minimum's zeros, a zero with minimum 0, a number too wide.
    EXPECT_EQ(ftn::format("(I6.4)", -42), " -0042");
    EXPECT_EQ(ftn::format("(I3.0,'|')", 0), "   |");
    EXPECT_EQ(ftn::format("(I3)", -1000), "***");
    EXPECT_EQ(ftn::format("(F9.3,'|')", -12.3456), "  -12.346|");
    EXPECT_EQ(ftn::format("(F5.1)", 99.96), "100.0");
}

// |x| rounded to d decimals, halves away from zero, from the exact decimal
// expansion of the double that the C library prints: the reference for F.
std::string ExactFixed(double x, int d)
{
    std::vector<char> buffer(1400);
    // A finite double has at most 1074 decimals, so 1100 show its value without rounding. The
    // largest value passed in, 1e22, has 23 whole digits and fits the buffer easily.
    std::snprintf(buffer.data(), buffer.size(), "%.1100f", std::fabs(x));
    const std::string exact(buffer.data());
    const std::size_t point = exact.find('.');
    // The digits are joined without the point so that a carry can run from the decimals into the
    // whole part.
    std::string digits = exact.substr(0, point) + exact.substr(point + 1, static_cast<std::size_t>(d));
    // Because the expansion is exact, the first dropped digit decides: 5 or more means at least a
    // half, which is rounded up in magnitude. For 9.9999999 with two decimals the digits 999 turn
    // to 000, a 1 goes in front, and the result is 10.00.
    if (exact[point + 1 + static_cast<std::size_t>(d)] >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    // The whole part is counted from the right, since a carry may have added a digit.
    const std::size_t whole = digits.size() - static_cast<std::size_t>(d);
    std::string out = digits.substr(0, whole) + "." + digits.substr(whole);
    // signbit also sees the sign of -0.0, and the sign of x is kept when the digits round to zero:
    // -1e-12 with two decimals gives -0.00.
    return std::signbit(x) ? "-" + out : out;
}

TEST(RuntimeEditFunctions, FixedRoundsTheExactValueHalvesAwayFromZero)
{
    // Exact halves (dyadic values), values just beside a half, decimals that
    // have no exact binary form, tiny and huge values.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.125,
                                  -0.125,
                                  2.5,
                                  0.5,
                                  1.005,
                                  2.675,
                                  0.045,
                                  1.0 / 3.0,
                                  123456.785,
                                  4.35,
                                  99.995,
                                  9.9999999,
                                  0.9999995,
                                  1e-7,
                                  -1e-12,
                                  5e-10,
                                  1e11 + .5,
                                  4503599.125,
                                  1e15 + 0.5,
                                  1.2345678e17,
                                  1e22,
                                  0.30000000000000004,
                                  0.49999999999999994,
                                  1.4999999999999998,
                                  2.5000000000000004};
    // These quotients are exact in binary. For an odd n the tenth decimal is a final 5, so
    // rounding to nine decimals meets an exact half.
    for (int n = -3000; n <= 3000; n += 7) values.push_back(n / 1024.0);
    std::uint64_t state = 12345;
    for (int i = 0; i < 400; ++i) {
        // The fixed start value gives the same sequence in each run; the unsigned arithmetic wraps
        // modulo 2^64, which is well defined.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The upper 53 bits fit a double exactly, so unit is at least 0 and below 1.
        const double unit = static_cast<double>(state >> 11) * 0x1p-53;
        // The power of ten runs from -3 to 8, which gives values of both signs with magnitudes up
        // to 5e7.
        values.push_back((unit - 0.5) * std::pow(10.0, static_cast<double>(i % 12) - 3.0));
        // Multiples of 0.0005 are the halves for three decimals; nextafter steps to a neighbouring
        // double, upwards for odd i and downwards for even i in most of the range below 1.
        values.push_back(std::nextafter(std::round(unit * 2000.0) / 2000.0, i % 2 ? 1.0 : -1.0));
    }
    // The optional zero before the point goes first when the field is too narrow or free.
    EXPECT_EQ(ftn::edit_fixed(0.5, 3, 2), ".50");
    EXPECT_EQ(ftn::edit_fixed(-0.5, 4, 2), "-.50");
    EXPECT_EQ(ftn::edit_fixed(-0.5, 5, 2), "-0.50");
    EXPECT_EQ(ftn::edit_fixed(0.25, 0, 2), ".25");
    EXPECT_EQ(ftn::edit_fixed(-0.004, 0, 2), "-.00");
    EXPECT_EQ(ftn::edit_fixed(3.0, 0, 0), "3.");
    EXPECT_EQ(ftn::edit_fixed(-2.5, 3, 0), "-3.");
    EXPECT_EQ(ftn::edit_fixed(12.345, 4, 2), "****");
    for (double x : values) {
        for (int d = 0; d <= 10; ++d) {
            // Width 60 leaves room for the longest text, 1e22 with ten decimals, so the zero
            // before the point stays as in the reference. The leading blanks are removed before
            // the comparison.
            std::string got = ftn::edit_fixed(x, 60, d);
            got.erase(0, got.find_first_not_of(' '));
            EXPECT_EQ(got, ExactFixed(x, d)) << std::hexfloat << x << " with " << d << " decimals";
        }
    }
}

TEST(RuntimeInternalWrite, TabsAndSkipsWriteIntoTheBuffer)
{
    char line[10];
    // T2 moves back to the 'b' and X replaces it; the 'c' after it stays part of the record.
    EXPECT_EQ(ftn::write_buffer(line, sizeof line, "(A,T2,A)", "abc", "X"), ftn::kOk);
    EXPECT_EQ(std::string(line, sizeof line), "aXc       ");
    // After 'b' in column 5 the position is 6; TL4 makes it 2, so "cd" fills two of the skipped
    // columns.
    EXPECT_EQ(ftn::write_buffer(line, sizeof line, "(A,3X,A,TL4,A)", "a", "b", "cd"), ftn::kOk);
    EXPECT_EQ(std::string(line, sizeof line), "acd b     ");
    // A tab past the end: what fits is written, the rest is end of record.
    EXPECT_EQ(ftn::write_buffer(line, sizeof line, "(A,T9,A)", "a", "xyz"), ftn::kEndOfRecord);
    EXPECT_EQ(std::string(line, sizeof line), "a       xy");
}

TEST(RuntimeInternalWrite, FormatTextChangedInPlaceIsReadAgain)
{
    // One buffer holds one format after the other: the parsed format kept for
    // the text must follow what the text says now.
    char format[] = "(I3)";
    char line[6];
    EXPECT_EQ(ftn::write_to_buffer(line, sizeof line, format, std::vector<ftn::FormatArg>{7}), ftn::kOk);
    EXPECT_EQ(std::string(line, sizeof line), "  7   ");
    // The address and the length of the format stay the same and its digit alone changes, so a
    // parsed format found by these two would still write three columns.
    format[2] = '5';
    EXPECT_EQ(ftn::write_to_buffer(line, sizeof line, format, std::vector<ftn::FormatArg>{7}), ftn::kOk);
    EXPECT_EQ(std::string(line, sizeof line), "    7 ");
}

TEST(RuntimeInternalWrite, BlanksAfterAFormatMeanNothing)
{
    // A report line's format stands in a buffer padded with blanks; a literal
    // left open stays an error however many blanks follow it, and the blanks
    // within a literal stay part of it.
    const std::string padding(500, ' ');
    // Valid and malformed formats are mixed on purpose: padding must change neither the result of
    // the one kind nor the status of the other.
    for (const std::string format :
         {"(I3,' | ',F6.2,' |')", "('a  ',I2,'  ')", "(I3)\t\r\n ", "('open", "('open''", "('x'' ',I2)", " (I2)",
          "(I2,", "('open)", "(I2,')')", "(I2,'))", "(I2))", "(I2,(I1))", "()"}) {
        std::vector<ftn::FormatArg> args{4, 1.25};
        char plain[24];
        char padded[24];
        // The write without padding supplies the expected status and text for the padded variants
        // below.
        const int plain_status = ftn::write_to_buffer(plain, sizeof plain, format, args);
        for (const std::string& tail : {std::string(" "), std::string(" \t"), std::string(7, ' '), padding}) {
            // The blanks after the format, and before the parenthesis that ends it.
            std::vector<std::string> padded_formats{format + tail};
            // In "('open)" the last parenthesis belongs to the literal, so the blanks land inside
            // it and the literal must still count as open.
            if (format.back() == ')') padded_formats.push_back(format.substr(0, format.size() - 1) + tail + ")");
            for (const std::string& padded_format : padded_formats) {
                // Filling the buffer again keeps the text of the previous round from passing as
                // the result of this one.
                std::fill(std::begin(padded), std::end(padded), '#');
                EXPECT_EQ(ftn::write_to_buffer(padded, sizeof padded, padded_format, args), plain_status) << format;
                if (plain_status == ftn::kOk) {
                    EXPECT_EQ(std::string(padded, sizeof padded), std::string(plain, sizeof plain)) << format;
                }
            }
        }
    }
    char line[12];
    // The two blanks inside 'a  ' are output and those after the closing parenthesis are not: "a
    // ", " 4" and two blanks, then padding.
    EXPECT_EQ(ftn::write_to_buffer(line, sizeof line, "('a  ',I2,'  ')" + padding, std::vector<ftn::FormatArg>{4}),
              ftn::kOk);
    EXPECT_EQ(std::string(line, sizeof line), "a   4       ");
    EXPECT_EQ(ftn::write_to_buffer(line, sizeof line, "('open" + padding, std::vector<ftn::FormatArg>{4}),
              ftn::kFormatError);
    // A tab that nothing follows leaves the text already written as it is, even with blanks
    // between its number and the closing parenthesis.
    EXPECT_EQ(ftn::write_to_buffer(line, sizeof line, "('a ',I2,T2" + padding + ")", std::vector<ftn::FormatArg>{4}),
              ftn::kOk);
    EXPECT_EQ(std::string(line, sizeof line), "a  4        ");
    // The first parenthesis after I2 is literal text; the one behind the padding ends the format.
    EXPECT_EQ(ftn::write_to_buffer(line, sizeof line, "(I2,') ' " + padding + ")", std::vector<ftn::FormatArg>{4}),
              ftn::kOk);
    EXPECT_EQ(std::string(line, sizeof line), " 4)         ");
}

TEST(RuntimeListOutput, ValuesSeparatedByBlanks)
{
    // Each value gets one blank in front, the first one included, and takes just the columns it
    // needs.
    const ftn::FormatArg args[] = {5, "abc", 2.5};
    EXPECT_EQ(ftn::list_line(args), " 5 abc 2.5");
}

}  // namespace
