#include "vsxreg.h"

#include <algorithm>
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
    int32_t type = 0;  // 0 empty, VSX_TYPE_PROFILE, VSX_TYPE_WALLS
    bool loaded = false, calculated = false;
    VsxSectionValues v;
    double h = 0, b = 0, tw = 0, tf = 0, r = 0;  // as the database gives them (mm)
    // A section of wall lines: the lines, their groups, the calculation type
    // and, once calculated, its values.
    std::vector<VsxWLine> lines;
    std::vector<int32_t> groups;
    int32_t calcType = -1;
    double calcParameters[2][VSX_CALC_PARAMETERS] = {};
    VsxTqs walls;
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

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Names are compared without blanks at their ends.
int32_t profile_in(int32_t folder, const std::string& name)
{
    const std::string wanted = trimmed(name);
    for (int32_t p = KVDOM_FindFirstChild(folder, "profil"); p != 0; p = KVDOM_FindNextChild(p, "profil"))
        if (trimmed(kvdom::GetString(p, "name")) == wanted) return p;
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

// A profile's values as the partial-section record gives them, in the frame
// of its bounding box and in mm.
VsxTqs profile_tqs(const Object& o)
{
    constexpr double kCm2 = 1e2, kCm4 = 1e4;  // cm^2 -> mm^2, cm^4 -> mm^4
    VsxTqs t;
    t.A = o.v.A * kCm2;
    t.y0 = o.b / 2;
    t.z0 = o.h / 2;
    t.Iy = o.v.Iy * kCm4;
    t.Iz = o.v.Iz * kCm4;
    t.ymax = o.b;
    t.zmax = o.h;
    t.It = o.v.It * kCm4;  // thin-walled value
    return t;
}

// Thin walls: each wall a rectangle l x t along its line. About its own
// centroid a wall has l^3 t / 12 along the line and l t^3 / 12 across it;
// the centroidal values follow with the parallel axes, the principal axes
// from tan 2 alpha = 2 Iyz / (Iz - Iy) (alpha 0 for Iyz 0, so that Iy stays
// the value about the axis nearer to y).
bool wall_values(const std::vector<VsxWLine>& lines, VsxTqs& t)
{
    t = VsxTqs{};
    double sy = 0, sz = 0;
    struct Wall {
        double a, yc, zc, cy, cz, l, thickness;
    };
    std::vector<Wall> walls;
    bool first = true;
    for (const VsxWLine& w : lines) {
        const double dy = w.y2 - w.y1, dz = w.z2 - w.z1, l = std::hypot(dy, dz);
        if (!(l > 0) || !(w.t > 0) || !std::isfinite(l + w.t)) continue;
        const Wall wall{l * w.t, (w.y1 + w.y2) / 2, (w.z1 + w.z2) / 2, dy / l, dz / l, l, w.t};
        walls.push_back(wall);
        t.A += wall.a;
        sy += wall.a * wall.yc;
        sz += wall.a * wall.zc;
        t.It += l * w.t * w.t * w.t / 3;
        // Extents: the corners of the wall's rectangle.
        const double ny = -wall.cz * w.t / 2, nz = wall.cy * w.t / 2;
        for (const auto& [y, z] : {std::pair{w.y1, w.z1}, std::pair{w.y2, w.z2}})
            for (double side : {-1.0, 1.0}) {
                const double py = y + side * ny, pz = z + side * nz;
                if (first) {
                    t.ymin = t.ymax = py;
                    t.zmin = t.zmax = pz;
                    first = false;
                }
                t.ymin = std::min(t.ymin, py);
                t.ymax = std::max(t.ymax, py);
                t.zmin = std::min(t.zmin, pz);
                t.zmax = std::max(t.zmax, pz);
            }
    }
    if (!(t.A > 0)) return false;
    t.y0 = sy / t.A;
    t.z0 = sz / t.A;
    double iy = 0, iz = 0, iyz = 0;  // iy = integral of (z - z0)^2, iz of (y - y0)^2
    for (const Wall& w : walls) {
        const double along = w.thickness * w.l * w.l * w.l / 12,
                     across = w.l * w.thickness * w.thickness * w.thickness / 12;
        const double dy = w.yc - t.y0, dz = w.zc - t.z0;
        iy += along * w.cz * w.cz + across * w.cy * w.cy + w.a * dz * dz;
        iz += along * w.cy * w.cy + across * w.cz * w.cz + w.a * dy * dy;
        iyz += (along - across) * w.cy * w.cz + w.a * dy * dz;
    }
    const double scale = std::max(iy, iz);
    if (std::fabs(iyz) <= 1e-12 * scale)
        t.alpha = 0;
    else if (std::fabs(iz - iy) <= 1e-12 * scale)
        t.alpha = iyz > 0 ? kPi / 4 : -kPi / 4;
    else
        t.alpha = 0.5 * std::atan(2 * iyz / (iz - iy));
    const double c = std::cos(t.alpha), s = std::sin(t.alpha), s2 = std::sin(2 * t.alpha);
    t.Iy = iy * c * c + iz * s * s - iyz * s2;
    t.Iz = iy * s * s + iz * c * c + iyz * s2;
    return true;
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

std::string vsx_default_database() { return sys::installation_folder() + "/profiles/stahlprofile.kvx"; }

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
    loaded.type = VSX_TYPE_PROFILE;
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
    if (o && o->type == VSX_TYPE_WALLS) {
        o->calculated = wall_values(o->lines, o->walls);
        if (!o->calculated) return 0;
        o->v = VsxSectionValues{};
        o->v.A = o->walls.A;
        o->v.Iy = o->walls.Iy;
        o->v.Iz = o->walls.Iz;
        o->v.It = o->walls.It;
        o->v.b = o->walls.ymax - o->walls.ymin;
        o->v.h = o->walls.zmax - o->walls.zmin;
        return 1;
    }
    if (!o || !o->loaded) return 0;
    const VsxSectionValues& v = o->v;
    const bool usable = v.h > 0 && v.b > 0 && v.tw > 0 && v.tf > 0 && v.r >= 0 && 2 * v.tf < v.h && v.tw < v.b &&
                        std::isfinite(v.h + v.b + v.tw + v.tf + v.r);
    if (!usable) return 0;
    vsx_i_section_values(o->v);
    o->calculated = true;
    return 1;
}

int32_t vsx_pro_get_values(int32_t handle, VsxSectionValues* values)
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
    if (!o || !o->calculated || !o->loaded || !sqs) return -1;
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
    if (!o || !o->calculated || !o->loaded || !gqs) return -1;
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
    const Object* o = object(handle);
    return o && o->loaded && VSX_PRO_GetnTqs(handle) == 1 && partialSection == 0 ? 3 : 0;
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
    const Object& o = *object(handle);
    *tqs = o.type == VSX_TYPE_WALLS ? o.walls : profile_tqs(o);
    return 0;
}

