// The calculation frame: entry, driver, session, files, messages, document
// binding and the small services the rest of the calculation library uses.
#pragma once
#include "annotations.h"
#include "c1exception.h"
#include "datafiles.h"
#include "driver.h"
#include "exportvalues.h"
#include "kvrdom.h"
#include "messages.h"
#include "quickies.h"
#include "session.h"
#include "textutil.h"
#include "translate.h"
#include "units.h"
