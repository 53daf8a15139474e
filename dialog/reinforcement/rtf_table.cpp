// The table writer of the reinforcement report.
#include "rtf_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "kvrrtfx_report.h"
#include "system.h"

namespace {

// The report library opens a row by defining its cells; the widths of the
// table stand for every row, and a row is framed as a table cell grid.
class ReportSink : public RtfTableSink {
public:
    void DefineTable(int columns, const double* widths) override { m_widths.assign(widths, widths + columns); }
    void BeginRow(int header) override
    {
        kvrrtfx_table_row(static_cast<int>(m_widths.size()), m_widths.data());
        if (header != 0) kvrrtfx_table_header_row();  // repeats on each page, keeps with the next row
        kvrrtfx_table_frame(1);
        m_rowOpen = true;
    }
    void CellText(const std::string& text) override
    {
        if (!m_rowOpen) BeginRow(0);
        kvrrtfx_table_cell(text.c_str());
        if (++m_cells >= static_cast<int>(m_widths.size())) {
            m_cells = 0;
            m_rowOpen = false;
        }
    }
    void EndTable() override
    {
        kvrrtfx_table_end();
        m_rowOpen = false;
        m_cells = 0;
    }

private:
    std::vector<double> m_widths;
    bool m_rowOpen = false;
    int m_cells = 0;
};

}  // namespace

namespace {

// The largest number of decimals and the largest magnitude a "%.Nf" takes
// from the standard library's exact conversion; beyond them printf writes.
constexpr int kMostPlainDecimals = 17;
constexpr double kLargestPlainValue = 1e15;

// A whole number by the exact conversion: "%d" and "%ld" to the byte.
template <typename Int>
void append_integer(std::string& text, Int value)
{
    char digits[24];
    const std::to_chars_result made = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, made.ptr);
}

