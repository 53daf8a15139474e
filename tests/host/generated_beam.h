// Generated beams of the speed measurements: the two-span example stretched
// to any number of spans and actions (spans of 5 m, 30/60, C30/37; action 1 a
// permanent load g on every span, every further action a load q on one span:
// variable actions 2..14, accidental 15..17), so that the load cases grow with
// the actions and every span is loaded. The load level sets g and q: light
// (10 and 5 kN/m, every shear within the concrete share), medium (40 and 40) and
// heavy (100 and 40, loads an engineer meets every day, stirrups above the
// minimum near every support).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace generated_beam {

constexpr int kMaxActions = 17;
constexpr int kMaxSpans = 20;
// Divisions per span of the internal-force output of the largest beam the
// tables allow: the calculation points of a span follow the output divisions
// (with the base division, support faces and load points); 40 divisions give
// about 45 of the 50 points a span may have. The frame solver's members take
// at most 40 segments, which a few larger counts exceed once the points are
// merged.
constexpr int kLargestBeamDivisions = 40;

// The line loads of a generated beam, kN/m: g of the permanent action on every span, q of
// each further action.
struct LoadLevel {
    const char* name;
    int g, q;
};
constexpr LoadLevel kLightLoads{"light", 10, 5};
constexpr LoadLevel kMediumLoads{"medium", 40, 40};
constexpr LoadLevel kHeavyLoads{"heavy", 100, 40};
constexpr LoadLevel kLoadLevels[] = {kLightLoads, kMediumLoads, kHeavyLoads};

// A private folder under /tmp for a measurement's positions and results, removed
// with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder()
    {
        char tmpl[] = "/tmp/lintra_bench_XXXXXX";
        if (mkdtemp(tmpl) != nullptr) path_ = tmpl;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the element <tag ...>...</tag> (first occurrence) of the text.
inline void replace_element(std::string& text, const std::string& tag, const std::string& with)
{
    const std::size_t a = text.find("<" + tag);
    const std::string close = "</" + tag + ">";
    const std::size_t b = text.find(close, a);
    if (a == std::string::npos || b == std::string::npos) return;
    text.replace(a, b + close.size() - a, with);
}

// outputDivisions: the "protSchnittgr" switch, 1 as in the example.
// everySpan: every further action loads every span (q) instead of one; a variable
// action is split into one load case per span, so that a beam of n spans with one
// variable action has n variable load cases (the "split live load" of an ordinary
// continuous beam).
inline std::string generated_position(int spans, int actions, int outputDivisions = 1, bool everySpan = false,
                                      LoadLevel level = kLightLoads)
{
    const char* src = std::getenv("LINTRA_SOURCE_DIR");
    std::string text = read_file(std::filesystem::path(src ? src : LINTRA_SOURCE_DIR) / "examples/zweifeld.kvx");
    const std::string support = "<support art=\"i:0\" breite=\"d:30\" cz=\"d:-1\" cmy=\"d:0\" cmy_type=\"i:0\"/>";
    std::string system = "<system>\n<field>" + support + "</field>\n";
    for (int s = 1; s <= spans; ++s) system += "<field length=\"d:5\">" + support + "</field>\n";
    replace_element(text, "system", system + "</system>");

    std::string einw = "<einwirkungen version=\"i:1\">\n";
    std::string loads = "<lasten>\n";
    const std::string g = std::to_string(level.g), q = std::to_string(level.q);
    for (int s = 1; s <= spans; ++s)
        loads += "<last art=\"i:0\" feld=\"i:" + std::to_string(s) +
                 "\" la=\"d:0\" ll=\"d:5\" a=\"d:0\" b=\"d:0\" c=\"d:0\" q1=\"d:" + g + "\" q2=\"d:" + g +
                 "\" einwirkung=\"i:1\" Text=\"s:g\"/>\n";
    for (int e = 1; e <= actions; ++e) {
        const int group = e == 1 ? 0 : (e >= 15 ? 3 : 1);
        einw += "<einwirkung einw=\"i:" + std::to_string(e) +
                "\" indexKategorie=\"i:0\" indexGruppeHHHH=\"i:" + std::to_string(group) +
                "\" einwNichtAufteilen=\"i:0\" desc=\"s:Einwirkung " + std::to_string(e) +
                "\" alternativgruppe=\"i:0\"/>\n";
        if (e == 1) continue;
        for (int span = 1; span <= spans; ++span) {
            if (!everySpan && span != (e - 2) % spans + 1) continue;
            loads += "<last art=\"i:0\" feld=\"i:" + std::to_string(span) +
                     "\" la=\"d:0\" ll=\"d:5\" a=\"d:0\" b=\"d:0\" c=\"d:0\" q1=\"d:" + q + "\" q2=\"d:" + q +
                     "\" einwirkung=\"i:" + std::to_string(e) + "\" Text=\"s:q\"/>\n";
        }
    }
    replace_element(text, "einwirkungen", einw + "</einwirkungen>");
    replace_element(text, "lasten", loads + "</lasten>");
    const std::string divisions = "protSchnittgr=\"i:";
    const std::size_t at = text.find(divisions);
    if (at != std::string::npos) {
        const std::size_t end = text.find('"', at + divisions.size());
        text.replace(at + divisions.size(), end - at - divisions.size(), std::to_string(outputDivisions));
    }
    return text;
}

}  // namespace generated_beam
