// Channels of the interactive section design: keyboard answers, free-form
// reads of the input file, and the input and output control EINAUS.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "section_console.h"
#include "section_model.h"

ConsoleUnits& console_units()
{
    static ConsoleUnits units;
    return units;
}

void say(const std::string& line)
{
    std::FILE* f = console_units().screen;
    if (f == nullptr) return;
    std::fputs(line.c_str(), f);
    std::fputc('\n', f);
    std::fflush(f);
}

bool ask_line(std::string& line)
{
    ConsoleUnits& c = console_units();
    line.clear();
    if (c.keyboardEnded || c.keyboard == nullptr) {
        c.keyboardEnded = true;
        return false;
    }
    int ch;
    bool any = false;
    while ((ch = std::fgetc(c.keyboard)) != EOF) {
        any = true;
        if (ch == '\n') break;
        if (ch != '\r') line.push_back(static_cast<char>(ch));
    }
    if (!any) {
        c.keyboardEnded = true;
        return false;
    }
    return true;
}

namespace {

bool parse_int(const std::string& text, long& value)
{
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end != nullptr && *end == '\0' && value >= -2147483647L && value <= 2147483647L;
}

bool parse_real(const std::string& text, double& value)
{
    if (text.empty()) return false;
    std::string t = text;
    for (char& ch : t)
        if (ch == 'd' || ch == 'D') ch = 'E';  // Fortran exponent letter
    char* end = nullptr;
    value = std::strtod(t.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite(value);
}

std::string trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

}  // namespace

bool ask_columns(int width, int& value, bool& valid)
{
    std::string line;
    valid = false;
    if (!ask_line(line)) return false;
    std::string digits;
    for (char ch : line.substr(0, static_cast<size_t>(width)))
        if (ch != ' ' && ch != '\t') digits.push_back(ch);
    long v = 0;
    if (digits.empty()) {
        value = 0;  // a blank field reads as zero
        valid = true;
    } else if (parse_int(digits, v)) {
        value = static_cast<int>(v);
        valid = true;
    }
    return true;
}

bool ask_number(double& value, bool& valid)
{
    std::string line;
    valid = false;
    if (!ask_line(line)) return false;
    for (char& ch : line)
        if (ch == ',') ch = ' ';
    const std::string t = trim(line);
    const std::string first = t.substr(0, t.find_first_of(" \t"));
    valid = parse_real(first, value);
    return true;
}

bool read_items(std::FILE* f, int count, std::vector<double>& items, const std::vector<bool>& integers)
{
    items.clear();
    if (f == nullptr) return false;
    std::string line;
    while (static_cast<int>(items.size()) < count) {
        line.clear();
        int ch;
        bool any = false;
        while ((ch = std::fgetc(f)) != EOF) {
            any = true;
            if (ch == '\n') break;
            line.push_back(static_cast<char>(ch));
        }
        if (!any) return false;
        for (char& c : line)
            if (c == ',' || c == '\t' || c == '\r') c = ' ';
        size_t pos = 0;
        while (static_cast<int>(items.size()) < count) {
            const size_t a = line.find_first_not_of(' ', pos);
            if (a == std::string::npos) break;
            const size_t b = line.find(' ', a);
            const std::string token = line.substr(a, b == std::string::npos ? std::string::npos : b - a);
            pos = b == std::string::npos ? line.size() : b;
            const size_t k = items.size();
            if (k < integers.size() && integers[k]) {
                long v;
                if (!parse_int(token, v)) return false;
                items.push_back(static_cast<double>(v));
            } else {
                double v;
                if (!parse_real(token, v)) return false;
                items.push_back(v);
            }
        }
    }
    return true;
}

bool matches_keyword(const std::string& answer, const char* keyword)
{
    std::string a = answer;
    while (!a.empty() && a.back() == ' ') a.pop_back();
    for (char& ch : a)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    size_t n = std::min(std::strlen(keyword), a.size());
    n = std::max<size_t>(n, 1);
    n = std::min<size_t>(n, 12);
    if (a.size() < n) a.resize(n, ' ');
    return std::strncmp(a.c_str(), keyword, n) == 0;
}

namespace {

const std::string kIndent = "  ";

std::string rule_line(int n, char c) { return kIndent + std::string(static_cast<size_t>(n), c); }

// Asks until the answer (first `width` characters) matches one of the two
// keywords; returns 0 or 1, or -1 at end of input.
int ask_choice(const std::vector<std::string>& prompt, int width, const char* first, const char* second)
{
    for (;;) {
        for (const std::string& p : prompt) say(p);
        std::string line;
        if (!ask_line(line)) return -1;
        const std::string answer = line.substr(0, static_cast<size_t>(width));
        if (matches_keyword(answer, first)) return 0;
        if (matches_keyword(answer, second)) return 1;
    }
}

// A file name of up to 12 characters; false at end of input.
bool ask_name(const std::string& prompt, int rule, std::string& name)
{
    for (;;) {
        say(kIndent + prompt);
        say(rule_line(rule, '='));
        std::string line;
        if (!ask_line(line)) return false;
        name = trim(line.substr(0, 12));
        if (!name.empty()) return true;
    }
}

// Opens a new file by name; an existing one only after the user agrees.
// Returns nullptr at end of input.
std::FILE* open_new_asking(const std::string& prompt, int rule, std::string& name)
{
    for (;;) {
        if (!ask_name(prompt, rule, name)) return nullptr;
        if (std::FILE* f = std::fopen(name.c_str(), "wx")) return f;
        if (errno != EEXIST) {
            say(kIndent + "Die Datei \"" + name + "\" kann nicht angelegt werden!");
            continue;
        }
        char padded[16];
        std::snprintf(padded, sizeof padded, "%-12s", name.c_str());
        const int c =
            ask_choice({kIndent + "Die Datei \"" + padded + "\" existiert bereits!  Überschreiben (JA/NEIN) ?",
                        rule_line(71, '=')},
                       2, "JA", "NEIN");
        if (c < 0) return nullptr;
        if (c == 0) {
            if (std::FILE* f = std::fopen(name.c_str(), "w")) return f;
            say(kIndent + "Die Datei \"" + name + "\" kann nicht angelegt werden!");
        }
    }
}

std::string clock_text(const std::tm& t)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%2d:%2d:%2d", t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

std::tm local_now()
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

void close_unit(std::FILE*& f)
{
    if (f != nullptr) std::fclose(f);
    f = nullptr;
}

// The save question (step 2). False at end of input.
bool ask_saving(int& saveFlag)
{
    ConsoleUnits& c = console_units();
    const int answer =
        ask_choice({kIndent + "Sicherung der Eingabedaten (JA/NEIN) ?", rule_line(38, '=')}, 4, "JA", "NEIN");
    if (answer < 0) return false;
    if (answer == 1) {
        saveFlag = 2;
        return true;
    }
    saveFlag = 1;
    std::string name;
    c.save = open_new_asking("Name.Erw der Sicherungsdatei (<= 8.3 Zeichen):", 46, name);
    return c.save != nullptr;
}

}  // namespace

namespace {

// After a faulty input file: continue in the dialogue or stop.
void ask_after_input_error(ConsoleUnits& c, int& inUnit, int& saveFlag, bool& abortFlag)
{
    int answer = 0;
    for (;;) {
        say(kIndent + "Fehler in der Eingabedatei!!!");
        say(rule_line(29, '*'));
        say(kIndent + "1 = Eingabe im Dialog (Bildschirm)");
        say(kIndent + "2 = Programmabbruch");
        bool valid = false;
        if (!ask_columns(2, answer, valid)) {
            abortFlag = true;
            return;
        }
        if (valid && (answer == 1 || answer == 2)) break;
    }
    if (answer == 2) {
        abortFlag = true;
        return;
    }
    close_unit(c.input);
    inUnit = 1;
    c.inName = "TTY";
    if (!ask_saving(saveFlag)) abortFlag = true;
}

// End of the run: files closed, date, times and file names in the listing.
void sign_off(ConsoleUnits& c, int& outUnit, int& inUnit, int& saveFlag)
{
    close_unit(c.input);
    if (inUnit == 1 && saveFlag == 1) close_unit(c.save);
    const std::tm t = local_now();
    char date[48];
    std::snprintf(date, sizeof date, "%2d.%2d.%4d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
    char names[96];
    std::snprintf(names, sizeof names, "Eingabedatei: %-12s%13sAusgabedatei:%13s", c.inName.c_str(), "",
                  c.outName.c_str());
    list_line(outUnit, "");
    list_line(outUnit, std::string(9, ' ') + std::string(65, '-'));
    list_line(outUnit, std::string(9, ' ') + "Datum: " + date + "     Anfang: " + c.startTime +
                           " Uhr     Ende: " + clock_text(t) + " Uhr");
    list_line(outUnit, std::string(9, ' ') + names);
    if (outUnit != 1) {
        close_unit(c.output);
        set_listing_unit(4, nullptr);
    }
    say("");
    say("");
    say(rule_line(70, '-'));
    say(kIndent + "Programmende");
    say(rule_line(70, '-'));
    say("");
}

// The three file names (input, output, third) from the control file.
void open_files_from_control_file(ConsoleUnits& c, int& outUnit, int& inUnit, bool& abortFlag)
{
    auto fail = [&] {
        close_unit(c.control);
        abortFlag = true;
    };
    std::vector<std::string> names;
    char buf[256];
    for (int i = 0; i < 3; ++i) {
        if (c.control == nullptr || std::fgets(buf, sizeof buf, c.control) == nullptr) return fail();
        std::string s(buf);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        names.push_back(trim(s.substr(0, 12)));
    }
    inUnit = 3;
    c.inName = names[0];
    c.input = std::fopen(names[0].c_str(), "r");
    if (c.input == nullptr) return fail();
    outUnit = 4;
    c.outName = names[1];
    c.thirdName = names[2];
    c.output = std::fopen(names[1].c_str(), "w");
    if (c.output == nullptr) return fail();
    set_listing_unit(4, c.output);
    close_unit(c.control);
    c.startTime = clock_text(local_now());
}

// The dialogue that chooses input and output.
void run_channel_dialogue(ConsoleUnits& c, int& outUnit, int& inUnit, int& saveFlag, bool& abortFlag)
{
    for (;;) {
        say("");
        say("");
        say(rule_line(70, '-'));
        say(kIndent + "Dialog zur Ein- und Ausgabesteuerung");
        say(rule_line(70, '-'));
        say("");
        const int in =
            ask_choice({kIndent + "Wahl der Eingabeart:", rule_line(20, '='),
                        kIndent + "Eingabe im Dialog (BILDschirm)", kIndent + "Eingabe von einer Eingabedatei (DATEI)"},
                       5, "BILD", "DATEI");
        if (in < 0) {
            abortFlag = true;
            return;
        }
        if (in == 0) {
            inUnit = 1;
            c.inName = "TTY";
            if (!ask_saving(saveFlag)) {
                abortFlag = true;
                return;
            }
        } else {
            inUnit = 3;
            for (;;) {
                std::string name;
                if (!ask_name("Name.Erw der Eingabedatei (<= 8.3 Zeichen):", 43, name)) {
                    abortFlag = true;
                    return;
                }
                c.input = std::fopen(name.c_str(), "r");
                if (c.input != nullptr) {
                    c.inName = name;
                    break;
                }
                say(kIndent + "Die Datei \"" + name + "\" existiert nicht!!");
                say(rule_line(42, '*'));
            }
        }
        const int out = ask_choice(
            {kIndent + "Wahl der Ausgabeart:", rule_line(20, '='), kIndent + "Ausgabe auf den Bildschirm (BILDschirm)",
             kIndent + "Ausgabe in eine Ausgabedatei (DATEI)"},
            5, "BILD", "DATEI");
        if (out < 0) {
            abortFlag = true;
            return;
        }
        if (out == 0) {
            outUnit = 1;
            c.outName = "TTY";
        } else {
            std::string name;
            c.output = open_new_asking("Name.Erw der Ausgabedatei (<= 8.3 Zeichen):", 43, name);
            if (c.output == nullptr) {
                abortFlag = true;
                return;
            }
            outUnit = 4;
            c.outName = name;
            set_listing_unit(4, c.output);
        }
        const int ok =
            ask_choice({kIndent + "Dialog zur Ein- und Ausgabesteuerung korrekt (JA/NEIN) ?", rule_line(56, '=')}, 4,
                       "JA", "NEIN");
        if (ok < 0) {
            abortFlag = true;
            return;
        }
        if (ok == 0) {
            c.startTime = clock_text(local_now());
            say("");
            say("");
            say(rule_line(70, '-'));
            say(kIndent + "Programmstart");
            say(rule_line(70, '-'));
            say("");
            return;
        }
        if (inUnit != 1) close_unit(c.input);
        if (inUnit == 1 && saveFlag == 1) close_unit(c.save);
        if (outUnit != 1) {
            close_unit(c.output);
            set_listing_unit(4, nullptr);
        }
    }
}

}  // namespace

void EINAUS(int& outUnit, int& inUnit, int& saveFlag, int mode, bool& abortFlag)
{
    ConsoleUnits& c = console_units();
    switch (mode) {
    case kChannelsAfterInputError:
        ask_after_input_error(c, inUnit, saveFlag, abortFlag);
        return;
    case kChannelsSignOff:
        sign_off(c, outUnit, inUnit, saveFlag);
        return;
    case kChannelsFromControlFile:
        open_files_from_control_file(c, outUnit, inUnit, abortFlag);
        return;
    default:
        run_channel_dialogue(c, outUnit, inUnit, saveFlag, abortFlag);
        return;
    }
}