// The conversions the texts of the report use, written without printf:
// "%c", "%d", "%ld", "%s", "%.Nf" and "%.Nlf" (the digits by the standard library's
// exact conversion, correctly rounded as printf rounds them) and "%%". False
// at anything else (another conversion, a text that is no text, a value
// printf writes itself: not finite, 10^15 and beyond, more than 17
// decimals); the caller then formats the whole pattern with vsnprintf.
bool format_plain(std::string& text, const char* p, std::va_list args)
{
    for (; *p != '\0'; ++p) {
        if (*p != '%') {
            const char* run = p;
            while (p[1] != '\0' && p[1] != '%') ++p;
            text.append(run, p + 1);
            continue;
        }
        ++p;
        if (*p == '%') {
            text += '%';
        } else if (*p == 'c') {
            text += static_cast<char>(static_cast<unsigned char>(va_arg(args, int)));
        } else if (*p == 'd') {
            append_integer(text, va_arg(args, int));
        } else if (p[0] == 'l' && p[1] == 'd') {
            ++p;
            append_integer(text, va_arg(args, long));
        } else if (*p == 's') {
            const char* s = va_arg(args, const char*);
            if (s == nullptr) return false;
            text += s;
        } else if (*p == '.' && p[1] >= '0' && p[1] <= '9') {
            int decimals = 0;
            while (p[1] >= '0' && p[1] <= '9' && decimals <= kMostPlainDecimals)
                decimals = 10 * decimals + (*++p - '0');
            if (p[1] == 'l') ++p;
            if (p[1] != 'f' || decimals > kMostPlainDecimals) return false;
            ++p;
            const double value = va_arg(args, double);
            if (!std::isfinite(value) || !(std::fabs(value) < kLargestPlainValue)) return false;
            char digits[64];
            const std::to_chars_result made =
                std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
            if (made.ec != std::errc()) return false;
            text.append(digits, made.ptr);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string format_text(const char* pattern, ...)
{
    std::va_list args;
    va_start(args, pattern);
    std::string text;
    std::va_list plain;
    va_copy(plain, args);
    const bool written = format_plain(text, pattern, plain);
    va_end(plain);
    if (written) {
        va_end(args);
        return text;
    }
    text.clear();
    // Formatted once into room at hand, which holds every short text of the
    // tables; only a longer text is formatted again into room of its length.
    char room[256];
    std::va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(room, sizeof room, pattern, copy);
    va_end(copy);
    if (n > 0 && static_cast<std::size_t>(n) < sizeof room) {
        text.assign(room, static_cast<std::size_t>(n));
    } else if (n > 0) {
        text.assign(static_cast<std::size_t>(n) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), pattern, args);
        text.resize(static_cast<std::size_t>(n));
    }
    va_end(args);
    return text;
}

std::string clipped(std::string text, std::size_t room)
{
    if (room > 0 && text.size() >= room) text.resize(room - 1);
    return text;
}

RtfTableSink& report_table_sink()
{
    static ReportSink sink;
    return sink;
}

// ---------------------------------------------------------------------------
// Cells

void CRtfTableCell::Write(RtfTableSink& /*sink*/) {}
std::string CRtfTableCell::GetText() { return {}; }
std::string CRtfTableCell::GetValueText() { return {}; }

std::string CRtfTableCell::FormatCodes() const
{
    std::string codes;
    if (m_flags & kCellLeft) codes = "\\ql ";
    if (m_flags & kCellRight) codes = "\\qr ";
    if (m_flags & kCellCentre) codes = "\\qc ";
    if (m_flags & kCellBold) codes += "\\b ";
    if (m_flags & kCellItalic) codes += "\\i ";
    return codes;
}

void CRtfTextCell::Write(RtfTableSink& sink) { sink.CellText(FormatCodes() + m_text); }

namespace {

// The value with `decimals` digits after the point and the unit after a
// blank, as "%.*lf%s%s" writes it: the digits by the exact conversion of the
// standard library (correctly rounded, as printf rounds them), printf itself
// for what that does not take (not finite, beyond 17 decimals or 10^15).
std::string fixed_with_unit(double value, int decimals, const std::string& unit)
{
    char digits[64];
    std::to_chars_result made{nullptr, std::errc::value_too_large};
    if (std::isfinite(value) && decimals >= 0 && decimals <= 17 && std::fabs(value) < 1e15)
        made = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    if (made.ec != std::errc()) return format_text("%.*lf%s%s", decimals, value, unit.empty() ? "" : " ", unit.c_str());
    std::string text(digits, made.ptr);
    if (!unit.empty()) {
        text += ' ';
        text += unit.c_str();
    }
    return text;
}

}  // namespace

std::string CRtfNumberCell::fixed_text()
{
    if (std::fabs(m_value) < 1e-12) m_value = 0.0;
    return fixed_with_unit(m_value, m_decimals, m_unit);
}

void CRtfNumberCell::Write(RtfTableSink& sink)
{
    if (m_scientific == 0) {
        sink.CellText(FormatCodes() + fixed_text());
        return;
    }
    const char* separator = m_unit.empty() ? "" : " ";
    const double p = std::pow(10.0, m_decimals);
    long k = 0;
    if (m_value > p)
        k = static_cast<long>(std::log10(m_value));
    else if (m_value >= 0.01 || !(m_value > 0.0)) {
        // Plain form; a value of 0 or below has no exponent.
        sink.CellText(fixed_with_unit(m_value, m_decimals, m_unit));
        return;
    } else {
        k = static_cast<long>(std::log10(m_value) - 1.0);
    }
    sink.CellText(format_text("%.*lf%c10{\\super %ld}%s%s", m_decimals,
                              m_value / std::pow(10.0, static_cast<double>(k)), '\xb7', k, separator, m_unit.c_str()));
}

std::string CRtfNumberCell::GetText() { return fixed_text(); }

std::string CRtfNumberCell::GetValueText() { return format_text("%lg", m_value); }

// ---------------------------------------------------------------------------
// Table

void CRtfTable::Clear()
{
    m_cells.clear();
    m_rows = m_columns = 0;
    m_totalWidth = 0.0;
}

void CRtfTable::Init(int rows, int columns, double totalWidth)
{
    Clear();
    m_rows = rows > 0 ? rows : 0;
    m_columns = columns > 0 ? columns : 0;
    m_totalWidth = totalWidth;
    m_cells.resize(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_columns));
    m_widths.assign(static_cast<std::size_t>(m_columns), 10);
}

void CRtfTable::SetColumnWidth(int column, int width)
{
    if (column >= 0 && column < m_columns) m_widths[static_cast<std::size_t>(column)] = width;
}

void CRtfTable::SetCell(int row, int column, std::unique_ptr<CRtfTableCell> cell)
{
    if (!is_inside(row, column)) return;
    m_cells[static_cast<std::size_t>(row * m_columns + column)] = std::move(cell);
}

void CRtfTable::AddTextCell(int row, int column, const std::string& text, int flags)
{
    SetCell(row, column, std::make_unique<CRtfTextCell>(text, flags));
}

void CRtfTable::AddNumberCell(int row, int column, double value, const std::string& unit, int scientific, int decimals,
                              int flags)
{
    SetCell(row, column, std::make_unique<CRtfNumberCell>(value, unit, scientific, decimals, flags));
}

CRtfTableCell* CRtfTable::cell_at(int row, int column) const
{
    return is_inside(row, column) ? m_cells[static_cast<std::size_t>(row * m_columns + column)].get() : nullptr;
}

void CRtfTable::SetCellFlags(int row, int column, int flags)
{
    if (CRtfTableCell* cell = cell_at(row, column)) cell->m_flags = flags;
}

void CRtfTable::SetRowFlags(int row, int flags)
{
    for (int c = 0; c < m_columns; ++c) SetCellFlags(row, c, flags);
}

void CRtfTable::Write(RtfTableSink& sink)
{
    double sum = 0.0;
    for (int w : m_widths) sum += w;
    if (sum == 0.0 || m_columns == 0) return;
    std::vector<double> widths;
    for (int w : m_widths) widths.push_back(w * m_totalWidth / sum);
    sink.DefineTable(m_columns, widths.data());
    for (int r = 0; r < m_rows; ++r) {
        bool opened = false;
        for (int c = 0; c < m_columns; ++c) {
            CRtfTableCell* cell = cell_at(r, c);
            if (cell == nullptr) {
                sink.CellText("");
                continue;
            }
            if (!opened) {
                sink.BeginRow((cell->m_flags & kCellHeader) ? 1 : 0);
                opened = true;
            }
            cell->Write(sink);
        }
    }
    sink.EndTable();
}
