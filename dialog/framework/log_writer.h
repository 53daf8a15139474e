// Time-stamped lines appended to a log file, and the start-up log of the
// installation folder.
#pragma once

#include <chrono>
#include <string>

// "[dd.mm.yyyy / hh:mm:ss:mmmm] text\n" with the time in UTC.
std::string LogLine(std::chrono::system_clock::time_point when, const std::string& text);
// Appends one line to the file (created when missing); false when it cannot
// be written.
bool WriteLog(const std::string& logFile, const std::string& text);
// The installation folder's "startup.log".
std::string StartupLogPath();
