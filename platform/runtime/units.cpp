// File units: the table of connected units, formatted sequential files,
// direct-access files of fixed-length records and binary streams.
#include "ftnrt.h"
#include "system.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace ftn {
namespace {

struct Unit {
    std::string name;        // file name as given, without trailing blanks
    std::string path;        // the same made absolute when the unit was opened
    std::string final_path;  // ReplaceAtClose: the name the file takes at a Keep close
    Access access = Access::Sequential;
    Action action = Action::ReadWrite;
    int recl = 0;
    bool null_device = false;
    // A scratch unit: its records (direct access) or lines (sequential) live in
    // the process; fd is -1, or a file of the process's own once its records
    // outgrow what is kept in memory.
    bool in_memory = false;
    std::string lines;              // sequential scratch: the lines written, each ending in '\n'
    std::size_t line_position = 0;  // sequential scratch: where the next read starts
    int fd = -1;
    std::FILE* stream = nullptr;  // sequential and stream units
    dev_t dev = 0;
    ino_t ino = 0;
    bool may_have_tail = false;  // a write must first cut the file behind the position
    off_t known_size = 0;        // direct access: file size as last seen or written
    // Direct access: the records written or read so far, kept so that reading one again
    // needs no system call (the file is open on this unit only). A record written is kept
    // and reaches the file when the unit is flushed, counted or closed (record_dirty).
    std::vector<unsigned char> record_cache;
    std::vector<char> record_known;  // one flag a record (bytes: no bit arithmetic per call)
    std::vector<char> record_dirty;
    bool any_dirty = false;
    int write_error = kOk;  // the first failed write of kept records, reported at the close
    bool last_was_write = false;
    bool last_was_read = false;

    bool can_read() const { return action != Action::Write; }
    bool can_write() const { return action != Action::Read; }

    Unit() = default;
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;
    ~Unit() { close_handles(); }

    // Writes the kept records not yet in the file, runs of neighbouring records
    // with one call each.
    int write_dirty_records()
    {
        if (!any_dirty) return kOk;
        any_dirty = false;
        const auto recl = static_cast<std::size_t>(this->recl);
        int status = kOk;
        std::size_t first = 0;
        while (first < record_dirty.size()) {
            if (!record_dirty[first]) {
                ++first;
                continue;
            }
            std::size_t end = first;
            while (end < record_dirty.size() && record_dirty[end]) record_dirty[end++] = 0;
            const unsigned char* bytes = record_cache.data() + first * recl;
            const std::size_t length = (end - first) * recl;
            const off_t offset = static_cast<off_t>(first * recl);
            std::size_t done = 0;
            while (done < length && status == kOk) {
                const ssize_t n = ::pwrite(fd, bytes + done, length - done, offset + static_cast<off_t>(done));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0)
                    status = n < 0 && errno != 0 ? errno : EIO;
                else
                    done += static_cast<std::size_t>(n);
            }
            first = end;
        }
        if (status != kOk && write_error == kOk) write_error = status;
        return status;
    }

    int close_handles()
    {
        if (fd >= 0 && !in_memory) write_dirty_records();
        int status = write_error;
        if (stream != nullptr) {
            if (std::fclose(stream) != 0) status = errno != 0 ? errno : EIO;
            stream = nullptr;
            fd = -1;
        } else if (fd >= 0) {
            if (::close(fd) != 0) status = errno != 0 ? errno : EIO;
            fd = -1;
        }
        return status;
    }
};

// The table and its lock live for the whole process (never destroyed), so
// that a unit closed from another library's static destructor still finds
// them; the units themselves are closed at exit, so that buffered lines
// reach their files.
std::mutex& table_lock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

void close_units_at_exit();

std::map<int, std::unique_ptr<Unit>>& table()
{
    static auto* units = new std::map<int, std::unique_ptr<Unit>>;
    static const bool registered = (std::atexit(close_units_at_exit), true);
    (void)registered;
    return *units;
}

// The unit found last, so that a run of calls on one unit looks it up once
// (guarded by the table's lock; every change of the table forgets it).
struct LastFound {
    int number = -1;
    Unit* unit = nullptr;
};
LastFound last_found;

void put_unit(int number, std::unique_ptr<Unit> unit)
{
    last_found = {};
    table()[number] = std::move(unit);
}

