#include "resource_bitmaps.h"

#include <algorithm>
#include <map>
#include <utility>

extern const std::pair<int, const char*> kResourceBitmaps[];
extern const int kResourceBitmapCount;

namespace {

std::map<int, std::shared_ptr<const ui::Bitmap>>& loaded()
{
    static std::map<int, std::shared_ptr<const ui::Bitmap>> pictures;
    return pictures;
}

}  // namespace

std::shared_ptr<const ui::Bitmap> load_resource_bitmap(int id)
{
    auto& pictures = loaded();
    if (const auto it = pictures.find(id); it != pictures.end()) return it->second;
    std::shared_ptr<const ui::Bitmap> picture;
    for (int i = 0; i < kResourceBitmapCount; ++i) {
        if (kResourceBitmaps[i].first != id) continue;
        if (auto bitmap = ui::parse_xpm(kResourceBitmaps[i].second)) picture = std::make_shared<ui::Bitmap>(*bitmap);
        break;
    }
    pictures[id] = picture;
    return picture;
}

std::vector<int> resource_bitmap_ids()
{
    std::vector<int> ids;
    for (int i = 0; i < kResourceBitmapCount; ++i) ids.push_back(kResourceBitmaps[i].first);
    std::sort(ids.begin(), ids.end());
    return ids;
}
