#include "kvmate.h"

#include "kvdom.h"
#include "system.h"

#include <sys/stat.h>

#include <charconv>
#include <map>
#include <mutex>
#include <tuple>

namespace kvmate {

namespace {

std::string Folder(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string ValueText(int32_t element, const char* name)
{
    if (KVDOM_GetType(element, name) == KVDOM_TYPE_DOUBLE) {
        char text[64];
        const auto [end, ec] = std::to_chars(text, text + sizeof text, KVDOM_GetDouble(element, name));
        return ec == std::errc() ? std::string(text, end) : std::string();
    }
    return kvdom::GetString(element, name);
}

// A database file read once: every norm's objects under (type, category, norm),
// together with the file's identity when it was read.
using GroupKey = std::tuple<std::string, std::string, std::string>;

struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
};

struct ReadDatabase {
    FileIdentity identity;
    std::map<GroupKey, std::vector<Object>> groups;
};

FileIdentity IdentityOf(const std::string& file)
{
    struct stat st {};
    FileIdentity id;
    if (stat(file.c_str(), &st) != 0) return id;
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.modifiedSeconds = st.st_mtim.tv_sec;
    id.modifiedNanoseconds = st.st_mtim.tv_nsec;
    return id;
}

void ReadObjects(int32_t norm, std::vector<Object>& out)
{
    for (int32_t o = KVDOM_FindFirstChild(norm, "Objekt"); o; o = KVDOM_FindNextChild(o, "Objekt")) {
        Object object;
        object.name = kvdom::GetString(o, "Name");
        object.priority = KVDOM_GetIntWithDefault(o, "Prioritaet", -1, 1);
        for (int32_t p = KVDOM_FindFirstChild(o, "Eigenschaft"); p; p = KVDOM_FindNextChild(p, "Eigenschaft"))
            object.properties.emplace_back(kvdom::GetString(p, "Kurzname"), ValueText(p, "Wert01"));
        out.push_back(std::move(object));
    }
}

// Reads every group of the file. Where a name occurs twice on one level the
// first one counts, as a search by name finds it.
void ReadGroups(const std::string& file, std::map<GroupKey, std::vector<Object>>& groups)
{
    const int32_t doc = KVDOM_OpenDoc(file.c_str());
    if (doc == 0) return;
    for (int32_t t = KVDOM_FindFirstChild(KVDOM_GetRootElement(doc), "Typ"); t; t = KVDOM_FindNextChild(t, "Typ")) {
        const std::string type = kvdom::GetString(t, "Name");
        for (int32_t c = KVDOM_FindFirstChild(t, "Kategorie"); c; c = KVDOM_FindNextChild(c, "Kategorie")) {
            const std::string category = kvdom::GetString(c, "Name");
            for (int32_t n = KVDOM_FindFirstChild(c, "Norm"); n; n = KVDOM_FindNextChild(n, "Norm")) {
                const auto [group, added] = groups.try_emplace({type, category, kvdom::GetString(n, "Name")});
                if (added) ReadObjects(n, group->second);
            }
        }
    }
    KVDOM_CloseDoc(doc);
}

// The databases are read again only when their file changed (another file,
// size or modification time), so that a lookup per material does not parse
// the whole database each time.
std::mutex cacheMutex;
std::map<std::string, ReadDatabase> cache;

// The kept objects of a group in file, read (again) where the file is new or
// changed; nullptr when the file is missing or holds no such group.  The
// caller holds cacheMutex.
const std::vector<Object>* KeptGroup(const std::string& file, const GroupKey& key)
{
    const FileIdentity identity = IdentityOf(file);
    if (!identity.exists) {
        cache.erase(file);
        return nullptr;
    }
    ReadDatabase& db = cache[file];
    if (!(db.identity == identity)) {
        db.groups.clear();
        ReadGroups(file, db.groups);
        db.identity = identity;
    }
    const auto group = db.groups.find(key);
    return group != db.groups.end() ? &group->second : nullptr;
}

}  // namespace

std::string StandardDatabasePath() { return sys::InstallationFolder() + "/mate/KVMate.kvx"; }

std::string UserDatabasePath() { return Folder(sys::SettingsPath()) + "/KVMateUser.kvx"; }

void UseObjects(const std::string& type, const std::string& category, const std::string& norm,
                const std::function<void(const std::vector<const Object*>&)>& use)
{
    const GroupKey key{type, category, norm};
    std::vector<const Object*> objects;
    const std::lock_guard<std::mutex> lock(cacheMutex);
    for (const std::string& file : {StandardDatabasePath(), UserDatabasePath()})
        if (const std::vector<Object>* group = KeptGroup(file, key))
            for (const Object& object : *group) objects.push_back(&object);
    use(objects);
}

std::vector<Object> Objects(const std::string& type, const std::string& category, const std::string& norm)
{
    std::vector<Object> out;
    UseObjects(type, category, norm, [&out](const std::vector<const Object*>& objects) {
        for (const Object* object : objects) out.push_back(*object);
    });
    return out;
}

}  // namespace kvmate