void drop_unit(int number)
{
    last_found = {};
    table().erase(number);
}

void drop_all_units()
{
    last_found = {};
    table().clear();
}

void close_units_at_exit()
{
    std::lock_guard<std::mutex> lock(table_lock());
    drop_all_units();
}

Unit* find_unit(int unit)
{
    if (unit == last_found.number) return last_found.unit;
    auto& units = table();
    auto it = units.find(unit);
    if (it == units.end()) return nullptr;
    last_found = {unit, it->second.get()};
    return last_found.unit;
}

bool names_null_device(std::string_view name)
{
    if (name == "/dev/null") return true;
    if (name.size() != 3) return false;
    return (name[0] == 'N' || name[0] == 'n') && (name[1] == 'U' || name[1] == 'u') &&
           (name[2] == 'L' || name[2] == 'l');
}

// Switches a stream between reading and writing, as C requires a positioning
// call in between.
void prepare_stream(Unit& u, bool for_write)
{
    if ((for_write && u.last_was_read) || (!for_write && u.last_was_write)) {
        std::fseek(u.stream, 0, SEEK_CUR);
    }
    u.last_was_write = for_write;
    u.last_was_read = !for_write;
}

// The first write behind a read or a rewind makes the written record the last
// one of a sequential file.
int cut_tail(Unit& u)
{
    if (!u.may_have_tail) return kOk;
    u.may_have_tail = false;
    if (std::fflush(u.stream) != 0) return errno != 0 ? errno : EIO;
    const off_t here = ftello(u.stream);
    if (here < 0) return errno != 0 ? errno : EIO;
    if (::ftruncate(u.fd, here) != 0) return errno != 0 ? errno : EIO;
    return kOk;
}

// A line of a sequential scratch unit: the first write behind a read or a
// rewind drops the lines behind the position, as cut_tail does for a file.
void write_scratch_line(Unit& u, std::string_view record)
{
    if (u.may_have_tail) {
        u.lines.resize(u.line_position);
        u.may_have_tail = false;
    }
    u.lines.append(record);
    u.lines.push_back('\n');
    u.line_position = u.lines.size();
}

int read_scratch_line(Unit& u, std::string& record)
{
    u.may_have_tail = true;
    if (u.line_position >= u.lines.size()) return kEndOfFile;
    const std::size_t end = u.lines.find('\n', u.line_position);
    const std::size_t stop = end == std::string::npos ? u.lines.size() : end;
    record.assign(u.lines, u.line_position, stop - u.line_position);
    u.line_position = end == std::string::npos ? stop : end + 1;
    if (!record.empty() && record.back() == '\r') record.pop_back();
    return kOk;
}

std::string absolute_path(const std::string& name)
{
    if (name.empty() || name.front() == '/') return name;
    char buffer[4096];
    if (::getcwd(buffer, sizeof buffer) == nullptr) return name;
    std::string folder(buffer);
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    return folder + name;
}

int check_unit(Unit* u, Access access)
{
    if (u == nullptr) return kBadUnit;
    if (u->access != access) return kOptionConflict;
    return kOk;
}

}  // namespace

std::string iostat_text(int iostat)
{
    switch (iostat) {
    case kOk:
        return "kein Fehler";
    case kEndOfFile:
        return "Dateiende erreicht";
    case kEndOfRecord:
        return "Satzende erreicht";
    case kOptionConflict:
        return "Operation passt nicht zur Zugriffsart der Einheit";
    case kBadRecord:
        return "Satznummer ungueltig oder Satz nicht vorhanden";
    case kMissingOption:
        return "Satzlaenge fuer Direktzugriff fehlt";
    case kAlreadyOpen:
        return "Datei ist bereits mit einer anderen Einheit verbunden";
    case kBadUnit:
        return "Einheit ist nicht geoeffnet";
    case kFormatError:
        return "Fehler im Format";
    case kReadValue:
        return "Feld enthaelt keine Zahl";
    case kReadOverflow:
        return "Zahl ausserhalb des Wertebereichs";
    case kRecordTooLong:
        return "Satz laenger als die Satzlaenge";
    case kShortRecord:
        return "Lesen ueber das Satzende hinaus";
    case ENOENT:
        return "Datei nicht gefunden";
    case EACCES:
        return "keine Zugriffsberechtigung";
    case EEXIST:
        return "Datei existiert bereits";
    case ENOSPC:
        return "kein Speicherplatz mehr frei";
    case EISDIR:
        return "Name bezeichnet ein Verzeichnis";
    case EROFS:
        return "Dateisystem ist schreibgeschuetzt";
    default:
        break;
    }
    if (iostat < 0) return "Dateiende erreicht";
    return "Fehler des Betriebssystems (" + std::to_string(iostat) + ")";
}

