// One copy of the platform in a process. The host (this program), the
// calculation library, the reinforcement library it loads and the dialog
// library must share one document table, one message sink, one set of host
// settings and one material database: a platform layer linked statically into
// one of them would give it a copy of its own, and a document handle of the
// host would mean nothing there.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kvdom.h"
#include "kvrrtfx.h"
#include "system.h"

namespace fs = std::filesystem;

namespace {

std::string bin_folder()
{
    const char* bin = std::getenv("LINTRA_BIN_DIR");
    return bin != nullptr ? bin : "";
}

void* load_installed(const char* name)
{
    return dlopen((bin_folder() + "/lib" + name + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
}

// The file name of the object whose definition `library` (or the program,
// for RTLD_DEFAULT) reaches under that symbol name.
std::string definer(void* library, const char* symbol)
{
    void* address = dlsym(library, symbol);
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "(not found)";
    return fs::path(info.dli_fname).filename().string();
}

class OneCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bin_folder().empty()) << "LINTRA_BIN_DIR is not set";
        calc_ = load_installed("lintraDINr");
        reinforcement_ = load_installed("dlgLintrB");
        dialog_ = load_installed("DlgLintra");
        ASSERT_NE(calc_, nullptr) << dlerror();
        ASSERT_NE(reinforcement_, nullptr) << dlerror();
        ASSERT_NE(dialog_, nullptr) << dlerror();
    }
    // The libraries stay loaded until the process ends, as in the hosts.
    void* calc_ = nullptr;
    void* reinforcement_ = nullptr;
    void* dialog_ = nullptr;
};

// Every library of the process reaches each platform layer's state through
// the one platform library: the document table (kvdom), the message sink and
// the settings file (system), the host settings (kvrrtfx), the material
// database (kvmate), the dictionary (textlator), the combination sessions
// (kombgen), the section library (vsxreg) and the file units (runtime).
TEST_F(OneCopy, EveryLibraryReachesThePlatformStateInOneObject)
{
    const std::vector<const char*> entries = {
        "KVDOM_CreateDoc",
        "KVDOM_OpenDoc",
        "_ZN3sys16set_message_sinkESt8functionIFvRKNS_7MessageEEE",
        "_ZN3sys11get_settingESt17basic_string_viewIcSt11char_traitsIcEES3_",
        "kvr_host_set_position",
        "KVMATE_OpenStandard",
        "LOC_Translate",
        "KOMBGEN_StartSession",
        "VSX_DB_Open",
        "_ZN3ftn15close_all_unitsEv",
    };
    for (const char* entry : entries) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(definer(RTLD_DEFAULT, entry), "liblintra_platform.so");
        EXPECT_EQ(definer(calc_, entry), "liblintra_platform.so");
        EXPECT_EQ(definer(reinforcement_, entry), "liblintra_platform.so");
        EXPECT_EQ(definer(dialog_, entry), "liblintra_platform.so");
    }
}

// A position opened by the host is calculated by the dialog library, which
// hands the same document handle on to the calculation library it loads; the
// host then reads the results the calculation library wrote into it.
TEST_F(OneCopy, DocumentOpenedByTheHostIsSeenThroughBothLibraries)
{
    const char* source = std::getenv("LINTRA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const fs::path folder = fs::temp_directory_path() / ("lintra-one-copy-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path position = folder / "zweifeld.kvx";
    fs::copy_file(fs::path(source) / "examples/zweifeld.kvx", position, fs::copy_options::overwrite_existing);

    const int32_t doc = KVDOM_OpenDoc(position.c_str());
    ASSERT_NE(doc, 0);
    const int32_t root = KVDOM_GetRootElement(doc);
    KVDOM_DeleteElement(KVDOM_FindFirstChild(root, "result"));
    ASSERT_EQ(KVDOM_FindFirstChild(root, "result"), 0);

    // The host's parameter document of the dialog library's command entry.
    using InterfaceFunc = int32_t (*)(int32_t);
    auto interface_func = reinterpret_cast<InterfaceFunc>(dlsym(dialog_, "interfaceFunc"));
    ASSERT_NE(interface_func, nullptr);
    const int32_t call = KVDOM_CreateDoc("dummy");
    const int32_t call_root = KVDOM_GetRootElement(call);
    KVDOM_SetString(call_root, "action", "SilentCalc");
    const int32_t param = KVDOM_AddChildElement(call_root, "param");
    KVDOM_SetInt(param, "num", 0);
    KVDOM_SetString(param, "type", "int");
    KVDOM_SetInt(param, "value", doc);
    KVDOM_SetInt(call_root, "numOfParams", 1);

    kvr_host_reset();
    kvr_host_set_position(position.c_str(), nullptr);
    {
        sys::RunTempScope run;
        EXPECT_EQ(interface_func(call), 1);
    }
    kvr_host_reset();

    const int32_t result = KVDOM_FindFirstChild(root, "result");
    ASSERT_NE(result, 0) << "the calculation library did not write into the host's document";
    EXPECT_EQ(KVDOM_GetIntWithDefault(result, "abbruch", -1, 1), 0);
    KVDOM_CloseDoc(call);
    KVDOM_CloseDoc(doc);
    fs::remove_all(folder);
}

}  // namespace
