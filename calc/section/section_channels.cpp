#include "section_model.h"