namespace {

// Opens a scratch unit (the table is locked): a unit open on the number is
// closed first, its file kept, as for any other opening.
int open_scratch(int unit, const std::string& name, const OpenOptions& options)
{
    if (options.access == Access::Stream) return kOptionConflict;
    if (options.action == Action::Read) return kMissingOption;  // a new, empty unit to read from
    if (Unit* old = find_unit(unit)) {
        old->close_handles();
        drop_unit(unit);
    }
    auto u = std::make_unique<Unit>();
    u->name = name;
    u->access = options.access;
    u->action = options.action;
    u->recl = options.access == Access::Direct ? options.recl : 0;
    u->in_memory = true;
    put_unit(unit, std::move(u));
    return kOk;
}

}  // namespace

int open_unit(int unit, std::string_view file, const OpenOptions& options)
{
    if (unit < 0) return kBadUnit;
    const std::string name(trimmed(file));
    if (name.empty()) return ENOENT;
    if (options.access == Access::Direct && options.recl <= 0) return kMissingOption;

    std::lock_guard<std::mutex> lock(table_lock());
    if (options.status == Status::Scratch && !names_null_device(name)) return open_scratch(unit, name, options);
    // Another unit may open a file that one of the open units holds records of.
    for (auto& [number, open] : table())
        if (open->fd >= 0 && !open->in_memory) open->write_dirty_records();
    auto unit_ptr = std::make_unique<Unit>();
    Unit& u = *unit_ptr;
    u.name = name;
    u.path = absolute_path(name);
    u.access = options.access;
    u.action = options.action;
    u.recl = options.access == Access::Direct ? options.recl : 0;
    u.null_device = names_null_device(name);

    if (!u.null_device && options.status == Status::ReplaceAtClose) {
        if (Unit* old = find_unit(unit)) {
            old->close_handles();
            drop_unit(unit);
        }
        int error = 0;
        const int fd = sys::create_file_beside(u.path, u.final_path, &error);
        if (fd < 0) return error != 0 ? error : EIO;
        std::swap(u.path, u.final_path);
        struct stat st {};
        ::fstat(fd, &st);
        if (options.action == Action::Read) {  // a new, empty file to read from is an error of the caller
            ::close(fd);
            sys::remove_created_file(u.path);
            return kMissingOption;
        }
        u.fd = fd;
        u.dev = st.st_dev;
        u.ino = st.st_ino;
        if (options.access != Access::Direct) {
            u.stream = ::fdopen(fd, options.action == Action::Write ? "wb" : "r+b");
            if (u.stream == nullptr) {
                const int err = errno;
                ::close(fd);
                sys::remove_created_file(u.path);
                return err != 0 ? err : EIO;
            }
        }
        put_unit(unit, std::move(unit_ptr));
        return kOk;
    }

    if (!u.null_device) {
        // Refuse a file that another unit holds: two units on one file would
        // overwrite each other's records.
        struct stat st {};
        if (::stat(name.c_str(), &st) == 0) {
            for (const auto& [number, other] : table()) {
                if (number != unit && !other->null_device && !other->in_memory && other->dev == st.st_dev &&
                    other->ino == st.st_ino) {
                    return kAlreadyOpen;
                }
            }
            if (options.status == Status::New) return EEXIST;
        } else if (options.status == Status::Old) {
            return errno != 0 ? errno : ENOENT;
        }
    }

    // An open unit is closed first; its file stays.
    if (Unit* old = find_unit(unit)) {
        old->close_handles();
        drop_unit(unit);
    }
    if (u.null_device) {
        put_unit(unit, std::move(unit_ptr));
        return kOk;
    }

    int flags = O_CLOEXEC;
    switch (options.status) {
    case Status::Old:
        break;
    case Status::New:
        flags |= O_CREAT | O_EXCL;
        break;
    case Status::Replace:
        flags |= O_CREAT | O_TRUNC;
        break;
    case Status::ReplaceAtClose:
    case Status::Scratch:
        break;  // handled above
    case Status::Unknown:
        flags |= O_CREAT;
        break;
    }
    const int access_flags = options.action == Action::Read    ? O_RDONLY
                             : options.action == Action::Write ? O_WRONLY
                                                               : O_RDWR;
    int fd = ::open(name.c_str(), flags | access_flags, 0666);
    if (fd < 0 && options.action == Action::ReadWrite &&
        (options.status == Status::Old || options.status == Status::Unknown) && (errno == EACCES || errno == EROFS)) {
        // A file that may only be read is opened for reading, as a Fortran
        // runtime does when the action is not given; writes then fail.
        fd = ::open(name.c_str(), (flags & ~O_CREAT) | O_RDONLY, 0666);
        if (fd >= 0) u.action = Action::Read;
    }
    if (fd < 0) return errno != 0 ? errno : EIO;

    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return err != 0 ? err : EIO;
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    u.fd = fd;
    u.dev = st.st_dev;
    u.ino = st.st_ino;
    u.known_size = st.st_size;

    if (options.access != Access::Direct) {
        const char* mode = u.action == Action::Read ? "rb" : u.action == Action::Write ? "wb" : "r+b";
        u.stream = ::fdopen(fd, mode);
        if (u.stream == nullptr) {
            const int err = errno;
            ::close(fd);
            return err != 0 ? err : EIO;
        }
        if (options.position == Position::Append) {
            std::fseek(u.stream, 0, SEEK_END);
        } else {
            u.may_have_tail = st.st_size > 0;
        }
    }
    put_unit(unit, std::move(unit_ptr));
    return kOk;
}

