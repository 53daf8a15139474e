// A service of the frame that reaches up into the model: the folder check refuses it.
#include "model.h"
