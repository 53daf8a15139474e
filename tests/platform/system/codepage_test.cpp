// Code page 1252 <-> UTF-8 against the published table of the code page:
// 0x00-0x7F ASCII, 0xA0-0xFF the characters U+00A0-U+00FF, 0x80-0x9F the 27
// characters below, 0x81, 0x8D, 0x8F, 0x90 and 0x9D without a character.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "marked_texts.h"
#include "system.h"

namespace {

struct HighByte {
    unsigned char code;
    const char* utf8;
};

// Bytes 0x80-0x9F that have a character (the UTF-8 of each written out).
constexpr HighByte kHighBytes[] = {
    {0x80, "\xE2\x82\xAC"},  // U+20AC euro sign
    {0x82, "\xE2\x80\x9A"},  // U+201A single low-9 quotation mark
    {0x83, "\xC6\x92"},      // U+0192 f with hook
    {0x84, "\xE2\x80\x9E"},  // U+201E double low-9 quotation mark
    {0x85, "\xE2\x80\xA6"},  // U+2026 horizontal ellipsis
    {0x86, "\xE2\x80\xA0"},  // U+2020 dagger
    {0x87, "\xE2\x80\xA1"},  // U+2021 double dagger
    {0x88, "\xCB\x86"},      // U+02C6 modifier circumflex
    {0x89, "\xE2\x80\xB0"},  // U+2030 per mille sign
    {0x8A, "\xC5\xA0"},      // U+0160 S with caron
    {0x8B, "\xE2\x80\xB9"},  // U+2039 single left angle quotation mark
    {0x8C, "\xC5\x92"},      // U+0152 ligature OE
    {0x8E, "\xC5\xBD"},      // U+017D Z with caron
    {0x91, "\xE2\x80\x98"},  // U+2018 left single quotation mark
    {0x92, "\xE2\x80\x99"},  // U+2019 right single quotation mark
    {0x93, "\xE2\x80\x9C"},  // U+201C left double quotation mark
    {0x94, "\xE2\x80\x9D"},  // U+201D right double quotation mark
    {0x95, "\xE2\x80\xA2"},  // U+2022 bullet
    {0x96, "\xE2\x80\x93"},  // U+2013 en dash
    {0x97, "\xE2\x80\x94"},  // U+2014 em dash
    {0x98, "\xCB\x9C"},      // U+02DC small tilde
    {0x99, "\xE2\x84\xA2"},  // U+2122 trade mark sign
    {0x9A, "\xC5\xA1"},      // U+0161 s with caron
    {0x9B, "\xE2\x80\xBA"},  // U+203A single right angle quotation mark
    {0x9C, "\xC5\x93"},      // U+0153 ligature oe
    {0x9E, "\xC5\xBE"},      // U+017E z with caron
    {0x9F, "\xC5\xB8"},      // U+0178 Y with diaeresis
};

constexpr unsigned char kUndefinedBytes[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

std::string byte_text(unsigned b) { return std::string(1, static_cast<char>(b)); }

TEST(CodePage, EveryByteOfTheTableBothWays)
{
    for (const HighByte& h : kHighBytes) {
        SCOPED_TRACE(h.code);
        EXPECT_EQ(sys::cp1252_to_utf8(byte_text(h.code)), h.utf8);
        EXPECT_EQ(sys::utf8_to_cp1252(h.utf8), byte_text(h.code));
    }
    for (unsigned b = 0; b < 0x80; ++b) {
        EXPECT_EQ(sys::cp1252_to_utf8(byte_text(b)), byte_text(b));
        EXPECT_EQ(sys::utf8_to_cp1252(byte_text(b)), byte_text(b));
    }
    // 0xA0-0xFF: U+00A0-U+00FF, two bytes 110000xx 10xxxxxx.
    for (unsigned b = 0xA0; b <= 0xFF; ++b) {
        SCOPED_TRACE(b);
        const std::string utf8 = byte_text(0xC0 | (b >> 6)) + byte_text(0x80 | (b & 0x3F));
        EXPECT_EQ(sys::cp1252_to_utf8(byte_text(b)), utf8);
        EXPECT_EQ(sys::utf8_to_cp1252(utf8), byte_text(b));
    }
    EXPECT_EQ(sys::cp1252_to_utf8("\xC4\x80"), "\xC3\x84\xE2\x82\xAC");  // "Ä€"
    EXPECT_EQ(sys::utf8_to_cp1252("\xC3\x84\xE2\x82\xAC"), "\xC4\x80");
    EXPECT_EQ(sys::cp1252_to_utf8(""), "");
    EXPECT_EQ(sys::utf8_to_cp1252(""), "");
}

TEST(CodePage, BytesWithoutACharacterBecomeTheReplacement)
{
    for (unsigned char b : kUndefinedBytes) {
        SCOPED_TRACE(b);
        EXPECT_EQ(sys::cp1252_to_utf8("a" + byte_text(b) + "z"), "a\xEF\xBF\xBDz");  // U+FFFD
        EXPECT_EQ(sys::cp1252_to_utf8("a" + byte_text(b) + "z", "?"), "a?z");
        // As UTF-8 they are lone continuation bytes.
        EXPECT_EQ(sys::utf8_to_cp1252(byte_text(b)), "?");
    }
}

// What one replacement stands for: a character without a code or a single
// byte (by character), or a lead byte with its continuation bytes and the
// whole of a sequence cut off by the end of the text (by sequence).
struct RefusalCase {
    const char* name;
    std::string utf8;
    std::string by_character;
    std::string by_sequence;
};

TEST(CodePage, WhatOneReplacementStandsFor)
{
    const RefusalCase cases[] = {
        {"lone continuation byte", "x\x80y", "x?y", "x?y"},
        {"3-byte sequence cut at the end", "x\xE2\x82", "x??", "x?"},
        {"3-byte sequence cut inside", "x\xE2\x82y", "x??y", "x??y"},
        {"2-byte sequence cut at the end", "x\xC3", "x?", "x?"},
        {"CJK character U+4E2D",
         "a\xE4\xB8\xAD"
         "b",
         "a?b", "a?b"},
        {"A with macron U+0100", "\xC4\x80", "?", "?"},
        {"4-byte character U+1F600", "\xF0\x9F\x98\x80!", "?!", "?!"},
        {"surrogate U+D800 as three bytes", "\xED\xA0\x80z", "???z", "?z"},
        {"overlong two-byte slash", "\xC0\xAFz", "??z", "??z"},
        {"overlong three-byte slash", "\xE0\x80\xAFz", "???z", "?z"},
        {"past U+10FFFF", "\xF4\x90\x80\x80z", "????z", "?z"},
        {"lead byte 0xF5", "\xF5\x80\x80\x80", "????", "????"},
        {"five-byte form cut at the end", "z\xF8\x88\x80", "z???", "z?"},
        {"lead 0xFE", "\xFE\x80", "??", "??"},
        {"language tag U+E0001 left out", "a\xF3\xA0\x80\x81z", "az", "az"},
        {"plain ASCII", "Feld 1", "Feld 1", "Feld 1"},
        {"empty", "", "", ""},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sys::utf8_to_cp1252(c.utf8), c.by_character);
        EXPECT_EQ(sys::utf8_to_cp1252(c.utf8, '?', sys::Utf8Refusal::BySequence), c.by_sequence);
    }
    EXPECT_EQ(sys::utf8_to_cp1252("a\xE2\x86\x92z\x80", '#'), "a#z#");  // arrow U+2192
}

// ASCII goes over a stretch at a time (eight bytes a step): what stands
// behind a stretch of any length converts as it does alone, and a stretch
// behind it stays as it is.
TEST(CodePage, AsciiStretchesOfEveryLengthAroundOtherBytes)
{
    const std::string refused[] = {
        "\x80",     "\xE2\x82y", "\xC4\x80",      "\xF0\x9F\x98\x80", "\xED\xA0\x80", "\xC0\xAF",     "\xF5\x80",
        "\xE2\x82", "\xC3",      "z\xF8\x88\x80", "\xF3\xA0\x80\x81", "\xC3\xA4",     "\xE2\x82\xAC", "\xFE\x80"};
    for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 40u}) {
        std::string ascii;
        for (std::size_t i = 0; i < length; ++i) ascii += static_cast<char>(0x01 + (i * 37) % 0x7F);
        SCOPED_TRACE(length);
        for (const std::string& r : refused) {
            for (const auto refusal : {sys::Utf8Refusal::ByCharacter, sys::Utf8Refusal::BySequence})
                EXPECT_EQ(sys::utf8_to_cp1252(ascii + r, '?', refusal), ascii + sys::utf8_to_cp1252(r, '?', refusal));
            EXPECT_EQ(sys::cp1252_to_utf8(ascii + r, "?"), ascii + sys::cp1252_to_utf8(r, "?"));
            EXPECT_EQ(sys::cp1252_to_utf8(r + ascii, "?"), sys::cp1252_to_utf8(r, "?") + ascii);
        }
        EXPECT_EQ(sys::utf8_to_cp1252(ascii + "\xC3\xA4" + ascii), ascii + "\xE4" + ascii);
        EXPECT_EQ(sys::utf8_to_cp1252(ascii + "\x80" + ascii), ascii + "?" + ascii);
        if (length > 0) {  // a sequence cut off inside the text, not by its end
            EXPECT_EQ(sys::utf8_to_cp1252(ascii + "\xE2\x82" + ascii, '?', sys::Utf8Refusal::BySequence),
                      ascii + "??" + ascii);
        }
        EXPECT_EQ(sys::cp1252_to_utf8(ascii), ascii);
        EXPECT_EQ(sys::utf8_to_cp1252(ascii), ascii);
    }
}

