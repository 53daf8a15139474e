#include "rich_text_view.h"

#include "metafile_drawing.h"
#include "rtf_document.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QTextTableCellFormat>
#include <QTextTableFormat>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <optional>

namespace {

// The longest run of characters without a place to break that the view
// lays out as it stands (far more than a printed line holds).
constexpr std::size_t kLongestUnbrokenRun = 256;
// A word longer than this many characters goes on in a block of its own
// (Qt lays a block out as a whole, on the window's thread).
constexpr std::size_t kLongestWordBlock = 1 << 15;

constexpr double kTwipsPerPoint = 20.0;
constexpr double kPixelsPerPoint = 96.0 / 72.0;
// Cell edges of the rows of one table closer than this (twips, half a
// millimetre) are one column edge: the report's header rows end their cells
// a twip or two beside the rows below them.
constexpr int kEdgeTolerance = 30;
// The width of a cell its row does not define (twips).
constexpr int kUndefinedCellTwips = 1000;
constexpr int kCellPadding = 2;
// A long table is laid out as parts of this many rows, one below the other
// without a gap: Qt lays a table out as a whole (and builds its cells in
// time growing with its size), so that one part, not a report's longest
// table, is what a step of the layout costs.
constexpr std::size_t kRowsPerTable = 20;
// A cell's drawn side and the grid shown where it draws none (pixels).
constexpr double kBorderPixels = 1.0;
constexpr double kGridPixels = 0.5;

// How often the view tells how far a build on a worker thread got (ms).
constexpr int kBuildProgressInterval = 100;

// A document handed over by a build is laid out on the view's thread in
// slices of this many characters, as many as fit in this time before the
// events run again (ms).
constexpr int kSliceCharacters = 500;
constexpr qint64 kSliceMilliseconds = 15;
// A slice is one of Qt's layout steps at least (about two printed pages,
// tens of milliseconds): the next one waits this long after it (ms), so that
// the timers and events that fell due meanwhile run first, never two slices
// in a row.
constexpr int kSliceRestMilliseconds = 1;

// What a build on a worker thread shares with the view while it runs: the
// characters of the model it has laid out, of how many, and whether it is
// still wanted.
struct BuildShare {
    std::atomic<std::size_t> done{0};
    std::atomic<std::size_t> total{0};
    std::atomic<bool> dropped{false};
};
// Thrown out of a build no longer wanted.
struct BuildDropped {};

bool ends_paragraph(char32_t c) { return c == rtf::kParagraphMark || c == rtf::kCellMark || c == rtf::kRowMark; }

QTextBlockFormat block_format(const rtf::ParaFormat& p)
{
    QTextBlockFormat b;
    static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    b.setAlignment(kAlign[p.align >= 0 && p.align < 4 ? p.align : 0]);
    b.setLeftMargin(p.left / kTwipsPerPoint);
    b.setRightMargin(p.right / kTwipsPerPoint);
    b.setTextIndent(p.first / kTwipsPerPoint);
    b.setTopMargin(p.before / kTwipsPerPoint);
    b.setBottomMargin(p.after / kTwipsPerPoint);
    return b;
}

// A border word of a cell definition ("\clbrdrt") followed by a line style
// other than none draws that side.
bool has_border(const std::string& controls, const std::string& side)
{
    const std::size_t at = controls.find(side);
    if (at == std::string::npos) return false;
    // the side's own words run to the next cell word
    const std::size_t from = at + side.size();
    const std::size_t next = controls.find("\\cl", from);
    const std::string words = controls.substr(from, next == std::string::npos ? std::string::npos : next - from);
    return words.find("\\brdr") != std::string::npos && words.find("\\brdrnone") == std::string::npos &&
           words.find("\\brdrnil") == std::string::npos;
}

// One cell of a table as the document holds it: its characters
// [start, end) (end is its cell mark) and its edges in twips.
struct Cell {
    std::size_t start = 0, end = 0;
    int left = 0, right = 0;
    const rtf::CellDef* def = nullptr;
    int firstColumn = 0, lastColumn = 0;  // of the laid-out table, lastColumn exclusive
};
struct Row {
    std::vector<Cell> cells;
};

// Builds the Qt document from the model in one pass: characters of one
// format go in as one run, each table is made once with its cells merged
// before any text goes in, and the caller's edit block holds the layout back
// to the end.
class Builder {
public:
    Builder(const rtf::Document& d, int zoom, std::vector<int>& positions,
            const std::unordered_map<std::string, QImage>& oldPictures,
            std::unordered_map<std::string, QImage>& pictures, BuildShare* share = nullptr)
        : d_(d),
          e_(d.elements),
          zoom_(zoom),
          positions_(positions),
          oldPictures_(oldPictures),
          pictures_(pictures),
          share_(share)
    {
        // The paragraph format of every character: its paragraph's mark, found backwards in one sweep.
        para_.assign(e_.size(), -1);
        int pf = -1;
        for (std::size_t k = e_.size(); k-- > 0;) {
            if (ends_paragraph(e_[k].ch)) pf = e_[k].pf;
            para_[k] = pf;
        }
        formats_.resize(std::max<std::size_t>(1, d.char_formats.size()));
        positions_.assign(e_.size() + 1, 0);
    }

