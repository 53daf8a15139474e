// Off-screen images: each owns a drawing control sized to the image.
#include "pictor.h"

#include <map>
#include <memory>

#include "delineo.h"

namespace {

struct Images {
    std::map<std::int32_t, std::unique_ptr<delineo::CDelineo2D>> controls;
    std::int32_t last = 0;
};

Images& images()
{
    static Images all;
    return all;
}

}  // namespace

std::int32_t Pictor_Create2D(int width, int height, int /*kind*/)
{
    Images& all = images();
    auto control = std::make_unique<delineo::CDelineo2D>();
    control->set_window_size(width, height);
    const std::int32_t number = ++all.last;
    all.controls[number] = std::move(control);
    return number;
}

delineo::CDelineo2D* Pictor_GetDelineo2DPtr(std::int32_t image)
{
    const auto it = images().controls.find(image);
    return it == images().controls.end() ? nullptr : it->second.get();
}

void Pictor_Destroy(std::int32_t image) { images().controls.erase(image); }
