// Exception of the calculation library's classes, and calls into libraries by name.
#pragma once
#include <cstdint>
#include <string>

class C1Exception {
public:
    explicit C1Exception(const std::string& message);
    C1Exception(const std::string& message, const std::string& context);
    C1Exception(const std::string& message, const std::string& context, const std::string& marker);
    void Set(const std::string& message, int32_t code, const std::string& context, const std::string& marker);

    std::string message;
    std::string context;
    std::string detail;
    int32_t code = 1;
};

void C1Exception_ThrowIfNot(bool value, const char* message, const char* context);
void C1Exception_ThrowIf(bool value, const char* message, const char* context);

// Loads the library by name from the installation folder (never through a
// search path), looks the function up and calls it with (argument, flag).
// Every failure leaves as C1Exception. The library stays loaded.
void Dll_CallByName(const char* library, const char* function, int32_t argument, uint8_t flag);
void Dll_CallRF_CreateRTF(const char* library, int32_t element, int32_t flag);