    void build(QTextCursor& cursor)
    {
        cursor.setBlockFormat(block_format(para(0)));
        std::size_t i = 0;
        while (i < e_.size()) {
            if (para(i).in_table) {
                i = table(cursor, i);
                if (i < e_.size()) cursor.setBlockFormat(block_format(para(i)));
                continue;
            }
            const std::size_t end = next_table(i);
            text(cursor, i, end, false);
            i = end;
            step(i);
        }
        positions_[e_.size()] = cursor.position();
    }

private:
    // Up to k the model is laid out: a build on a worker thread says so, and
    // stops when it is no longer wanted.
    void step(std::size_t k)
    {
        if (!share_) return;
        share_->done.store(k, std::memory_order_relaxed);
        if (share_->dropped.load(std::memory_order_relaxed)) throw BuildDropped{};
    }

    const rtf::ParaFormat& para(std::size_t k) const
    {
        static const rtf::ParaFormat kDefault;
        // a paragraph without a mark (the document's last) has the first format
        const int pf = k < para_.size() ? std::max(para_[k], 0) : 0;
        return pf >= 0 && static_cast<std::size_t>(pf) < d_.para_formats.size()
                   ? d_.para_formats[static_cast<std::size_t>(pf)]
                   : kDefault;
    }

    // The first character at or behind k that starts a table (or the end).
    std::size_t next_table(std::size_t k) const
    {
        while (k < e_.size() && !para(k).in_table) {
            // a table starts at the first character of a paragraph
            k = std::find_if(e_.begin() + static_cast<std::ptrdiff_t>(k), e_.end(),
                             [](const rtf::Element& x) { return ends_paragraph(x.ch); }) -
                e_.begin();
            if (k < e_.size()) ++k;
        }
        return k;
    }

    const QTextCharFormat& format(int cf)
    {
        const std::size_t k =
            cf >= 0 && static_cast<std::size_t>(cf) < formats_.size() ? static_cast<std::size_t>(cf) : 0;
        std::optional<QTextCharFormat>& slot = formats_[k];
        if (slot) return *slot;
        const rtf::CharFormat& f = char_format(static_cast<int>(k));
        QTextCharFormat q;
        const rtf::Font& font = font_of(f);
        q.setFontFamilies({QString::fromStdString(font.charset == 2 ? std::string("Liberation Sans") : font.name)});
        q.setFontPointSize(f.size / 2.0 * zoom_ / 100.0);
        q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
        q.setFontItalic(f.italic);
        if (f.underline) q.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        if (f.wave) {
            q.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            q.setUnderlineColor(Qt::red);
        }
        if (f.script == 1) q.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        if (f.script == 2) q.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        if (f.colour > 0 && static_cast<std::size_t>(f.colour) < d_.colours.size()) {
            const rtf::Colour& c = d_.colours[static_cast<std::size_t>(f.colour)];
            q.setForeground(QColor(c.red, c.green, c.blue));
        }
        slot = q;
        return *slot;
    }

