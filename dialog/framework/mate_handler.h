// The material handler over the material databases.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CMaterial {
public:
    // The text of a property, empty when the record has none.
    std::string GetValue(const std::string& shortName) const;
    std::string m_sName;
    std::vector<std::pair<std::string, std::string>> m_properties;
};

class CMateHandler {
public:
    static CMateHandler& Instance();
    // The names of the objects under type, category and norm, each at the
    // index of its "Prioritaet" (objects without one take the next free
    // index); returns the count.
    int GetObjects(const std::string& type, const std::string& category, const std::string& norm,
                   std::vector<std::string>& names) const;
    CMaterial GetMaterial(const std::string& type, const std::string& category, const std::string& norm,
                          const std::string& name) const;
    // GetMaterial of every name GetObjects gives, in its order, from one
    // lookup of the database; returns the count.
    int GetMaterials(const std::string& type, const std::string& category, const std::string& norm,
                     std::vector<CMaterial>& materials) const;
};
