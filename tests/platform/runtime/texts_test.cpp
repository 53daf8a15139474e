// Blank-padded texts, code page 1252 conversion, dates and the elementary
// functions.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "ftnrt.h"
#include "marked_texts.h"
#include "system.h"

namespace {

TEST(RuntimeFixedTexts, BlankPaddedComparison)
{
    EXPECT_TRUE(ftn::text_equal("AB", "AB  "));
    EXPECT_TRUE(ftn::text_equal("", "   "));
    EXPECT_FALSE(ftn::text_equal("AB", "ABC"));
    EXPECT_GT(ftn::text_compare("AB", "AB\x01"), 0);
    EXPECT_LT(ftn::text_compare("AB", "ABC"), 0);
    // Bytes compare unsigned: code page 1252 letters sort after ASCII.
    EXPECT_GT(ftn::text_compare("\xE4", "z"), 0);

    ftn::FixedText<6> a("Feld");
    ftn::FixedText<10> b("Feld");
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == "Feld");
    EXPECT_TRUE(a == std::string_view("Feld      "));
    EXPECT_FALSE(a == "Feld2");
}

TEST(RuntimeFixedTexts, AssignCutsOrPads)
{
    ftn::FixedText<4> t("abcdef");
    EXPECT_EQ(t.view(), "abcd");
    t = "x";
    EXPECT_EQ(t.view(), "x   ");
    ftn::FixedText<2> short_text;
    short_text = t;
    EXPECT_EQ(short_text.view(), "x ");
    char raw[5];
    ftn::text_assign(raw, "12");
    EXPECT_EQ(std::string(raw, 5), "12   ");
    // A source that is a part of the target.
    char overlap[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    ftn::text_assign(overlap, std::string_view(overlap + 2, 3));
    EXPECT_EQ(std::string(overlap, 6), "cde   ");
}

TEST(RuntimeFixedTexts, LengthsIndexAndSubstrings)
{
    EXPECT_EQ(ftn::len_trim("ab  "), 2u);
    EXPECT_EQ(ftn::len_trim("    "), 0u);
    EXPECT_EQ(ftn::len_trim(""), 0u);
    EXPECT_EQ(ftn::len_trim(" a\t"), 3u);  // only blanks are trailing filler
    // Long paddings, a tab or a zero byte among them ending the text there.
    EXPECT_EQ(ftn::len_trim("a" + std::string(23, ' ')), 1u);
    EXPECT_EQ(ftn::len_trim(std::string(17, ' ')), 0u);
    EXPECT_EQ(ftn::len_trim("ab" + std::string(6, ' ') + '\t' + std::string(16, ' ')), 9u);
    EXPECT_EQ(ftn::len_trim(std::string(1, '\0') + std::string(15, ' ')), 1u);
    EXPECT_EQ(ftn::trimmed("ab  "), "ab");

    EXPECT_EQ(ftn::text_index("/A=12/B=X/", "B="), 7u);
    EXPECT_EQ(ftn::text_index("/A=12/B=X/", "/", true), 10u);
    EXPECT_EQ(ftn::text_index("abc", "x"), 0u);
    EXPECT_EQ(ftn::text_index("abc", ""), 1u);
    EXPECT_EQ(ftn::text_index("abc", "", true), 4u);

    ftn::FixedText<8> t("Auflager");
    EXPECT_EQ(t.sub(1, 4), "Aufl");
    EXPECT_EQ(t.sub(7, 20), "er");
    EXPECT_EQ(t.sub(5, 4), "");
    EXPECT_EQ(t.at(1), 'A');
    EXPECT_EQ(t.index("lag"), 4u);
    EXPECT_EQ(ftn::FixedText<5>().len_trim(), 0u);
    EXPECT_TRUE(ftn::FixedText<5>().blank());
    EXPECT_EQ(ftn::FixedText<5>("ab").str(), "ab");
}

TEST(RuntimeFixedTexts, ConcatenationAndAdjustment)
{
    ftn::FixedText<12> name;
    ftn::text_concat(name.span(), {ftn::trimmed("Datei   "), ".", "kvc"});
    EXPECT_EQ(name.view(), "Datei.kvc   ");
    ftn::text_concat(name.span(), {"0123456789", "abcdef"});
    EXPECT_EQ(name.view(), "0123456789ab");
    // Parts taken from the target itself.
    ftn::FixedText<8> self("ab");
    ftn::text_concat(self.span(), {self.trimmed(), self.trimmed()});
    EXPECT_EQ(self.view(), "abab    ");

    char left[6] = {' ', ' ', 'a', 'b', ' ', ' '};
    ftn::text_adjustl(left);
    EXPECT_EQ(std::string(left, 6), "ab    ");
    ftn::text_adjustr(left);
    EXPECT_EQ(std::string(left, 6), "    ab");
}

TEST(RuntimeCodePage, ConvertsBothWays)
{
    // Euro sign 0x80, a-umlaut 0xE4, sharp s 0xDF, degree 0xB0, superscript two 0xB2.
    const std::string cp = "\x80 \xE4\xDF \xB0 m\xB2";
    const std::string utf8 = "\xE2\x82\xAC \xC3\xA4\xC3\x9F \xC2\xB0 m\xC2\xB2";
    EXPECT_EQ(ftn::cp1252_to_utf8(cp), utf8);
    EXPECT_EQ(ftn::utf8_to_cp1252(utf8), cp);
    EXPECT_EQ(ftn::cp1252_to_utf8("Feld 1"), "Feld 1");
    EXPECT_EQ(ftn::cp1252_to_utf8(""), "");
}

TEST(RuntimeCodePage, WhatCannotBeConvertedBecomesAQuestionMark)
{
    // 0x81 is undefined in code page 1252.
    EXPECT_EQ(ftn::cp1252_to_utf8("a\x81z"), "a?z");
    // So does the mark of a position's character beyond the code page, in a
    // message or a text written to the document (only the report restores it).
    EXPECT_EQ(ftn::cp1252_to_utf8("a\x01z\x1f"), "a?z?");
    // A CJK character and a Greek alpha have no place in code page 1252.
    EXPECT_EQ(ftn::utf8_to_cp1252("a\xE4\xB8\xAD"
                                  "b\xCE\xB1"
                                  "c"),
              "a?b?c");
    // Malformed UTF-8: a lone continuation byte, a truncated sequence at the end.
    EXPECT_EQ(ftn::utf8_to_cp1252("x\x80y"), "x?y");
    EXPECT_EQ(ftn::utf8_to_cp1252("x\xE2\x82"), "x?");
    // One '?' for a lead byte with its continuation bytes, even when they
    // form no character: a surrogate, an overlong form.
    EXPECT_EQ(ftn::utf8_to_cp1252("\xED\xA0\x80z"), "?z");
    EXPECT_EQ(ftn::utf8_to_cp1252("\xE0\x80\xAFz"), "?z");
    EXPECT_EQ(ftn::utf8_to_cp1252("x\xE2\x82y"), "x??y");
    // A long text that grows while it is converted.
    const std::string many(5000, '\x80');
    EXPECT_EQ(ftn::cp1252_to_utf8(many).size(), 15000u);
}

TEST(RuntimeCodePage, EveryByteConvertsAloneAndAmongOthers)
{
    // Each of the 256 bytes alone and in a text: what the system's table makes
    // of it, with '?' for the marks of characters beyond the code page.
    std::string all;
    std::string expected_all;
    for (int c = 0; c < 256; ++c) {
        const std::string byte(1, static_cast<char>(c));
        const std::string expected = sys::is_lost_character_mark(byte[0]) ? "?" : sys::cp1252_to_utf8(byte, "?");
        EXPECT_EQ(ftn::cp1252_to_utf8(byte), expected) << "byte " << c;
        all += byte;
        expected_all += expected;
    }
    EXPECT_EQ(ftn::cp1252_to_utf8(all), expected_all);
}

TEST(RuntimeDateTime, KnownInstants)
{
    const ftn::DateTime epoch = ftn::date_time_at(0, false);
    EXPECT_EQ(epoch.year, 1970);
    EXPECT_EQ(epoch.month, 1);
    EXPECT_EQ(epoch.day, 1);
    EXPECT_EQ(epoch.hour, 0);
    // 1 700 000 000 s after the epoch is 2023-11-14 22:13:20 UTC.
    const ftn::DateTime t = ftn::date_time_at(1700000000123LL, false);
    EXPECT_EQ(t.year, 2023);
    EXPECT_EQ(t.month, 11);
    EXPECT_EQ(t.day, 14);
    EXPECT_EQ(t.hour, 22);
    EXPECT_EQ(t.minute, 13);
    EXPECT_EQ(t.second, 20);
    EXPECT_EQ(t.millisecond, 123);
    // Before the epoch the milliseconds stay positive.
    const ftn::DateTime before = ftn::date_time_at(-1, false);
    EXPECT_EQ(before.year, 1969);
    EXPECT_EQ(before.second, 59);
    EXPECT_EQ(before.millisecond, 999);
    const ftn::DateTime now = ftn::now_utc();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.millisecond, 999);
}

