// Which climate results the run has, alone in its source: the reader's tests link
// their own answer in its place (tests/calc/climate/climate_kinds_stand_in.cpp).
#include "klimalasten.h"

int32_t IKL_KLIMALASTVORHANDEN(int32_t k) { return KlimaLasten_Vorhanden(k); }
