// Format texts: parsing, the edit descriptors I, F, E and A for output, and
// the internal and external formatted writes.
#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "format_internal.h"

namespace ftn {
namespace {

constexpr int kMaxNumber = 100000;            // largest repeat count, width or tab in a format
constexpr std::size_t kMaxRecord = 1u << 20;  // longest record a write may build

// Reads an unsigned number at text[p]; answers -1 when there is no digit and
// kMaxNumber + 1 when it is too large.
int read_number(std::string_view text, std::size_t& p)
{
    if (p >= text.size() || !std::isdigit(static_cast<unsigned char>(text[p]))) return -1;
    long value = 0;
    while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) {
        value = value * 10 + (text[p] - '0');
        if (value > kMaxNumber) value = kMaxNumber + 1;
        ++p;
    }
    return static_cast<int>(value);
}

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

int Format::parse(std::string_view text)
{
    items_.clear();
    reversion_ = 0;
    // Blanks outside literals mean nothing in a format.
    std::string compact(text.size(), '\0');
    std::size_t kept = 0;
    char quote = 0;
    for (char c : text) {
        if (quote != 0) {
            compact[kept++] = c;
            if (c == quote) quote = 0;  // a doubled quote reopens at once
        } else if (c == '\'' || c == '"') {
            quote = c;
            compact[kept++] = c;
        } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            compact[kept++] = c;
        }
    }
    compact.resize(kept);
    auto fail = [this]() {
        items_.clear();
        reversion_ = 0;
        return kFormatError;
    };
    if (compact.size() < 2 || compact.front() != '(') return fail();

    std::vector<std::size_t> open_groups;
    std::size_t last_top_group = 0;
    bool has_top_group = false;
    std::size_t p = 1;
    bool closed = false;
    while (p < compact.size()) {
        const char c = compact[p];
        if (c == ',') {
            ++p;
            continue;
        }
        if (c == ')') {
            ++p;
            if (open_groups.empty()) {
                closed = true;
                break;
            }
            FormatItem close;
            close.type = FormatItem::Type::GroupClose;
            const std::size_t open = open_groups.back();
            open_groups.pop_back();
            close.match = static_cast<int>(open);
            items_[open].match = static_cast<int>(items_.size());
            if (open_groups.empty()) {
                last_top_group = open;
                has_top_group = true;
            }
            items_.push_back(close);
            continue;
        }
        const int count = read_number(compact, p);
        if (count == 0 || count > kMaxNumber) return fail();
        if (p >= compact.size()) return fail();
        FormatItem item;
        item.repeat = count < 0 ? 1 : count;
        const char d = upper(compact[p]);
        if (d == '(') {
            item.type = FormatItem::Type::GroupOpen;
            open_groups.push_back(items_.size());
            items_.push_back(item);
            ++p;
            continue;
        }
        if (d == '\'' || d == '"') {
            if (count >= 0) return fail();
            const char q = compact[p++];
            item.type = FormatItem::Type::Literal;
            bool ended = false;
            while (p < compact.size()) {
                // Up to the next quote in one piece.
                const std::size_t quote_at = std::min(compact.find(q, p), compact.size());
                item.literal.append(compact, p, quote_at - p);
                p = quote_at;
                if (p >= compact.size()) break;
                if (p + 1 < compact.size() && compact[p + 1] == q) {
                    item.literal.push_back(q);
                    p += 2;
                    continue;
                }
                ++p;
                ended = true;
                break;
            }
            if (!ended) return fail();
            items_.push_back(std::move(item));
            continue;
        }
        ++p;
        switch (d) {
        case 'I': {
            item.type = FormatItem::Type::Integer;
            item.width = read_number(compact, p);
            if (item.width < 0 || item.width > kMaxNumber) return fail();
            if (p < compact.size() && compact[p] == '.') {
                ++p;
                item.digits = read_number(compact, p);
                if (item.digits < 0 || (item.width > 0 && item.digits > item.width)) return fail();
            }
            break;
        }
        case 'F':
        case 'E': {
            item.type = d == 'F' ? FormatItem::Type::Fixed : FormatItem::Type::Exponent;
            item.width = read_number(compact, p);
            if (item.width < 0 || item.width > kMaxNumber) return fail();
            if (p >= compact.size() || compact[p] != '.') return fail();
            ++p;
            item.digits = read_number(compact, p);
            if (item.digits < 0 || item.digits > kMaxNumber) return fail();
            if (d == 'E') {
                if (item.width == 0 || item.digits < 1) return fail();
                if (p < compact.size() && upper(compact[p]) == 'E') {
                    ++p;
                    item.exponent = read_number(compact, p);
                    if (item.exponent < 1 || item.exponent > 9) return fail();
                }
            }
            break;
        }
        case 'A':
            item.type = FormatItem::Type::Text;
            item.width = read_number(compact, p);
            if (item.width == 0 || item.width > kMaxNumber) return fail();
            break;
        case 'X':
            item.type = FormatItem::Type::Skip;
            item.width = item.repeat;
            item.repeat = 1;
            break;
        case 'T': {
            item.type = FormatItem::Type::Tab;
            if (p < compact.size() && upper(compact[p]) == 'L') {
                item.type = FormatItem::Type::TabLeft;
                ++p;
            } else if (p < compact.size() && upper(compact[p]) == 'R') {
                item.type = FormatItem::Type::TabRight;
                ++p;
            }
            if (count >= 0) return fail();
            item.width = read_number(compact, p);
            if (item.width < 1 || item.width > kMaxNumber) return fail();
            break;
        }
        case '/':
            item.type = FormatItem::Type::Slash;
            break;
        case ':':
            if (count >= 0) return fail();
            item.type = FormatItem::Type::Colon;
            break;
        default:
            return fail();
        }
        items_.push_back(std::move(item));
    }
    if (!closed || !open_groups.empty()) return fail();
    for (std::size_t i = p; i < compact.size(); ++i) {
        if (compact[i] != ',') return fail();
    }
    reversion_ = has_top_group ? static_cast<int>(last_top_group) : 0;
    return kOk;
}

