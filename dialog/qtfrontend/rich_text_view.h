// Shows a rich-text document of dialog/textdoc (a sheet, a report) in a
// QTextEdit: the RTF is read with the project's own reader and laid out as a
// QTextDocument (character and paragraph formats, tables, Symbol-font letters
// and the diameter sign as their Unicode characters, pictures as a frame with
// their size). The document stays the model's: the view is rebuilt from it.
#pragma once

#include <QTextEdit>

#include <string>

class RichTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextView(QWidget* parent = nullptr);
    // False when the text is no RTF (the view is left empty).
    bool setRtf(const std::string& rtf);
    // The zoom of the sheet editor in percent (100: as printed).
    void setZoomPercent(int percent);

private:
    std::string m_rtf;
    int m_zoom = 100;
};
