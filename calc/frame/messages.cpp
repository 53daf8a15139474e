// Messages and stops of the calculation.
#include "messages.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "ftnrt.h"
#include "model.h"
#include "report.h"
#include "session.h"
#include "system.h"

MeldBasis MELDBASIS;

namespace {

// Message entries of the library's string table (progress 531..544, fatal
// 561..586): the text in columns 1 to 71, an "X" in column 72 when the
// caller's text is shown instead.
struct TableEntry {
    std::string text;  // code page 1252, without trailing blanks
    bool callerText = false;
};

std::optional<TableEntry> FindEntry(int32_t id)
{
    char buf[512];
    int n = LoadReportString(id, buf, static_cast<int>(sizeof buf));
    if (n <= 0) return std::nullopt;
    std::string_view line(buf, static_cast<std::size_t>(n));
    TableEntry e;
    e.text = std::string(ftn::trimmed(line.substr(0, 71)));
    e.callerText = line.size() > 71 && line[71] == 'X';
    return e;
}

constexpr std::size_t kMessageLength = 256;
constexpr std::string_view kUnderlined = "\\fs40 \\b  \\ul ";
constexpr std::string_view kItalic = "\\fs40 \\b  \\i ";

bool g_stopping = false;  // a stop is running its common end

}  // namespace

// Messages are code page 1252. A caller's text that arrives as UTF-8 with
// characters beyond ASCII (a source literal) is converted, as the translation
// library does, so that box and report show the same letters.
std::string MessageAsCp1252(std::string_view text)
{
    bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
    if (ascii || !sys::IsValidUtf8(text)) return std::string(text);
    return ftn::utf8_to_cp1252(text);
}

namespace {

std::string AsCp1252(std::string_view text) { return MessageAsCp1252(text); }

std::string Cut(std::string_view text, std::size_t length)
{
    std::string t = AsCp1252(text);
    return t.substr(0, std::min(t.size(), length));
}

bool ReportOpen() { return RTFZUSTAND.open_status > 0; }

// The stop paragraph: prefix and message, cut at 256, without trailing blanks.
void WriteStopParagraph(std::string_view prefix, std::string_view message)
{
    std::string paragraph = Cut(std::string(prefix) + std::string(ftn::trimmed(message)), kMessageLength);
    RTF_NEWPARAGRAPH(2);
    IR_ABSC(1, ftn::trimmed(paragraph));
    RTF_NEWPARAGRAPH(2);
}

std::string Number(int32_t value) { return std::to_string(value); }

// Right-aligned in width characters; asterisks when it does not fit.
std::string RightAligned(int32_t value, std::size_t width)
{
    std::string s = std::to_string(value);
    if (s.size() > width) return std::string(width, '*');
    return std::string(width - s.size(), ' ') + s;
}

}  // namespace

std::string_view MessageTableEntry(int32_t id)
{
    static std::string converted;
    std::optional<TableEntry> e = FindEntry(id);
    if (!e) return {};
    converted = e->text;
    return converted;
}

std::string MessageForCode(int32_t code, std::string_view callerText)
{
    if (code > 0) {
        std::optional<TableEntry> e = FindEntry(MELDBASIS.fatal + code);
        if (e) return e->callerText ? Cut(callerText, kMessageLength) : e->text;
    }
    return Cut(callerText, kMessageLength);
}

void EndRunWithStop(std::string_view message)
{
    std::string text(ftn::trimmed(Cut(message, kMessageLength)));
    if (!g_stopping) {
        g_stopping = true;
        sys::ShowMessage1252(text.c_str(), "", sys::MB_OK | sys::MB_ICONHAND | sys::MB_SYSTEMMODAL);
        try {
            CLOSEDAT();
        } catch (...) {
            // a failure while closing must not hide the first message
        }
        g_stopping = false;
    }
    throw CalcStop{text};
}

void MELDSTOP(std::string_view text)
{
    std::string message = Cut(text, kMessageLength);
    if (!g_stopping && ReportOpen()) {
        WriteStopParagraph(kUnderlined, message);
        RTF_CLOSE(1);
    }
    EndRunWithStop(message);
}

void MELDSTOP_RES(int32_t code, std::string_view text)
{
    std::string message = MessageForCode(code, text);
    if (!g_stopping && ReportOpen()) {
        IR_WRITE("\\pard\\plain");
        WriteStopParagraph(kItalic, message);
        RTF_CLOSE(1);
    }
    IC_ERR("W " + std::string(ftn::trimmed(message)));
}

void MELDWARN(int32_t code, std::string_view text)
{
    std::string message = MessageForCode(code, text);
    // Written without looking whether the report is open, and not closed.
    WriteStopParagraph(kItalic, message);
    IC_ERR("W " + std::string(ftn::trimmed(message)));
}

namespace {
[[noreturn]] void StopWithReport(const std::string& message)
{
    if (!g_stopping && ReportOpen()) {
        WriteStopParagraph(kUnderlined, message);
        RTF_CLOSE(1);
    }
    IC_ERR("W " + std::string(ftn::trimmed(message)));
}
}  // namespace

void MELDSTOP2(std::string_view text)
{
    StopWithReport(Cut("Fehler in Eingabedatei: " + std::string(ftn::trimmed(text)), kMessageLength));
}

void MELDSTOP3(std::string_view text, int32_t value)
{
    StopWithReport(Cut(ftn::utf8_to_cp1252("Fehler beim Öffnen der Eingabedatei: ") + AsCp1252(ftn::trimmed(text)) +
                           "   " + Number(value),
                       kMessageLength));
}

void MELDSTOP4(std::string_view text, int32_t value)
{
    StopWithReport(Cut(ftn::utf8_to_cp1252("Fehler beim Öffnen der Datei: ") + AsCp1252(ftn::trimmed(text)) +
                           "   " + Number(value),
                       kMessageLength));
}

void STOP1(std::string_view text) { IC_ERR("F " + std::string(ftn::trimmed(AsCp1252(text)))); }

void F_RTFSTOP(std::string_view text) { STOP1(text); }

void F_RTFSTOP1(std::string_view text, int32_t line, int32_t column)
{
    std::string message(ftn::trimmed(AsCp1252(text)));
    if (line > 0) message += " / in Zeile " + RightAligned(line, 2) + "   Anf = " + RightAligned(column, 4);
    message = Cut(message, 100);
    RTF_CLOSE(0);
    STOP1(message);
}

void MELDLAUF(int32_t code, std::string_view text, int32_t step, int32_t count)
{
    // The calculation runs for the host: no progress display.
    if (SITZUNG.hostFlag != 0) return;
    (void)code;
    IKV_LAUF(step, count, text);
}

void MELDBOX(std::string_view text)
{
    std::string t(ftn::trimmed(AsCp1252(text)));
    sys::ShowMessage1252(t.c_str(), "", sys::MB_OK | sys::MB_ICONHAND | sys::MB_SYSTEMMODAL);
}

void TRACEWRITE(std::string_view) {}