namespace {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace

namespace {

bool is_format_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Length of text[0, n) without the blanks at its end, eight at a time through
// a padding of blanks.
std::size_t length_without_blanks(std::string_view text, std::size_t n)
{
    constexpr std::uint64_t kBlankWord = 0x2020202020202020ULL;
    while (n >= 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + n - 8, sizeof word);
        if (word != kBlankWord) break;
        n -= 8;
    }
    while (n > 0 && is_format_blank(text[n - 1])) --n;
    return n;
}

// The format's text without the blanks at its end and before a parenthesis
// that ends it, which mean nothing to the parse: a literal ends at a quote, so
// such blanks lie outside every closed literal, and a literal left open fails
// with them or without. A report line's format fills a 512-character buffer,
// its closing parenthesis in the last column. Answers `text` itself or its
// shortened copy in `room`.
std::string_view without_closing_blanks(std::string_view text, std::string& room)
{
    const std::size_t n = length_without_blanks(text, text.size());
    if (n == 0 || text[n - 1] != ')') return text.substr(0, n);
    const std::size_t body = length_without_blanks(text, n - 1);
    if (body == n - 1) return text.substr(0, n);
    room.assign(text.data(), body);
    room.push_back(')');
    return room;
}

}  // namespace

const Format* cached_format(std::string_view full_text)
{
    thread_local std::unordered_map<std::string, Format, TextHash, std::equal_to<>> cache;
    // The formats of the texts asked for lately, by where the text lies: a
    // report asks again and again with the same few buffers, each the format of
    // one template line. The place only picks the slot; the slot answers only
    // when its whole text is the same as the one asked for now.
    struct Recent {
        const char* data = nullptr;
        std::string text;
        const Format* format = nullptr;
    };
    thread_local std::array<Recent, 64> recent;
    const std::uint64_t place = reinterpret_cast<std::uintptr_t>(full_text.data());
    Recent& slot = recent[(place * 0x9E3779B97F4A7C15ULL) >> 58];  // the top 6 bits: 64 slots
    if (slot.format != nullptr && slot.data == full_text.data() && full_text == slot.text) return slot.format;

    thread_local std::string room;
    const std::string_view text = without_closing_blanks(full_text, room);
    auto it = cache.find(text);
    if (it == cache.end()) {
        Format format;
        if (format.parse(text) != kOk) return nullptr;
        if (cache.size() >= 512) {
            cache.clear();
            for (Recent& r : recent) r.format = nullptr;
        }
        it = cache.emplace(std::string(text), std::move(format)).first;
    }
    slot.data = full_text.data();
    slot.text.assign(full_text);
    slot.format = &it->second;
    return slot.format;
}

// ---------------------------------------------------------------------------
// Numbers in edit descriptors.

namespace {

std::string print(const char* spec, int precision, double value)
{
    char small[64];
    const int n = std::snprintf(small, sizeof small, spec, precision, value);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), spec, precision, value);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

