// The material database: the standard database (a document in the
// installation folder, "mate/KVMate.kvx") and the user's database
// ("KVMateUser.kvx" beside the settings file in the user's configuration
// folder). A database holds types ("Beton", "Stahl"), within them categories
// ("Normalbeton", "Leichtbeton", "Betonstahl"), within them norms ("DIN
// 1045-I", "EC2"), and there the material objects with their properties.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kvmate {

struct Object {
    std::string name;
    int priority = -1;                                            // -1 when the object has none
    std::vector<std::pair<std::string, std::string>> properties;  // short name, value text
};

std::string StandardDatabasePath();
std::string UserDatabasePath();

// The objects under type, category and norm: those of the standard database
// first, then the user's; empty when nothing matches or no database opens.
std::vector<Object> Objects(const std::string& type, const std::string& category, const std::string& norm);

// The same objects in the same order handed to use at once, straight from the
// databases as they are kept (no copies) and valid during the call only; use
// must not look up the database itself.
void UseObjects(const std::string& type, const std::string& category, const std::string& norm,
                const std::function<void(const std::vector<const Object*>&)>& use);

// Writes the standard database to path (the generator of the build).
bool WriteStandardDatabase(const std::string& path);

}  // namespace kvmate
