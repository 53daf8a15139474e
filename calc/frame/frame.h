// The calculation frame: the run and its services (session, files, messages
// and stops, document binding, run switches and the small services the rest
// of the calculation library uses). Not the frame analysis (calc/model).
#pragma once
#include "c1exception.h"
#include "datafiles.h"
#include "exportvalues.h"
#include "kvrdom.h"
#include "messages.h"
#include "run_switches.h"
#include "session.h"
#include "textutil.h"
#include "translate.h"
#include "units.h"
