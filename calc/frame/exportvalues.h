// Export values: single results published for other positions in a tree of
// "folder" and "value" elements below a parent element.
#pragma once
#include <cstdint>
#include <string_view>

void CREATEEXPORTF(int32_t element, std::string_view path, std::string_view description, std::string_view varName,
                   float value, std::string_view unit);
// The two steps of CREATEEXPORTF, for callers that write several values into
// one folder: the folder of the path (each component up to a backslash one
// level), found or made, and one value written into it.  made, when given,
// tells whether the folder was new.
int32_t export_folder(int32_t element, std::string_view path, bool* made = nullptr);
void write_export_value(int32_t folder, std::string_view description, std::string_view varName, float value,
                        std::string_view unit);
// A value appended to a folder that holds none of that description yet (a new
// folder filled with values of distinct descriptions): no search of the folder.
void add_export_value(int32_t folder, std::string_view description, std::string_view varName, float value,
                      std::string_view unit);
void ExportValue_WriteF(int32_t element, const char* path, const char* description, const char* varName, float value,
                        const char* unit);
void ExportValue_Write(int32_t element, const char* path, const char* description, const char* varName, double value,
                       const char* unit);
