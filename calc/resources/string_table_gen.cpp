// Build step: turns the UTF-8 string-table text into a C++ table of code page
// 1252 strings. Usage: string_table_gen INPUT.txt OUTPUT.cpp
// Any fault of the text (bad id, ids out of order, a character without a code
// page 1252 form, a string over 511 bytes) stops the build with the line named.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Code page 1252 bytes 0x80 to 0x9F and the Unicode characters they stand for.
const unsigned kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int cp1252_code(unsigned cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == cp) return 0x80 + i;
    return -1;
}

// Decodes UTF-8 into code page 1252 bytes; returns false with a reason.
bool utf8_to_cp1252(const std::string& in, std::string& out, std::string& why)
{
    out.clear();
    for (size_t i = 0; i < in.size();) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        unsigned cp = 0;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            why = "invalid UTF-8";
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= in.size()) {
                why = "truncated UTF-8";
                return false;
            }
            unsigned char d = static_cast<unsigned char>(in[i + k]);
            if ((d & 0xC0) != 0x80) {
                why = "invalid UTF-8";
                return false;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        int b = cp1252_code(cp);
        if (b < 0) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "character U+%04X has no code page 1252 form", cp);
            why = buf;
            return false;
        }
        out.push_back(static_cast<char>(b));
        i += 1 + extra;
    }
    return true;
}

std::string c_literal(const std::string& bytes)
{
    std::string s = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            s += '\\';
            s += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F || c == '?') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            s += buf;
        } else {
            s += static_cast<char>(c);
        }
    }
    return s + "\"";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: string_table_gen INPUT.txt OUTPUT.cpp\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::vector<std::pair<int, std::string>> strings;
    std::string line;
    int number = 0;
    int last_id = 0;
    bool failed = false;
    auto fault = [&](const std::string& why) {
        std::cerr << argv[1] << ":" << number << ": " << why << "\n";
        failed = true;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        size_t p = 0;
        while (p < line.size() && line[p] >= '0' && line[p] <= '9') ++p;
        if (p == 0 || p > 5 || p >= line.size() || (line[p] != ':' && line[p] != '=')) {
            fault("expected an id followed by ':' or '='");
            continue;
        }
        int id = std::atoi(line.substr(0, p).c_str());
        if (id < 1 || id > 65535) {
            fault("id out of range 1 to 65535");
            continue;
        }
        if (id <= last_id) {
            fault("ids must ascend");
            continue;
        }
        last_id = id;
        std::string text, why;
        if (!utf8_to_cp1252(line.substr(p + 1), text, why)) {
            fault(why);
            continue;
        }
        if (line[p] == '=') text.insert(text.begin(), '\001');
        if (text.size() > 511) {
            fault("string longer than 511 bytes");
            continue;
        }
        if (text.empty()) {
            fault("empty string (leave the id out instead)");
            continue;
        }
        strings.emplace_back(id, text);
    }
    if (failed) return 1;

    std::ostringstream out;
    out << "// Generated from " << argv[1] << " by string_table_gen; do not edit.\n"
        << "#include \"string_table.h\"\n\n"
        << "extern const ReportString kLibraryStrings[] = {\n";
    for (const auto& [id, text] : strings) out << "    {" << id << ", " << c_literal(text) << "},\n";
    out << "};\nextern const int kLibraryStringCount = " << strings.size() << ";\n";
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file.flush()) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
