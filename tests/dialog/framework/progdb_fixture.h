// A module record with the fields the framework tests set.
#pragma once

#include "progdb.h"

inline ProgDBRecord MakeRecord(const char* program, const char* module, const char* name, double version,
                               const char* calcLibrary, const char* calcEntry)
{
    ProgDBRecord record;
    record.progCode = program;
    record.moduleName = module;
    record.progName = record.progDesc = name;
    record.progVersion = version;
    record.calcDLLName = calcLibrary;
    record.calcProcName = calcEntry;
    return record;
}