TEST(CodePage, LongTextsConvertWhole)
{
    std::string utf8;
    for (int i = 0; i < 1000; ++i) utf8 += "\xE2\x82\xAC\xC3\xA4";  // "€ä"
    const std::string cp = sys::utf8_to_cp1252(utf8);
    ASSERT_EQ(cp.size(), 2000u);
    EXPECT_EQ(cp.substr(0, 4), "\x80\xE4\x80\xE4");
    EXPECT_EQ(sys::cp1252_to_utf8(cp), utf8);
}

TEST(CodePage, ValidUtf8)
{
    EXPECT_TRUE(sys::is_valid_utf8(""));
    EXPECT_TRUE(sys::is_valid_utf8("Feld"));
    EXPECT_TRUE(sys::is_valid_utf8("\xC3\x84\xE2\x82\xAC\xF0\x9F\x98\x80"));
    EXPECT_TRUE(sys::is_valid_utf8("\xF4\x8F\xBF\xBF"));  // U+10FFFF
    EXPECT_FALSE(sys::is_valid_utf8("\xC4\x80\x80"));     // code page bytes
    EXPECT_FALSE(sys::is_valid_utf8("\xE2\x82"));
    EXPECT_FALSE(sys::is_valid_utf8("\xED\xA0\x80"));
    EXPECT_FALSE(sys::is_valid_utf8("\xE0\x80\xAF"));
    EXPECT_FALSE(sys::is_valid_utf8("\xF4\x90\x80\x80"));
    EXPECT_FALSE(sys::is_valid_utf8("\xC0\xAF"));
}

}  // namespace

