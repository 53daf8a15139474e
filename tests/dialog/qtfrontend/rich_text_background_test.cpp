// A report read and built on a worker thread (RichTextView::setRtfInBackground):
// the view stays empty and says how far the build got until the document is
// shown; it is the same document the view builds on its own thread, laid out
// in slices on the view's thread to the same size; the last
// text given wins, a refused text says why, and a view closed during a build
// goes at once. A paragraph of one word of a megabyte is shown while the
// view's thread keeps answering.
#include "qt_test_support.h"
#include "gap_meter.h"
#include "rich_text_view.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// A report of a heading and one table of `rows` rows of four cells, the
// first header cell spanning two columns (long enough that its build is
// still running when the test looks).
std::string table_report(int rows, const std::string& heading)
{
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + heading + "\\par ";
    rtf += "\\trowd\\cellx3000\\cellx4500\\cellx6000 \\pard\\intbl Schnitt\\cell M\\cell V\\cell\\row ";
    for (int r = 0; r < rows; ++r) {
        const std::string x = std::to_string(r);
        rtf += "\\trowd\\clbrdrb\\brdrs\\cellx1500\\cellx3000\\cellx4500\\cellx6000 \\pard\\intbl x = " + x +
               "\\cell " + x + ",5\\cell -" + x + ",25\\cell " + x + "\\cell\\row ";
    }
    return rtf + "\\pard Ende\\par}";
}

// Waits for the view's next `prepared` (caught by the spy) and answers what it said.
bool wait_prepared(QSignalSpy& spy)
{
    if (spy.isEmpty() && !spy.wait(60000)) ADD_FAILURE() << "no document shown";
    return !spy.isEmpty() && spy.takeFirst().at(0).toBool();
}

}  // namespace