int32_t VSX_PRO_Init(int32_t handle, int32_t type)
{
    Object* o = object(handle);
    if (!o || (type != VSX_TYPE_PROFILE && type != VSX_TYPE_WALLS)) return 0;
    *o = Object{};
    o->type = type;
    return 1;
}

int32_t VSX_PRO_GetType(int32_t handle)
{
    const Object* o = object(handle);
    return o ? o->type : -1;
}

int32_t VSX_PRO_GetnWLine(int32_t handle)
{
    const Object* o = object(handle);
    return o ? static_cast<int32_t>(o->lines.size()) : 0;
}

int32_t VSX_PRO_GetWLine(int32_t handle, int32_t line, VsxWLine* wline)
{
    const Object* o = object(handle);
    if (!o || !wline || line < 0 || line >= static_cast<int32_t>(o->lines.size())) return -1;
    *wline = o->lines[static_cast<size_t>(line)];
    return 0;
}

int32_t VSX_PRO_AddWLine(int32_t handle, const VsxWLine* wline)
{
    Object* o = object(handle);
    if (!o || !wline || o->type != VSX_TYPE_WALLS) return -1;
    o->lines.push_back(*wline);
    o->groups.push_back(-1);
    o->calculated = false;
    return static_cast<int32_t>(o->lines.size()) - 1;
}

int32_t VSX_PRO_GetWLineGroup(int32_t handle, int32_t line)
{
    const Object* o = object(handle);
    if (!o || line < 0 || line >= static_cast<int32_t>(o->groups.size())) return -1;
    return o->groups[static_cast<size_t>(line)];
}

int32_t VSX_PRO_SetWLineGroup(int32_t handle, int32_t line, int32_t group)
{
    Object* o = object(handle);
    if (!o || line < 0 || line >= static_cast<int32_t>(o->groups.size())) return 0;
    o->groups[static_cast<size_t>(line)] = group;
    return 1;
}

int32_t VSX_PRO_GetCalcType(int32_t handle, double* parameters1, double* parameters2)
{
    const Object* o = object(handle);
    if (!o || o->calcType < 0) return -1;
    if (parameters1) std::copy(o->calcParameters[0], o->calcParameters[0] + VSX_CALC_PARAMETERS, parameters1);
    if (parameters2) std::copy(o->calcParameters[1], o->calcParameters[1] + VSX_CALC_PARAMETERS, parameters2);
    return o->calcType;
}

int32_t VSX_PRO_SetCalcType(int32_t handle, int32_t calcType, const double* parameters1, const double* parameters2)
{
    Object* o = object(handle);
    if (!o) return 0;
    o->calcType = calcType;
    for (int k = 0; k < VSX_CALC_PARAMETERS; ++k) {
        o->calcParameters[0][k] = parameters1 ? parameters1[k] : 0.0;
        o->calcParameters[1][k] = parameters2 ? parameters2[k] : 0.0;
    }
    return 1;
}

int32_t VSX_PRO_Move(int32_t handle, double dy, double dz)
{
    Object* o = object(handle);
    if (!o || o->type != VSX_TYPE_WALLS) return 0;
    for (VsxWLine& w : o->lines) {
        w.y1 += dy;
        w.y2 += dy;
        w.z1 += dz;
        w.z2 += dz;
    }
    o->calculated = false;
    return 1;
}
