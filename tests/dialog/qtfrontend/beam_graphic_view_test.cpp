// The beam graphic of a shipped example in the drawing view: painted, a
// support dragged with the mouse (first click selects, the second drag moves
// it on the 5 cm raster), and the 3-D sketch in its view. Screenshots:
// beam_graphic.png, beam_graphic_dragged.png, system_sketch.png.
#include "beam_graphic.h"
#include "delineo.h"
#include "delineo3d.h"
#include "drawing_view.h"
#include "kvdom.h"
#include "qt_test_support.h"
#include "sketch_view.h"
#include "system.h"

#include <QMouseEvent>
#include <QTest>

#include <cmath>

namespace {

class BeamGraphicView : public QtTest {
protected:
    void SetUp() override
    {
        setenv("LINTRA_SETTINGS", (folder.path() + "/settings").c_str(), 1);
        sys::reload_settings();
        const std::string example = std::string(LINTRA_TEST_SOURCE_DIR) + "/examples/gebrauch_zweifeld.kvx";
        doc = KVDOM_OpenDoc(example.c_str());
        ASSERT_NE(doc, 0) << example;
        data.m_hDoc = doc;
        data.ReadData(doc);
        data.FillVarTable();
    }
    void TearDown() override
    {
        if (doc) KVDOM_CloseDoc(doc);
        unsetenv("LINTRA_SETTINGS");
        sys::reload_settings();
    }

    // Whether some pixel of the picture has this colour.
    static bool shows(const QImage& image, const QColor& colour)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour) return true;
        return false;
    }

    sys::TempFolder folder;
    int32_t doc = 0;
    LintraData data;
};

}  // namespace

TEST_F(BeamGraphicView, ExampleDrawnDraggedAndSketched)
{
    ASSERT_GE(data.fields.size(), 3u);
    delineo::CDelineo2D drawing;
    CBeamGraphic graphic(data);
    graphic.controls2D = {&drawing};
    graphic.DrawGraphic(1);

    DrawingView view(drawing);
    view.setYAxisUp(true);
    view.resize(960, 380);
    view.show();
    QTest::qWait(20);
    const QImage before = view.grab().toImage();
    EXPECT_TRUE(shows(before, QColor(128, 128, 128)));  // the body
    save_screenshot(view, "beam_graphic.png");

    GraphicDragSession session(graphic, drawing, 0);
    const double span1 = data.fields[1].length.GetValue(), span2 = data.fields[2].length.GetValue();
    const double support = graphic.field_end(1);
    double bottom = 0, top = 0, width = 0, web = 0;
    data.GetSectionAt(support, bottom, top, width, web);
    // Just under the beam's bottom: inside the support's triangle.
    const QPoint at = view.to_widget(support, -bottom - 0.05).toPoint();
    const double metresPerPixel = 1.0 / view.drawing_to_widget().m11();

    QTest::mouseClick(&view, Qt::LeftButton, {}, at);  // selects the support
    EXPECT_EQ(session.picked_item(), graphic_item(1, kItemSupportXZ));
    QTest::mousePress(&view, Qt::LeftButton, {}, at);  // picked again: the drag starts
    const QPoint to = at + QPoint(80, 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), view.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
    QTest::qWait(20);

    // 80 pixels to the right on the 5 cm raster; the beam keeps its length.
    const double moved = data.fields[1].length.GetValue() - span1;
    EXPECT_NEAR(moved, std::round((span1 + 80 * metresPerPixel) / 0.05) * 0.05 - span1, 1e-9);
    EXPECT_GT(moved, 0.0);
    EXPECT_NEAR(data.fields[2].length.GetValue(), span2 - moved, 1e-9);
    save_screenshot(view, "beam_graphic_dragged.png");

    // The system grid's current row highlights its support in the picture.
    EXPECT_FALSE(shows(view.grab().toImage(), QColor(255, 90, 90)));
    graphic.HighlightSupport(kItemSupportXZ, 1);
    QTest::qWait(20);
    EXPECT_TRUE(shows(view.grab().toImage(), QColor(255, 90, 90)));

    delineo::CDelineo3D sketch;
    graphic.controls3D = {&sketch};
    SketchView sketchView(sketch);
    sketchView.resize(960, 420);
    graphic.DrawSystem(0);
    sketchView.show();
    QTest::qWait(20);
    EXPECT_NE(sketch.title().find("L = "), std::string::npos);
    const QImage picture = sketchView.grab().toImage();
    EXPECT_EQ(picture.pixelColor(2, picture.height() - 2), QColor(Qt::white));
    save_screenshot(sketchView, "system_sketch.png");
}