// True when ax * 10^decimals lies exactly halfway between two integers
// (ax > 0, finite). With ax = m * 2^e (m odd), ax * 2 * 10^D is the odd
// integer m * 5^D * 2^(e + 1 + D) only when e + 1 + D is 0 and, for D < 0,
// 5^-D divides m.
bool exact_tie(double ax, int decimals)
{
    int exp2 = 0;
    const double fraction = std::frexp(ax, &exp2);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    if (mantissa == 0) return false;
    const int zeros = std::countr_zero(mantissa);
    mantissa >>= zeros;
    const long power_of_two = static_cast<long>(exp2) - 53 + zeros + 1 + decimals;
    if (power_of_two != 0) return false;
    if (decimals >= 0) return true;
    if (decimals < -22) return false;
    std::uint64_t five = 1;
    for (int i = 0; i < -decimals; ++i) five *= 5;
    return mantissa % five == 0;
}

// Adds one unit in the last digit of a string of digits and points.
void increment_digits(std::string& digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '.') continue;
        if (digits[i] == '9') {
            digits[i] = '0';
            continue;
        }
        ++digits[i];
        return;
    }
    digits.insert(digits.begin(), '1');
}

// Writes the two digits of n (< 100) leftwards ending before `end`; answers
// the first.
char* put_two_digits(char* end, std::uint64_t n)
{
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    end -= 2;
    std::memcpy(end, kPairs + 2 * n, 2);
    return end;
}

// |x| rounded to d decimals by integer arithmetic, for the usual sizes of a
// report value, written leftwards ending before `end`; answers the first
// character, or nullptr when the product |x| * 10^d lies too near a half (or
// is too large) for its rounding error to be harmless. Room: 40 characters.
char* fixed_digits_fast(double ax, int d, char* end)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (d < 0 || d > 9 || !(ax < 1e12)) return nullptr;
    const double y = ax * kPowers[d];  // within y * 2^-53 of the exact product
    if (!(y < 0x1p50)) return nullptr;
    const double whole = std::floor(y);
    const double fraction = y - whole;  // exact
    const double margin = y * 0x1p-51 + 0x1p-60;
    if (std::fabs(fraction - 0.5) <= margin) return nullptr;
    auto r = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1u : 0u);
    // Digits from the right, two at a time: the d decimals, the point, the
    // whole part with at least one digit.
    char* p = end;
    int decimals = d;
    for (; decimals >= 2; decimals -= 2) {
        p = put_two_digits(p, r % 100);
        r /= 100;
    }
    if (decimals == 1) {
        *--p = static_cast<char>('0' + r % 10);
        r /= 10;
    }
    if (d > 0) *--p = '.';
    for (; r >= 100; r /= 100) p = put_two_digits(p, r % 100);
    if (r >= 10) return put_two_digits(p, r);
    *--p = static_cast<char>('0' + r);
    return p;
}

// |x| rounded to d decimals, halves away from zero: "123.46", or "123" for d = 0.
std::string fixed_digits(double ax, int d)
{
    if (!exact_tie(ax, d)) return print("%.*f", d, ax);
    std::string s = print("%.*f", d + 1, ax);  // exact: the tie needs only d + 1 decimals
    s.pop_back();
    if (d == 0) s.pop_back();  // the point
    increment_digits(s);
    return s;
}

// |x| (> 0) rounded to d significant digits, halves away from zero: the
// digits d1..dd and the exponent k with |x| ~ 0.d1..dd * 10^k.
void exponent_digits(double ax, int d, std::string& digits, int& k)
{
    std::string wide = print("%.*e", 17, ax);
    const int p0 = std::atoi(wide.c_str() + wide.find('e') + 1);
    std::string s;
    bool tie = exact_tie(ax, d - (p0 + 1));
    s = print("%.*e", tie ? d : d - 1, ax);
    const std::size_t e = s.find('e');
    int p = std::atoi(s.c_str() + e + 1);
    digits.clear();
    for (std::size_t i = 0; i < e; ++i) {
        if (s[i] != '.') digits.push_back(s[i]);
    }
    if (tie) {
        digits.pop_back();
        const std::size_t before = digits.size();
        increment_digits(digits);
        if (digits.size() > before) {
            digits.pop_back();
            ++p;
        }
    }
    k = p + 1;
}

std::string stars(int width) { return std::string(static_cast<std::size_t>(std::max(width, 0)), '*'); }

