// A header of the model.
#pragma once
