#include "vsxreg.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "kvdom.h"
#include "system.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMmToCm = 0.1;

struct Object {
    bool loaded = false, calculated = false;
    VsxSectionValues v;
};

std::map<std::string, int32_t> g_open;   // path -> database handle
std::map<int32_t, int32_t> g_documents;  // database handle -> document
std::vector<Object> g_objects;

Object* object(int32_t handle)
{
    if (handle < 1 || handle > static_cast<int32_t>(g_objects.size())) return nullptr;
    return &g_objects[static_cast<size_t>(handle - 1)];
}

// Section values of a doubly symmetric I-section with four root fillets.
void calculate(VsxSectionValues& s)
{
    const double h = s.h, b = s.b, tw = s.tw, tf = s.tf, r = s.r;
    const double hw = h - 2 * tf;
    // One fillet: the square r x r less the quarter circle; centroid and second
    // moment about its own axis parallel to the flange (the same across the web).
    const double af = (1 - kPi / 4) * r * r;
    const double ef = r * (10 - 3 * kPi) / (3 * (4 - kPi));  // from the face it sits on
    const double quarter = kPi * r * r / 4, cq = 4 * r / (3 * kPi);
    const double iq_edge = kPi * r * r * r * r / 16 - quarter * cq * cq + quarter * (r - cq) * (r - cq);
    const double if_own = (r * r * r * r / 3 - iq_edge) - af * ef * ef;
    s.A = 2 * b * tf + hw * tw + 4 * af;
    const double dy = hw / 2 - ef, dz = tw / 2 + ef;
    s.Iy = (b * h * h * h - (b - tw) * hw * hw * hw) / 12 + 4 * (if_own + af * dy * dy);
    s.Iz = (2 * tf * b * b * b + hw * tw * tw * tw) / 12 + 4 * (if_own + af * dz * dz);
    s.Wy = s.Iy / (h / 2);
    s.Wz = s.Iz / (b / 2);
    s.It = (2 * b * tf * tf * tf + (h - tf) * tw * tw * tw) / 3;  // thin-walled, fillets neglected
    s.Wply = b * tf * (h - tf) + tw * hw * hw / 4 + 4 * af * dy;
    s.Wplz = tf * b * b / 2 + hw * tw * tw / 4 + 4 * af * dz;
    s.Avz = s.A - 2 * b * tf + (tw + 2 * r) * tf;
}

}  // namespace

std::string VSX_DefaultDatabase() { return sys::InstallationFolder() + "/profiles/stahlprofile.kvx"; }

int32_t VSX_DB_Open(const char* path, int32_t)
{
    if (!path || !*path) return -1;
    const auto found = g_open.find(path);
    if (found != g_open.end()) return found->second;
    const int32_t doc = KVDOM_OpenDoc(path);
    if (doc == 0) return -1;
    const int32_t handle = static_cast<int32_t>(g_documents.size()) + 1;
    g_documents[handle] = doc;
    g_open[path] = handle;
    return handle;
}

int32_t VSX_DB_Close(int32_t database)
{
    const auto found = g_documents.find(database);
    if (found == g_documents.end()) return 0;
    KVDOM_CloseDoc(found->second);
    g_documents.erase(found);
    for (auto it = g_open.begin(); it != g_open.end(); ++it)
        if (it->second == database) {
            g_open.erase(it);
            break;
        }
    return 1;
}

int32_t VSX_PRO_Create()
{
    g_objects.emplace_back();
    return static_cast<int32_t>(g_objects.size());
}

int32_t VSX_PRO_Delete(int32_t handle)
{
    Object* o = object(handle);
    if (!o) return 0;
    *o = Object{};
    return 1;
}

int32_t VSX_DB_GetProject(int32_t database, const char* name, int32_t handle)
{
    Object* o = object(handle);
    const auto found = g_documents.find(database);
    if (!o || !name || found == g_documents.end()) return -1;
    const std::string full(name);
    const size_t sep = full.rfind('\\');
    const std::string folder = sep == std::string::npos ? "" : full.substr(0, sep);
    const std::string profile = sep == std::string::npos ? full : full.substr(sep + 1);
    const int32_t root = KVDOM_GetRootElement(found->second);
    for (int32_t f = KVDOM_FindFirstChild(root, "folder"); f != 0; f = KVDOM_FindNextChild(f, "folder")) {
        if (!folder.empty() && kvdom::GetString(f, "name") != folder) continue;
        for (int32_t p = KVDOM_FindFirstChild(f, "profil"); p != 0; p = KVDOM_FindNextChild(p, "profil")) {
            if (kvdom::GetString(p, "name") != profile) continue;
            Object loaded;
            loaded.loaded = true;
            loaded.v.h = KVDOM_GetDouble(p, "h") * kMmToCm;
            loaded.v.b = KVDOM_GetDouble(p, "b") * kMmToCm;
            loaded.v.tw = KVDOM_GetDouble(p, "tw") * kMmToCm;
            loaded.v.tf = KVDOM_GetDouble(p, "tf") * kMmToCm;
            loaded.v.r = KVDOM_GetDouble(p, "r") * kMmToCm;
            *o = loaded;
            return 0;
        }
    }
    return -1;
}

int32_t VSX_PRO_Calculate(int32_t handle)
{
    Object* o = object(handle);
    if (!o || !o->loaded) return 0;
    const VsxSectionValues& v = o->v;
    const bool usable = v.h > 0 && v.b > 0 && v.tw > 0 && v.tf > 0 && v.r >= 0 && 2 * v.tf < v.h && v.tw < v.b &&
                        std::isfinite(v.h + v.b + v.tw + v.tf + v.r);
    if (!usable) return 0;
    calculate(o->v);
    o->calculated = true;
    return 1;
}

int32_t VSX_PRO_GetValues(int32_t handle, VsxSectionValues* values)
{
    Object* o = object(handle);
    if (!o || !o->calculated || !values) return 0;
    *values = o->v;
    return 1;
}
