// Runtime for the calculation code's files and texts, in the manner of a
// Fortran runtime: numbered file units (formatted sequential, direct access
// with fixed-length records, binary stream), formatted writes and reads with
// edit descriptors, blank-padded fixed-length texts, code page 1252 texts,
// and the date and time of the computer.
//
// Nothing here throws: every I/O routine answers a status in the manner of
// IOSTAT (0 ok, > 0 error, < 0 end of file or end of record). Unit numbers
// are process-wide; the unit table is guarded by a mutex.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ftn {

template <std::size_t N>
class FixedText;

// ---------------------------------------------------------------------------
// Status values (IOSTAT). Operating-system failures of open, read and write
// answer the errno value (2 no such file, 13 no permission, 17 file exists).
inline constexpr int kOk = 0;
inline constexpr int kEndOfFile = -1;         // sequential read behind the last record
inline constexpr int kEndOfRecord = -2;       // internal write longer than its record
inline constexpr int kOptionConflict = 5001;  // operation does not suit the unit (read-only, access kind)
inline constexpr int kBadRecord = 5002;       // record number < 1, or record not present in the file
inline constexpr int kMissingOption = 5003;   // direct access without a record length
inline constexpr int kAlreadyOpen = 5004;     // file already connected to another unit
inline constexpr int kBadUnit = 5005;         // unit number < 0, or unit not connected
inline constexpr int kFormatError = 5006;     // malformed format text
inline constexpr int kReadValue = 5010;       // field that does not hold a number
inline constexpr int kReadOverflow = 5011;    // number out of range of its target
inline constexpr int kRecordTooLong = 5015;   // direct write longer than the record length
inline constexpr int kShortRecord = 5016;     // direct read longer than the record length

// A short German text for a status value, for messages of the calculation code.
std::string iostat_text(int iostat);

// ---------------------------------------------------------------------------
// File units.

enum class Access { Sequential, Direct, Stream };
// ReplaceAtClose: the file is created exclusively under a unique name beside
// the given one and takes that name only when the unit is closed with Keep
// (a close with Delete removes it); a link or file at the name is never
// opened, and an interrupted run leaves nothing behind.
// Scratch: a new, empty unit whose records live in the process only (direct
// access or formatted sequential): no file is made, nothing outside the process
// sees them, and the close discards them whatever its status. It answers as a
// file replaced at its opening would: a record skipped by a write reads as zero
// bytes, one behind the last record written as kBadRecord. The name is kept for
// messages only; another unit may open a file of that name.
enum class Status { Unknown, Old, New, Replace, ReplaceAtClose, Scratch };
enum class Action { ReadWrite, Read, Write };
enum class Position { AsIs, Rewind, Append };
enum class CloseStatus { Keep, Delete };

// File name of the null device: a unit opened on it discards what is written
// and answers end of file to reads. "NUL" (any case) and "/dev/null" name it.
inline constexpr std::string_view kNullDevice = "NUL";

struct OpenOptions {
    Access access = Access::Sequential;  // Sequential is formatted (lines); Stream is binary bytes
    int recl = 0;                        // record length in bytes, Direct only
    Status status = Status::Unknown;     // Unknown: open an existing file or create it
    Action action = Action::ReadWrite;   // an existing file that may only be read opens for reading
    Position position = Position::AsIs;  // AsIs and Rewind start at the beginning
};

// Connects unit (>= 0) to a file; trailing blanks of the name are ignored.
// A unit that is already open is closed first (its file kept). A file that is
// connected to another unit is refused with kAlreadyOpen.
int open_unit(int unit, std::string_view file, const OpenOptions& options = {});
// Closes a unit; closing a unit that is not open does nothing and answers 0.
// Delete removes the unit's file (a regular file only, by the absolute path
// it had when opened, and only while that path still names it).
int close_unit(int unit, CloseStatus status = CloseStatus::Keep);
// Closes every unit, keeping the files (end of a process, tests).
void close_all_units();

