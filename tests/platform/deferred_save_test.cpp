// A save put off until the run's commit (`lintra calc`): every file's contents
// reach the disk before its rename, and the folder is synced once, after the
// last rename, so that the renames reach the disk too. This program replaces
// fsync and rename (exported, ENABLE_EXPORTS) to record the order in which
// the platform library calls them.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kvdom.h"
#include "system.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string>* g_calls = nullptr;

// "folder NAME" or "file NAME" for an open descriptor.
std::string describe(int fd)
{
    char path[PATH_MAX];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    if (n <= 0) return "?";
    path[n] = '\0';
    struct stat st {};
    const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    return std::string(folder ? "folder " : "file ") + fs::path(path).filename().string();
}

}  // namespace

extern "C" int fsync(int fd)
{
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    if (g_calls != nullptr) g_calls->push_back("fsync " + describe(fd));
    return real(fd);
}

extern "C" int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    if (g_calls != nullptr) g_calls->push_back(std::string("rename ") + fs::path(to).filename().string());
    return real(from, to);
}

namespace {

TEST(DeferredSave, FilesAreSyncedBeforeTheirRenamesAndTheFolderOnceAfterThem)
{
    const fs::path folder = fs::temp_directory_path() / ("lintra-deferred-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string name = folder.filename().string();
    const int32_t doc = KVDOM_CreateDoc("position");
    ASSERT_NE(doc, 0);
    const int32_t root = KVDOM_GetRootElement(doc);
    KVDOM_SetString(root, "progname", "LintraDINr");
    KVDOM_SetString(root, "modulename", "Lintra");

    std::vector<std::string> calls;
    g_calls = &calls;
    sys::defer_moves_beside(true);
    ASSERT_TRUE(sys::write_file_beside((folder / "position.rtf").string(), "{\\rtf1 }"));
    ASSERT_EQ(KVDOM_SaveDocAs(doc, (folder / "position.kvx").c_str()), 1) << kvdom::get_last_error_string();
    // Nothing has its name yet, and no folder was synced for a rename not made.
    EXPECT_FALSE(fs::exists(folder / "position.rtf"));
    EXPECT_FALSE(fs::exists(folder / "position.kvx"));
    ASSERT_TRUE(sys::commit_deferred_moves());
    g_calls = nullptr;

    ASSERT_EQ(calls.size(), 5u) << ::testing::PrintToString(calls);
    EXPECT_EQ(calls[0].rfind("fsync file .position.rtf", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1].rfind("fsync file .position.kvx", 0), 0u) << calls[1];
    EXPECT_EQ(calls[2], "rename position.rtf");
    EXPECT_EQ(calls[3], "rename position.kvx");
    EXPECT_EQ(calls[4], "fsync folder " + name);
    EXPECT_TRUE(fs::exists(folder / "position.rtf"));
    EXPECT_TRUE(fs::exists(folder / "position.kvx"));

    // A save that is not put off syncs the folder after its own rename.
    calls.clear();
    g_calls = &calls;
    ASSERT_EQ(KVDOM_SaveDoc(doc), 1) << kvdom::get_last_error_string();
    g_calls = nullptr;
    ASSERT_EQ(calls.size(), 3u) << ::testing::PrintToString(calls);
    EXPECT_EQ(calls[1], "rename position.kvx");
    EXPECT_EQ(calls[2], "fsync folder " + name);

    KVDOM_CloseDoc(doc);
    fs::remove_all(folder);
}

}  // namespace