std::string right_align(std::string body, int width)
{
    if (width <= 0) return body;
    if (static_cast<int>(body.size()) > width) return stars(width);
    body.insert(0, static_cast<std::size_t>(width) - body.size(), ' ');
    return body;
}

std::string special_value(double x, int width)
{
    if (std::isnan(x)) return width == 0 ? "NaN" : (width < 3 ? stars(width) : right_align("NaN", width));
    const bool negative = std::signbit(x);
    const std::string sign = negative ? "-" : "";
    if (width == 0) return sign + "Inf";
    if (width >= 8 + static_cast<int>(sign.size())) return right_align(sign + "Infinity", width);
    if (width >= 3 + static_cast<int>(sign.size())) return right_align(sign + "Inf", width);
    return stars(width);
}

}  // namespace

namespace {

// The I edit's text made in place for the usual sizes, ending before `end`
// (room: 48 characters): at least min_digits digits (none for a zero with
// min_digits 0), the sign in front. Answers the first character, or nullptr
// when min_digits asks for more room.
const char* integer_in_place(long long value, int min_digits, char* end)
{
    if (min_digits > 40) return nullptr;
    const bool negative = value < 0;
    unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    char* p = end;
    for (int i = 0; magnitude != 0 || i < min_digits || (i == 0 && min_digits != 0); ++i) {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (negative) *--p = '-';
    return p;
}

}  // namespace

std::string edit_integer(long long value, int width, int min_digits)
{
    const bool negative = value < 0;
    const unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    if (min_digits == 0 && magnitude == 0) digits.clear();
    if (min_digits > 0 && static_cast<int>(digits.size()) < min_digits) {
        digits.insert(0, static_cast<std::size_t>(min_digits) - digits.size(), '0');
    }
    if (negative) digits.insert(digits.begin(), '-');
    if (width == 0) return digits;
    return right_align(digits, width);
}

namespace {

// The usual case of the F edit made in place, ending before `end` (room: 48
// characters): digits, point, sign, without the blanks in front. Answers the
// first character, or nullptr when the usual case does not apply (a value that
// is not finite or lies too near a half, see fixed_digits_fast); stars when
// the value does not fit, as `length` characters from the answer.
const char* fixed_in_place(double x, int width, int decimals, char* end, int& length)
{
    if (!std::isfinite(x)) return nullptr;
    const bool negative = std::signbit(x);
    char* p = fixed_digits_fast(std::fabs(x), decimals, decimals == 0 ? end - 1 : end);
    if (p == nullptr) return nullptr;
    if (decimals == 0) end[-1] = '.';
    if (negative) *--p = '-';
    length = static_cast<int>(end - p);
    if ((width == 0 || length > width) && decimals > 0 && p[negative ? 1 : 0] == '0' && p[negative ? 2 : 1] == '.') {
        // The zero before the point is optional and goes first.
        if (negative) p[1] = '-';
        ++p;
        --length;
    }
    return p;
}

}  // namespace

std::string edit_fixed(double x, int width, int decimals)
{
    if (!std::isfinite(x)) return special_value(x, width);
    const bool negative = std::signbit(x);
    char text[48];
    char* const end = text + sizeof text;
    int length = 0;
    if (const char* p = fixed_in_place(x, width, decimals, end, length)) {
        if (width == 0) return std::string(p, static_cast<std::size_t>(length));
        if (length > width) return stars(width);
        std::string out(static_cast<std::size_t>(width), ' ');
        std::memcpy(out.data() + (width - length), p, static_cast<std::size_t>(length));
        return out;
    }
    std::string body = fixed_digits(std::fabs(x), decimals);
    if (decimals == 0) body.push_back('.');
    if (negative) body.insert(body.begin(), '-');
    if ((width == 0 || static_cast<int>(body.size()) > width) && decimals > 0) {
        // The zero before the point is optional and goes first.
        const std::size_t zero = negative ? 1 : 0;
        if (body.compare(zero, 2, "0.") == 0) body.erase(zero, 1);
    }
    if (width == 0) return body;
    return right_align(body, width);
}

std::string edit_exponent(double x, int width, int decimals, int exponent_width)
{
    if (!std::isfinite(x)) return special_value(x, width);
    const bool negative = std::signbit(x);
    std::string digits;
    int k = 0;
    if (x == 0.0) {
        digits.assign(static_cast<std::size_t>(decimals), '0');
    } else {
        exponent_digits(std::fabs(x), decimals, digits, k);
    }
    const unsigned magnitude = static_cast<unsigned>(k < 0 ? -k : k);
    std::string exp_digits = std::to_string(magnitude);
    std::string exponent_part;
    const char exp_sign = k < 0 ? '-' : '+';
    if (exponent_width > 0) {
        if (static_cast<int>(exp_digits.size()) > exponent_width) return stars(width);
        exp_digits.insert(0, static_cast<std::size_t>(exponent_width) - exp_digits.size(), '0');
        exponent_part = std::string("E") + exp_sign + exp_digits;
    } else if (magnitude <= 99) {
        if (exp_digits.size() < 2) exp_digits.insert(exp_digits.begin(), '0');
        exponent_part = std::string("E") + exp_sign + exp_digits;
    } else if (magnitude <= 999) {
        exponent_part = std::string(1, exp_sign) + exp_digits;
    } else {
        return stars(width);
    }
    std::string body = std::string(negative ? "-" : "") + "0." + digits + exponent_part;
    if (static_cast<int>(body.size()) > width) body.erase(negative ? 1 : 0, 1);
    return right_align(body, width);
}

std::string edit_text(std::string_view text, int width)
{
    if (width < 0) return std::string(text);
    const auto w = static_cast<std::size_t>(width);
    if (text.size() >= w) return std::string(text.substr(0, w));
    return std::string(w - text.size(), ' ') + std::string(text);
}

// ---------------------------------------------------------------------------
// Writing.

namespace {

struct WriteSide {
    // Finished records are appended here; with none, the first record goes
    // straight into `direct` (blank-filled beforehand, cut at its length) and
    // later records are only measured.
    std::vector<std::string>* records = nullptr;
    std::span<const FormatArg> args;
    char* direct = nullptr;
    std::size_t direct_length = 0;
    std::string record;
    std::size_t pos = 0;
    std::size_t size = 0;        // length of the record being built
    std::size_t finished = 0;    // records finished
    std::size_t first_size = 0;  // length of the first record
    bool too_long = false;