// Inquiry.
bool unit_is_open(int unit);
bool unit_discards(int unit);             // open on the null device: what is written there is lost
int unit_of_file(std::string_view file);  // connected unit, -1 when none
std::string unit_file_name(int unit);     // empty when not open
int unit_record_length(int unit);         // 0 when not a direct-access unit
bool file_exists(std::string_view file);

// Formatted sequential units: one line per record, written with '\n';
// a read drops the line end ('\n' or "\r\n"). The first write behind a read,
// a rewind or the opening of an existing file makes the written line the
// last of the file.
int write_line(int unit, std::string_view record);
int read_line(int unit, std::string& record);  // kEndOfFile behind the last line
int rewind_unit(int unit);
int flush_unit(int unit);

// Direct-access units. Records count from 1; record n starts at byte
// (n - 1) * recl. A write shorter than recl is padded with zero bytes; a
// write past the end extends the file (skipped records read as zero bytes).
// A record that the file does not hold whole reads as kBadRecord.
int write_record(int unit, int rec, const void* data, std::size_t size);
int read_record(int unit, int rec, void* data, std::size_t size);
int record_count(int unit, int& count);  // number of whole records in the file

// Binary stream units (sequential unformatted bytes).
int write_bytes(int unit, const void* data, std::size_t size);
int read_bytes(int unit, void* data, std::size_t size);  // kEndOfFile when short

// A fixed-length record with little-endian fields at byte offsets. A field
// that does not lie within the record is not written (put answers false) and
// reads as 0.
class Record {
public:
    explicit Record(std::size_t length) : bytes_(length, 0) {}
    std::size_t size() const { return bytes_.size(); }
    unsigned char* data() { return bytes_.data(); }
    const unsigned char* data() const { return bytes_.data(); }
    void clear();  // all bytes 0

    bool put_i16(std::size_t offset, std::int16_t value);
    bool put_i32(std::size_t offset, std::int32_t value);
    bool put_f32(std::size_t offset, float value);
    bool put_f64(std::size_t offset, double value);
    // Writes a text of exactly length bytes: cut, or padded with blanks.
    bool put_text(std::size_t offset, std::size_t length, std::string_view text);

    std::int16_t get_i16(std::size_t offset) const;
    std::int32_t get_i32(std::size_t offset) const;
    float get_f32(std::size_t offset) const;
    double get_f64(std::size_t offset) const;
    std::string_view get_text(std::size_t offset, std::size_t length) const;

    int write(int unit, int rec) const { return write_record(unit, rec, bytes_.data(), bytes_.size()); }
    int read(int unit, int rec) { return read_record(unit, rec, bytes_.data(), bytes_.size()); }

private:
    std::vector<unsigned char> bytes_;
};

// ---------------------------------------------------------------------------
// Formatted output with edit descriptors.
//
// Format texts are written as in Fortran: "(I5,' |',F7.3,2X,A)".
// Supported: Iw, Iw.m, I0, Fw.d, F0.d, Ew.d, Ew.dEe, A, Aw, nX, Tn, TLn, TRn,
// '/', ':', literals in apostrophes or quotes (doubled to escape), repeat
// counts on descriptors and groups, and format reversion; other descriptors
// (P, G, L, H, sign and blank modes) are format errors. A number that does
// not fit its field prints as w asterisks. F and E round half away from zero
// on the exact decimal value of the number; a negative value that rounds to
// zero keeps its minus sign ("-0.00").

class FormatArg {
public:
    enum class Kind { Integer, Real, Text };
    FormatArg(int v) : kind_(Kind::Integer), integer_(v) {}
    FormatArg(short v) : kind_(Kind::Integer), integer_(v) {}
    FormatArg(long v) : kind_(Kind::Integer), integer_(v) {}
    FormatArg(long long v) : kind_(Kind::Integer), integer_(v) {}
    FormatArg(unsigned v) : kind_(Kind::Integer), integer_(v) {}
    FormatArg(unsigned long v) : kind_(Kind::Integer), integer_(clamp(v)) {}
    FormatArg(unsigned long long v) : kind_(Kind::Integer), integer_(clamp(v)) {}
    FormatArg(float v) : kind_(Kind::Real), real_(v), single_(true) {}
    FormatArg(double v) : kind_(Kind::Real), real_(v) {}
    FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
    FormatArg(const char* v) : kind_(Kind::Text), text_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::Text), text_(v) {}
    template <std::size_t N>
    FormatArg(const FixedText<N>& v) : kind_(Kind::Text), text_(v.view())
    {
    }

    Kind kind() const { return kind_; }
    long long integer() const { return integer_; }
    double real() const { return real_; }
    bool single() const { return single_; }
    std::string_view text() const { return text_; }

