// The plausibility windows on the offscreen platform: the messages with their
// error and warning icons, the check's grey bands and its buttons, the plain
// window the calculation shows (screenshots in the build folder).
#include "plau_dialogs.h"
#include "plau_views.h"
#include "qt_test_support.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

class PlauViews : public QtTest {};

QTreeWidgetItem* find_item(QTreeWidget& tree, const QString& text)
{
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if ((*it)->text(0) == text) return *it;
    return nullptr;
}

CPlauMessages sample_messages(bool withError)
{
    CPlauMessages messages;
    PlauMessage warning;
    warning.kind = 1;
    warning.level = PlauMessage::kWarning;
    warning.text = "System\\Auflager 2 ist breiter als 1 m";
    warning.page = 2;
    messages.Add(warning);
    if (withError) {
        PlauMessage error;
        error.text = "Lasten\\Es sind keine Lasten definiert worden";
        messages.Add(error);
    }
    return messages;
}

TEST_F(PlauViews, CheckWindowWithIconsBandsAndItsButtons)
{
    for (const bool withError : {true, false}) {
        const CPlauMessages messages = sample_messages(withError);
        PlauCtrlV2 dialog;
        dialog.SetMessages(&messages);
        dialog.OnInitDialog();
        auto view = make_plau_check_view(dialog);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        EXPECT_EQ(view->windowTitle(), QString::fromUtf8("Plausibilitätskontrolle v.2.0"));
        auto* tree = qobject_cast<QTreeWidget*>(view->control_widget(PlauCtrlV2::kTree));
        ASSERT_NE(tree, nullptr);
        QTreeWidgetItem* warning = find_item(*tree, QString::fromUtf8("Auflager 2 ist breiter als 1 m"));
        ASSERT_NE(warning, nullptr);
        EXPECT_FALSE(warning->icon(0).isNull());
        EXPECT_TRUE(find_item(*tree, "System")->icon(0).isNull()) << "a node has no icon";
        auto* calculate = qobject_cast<QPushButton*>(view->control_widget(PlauCtrlV2::kCalculate));
        ASSERT_NE(calculate, nullptr);
        EXPECT_EQ(calculate->isVisible(), !withError);
        if (withError) {
            QTreeWidgetItem* error = find_item(*tree, "Es sind keine Lasten definiert worden");
            ASSERT_NE(error, nullptr);
            EXPECT_FALSE(error->icon(0).isNull());
            tree->setCurrentItem(warning);
            save_screenshot(*view, "plau_check_window.png");
            // A double click on the message jumps to its field.
            emit tree->itemActivated(warning, 0);
            EXPECT_EQ(view->result(), PlauCtrlV2::kResultJump);
            EXPECT_EQ(dialog.GetSelectedMessage().page, 2);
        } else {
            calculate->click();
            EXPECT_EQ(view->result(), PlauCtrlV2::kResultCalculate);
        }
    }
}

// A message longer than the window is read whole by scrolling: its line is
// never cut to "… Attribut "length" (F…".
TEST_F(PlauViews, ALongMessageIsShownWhole)
{
    CPlauMessages messages;
    PlauMessage error;
    error.text =
        "Unzulässiger Zahlenwert 20000 im Element \"input\\system\\field[2]\", Attribut \"length\" "
        "(Feldlänge in m; zulässig: höchstens 10000)";
    messages.Add(error);
    PlauCtrlV2 dialog;
    dialog.SetMessages(&messages);
    dialog.OnInitDialog();
    auto view = make_plau_check_view(dialog);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    auto* tree = qobject_cast<QTreeWidget*>(view->control_widget(PlauCtrlV2::kTree));
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    const QString text = tree->topLevelItem(0)->text(0);
    EXPECT_EQ(text.toStdString(), error.text);
    const int needed = tree->fontMetrics().horizontalAdvance(text) + tree->iconSize().width();
    EXPECT_GE(tree->columnWidth(0), needed);
    EXPECT_GT(needed, tree->viewport()->width()) << "the message is longer than the window";
    EXPECT_TRUE(tree->horizontalScrollBar()->isVisible());
    save_screenshot(*view, "plau_long_message.png");
}

TEST_F(PlauViews, PlainWindowOfTheCalculation)
{
    CPlauMsgDlg dialog;
    dialog.SetMessages({"Lasten\\Es sind keine Lasten definiert worden", "System\\Feld 1 hat keine Länge"});
    dialog.OnInitDialog();
    auto view = make_plau_messages_view(dialog);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_EQ(view->windowTitle(), QString::fromUtf8("Plausibilitätskontrolle"));
    auto* tree = qobject_cast<QTreeWidget*>(view->control_widget(CPlauMsgDlg::kTree));
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* last = find_item(*tree, QString::fromUtf8("Feld 1 hat keine Länge"));
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->icon(0).isNull());
    EXPECT_EQ(tree->currentItem(), last);
    save_screenshot(*view, "plau_messages_window.png");
    auto* ok = qobject_cast<QPushButton*>(view->control_widget(ui::kIdOk));
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_EQ(view->result(), ui::kIdOk);
}

}  // namespace