int close_unit(int unit, CloseStatus status)
{
    std::lock_guard<std::mutex> lock(table_lock());
    Unit* u = find_unit(unit);
    if (u == nullptr) return kOk;
    if (u->in_memory) {
        const int result = u->close_handles();
        drop_unit(unit);
        return result;
    }
    bool regular = false;
    if (u->fd >= 0) {
        struct stat st {};
        regular = ::fstat(u->fd, &st) == 0 && S_ISREG(st.st_mode);
    }
    // Only a regular file is ever deleted: never the null device, nor a device
    // or pipe that a name from outside may have pointed at.
    // The file is found by the path it had when it was opened (the working
    // folder may have changed since) and only while that path still names the
    // file of the unit.
    const bool created = !u->final_path.empty();
    bool deletable = false;
    if (!created && status == CloseStatus::Delete && regular && !u->null_device) {
        struct stat st {};
        deletable = ::stat(u->path.c_str(), &st) == 0 && st.st_dev == u->dev && st.st_ino == u->ino;
    }
    // Kept records of a file that goes with the close need not reach it.
    if (status != CloseStatus::Keep && (created || deletable)) u->any_dirty = false;
    int result = u->close_handles();
    if (created) {
        // A file created under a unique name: it takes its name now, or goes.
        int error = 0;
        if (status == CloseStatus::Keep) {
            if (!sys::move_created_file(u->path, u->final_path, &error) && result == kOk)
                result = error != 0 ? error : EIO;
        } else {
            sys::remove_created_file(u->path);
        }
        drop_unit(unit);
        return result;
    }
    if (deletable && ::unlink(u->path.c_str()) != 0 && result == kOk) result = errno != 0 ? errno : EIO;
    drop_unit(unit);
    return result;
}

void close_all_units()
{
    std::lock_guard<std::mutex> lock(table_lock());
    for (auto& [number, u] : table()) {
        u->close_handles();
        if (!u->final_path.empty()) sys::move_created_file(u->path, u->final_path);
    }
    drop_all_units();
}

bool unit_is_open(int unit)
{
    std::lock_guard<std::mutex> lock(table_lock());
    return find_unit(unit) != nullptr;
}

bool unit_discards(int unit)
{
    std::lock_guard<std::mutex> lock(table_lock());
    const auto* u = find_unit(unit);
    return u != nullptr && u->null_device;
}