    // A format or font the document does not hold is the default one.
    const rtf::CharFormat& char_format(int cf) const
    {
        static const rtf::CharFormat kDefault;
        return cf >= 0 && static_cast<std::size_t>(cf) < d_.char_formats.size()
                   ? d_.char_formats[static_cast<std::size_t>(cf)]
                   : kDefault;
    }
    const rtf::Font& font_of(const rtf::CharFormat& f) const
    {
        static const rtf::Font kDefault{0, "\\fswiss", 0, "", "Arial"};
        return f.font >= 0 && static_cast<std::size_t>(f.font) < d_.fonts.size()
                   ? d_.fonts[static_cast<std::size_t>(f.font)]
                   : kDefault;
    }
    bool symbol_font(int cf) const { return font_of(char_format(cf)).charset == 2; }

    // Lays out the characters [from, to) at the cursor: runs of one format
    // as one insertion, paragraph marks as blocks with the format of the
    // paragraph they open (inCell: a mark at the end is followed by more).
    void text(QTextCursor& cursor, std::size_t from, std::size_t to, bool inCell)
    {
        QString run;
        int runFormat = -1;
        // Characters since the last place a line may break: a word longer
        // than a line is broken by the layout anywhere, but it searches the
        // whole rest of the word for every line it makes (a megabyte word:
        // minutes). An invisible break opportunity (U+200B) every so many
        // characters of such a word keeps the layout linear; the model and
        // its positions stay as they are.
        std::size_t unbroken = 0;
        // Characters of the word in the current block (see kLongestWordBlock).
        std::size_t wordInBlock = 0;
        const auto flush = [&] {
            if (!run.isEmpty()) cursor.insertText(run, format(runFormat));
            run.clear();
        };
        for (std::size_t k = from; k < to; ++k) {
            const rtf::Element& x = e_[k];
            char32_t ch = x.ch;
            const bool plain = ch != rtf::kParagraphMark && ch != rtf::kObjectMark && ch != rtf::kPageBreak &&
                               ch != rtf::kLineBreak && ch != rtf::kCellMark && ch != rtf::kRowMark;
            if (plain) {
                if (char_format(x.cf).hidden) {
                    positions_[k] = cursor.position() + static_cast<int>(run.size());
                    continue;
                }
                if (x.cf != runFormat) {
                    flush();
                    runFormat = x.cf;
                }
                if (ch == U' ' || ch == U'\t' || ch == U'-') {
                    unbroken = 0;
                    wordInBlock = 0;
                } else if (++unbroken > kLongestUnbrokenRun) {
                    // Where the word breaks anyway (its part wider than a
                    // line), a long word's next part may start a block.
                    if ((wordInBlock += kLongestUnbrokenRun) >= kLongestWordBlock) {
                        flush();
                        continue_paragraph(cursor);
                        wordInBlock = 0;
                    } else {
                        run += QChar(static_cast<char16_t>(0x200B));
                    }
                    unbroken = 1;
                }
                positions_[k] = cursor.position() + static_cast<int>(run.size());
                if (symbol_font(x.cf)) ch = rtf::symbol_to_unicode(ch);
                if (QChar::requiresSurrogates(ch)) {
                    run += QChar(QChar::highSurrogate(ch));
                    run += QChar(QChar::lowSurrogate(ch));
                } else {
                    run += QChar(static_cast<char16_t>(ch));
                }
                continue;
            }
            flush();
            unbroken = 0;
            wordInBlock = 0;
            positions_[k] = cursor.position();
            if (ch == rtf::kParagraphMark) {
                if (inCell || k + 1 < e_.size()) cursor.insertBlock(block_format(para(k + 1)));
                if (!inCell) step(k);
            } else if (ch == rtf::kObjectMark) {
                picture(cursor, k);
            } else if (ch == rtf::kPageBreak || ch == rtf::kLineBreak) {
                cursor.insertText(QString(QChar::LineSeparator));
            }
        }
        flush();
    }

    // Ends the block at the cursor without room below it, and goes on in a
    // block of its paragraph's format without room above it or an indent, so
    // that the lines stand as in one block.
    static void continue_paragraph(QTextCursor& cursor)
    {
        QTextBlockFormat format = cursor.blockFormat();
        const qreal below = format.bottomMargin();
        format.setBottomMargin(0);
        cursor.setBlockFormat(format);
        format.setTopMargin(0);
        format.setTextIndent(0);
        format.setBottomMargin(below);
        cursor.insertBlock(format);
    }

