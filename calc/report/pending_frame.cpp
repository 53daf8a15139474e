// Stand-ins for the frame services the report writer calls, for as long as
// the frame's own routines are not in the library. They are weak: the
// frame's definitions take their place as soon as they are linked. The owner
// deletes a definition here when the real routine arrives.
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "messages.h"
#include "session.h"

#define PENDING __attribute__((weak))

PENDING SitzungState SITZUNG;

PENDING void MELDSTOP(std::string_view text) { throw CalcStop{std::string(text)}; }
PENDING void F_RTFSTOP(std::string_view text) { throw CalcStop{"F " + std::string(text)}; }
PENDING void F_RTFSTOP1(std::string_view text, int32_t, int32_t) { throw CalcStop{"F " + std::string(text)}; }

namespace {
int32_t CopyText(const char* text, char* buffer, int32_t length) {
  int32_t n = static_cast<int32_t>(std::strlen(text));
  if (n > length) n = length;
  std::memcpy(buffer, text, static_cast<size_t>(n));
  if (n < length) std::memset(buffer + n, 0, static_cast<size_t>(length - n));
  return n;
}
}  // namespace

PENDING int32_t TranslateText(const char*, const char*, const char*, const char* text, char* buffer, int32_t length) {
  return text[0] == '\0' ? 0 : CopyText(text, buffer, length);
}

PENDING int32_t TranslateTemplateLineTo(const char*, const char*, const char*, const char* line, char* buffer,
                                        int32_t length) {
  return line[0] == '\0' ? 0 : CopyText(line, buffer, length);
}

PENDING int32_t ICHAR_LEN(std::string_view text) {
  for (size_t i = text.size(); i > 0; --i) {
    unsigned char c = static_cast<unsigned char>(text[i - 1]);
    if (c >= 33 && c <= 128) return static_cast<int32_t>(i);
  }
  return 0;
}

PENDING std::string GROSS(std::span<char> text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return std::string(text.data(), text.size());
}

PENDING void DRUZLKOR(std::span<char>) {}
PENDING int32_t IKV_INFO(std::string_view, std::span<char>) { return -1; }
PENDING int32_t ID_GETROOTELEMENT(int32_t) { return 0; }
PENDING int32_t ID_FINDFIRSTCHILD(int32_t, std::string_view) { return 0; }
PENDING std::string SD_GETSTRING(int32_t, std::string_view) { return std::string(256, ' '); }
