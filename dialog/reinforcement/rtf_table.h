// A table collected cell by cell and written row by row into the open report.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// printf-style formatting into a string of any length.
std::string format_text(const char* pattern, ...);
// The text as snprintf leaves it in room of `room` bytes: its first room - 1.
std::string clipped(std::string text, std::size_t room);

// The report calls a table is written through: define the columns, open a
// row (header or not), write one cell's text, end the table. The report
// library is the sink of the reports; tests record the calls.
class RtfTableSink {
public:
    virtual ~RtfTableSink() = default;
    virtual void DefineTable(int columns, const double* widths) = 0;
    virtual void BeginRow(int header) = 0;
    virtual void CellText(const std::string& text) = 0;
    virtual void EndTable() = 0;
};

// The sink that writes into the report open in the report library.
RtfTableSink& report_table_sink();

enum RtfCellFlags {
    kCellLeft = 1,
    kCellCentre = 2,
    kCellRight = 4,
    kCellBold = 8,
    kCellItalic = 16,
    kCellHeader = 32,
};

class CRtfTableCell {
public:
    CRtfTableCell(int kind, int flags) : m_kind(kind), m_flags(flags) {}
    virtual ~CRtfTableCell() = default;
    virtual void Write(RtfTableSink& sink);
    virtual std::string GetText();
    virtual std::string GetValueText();
    std::string FormatCodes() const;

    int m_kind;
    int m_flags;
};

class CRtfTextCell : public CRtfTableCell {
public:
    CRtfTextCell(std::string text, int flags) : CRtfTableCell(1, flags), m_text(std::move(text)) {}
    void Write(RtfTableSink& sink) override;
    std::string GetText() override { return m_text; }
    std::string GetValueText() override { return m_text; }

    std::string m_text;
};

class CRtfNumberCell : public CRtfTableCell {
public:
    CRtfNumberCell(double value, std::string unit, int scientific, int decimals, int flags)
        : CRtfTableCell(3, flags),
          m_value(value),
          m_unit(std::move(unit)),
          m_scientific(scientific),
          m_decimals(decimals)
    {
    }
    void Write(RtfTableSink& sink) override;
    std::string GetText() override;
    std::string GetValueText() override;

    double m_value;
    std::string m_unit;
    int m_scientific;
    int m_decimals;

private:
    std::string fixed_text();
};

class CRtfTable {
public:
    CRtfTable() = default;
    ~CRtfTable() { Clear(); }
    CRtfTable(const CRtfTable&) = delete;
    CRtfTable& operator=(const CRtfTable&) = delete;

    void Clear();
    void Init(int rows, int columns, double totalWidth);
    void SetColumnWidth(int column, int width);
    void SetCell(int row, int column, std::unique_ptr<CRtfTableCell> cell);
    void AddTextCell(int row, int column, const std::string& text, int flags);
    void AddNumberCell(int row, int column, double value, const std::string& unit, int scientific, int decimals,
                       int flags);
    void SetCellFlags(int row, int column, int flags);
    void SetRowFlags(int row, int flags);
    void Write(RtfTableSink& sink);

    CRtfTableCell* cell_at(int row, int column) const;
    int row_count() const { return m_rows; }
    int column_count() const { return m_columns; }

private:
    bool is_inside(int row, int column) const { return row >= 0 && row < m_rows && column >= 0 && column < m_columns; }

    int m_rows = 0;
    int m_columns = 0;
    std::vector<int> m_widths;
    double m_totalWidth = 0.0;
    std::vector<std::unique_ptr<CRtfTableCell>> m_cells;
};