    void picture(QTextCursor& cursor, std::size_t k)
    {
        const int extra = e_[k].extra;
        if (extra < 0 || static_cast<std::size_t>(extra) >= d_.objects.size()) return;
        const std::string& object = d_.objects[static_cast<std::size_t>(extra)];
        if (object.rfind("{\\pict", 0) != 0) return;
        // The report's drawings are the system's own metafiles: drawn with
        // the painter of the drawings; other pictures keep a mark. A picture
        // drawn for the previous layout is not drawn again.
        QImage image;
        if (auto cached = pictures_.find(object); cached != pictures_.end()) {
            image = cached->second;
        } else if (auto old = oldPictures_.find(object); old != oldPictures_.end()) {
            image = old->second;
            pictures_.emplace(object, image);
        } else {
            image = render_rtf_picture(object, zoom_);
            pictures_.emplace(object, image);
        }
        if (image.isNull()) {
            cursor.insertText(QString::fromUtf8("\u25a1"), format(e_[k].cf));
            return;
        }
        const QString name = QStringLiteral("pict%1").arg(k);
        cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat f;
        f.setName(name);
        f.setWidth(image.width());
        f.setHeight(image.height());
        cursor.insertImage(f);
    }

    // The run of table rows starting at i laid out as one QTextTable; the
    // first character behind it comes back.
    std::size_t table(QTextCursor& cursor, std::size_t i)
    {
        std::vector<Row> rows(1);
        std::vector<std::size_t> rowMarks;
        std::size_t j = i, cellStart = i;
        for (; j < e_.size(); ++j) {
            if (e_[j].ch == rtf::kCellMark) {
                rows.back().cells.push_back({cellStart, j});
                cellStart = j + 1;
            } else if (e_[j].ch == rtf::kRowMark) {
                set_edges(rows.back(), e_[j].extra);
                rowMarks.push_back(j);
                cellStart = j + 1;
                if (j + 1 >= e_.size() || !para(j + 1).in_table) {
                    ++j;
                    break;
                }
                rows.emplace_back();
            }
        }
        // a damaged document may end inside a row: what is left is its last cell
        if (cellStart < j) rows.back().cells.push_back({cellStart, j});
        if (rows.back().cells.empty()) rows.pop_back();
        if (rows.empty()) {
            for (std::size_t k = i; k < j; ++k) positions_[k] = cursor.position();
            return j;
        }
        for (Row& r : rows)
            if (!r.cells.empty() && r.cells.back().right == 0) set_edges(r, -1);

        // The columns: every edge of every row, edges a hair apart taken as one.
        std::vector<int> edges{0};
        for (const Row& r : rows)
            for (const Cell& c : r.cells) edges.push_back(c.right);
        std::sort(edges.begin(), edges.end());
        std::vector<int> kept;
        for (int x : edges)
            if (kept.empty() || x - kept.back() > kEdgeTolerance) kept.push_back(x);
        const auto column_of = [&kept](int x) {
            return static_cast<int>(std::upper_bound(kept.begin(), kept.end(), x) - kept.begin()) - 1;
        };
        int columns = 1;
        for (Row& r : rows) {
            int next = 0;
            for (Cell& c : r.cells) {
                c.firstColumn = std::max(next, std::max(0, column_of(c.left)));
                c.lastColumn = std::max(c.firstColumn + 1, column_of(c.right));
                next = c.lastColumn;
            }
            columns = std::max(columns, next);
        }

        QTextTableFormat tf;
        tf.setBorderCollapse(false);
        tf.setBorder(0);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setCellPadding(kCellPadding);
        tf.setCellSpacing(0);
        QVector<QTextLength> widths;
        for (int c = 0; c < columns; ++c) {
            const int twips = c + 1 < static_cast<int>(kept.size())
                                  ? kept[static_cast<std::size_t>(c) + 1] - kept[static_cast<std::size_t>(c)]
                                  : kUndefinedCellTwips;
            widths.push_back(
                QTextLength(QTextLength::FixedLength, twips / kTwipsPerPoint * kPixelsPerPoint * zoom_ / 100.0));
        }
        tf.setColumnWidthConstraints(widths);
        for (std::size_t first = 0; first < rows.size(); first += kRowsPerTable) {
            if (first > 0) {
                // the block between two parts of one table takes no room
                cursor.movePosition(QTextCursor::End);
                cursor.setBlockFormat(seam_format());
            }
            // parts meet without a margin, so that their edge lines fall on one line
            QTextTableFormat partFormat = tf;
            if (first > 0) partFormat.setTopMargin(0);
            if (first + kRowsPerTable < rows.size()) partFormat.setBottomMargin(0);
            part(cursor, partFormat, columns, rows, first, std::min(rows.size(), first + kRowsPerTable));
        }
        // a row mark stands at the end of its row's last cell
        for (std::size_t mark : rowMarks) positions_[mark] = mark > i ? positions_[mark - 1] : cursor.position();
        cursor.movePosition(QTextCursor::End);
        return j;
    }

