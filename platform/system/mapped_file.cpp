// A regular file's bytes mapped read-only into the process.
#include "system.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

MappedFile::MappedFile(const std::string& path, std::size_t limit)
{
    // Opened without waiting and mapped only when regular: a FIFO or device
    // under the name is not read here.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
        static_cast<unsigned long long>(st.st_size) <= limit) {
        const std::size_t size = static_cast<std::size_t>(st.st_size);
        if (size == 0) {
            mapped_ = true;
        } else {
            // The page cache's pages are taken in one call, none copied or
            // zero-filled; a file written just before is read from memory.
            void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (bytes != MAP_FAILED) {
                data_ = static_cast<const char*>(bytes);
                size_ = size;
                mapped_ = true;
            }
        }
    }
    ::close(fd);
}

MappedFile::~MappedFile()
{
    if (data_ != nullptr) ::munmap(const_cast<char*>(data_), size_);
}

}  // namespace sys
