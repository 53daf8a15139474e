// Export values: single results published for other positions in a tree of
// "folder" and "value" elements below a parent element.
#pragma once
#include <cstdint>
#include <string_view>

void CREATEEXPORTF(int32_t element, std::string_view path, std::string_view description, std::string_view varName,
                   float value, std::string_view unit);
// The two steps of CREATEEXPORTF, for callers that write several values into
// one folder: the folder of the path (each component up to a backslash one
// level), found or made, and one value written into it.
int32_t export_folder(int32_t element, std::string_view path);
void write_export_value(int32_t folder, std::string_view description, std::string_view varName, float value,
                        std::string_view unit);
void ExportValue_WriteF(int32_t element, const char* path, const char* description, const char* varName, float value,
                        const char* unit);
void ExportValue_Write(int32_t element, const char* path, const char* description, const char* varName, double value,
                       const char* unit);
