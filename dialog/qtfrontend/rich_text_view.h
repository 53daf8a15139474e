// Shows a rich-text document of dialog/rtf (a sheet, a report) in a
// QTextEdit: the RTF is read with the project's own reader and laid out as a
// QTextDocument (character and paragraph formats, tables with cells spanning
// the columns their edges cover, Symbol-font letters and the diameter sign as
// their Unicode characters, the report's metafile pictures). The document
// stays the model's: the view is rebuilt from it, in one pass (runs of
// characters of one format inserted at once, one layout at the end), so that
// a long report shows at once and a sheet laid out again after every key
// costs what its length costs. A long report may be read and built on a
// worker thread while the window keeps answering (setRtfInBackground).
#pragma once

#include <QImage>
#include <QTextEdit>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace rtf {
class Document;
}

class QTimer;

class RichTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextView(QWidget* parent = nullptr);
    ~RichTextView() override;
    // False when the text is no RTF or nests deeper than the reader follows
    // (the view is left empty, the reason in readError()). The same text
    // shown again is not laid out again.
    bool setRtf(const std::string& rtf);
    // Why the last setRtf showed nothing, in this system's words ("" after a success).
    const std::string& readError() const { return m_readError; }
    // Reads the text and builds its document on a worker thread; until it is
    // shown the view is empty and says how far the build got ("Bericht wird
    // aufbereitet … 40 %"). The same text again starts nothing; another text,
    // setRtf or setDocument drop the build in flight, whose document is never
    // shown. `prepared` follows on the view's thread.
    void setRtfInBackground(const std::string& rtf);
    // The same, for a text the caller shares and never changes: kept without a copy.
    void setRtfInBackground(std::shared_ptr<const std::string> rtf);
    // True while a text given to setRtfInBackground is being read and built.
    bool preparing() const { return m_build != nullptr; }
    // Shows a text without formats in place of the document (and of a build in flight).
    void showPlainText(const QString& text);
    // Shows a document of the model as it is.
    void setDocument(const rtf::Document& document);
    // The zoom of the sheet editor in percent (100: as printed).
    void setZoomPercent(int percent);
    // The view's position of a character of the document, and the document's
    // character at a position of the view.
    int viewPosition(long element) const;
    long elementAt(int position) const;
    // True while a document handed over by a build is still being laid out in slices.
    bool layingOut() const { return m_layoutPosition >= 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The text given to setRtfInBackground is shown (read) or was refused
    // (the view left empty, the reason in readError()).
    void prepared(bool read);

private:
    struct Build;
    // Lays m_doc out into the view's document.
    void lay_out();
    // Starts the build of a text on a worker thread (the one in flight dropped).
    void start_build(std::shared_ptr<const std::string> rtf);
    // Whether this text is the one shown or being built.
    bool showing_or_building(const std::string& rtf) const;
    static bool same_text(const std::shared_ptr<const std::string>& kept, const std::string& text);
    // The build in flight no longer wanted: its document is never shown.
    void drop_build();
    // A worker has ended: its document shown when it is still the one wanted.
    void take_build(Build* build);
    void show_build_progress();
    // Lays the next slice of the handed-over document out (a few milliseconds).
    void lay_out_slice();
    void stop_slices();
    // Every build started and not yet ended (the last one is m_build unless dropped).
    std::vector<std::unique_ptr<Build>> m_builds;
    Build* m_build = nullptr;
    QTimer* m_buildTimer = nullptr;
    // The document a build made, shown in place of the view's own one.
    QTextDocument* m_builtDocument = nullptr;
    // Where the slices have laid the shown document out to (-1: none running).
    int m_layoutPosition = -1;
    QTimer* m_sliceTimer = nullptr;
    std::unique_ptr<rtf::Document> m_doc;
    std::shared_ptr<const std::string> m_rtf;  // the RTF text shown (none: a document was shown)
    std::string m_readError;
    std::vector<int> m_positions;
    // The pictures rendered at the zoom they were laid out with, by their RTF group.
    std::unordered_map<std::string, QImage> m_pictures;
    int m_picturesZoom = 0;
    int m_zoom = 100;
};
