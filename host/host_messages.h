// Messages and position files of the command-line host.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// Prints "lintra: TEXT" to standard error, control characters shown as \xHH.
void print_error(const std::string& text);

// Opens a position document; 0 and a message when it is missing, unreadable
// or not a position document (with needInput: a document without "input").
// Nothing is written to the file.
int32_t open_position_file(const std::string& file, bool needInput);

}  // namespace host
