// Formatted reads (I, F, E, A fields) and list-directed reads, from texts
// and from formatted sequential units.
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "format_internal.h"

namespace ftn {
namespace {

using NextRecord = std::function<int(std::string&)>;

// Stores an integer into a numeric target.
int store_integer(const ReadTarget& target, long long value)
{
    // Integer targets are range-checked before the cast, so a value that does not fit leaves the
    // target untouched: 40000 into an Int16 answers kReadOverflow. Real targets take the nearest
    // representable value with no status, so 16777217 becomes 16777216 in a float.
    switch (target.kind()) {
    case ReadTarget::Kind::Int16:
        if (value < INT16_MIN || value > INT16_MAX) return kReadOverflow;
        *static_cast<std::int16_t*>(target.pointer()) = static_cast<std::int16_t>(value);
        return kOk;
    case ReadTarget::Kind::Int32:
        if (value < INT32_MIN || value > INT32_MAX) return kReadOverflow;
        *static_cast<std::int32_t*>(target.pointer()) = static_cast<std::int32_t>(value);
        return kOk;
    case ReadTarget::Kind::Float:
        *static_cast<float*>(target.pointer()) = static_cast<float>(value);
        return kOk;
    case ReadTarget::Kind::Double:
        *static_cast<double*>(target.pointer()) = static_cast<double>(value);
        return kOk;
    case ReadTarget::Kind::Text:
        break;
    }
    return kFormatError;
}

// The span carries the target's length along with its storage. A fields and list-directed text
// values both end here.
void store_text(const ReadTarget& target, std::string_view text)
{
    text_assign(std::span<char>(static_cast<char*>(target.pointer()), target.length()), text);
}

// An integer field: blanks ignored, all blank is 0.
int parse_integer(std::string_view field, long long& value)
{
    value = 0;
    std::size_t i = 0;
    std::string s;
    for (char c : field) {
        // Blanks inside the field go too, so "1 2" reads as 12.
        if (c != ' ' && c != '\t') s.push_back(c);
    }
    if (s.empty()) return kOk;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    // A sign with nothing behind it is an error, unlike an all-blank field.
    if (i >= s.size()) return kReadValue;
    unsigned long long magnitude = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return kReadValue;
        magnitude = magnitude * 10 + static_cast<unsigned>(s[i] - '0');
        if (magnitude > static_cast<unsigned long long>(LLONG_MAX)) return kReadOverflow;
    }
    value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return kOk;
}

// A real field: blanks ignored, all blank is 0; without a decimal point the
// last `implied` digits are decimals; exponents "E+3", "D-2", "+3" and "-2".
int parse_real(std::string_view field, int implied, const ReadTarget& target)
{
    std::string s;
    for (char c : field) {
        // Upper case lets the tests below match "inf", "nan" and the exponent letters in either
        // case.
        if (c != ' ' && c != '\t') s.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    if (target.kind() == ReadTarget::Kind::Text) return kFormatError;
    // Only Float and Double targets pass, so an F or E field aimed at an integer variable is a
    // format error whatever the field holds.
    if (target.kind() == ReadTarget::Kind::Int16 || target.kind() == ReadTarget::Kind::Int32) return kFormatError;
    double value = 0.0;
    float single = 0.0f;
    std::size_t i = 0;
    bool negative = false;
    // The sign is taken off here and applied when storing, so "-0.0" still gives a negative zero.
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        i = 1;
    }
    const std::string_view rest = std::string_view(s).substr(i);
    if (s.empty()) {
        // zero
    } else if (rest == "INF" || rest == "INFINITY" || rest == "NAN") {
        value = rest == "NAN" ? std::nan("") : HUGE_VAL;
        single = rest == "NAN" ? std::nanf("") : HUGE_VALF;
    } else {
        // The digits are gathered without their point, and the count of decimals goes into the
        // exponent instead: "12.34" becomes "1234e-2". The library then does the whole conversion
        // with a single rounding.
        std::string digits;
        bool point = false;
        long fraction_digits = 0;
        for (; i < s.size(); ++i) {
            const char c = s[i];
            if (std::isdigit(static_cast<unsigned char>(c))) {
                digits.push_back(c);
                if (point) ++fraction_digits;
            } else if (c == '.' && !point) {
                point = true;
            } else {
                break;
            }
        }
        // Catches a lone sign, a lone point and an exponent without a number, such as "E5".
        if (digits.empty()) return kReadValue;
        long exponent = 0;
        if (i < s.size()) {
            // The letter is optional, so "1.5+3" is 1500. Any other character left after the
            // digits, a second point included, fails the digit test below.
            if (s[i] == 'E' || s[i] == 'D' || s[i] == 'Q') ++i;
            bool exp_negative = false;
            if (i < s.size() && (s[i] == '+' || s[i] == '-')) exp_negative = s[i++] == '-';
            if (i >= s.size()) return kReadValue;
            for (; i < s.size(); ++i) {
                if (!std::isdigit(static_cast<unsigned char>(s[i]))) return kReadValue;
                // The exponent stops growing once it reaches 100000, which keeps the long from
                // overflowing however many digits follow; those digits are still checked.
                if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
            }
            if (exp_negative) exponent = -exponent;
        }
        // An explicit point overrides the implied decimals: with F8.2 "12345" reads as 123.45, but
        // "1234.5" stays 1234.5.
        if (!point) fraction_digits = implied;
        const std::string text = digits + "e" + std::to_string(exponent - fraction_digits);
        // The conversion sets errno only on failure, so an old ERANGE has to be cleared first.
        errno = 0;
        if (target.kind() == ReadTarget::Kind::Float) {
            // Converting straight to float avoids rounding twice by way of double. ERANGE is also
            // raised for underflow, so only an infinite result counts as overflow; a tiny value is
            // stored as it came out.
            single = std::strtof(text.c_str(), nullptr);
            if (errno == ERANGE && std::isinf(single)) return kReadOverflow;
        } else {
            value = std::strtod(text.c_str(), nullptr);
            if (errno == ERANGE && std::isinf(value)) return kReadOverflow;
        }
    }
    if (target.kind() == ReadTarget::Kind::Float) {
        *static_cast<float*>(target.pointer()) = negative ? -single : single;
    } else {
        *static_cast<double*>(target.pointer()) = negative ? -value : value;
    }
    return kOk;
}

// The reading side of FormatReader::run. It holds the current record and the position in it, and
// the walk's index picks the target for each data descriptor.
struct ReadSide {
    NextRecord next;
    std::span<const ReadTarget> targets;
    std::string record;
    std::size_t pos = 0;

