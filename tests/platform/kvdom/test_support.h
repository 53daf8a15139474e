// Helpers shared by the document library tests.
#pragma once

#include "kvdom.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kvdom_test {

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kvdom-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline std::string read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A document with the header every saved document needs.
inline int32_t new_position_doc()
{
    int32_t doc = KVDOM_CreateDoc("test");
    int32_t root = KVDOM_GetRootElement(doc);
    KVDOM_SetString(root, "progname", "LINT");
    KVDOM_SetString(root, "modulename", "DINr");
    KVDOM_SetString(root, "version", "5.20");
    return doc;
}

}  // namespace kvdom_test
