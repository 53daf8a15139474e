// Chapter annotations, footnotes of taken-over loads and quick-mode texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "annotations.h"
#include "frame_test_support.h"
#include "ftnrt.h"
#include "kvrdom.h"
#include "quickies.h"
#include "report.h"
#include "session.h"

using namespace frametest;

// FrameAnnotations are written into an open report; the test reads the report file.
class FrameAnnotations : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = std::make_unique<ScopedSettings>(folder);
        doc = MakePosition();
        input = KVDOM_FindFirstChild(KVDOM_GetRootElement(doc), "input");
        annotations = KVDOM_AddChildElement(input, "annotations");
        report = folder.file("pos.rtf");
        kvr_host_reset();
        kvr_host_set_position(folder.file("pos.kvx").c_str(), nullptr);
        SITZUNG.noOutput = 0;
        RTF_INIT2(-1, 0, 1, 1, "Lintr5", nullptr);
        RTF_OPEN_2005(doc, 1, std::string(72, ' '), 0, "Lintrdw", report, "", 0);
        ASSERT_GT(RTFZUSTAND.open_status, 0);
        reset_annotations();
    }
    void TearDown() override
    {
        KVDOM_CloseDoc(doc);
        kvr_host_reset();
    }
    // Closes the report and gives its text.
    std::string Report()
    {
        RTF_CLOSE(0);
        return ReadFile(report);
    }
    int CountParagraphEnds(const std::string& rtf, const std::string& after, const std::string& before)
    {
        std::size_t a = rtf.find(after), b = rtf.find(before);
        std::string between = rtf.substr(a + after.size(), b - a - after.size());
        int n = 0;
        for (std::size_t p = between.find("\\par"); p != std::string::npos; p = between.find("\\par", p + 1))
            if (between.compare(p, 5, "\\pard") != 0) ++n;
        return n;
    }

    TestFolder folder;
    std::unique_ptr<ScopedSettings> settings;
    int32_t doc = 0, input = 0, annotations = 0;
    std::string report;
};

TEST_F(FrameAnnotations, ShortOrMissingTextsWriteNothing)
{
    KVDOM_SetString(annotations, "steu", "x");          // one character
    KVDOM_SetString(annotations, "syst", "A\xc3\xa4");  // A and an umlaut: counts as one
    KVDOM_SetString(annotations, "last", "   ");
    IR_ABSC(0, "MARK1");
    for (const char* key : {"steu", "syst", "last", "quer", "resu"}) ANNOTATE_WRITE_2005(input, key, 1, 0);
    IR_ABSC(0, "MARK2");
    std::string rtf = Report();
    EXPECT_EQ(CountParagraphEnds(rtf, "MARK1", "MARK2"), 1);  // only the marker's own paragraph end
}

TEST_F(FrameAnnotations, TextIsWrittenWithItsParagraphEnds)
{
    KVDOM_SetString(annotations, "var", "ab");
    KVDOM_SetString(annotations, "quer", "Querschnitt am Auflager B ");
    IR_ABSC(0, "MARK1");
    ANNOTATE_WRITE_2005(input, "var   ", 1, 0);  // trailing blanks of the key are ignored
    IR_ABSC(0, "MARK2");
    ANNOTATE_WRITE_2005(input, "quer", 2, 1);
    IR_ABSC(0, "MARK3");
    std::string rtf = Report();
    EXPECT_EQ(CountParagraphEnds(rtf, "MARK1", "MARK2"), 1 + 1 + 1);  // 1 before, the text's own, MARK1's
    EXPECT_NE(rtf.find("ab"), std::string::npos);
    EXPECT_NE(rtf.find("Querschnitt am Auflager B"), std::string::npos);
    EXPECT_EQ(CountParagraphEnds(rtf, "MARK2", "MARK3"), 1 + 2 + 1 + 1);
}

TEST_F(FrameAnnotations, OutputOffReadsButWritesNothing)
{
    KVDOM_SetString(annotations, "steu", "Steuerwerte");
    SITZUNG.noOutput = 1;
    ANNOTATE_WRITE_2005(input, "steu", 1, 0);
    SITZUNG.noOutput = 0;
    EXPECT_EQ(Report().find("Steuerwerte"), std::string::npos);
}

