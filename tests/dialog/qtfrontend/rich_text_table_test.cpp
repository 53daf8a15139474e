// Tables of the report view laid out as their RTF defines them: a cell spans
// the columns between its edges (edges a hair apart are one column edge),
// its drawn sides are lines and the others a faint grid; a document that
// ends inside a row still shows all its text; every character has its place
// in the view, in order.
#include "qt_test_support.h"
#include "rich_text_view.h"
#include "rtf_document.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableCellFormat>

#include <string>

namespace {

// The text of a cell of the view's table.
QString cell_text(QTextTable& table, int row, int column)
{
    const QTextTableCell cell = table.cellAt(row, column);
    QTextCursor at = cell.firstCursorPosition();
    at.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return at.selectedText();
}

QTextTable* first_table(QTextDocument& doc)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (QTextTable* t = QTextCursor(b).currentTable()) return t;
    return nullptr;
}

}  // namespace

TEST_F(QtTest, TableCellsSpanTheColumnsTheirEdgesCover)
{
    // A header row of two cells over a row of three, as the report's input
    // tables are written (the header's second edge two twips off the row's).
    const std::string rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\pard Vor der Tabelle\\par"
        "\\trowd\\trgaph40\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx1000"
        "\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx3002"
        "\\pard\\intbl\\qc Feld\\cell L\\'e4nge\\cell\\row"
        "\\trowd\\trgaph40\\cellx1000\\cellx2000\\cellx3000"
        "\\pard\\intbl 1\\cell 6.000\\cell 12.000\\cell\\row"
        "\\pard Danach\\par}";
    RichTextView view;
    view.resize(700, 300);
    ASSERT_TRUE(view.setRtf(rtf));
    QTextTable* table = first_table(*view.document());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    EXPECT_EQ(cell_text(*table, 0, 0), "Feld");
    const QTextTableCell header = table->cellAt(0, 1);
    EXPECT_EQ(header.column(), 1);
    EXPECT_EQ(header.columnSpan(), 2);
    EXPECT_EQ(cell_text(*table, 0, 1), QString::fromUtf8("Länge"));
    EXPECT_EQ(cell_text(*table, 1, 1), "6.000");
    EXPECT_EQ(cell_text(*table, 1, 2), "12.000");
    // the header's cells are centred as their paragraphs say
    EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    // drawn sides and the grid; a line between two rows is drawn once, by
    // the row below, the outer lines by the outer cells
    const QTextTableCellFormat boxed = table->cellAt(0, 0).format().toTableCellFormat();
    EXPECT_DOUBLE_EQ(boxed.topBorder(), 1.0);
    EXPECT_DOUBLE_EQ(boxed.leftBorder(), 0.5);
    EXPECT_DOUBLE_EQ(boxed.bottomBorder(), 0.0);
    EXPECT_DOUBLE_EQ(boxed.rightBorder(), 0.0);
    const QTextTableCellFormat plain = table->cellAt(1, 2).format().toTableCellFormat();
    EXPECT_DOUBLE_EQ(plain.topBorder(), 1.0);
    EXPECT_DOUBLE_EQ(plain.leftBorder(), 0.5);
    EXPECT_DOUBLE_EQ(plain.bottomBorder(), 0.5);
    EXPECT_DOUBLE_EQ(plain.rightBorder(), 0.5);
    // Every character of the model at its place: "12.000" in its cell, the
    // text behind the table behind it.
    rtf::Document d;
    ASSERT_TRUE(rtf::read_rtf(rtf, d));
    const std::u32string text = d.text();
    const long twelve = static_cast<long>(text.find(U"12.000"));
    QTextCursor at(view.document());
    at.setPosition(view.viewPosition(twelve));
    ASSERT_NE(at.currentTable(), nullptr);
    EXPECT_EQ(at.currentTable()->cellAt(at).column(), 2);
    EXPECT_EQ(view.elementAt(view.viewPosition(twelve)), twelve);
    const long after = static_cast<long>(text.find(U"Danach"));
    at.setPosition(view.viewPosition(after));
    EXPECT_EQ(at.currentTable(), nullptr);
    EXPECT_TRUE(at.block().text().startsWith("Danach"));
    save_screenshot(view, "rich_text_table.png");
}

TEST_F(QtTest, ADocumentEndingInsideARowShowsAllItsTextInOrder)
{
    const std::string rtf = "{\\rtf1\\ansi Oben\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl x\\cell y\\cell z";
    rtf::Document d;
    ASSERT_TRUE(rtf::read_rtf(rtf, d));
    RichTextView view;
    view.resize(500, 200);
    view.setDocument(d);
    const QString shown = view.toPlainText();
    for (const char* part : {"Oben", "x", "y", "z"}) EXPECT_TRUE(shown.contains(part)) << shown.toStdString();
    int previous = -1;
    for (long k = 0; k <= static_cast<long>(d.size()); ++k) {
        EXPECT_GE(view.viewPosition(k), previous) << k;
        previous = view.viewPosition(k);
    }
    // An empty document, and one showing again the text it shows, change nothing.
    RichTextView empty;
    empty.setDocument(rtf::Document());
    EXPECT_TRUE(empty.toPlainText().isEmpty());
    EXPECT_EQ(empty.elementAt(5), 0);
    EXPECT_FALSE(empty.setRtf("kein RTF"));
}
