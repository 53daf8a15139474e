// The material database: the standard database (a document in the
// installation folder, "mate/KVMate.kvx") and the user's database
// ("KVMateUser.kvx" beside the settings file in the user's configuration
// folder). A database holds categories ("Beton", "Stahl"), within them
// sub-categories ("Normalbeton", "Leichtbeton", "Betonstahl"), within them
// norms ("DIN 1045-1", "EC2"), and there the material objects with their
// properties. Levels are found by their "Name" (older files call the first
// two levels "Typ" and "Kategorie").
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

std::string standard_database_path();
// "DIN 1045-I" (the whole text) becomes "DIN 1045-1"; other texts stay.
void NormalizeNormName(std::string& norm);
std::string user_database_path();

// The objects under type, category and norm: those of the standard database
// first, then the user's; empty when nothing matches or no database opens.
std::vector<Object> objects_of(const std::string& type, const std::string& category, const std::string& norm);

// The same objects in the same order handed to use at once, straight from the
// databases as they are kept (no copies) and valid during the call only; use
// must not look up the database itself.
void use_objects(const std::string& type, const std::string& category, const std::string& norm,
                 const std::function<void(const std::vector<const Object*>&)>& use);

// Writes the standard database to path (the generator of the build).
bool write_standard_database(const std::string& path);

// Whether the standard database's tree (KVMATE_OpenStandard) is open in the
// process.
bool standard_database_open();

// The standard database for lookups under one category: the tree every opener
// shares while it is open (as KVMATE_OpenStandard), else a tree of this
// opener's own that holds of the root's children only the properties and the
// levels of that "Name" (the file read and checked whole all the same), so
// that a reader of one category does not build the others. Its root element,
// closed with KVMATE_Close; 0 when the database cannot be opened.
int32_t open_standard_category(const std::string& category);

}  // namespace kvmate

// The databases as element trees of the document library, read and changed
// with its element calls: the root element of the standard or the user
// database, 0 when it cannot be opened. A missing user database opens empty
// and gets its file at the first save; one that is there but cannot be read
// gives 0 and is never replaced. The standard database is read once per process:
// every open gives the same tree (a change through one opener shows to the others;
// the standard database is never saved) until the last opener closes it.
extern "C" {
int32_t KVMATE_OpenStandard(void);
int32_t KVMATE_OpenUser(void);
// Closes a database opened above (changes not saved are dropped); 0 for an
// unknown handle.
int32_t KVMATE_Close(int32_t database);
// Saves the database that holds element; 1 on success.
int32_t kvmate_save(int32_t element);
}