TEST(RuntimeElementary, FortranIntrinsics)
{
    EXPECT_EQ(ftn::nint(2.5), 3);
    EXPECT_EQ(ftn::nint(-2.5), -3);
    EXPECT_EQ(ftn::nint(2.4999), 2);
    EXPECT_EQ(ftn::nint(NAN), 0);
    EXPECT_EQ(ftn::nint(1e300), INT_MAX);
    EXPECT_EQ(ftn::nint(-1e300), INT_MIN);
    EXPECT_EQ(ftn::anint(-0.5), -1.0);
    EXPECT_EQ(ftn::sign(3.0, -1.0), -3.0);
    EXPECT_EQ(ftn::sign(-3.0, 0.0), 3.0);
    EXPECT_EQ(ftn::sign(-3.0, -0.0), 3.0);
    EXPECT_EQ(ftn::isign(INT_MIN, 1), INT_MAX);
    EXPECT_EQ(ftn::isign(4, -2), -4);
    EXPECT_EQ(ftn::mod(-7, 3), -1);
    EXPECT_EQ(ftn::mod(7, -3), 1);
    EXPECT_EQ(ftn::mod(7, 0), 0);
    EXPECT_EQ(ftn::mod(INT_MIN, -1), 0);
    EXPECT_DOUBLE_EQ(ftn::amod(-7.5, 2.0), -1.5);
}

}  // namespace
