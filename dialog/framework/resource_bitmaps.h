// The dialog library's pictures by resource number: the bitmaps of buttons
// and pages and the module icons, kept as XPM files in dialog/resources and
// built into the library. Each is read once and shared.
#pragma once

#include "paint.h"

#include <memory>
#include <vector>

// The picture of a resource number, null when the library has none.
std::shared_ptr<const ui::Bitmap> load_resource_bitmap(int id);
// Every resource number the library holds a picture for, ascending.
std::vector<int> resource_bitmap_ids();
