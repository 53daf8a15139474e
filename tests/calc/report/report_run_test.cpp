// A whole calculation through the host program: the report it leaves beside
// the position must be well-formed RTF with its title block.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "rtf_check.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

int RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& folder)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string log = folder + "/run.log";
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReportRun, CalculationLeavesAWellFormedReport)
{
    const char* bin = std::getenv("LINTRA_BIN_DIR");
    const char* src = std::getenv("LINTRA_SOURCE_DIR");
    if (bin == nullptr || src == nullptr) GTEST_SKIP() << "LINTRA_BIN_DIR and LINTRA_SOURCE_DIR not set";
    fs::path example = fs::path(src) / "examples" / "zweifeld.kvx";
    if (!fs::exists(example) || !fs::exists(fs::path(bin) / "lintra")) GTEST_SKIP() << "no example or host program";
    char pattern[] = "/tmp/report_run_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    std::string folder = pattern;
    fs::copy_file(example, folder + "/pos.kvx");
    setenv("LINTRA_SETTINGS", (folder + "/settings").c_str(), 1);
    int status = RunProgram((fs::path(bin) / "lintra").string(), {"calc", folder + "/pos.kvx"}, folder);
    EXPECT_EQ(status, 0) << rtfcheck::ReadFile(folder + "/run.log");
    std::string rtf = rtfcheck::ReadFile(folder + "/pos.rtf");
    rtfcheck::Result r = rtfcheck::Check(rtf);
    for (const auto& e : r.errors) ADD_FAILURE() << e;
    EXPECT_NE(r.text.find("KV-"), std::string::npos);  // title block: program and version
    EXPECT_GT(r.rows.size(), 5u);                      // the input echo's tables
    EXPECT_FALSE(fs::exists(folder + "/pos.rtf.part"));
    // Heading rows repeat on every page a table continues on; the body rows do not.
    // The support moment table: its heading row, then "1 G" as a body row.
    const std::size_t heading = rtf.find("MsA");
    ASSERT_NE(heading, std::string::npos);
    const std::size_t headingRow = rtf.rfind("\\trowd", heading);
    auto row_definition = [&](std::size_t row) { return rtf.substr(row, rtf.find("\\cellx", row) - row); };
    EXPECT_NE(row_definition(headingRow).find("\\trhdr"), std::string::npos) << row_definition(headingRow);
    const std::size_t body = rtf.find("1 G", heading);
    ASSERT_NE(body, std::string::npos);
    const std::size_t bodyRow = rtf.rfind("\\trowd", body);
    EXPECT_GT(bodyRow, headingRow);
    EXPECT_EQ(row_definition(bodyRow).find("\\trhdr"), std::string::npos) << row_definition(bodyRow);
    fs::remove_all(folder);
}

}  // namespace
