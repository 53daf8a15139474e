#include "zone_file.h"

#include "system.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr int kFieldsPerRecord = 5;
// The first line of the sample files shipped with the program.
constexpr const char* kSampleMark = "; SAMPLE FILE";

// Lower case for comparisons: ASCII letters and the German capitals Ä, Ö, Ü.
std::string folded(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0xC3 && i + 1 < text.size()) {
            auto next = static_cast<unsigned char>(text[i + 1]);
            if (next == 0x84 || next == 0x96 || next == 0x9C) next = static_cast<unsigned char>(next + 0x20);
            out += static_cast<char>(c);
            out += static_cast<char>(next);
            ++i;
            continue;
        }
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

bool same(const std::string& a, const std::string& b) { return folded(a) == folded(b); }

void remove_quotes(std::string& field)
{
    std::string out;
    for (char c : field)
        if (c != '"') out += c;
    field = out;
}

}  // namespace

std::vector<ZoneRecord> parse_zone_text(const std::string& text)
{
    std::vector<ZoneRecord> records;
    std::istringstream words(text);
    std::string word;
    std::string fields[kFieldsPerRecord];
    int field = -1;       // none before the first quoted word
    bool stored = false;  // the current record was stored; further words wait for a quote
    bool inComment = false;
    while (words >> word) {
        if (inComment && word[0] != '"') continue;
        inComment = false;
        if (word[0] == ';') {
            inComment = true;
            continue;
        }
        if (word[0] == '"') {
            field = (field + 1) % kFieldsPerRecord;
            if (field == 0) {
                for (std::string& f : fields) f.clear();
                stored = false;
            }
            fields[field] = word;
        } else if (field >= 0 && !stored) {
            fields[field] += " " + word;
        } else {
            continue;
        }
        if (field == kFieldsPerRecord - 1 && !stored && word.back() == '"' && fields[field].size() > 1) {
            for (std::string& f : fields) remove_quotes(f);
            records.push_back({fields[0], fields[1], fields[3], fields[4], fields[2]});
            stored = true;
        }
    }
    return records;
}

bool read_zone_records(const std::string& fileName, std::vector<ZoneRecord>& records, std::string* error)
{
    records.clear();
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    if (!sys::is_valid_utf8(text)) text = sys::cp1252_to_utf8(text);
    records = parse_zone_text(text);
    return true;
}

CKlimaTableNode zone_state_list()
{
    CKlimaTableNode list;
    list.AddTexts({"------- bitte wählen -------", "Baden-Württemberg", "Bayern", "Brandenburg", "Bremen", "Berlin",
                   "Hamburg", "Hessen", "Mecklenburg-Vorpommern", "Niedersachsen", "Nordrhein-Westfalen",
                   "Rheinland-Pfalz", "Saarland", "Sachsen", "Sachsen-Anhalt", "Schleswig-Holstein", "Thüringen"});
    return list;
}

std::vector<std::string> zone_states_without_records(const std::vector<ZoneRecord>& records)
{
    const CKlimaTableNode states = zone_state_list();
    std::vector<std::string> missing;
    for (int i = 1; i < states.entry_count(); ++i) {
        const std::string& state = states.texts[static_cast<std::size_t>(i)];
        bool found = false;
        for (const ZoneRecord& r : records)
            if (same(r.state, state)) {
                found = true;
                break;
            }
        if (!found) missing.push_back(state);
    }
    return missing;
}

CKlimaTableNode zone_district_list(const std::vector<ZoneRecord>& records, const std::string& state)
{
    CKlimaTableNode list;
    for (const ZoneRecord& r : records)
        if (same(r.state, state) && list.IndexOfText(r.district, -1) < 0) list.Add(list.entry_count(), r.district);
    return list;
}

CKlimaTableNode zone_town_list(const std::vector<ZoneRecord>& records, const std::string& state,
                               const std::string& district)
{
    CKlimaTableNode list;
    for (const ZoneRecord& r : records)
        if (same(r.state, state) && same(r.district, district) && list.IndexOfText(r.town, -1) < 0)
            list.Add(list.entry_count(), r.town);
    return list;
}

std::string find_zone_of(const std::vector<ZoneRecord>& records, const std::string& state, const std::string& district,
                         const std::string& town)
{
    for (const ZoneRecord& r : records)
        if (same(r.state, state) && same(r.district, district) && same(r.town, town)) return r.zone;
    return {};
}

bool is_sample_zone_file(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    std::string first;
    return in && std::getline(in, first) && first.rfind(kSampleMark, 0) == 0;
}

std::string snow_zone_file() { return sys::installation_folder() + "/schneelastzonen.dat"; }
std::string wind_zone_file() { return sys::installation_folder() + "/windzonen.dat"; }
