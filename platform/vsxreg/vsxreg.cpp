#include "vsxreg.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "kvdom.h"
#include "profile_records.h"
#include "system.h"

#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMmToCm = 0.1;

struct Object {
    bool loaded = false, calculated = false;
    VsxSectionValues v;
    double h = 0, b = 0, tw = 0, tf = 0, r = 0;  // as the database gives them (mm)
};

using Members = std::vector<std::pair<std::string, int32_t>>;
struct MemberCursor {
    Members members;
    std::size_t next = 0;
};

constexpr std::size_t kMemberNameBuffer = 36;
constexpr std::size_t kPathBuffer = 260;

std::map<std::string, int32_t> g_open;   // path -> database handle
std::map<int32_t, int32_t> g_documents;  // database handle -> document
std::map<int32_t, MemberCursor> g_cursors;
std::vector<Object> g_objects;

std::vector<std::string> path_parts(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('\\', start), path.size());
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The folder element of a path below the root (the root for ""), 0 when missing.
int32_t folder_element(int32_t root, const std::string& path)
{
    int32_t folder = root;
    for (const std::string& part : path_parts(path)) {
        int32_t found = 0;
        for (int32_t f = KVDOM_FindFirstChild(folder, "folder"); f != 0 && found == 0;
             f = KVDOM_FindNextChild(f, "folder"))
            if (kvdom::GetString(f, "name") == part) found = f;
        if (found == 0) return 0;
        folder = found;
    }
    return folder;
}

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Names are compared without blanks at their ends.
int32_t profile_in(int32_t folder, const std::string& name)
{
    const std::string wanted = Trimmed(name);
    for (int32_t p = KVDOM_FindFirstChild(folder, "profil"); p != 0; p = KVDOM_FindNextChild(p, "profil"))
        if (Trimmed(kvdom::GetString(p, "name")) == wanted) return p;
    return 0;
}

int32_t root_of(int32_t database)
{
    const auto found = g_documents.find(database);
    return found == g_documents.end() ? 0 : KVDOM_GetRootElement(found->second);
}

int32_t copy_member(MemberCursor& cursor, char* name)
{
    while (cursor.next < cursor.members.size()) {
        const auto& [member, kind] = cursor.members[cursor.next++];
        if (member.size() >= kMemberNameBuffer) continue;
        if (name) std::memcpy(name, member.c_str(), member.size() + 1);
        return kind;
    }
    if (name) name[0] = '\0';
    return -1;
}

Object* object(int32_t handle)
{
    if (handle < 1 || handle > static_cast<int32_t>(g_objects.size())) return nullptr;
    return &g_objects[static_cast<size_t>(handle - 1)];
}

}  // namespace

// Section values of a doubly symmetric I-section with four root fillets.
void vsx_i_section_values(VsxSectionValues& s)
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
    g_cursors.erase(database);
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
    // "FOLDER\NAME" or "\FOLDER\NAME" (folders nested with "\"); a bare
    // name is looked for in the root and in every folder of it.
    int32_t p = 0;
    if (sep != std::string::npos) {
        const int32_t f = folder_element(root, folder);
        p = f ? profile_in(f, profile) : 0;
    }
    if (p == 0 && path_parts(folder).empty()) {
        p = profile_in(root, profile);
        for (int32_t f = KVDOM_FindFirstChild(root, "folder"); f != 0 && p == 0; f = KVDOM_FindNextChild(f, "folder"))
            p = profile_in(f, profile);
    }
    if (p == 0) return -1;
    Object loaded;
    loaded.loaded = true;
    loaded.h = KVDOM_GetDouble(p, "h");
    loaded.b = KVDOM_GetDouble(p, "b");
    loaded.tw = KVDOM_GetDouble(p, "tw");
    loaded.tf = KVDOM_GetDouble(p, "tf");
    loaded.r = KVDOM_GetDouble(p, "r");
    loaded.v.h = loaded.h * kMmToCm;
    loaded.v.b = loaded.b * kMmToCm;
    loaded.v.tw = loaded.tw * kMmToCm;
    loaded.v.tf = loaded.tf * kMmToCm;
    loaded.v.r = loaded.r * kMmToCm;
    *o = loaded;
    return 0;
}

