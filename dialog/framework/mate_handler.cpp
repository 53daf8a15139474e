#include "mate_handler.h"

#include "kvmate.h"

#include <map>

std::string CMaterial::GetValue(const std::string& shortName) const
{
    for (const auto& [name, value] : m_properties)
        if (name == shortName) return value;
    return {};
}

CMateHandler& CMateHandler::Instance()
{
    static CMateHandler handler;
    return handler;
}

namespace {

// The objects under type, category and norm, each at the index of its
// "Prioritaet" (objects without one take the next free index).
std::map<int, const kvmate::Object*> ByIndex(const std::vector<const kvmate::Object*>& objects)
{
    std::map<int, const kvmate::Object*> byIndex;
    std::vector<const kvmate::Object*> unranked;
    for (const kvmate::Object* o : objects) {
        if (o->priority >= 0 && o->priority < 100000 && !byIndex.count(o->priority))
            byIndex[o->priority] = o;
        else
            unranked.push_back(o);
    }
    int next = 0;
    for (const kvmate::Object* o : unranked) {
        while (byIndex.count(next)) ++next;
        byIndex[next] = o;
    }
    return byIndex;
}

// The first object of that name.
const kvmate::Object* Named(const std::vector<const kvmate::Object*>& objects, const std::string& name)
{
    for (const kvmate::Object* o : objects)
        if (o->name == name) return o;
    return nullptr;
}

}  // namespace

int CMateHandler::GetObjects(const std::string& type, const std::string& category, const std::string& norm,
                             std::vector<std::string>& names) const
{
    names.clear();
    kvmate::UseObjects(type, category, norm, [&names](const std::vector<const kvmate::Object*>& objects) {
        for (const auto& [index, o] : ByIndex(objects)) names.push_back(o->name);
    });
    return static_cast<int>(names.size());
}

CMaterial CMateHandler::GetMaterial(const std::string& type, const std::string& category, const std::string& norm,
                                    const std::string& name) const
{
    CMaterial material;
    kvmate::UseObjects(type, category, norm, [&](const std::vector<const kvmate::Object*>& objects) {
        if (const kvmate::Object* o = Named(objects, name)) material = CMaterial{o->name, o->properties};
    });
    return material;
}

int CMateHandler::GetMaterials(const std::string& type, const std::string& category, const std::string& norm,
                               std::vector<CMaterial>& materials) const
{
    materials.clear();
    kvmate::UseObjects(type, category, norm, [&materials](const std::vector<const kvmate::Object*>& objects) {
        for (const auto& [index, o] : ByIndex(objects)) {
            const kvmate::Object* first = Named(objects, o->name);
            materials.push_back(CMaterial{first->name, first->properties});
        }
    });
    return static_cast<int>(materials.size());
}
