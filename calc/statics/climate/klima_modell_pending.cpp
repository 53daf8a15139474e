// Placeholder of the frame analysis until the frame model is in the tree.
#include "c1exception.h"
#include "c1klimalasten.h"

void C1KlimaLasten::Analysiere(std::FILE*) { throw C1Exception("Rahmenberechnung der Klimalasten nicht verfügbar"); }