    static QTextBlockFormat seam_format()
    {
        QTextBlockFormat f;
        f.setLineHeight(0, QTextBlockFormat::FixedHeight);
        f.setTopMargin(0);
        f.setBottomMargin(0);
        return f;
    }

    // The rows [first, last) of a table as one QTextTable at the cursor.
    void part(QTextCursor& cursor, const QTextTableFormat& tf, int columns, const std::vector<Row>& rows,
              std::size_t first, std::size_t last)
    {
        QTextTable* t = cursor.insertTable(static_cast<int>(last - first), columns, tf);
        // Every merge before any text: a merge makes the table find its cells anew.
        for (std::size_t r = first; r < last; ++r)
            for (const Cell& c : rows[r].cells)
                if (c.lastColumn - c.firstColumn > 1)
                    t->mergeCells(static_cast<int>(r - first), c.firstColumn, 1, c.lastColumn - c.firstColumn);
        for (std::size_t r = first; r < last; ++r) {
            for (std::size_t i = 0; i < rows[r].cells.size(); ++i) {
                const Cell& c = rows[r].cells[i];
                QTextTableCell cell = t->cellAt(static_cast<int>(r - first), c.firstColumn);
                cell.setFormat(cell_format(rows, r, i));
                QTextCursor at = cell.firstCursorPosition();
                at.setBlockFormat(block_format(para(c.start)));
                text(at, c.start, c.end, true);
                positions_[c.end] = at.position();
            }
            if (!rows[r].cells.empty()) step(rows[r].cells.back().end);
        }
    }

    // The right edges of a row's cells from its definition; cells it does
    // not define follow at a default width.
    void set_edges(Row& row, int definition)
    {
        const rtf::RowDef* def = definition >= 0 && static_cast<std::size_t>(definition) < d_.rows.size()
                                     ? &d_.rows[static_cast<std::size_t>(definition)]
                                     : nullptr;
        int left = 0;
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            Cell& cell = row.cells[c];
            cell.left = left;
            cell.def = def && c < def->cells.size() ? &def->cells[c] : nullptr;
            cell.right = cell.def ? std::max(cell.def->edge, left + 1) : left + kUndefinedCellTwips;
            left = cell.right;
        }
    }

    // Whether a cell's definition draws a side ("\\clbrdrt" ...).
    static bool draws(const Cell& c, const char* side) { return c.def && has_border(c.def->controls, side); }

    // Whether the cells of a row cover every column of [first, last).
    static bool covers(const Row& row, int first, int last)
    {
        int next = first;
        for (const Cell& c : row.cells)
            if (c.firstColumn <= next && c.lastColumn > next) next = c.lastColumn;
        return next >= last;
    }

    // Whether a cell's bottom line is the top line of the row below it.
    static bool bottom_shared(const std::vector<Row>& rows, std::size_t r, const Cell& c)
    {
        return r + 1 < rows.size() && covers(rows[r + 1], c.firstColumn, c.lastColumn);
    }

