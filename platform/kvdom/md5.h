// MD5 (RFC 1321) for the documents' fingerprints: small, without a crypto
// library, fed in pieces of any size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kvdom_store {

class Md5Digest {
public:
    Md5Digest();
    void add(const void* data, size_t size);
    // The digest of everything added; the object is spent afterwards.
    std::array<unsigned char, 16> finish();

private:
    void add_block(const unsigned char* block);

    std::array<uint32_t, 4> state_;
    std::array<unsigned char, 64> buffer_{};
    size_t buffered_ = 0;
    uint64_t total_bytes_ = 0;
};

}  // namespace kvdom_store