private:
    Kind kind_;
    static long long clamp(unsigned long long v)
    {
        return v > 0x7FFFFFFFFFFFFFFFull ? 0x7FFFFFFFFFFFFFFFll : static_cast<long long>(v);
    }
    long long integer_ = 0;
    double real_ = 0.0;
    bool single_ = false;
    std::string_view text_;
};

// One parsed item of a format text.
struct FormatItem {
    enum class Type {
        Literal,
        Integer,
        Fixed,
        Exponent,
        Text,
        Skip,
        Tab,
        TabLeft,
        TabRight,
        Slash,
        Colon,
        GroupOpen,
        GroupClose
    };
    Type type = Type::Literal;
    int repeat = 1;       // repeat count (descriptors and groups)
    int width = -1;       // w; -1 when absent (A without width)
    int digits = -1;      // d of F and E, m of Iw.m; -1 when absent
    int exponent = -1;    // e of Ew.dEe
    int match = -1;       // GroupOpen: index of its GroupClose, and back
    std::string literal;  // Literal text
};

// A format text parsed once and used for many writes and reads.
class Format {
public:
    // Parses a format text; answers kOk or kFormatError (and stays empty).
    int parse(std::string_view text);
    const std::vector<FormatItem>& items() const { return items_; }
    bool empty() const { return items_.empty(); }

    // Writes the arguments; each record (a '/' or format reversion starts the
    // next) is appended to records. Answers kOk, or kFormatError when an
    // argument does not suit its descriptor (records hold what was written).
    int write(std::vector<std::string>& records, std::span<const FormatArg> args) const;

private:
    std::vector<FormatItem> items_;
    int reversion_ = 0;  // item index where format reversion restarts
    friend struct FormatReader;
};

// Internal write into a fixed-length record of length bytes (a CHARACTER
// variable): the record is blank-padded; output longer than the record, or a
// second record, answers kEndOfRecord with the record holding what fitted.
int write_to_buffer(char* buffer, std::size_t length, std::string_view format, std::span<const FormatArg> args);
// Internal write into a string: records are joined with '\n', no padding.
int write_to_string(std::string& out, std::string_view format, std::span<const FormatArg> args);
// Write to a formatted sequential unit, one line per record.
int write_to_unit(int unit, std::string_view format, std::span<const FormatArg> args);

// Convenience forms taking the values directly:
//   ftn::write_buffer(line, 256, "(I3,F8.2)", n, x);
template <class... A>
int write_buffer(char* buffer, std::size_t length, std::string_view format, const A&... a)
{
    const std::array<FormatArg, sizeof...(A)> args{FormatArg(a)...};
    return write_to_buffer(buffer, length, format, args);
}
template <class... A>
int write_string(std::string& out, std::string_view format, const A&... a)
{
    const std::array<FormatArg, sizeof...(A)> args{FormatArg(a)...};
    return write_to_string(out, format, args);
}
template <class... A>
int write_unit(int unit, std::string_view format, const A&... a)
{
    const std::array<FormatArg, sizeof...(A)> args{FormatArg(a)...};
    return write_to_unit(unit, format, args);
}
// The formatted text itself; an invalid format gives the text written so far.
template <class... A>
std::string format(std::string_view fmt, const A&... a)
{
    std::string out;
    const std::array<FormatArg, sizeof...(A)> args{FormatArg(a)...};
    write_to_string(out, fmt, args);
    return out;
}