    // The sides of cell i of row r. Qt finds the lines of a table whose cell
    // borders collapse by asking each cell's neighbours for their formats, at
    // every layout (most of a long table's layout): the borders do not
    // collapse here, and a line between two cells is drawn once, as the top
    // or left side of the cell below or right of it, as a line when either
    // cell's definition draws it, else as the faint grid a word processor
    // shows on screen. A row's last cell draws its right side, the last row's
    // cells their bottom side.
    static QTextTableCellFormat cell_format(const std::vector<Row>& rows, std::size_t r, std::size_t i)
    {
        const Row& row = rows[r];
        const Cell& c = row.cells[i];
        bool top = draws(c, "\\clbrdrt");
        if (r > 0)
            for (const Cell& a : rows[r - 1].cells)
                if (a.firstColumn < c.lastColumn && a.lastColumn > c.firstColumn && bottom_shared(rows, r - 1, a))
                    top = top || draws(a, "\\clbrdrb");
        const bool left = draws(c, "\\clbrdrl") || (i > 0 && draws(row.cells[i - 1], "\\clbrdrr"));
        QTextTableCellFormat f;
        f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        const QBrush line(Qt::black), grid(QColor(0xD0, 0xD0, 0xD0));
        f.setTopBorder(top ? kBorderPixels : kGridPixels);
        f.setTopBorderBrush(top ? line : grid);
        f.setLeftBorder(left ? kBorderPixels : kGridPixels);
        f.setLeftBorderBrush(left ? line : grid);
        const bool bottom = draws(c, "\\clbrdrb"), right = draws(c, "\\clbrdrr");
        f.setBottomBorder(bottom_shared(rows, r, c) ? 0 : bottom ? kBorderPixels : kGridPixels);
        f.setBottomBorderBrush(bottom ? line : grid);
        f.setRightBorder(i + 1 < row.cells.size() ? 0 : right ? kBorderPixels : kGridPixels);
        f.setRightBorderBrush(right ? line : grid);
        return f;
    }

    const rtf::Document& d_;
    const std::vector<rtf::Element>& e_;
    int zoom_;
    std::vector<int>& positions_;
    const std::unordered_map<std::string, QImage>& oldPictures_;
    std::unordered_map<std::string, QImage>& pictures_;
    std::vector<int> para_;
    std::vector<std::optional<QTextCharFormat>> formats_;
    BuildShare* share_;
};

// The document's layout is made on the worker while the document has no
// page size, so that it lays nothing out: made on the view's thread, it would
// lay the document's beginning out at once without a width (a paragraph of a
// megabyte on one line: half a second), before the view gives it its width.
void make_layout(QTextDocument& document)
{
    document.setPageSize(QSizeF(0, 0));
    document.documentLayout();
}

}  // namespace

// One text read and built on a worker thread: what it was given, how far it
// got, and what it made (the view takes it on its own thread once the
// worker has ended).
struct RichTextView::Build {
    // shared with the control that gave it, never changed
    std::shared_ptr<const std::string> text;
    int zoom = 100;
    QFont font;
    std::unordered_map<std::string, QImage> oldPictures;
    QThread* viewThread = nullptr;
    std::unique_ptr<QThread> thread;
    BuildShare share;
    bool read = false;
    std::string readError;
    std::unique_ptr<rtf::Document> model;
    // Handed to the view's thread when the build was still wanted at its end.
    std::unique_ptr<QTextDocument> document;
    std::vector<int> positions;
    std::unordered_map<std::string, QImage> pictures;

    // The worker's part: read, build in one edit block, hand the document over.
    void run()
    {
        auto d = std::make_unique<rtf::Document>();
        if (!rtf::read_rtf(*text, *d, &readError)) return;
        read = true;
        share.total.store(d->elements.size(), std::memory_order_relaxed);
        auto q = std::make_unique<QTextDocument>();
        q->setUndoRedoEnabled(false);
        q->setDefaultFont(font);
        try {
            QTextCursor cursor(q.get());
            cursor.beginEditBlock();
            Builder(*d, zoom, positions, oldPictures, pictures, &share).build(cursor);
            cursor.endEditBlock();
        } catch (const BuildDropped&) {
            return;
        }
        model = std::move(d);
        if (share.dropped.load()) return;
        make_layout(*q);
        q->moveToThread(viewThread);
        document = std::move(q);
    }
};

