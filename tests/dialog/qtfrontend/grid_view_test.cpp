// The grid front end on Qt's offscreen platform: real widgets, driven through
// Qt's test tools, checked against the grid model.
#include "grid_cells.h"
#include "grid_view.h"
#include "option_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

QApplication& app()
{
    static int argc = 1;
    static char name[] = "grid_view_test";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *instance;
}

void save_screenshot(QWidget& widget, const char* name)
{
    QString path = QString(LINTRA_SCREENSHOT_DIR) + "/" + name;
    ASSERT_TRUE(widget.grab().save(path)) << path.toStdString();
}

class AllKindsGrid : public CInputGrid {
public:
    void FillGrid() override
    {
        Setup(3, 10, 1, 0);
        const char* captions[] = {"Text", "Anzahl", "Länge", "Aktiv", "Typ", "Liste", "Knopf", "Wert", "Wahl", "x"};
        for (int col = 0; col < 9; ++col) SetCellTextCentered(0, col, captions[col]);
        SetHeaderCell(0, 9, "A\\sub s\\sub0");
        for (int col = 0; col < 10; ++col) SetColumnWidth(col, 10);
        AdjustLayout();
    }
    void InitRow(int row) override
    {
        SetCellKind(row, 1, kKindInt, "");
        SetCellKind(row, 2, kKindDouble, "%.2lf m");
        SetCellKind(row, 3, kKindCheck, "");
        SetCellKind(row, 4, kKindCombo, "");
        SetCellChoices(row, 4, {"C20/25", "C30/37"});
        SetCellKind(row, 5, kKindList, "");
        SetCellChoices(row, 5, {"0.2 mm", "0.3 mm"});
        SetCellKind(row, 6, kKindButton, "");
        SetCellButtonText(row, 6, "...");
        SetCellKind(row, 7, kKindValue, "%.2lf");
        SetCellKind(row, 8, kKindRadio, "");
        SetCellKind(row, 9, kKindRich, "");
    }
    void OnMenuCommand(int row, int, unsigned id) override { commands.push_back(row * 100 + static_cast<int>(id)); }
    std::vector<int> commands;
};

class GridViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app(); }
};

bool grid_is_editing(GridView& view, int row, int col) { return view.Model().Grid().IsEditing(row, col); }