// The edit descriptors themselves, for code that fills fields on its own:
// Iw.m (min_digits -1 when m is not given; width 0 for I0), Fw.d (width 0
// for F0.d), Ew.d (exponent_width -1 unless Ew.dEe), Aw (width -1 for A).
std::string edit_integer(long long value, int width, int min_digits = -1);
std::string edit_fixed(double value, int width, int decimals);
std::string edit_exponent(double value, int width, int decimals, int exponent_width = -1);
std::string edit_text(std::string_view text, int width);

// List-directed output (WRITE(u,*)): a leading blank, then each value
// separated by blanks: integers as they are, reals with 9 (single) or 17
// (double) significant digits, texts as they are.
std::string list_line(std::span<const FormatArg> args);
int write_list_to_unit(int unit, std::span<const FormatArg> args);

// ---------------------------------------------------------------------------
// Formatted and list-directed input.

class ReadTarget {
public:
    enum class Kind { Int16, Int32, Float, Double, Text };
    ReadTarget(std::int16_t* p) : kind_(Kind::Int16), ptr_(p) {}
    ReadTarget(std::int32_t* p) : kind_(Kind::Int32), ptr_(p) {}
    ReadTarget(float* p) : kind_(Kind::Float), ptr_(p) {}
    ReadTarget(double* p) : kind_(Kind::Double), ptr_(p) {}
    // A fixed-length text: the read value is cut or blank-padded to length.
    ReadTarget(char* p, std::size_t length) : kind_(Kind::Text), ptr_(p), length_(length) {}
    template <std::size_t N>
    ReadTarget(FixedText<N>* p) : kind_(Kind::Text), ptr_(p->data()), length_(N)
    {
    }

    Kind kind() const { return kind_; }
    void* pointer() const { return ptr_; }
    std::size_t length() const { return length_; }

private:
    Kind kind_;
    void* ptr_;
    std::size_t length_ = 0;
};

// Reads values with a format from a text whose records are separated by
// '\n'. Blanks inside numeric fields are ignored; an all-blank field reads as
// 0; Fw.d without a decimal point takes the last d digits as decimals; a
// record shorter than the format is padded with blanks. Answers kOk,
// kReadValue for a field that is no number, kReadOverflow, kFormatError, or
// kEndOfFile when the text has no record left for a '/'.
int read_from_text(std::string_view text, std::string_view format, std::span<const ReadTarget> targets);
// The same from the next records of a formatted sequential unit.
int read_from_unit(int unit, std::string_view format, std::span<const ReadTarget> targets);

// List-directed input (READ(u,*)): values separated by blanks or commas,
// "r*value" repeats, an empty value between commas leaves its target as it
// is, a slash ends the read; texts may be quoted. Reads on over further
// records until every target is filled; kEndOfFile when the text runs out.
int read_list_from_text(std::string_view text, std::span<const ReadTarget> targets);
int read_list_from_unit(int unit, std::span<const ReadTarget> targets);

// Convenience forms taking the targets directly: ftn::read_text(field, "(F6.2)", &x);
template <class... T>
int read_text(std::string_view text, std::string_view format, T... t)
{
    const std::array<ReadTarget, sizeof...(T)> targets{ReadTarget(t)...};
    return read_from_text(text, format, targets);
}
template <class... T>
int read_list(std::string_view text, T... t)
{
    const std::array<ReadTarget, sizeof...(T)> targets{ReadTarget(t)...};
    return read_list_from_text(text, targets);
}

// ---------------------------------------------------------------------------
// Blank-padded fixed-length texts (bytes of code page 1252). Positions count
// from 1, as in the calculation code.

// Assigns src to dst: cut to the length of dst, or padded with blanks.
void text_assign(std::span<char> dst, std::string_view src);
// Compares as if the shorter were padded with blanks; bytes are unsigned.
// Answers < 0, 0 or > 0.
int text_compare(std::string_view a, std::string_view b);
inline bool text_equal(std::string_view a, std::string_view b) { return text_compare(a, b) == 0; }
// Length without trailing blanks (LEN_TRIM).
std::size_t len_trim(std::string_view text);
// The text without trailing blanks.
inline std::string_view trimmed(std::string_view text) { return text.substr(0, len_trim(text)); }
// Position of the first (or, with back, the last) occurrence of sub in text,
// counted from 1; 0 when there is none. An empty sub is found at 1 (or at
// length + 1 with back).
std::size_t text_index(std::string_view text, std::string_view sub, bool back = false);
// Concatenates the parts into dst, cut or blank-padded to the length of dst.
void text_concat(std::span<char> dst, std::initializer_list<std::string_view> parts);
// Leading blanks moved to the end (ADJUSTL) / trailing blanks to the front (ADJUSTR).
void text_adjustl(std::span<char> text);
void text_adjustr(std::span<char> text);