    std::string field(std::size_t width)
    {
        std::string f;
        if (pos < record.size()) f = record.substr(pos, width);
        f.resize(width, ' ');  // a short record reads as padded with blanks
        // The position moves by the full width even past the end of the record, so later fields
        // there are all blanks and numeric ones read as 0.
        pos += width;
        return f;
    }

    int data(const FormatItem& item, std::size_t index)
    {
        const ReadTarget& target = targets[index];
        switch (item.type) {
        case FormatItem::Type::Integer: {
            // The format parser accepts I0, which suits output, but a read needs a real width to
            // know where the field ends.
            if (item.width <= 0 || target.kind() == ReadTarget::Kind::Text) return kFormatError;
            long long value = 0;
            if (int s = parse_integer(field(static_cast<std::size_t>(item.width)), value); s != kOk) return s;
            return store_integer(target, value);
        }
        case FormatItem::Type::Fixed:
        case FormatItem::Type::Exponent:
            if (item.width <= 0) return kFormatError;
            return parse_real(field(static_cast<std::size_t>(item.width)), item.digits, target);
        default: {
            if (target.kind() != ReadTarget::Kind::Text) return kFormatError;
            const std::size_t length = target.length();
            // A plain A has width -1 from the parser and takes as many characters as the target
            // holds.
            const std::size_t width = item.width < 0 ? length : static_cast<std::size_t>(item.width);
            const std::string f = field(width);
            // Aw with w above the length keeps the rightmost characters.
            store_text(target, width > length ? std::string_view(f).substr(width - length) : std::string_view(f));
            return kOk;
        }
        }
    }

    void control(const FormatItem& item)
    {
        // A literal is not compared with the record; its length is just skipped.
        if (item.type == FormatItem::Type::Literal)
            pos += item.literal.size();
        else
            pos = position_after(item, pos);
    }

    int next_record()
    {
        // The status of the record source goes back through the walk, so running out of records in
        // the middle of a format ends the read with it.
        pos = 0;
        return next(record);
    }
};

// The format is checked before any record is taken, so a malformed one consumes no input. The
// first record is then read even when there are no targets.
int formatted_read(const NextRecord& next, std::string_view format, std::span<const ReadTarget> targets)
{
    const Format* parsed = cached_format(format);
    if (parsed == nullptr) return kFormatError;
    ReadSide side{next, targets, {}, 0};
    // This must call side.next, not `next`: the side holds its own copy of the source, and a text
    // source keeps its position inside itself. Reading through the original would make the first
    // next_record() answer the first record again.
    if (int s = side.next(side.record); s != kOk) return s;
    return FormatReader::run(*parsed, targets.size(), side);
}

// Records of a text, separated by '\n'; a text is at least one record.
NextRecord text_records(std::string_view text)
{
    // The closure keeps a view of the text, not a copy, so the text must outlive it. "a\nb\n"
    // gives "a", "b" and then kEndOfFile; an empty text gives one empty record first.
    return [text, start = std::size_t{0}, done = false](std::string& record) mutable {
        if (done) return kEndOfFile;
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            record.assign(text.substr(start));
            done = true;
        } else {
            record.assign(text.substr(start, end - start));
            start = end + 1;
            // A newline at the very end closes the last record and does not start an empty one.
            if (start >= text.size()) done = true;
        }
        // Drops the carriage return of a CR LF line end.
        if (!record.empty() && record.back() == '\r') record.pop_back();
        return kOk;
    };
}

