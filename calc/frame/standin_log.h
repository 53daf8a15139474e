// Record of the calls that reached a stand-in of a routine whose owner has not
// built it yet; tests read it to follow the driver's sequence.
#pragma once
#include <string>
#include <vector>

void RecordStandInCall(std::string call);
std::vector<std::string>& StandInCalls();
