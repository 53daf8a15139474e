#include "standin_log.h"

std::vector<std::string>& StandInCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

void RecordStandInCall(std::string call) { StandInCalls().push_back(std::move(call)); }
