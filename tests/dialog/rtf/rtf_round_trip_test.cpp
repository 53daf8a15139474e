// The reports of the shipped examples read and written by the rich-text model.
#include "rtf_document.h"
#include "processes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace rtf;

namespace {

std::string read_file(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// Every report of the shipped examples, calculated by `lintra calc` on copies:
// the text read, written, read and written again gives the same RTF on the
// second round; the text of the first reading stays.
TEST(RtfModel, ReportsOfTheExamplesRoundTrip)
{
    const char* bin = std::getenv("LINTRA_BIN_DIR");
    const char* src = std::getenv("LINTRA_SOURCE_DIR");
    if (!bin || !src || !fs::exists(fs::path(bin) / "lintra")) GTEST_SKIP() << "lintra not built";
    const fs::path dir = fs::temp_directory_path() / ("rtf_round_trip_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    setenv("LINTRA_SETTINGS", (dir / "settings").c_str(), 1);
    int reports = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(src) / "examples")) {
        if (entry.path().extension() != ".kvx") continue;
        const fs::path copy = dir / entry.path().filename();
        fs::copy_file(entry.path(), copy);
        const std::vector<std::string> argv = {(fs::path(bin) / "lintra").string(), "calc", "--", copy.string()};
        ui::RunProcess(argv);
        fs::path report = copy;
        report.replace_extension(".rtf");
        if (!fs::exists(report)) continue;
        ++reports;
        SCOPED_TRACE(report.filename().string());
        const std::string original = read_file(report);
        Document first;
        ASSERT_TRUE(read_rtf(original, first));
        const std::string once = write_rtf(first);
        Document second;
        ASSERT_TRUE(read_rtf(once, second));
        EXPECT_EQ(second.text(), first.text());
        EXPECT_EQ(second.objects.size(), first.objects.size());
        EXPECT_EQ(second.rows, first.rows);
        EXPECT_EQ(write_rtf(second), once);
        std::ofstream(dir / (report.stem().string() + ".round.rtf"), std::ios::binary) << once;
    }
    EXPECT_GE(reports, 10);
    if (!std::getenv("RTF_ROUND_TRIP_KEEP")) fs::remove_all(dir);
}