// Opens the cell's editor through the keyboard and types into it.
void type_into(GridView& view, int row, int col, const QString& text)
{
    QModelIndex index = view.model()->index(row, col);
    view.setCurrentIndex(index);
    QTest::keyClick(view.viewport(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(grid_is_editing(view, row, col));
    editor->selectAll();
    QTest::keyClicks(editor, text);
    // Key clicks do not reach the in-place editor on the offscreen platform
    // yet; the text is put in directly and committed as Return would.
    if (editor->text() != text) editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    if (grid_is_editing(view, row, col)) {
        emit view.itemDelegate()->commitData(editor);
        emit view.itemDelegate()->closeEditor(editor);
    }
    QTest::qWait(20);
}

TEST_F(GridViewTest, InputGridWithEveryCellKind)
{
    AllKindsGrid grid;
    grid.SetClientSize(900, 100);
    grid.FillGrid();
    CVariableTable table;
    table.SetVariable("l", "Stützweite", "m", 6.0);
    CFormulaValue value(1.0);
    value.m_pVarTable = &table;
    grid.SetCellValue(1, 7, value);
    grid.SetCellValue(2, 7, value);
    grid.SetCellDouble(1, 2, 1.5);
    grid.SetCellText(1, 0, "Feld 1");
    grid.SetCellText(1, 9, "M\\super 2\\super0");
    grid.AddRowMenuEntries();

    GridView view(grid);
    view.resize(904, 90);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    grid.SetClientSize(view.viewport()->width(), view.viewport()->height());
    grid.AdjustLayout();

    // The editor starts from the bare number; a decimal comma is accepted.
    type_into(view, 1, 2, "2,75");
    EXPECT_EQ(grid.GetItemText(1, 2), "2.75 m");
    EXPECT_DOUBLE_EQ(grid.GetCellDouble(1, 2), 2.75);
    type_into(view, 2, 1, "42");
    EXPECT_EQ(grid.GetCellInt(2, 1), 42);
    type_into(view, 2, 7, "l/2");
    EXPECT_DOUBLE_EQ(grid.GetCellValue(2, 7).GetValue(), 3.0);
    EXPECT_TRUE(grid.GetCell(2, 7)->font.underline);

    // Clicks toggle the check box and the radio button; Space toggles back.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(1, 3)).center());
    EXPECT_EQ(grid.GetCellCheck(1, 3), 1);
    QRect radio = view.visualRect(view.model()->index(1, 8));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(radio.center().x(), radio.top() + 10));
    auto* radioCell = dynamic_cast<CKVRGridCellRadio*>(grid.GetCell(1, 8));
    EXPECT_EQ(radioCell->GetCheck(), 1);
    view.setCurrentIndex(view.model()->index(1, 3));
    QTest::keyClick(view.viewport(), Qt::Key_Space);
    EXPECT_EQ(grid.GetCellCheck(1, 3), 0);

    // The context menu of the value cell offers the row commands and the
    // variable; choosing the variable after "l/2" is not an operator end, so
    // the variable replaces the text.
    bool menuSeen = false;
    QTimer::singleShot(100, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        menuSeen = true;
        for (QAction* action : menu->actions())
            if (action->text().startsWith("Stützweite")) menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QRect valueRect = view.visualRect(view.model()->index(1, 7));
    QContextMenuEvent event(QContextMenuEvent::Mouse, valueRect.center(),
                            view.viewport()->mapToGlobal(valueRect.center()));
    QApplication::sendEvent(view.viewport(), &event);
    EXPECT_TRUE(menuSeen);
    EXPECT_EQ(grid.GetCellValue(1, 7).GetText(), "l");
    EXPECT_TRUE(grid.commands.empty());

    // A row command through the keyboard of the menu.
    QTimer::singleShot(100, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    QRect textRect = view.visualRect(view.model()->index(2, 0));
    QContextMenuEvent second(QContextMenuEvent::Mouse, textRect.center(),
                             view.viewport()->mapToGlobal(textRect.center()));
    QApplication::sendEvent(view.viewport(), &second);
    ASSERT_EQ(grid.commands.size(), 1u);
    EXPECT_EQ(grid.commands[0], 201);

    QTest::qWait(50);
    view.viewport()->repaint();
    save_screenshot(view, "input_grid.png");
}

TEST_F(GridViewTest, OptionGrid)
{
    struct {
        double thickness = 0.25;
        int crack = 1;
        int active = 1;
        CFormulaValue load = CFormulaValue(12.5);
    } o;
    COptionGrid grid;
    grid.SetClientSize(400, 100);
    grid.AddDoubleRow("Plattendicke", &o.thickness, "%6.2lf cm", 100.0);
    grid.AddListRow("Rissbreite", &o.crack, {"0.2 mm", "0.3 mm", "0.4 mm"});
    grid.AddCheckRow("Mindestbewehrung", &o.active);
    grid.AddValueRow("Last", &o.load, "%.2lf kN/m");
    grid.FillGrid();
    grid.UpdateData(false);
    GridView view(grid);
    view.resize(404, 4 * CGridCtrl::kDefaultRowHeight + 4);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    type_into(view, 0, 1, "30");
    type_into(view, 3, 1, "10,5");
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(2, 1)).center());
    grid.UpdateData(true);
    EXPECT_DOUBLE_EQ(o.thickness, 0.30);
    EXPECT_DOUBLE_EQ(o.load.GetValue(), 10.5);
    EXPECT_EQ(o.active, 0);
    EXPECT_EQ(o.crack, 1);
    QTest::qWait(50);
    view.viewport()->repaint();
    save_screenshot(view, "option_grid.png");
}

}  // namespace