int unit_of_file(std::string_view file)
{
    const std::string name(trimmed(file));
    if (name.empty()) return -1;
    std::lock_guard<std::mutex> lock(table_lock());
    struct stat st {};
    const bool exists = ::stat(name.c_str(), &st) == 0;
    for (const auto& [number, u] : table()) {
        if (u->in_memory) continue;
        if (u->null_device) {
            if (names_null_device(name)) return number;
            continue;
        }
        if (exists ? (u->dev == st.st_dev && u->ino == st.st_ino) : u->path == absolute_path(name)) return number;
    }
    return -1;
}

std::string unit_file_name(int unit)
{
    std::lock_guard<std::mutex> lock(table_lock());
    const Unit* u = find_unit(unit);
    return u == nullptr ? std::string() : u->name;
}

int unit_record_length(int unit)
{
    std::lock_guard<std::mutex> lock(table_lock());
    const Unit* u = find_unit(unit);
    return u == nullptr ? 0 : u->recl;
}

bool file_exists(std::string_view file)
{
    const std::string name(trimmed(file));
    struct stat st {};
    return !name.empty() && ::stat(name.c_str(), &st) == 0;
}

int write_line(int unit, std::string_view record)
{
    std::lock_guard<std::mutex> lock(table_lock());
    Unit* u = find_unit(unit);
    if (int s = check_unit(u, Access::Sequential); s != kOk) return s;
    if (!u->can_write()) return kOptionConflict;
    if (u->null_device) return kOk;
    if (u->in_memory) {
        write_scratch_line(*u, record);
        return kOk;
    }
    prepare_stream(*u, true);
    if (int s = cut_tail(*u); s != kOk) return s;
    if (std::fwrite(record.data(), 1, record.size(), u->stream) != record.size() ||
        std::fputc('\n', u->stream) == EOF) {
        return errno != 0 ? errno : EIO;
    }
    return kOk;
}

int read_line(int unit, std::string& record)
{
    record.clear();
    std::lock_guard<std::mutex> lock(table_lock());
    Unit* u = find_unit(unit);
    if (int s = check_unit(u, Access::Sequential); s != kOk) return s;
    if (!u->can_read()) return kOptionConflict;
    if (u->null_device) return kEndOfFile;
    if (u->in_memory) return read_scratch_line(*u, record);
    prepare_stream(*u, false);
    u->may_have_tail = true;
    bool any = false;
    int c;
    while ((c = getc_unlocked(u->stream)) != EOF) {
        any = true;
        if (c == '\n') break;
        record.push_back(static_cast<char>(c));
    }
    if (std::ferror(u->stream)) {
        std::clearerr(u->stream);
        return EIO;
    }
    if (!any) {
        std::clearerr(u->stream);
        return kEndOfFile;
    }
    if (!record.empty() && record.back() == '\r') record.pop_back();
    return kOk;
}

int rewind_unit(int unit)
{
    std::lock_guard<std::mutex> lock(table_lock());
    Unit* u = find_unit(unit);
    if (u == nullptr) return kBadUnit;
    if (u->access == Access::Direct) return kOptionConflict;
    if (u->null_device) return kOk;
    if (u->in_memory)
        u->line_position = 0;
    else if (std::fseek(u->stream, 0, SEEK_SET) != 0)
        return errno != 0 ? errno : EIO;
    u->last_was_read = u->last_was_write = false;
    u->may_have_tail = true;
    return kOk;
}

int flush_unit(int unit)
{
    std::lock_guard<std::mutex> lock(table_lock());
    Unit* u = find_unit(unit);
    if (u == nullptr) return kBadUnit;
    if (u->stream != nullptr && std::fflush(u->stream) != 0) return errno != 0 ? errno : EIO;
    if (u->fd >= 0 && !u->in_memory) return u->write_dirty_records();
    return kOk;
}