TEST_F(FrameAnnotations, ZandorVariantReadsTheElementItselfAndTrims)
{
    KVDOM_SetString(annotations, "syst", "System\xc3\xa4  ");
    ANNOTATE_WRITE_2005_ZANDOR(annotations, "syst", 0, 0);
    std::string rtf = Report();
    EXPECT_NE(rtf.find("System"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("System\xe4"), std::string::npos) << rtf;  // the umlaut at the end is left out
    EXPECT_EQ(rtf.find("System\\'e4"), std::string::npos) << rtf;
}

TEST_F(FrameAnnotations, KeyedStoreFromAnnotationLines)
{
    for (const char* line : {"LUDA 1", "SYST Text", "quer", "TRAMO x", "1abc"}) ANNOTATE_READ(line);
    ASSERT_EQ(ANMERKUNGEN.count, 2);
    EXPECT_EQ(std::string(ANMERKUNGEN.key[0].data(), 4), "SYST");
    EXPECT_EQ(std::string(ANMERKUNGEN.key[1].data(), 4), "quer");
    ANNOTATE_READ(";erste Zeile");
    ANNOTATE_READ(";zweite Zeile");
    IR_ABSC(0, "MARK1");
    ANNOTATE_WRITE("QUER", 1, 0);
    ANNOTATE_WRITE("SYST", 1, 0);  // blank text: nothing
    IR_ABSC(0, "MARK2");
    std::string rtf = Report();
    EXPECT_NE(rtf.find("erste Zeile\\par\\pard\r\n zweite Zeile"), std::string::npos) << rtf;
    EXPECT_EQ(CountParagraphEnds(rtf, "MARK1", "MARK2"), 1 + 1 + 1 + 1);  // incl. the joined line's \par
}

TEST_F(FrameAnnotations, UserTextIsEscapedButJoinedLinesKeepTheirParagraphs)
{
    KVDOM_SetString(annotations, "quer", "Steg {b} \\par | #Z9");
    ANNOTATE_WRITE_2005(input, "quer", 1, 0);
    ANNOTATE_READ("QUER");
    ANNOTATE_READ(";erste {Zeile}");
    ANNOTATE_READ(";zweite \\b Zeile");
    ANNOTATE_WRITE("QUER", 1, 0);
    std::string rtf = Report();
    EXPECT_NE(rtf.find("Steg \\{b\\} \\\\par | #Z9"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("erste \\{Zeile\\}\\par\\pard\r\n zweite \\\\b Zeile"), std::string::npos) << rtf;
}

TEST(FrameFootnotes, MarkersOfTakenOverLoads)
{
    reset_takeover_texts();
    ftn::text_assign(std::span<char>(UEBERNAHMETEXTE.lastuebernahme[6]), "Pos. 12, Auflager B");
    ftn::text_assign(std::span<char>(UEBERNAHMETEXTE.tramo[4]), "Pos. 3");
    struct Case {
        const char* marker;
        int slot;
        bool timber;
        const char* expected;  // nullptr: slot unchanged
    } cases[] = {
        {"L07     ", 2, false, "infolge Lastübernahme: Pos. 12, Auflager B"},
        {"L 7     ", 3, false, "infolge Lastübernahme: Pos. 12, Auflager B"},
        {"L08     ", 4, false, "infolge Lastübernahme:"},  // empty source text: the prefix alone
        {"T05     ", 5, true, "Übernahme aus KV-Tramo: Pos. 3"},
        {"L0      ", 6, false, nullptr},
        {"L101    ", 7, false, nullptr},
        {"T05     ", 8, false, nullptr},  // wrong kind for the load takeover
        {"L07     ", 31, false, nullptr},
        {"L07     ", 0, false, nullptr},
        {"        ", 9, false, nullptr},
        {"L0x     ", 10, false, nullptr},  // not a number: no footnote, no failure
    };
    for (const Case& c : cases) {
        int index = c.slot >= 1 && c.slot <= 30 ? c.slot - 1 : 0;
        std::memset(RTFZUSTAND.footnotes[index], ' ', kFootnoteLen);
        std::string before(RTFZUSTAND.footnotes[index], kFootnoteLen);
        if (c.timber)
            TRAMO_FUSSNOTE(c.marker, c.slot);
        else
            LUDA_FUSSNOTE(c.marker, c.slot);
        std::string after(RTFZUSTAND.footnotes[index], kFootnoteLen);
        if (c.expected == nullptr) {
            EXPECT_EQ(after, before) << c.marker << " " << c.slot;
        } else {
            EXPECT_EQ(ftn::cp1252_to_utf8(ftn::trimmed(after)), c.expected) << c.marker;
        }
    }
    EXPECT_EQ(LUDA_LESE(5), 0);
}

TEST(FrameQuickMode, JobsFromTheHostsOptionText)
{
    TestFolder folder;
    ScopedSettings settings(folder);
    kvr_host_reset();
    kvr_set_info("Option/Quick", "1");
    kvr_set_info("Optionen", "/f1=aa/o1=Text: Lage/F2=KK/O2=\"TEXT: KURZINFO\"/P2_1=xy/F3=z/");
    SITZUNG.noOutput = 0;
    EXPECT_EQ(IQ_INIT(), 1);
    EXPECT_EQ(SITZUNG.noOutput, 1);
    EXPECT_EQ(QUICKIES.jobCount, 2);  // the one-character value of F3 counts as blank
    EXPECT_EQ(std::string(ftn::trimmed(std::string_view(QUICKIES.fileName[1].data(), 256))), "KK");
    EXPECT_EQ(std::string(ftn::trimmed(std::string_view(QUICKIES.parameter[1][0].data(), 256))), "XY");
    EXPECT_EQ(IQ_FINDINDEXOFTODO("TEXT: KURZINFO"), 2);
    EXPECT_EQ(IQ_FINDINDEXOFTODO("KURZ"), 2);
    EXPECT_EQ(IQ_FINDINDEXOFTODO("NICHTS"), 0);
    EXPECT_EQ(IQ_ISTODOOFI_EQUAL(2, "TEXT: KURZINFO"), 1);
    EXPECT_EQ(IQ_ISTODOOFI_EQUAL(0, "TEXT: KURZINFO"), 0);
    EXPECT_EQ(IQ_ISTODOOFI_EQUAL(33, "TEXT: KURZINFO"), 0);
    EXPECT_EQ(IQ_ISTODOOFI_EQUAL(2, "   "), 0);
    EXPECT_EQ(IQ_OPENTEXTINDEX(0), 0);
    EXPECT_EQ(IQ_OPENTEXTINDEX(40), 0);
    EXPECT_EQ(IQ_STRINGSAREEQUAL("abc", "abd"), 0);
    EXPECT_EQ(IQ_STRINGSAREEQUAL("abc", "ab"), 1);
    EXPECT_EQ(IQ_STRINGSAREEQUAL("Ab", "ab"), 0);

    kvr_set_info("Option/Quick", "0");
    SITZUNG.noOutput = 1;
    EXPECT_EQ(IQ_INIT(), 0);
    EXPECT_EQ(SITZUNG.noOutput, 0);
    kvr_host_reset();
}