RichTextView::RichTextView(QWidget* parent)
    : QTextEdit(parent), m_buildTimer(new QTimer(this)), m_sliceTimer(new QTimer(this))
{
    m_sliceTimer->setSingleShot(true);
    connect(m_sliceTimer, &QTimer::timeout, this, &RichTextView::lay_out_slice);
    m_buildTimer->setInterval(kBuildProgressInterval);
    connect(m_buildTimer, &QTimer::timeout, this, &RichTextView::show_build_progress);
    setReadOnly(true);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setLineWrapColumnOrWidth(9086 / 15);  // the printed line: 9086 twips at 96 dpi
    // The view is rebuilt from the model: Qt's own undo would only keep every build.
    document()->setUndoRedoEnabled(false);
}

RichTextView::~RichTextView()
{
    // The builds still running stop at their next row; none outlives the view.
    for (const std::unique_ptr<Build>& build : m_builds) build->share.dropped = true;
    for (const std::unique_ptr<Build>& build : m_builds) build->thread->wait();
}

bool RichTextView::setRtf(const std::string& rtfText)
{
    drop_build();
    if (m_doc && same_text(m_rtf, rtfText)) return true;
    rtf::Document d;
    m_readError.clear();
    if (!rtf::read_rtf(rtfText, d, &m_readError)) {
        m_doc.reset();
        m_rtf.reset();
        clear();
        return false;
    }
    m_doc = std::make_unique<rtf::Document>(std::move(d));
    m_rtf = std::make_shared<const std::string>(rtfText);
    lay_out();
    // A report opens at its beginning.
    setTextCursor(QTextCursor(document()));
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    return true;
}

void RichTextView::setRtfInBackground(const std::string& rtfText)
{
    if (!showing_or_building(rtfText)) start_build(std::make_shared<const std::string>(rtfText));
}

void RichTextView::setRtfInBackground(std::shared_ptr<const std::string> rtfText)
{
    if (rtfText && !showing_or_building(*rtfText)) start_build(std::move(rtfText));
}

bool RichTextView::same_text(const std::shared_ptr<const std::string>& kept, const std::string& text)
{
    return kept && (kept.get() == &text || *kept == text);
}

bool RichTextView::showing_or_building(const std::string& rtfText) const
{
    return m_build ? same_text(m_build->text, rtfText) : m_doc && same_text(m_rtf, rtfText);
}

void RichTextView::start_build(std::shared_ptr<const std::string> rtfText)
{
    drop_build();
    auto build = std::make_unique<Build>();
    build->text = std::move(rtfText);
    build->zoom = m_zoom;
    build->font = font();
    build->viewThread = thread();
    if (m_picturesZoom == m_zoom) build->oldPictures = m_pictures;
    // What the view showed is not the text's: it stays empty until the build is shown.
    m_doc.reset();
    m_rtf.reset();
    m_readError.clear();
    m_positions.clear();
    clear();
    Build* started = build.get();
    build->thread.reset(QThread::create([started] { started->run(); }));
    connect(
        build->thread.get(), &QThread::finished, this, [this, started] { take_build(started); }, Qt::QueuedConnection);
    m_builds.push_back(std::move(build));
    m_build = started;
    show_build_progress();
    m_buildTimer->start();
    started->thread->start();
}

void RichTextView::drop_build()
{
    stop_slices();
    if (!m_build) return;
    m_build->share.dropped = true;
    m_build = nullptr;
    m_buildTimer->stop();
    setPlaceholderText(QString());
}

void RichTextView::show_build_progress()
{
    if (!m_build) return;
    QString text = QString::fromUtf8("Bericht wird aufbereitet …");
    const std::size_t total = m_build->share.total.load();
    if (total > 0) text += QStringLiteral(" %1 %").arg(m_build->share.done.load() * 100 / total);
    setPlaceholderText(text);
}

