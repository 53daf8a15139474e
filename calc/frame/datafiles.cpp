// Data-file paths of the suite, free units, the diagnostic listing and dates.
#include "datafiles.h"

#include <string>

#include "ftnrt.h"
#include "messages.h"
#include "session.h"
#include "system.h"
#include "textutil.h"

namespace {

std::string padded(std::string_view text, std::size_t length)
{
    std::string out(length, ' ');
    out.replace(0, std::min(text.size(), length), text.substr(0, std::min(text.size(), length)));
    return out;
}

std::string right_aligned(long value, std::size_t width)
{
    std::string s = std::to_string(value);
    if (s.size() > width) return std::string(width, '*');
    return std::string(width - s.size(), ' ') + s;
}

// The host's answer to a key, blank-padded to 256; blank when there is none.
std::string host_value(std::string_view key, int32_t& result)
{
    char answer[256];
    result = IKV_INFO(key, std::span<char>(answer));
    std::size_t n = result > 0 ? static_cast<std::size_t>(result) : 0;
    std::string_view text(answer, n);
    std::size_t zero = text.find('\0');
    if (zero != std::string_view::npos) text = text.substr(0, zero);
    return padded(text, 256);
}

struct DataFile {
    std::string_view key;
    std::string_view name;
};

std::string data_file_name(const DataFile& file)
{
    int32_t result = 0;
    host_value("Option/alt", result);
    if (result == 1) return GETKVRPATH(file.name);
    return host_value(file.key, result);
}

int32_t open_data_file(int32_t& unit, std::string_view name, std::string (*pathSource)(), const ftn::OpenOptions& mode,
                       std::string_view fatal)
{
    if (unit == 0) unit = IFREIERKANAL();
    ftn::close_unit(unit);
    if (!ftn::trimmed(name).empty() && ftn::open_unit(unit, ftn::trimmed(name), mode) == ftn::kOk) return 1;
    std::string path = pathSource();
    if (!ftn::trimmed(path).empty() && ftn::open_unit(unit, ftn::trimmed(path), mode) == ftn::kOk) return 2;
    MELDSTOP(fatal);
}

// Where a diagnostic file of the developer switch goes: a relative name lies
// in the document's folder (never in the working folder).
}  // namespace

std::string developer_file_path(std::string_view name)
{
    std::string n(ftn::trimmed(name));
    if (!n.empty() && n[0] == '/') return n;
    std::string folder(SITZUNG.folder.trimmed());
    if (folder.empty()) folder = sys::run_temp_folder();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + n;
}

namespace {

std::string developer_path(std::string_view name) { return developer_file_path(name); }

bool open_listing(int32_t unit, std::string_view name)
{
    ftn::close_unit(unit, ftn::CloseStatus::Delete);
    ftn::OpenOptions options;
    options.status = ftn::Status::Replace;
    options.action = ftn::Action::Write;
    if (ftn::open_unit(unit, developer_path(name), options) != ftn::kOk) return false;
    char datum[64];
    GETDATUMZEIT(std::span<char>(datum));
    std::string header = "Datei " + padded(ftn::trimmed(name), 12) + "Kanal " + right_aligned(unit, 5) +
                         "    erstellt am: " + std::string(datum, sizeof datum);
    ftn::write_line(unit, ftn::trimmed(header));
    return true;
}

}  // namespace

int16_t FREIERKANAL()
{
    int unit = 100;
    do {
        ++unit;
    } while (ftn::unit_is_open(unit));
    return static_cast<int16_t>(unit);
}

int32_t IFREIERKANAL() { return FREIERKANAL(); }

std::string GETKVRPATH(std::string_view name)
{
    int32_t result = 0;
    std::string folder = host_value("Common", result);
    std::size_t n = result > 0 ? std::min<std::size_t>(static_cast<std::size_t>(result), 256) : 0;
    std::string path = folder.substr(0, n);
    // The folder gets exactly one separator; a backslash of a host answer counts as one.
    if (path.empty() || (path.back() != '/' && path.back() != '\\')) path += '/';
    if (path.size() < 3) MELDSTOP("Fehler in GetKVRPath !!");
    return padded(path + std::string(ftn::trimmed(name)), 256);
}

std::string GETMATEFILENAME() { return data_file_name({"gets/Material", "Mate.Kvr"}); }
std::string GETPROFILFILENAME() { return data_file_name({"gets/Profil", "Profil.Kvr"}); }
std::string GETNAGELFILENAME() { return data_file_name({"gets/Nagel", "Nagel.Kvr"}); }
std::string GETDUEBELFILENAME() { return data_file_name({"gets/Duebel", "Duebel.Kvr"}); }
std::string GETBSTFILENAME() { return data_file_name({"gets/Bst", "Bst.Kvr"}); }

int32_t IOPENPROFILFILE(int32_t& unit, std::string_view name)
{
    ftn::OpenOptions mode;
    mode.access = ftn::Access::Stream;
    mode.status = ftn::Status::Old;
    mode.action = ftn::Action::Read;
    return open_data_file(unit, name, GETPROFILFILENAME, mode, "Fehler in OpenProfilFile");
}

int32_t IOPENNAGELFILE(int32_t& unit, std::string_view name)
{
    ftn::OpenOptions mode;
    mode.status = ftn::Status::Old;
    mode.action = ftn::Action::Read;
    return open_data_file(unit, name, GETNAGELFILENAME, mode, "Fehler in OpenNagelFile");
}

int32_t IOPENDUEBELFILE(int32_t& unit, std::string_view name)
{
    ftn::OpenOptions mode;
    mode.status = ftn::Status::Old;
    mode.action = ftn::Action::Read;
    return open_data_file(unit, name, GETDUEBELFILENAME, mode, "Fehler in OpenDuebelFile");
}

int32_t IOPENXXXFILE(int32_t& unit, std::string_view name)
{
    char datum[64];
    GETDATUMZEIT(std::span<char>(datum));
    if (unit > 0 && ftn::unit_is_open(unit)) return 0;
    if (!ftn::trimmed(name).empty() && ftn::unit_of_file(developer_path(name)) >= 0) return 0;
    if (unit == 0) unit = IFREIERKANAL();
    if (!developer_switch_on()) {
        ftn::open_unit(unit, ftn::kNullDevice);
        return -1;
    }
    if (!ftn::trimmed(name).empty() && open_listing(unit, name)) return 1;
    if (open_listing(unit, "X.X")) return 2;
    ftn::OpenOptions options;
    options.status = ftn::Status::Replace;
    int status = ftn::open_unit(unit, developer_path("X.X"), options);
    MELDSTOP("Fehler in OpenXXXFile,   iostat=" + right_aligned(status, 5));
}

std::string format_date_time(int day, int month, int year, int hour, int minute, int second, int millisecond)
{
    return right_aligned(day, 2) + "." + right_aligned(month, 2) + "." + right_aligned(year, 4) + " um " +
           right_aligned(hour, 2) + "." + right_aligned(minute, 2) + "." + right_aligned(second, 2) + ":" +
           right_aligned(millisecond, 4);
}

int32_t GETDATUMZEIT(std::span<char> text)
{
    ftn::DateTime t = ftn::now_local();
    ftn::text_assign(text, format_date_time(t.day, t.month, t.year, t.hour, t.minute, t.second, t.millisecond));
    return 0;
}

int32_t WRITEDATUMZEIT(int32_t unit, std::string_view text)
{
    char datum[64];
    GETDATUMZEIT(std::span<char>(datum));
    std::string record = padded(std::string(text) + std::string(datum, sizeof datum), 128);
    ftn::write_line(unit, record);
    return 0;
}
