// The whole calculation of the largest beam the tables allow (20 spans, a
// T-section, permanent and imposed actions split by span, snow, two web
// openings), with every check of the design along the beam switched on:
// bending, shear, construction joints, flange shear, openings.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "driver.h"
#include "kvdom.h"
#include "kvrrtfx.h"
#include "system.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so the bytes arrive unchanged; a file that can't be opened gives an empty
// string, not an error.
std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces only the first occurrence and returns the text unchanged if the attribute is absent, so
// nothing is ever added. The name is used as a regex and the value as a replacement format, so
// special characters in either would not be taken literally.
std::string SetAttribute(std::string text, const std::string& name, const std::string& value)
{
    // The word boundary stops the name from matching the tail of a longer attribute name.
    return std::regex_replace(text, std::regex("\\b" + name + "=\"[^\"]*\""), name + "=\"" + value + "\"",
                              std::regex_constants::format_first_only);
}

// The T-beam example stretched to 20 spans of 6 m with 20 n-th points each.
std::string LargestBeam()
{
    const char* source = std::getenv("LINTRA_SOURCE_DIR");
    std::string text = ReadText(fs::path(source != nullptr ? source : ".") / "examples" / "dreifeld_plattenbalken.kvx");
    // The first field has no length and carries only the left end support. Each of the 20 fields
    // added below brings its span and the support at its right end, giving 21 supports over 20 *
    // 6.0 = 120.0 m.
    std::string system =
        "<system>\n      <field>\n        <support art=\"i:0\" breite=\"d:30.0\" cz=\"d:-1.0\" "
        "cmy=\"d:0.0\" cmy_type=\"i:0\"/>\n      </field>\n";
    for (int s = 1; s <= 20; ++s)
        system +=
            "      <field length=\"d:6.0\" nt=\"i:20\">\n        <support art=\"i:0\" breite=\"d:40.0\" "
            "cz=\"d:-1.0\" cmy=\"d:0.0\" cmy_type=\"i:0\"/>\n      </field>\n";
    system += "    </system>";
    // [\s\S] is used because a dot does not match line breaks, and the lazy *? stops at the first
    // closing tag.
    text = std::regex_replace(text, std::regex("<system>[\\s\\S]*?</system>"), system);
    // A single entry covers the whole beam, so its l must equal the sum of the spans, 120.0;
    // change both together.
    text = std::regex_replace(text, std::regex("<bewehrungsangaben>[\\s\\S]*?</bewehrungsangaben>"),
                              "<bewehrungsangaben>\n      <bewe l=\"d:120.0\" d1=\"d:5.5\" d2=\"d:4.5\" as1=\"d:0.0\" "
                              "as2=\"d:0.0\" theta=\"d:0.0\" indexTheta=\"i:0\" bereiche=\"i:1\"/>\n    "
                              "</bewehrungsangaben>");
    // The imposed load on every span.
    text = std::regex_replace(text, std::regex("ll=\"d:0.0\" a=\"d:0.0\" b=\"d:0.0\" c=\"d:0.0\" q1=\"d:15.0\""),
                              "ll=\"d:-2000.0\" a=\"d:0.0\" b=\"d:0.0\" c=\"d:0.0\" q1=\"d:15.0\"");
    for (const char* name : {"protBiege", "protSchub", "protFlanschSchub", "protFugenSchub"})
        text = SetAttribute(text, name, "i:1");
    text = SetAttribute(text, "protErfAs", "i:2");
    return text;
}

class Folder {
public:
    // mkdtemp writes the unique name over the XXXXXX in place, so the pattern has to be a mutable
    // string.
    Folder()
    {
        std::error_code ec;
        fs::path base = fs::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / "design-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~Folder()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

void BM_WholeCalculationLargestBeam(benchmark::State& state)
{
    // Declared first so that it is destroyed last, on the early return as well.
    Folder folder;
    // The environment is set before reload_settings, so the reload already runs with the temporary
    // paths.
    setenv("LINTRA_SETTINGS", (folder.path / "settings").c_str(), 1);
    setenv("TMPDIR", folder.path.c_str(), 1);
    unsetenv("KvrUser");
    sys::reload_settings();
    const std::string position = (folder.path / "gross.kvx").string();
    {
        // The inner scope closes and flushes the stream before the document is opened from disk.
        std::ofstream out(position, std::ios::binary);
        out << LargestBeam();
    }
    kvr_host_reset();
    const int32_t doc = KVDOM_OpenDoc(position.c_str());
    if (doc <= 0) {
        state.SkipWithError("position not readable");
        return;
    }
    kvr_host_set_position(position.c_str(), nullptr);
    sys::MessageCapture capture;
    // Only the calculation is timed; every iteration reuses the same open document.
    for (auto _ : state) LINTRA_Calc(doc, 1);
    // Any message captured during the iterations marks the run as failed, reporting the first
    // one's text.
    if (!capture.messages().empty()) state.SkipWithError(capture.messages().front().text.c_str());
    KVDOM_CloseDoc(doc);
}
BENCHMARK(BM_WholeCalculationLargestBeam)->Unit(benchmark::kMillisecond);

}  // namespace
