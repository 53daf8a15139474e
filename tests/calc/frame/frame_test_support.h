// Helpers of the frame tests: a private folder, environment switches and
// small position documents.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "kvdom.h"
#include "kvrrtfx.h"
#include "ftnrt.h"
#include "messages.h"
#include "system.h"

namespace frametest {

namespace fs = std::filesystem;

// The message of the stop that f throws (UTF-8; the driver shows it in the
// message box); "(no stop)" when f returns.
inline std::string StopMessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CalcStop& stop) {
        return ftn::cp1252_to_utf8(stop.message);
    }
    return "(no stop)";
}

// A private folder removed with its contents at the end of the test.
class TestFolder {
public:
    TestFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "frame-test-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        path_ = made != nullptr ? made : "";
    }
    ~TestFolder()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Sets an environment variable for the scope and restores the old value.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// A settings file of the test with the developer user name configured (or none).
class ScopedSettings {
public:
    explicit ScopedSettings(const TestFolder& folder, const std::string& developer = "")
        : env_("LINTRA_SETTINGS", folder.file("settings"))
    {
        sys::reload_settings();
        if (!developer.empty()) sys::set_setting_string("software\\KVR\\Vektra2005", "DeveloperUser", developer);
    }
    ~ScopedSettings() { sys::reload_settings(); }

private:
    ScopedEnv env_;
};

// The surroundings of a whole run in this process: a private folder with "pos" (the
// positions), "tmp" (TMPDIR) and "cwd" (the working folder), settings of its own with the
// developer user name given (or none), no temporary folder of an earlier run; the document
// `doc` is closed and the host's state reset at the end.
class RunFolderTest : public ::testing::Test {
protected:
    explicit RunFolderTest(std::string developer = "") : developer_(std::move(developer)) {}

    void SetUp() override
    {
        fs::create_directories(folder.path() / "pos");
        fs::create_directories(folder.path() / "tmp");
        fs::create_directories(folder.path() / "cwd");
        settings = std::make_unique<ScopedSettings>(folder, developer_);
        tmpdir = std::make_unique<ScopedEnv>("TMPDIR", (folder.path() / "tmp").string());
        unsetenv("KvrUser");
        oldCwd = fs::current_path();
        fs::current_path(folder.path() / "cwd");
        sys::end_run_temp_folder();
        kvr_host_reset();
    }
    void TearDown() override
    {
        if (doc != 0) KVDOM_CloseDoc(doc);
        kvr_host_reset();
        fs::current_path(oldCwd);
    }

    TestFolder folder;
    std::unique_ptr<ScopedSettings> settings;
    std::unique_ptr<ScopedEnv> tmpdir;
    fs::path oldCwd;
    int32_t doc = 0;

private:
    std::string developer_;
};

inline std::set<std::string> FilesIn(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec)) names.insert(e.path().string());
    return names;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A position document: header on the root, "input" with the given chapters.
inline int32_t MakePosition(bool withInput = true,
                            std::initializer_list<const char*> chapters = {"mate", "system", "querschnitte"})
{
    int32_t doc = KVDOM_CreateDoc("position");
    int32_t root = KVDOM_GetRootElement(doc);
    KVDOM_SetString(root, "progname", "Vektra");
    KVDOM_SetString(root, "modulename", "LintrB");
    KVDOM_SetString(root, "version", "1.0");
    if (withInput) {
        int32_t input = KVDOM_AddChildElement(root, "input");
        for (const char* c : chapters) KVDOM_AddChildElement(input, c);
    }
    return doc;
}

}  // namespace frametest
