// The framework's own controls as Qt widgets: a gradient dialog with static
// texts on its bands, the code pictures of the control page, classic and
// link-look flat buttons; F1 reaching a dialog's help. Screenshots in the
// build folder.
#include "flat_button.h"
#include "framework_views.h"
#include "gradient_dialog.h"
#include "paint_view.h"
#include "qt_test_support.h"
#include "resource_bitmaps.h"

#include <QGridLayout>
#include <QLabel>
#include <QTest>

namespace {

class FrameworkViews : public QtTest {};

// A dialog with the look of the plausibility dialog: bands, a bold heading,
// the five code pictures and three flat buttons.
class SampleDialog : public CGradientDialog {
public:
    enum : int { kHeading = 100, kText = 101, kEdit = 11051, kPrint = 11052, kLink = 11060, kFirstPicture = 25040 };
    SampleDialog()
    {
        bandOn = {true, true, true};
        startColour = {ui::RGB(210, 225, 245), ui::RGB(40, 70, 140), ui::RGB(40, 70, 140)};
        endColour = {ui::RGB(255, 255, 255), ui::RGB(160, 190, 230), ui::RGB(160, 190, 230)};
        staticTextColour = ui::RGB(0, 0, 64);
        static const ui::LogFont base{"Liberation Sans", 14, 400};
        add_control(kHeading, ui::ControlKind::Static).set_window_text("Plausibilitätskontrolle");
        get_dlg_item(kHeading)->SetFont(&base);
        SetBoldFont(*get_dlg_item(kHeading));
        add_control(kText, ui::ControlKind::Static).set_window_text("Die Eingabe wurde geprüft.");
        const int pictures[] = {546, 547, 544, 543, 545};
        for (int i = 0; i < 5; ++i) {
            add_control(kFirstPicture + i, ui::ControlKind::Static).SetBitmap(load_resource_bitmap(pictures[i]));
        }
        add_control(kEdit, ui::ControlKind::Button).set_window_text("bearbeiten");
        add_control(kPrint, ui::ControlKind::Button).set_window_text("drucken");
        add_control(kLink, ui::ControlKind::Button).set_window_text("Position wählen");
        edit.subclass(*this, kEdit);
        edit.SetBitmaps(180, ui::RGB(0, 255, 0));
        edit.SetFlat(false);
        print.subclass(*this, kPrint, kBsDefPushButton);
        print.SetBitmaps(181, ui::RGB(0, 255, 0));
        print.SetFlat(false);
        link.subclass(*this, kLink);
        link.SetLinkStyle(true);
        link.DrawTransparent();
        link.SetTooltipText("Lasten aus einer anderen Position übernehmen");
    }
    bool OnHelpInfo() override
    {
        ++helpRequests;
        return true;
    }
    CFlatButton edit, print, link;
    int helpRequests = 0;
};

TEST_F(FrameworkViews, GradientDialogWithPicturesAndFlatButtons)
{
    SampleDialog dialog;
    GradientDialogView view(dialog);
    FlatButtonView& edit = view.use_flat_button(dialog.edit);
    FlatButtonView& print = view.use_flat_button(dialog.print);
    FlatButtonView& link = view.use_flat_button(dialog.link);
    view.resize(520, 620);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    save_screenshot(view, "framework_gradient_dialog.png");

    // The bands: band 1 at the top runs dark to light from left to right.
    const QImage shot = view.grab().toImage();
    const QColor topLeft = shot.pixelColor(2, 2), topRight = shot.pixelColor(shot.width() - 3, 2);
    EXPECT_LT(topLeft.blue(), topRight.blue());
    EXPECT_LT(topLeft.red(), 60);
    // The heading is bold, the pictures are shown as pictures.
    auto* heading = qobject_cast<QLabel*>(view.control_widget(SampleDialog::kHeading));
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->font().bold());
    auto* sia = qobject_cast<QLabel*>(view.control_widget(SampleDialog::kFirstPicture + 3));
    ASSERT_NE(sia, nullptr);
    const QImage siaPicture = sia->pixmap().toImage();
    ASSERT_EQ(siaPicture.width(), 64);
    EXPECT_EQ(siaPicture.pixelColor(26, 3), QColor(221, 0, 0));  // the red of the Swiss cross's field