    void put(std::string_view s)
    {
        if (s.empty()) return;  // an empty text may have no data to copy from
        if (pos + s.size() > kMaxRecord) {
            too_long = true;
            return;
        }
        if (records == nullptr) {
            if (finished == 0 && pos < direct_length)
                std::memcpy(direct + pos, s.data(), std::min(s.size(), direct_length - pos));
        } else {
            if (record.size() < pos + s.size()) record.resize(pos + s.size(), ' ');
            std::copy(s.begin(), s.end(), record.begin() + static_cast<std::ptrdiff_t>(pos));
        }
        pos += s.size();
        size = std::max(size, pos);
    }

    // The A edit descriptor (see edit_text) without making the padded text.
    void put_text(std::string_view text, int width)
    {
        const auto w = static_cast<std::size_t>(width);
        if (width < 0 || text.size() >= w) {
            put(width < 0 ? text : text.substr(0, w));
            return;
        }
        static constexpr std::string_view kBlanks = "                                ";
        for (std::size_t blanks = w - text.size(); blanks > 0;) {
            const std::size_t n = std::min(blanks, kBlanks.size());
            put(kBlanks.substr(0, n));
            blanks -= n;
        }
        put(text);
    }

    // A number's text of `length` characters at the end of `text` (48
    // characters), right-aligned in `width` (length <= width <= 40): the
    // blanks in front made in place, all put at once, as put_text puts them.
    void put_right_aligned(char (&text)[48], std::ptrdiff_t length, int width)
    {
        char* const end = text + sizeof text;
        const std::string_view digits(end - length, static_cast<std::size_t>(length));
        if (pos + static_cast<std::size_t>(width) > kMaxRecord) {
            put_text(digits, width);  // the record's end as put_text leaves it
            return;
        }
        char* const start = end - width;
        std::memset(start, ' ', static_cast<std::size_t>(width - length));
        put(std::string_view(start, static_cast<std::size_t>(width)));
    }

    // The usual case of the F edit (see edit_fixed) written without making its
    // text; false when edit_fixed must make it.
    bool put_fixed(double value, int width, int decimals)
    {
        if (width <= 0 || width > 40) return false;
        char text[48];
        char* const end = text + sizeof text;
        int length = 0;
        const char* p = fixed_in_place(value, width, decimals, end, length);
        if (p == nullptr || length > width) return false;
        put_right_aligned(text, end - p, width);
        return true;
    }

