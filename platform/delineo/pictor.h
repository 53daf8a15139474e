// Off-screen images of the image library: a drawing control without a window,
// of a given size in pixels, whose drawing is saved as a metafile. Images are
// numbered from 1; 0 is none.
#pragma once

#include <cstdint>

namespace delineo {
class CDelineo2D;
}

// A new image of width x height pixels (each at least 1); kind 3 is a 2-D
// drawing, the only kind there is. Returns its number.
std::int32_t Pictor_Create2D(int width, int height, int kind);
// The drawing control of an image; nullptr for an unknown number.
delineo::CDelineo2D* Pictor_GetDelineo2DPtr(std::int32_t image);
// Releases an image and its control; unknown numbers are ignored.
void Pictor_Destroy(std::int32_t image);