void RichTextView::take_build(Build* ended)
{
    ended->thread->wait();
    const auto at = std::find_if(m_builds.begin(), m_builds.end(),
                                 [ended](const std::unique_ptr<Build>& b) { return b.get() == ended; });
    if (at == m_builds.end()) return;
    // A build dropped on the way goes with its document.
    const std::unique_ptr<Build> build = std::move(*at);
    m_builds.erase(at);
    if (build.get() != m_build) return;
    m_build = nullptr;
    m_buildTimer->stop();
    setPlaceholderText(QString());
    if (!build->read) {
        m_readError = build->readError;
        emit prepared(false);
        return;
    }
    m_doc = std::move(build->model);
    m_rtf = std::move(build->text);
    m_positions = std::move(build->positions);
    m_pictures = std::move(build->pictures);
    m_picturesZoom = build->zoom;
    QTextDocument* shown = build->document.release();
    shown->setParent(this);
    // Qt lays a long document out in steps that double up to 200,000
    // characters (seconds of a report's long tables, the window frozen): its
    // layout's own steps are held back, and the view lays it out in slices
    // of a few milliseconds instead.
    shown->documentLayout()->installEventFilter(this);
    stop_slices();
    // The view lays a document out again whenever its scroll bar appears or
    // goes (although its lines keep the printed width): the bar is held
    // while the document comes in, so that its beginning is laid out once.
    const Qt::ScrollBarPolicy barPolicy = verticalScrollBarPolicy();
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QTextEdit::setDocument(shown);
    setVerticalScrollBarPolicy(barPolicy);
    delete m_builtDocument;
    m_builtDocument = shown;
    m_layoutPosition = 0;
    m_sliceTimer->start(kSliceRestMilliseconds);
    // A report opens at its beginning.
    setTextCursor(QTextCursor(document()));
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    emit prepared(true);
}

void RichTextView::showPlainText(const QString& text)
{
    drop_build();
    m_doc.reset();
    m_rtf.reset();
    m_positions.clear();
    setPlainText(text);
}

void RichTextView::lay_out_slice()
{
    QTextDocument& q = *document();
    QElapsedTimer clock;
    clock.start();
    const int end = q.characterCount();
    while (m_layoutPosition >= 0 && m_layoutPosition < end && clock.elapsed() < kSliceMilliseconds) {
        m_layoutPosition = std::min(m_layoutPosition + kSliceCharacters, end);
        // a block's place asks the layout for the document up to the block
        q.documentLayout()->blockBoundingRect(q.findBlock(m_layoutPosition - 1));
    }
    if (m_layoutPosition >= end)
        stop_slices();
    else
        m_sliceTimer->start(kSliceRestMilliseconds);
}

void RichTextView::stop_slices()
{
    m_sliceTimer->stop();
    m_layoutPosition = -1;
    // the layout's own timers (the size it tells when it is done) run again
    if (m_builtDocument) m_builtDocument->documentLayout()->removeEventFilter(this);
}

bool RichTextView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_layoutPosition >= 0 && event->type() == QEvent::Timer && m_builtDocument &&
        watched == m_builtDocument->documentLayout())
        return true;
    return QTextEdit::eventFilter(watched, event);
}

void RichTextView::setDocument(const rtf::Document& d)
{
    drop_build();
    m_doc = std::make_unique<rtf::Document>(d);
    m_rtf.reset();
    lay_out();
}

void RichTextView::lay_out()
{
    QTextDocument& q = *document();
    q.setUndoRedoEnabled(false);
    std::unordered_map<std::string, QImage> old;
    if (m_picturesZoom == m_zoom) old.swap(m_pictures);
    m_pictures.clear();
    m_picturesZoom = m_zoom;
    q.clear();
    QTextCursor cursor(&q);
    // One edit block: the document is laid out once, when it is complete.
    cursor.beginEditBlock();
    Builder(*m_doc, m_zoom, m_positions, old, m_pictures).build(cursor);
    cursor.endEditBlock();
}

void RichTextView::setZoomPercent(int percent)
{
    const int zoom = std::clamp(percent, 10, 500);
    if (zoom == m_zoom) return;
    m_zoom = zoom;
    if (m_build)
        start_build(m_build->text);
    else if (m_doc)
        lay_out();
}

int RichTextView::viewPosition(long element) const
{
    if (m_positions.empty()) return 0;
    const size_t k = std::min(static_cast<size_t>(std::max(0L, element)), m_positions.size() - 1);
    return m_positions[k];
}

long RichTextView::elementAt(int position) const
{
    // the first element laid out at or behind the position: a caret before
    // hidden text, and before the final paragraph mark at the end
    const auto at = std::lower_bound(m_positions.begin(), m_positions.end(), position);
    if (at != m_positions.end()) return static_cast<long>(at - m_positions.begin());
    return m_positions.empty() ? 0 : static_cast<long>(m_positions.size()) - 1;
}