    // The usual case of the I edit (see edit_integer) written without making
    // its text; false when edit_integer must make it.
    bool put_integer(long long value, int width, int min_digits)
    {
        if (width <= 0 || width > 40) return false;
        char text[48];
        char* const end = text + sizeof text;
        const char* p = integer_in_place(value, min_digits, end);
        if (p == nullptr || end - p > width) return false;
        put_right_aligned(text, end - p, width);
        return true;
    }

    int data(const FormatItem& item, std::size_t index)
    {
        const FormatArg& arg = args[index];
        switch (item.type) {
        case FormatItem::Type::Integer:
            if (arg.kind() != FormatArg::Kind::Integer) return kFormatError;
            if (!put_integer(arg.integer(), item.width, item.digits))
                put(edit_integer(arg.integer(), item.width, item.digits));
            break;
        case FormatItem::Type::Fixed:
        case FormatItem::Type::Exponent: {
            double value = 0.0;
            if (arg.kind() == FormatArg::Kind::Real) {
                value = arg.real();
            } else if (arg.kind() == FormatArg::Kind::Integer) {
                value = static_cast<double>(arg.integer());
            } else {
                return kFormatError;
            }
            if (item.type == FormatItem::Type::Fixed && put_fixed(value, item.width, item.digits)) break;
            put(item.type == FormatItem::Type::Fixed ? edit_fixed(value, item.width, item.digits)
                                                     : edit_exponent(value, item.width, item.digits, item.exponent));
            break;
        }
        default:
            if (arg.kind() != FormatArg::Kind::Text) return kFormatError;
            put_text(arg.text(), item.width);
            break;
        }
        return too_long ? kEndOfRecord : kOk;
    }

    void control(const FormatItem& item)
    {
        if (item.type == FormatItem::Type::Literal)
            put(item.literal);
        else
            pos = position_after(item, pos);
    }

    int next_record()
    {
        finish_record();
        return too_long ? kEndOfRecord : kOk;
    }

    void finish_record()
    {
        if (finished == 0) first_size = size;
        if (records != nullptr) records->push_back(std::move(record));
        record.clear();
        pos = 0;
        size = 0;
        ++finished;
    }
};

}  // namespace

int Format::write(std::vector<std::string>& records, std::span<const FormatArg> args) const
{
    WriteSide side;
    side.records = &records;
    side.args = args;
    int status = FormatReader::run(*this, args.size(), side);
    side.finish_record();
    if (status == kOk && side.too_long) status = kEndOfRecord;
    return status;
}

int write_to_buffer(char* buffer, std::size_t length, std::string_view format, std::span<const FormatArg> args)
{
    const Format* parsed = cached_format(format);
    if (parsed == nullptr) return kFormatError;
    if (length > 0) std::memset(buffer, ' ', length);
    WriteSide side;
    side.args = args;
    side.direct = buffer;
    side.direct_length = length;
    int status = FormatReader::run(*parsed, args.size(), side);
    side.finish_record();
    if (status == kOk && side.too_long) status = kEndOfRecord;
    if (status == kOk && side.first_size > length) status = kEndOfRecord;
    if (status == kOk && side.finished > 1) status = kEndOfFile;
    return status;
}

int write_to_string(std::string& out, std::string_view format, std::span<const FormatArg> args)
{
    out.clear();
    const Format* parsed = cached_format(format);
    if (parsed == nullptr) return kFormatError;
    std::vector<std::string> records;
    const int status = parsed->write(records, args);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i > 0) out.push_back('\n');
        out += records[i];
    }
    return status;
}

int write_to_unit(int unit, std::string_view format, std::span<const FormatArg> args)
{
    const Format* parsed = cached_format(format);
    if (parsed == nullptr) return kFormatError;
    std::vector<std::string> records;
    // Nothing reaches the file unless the whole write succeeded.
    if (int status = parsed->write(records, args); status != kOk) return status;
    for (const auto& record : records) {
        if (int status = write_line(unit, record); status != kOk) return status;
    }
    return kOk;
}

std::string list_line(std::span<const FormatArg> args)
{
    std::string line;
    for (const auto& arg : args) {
        line.push_back(' ');
        switch (arg.kind()) {
        case FormatArg::Kind::Integer:
            line += std::to_string(arg.integer());
            break;
        case FormatArg::Kind::Real:
            line += print("%.*G", arg.single() ? 9 : 17, arg.real());
            break;
        case FormatArg::Kind::Text:
            line += arg.text();
            break;
        }
    }
    if (line.empty()) line.push_back(' ');
    return line;
}

int write_list_to_unit(int unit, std::span<const FormatArg> args) { return write_line(unit, list_line(args)); }

}  // namespace ftn