int32_t VSX_PRO_Calculate(int32_t handle)
{
    Object* o = object(handle);
    if (!o || !o->loaded) return 0;
    const VsxSectionValues& v = o->v;
    const bool usable = v.h > 0 && v.b > 0 && v.tw > 0 && v.tf > 0 && v.r >= 0 && 2 * v.tf < v.h && v.tw < v.b &&
                        std::isfinite(v.h + v.b + v.tw + v.tf + v.r);
    if (!usable) return 0;
    vsx_i_section_values(o->v);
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

std::vector<std::pair<std::string, int32_t>> vsx_folder_members(int32_t database, const std::string& folder)
{
    Members members;
    const int32_t root = root_of(database);
    const int32_t f = root ? folder_element(root, folder) : 0;
    if (f == 0) return members;
    for (int32_t c = KVDOM_FindFirstChild(f, "folder"); c != 0; c = KVDOM_FindNextChild(c, "folder"))
        members.emplace_back(kvdom::GetString(c, "name"), 1);
    for (int32_t p = KVDOM_FindFirstChild(f, "profil"); p != 0; p = KVDOM_FindNextChild(p, "profil"))
        members.emplace_back(kvdom::GetString(p, "name"), 0);
    return members;
}

int32_t VSX_DB_GetFirstFolderMember(int32_t database, const char* folder, char* name)
{
    if (root_of(database) == 0) {
        if (name) name[0] = '\0';
        return -1;
    }
    MemberCursor& cursor = g_cursors[database];
    cursor = MemberCursor{vsx_folder_members(database, folder ? folder : ""), 0};
    return copy_member(cursor, name);
}

int32_t VSX_DB_GetNextFolderMember(int32_t database, char* name)
{
    const auto cursor = g_cursors.find(database);
    if (cursor == g_cursors.end()) {
        if (name) name[0] = '\0';
        return -1;
    }
    return copy_member(cursor->second, name);
}

int32_t VSX_DB_GetFilePath(int32_t database, char* path)
{
    for (const auto& [file, handle] : g_open) {
        if (handle != database) continue;
        if (file.size() >= kPathBuffer) return -1;
        if (path) std::memcpy(path, file.c_str(), file.size() + 1);
        return static_cast<int32_t>(file.size());
    }
    return -1;
}

int32_t VSX_PRO_GetDrawingPoints(int32_t handle, VsxDrawingPoint* points, int32_t* count)
{
    Object* o = object(handle);
    if (!count) return 0;
    if (!o || !o->loaded) {
        *count = 0;
        return 0;
    }
    // The outline of the I-section, clockwise from the upper left corner
    // (the fillets are not drawn).
    const double b = o->b, h = o->h, tf = o->tf, left = (o->b - o->tw) / 2, right = (o->b + o->tw) / 2;
    const VsxDrawingPoint outline[] = {{0, 0, 1, 0},          {b, 0, 0, 0},         {b, tf, 0, 0},    {right, tf, 0, 0},
                                       {right, h - tf, 0, 0}, {b, h - tf, 0, 0},    {b, h, 0, 0},     {0, h, 0, 0},
                                       {0, h - tf, 0, 0},     {left, h - tf, 0, 0}, {left, tf, 0, 0}, {0, tf, 0, 0}};
    const int32_t n = static_cast<int32_t>(std::size(outline));
    if (points == nullptr) {
        *count = n;
        return n;
    }
    *count = std::min(*count, n);
    for (int32_t i = 0; i < *count; ++i) points[i] = outline[i];
    return *count;
}

int32_t VSX_PRO_GetResultSqs(int32_t handle, VsxSqs* sqs)
{
    Object* o = object(handle);
    if (!o || !o->calculated || !sqs) return -1;
    *sqs = VsxSqs{};
    sqs->kind = 0;
    sqs->Ptyp = 0;  // rolled I-section with equal flanges
    sqs->hs = o->h - 2 * o->tf;
    sqs->ts = o->tw;
    // Points of the section: middle of the upper edge, upper and lower end of
    // the web, middle of the upper and of the lower flange.
    const double y = o->b / 2;
    sqs->y1 = y, sqs->z1 = 0;
    sqs->y2 = y, sqs->z2 = o->tf;
    sqs->y3 = y, sqs->z3 = o->h - o->tf;
    sqs->y4 = y, sqs->z4 = o->tf / 2;
    sqs->y5 = y, sqs->z5 = o->h - o->tf / 2;
    sqs->bo = sqs->bu = o->b;
    sqs->to = sqs->tu = o->tf;
    return 0;
}

int32_t VSX_PRO_GetResultGqs(int32_t handle, VsxGqs* gqs)
{
    Object* o = object(handle);
    if (!o || !o->calculated || !gqs) return -1;
    constexpr double kCm2 = 1e2, kCm4 = 1e4;  // cm^2 -> mm^2, cm^4 -> mm^4
    const VsxSectionValues& v = o->v;
    *gqs = VsxGqs{};
    gqs->A = v.A * kCm2;
    gqs->Ito = gqs->Itg = v.It * kCm4;
    gqs->y0 = o->b / 2;
    gqs->z0 = o->h / 2;
    gqs->Ayy = v.Iy * kCm4;  // about the y axis (bending about the strong axis)
    gqs->Azz = v.Iz * kCm4;
    // Warping constant of a doubly symmetric I-section: Iz (h - tf)^2 / 4.
    gqs->Aww = gqs->Azz * (o->h - o->tf) * (o->h - o->tf) / 4;
    gqs->ym = gqs->y0;  // the shear centre is the centroid
    gqs->zm = gqs->z0;
    return 0;
}

int32_t VSX_PRO_GetnTqs(int32_t handle)
{
    Object* o = object(handle);
    return o && o->calculated ? 1 : 0;
}

int32_t VSX_PRO_GetnTqe(int32_t handle, int32_t partialSection)
{
    return VSX_PRO_GetnTqs(handle) == 1 && partialSection == 0 ? 3 : 0;
}

int32_t VSX_PRO_GetResultTqe(int32_t handle, int32_t partialSection, int32_t element, VsxTqe* tqe)
{
    if (!tqe || element < 0 || element >= VSX_PRO_GetnTqe(handle, partialSection)) return -1;
    *tqe = VsxTqe{};
    const double r = element == 1 ? object(handle)->r : 0.0;  // the web meets both flanges with fillets
    for (double& ri : tqe->r) ri = r;
    return 0;
}

int32_t VSX_PRO_GetResultTqs(int32_t handle, int32_t partialSection, VsxTqs* tqs)
{
    if (!tqs || VSX_PRO_GetnTqs(handle) != 1 || partialSection != 0) return -1;
    *tqs = VsxTqs{};
    tqs->It = object(handle)->v.It * 1e4;  // thin-walled value, mm^4
    return 0;
}