int store_list_value(const ReadTarget& target, std::string_view token, bool quoted)
{
    if (target.kind() == ReadTarget::Kind::Text) {
        store_text(target, token);
        return kOk;
    }
    // A quoted value suits only a text target: '12' in quotes is refused for a number.
    if (quoted) return kReadValue;
    if (target.kind() == ReadTarget::Kind::Int16 || target.kind() == ReadTarget::Kind::Int32) {
        long long value = 0;
        if (int s = parse_integer(token, value); s != kOk) return s;
        return store_integer(target, value);
    }
    return parse_real(token, 0, target);
}

// These characters end an unquoted value, so text containing a blank, comma or slash must be
// quoted.
bool separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '/'; }

// Values may spread over several records. Targets are filled in order, and those stored before an
// error or the end of input keep their new values.
int list_read(const NextRecord& next, std::span<const ReadTarget> targets)
{
    std::string record;
    if (int s = next(record); s != kOk) return s;
    std::size_t pos = 0;
    std::size_t index = 0;
    while (index < targets.size()) {
        while (pos < record.size() && (record[pos] == ' ' || record[pos] == '\t')) ++pos;
        if (pos >= record.size()) {
            if (int s = next(record); s != kOk) return s;
            pos = 0;
            continue;
        }
        const char c = record[pos];
        // A slash ends the read successfully, leaving the remaining targets as they are.
        if (c == '/') return kOk;
        if (c == ',') {  // a null value leaves its target as it is
            ++index;
            ++pos;
            continue;
        }
        // A value, possibly "r*value" or "r*".
        std::size_t repeat = 1;
        // Looks ahead without moving pos, so digits with no star behind them are still read as an
        // ordinary value.
        std::size_t star = pos;
        while (star < record.size() && std::isdigit(static_cast<unsigned char>(record[star]))) ++star;
        if (star > pos && star < record.size() && record[star] == '*') {
            // An oversized count does no harm to the storing loop, which also stops at the last
            // target.
            repeat = static_cast<std::size_t>(std::strtoul(record.substr(pos, star - pos).c_str(), nullptr, 10));
            if (repeat == 0) return kReadValue;
            pos = star + 1;
        }
        std::string token;
        bool quoted = false;
        bool null_value = false;
        if (pos < record.size() && (record[pos] == '\'' || record[pos] == '"')) {
            const char q = record[pos++];
            quoted = true;
            while (pos < record.size()) {
                // A doubled quote stands for one quote character: 'it''s' gives it's.
                if (record[pos] == q) {
                    if (pos + 1 < record.size() && record[pos + 1] == q) {
                        token.push_back(q);
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                token.push_back(record[pos++]);
            }
        } else if (pos >= record.size() || separator(record[pos])) {
            null_value = true;  // "r*" alone
        } else {
            while (pos < record.size() && !separator(record[pos])) token.push_back(record[pos++]);
        }
        // "3*5" stores 5 in three targets, while "3*" only moves past three.
        for (std::size_t r = 0; r < repeat && index < targets.size(); ++r, ++index) {
            if (null_value) continue;
            if (int s = store_list_value(targets[index], token, quoted); s != kOk) return s;
        }
        while (pos < record.size() && (record[pos] == ' ' || record[pos] == '\t')) ++pos;
        // One comma belongs to the value just read; only a further one marks a null. In "1,,3" the
        // second target is therefore skipped and the third gets 3.
        if (pos < record.size() && record[pos] == ',') ++pos;
    }
    return kOk;
}

// Holds only the unit number, so copies of this source, unlike those of text_records, carry no
// position of their own.
NextRecord unit_records(int unit)
{
    return [unit](std::string& record) { return read_line(unit, record); };
}

}  // namespace

int read_from_text(std::string_view text, std::string_view format, std::span<const ReadTarget> targets)
{
    // The record source lives only for this call, so the caller's text need not last longer.
    return formatted_read(text_records(text), format, targets);
}

int read_from_unit(int unit, std::string_view format, std::span<const ReadTarget> targets)
{
    return formatted_read(unit_records(unit), format, targets);
}

int read_list_from_text(std::string_view text, std::span<const ReadTarget> targets)
{
    return list_read(text_records(text), targets);
}

int read_list_from_unit(int unit, std::span<const ReadTarget> targets)
{
    // Values left over on the last record are dropped with it; the next read on the unit starts by
    // asking for a new line.
    return list_read(unit_records(unit), targets);
}

}  // namespace ftn
