#include "profile_records.h"

#include "kvdom.h"
#include "vsxreg.h"

#include <algorithm>
#include <cmath>

void CalcTorsionConstant(const VsxSqs& sqs, VsxTqs& tqs, double r)
{
    constexpr double kSame = 1e-5;
    if (sqs.kind != 0 || sqs.Ptyp != 0) return;
    if (std::fabs(sqs.bo - sqs.bu) >= kSame || std::fabs(sqs.to - sqs.tu) >= kSame) return;
    const double tf = sqs.to, tw = sqs.ts, b = sqs.bo, hw = sqs.hs;
    if (tf <= 0.0 || b <= 0.0 || 2.0 * r + tf <= 0.0) return;
    const double D = ((tw / 4.0 + r) * tw + (tf + r) * (tf + r)) / (2.0 * r + tf);
    const double alpha = (0.1 * r / tf + 0.145) * tw / tf;
    const double flange = b * tf * tf * tf / 3.0 * (1.0 - 0.63 * tf / b);
    tqs.It = 2.0 * (alpha * std::pow(D, 4) + flange) + hw * tw * tw * tw / 3.0;
}

bool vsx_read_profile_records(int32_t project, VsxProfileRecords& records)
{
    int32_t count = 0;
    VSX_PRO_GetDrawingPoints(project, nullptr, &count);
    if (count < 1) return false;
    records.points.assign(static_cast<std::size_t>(count), VsxDrawingPoint{});
    VSX_PRO_GetDrawingPoints(project, records.points.data(), &count);
    records.points.resize(static_cast<std::size_t>(std::max(count, 0)));
    VSX_PRO_Calculate(project);
    records.sqs = VsxSqs{};
    if (VSX_PRO_GetResultSqs(project, &records.sqs) == -1) records.sqs.Ptyp = -1;
    records.gqs = VsxGqs{};
    VSX_PRO_GetResultGqs(project, &records.gqs);
    records.radii.clear();
    if (VSX_PRO_GetnTqs(project) == 1) {
        double r = 0.0;
        const int32_t elements = VSX_PRO_GetnTqe(project, 0);
        for (int32_t i = 0; i < elements; ++i) {
            VsxTqe tqe;
            VSX_PRO_GetResultTqe(project, 0, i, &tqe);
            records.radii.push_back({tqe.r[0], tqe.r[1], tqe.r[2], tqe.r[3]});
            for (double ri : tqe.r) r = std::max(r, ri);
        }
        VsxTqs tqs;
        VSX_PRO_GetResultTqs(project, 0, &tqs);
        CalcTorsionConstant(records.sqs, tqs, r);
        records.gqs.Ito = tqs.It;
    }
    return true;
}

std::string vsx_cache_path(const std::string& databasePath)
{
    if (databasePath.size() < 4) return {};
    return databasePath.substr(0, databasePath.size() - 3) + "v2.vxb";
}

namespace {

std::string valid_name(const std::string& text)
{
    const int32_t n = KVDOM_MakeValidElementNameLength(text.c_str());
    std::string name(static_cast<std::size_t>(n) + 1, '\0');
    KVDOM_MakeValidElementNameP(text.c_str(), name.data(), n + 1);
    name.resize(static_cast<std::size_t>(n));
    return name;
}

std::string without(std::string text, char c)
{
    text.erase(std::remove(text.begin(), text.end(), c), text.end());
    return text;
}

template <class T>
void set_block(int32_t element, const char* name, const T* data, std::size_t count)
{
    KVDOM_SetBinData(element, name, static_cast<int32_t>(count * sizeof(T)), data, 0);
}

}  // namespace

std::string vsx_cache_folder_key(const std::string& folderPath) { return valid_name(without(folderPath, '\\')); }

std::string vsx_cache_profile_key(const std::string& profileName)
{
    const std::size_t sep = profileName.rfind('\\');
    return valid_name(without(sep == std::string::npos ? profileName : profileName.substr(sep + 1), '/'));
}

bool vsx_write_profile_cache(const std::string& databasePath, const std::string& cachePath)
{
    const int32_t database = VSX_DB_Open(databasePath.c_str(), 0);
    if (database == -1) return false;
    const int32_t doc = KVDOM_CreateDoc("profileCache");
    const int32_t root = KVDOM_GetRootElement(doc);
    KVDOM_SetString(root, "progname", "VsxReg");
    KVDOM_SetString(root, "modulename", "ProfileCache");
    KVDOM_SetString(root, "version", "2");
    const int32_t info = KVDOM_AddChildElement(root, "info");
    KVDOM_SetDouble(info, "dblversion", 2.0);
    KVDOM_SetString(info, "modulename", "VsxReg");
    KVDOM_SetString(info, "moduletype", "Profile");
    KVDOM_SetInt(info, "moduleversion", 2);
    KVDOM_SetInt(info, "modulerevision", 0);
    // Breadth first, as the catalogue walks the database.
    std::vector<std::string> queue{""};
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::string folder = queue[head];
        int32_t folderElement = 0;
        for (const auto& [name, kind] : vsx_folder_members(database, folder)) {
            if (kind != 0) {
                queue.push_back(folder + "\\" + name);
                continue;
            }
            const int32_t project = VSX_PRO_Create();
            VsxProfileRecords records;
            const bool ok = VSX_DB_GetProject(database, (folder + "\\" + name).c_str(), project) == 0 &&
                            vsx_read_profile_records(project, records);
            VSX_PRO_Delete(project);
            if (!ok) continue;
            if (folderElement == 0) folderElement = KVDOM_AddChildElement(root, vsx_cache_folder_key(folder).c_str());
            const int32_t e = KVDOM_AddChildElement(folderElement, vsx_cache_profile_key(name).c_str());
            KVDOM_SetString(e, "profName", name.c_str());
            set_block(e, "drawingPoints", records.points.data(), records.points.size());
            set_block(e, "Gqs", &records.gqs, 1);
            set_block(e, "Sqs", &records.sqs, 1);
            set_block(e, "blechradien", records.radii.data(), records.radii.size());
        }
    }
    VSX_DB_Close(database);
    const bool saved = KVDOM_SaveDocAs(doc, cachePath.c_str()) == 1;
    KVDOM_CloseDoc(doc);
    return saved;
}