TEST(MarkedTexts, TheMarksAreTheControlCharactersNoTextKeeps)
{
    // Every control character but NUL, tab, line feed, vertical tab, form
    // feed, carriage return, SUB and ESC; no other byte.
    const std::string kept("\x00\t\n\x0b\x0c\r\x1a\x1b", 8);
    int marks = 0;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        EXPECT_EQ(sys::is_lost_character_mark(c), b < 0x20 && kept.find(c) == std::string::npos) << b;
        marks += sys::is_lost_character_mark(c);
    }
    EXPECT_EQ(marks, 24);
}

// Texts beyond the code page keep apart in their code page forms: each lost
// character one mark (the form as long as the code page's), the same text the
// same form, two texts of the same "?" form two forms, and no form holds
// another's beginning up to its first mark (three characters at least), so a
// text cut short behind that still names its original alone.
TEST(MarkedTexts, TextsBeyondTheCodePageKeepApart)
{
    sys::MarkedTexts texts;
    const struct {
        const char* utf8;
        std::size_t length;  // of the code page form
    } cases[] = {
        {"\u6771\u4eac", 2},       // both characters lost
        {"\u5927\u962a", 2},       // the same "??" as the one before
        {"\u6771", 1},             // the first one's first character alone
        {"Last \u6771\u4eac", 7},  // a kept beginning before the marks
        {"Last \u5927\u962a", 7},  // the same beginning, another text
        {"\u03a9\u03bc\u03ad\u03b3\u03b1", 5},
        {"Tr\u00e4ger \u03a9", 8},  // code page characters kept as they are
        {"Steuer\x01zeichen", 14},  // a typed mark byte is marked too
    };
    std::vector<std::string> forms;
    for (const auto& c : cases) {
        const sys::MarkedTexts::Form form = texts.form_of(c.utf8);
        EXPECT_TRUE(form.marked) << c.utf8;
        EXPECT_EQ(form.cp1252.size(), c.length) << c.utf8;
        EXPECT_EQ(form.cp1252.find('?'), std::string::npos) << c.utf8;
        forms.push_back(form.cp1252);
    }
    EXPECT_EQ(texts.form_of("Tr\u00e4ger \u03a9").cp1252.substr(0, 7), "Tr\xe4ger ");
    for (std::size_t i = 0; i < forms.size(); ++i) {
        EXPECT_EQ(texts.form_of(cases[i].utf8).cp1252, forms[i]) << "the same text, another form";
        // The key: up to the first mark, at least the first three characters.
        const std::string& a = forms[i];
        const auto mark = std::find_if(a.begin(), a.end(), sys::is_lost_character_mark);
        const std::string key = a.substr(0, std::max<std::size_t>(static_cast<std::size_t>(mark - a.begin()) + 1, 3));
        for (std::size_t j = 0; j < forms.size(); ++j) {
            if (j != i) {
                EXPECT_EQ(forms[j].find(key), std::string::npos) << cases[i].utf8 << " in " << cases[j].utf8;
            }
        }
    }
    // A text the code page holds whole is its own form, unmarked.
    const sys::MarkedTexts::Form plain = texts.form_of("St\u00fctze B");
    EXPECT_FALSE(plain.marked);
    EXPECT_EQ(plain.cp1252, "St\xfctze B");
    // Once every mark is a text of one character, another such text keeps the
    // code page's "?"; a forgotten run starts afresh.
    for (char32_t c = 0x4E00; c < 0x4E00 + 64; ++c) {
        std::string one;
        one += static_cast<char>(0xE0 | (c >> 12));
        one += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        one += static_cast<char>(0x80 | (c & 0x3F));
        texts.form_of(one);
    }
    const sys::MarkedTexts::Form crowded = texts.form_of("\u4f60");
    EXPECT_FALSE(crowded.marked);
    EXPECT_EQ(crowded.cp1252, "?");
    texts.clear();
    EXPECT_TRUE(texts.form_of("\u4f60").marked);
    // A run keeps 1024 texts apart; a document's further texts keep "?".
    texts.clear();
    for (int k = 1; k <= 1024; ++k) EXPECT_TRUE(texts.form_of("Last " + std::to_string(k) + " \u03a9").marked) << k;
    EXPECT_EQ(texts.form_of("Last 1025 \u03a9").cp1252, "Last 1025 ?");
    EXPECT_TRUE(texts.form_of("Last 7 \u03a9").marked);
}
