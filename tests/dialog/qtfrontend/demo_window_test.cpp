// The demonstration window a person starts with lintra-dialog-demo.
#include "demo_window.h"
#include "dialog_view.h"
#include "drawing_view.h"
#include "grid_panel.h"
#include "grid_view.h"
#include "qt_test_support.h"

#include <QTest>

namespace {

TEST_F(QtTest, DemoWindowShowsEveryPart)
{
    DemoWindow window;
    window.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.view.get()));
    QTest::qWait(50);
    auto panels = window.view->findChildren<InputGridPanel*>();
    ASSERT_EQ(panels.size(), 2);
    auto* sketch = window.view->findChild<DrawingView*>();
    ASSERT_NE(sketch, nullptr);
    // Every cell kind is in a span row.
    for (int kind : {kKindText, kKindInt, kKindDouble, kKindCheck, kKindCombo, kKindList, kKindButton, kKindValue,
                     kKindRadio, kKindRich}) {
        bool found = false;
        for (int col = 0; col < DemoSpanGrid::kColumns; ++col) found |= window.spans.GetCellKind(1, col) == kind;
        EXPECT_TRUE(found) << kind;
    }
    // A click on the second span of the sketch selects that span's row.
    const double secondSpan = window.spans.GetCellDouble(1, DemoSpanGrid::kLength) + 0.5;
    QTest::mouseClick(sketch, Qt::LeftButton, {}, sketch->to_widget(secondSpan, 0.2).toPoint());
    EXPECT_EQ(window.spans.GetFocusRow(), 2);
    save_screenshot(*window.view, "demo_window.png");
}

}  // namespace
