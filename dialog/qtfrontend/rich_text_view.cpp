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

// Symbol-font codes as Unicode: the Greek letters and the diameter sign.
char32_t symbol_to_unicode(char32_t c)
{
    static const char32_t upper[26] = {0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399,
                                       0x3D1, 0x39A, 0x39B, 0x39C, 0x39D, 0x39F, 0x3A0, 0x398, 0x3A1,
                                       0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};
    static const char32_t lower[26] = {0x3B1, 0x3B2, 0x3C7, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9,
                                       0x3D5, 0x3BA, 0x3BB, 0x3BC, 0x3BD, 0x3BF, 0x3C0, 0x3B8, 0x3C1,
                                       0x3C3, 0x3C4, 0x3C5, 0x3D6, 0x3C9, 0x3BE, 0x3C8, 0x3B6};
    if (c >= U'A' && c <= U'Z') return upper[c - U'A'];
    if (c >= U'a' && c <= U'z') return lower[c - U'a'];
    if (c == rtf::kSymbolDiameter) return 0x2300;
    return c;
}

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

// Lays the document out into the cursor's document.
void lay_out(const rtf::Document& d, QTextCursor& cursor, int zoom)
{
    const auto& e = d.elements;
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
                    for (size_t k = rows[r][c].first; k < rows[r][c].second; ++k) {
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
            i = j;
            continue;
        }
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
}

}  // namespace

RichTextView::RichTextView(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setLineWrapColumnOrWidth(9086 / 15);  // the printed line: 9086 twips at 96 dpi
}

bool RichTextView::setRtf(const std::string& rtfText)
{
    rtf::Document d;
    if (!rtf::read_rtf(rtfText, d)) {
        clear();
        return false;
    }
    m_rtf = rtfText;
    document()->clear();
    QTextCursor cursor(document());
    lay_out(d, cursor, m_zoom);
    return true;
}

void RichTextView::setZoomPercent(int percent)
{
    m_zoom = std::clamp(percent, 10, 500);
    if (!m_rtf.empty()) setRtf(std::string(m_rtf));
}
