// The material editor: shows one material of the databases and changes its
// values in the user database. Started by the dialogs with the material as
// arguments ("kat=", "ukat=", "norm=", "objekt=", optionally "kvrMode");
// "set=SHORTNAME=VALUE" (any number) stores values: a material of the
// standard database is copied into the user database first, which is then
// saved. Every value stored must be a finite number above 0 (material values
// are strengths, moduli, strains, densities, factors and areas); one that is
// not refuses the whole call before anything changes. Exit status 0, 1 when
// the material is in neither database or the user database cannot be saved,
// 2 for a wrong argument or value.
#include "kvdom.h"
#include "kvmate.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

int32_t first_named(int32_t parent, const std::string& name)
{
    for (int32_t c = KVDOM_GetFirstChild(parent); c; c = KVDOM_GetNextChild(c))
        if (kvdom::GetString(c, "Name") == name) return c;
    return 0;
}

int32_t Find(int32_t database, const std::string (&path)[4])
{
    int32_t e = database;
    for (const std::string& name : path) e = e ? first_named(e, name) : 0;
    return e;
}

int32_t child_named(int32_t parent, const char* element, const std::string& name)
{
    int32_t found = first_named(parent, name);
    if (found == 0) {
        found = KVDOM_AddChildElement(parent, element);
        KVDOM_SetString(found, "Name", name.c_str());
    }
    return found;
}

void show(int32_t object, const char* where)
{
    std::printf("%s (%s)\n", kvdom::GetString(object, "Name").c_str(), where);
    for (int32_t p = KVDOM_FindFirstChild(object, "Eigenschaft"); p; p = KVDOM_FindNextChild(p, "Eigenschaft"))
        std::printf("  %s = %s\n", kvdom::GetString(p, "Kurzname").c_str(), kvdom::GetString(p, "Wert01").c_str());
}

// True when the text is one finite number above 0 (a decimal comma is read
// as a point, blanks around it are allowed).
bool usable_value(std::string text)
{
    for (char& c : text)
        if (c == ',') c = '.';
    const char* first = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(first, &end);
    if (end == first) return false;
    while (*end == ' ' || *end == '\t') ++end;
    return *end == '\0' && std::isfinite(value) && value > 0.0;
}

int usage(const char* why)
{
    std::fprintf(why ? stderr : stdout,
                 "%s%susage: stoffwart kat=CATEGORY ukat=SUBCATEGORY norm=NORM objekt=NAME [kvrMode] "
                 "[set=SHORTNAME=VALUE ...]\n",
                 why ? why : "", why ? "\n" : "");
    return why ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string path[4];  // category, sub-category, norm, object
    const char* const keys[4] = {"kat=", "ukat=", "norm=", "objekt="};
    std::vector<std::pair<std::string, std::string>> changes;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") return usage(nullptr);
        if (a == "kvrMode") continue;
        bool known = false;
        for (int k = 0; k < 4 && !known; ++k)
            if (a.rfind(keys[k], 0) == 0) {
                path[k] = a.substr(std::strlen(keys[k]));
                known = true;
            }
        if (!known && a.rfind("set=", 0) == 0) {
            const std::size_t eq = a.find('=', 4);
            if (eq == std::string::npos || eq == 4)
                return usage(("stoffwart: " + a + ": SHORTNAME=VALUE expected").c_str());
            changes.emplace_back(a.substr(4, eq - 4), a.substr(eq + 1));
            if (!usable_value(changes.back().second)) {
                std::fprintf(stderr,
                             "stoffwart: %s = \"%s\": Der Wert muss eine endliche Zahl größer als 0 sein; es "
                             "wurde nichts gespeichert.\n",
                             changes.back().first.c_str(), changes.back().second.c_str());
                return 2;
            }
            known = true;
        }
        if (!known) return usage(("stoffwart: unknown argument " + a).c_str());
    }
    kvmate::NormalizeNormName(path[2]);
    const int32_t standard = KVMATE_OpenStandard();
    const int32_t user = KVMATE_OpenUser();
    int32_t object = Find(user, path);
    const char* where = "Benutzerdatenbank";
    if (object == 0) {
        object = Find(standard, path);
        where = "Standarddatenbank";
    }
    int status = 0;
    if (object == 0) {
        std::fprintf(stderr, "stoffwart: %s / %s / %s / %s is in neither material database\n", path[0].c_str(),
                     path[1].c_str(), path[2].c_str(), path[3].c_str());
        status = 1;
    } else if (!changes.empty()) {
        if (user == 0) {
            std::fprintf(stderr, "stoffwart: the user database cannot be opened: %s\n",
                         kvmate::user_database_path().c_str());
            status = 1;
        } else {
            if (KVDOM_GetDocument(object) != KVDOM_GetDocument(user)) {
                const int32_t norm = child_named(
                    child_named(child_named(user, "Kategorie", path[0]), "Unterkategorie", path[1]), "Norm", path[2]);
                const int32_t copy = KVDOM_AddChildElement(norm, "Objekt");
                KVDOM_CloneElementTree(object, copy);
                object = copy;
            }
            for (const auto& [shortName, value] : changes) {
                int32_t p = KVDOM_FindFirstChildWithAttr(object, "Kurzname", shortName.c_str());
                if (p == 0) {
                    p = KVDOM_AddChildElement(object, "Eigenschaft");
                    KVDOM_SetString(p, "Kurzname", shortName.c_str());
                }
                KVDOM_SetString(p, "Wert01", value.c_str());
            }
            where = "Benutzerdatenbank";
            if (kvmate_save(object) != 1) {
                std::fprintf(stderr, "stoffwart: %s cannot be saved\n", kvmate::user_database_path().c_str());
                status = 1;
            }
        }
    }
    if (object != 0 && status == 0) show(object, where);
    KVMATE_Close(user);
    KVMATE_Close(standard);
    return status;
}
