// Export values: single results published for other positions in a tree of
// "folder" and "value" elements below a parent element.
#pragma once
#include <cstdint>
#include <string_view>

void CREATEEXPORTF(int32_t element, std::string_view path, std::string_view description, std::string_view varName,
                   float value, std::string_view unit);
void ExportValue_WriteF(int32_t element, const char* path, const char* description, const char* varName, float value,
                        const char* unit);
void ExportValue_Write(int32_t element, const char* path, const char* description, const char* varName, double value,
                       const char* unit);
