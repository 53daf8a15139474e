// The host's commands that go through the dialog library's command entry
// (interfaceFunc of libDlgLintra.so), as the suite's host calls it: a new
// position, the plausibility check, the calculation without a window and
// the export to the sibling modules.
#pragma once

#include <string>

namespace host {

// Each returns the exit status (0 success, 1 failure) and prints its
// messages to standard error.
int new_position(const std::string& file);
int check_position(const std::string& file);
int silent_calc(const std::string& file);
// With an empty target the possible targets are listed.
int export_position(const std::string& file, const std::string& target, const std::string& newFile);

}  // namespace host
