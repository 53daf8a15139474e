#include "rich_text_view.h"

#include "metafile_drawing.h"
#include "rtf_document.h"

#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextTable>
#include <QTextTableFormat>

#include <algorithm>

namespace {

char32_t symbol_to_unicode(char32_t c) { return rtf::symbol_to_unicode(c); }

QTextCharFormat char_format(const rtf::Document& d, const rtf::CharFormat& f, int zoom)
{
    QTextCharFormat q;
    const rtf::Font& font = d.fonts[static_cast<size_t>(f.font)];
    q.setFontFamilies({QString::fromStdString(font.charset == 2 ? std::string("Liberation Sans") : font.name)});
    q.setFontPointSize(f.size / 2.0 * zoom / 100.0);
    q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    q.setFontItalic(f.italic);
    if (f.underline) q.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    if (f.wave) {
        q.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        q.setUnderlineColor(Qt::red);
    }
    if (f.script == 1) q.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (f.script == 2) q.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (f.colour > 0) {
        const rtf::Colour& c = d.colours[static_cast<size_t>(f.colour)];
        q.setForeground(QColor(c.red, c.green, c.blue));
    }
    return q;
}

QTextBlockFormat block_format(const rtf::ParaFormat& p)
{
    QTextBlockFormat b;
    static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    b.setAlignment(kAlign[p.align >= 0 && p.align < 4 ? p.align : 0]);
    constexpr double kTwipsPerPoint = 20.0;
    b.setLeftMargin(p.left / kTwipsPerPoint);
    b.setRightMargin(p.right / kTwipsPerPoint);
    b.setTextIndent(p.first / kTwipsPerPoint);
    b.setTopMargin(p.before / kTwipsPerPoint);
    b.setBottomMargin(p.after / kTwipsPerPoint);
    return b;
}

// Lays the document out into the cursor's document; positions (when given)
// receive the view's position of every element and of the end.
void lay_out(const rtf::Document& d, QTextCursor& cursor, int zoom, std::vector<int>* positions)
{
    const auto& e = d.elements;
    if (positions) positions->assign(e.size() + 1, 0);
    const auto mark = [positions](size_t k, const QTextCursor& at) {
        if (positions) (*positions)[k] = at.position();
    };
    size_t i = 0;
    cursor.setBlockFormat(block_format(d.para_at(0)));
    while (i < e.size()) {
        if (d.para_at(i).in_table) {
            // a run of table rows: one QTextTable with as many columns as the widest row
            std::vector<std::vector<std::pair<size_t, size_t>>> rows(1);
            std::vector<int> edges;
            size_t cellStart = i;
            size_t j = i;
            for (; j < e.size(); ++j) {
                if (e[j].ch == rtf::kCellMark) {
                    rows.back().push_back({cellStart, j});
                    cellStart = j + 1;
                } else if (e[j].ch == rtf::kRowMark) {
                    if (e[j].extra >= 0 && edges.empty())
                        for (const rtf::CellDef& c : d.rows[static_cast<size_t>(e[j].extra)].cells)
                            edges.push_back(c.edge);
                    cellStart = j + 1;
                    if (j + 1 >= e.size() || !d.para_at(j + 1).in_table) {
                        ++j;
                        break;
                    }
                    rows.emplace_back();
                }
            }
            if (rows.back().empty()) rows.pop_back();
            size_t columns = 1;
            for (const auto& r : rows) columns = std::max(columns, r.size());
            QTextTableFormat tf;
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            tf.setCellPadding(2);
            tf.setCellSpacing(0);
            QVector<QTextLength> widths;
            for (size_t c = 0; c < columns; ++c) {
                const int w = c < edges.size() ? edges[c] - (c ? edges[c - 1] : 0) : 1000;
                widths.push_back(QTextLength(QTextLength::FixedLength, w / 20.0 * 96.0 / 72.0 * zoom / 100.0));
            }
            tf.setColumnWidthConstraints(widths);
            QTextTable* table = cursor.insertTable(static_cast<int>(rows.size()), static_cast<int>(columns), tf);
            for (size_t r = 0; r < rows.size(); ++r) {
                for (size_t c = 0; c < rows[r].size(); ++c) {
                    QTextCursor cc = table->cellAt(static_cast<int>(r), static_cast<int>(c)).firstCursorPosition();
                    for (size_t k = rows[r][c].first; k <= rows[r][c].second; ++k) {
                        mark(k, cc);
                        if (k == rows[r][c].second) break;
                        const rtf::CharFormat& f = d.char_formats[static_cast<size_t>(e[k].cf)];
                        char32_t ch = e[k].ch;
                        if (ch == rtf::kParagraphMark) {
                            cc.insertBlock();
                            continue;
                        }
                        if (d.fonts[static_cast<size_t>(f.font)].charset == 2) ch = symbol_to_unicode(ch);
                        cc.insertText(QString::fromStdU32String(std::u32string(1, ch)), char_format(d, f, zoom));
                    }
                }
            }
            cursor.movePosition(QTextCursor::End);
            // a row mark stands at the end of its last cell
            if (positions)
                for (size_t k = i + 1; k < j && k < e.size(); ++k)
                    if (e[k].ch == rtf::kRowMark) (*positions)[k] = (*positions)[k - 1];
            i = j;
            continue;
        }
        mark(i, cursor);
        const rtf::CharFormat& f = d.char_formats[static_cast<size_t>(e[i].cf)];
        char32_t ch = e[i].ch;
        if (ch == rtf::kParagraphMark) {
            if (i + 1 < e.size()) {
                cursor.insertBlock(block_format(d.para_at(i + 1)));
            }
        } else if (ch == rtf::kObjectMark) {
            const std::string& object = e[i].extra >= 0 ? d.objects[static_cast<size_t>(e[i].extra)] : std::string();
            if (object.rfind("{\\pict", 0) == 0) {
                // The report's drawings are the system's own metafiles: drawn
                // with the painter of the drawings; other pictures keep a mark.
                const QImage picture = render_rtf_picture(object, zoom);
                if (picture.isNull()) {
                    cursor.insertText(QString::fromUtf8("\u25a1"), char_format(d, f, zoom));
                } else {
                    const QString name = QStringLiteral("pict%1").arg(i);
                    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);
                    QTextImageFormat image;
                    image.setName(name);
                    image.setWidth(picture.width());
                    image.setHeight(picture.height());
                    cursor.insertImage(image);
                }
            }
        } else if (ch == rtf::kPageBreak || ch == rtf::kLineBreak) {
            cursor.insertText(QString(QChar::LineSeparator));
        } else if (!f.hidden) {
            if (d.fonts[static_cast<size_t>(f.font)].charset == 2) ch = symbol_to_unicode(ch);
            cursor.insertText(QString::fromStdU32String(std::u32string(1, ch)), char_format(d, f, zoom));
        }
        ++i;
    }
    if (positions) (*positions)[e.size()] = cursor.position();
}

}  // namespace

RichTextView::RichTextView(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setLineWrapColumnOrWidth(9086 / 15);  // the printed line: 9086 twips at 96 dpi
}

RichTextView::~RichTextView() = default;

bool RichTextView::setRtf(const std::string& rtfText)
{
    rtf::Document d;
    if (!rtf::read_rtf(rtfText, d)) {
        clear();
        return false;
    }
    setDocument(d);
    return true;
}

void RichTextView::setDocument(const rtf::Document& d)
{
    m_doc = std::make_unique<rtf::Document>(d);
    document()->clear();
    QTextCursor cursor(document());
    lay_out(*m_doc, cursor, m_zoom, &m_positions);
}

void RichTextView::setZoomPercent(int percent)
{
    m_zoom = std::clamp(percent, 10, 500);
    if (m_doc) setDocument(rtf::Document(*m_doc));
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
    for (size_t k = 0; k < m_positions.size(); ++k)
        if (m_positions[k] >= position) return static_cast<long>(k);
    return m_positions.empty() ? 0 : static_cast<long>(m_positions.size()) - 1;
}
