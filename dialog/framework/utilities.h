// Small free functions the dialog library shares.
#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

std::pair<std::string, std::string> MakeStringPair(const std::string& first, const std::string& second);
// -1 for a negative value, else 1 (also for 0).
int Sign(int32_t v);
// atan2(y, x) of integers, in radians.
double Atan2Int(int y, int x);
double PowInt(int base, int exponent);
// The value's text in the radix (2 to 36; other radixes give an empty text).
std::string IntToString(int value, int radix);
// True when min(a, b) <= v <= max(a, b).
bool InRange(int v, int a, int b);
// Pieces of a text at a separator: the part before each separator as it
// stands, the rest trimmed of blanks before it is split further; no empty
// last piece, no piece for an empty text.
void SplitString(const std::string& text, char separator, std::vector<std::string>& pieces);
// True when the object's dynamic class is the one named (exactly).
template <class T>
bool IsRuntimeClassName(const T& object, const std::string& name);
// "report.rtf" of "/a/b/report.rtf" (both separators accepted).
std::string GetFileNameExt(const std::string& path);
// True when the file can be opened for reading.
bool FileExists(const std::string& path);
// True when the environment variable "KVRUSER" equals the developer user
// name of the settings ("DeveloperUser" under the program key) written all
// in capitals or with only its first letter capital.
bool IsDeveloperUser();

// The unmangled name of a class as the run-time type names it.
std::string runtime_class_name(const std::type_info& type);

template <class T>
bool IsRuntimeClassName(const T& object, const std::string& name)
{
    return runtime_class_name(typeid(object)) == name;
}
