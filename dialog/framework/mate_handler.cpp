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

int CMateHandler::GetObjects(const std::string& type, const std::string& category, const std::string& norm,
                             std::vector<std::string>& names) const
{
    names.clear();
    std::map<int, std::string> byIndex;
    std::vector<std::string> unranked;
    for (const kvmate::Object& o : kvmate::Objects(type, category, norm)) {
        if (o.priority >= 0 && o.priority < 100000 && !byIndex.count(o.priority))
            byIndex[o.priority] = o.name;
        else
            unranked.push_back(o.name);
    }
    int next = 0;
    for (const std::string& name : unranked) {
        while (byIndex.count(next)) ++next;
        byIndex[next] = name;
    }
    for (const auto& [index, name] : byIndex) names.push_back(name);
    return static_cast<int>(names.size());
}

CMaterial CMateHandler::GetMaterial(const std::string& type, const std::string& category, const std::string& norm,
                                    const std::string& name) const
{
    CMaterial material;
    for (const kvmate::Object& o : kvmate::Objects(type, category, norm))
        if (o.name == name) {
            material.m_sName = o.name;
            material.m_properties = o.properties;
            break;
        }
    return material;
}
