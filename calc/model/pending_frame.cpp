// Stand-ins for routines of the calculation frame (calc/frame) that the beam model calls
// before the frame's own definitions are in. They are weak, so the frame's definitions
// replace them; the owner deletes a definition here when the real routine arrives.
#include <string>
#include <string_view>

#include "kvdom.h"
#include "kvrdom.h"
#include "messages.h"
#include "session.h"
#include "system.h"
#include "units.h"

#define PENDING __attribute__((weak))

namespace {
std::string terminated(std::string_view text) {
  std::string s(text);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}
}  // namespace

PENDING Einheiten EINHEITEN;

PENDING void MELDSTOP_RES(int32_t, std::string_view text) { throw CalcStop{std::string(text)}; }
PENDING void MKVR_MESSAGEBOX(std::string_view text) {
  sys::ShowMessage1252(terminated(text).c_str());
}
PENDING bool DeveloperSwitchOn() { return false; }

PENDING int32_t ID_FINDNEXTCHILD(int32_t child, std::string_view name) {
  return KVDOM_FindNextChild(child, terminated(name).c_str());
}
PENDING int32_t ID_GETTYPE(int32_t element, std::string_view name) {
  return KVDOM_GetType(element, terminated(name).c_str());
}
PENDING int32_t ID_GETINT(int32_t element, std::string_view name, int32_t absent) {
  int32_t value = absent;
  KVDOM_GetIntP(element, terminated(name).c_str(), &value);
  return value;
}
PENDING double DD_GETDOUBLE(int32_t element, std::string_view name, double absent) {
  double value = absent;
  KVDOM_GetDoubleP(element, terminated(name).c_str(), &value);
  return value;
}
PENDING std::string SD_GETSTRING(int32_t element, std::string_view name, std::string_view absent) {
  char buffer[257] = {};
  const int32_t n = KVDOM_GetStringP(element, terminated(name).c_str(), buffer, sizeof buffer);
  std::string value = n < 0 ? std::string(absent) : std::string(buffer);
  value.resize(256, ' ');
  return value;
}

// Document binding used by the model's tests until the frame's binding is in.
PENDING int32_t ID_OPENDOC(std::string_view file) { return KVDOM_OpenDoc(terminated(file).c_str()); }
PENDING int32_t ID_CLOSEDOC(int32_t document) { return KVDOM_CloseDoc(document); }
PENDING int32_t ID_GETROOTELEMENT(int32_t document) { return KVDOM_GetRootElement(document); }
PENDING int32_t ID_FINDFIRSTCHILD(int32_t parent, std::string_view name) {
  return KVDOM_FindFirstChild(parent, terminated(name).c_str());
}
PENDING int32_t ID_ADDCHILDELEMENT(int32_t parent, std::string_view name) {
  return KVDOM_AddChildElement(parent, terminated(name).c_str());
}
PENDING void ID_DELETEELEMENT(int32_t element) { KVDOM_DeleteElement(element); }
PENDING int32_t ID_GETINT(int32_t element, std::string_view name) {
  return KVDOM_GetInt(element, terminated(name).c_str());
}
PENDING double DD_GETDOUBLE(int32_t element, std::string_view name) {
  return KVDOM_GetDouble(element, terminated(name).c_str());
}
PENDING void ID_SETINT(int32_t element, std::string_view name, int32_t value) {
  KVDOM_SetInt(element, terminated(name).c_str(), value);
}
PENDING void ID_SETDOUBLE(int32_t element, std::string_view name, double value) {
  KVDOM_SetDouble(element, terminated(name).c_str(), value);
}
PENDING void ID_SETSTRING(int32_t element, std::string_view name, std::string_view text) {
  KVDOM_SetString(element, terminated(name).c_str(), terminated(text).c_str());
}
PENDING std::string SD_GETSTRING(int32_t element, std::string_view name) {
  return SD_GETSTRING(element, name, std::string_view());
}
