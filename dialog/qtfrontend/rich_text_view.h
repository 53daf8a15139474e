// Shows a rich-text document of dialog/textdoc (a sheet, a report) in a
// QTextEdit: the RTF is read with the project's own reader and laid out as a
// QTextDocument (character and paragraph formats, tables, Symbol-font letters
// and the diameter sign as their Unicode characters, pictures as a frame with
// their size). The document stays the model's: the view is rebuilt from it.
#pragma once

#include <QTextEdit>

#include <memory>
#include <string>
#include <vector>

namespace rtf {
class Document;
}

class RichTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextView(QWidget* parent = nullptr);
    ~RichTextView() override;
    // False when the text is no RTF (the view is left empty).
    bool setRtf(const std::string& rtf);
    // Shows a document of the model as it is.
    void setDocument(const rtf::Document& document);
    // The zoom of the sheet editor in percent (100: as printed).
    void setZoomPercent(int percent);
    // The view's position of a character of the document, and the document's
    // character at a position of the view.
    int viewPosition(long element) const;
    long elementAt(int position) const;

private:
    std::unique_ptr<rtf::Document> m_doc;
    std::vector<int> m_positions;
    int m_zoom = 100;
};