namespace {

// Largest direct-access file whose records are kept in memory.
constexpr std::size_t kRecordCacheLimit = std::size_t{64} << 20;

// Keeps a record of size bytes, padded with zero bytes to its length, in
// memory; false when it lies beyond the kept part.
bool keep_record(Unit& u, int rec, const void* bytes, std::size_t size, bool dirty)
{
    const auto recl = static_cast<std::size_t>(u.recl);
    const auto index = static_cast<std::size_t>(rec - 1);
    if ((index + 1) * recl > kRecordCacheLimit) return false;
    if (u.record_known.size() <= index) {
        u.record_known.resize(index + 1, 0);
        u.record_dirty.resize(index + 1, 0);
        u.record_cache.resize((index + 1) * recl);
    }
    unsigned char* kept = u.record_cache.data() + index * recl;
    if (size > 0) std::memcpy(kept, bytes, size);
    if (size < recl) std::memset(kept + size, 0, recl - size);
    u.record_known[index] = 1;
    if (dirty) {
        u.record_dirty[index] = 1;
        u.any_dirty = true;
    }
    return true;
}

// A scratch unit whose records outgrow the part kept in memory holds the rest
// in a file of the process's own, without a name, which goes with the unit.
int give_scratch_a_file(Unit& u)
{
    if (!u.in_memory || u.fd >= 0) return kOk;
    const int fd = ::memfd_create("scratch-unit", MFD_CLOEXEC);
    if (fd < 0) return errno != 0 ? errno : EIO;
    u.fd = fd;
    return kOk;
}

}  // namespace

int write_record(int unit, int rec, const void* data, std::size_t size)
{
    std::lock_guard<std::mutex> lock(table_lock());
    Unit* u = find_unit(unit);
    if (int s = check_unit(u, Access::Direct); s != kOk) return s;
    if (!u->can_write()) return kOptionConflict;
    if (rec < 1) return kBadRecord;
    if (size > static_cast<std::size_t>(u->recl)) return kRecordTooLong;
    if (u->null_device) return kOk;
    const auto recl = static_cast<std::size_t>(u->recl);
    const off_t offset = static_cast<off_t>(rec - 1) * static_cast<off_t>(recl);
    if (!keep_record(*u, rec, data, size, true)) {
        if (int s = give_scratch_a_file(*u); s != kOk) return s;
        std::vector<unsigned char> padded(recl, 0);
        if (size > 0) std::memcpy(padded.data(), data, size);
        const void* bytes = padded.data();
        std::size_t done = 0;
        while (done < recl) {
            const ssize_t n = ::pwrite(u->fd, static_cast<const unsigned char*>(bytes) + done, recl - done,
                                       offset + static_cast<off_t>(done));
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno != 0 ? errno : EIO;
            }
            if (n == 0) return EIO;
            done += static_cast<std::size_t>(n);
        }
    }
    u->known_size = std::max(u->known_size, offset + static_cast<off_t>(recl));
    return kOk;
}

int read_record(int unit, int rec, void* data, std::size_t size)
{
    std::lock_guard<std::mutex> lock(table_lock());
    Unit* u = find_unit(unit);
    if (int s = check_unit(u, Access::Direct); s != kOk) return s;
    if (!u->can_read()) return kOptionConflict;
    if (rec < 1) return kBadRecord;
    if (size > static_cast<std::size_t>(u->recl)) return kShortRecord;
    if (u->null_device) return kBadRecord;
    const auto index = static_cast<std::size_t>(rec - 1);
    if (index < u->record_known.size() && u->record_known[index]) {
        if (size > 0) std::memcpy(data, u->record_cache.data() + index * static_cast<std::size_t>(u->recl), size);
        return kOk;
    }
    const off_t offset = static_cast<off_t>(rec - 1) * static_cast<off_t>(u->recl);
    if (u->in_memory && u->fd < 0) {
        // Every record of the unit is kept: one not written reads as the zero
        // bytes of a gap when a later one was written, else it is not there.
        if (u->known_size < offset + static_cast<off_t>(u->recl)) return kBadRecord;
        if (size > 0) std::memset(data, 0, size);
        return kOk;
    }
    // A record not kept is read from the file, which first gets the kept ones.
    if (int s = u->write_dirty_records(); s != kOk) return s;
    if (u->known_size < offset + static_cast<off_t>(u->recl)) {
        // Ask the file itself only when the record seems to be missing.
        struct stat st {};
        if (::fstat(u->fd, &st) != 0) return errno != 0 ? errno : EIO;
        u->known_size = st.st_size;
        if (st.st_size < offset + static_cast<off_t>(u->recl)) return kBadRecord;
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::pread(u->fd, static_cast<unsigned char*>(data) + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno != 0 ? errno : EIO;
        }
        if (n == 0) return kBadRecord;
        done += static_cast<std::size_t>(n);
    }
    if (size == static_cast<std::size_t>(u->recl)) keep_record(*u, rec, data, size, false);
    return kOk;
}

