// Conversion between code page 1252 (the calculation code's texts) and UTF-8,
// through iconv. Bytes without a character (0x81, 0x8D, 0x8F, 0x90, 0x9D) and
// characters without a code become a replacement instead of failing.
#include "system.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace sys {
namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("no code-page conversion from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as possible; returns the bytes consumed. Stops at an
    // input sequence the converter refuses.
    std::size_t Convert(std::string_view in, std::string& out)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buf[512];
        while (srcLeft > 0) {
            char* dst = buf;
            std::size_t dstLeft = sizeof buf;
            // A window of the input at a time: the cost of one iconv call
            // grows with the input it is given, and a text full of refused
            // characters comes here once per character.
            const std::size_t window = std::min(srcLeft, sizeof buf / 4);
            std::size_t windowLeft = window;
            const std::size_t rc = iconv(cd_, &src, &windowLeft, &dst, &dstLeft);
            srcLeft -= window - windowLeft;
            out.append(buf, static_cast<std::size_t>(dst - buf));
            if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
            if (errno == EINVAL && srcLeft > windowLeft) continue;  // a sequence cut by the window's end
            break;
        }
        return in.size() - srcLeft;
    }

private:
    iconv_t cd_;
};

// Length of the valid UTF-8 character at the start of s, 0 when there is none.
std::size_t Utf8CharLength(std::string_view s)
{
    if (s.empty()) return 0;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    std::size_t n;
    unsigned cp;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07u;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (b(i) & 0x3Fu);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

}  // namespace

bool IsValidUtf8(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t n = Utf8CharLength(text);
        if (n == 0) return false;
        text.remove_prefix(n);
    }
    return true;
}

std::string Cp1252ToUtf8(std::string_view text)
{
    thread_local Converter conv("UTF-8", "CP1252");
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    while (!text.empty()) {
        text.remove_prefix(conv.Convert(text, out));
        if (!text.empty()) {
            out += "\xEF\xBF\xBD";  // U+FFFD for a byte without a character
            text.remove_prefix(1);
        }
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text, char replacement)
{
    thread_local Converter conv("CP1252", "UTF-8");
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        text.remove_prefix(conv.Convert(text, out));
        if (!text.empty()) {
            const std::size_t n = Utf8CharLength(text);
            out += replacement;
            text.remove_prefix(n == 0 ? 1 : n);
        }
    }
    return out;
}

}  // namespace sys