    // A classic button: its bitmap 3 pixels from the left edge, centred in height.
    const QImage printShot = print.grab().toImage();
    const int imageTop = (print.height() - 16) / 2;
    bool bitmapSeen = false;
    for (int y = imageTop; y < imageTop + 16 && !bitmapSeen; ++y)
        for (int x = 3; x < 3 + 16; ++x)
            if (printShot.pixelColor(x, y) == QColor(64, 64, 64)) bitmapSeen = true;
    EXPECT_TRUE(bitmapSeen);
    EXPECT_TRUE(edit.isVisible());

    // Hovering the link: underlined blue caption and the hand cursor.
    QTest::mouseMove(&link, QPoint(5, link.height() / 2));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&link, &enter);
    EXPECT_TRUE(dialog.link.hovering());
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(link.toolTip(), QString("Lasten aus einer anderen Position übernehmen"));
    save_screenshot(view, "framework_gradient_dialog_link_hover.png");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    EXPECT_FALSE(dialog.link.hovering());
    EXPECT_EQ(link.cursor().shape(), Qt::ArrowCursor);

    // A click reaches the dialog's handler; a double click is two clicks.
    int clicks = 0;
    dialog.get_dlg_item(SampleDialog::kPrint)->onEvent = [&] { ++clicks; };
    QTest::mouseClick(&print, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // A double click: press, release, then the double-click press and its release.
    QTest::mouseClick(&print, Qt::LeftButton);
    QTest::mouseDClick(&print, Qt::LeftButton);
    QTest::mouseRelease(&print, Qt::LeftButton);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(dialog.focused_id(), SampleDialog::kPrint);

    // F1 asks the dialog for its help.
    QTest::keyClick(&view, Qt::Key_F1);
    EXPECT_EQ(dialog.helpRequests, 1);
}

// A flat button disabled with its window (the preview locked while a
// calculation runs) is enabled again with it and answers clicks; disabled by
// its dialog it stays disabled.
TEST_F(FrameworkViews, AFlatButtonDisabledWithItsWindowIsEnabledAgainWithIt)
{
    SampleDialog dialog;
    GradientDialogView view(dialog);
    FlatButtonView& print = view.use_flat_button(dialog.print);
    view.resize(520, 620);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    int clicks = 0;
    dialog.get_dlg_item(SampleDialog::kPrint)->onEvent = [&] { ++clicks; };

    view.setEnabled(false);
    EXPECT_FALSE(print.isEnabled());
    view.setEnabled(true);
    EXPECT_TRUE(dialog.get_dlg_item(SampleDialog::kPrint)->is_window_enabled());
    EXPECT_TRUE(print.isEnabled());
    QTest::mouseClick(&print, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    dialog.get_dlg_item(SampleDialog::kPrint)->enable_window(false);
    view.setEnabled(false);
    view.setEnabled(true);
    EXPECT_FALSE(dialog.get_dlg_item(SampleDialog::kPrint)->is_window_enabled());
    QTest::mouseClick(&print, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// Every picture of the library, enlarged four times, on one sheet.
TEST_F(FrameworkViews, PictureSheet)
{
    QWidget sheet;
    sheet.setStyleSheet("background: #d0d0d0");
    auto* layout = new QGridLayout(&sheet);
    int i = 0;
    for (int id : resource_bitmap_ids()) {
        const QImage image = qt_image(*load_resource_bitmap(id));
        auto* label = new QLabel(&sheet);
        label->setPixmap(QPixmap::fromImage(image.scaled(image.size() * 4)));
        auto* caption = new QLabel(QString::number(id), &sheet);
        layout->addWidget(label, (i / 6) * 2, i % 6);
        layout->addWidget(caption, (i / 6) * 2 + 1, i % 6);
        ++i;
    }
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    save_screenshot(sheet, "framework_pictures.png");
    EXPECT_GE(i, 20);
}

}  // namespace