template <std::size_t N>
class FixedText {
public:
    FixedText() { chars_.fill(' '); }
    FixedText(std::string_view text) { assign(text); }
    FixedText(const char* text) { assign(text); }
    FixedText& operator=(std::string_view text)
    {
        assign(text);
        return *this;
    }
    FixedText& operator=(const char* text)
    {
        assign(text);
        return *this;
    }
    template <std::size_t M>
    FixedText& operator=(const FixedText<M>& other)
    {
        assign(other.view());
        return *this;
    }

    void assign(std::string_view text) { text_assign(std::span<char>(chars_), text); }
    static constexpr std::size_t size() { return N; }
    char* data() { return chars_.data(); }
    const char* data() const { return chars_.data(); }
    std::span<char> span() { return std::span<char>(chars_); }
    std::string_view view() const { return std::string_view(chars_.data(), N); }
    operator std::string_view() const { return view(); }
    std::string_view trimmed() const { return ftn::trimmed(view()); }
    std::string str() const { return std::string(trimmed()); }
    std::size_t len_trim() const { return ftn::len_trim(view()); }
    bool blank() const { return len_trim() == 0; }
    // Character at position pos (1 to N).
    char& at(std::size_t pos) { return chars_[pos - 1]; }
    char at(std::size_t pos) const { return chars_[pos - 1]; }
    // The substring of positions first to last (1-based, inclusive), clamped.
    std::string_view sub(std::size_t first, std::size_t last) const
    {
        if (first < 1) first = 1;
        if (last > N) last = N;
        if (first > last) return {};
        return view().substr(first - 1, last - first + 1);
    }
    std::size_t index(std::string_view s, bool back = false) const { return text_index(view(), s, back); }

private:
    std::array<char, N> chars_;
};

template <std::size_t N, std::size_t M>
bool operator==(const FixedText<N>& a, const FixedText<M>& b)
{
    return text_equal(a.view(), b.view());
}
template <std::size_t N>
bool operator==(const FixedText<N>& a, std::string_view b)
{
    return text_equal(a.view(), b);
}
template <std::size_t N>
bool operator==(const FixedText<N>& a, const char* b)
{
    return text_equal(a.view(), b);
}

// ---------------------------------------------------------------------------
// Code page 1252 <-> UTF-8. Characters that the target cannot hold, bytes that
// code page 1252 leaves undefined and malformed UTF-8 become '?'; one '?' stands
// for a UTF-8 lead byte with its continuation bytes, and for the whole of a
// sequence cut off by the end of the text.
std::string cp1252_to_utf8(std::string_view text);
std::string utf8_to_cp1252(std::string_view text);

// ---------------------------------------------------------------------------
// Date and time of the computer.
struct DateTime {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};
DateTime now_local();
DateTime now_utc();
// The date and time of a count of milliseconds since 1970-01-01 00:00 UTC.
DateTime date_time_at(long long unix_milliseconds, bool local);

// ---------------------------------------------------------------------------
// Elementary functions in the Fortran manner.
// NINT: nearest integer, halves away from zero; NaN gives 0 and values out of
// range give the nearest representable integer.
int nint(double x);
// ANINT: nearest whole number as a real, halves away from zero.
double anint(double x);
// SIGN: |a| with the sign of b (b = +0 or -0 counts as positive).
double sign(double a, double b);
int isign(int a, int b);
// MOD: remainder with the sign of a; MOD(a, 0) answers 0 instead of trapping.
int mod(int a, int p);
double amod(double a, double p);

}  // namespace ftn
