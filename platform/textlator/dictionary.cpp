// Reading and searching the dictionary file.
#include "dictionary.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "system.h"

namespace textlator {
namespace {

std::string lower_case(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool unescape(std::string_view in, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        if (++i == in.size()) return false;
        switch (in[i]) {
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            return false;
        }
    }
    return true;
}

}  // namespace

bool Dictionary::parse_line(std::string_view line, std::string& source, Entry& entry)
{
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (fields.size() != 6 || fields[0].empty() || fields[1].empty() || fields[2].empty() || fields[3].empty() ||
        fields[4].empty())
        return false;
    if (!unescape(fields[4], source) || !unescape(fields[5], entry.translation)) return false;
    if (!sys::is_valid_utf8(line)) return false;
    entry.language = lower_case(fields[0]);
    entry.context = fields[1];
    entry.section = fields[2] == "*" ? std::string("*") : lower_case(fields[2]);
    entry.key = fields[3];
    entry.specificity = (entry.context != "*") + (entry.section != "*") + (entry.key != "*");
    return true;
}

void Dictionary::Load(const std::string& path)
{
    bySource_.clear();
    faults_.clear();
    size_ = 0;
    // A plain file of bounded size, read as the settings file is read: a
    // FIFO, a device or a folder is refused instead of blocking or growing
    // without end.
    std::string text, why;
    if (!sys::read_plain_file(path, kMaxDictionaryBytes, text, why)) {
        faults_.push_back("dictionary " + path + " cannot be read: " + why);
        return;
    }
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    std::vector<int> bad;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string_view view(line);
        if (lineNo == 1 && view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);  // byte-order mark
        if (view.empty() || view == "\r" || view[0] == '#') continue;
        std::string source;
        Entry e;
        if (!parse_line(view, source, e)) {
            bad.push_back(lineNo);
            continue;
        }
        bySource_[source].push_back(std::move(e));
        ++size_;
    }
    if (!bad.empty()) {
        std::string lines;
        for (std::size_t i = 0; i < bad.size() && i < 10; ++i) lines += (i ? ", " : "") + std::to_string(bad[i]);
        if (bad.size() > 10) lines += ", ...";
        faults_.push_back("dictionary " + path + ": " + std::to_string(bad.size()) +
                          " line(s) skipped, not six tab-separated UTF-8 fields (line " + lines + ")");
    }
}

const std::string* Dictionary::Find(std::string_view language, std::string_view context, std::string_view section,
                                    std::string_view key, std::string_view text) const
{
    const auto it = bySource_.find(std::string(text));
    if (it == bySource_.end()) return nullptr;
    const std::string lang = lower_case(language);
    const std::string sec = lower_case(section);
    const Entry* best = nullptr;
    for (const Entry& e : it->second) {
        if (e.language != lang) continue;
        if ((e.context != "*" && e.context != context) || (e.section != "*" && e.section != sec) ||
            (e.key != "*" && e.key != key))
            continue;
        if (!best || e.specificity >= best->specificity) best = &e;
    }
    return best ? &best->translation : nullptr;
}

}  // namespace textlator
