// Editing a rich-text document: selection, character and paragraph formats,
// find and replace, undo and redo, zoom. Toolkit-free; a front end shows the
// document and forwards the user's actions here.
#pragma once

#include "rtf_document.h"

#include <cstdint>
#include <deque>
#include <string>

namespace rtf {

// Character effect bits of SetCharEffects/GetCharFormat.
inline constexpr uint32_t kEffectBold = 1;
inline constexpr uint32_t kEffectItalic = 2;
inline constexpr uint32_t kEffectUnderline = 4;
inline constexpr uint32_t kEffectSubscript = 0x10000;
inline constexpr uint32_t kEffectSuperscript = 0x20000;
inline constexpr uint32_t kEffectScript = 0x30000;
// Mask bits of GetCharFormat: which fields are the same over the whole selection.
inline constexpr uint32_t kMaskBold = 1, kMaskItalic = 2, kMaskUnderline = 4, kMaskFace = 8, kMaskSize = 16,
                          kMaskColour = 32, kMaskScript = 64;

struct CharFormatInfo {
    uint32_t mask = 0;
    uint32_t effects = 0;
    int height = 0;  // twips
    std::string face;
    uint32_t colour = 0;
};

class Editor {
public:
    Editor() = default;

    Document& document() { return doc_; }
    const Document& document() const { return doc_; }

    // Loading and saving as RTF. Loading replaces the whole text (or the
    // selection) and empties nothing but what it replaces; it keeps undo.
    bool load_rtf(const std::string& rtf, bool into_selection, std::string* error = nullptr);
    std::string save_rtf(bool selection_only) const;

    // Selection in character positions; end -1 with start 0 selects everything.
    void set_selection(long start, long end);
    bool get_selection(long& start, long& end) const;  // true when start != end
    std::string selected_text() const;                 // UTF-8

    // Replaces the selection by text (UTF-8, "\n" ends a paragraph); a text
    // beginning with an RTF header is read as RTF. The caret ends behind it.
    void replace_selection(const std::string& text);
    void insert_tab() { replace_selection("\t"); }

    // Formats: on the selection, or on the format new text takes (`default_format`).
    void set_char_effects(uint32_t mask, uint32_t effects, bool default_format = false);
    void set_char_colour(uint32_t colour, bool default_format = false);
    void set_font_face(const std::string& face, bool default_format = false);
    void set_font_size(int twips, bool default_format = false);
    CharFormatInfo get_char_format(bool default_format = false) const;
    void set_alignment(int alignment);  // left 1, right 2, centred 3, justified 4
    void set_indents(int left, int hanging);
    void set_line_spacing(int rule);        // 0 single, 1 one and a half, 2 double
    void set_numbering(int kind, int tab);  // ParaFormat::numbering, tab in twips
    void set_paragraph_style(int style);    // 1 standard, 2..10 headings 1..9
    ParaFormat get_para_format() const;
    void toggle_effect(uint32_t effect);  // the keys of bold, italic, underline

    // Search from the selection; an occurrence equal to the selection is
    // skipped. Selects what it finds.
    bool find(const std::string& text, bool match_case, bool whole_words, bool downwards);
    // Replaces the selection when it equals `text`, then finds the next; with
    // `all` replaces every occurrence behind the caret. Answers the count.
    int replace_all(const std::string& text, const std::string& replacement, bool match_case, bool whole_words);

    bool can_undo() const { return !undo_.empty(); }
    bool can_redo() const { return !redo_.empty(); }
    void undo();
    void redo();

    int zoom() const;  // percent
    void set_zoom(int percent);
    void set_zoom_ratio(int numerator, int denominator);

    bool modified() const { return modified_; }
    void set_modified(bool m) { modified_ = m; }

private:
    struct Snapshot {
        Document doc;
        size_t start, end;
        CharFormat typing;
    };
    static constexpr size_t kUndoLimit = 100;

    Document doc_;
    size_t sel_start_ = 0, sel_end_ = 0;
    CharFormat typing_;  // the format new text takes at the caret
    std::deque<Snapshot> undo_, redo_;
    int zoom_num_ = 0, zoom_den_ = 0;
    bool modified_ = false;

    void remember();
    template <class Change>
    void change_char_formats(bool default_format, Change change);
    template <class Change>
    void change_para_formats(Change change);
};

}  // namespace rtf
