// Data-file paths of the suite, free file units, the diagnostic listing and dates.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

int16_t FREIERKANAL();
int32_t IFREIERKANAL();
std::string GETKVRPATH(std::string_view name);  // blank-padded to 256
std::string GETMATEFILENAME();
std::string GETPROFILFILENAME();
std::string GETNAGELFILENAME();
std::string GETDUEBELFILENAME();
std::string GETBSTFILENAME();
int32_t IOPENPROFILFILE(int32_t& unit, std::string_view name);
int32_t IOPENNAGELFILE(int32_t& unit, std::string_view name);
int32_t IOPENDUEBELFILE(int32_t& unit, std::string_view name);
int32_t IOPENXXXFILE(int32_t& unit, std::string_view name);
int32_t GETDATUMZEIT(std::span<char> text);
int32_t WRITEDATUMZEIT(int32_t unit, std::string_view text);
// The 27-character date-and-time text for the given local time parts.
std::string format_date_time(int day, int month, int year, int hour, int minute, int second, int millisecond);
// Where a diagnostic file of the developer switch lies: a relative name in the
// document's folder (the run's temporary folder when the session has none),
// never in the working folder.
std::string developer_file_path(std::string_view name);