int record_count(int unit, int& count)
{
    count = 0;
    std::lock_guard<std::mutex> lock(table_lock());
    Unit* u = find_unit(unit);
    if (int s = check_unit(u, Access::Direct); s != kOk) return s;
    if (u->null_device) return kOk;
    off_t size = u->known_size;
    if (!u->in_memory) {
        if (int s = u->write_dirty_records(); s != kOk) return s;
        struct stat st {};
        if (::fstat(u->fd, &st) != 0) return errno != 0 ? errno : EIO;
        size = st.st_size;
    }
    const off_t n = size / u->recl;
    count = n > INT_MAX ? INT_MAX : static_cast<int>(n);
    return kOk;
}

int write_bytes(int unit, const void* data, std::size_t size)
{
    std::lock_guard<std::mutex> lock(table_lock());
    Unit* u = find_unit(unit);
    if (int s = check_unit(u, Access::Stream); s != kOk) return s;
    if (!u->can_write()) return kOptionConflict;
    if (u->null_device) return kOk;
    prepare_stream(*u, true);
    if (size > 0 && std::fwrite(data, 1, size, u->stream) != size) return errno != 0 ? errno : EIO;
    return kOk;
}

int read_bytes(int unit, void* data, std::size_t size)
{
    std::lock_guard<std::mutex> lock(table_lock());
    Unit* u = find_unit(unit);
    if (int s = check_unit(u, Access::Stream); s != kOk) return s;
    if (!u->can_read()) return kOptionConflict;
    if (u->null_device) return size == 0 ? kOk : kEndOfFile;
    prepare_stream(*u, false);
    const std::size_t n = size == 0 ? 0 : std::fread(data, 1, size, u->stream);
    if (n < size) {
        const bool error = std::ferror(u->stream) != 0;
        std::clearerr(u->stream);
        return error ? EIO : kEndOfFile;
    }
    return kOk;
}

// ---------------------------------------------------------------------------
// Records with little-endian fields.

namespace {

template <class T>
bool put_le(std::vector<unsigned char>& bytes, std::size_t offset, T value)
{
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
    using U = std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                 std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
    U raw = std::bit_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[offset + i] = static_cast<unsigned char>(raw & 0xFFu);
        raw = static_cast<U>(raw >> 8);
    }
    return true;
}

template <class T>
T get_le(const std::vector<unsigned char>& bytes, std::size_t offset)
{
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return T{};
    using U = std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                 std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
    U raw = 0;
    for (std::size_t i = sizeof(T); i-- > 0;) raw = static_cast<U>((raw << 8) | bytes[offset + i]);
    return std::bit_cast<T>(raw);
}

}  // namespace

void Record::clear() { std::fill(bytes_.begin(), bytes_.end(), 0); }
bool Record::put_i16(std::size_t offset, std::int16_t value) { return put_le(bytes_, offset, value); }
bool Record::put_i32(std::size_t offset, std::int32_t value) { return put_le(bytes_, offset, value); }
bool Record::put_f32(std::size_t offset, float value) { return put_le(bytes_, offset, value); }
bool Record::put_f64(std::size_t offset, double value) { return put_le(bytes_, offset, value); }
std::int16_t Record::get_i16(std::size_t offset) const { return get_le<std::int16_t>(bytes_, offset); }
std::int32_t Record::get_i32(std::size_t offset) const { return get_le<std::int32_t>(bytes_, offset); }
float Record::get_f32(std::size_t offset) const { return get_le<float>(bytes_, offset); }
double Record::get_f64(std::size_t offset) const { return get_le<double>(bytes_, offset); }

bool Record::put_text(std::size_t offset, std::size_t length, std::string_view text)
{
    if (offset > bytes_.size() || bytes_.size() - offset < length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        bytes_[offset + i] = static_cast<unsigned char>(i < text.size() ? text[i] : ' ');
    }
    return true;
}

std::string_view Record::get_text(std::size_t offset, std::size_t length) const
{
    if (offset > bytes_.size() || bytes_.size() - offset < length) return {};
    return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + offset, length);
}

}  // namespace ftn