TEST_F(QtTest, AReportBuiltOffTheWindowThreadIsTheDocumentTheViewBuildsItself)
{
    const std::string report = table_report(400, "Schnittgr\\'f6\\'dfen");
    RichTextView inBackground;
    QSignalSpy spy(&inBackground, &RichTextView::prepared);
    inBackground.setRtfInBackground(report);
    ASSERT_TRUE(inBackground.preparing());
    EXPECT_TRUE(inBackground.toPlainText().isEmpty());
    EXPECT_TRUE(inBackground.placeholderText().startsWith(QString::fromUtf8("Bericht wird aufbereitet …")))
        << inBackground.placeholderText().toStdString();
    ASSERT_TRUE(wait_prepared(spy));
    EXPECT_FALSE(inBackground.preparing());
    EXPECT_TRUE(inBackground.placeholderText().isEmpty());

    RichTextView here;
    ASSERT_TRUE(here.setRtf(report));
    EXPECT_EQ(inBackground.toPlainText(), here.toPlainText());
    EXPECT_TRUE(inBackground.toPlainText().startsWith(QString::fromUtf8("Schnittgrößen")));
    EXPECT_EQ(inBackground.document()->blockCount(), here.document()->blockCount());
    for (long element : {0L, 10L, 500L, 5000L, 100000L})
        EXPECT_EQ(inBackground.viewPosition(element), here.viewPosition(element)) << element;
    EXPECT_EQ(inBackground.textCursor().position(), 0);
    // laid out in slices on the view's thread to the same size and scroll range
    inBackground.resize(700, 500);
    here.resize(700, 500);
    inBackground.show();
    here.show();
    EXPECT_TRUE(QTest::qWaitFor([&inBackground] { return !inBackground.layingOut(); }, 60000));
    QTest::qWait(20);
    EXPECT_EQ(inBackground.document()->size(), here.document()->size());
    EXPECT_EQ(inBackground.verticalScrollBar()->maximum(), here.verticalScrollBar()->maximum());
    EXPECT_GT(inBackground.verticalScrollBar()->maximum(), 0);
    // the scroll bar held while the document came in shows as needed again
    EXPECT_EQ(inBackground.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    // The same text again builds nothing.
    inBackground.setRtfInBackground(report);
    EXPECT_FALSE(inBackground.preparing());
    EXPECT_TRUE(spy.isEmpty());
}

// Another text, a text laid out at once, plain text: the build in flight is
// dropped and its document never shown.
TEST_F(QtTest, TheLastTextGivenToAReportViewIsTheOneShown)
{
    const std::string first = table_report(3000, "Erster Bericht");
    const std::string second = table_report(3, "Zweiter Bericht");
    RichTextView view;
    QSignalSpy spy(&view, &RichTextView::prepared);

    view.setRtfInBackground(first);
    view.setRtfInBackground(second);
    ASSERT_TRUE(wait_prepared(spy));
    EXPECT_TRUE(view.toPlainText().startsWith("Zweiter Bericht"));

    view.setRtfInBackground(first);
    ASSERT_TRUE(view.preparing());
    EXPECT_TRUE(view.toPlainText().isEmpty()) << "the report shown before stays up";
    ASSERT_TRUE(view.setRtf(second));
    EXPECT_FALSE(view.preparing());
    view.setRtfInBackground(first);
    view.showPlainText("Ausgabedatei nicht vorhanden!");
    EXPECT_FALSE(view.preparing());
    // the dropped builds end at their next row; nothing of them shows
    QTest::qWait(500);
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_EQ(view.toPlainText(), "Ausgabedatei nicht vorhanden!");

    // A text the reader refuses says why.
    const std::string deep = "{\\rtf1 " + std::string(300, '{') + "x" + std::string(300, '}') + "}";
    view.setRtfInBackground(deep);
    EXPECT_FALSE(wait_prepared(spy));
    EXPECT_NE(view.readError().find("tiefer als 256 Gruppen"), std::string::npos) << view.readError();
}

// A view closed while its report is built goes at once, and its worker with it.
TEST_F(QtTest, AReportViewClosedDuringItsBuildGoesWithIt)
{
    auto view = std::make_unique<RichTextView>();
    view->resize(700, 500);
    view->show();
    view->setRtfInBackground(table_report(3000, "Bericht"));
    QTest::qWait(50);
    ASSERT_TRUE(view->preparing());
    view.reset();
    // the thread's end, queued to the view, finds nothing left
    QTest::qWait(100);
}

// A report paragraph holding one word of a megabyte (no place to break in
// it) is shown whole, and the view's thread answers a 10 ms timer all the
// while it is read, built and laid out. The longest gap between two ticks is
// kept as the property "longest_gap_ms" (its speed is measured by the
// benchmark BM_LongWordShownInBackground).
TEST_F(QtTest, AParagraphOfOneMegabyteWordIsShownWhileTheViewAnswers)
{
    constexpr int kWordLength = 1 << 20;
    const std::string report =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Vorher\\par \\pard\\sb240\\sa240\\fi400 " +
        std::string(kWordLength, 'x') + "\\par \\pard Nachher\\par}";
    RichTextView view;
    view.resize(700, 500);
    view.show();
    GapMeter gaps;
    int ticksWhileBusy = 0;
    QObject::connect(&gaps.timer(), &QTimer::timeout, [&] {
        if (view.preparing() || view.layingOut()) ++ticksWhileBusy;
    });
    QSignalSpy spy(&view, &RichTextView::prepared);
    gaps.start();
    view.setRtfInBackground(report);
    ASSERT_TRUE(wait_prepared(spy));
    ASSERT_TRUE(QTest::qWaitFor([&view] { return !view.layingOut(); }, 120000));
    gaps.stop();
    RecordProperty("longest_gap_ms", static_cast<int>(gaps.longest()));
    EXPECT_GT(ticksWhileBusy, 0) << "the view's thread ran no timer while the report was built and laid out";

    // The word is there whole, between the paragraphs around it, on lines of
    // the view's width; where it goes on in a block of its own, the lines
    // follow without room between them.
    const QString shown = view.toPlainText();
    EXPECT_TRUE(shown.startsWith("Vorher\n")) << shown.left(20).toStdString();
    EXPECT_TRUE(shown.endsWith("\nNachher")) << shown.right(20).toStdString();
    EXPECT_EQ(shown.count(QLatin1Char('x')), kWordLength);
    int lines = 0;
    QTextBlock previous;
    for (QTextBlock word = view.document()->findBlockByNumber(1); word.isValid() && word.text() != "Nachher";
         word = word.next()) {
        ASSERT_NE(word.layout(), nullptr);
        lines += word.layout()->lineCount();
        EXPECT_LE(word.layout()->boundingRect().width(), view.lineWrapColumnOrWidth() + 1) << word.blockNumber();
        if (previous.isValid()) {
            const QRectF above = view.document()->documentLayout()->blockBoundingRect(previous);
            const QRectF here = view.document()->documentLayout()->blockBoundingRect(word);
            EXPECT_NEAR(here.top(), above.bottom(), 0.5) << word.blockNumber();
            EXPECT_EQ(here.left(), above.left()) << word.blockNumber();
            // the first line's indent stays the paragraph's first line's
            EXPECT_EQ(word.layout()->lineAt(0).x(), previous.layout()->lineAt(1).x()) << word.blockNumber();
        }
        previous = word;
    }
    EXPECT_GT(lines, 1000);
    save_screenshot(view, "rich_text_long_word.png");
}
