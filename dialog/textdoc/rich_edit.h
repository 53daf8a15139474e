// The rich-edit control of the sheet editor on the toolkit-free UI layer:
// `OleRichEditCtrl` holds a rich-text document (rtf::Editor) with the
// operations the editor needs (RTF in and out through CRtfPages, search and
// replace, formats, zoom, tables, keys); `RichEditCtrl` adds the formula
// colour, the after-load processing of markers and commands, and the marking
// commands of the formula syntax. A front end shows the document and
// forwards the user's input here.
#pragma once

#include "rtf_editor.h"
#include "rtf_pages.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CBaseData;

// Key codes of OleRichEditCtrl::pre_translate_key.
inline constexpr int kKeyTab = 9;
inline constexpr int kCtrlF = 6, kCtrlK = 11, kCtrlU = 21;

// An RTF document holding one table: rows x columns cells with the column
// widths (twips) and the cell texts (row-major; missing or empty texts give
// empty cells). The texts are plain text, escaped here, unless `textsAreRtf`
// says they are RTF already (whose outside parts the caller escaped).
std::string BuildRtfTable(int rows, int columns, const std::vector<int>& widths, const std::vector<std::string>& texts,
                          bool textsAreRtf = false);

// The clipboard of the editors' Cut, Copy and Paste (RTF, and the same as
// plain text for other programs): held in the process unless a front end
// installs the system's.
struct EditorClipboard {
    std::function<void(const std::string& rtf, const std::string& text)> store;
    std::function<std::string()> fetch;
};
EditorClipboard& editor_clipboard();

class OleRichEditCtrl {
public:
    OleRichEditCtrl() = default;
    virtual ~OleRichEditCtrl() = default;

    rtf::Editor& editor() { return m_editor; }
    const rtf::Editor& editor() const { return m_editor; }

    bool GetSelection(long& start, long& end) const { return m_editor.get_selection(start, end); }
    void SetSelection(long start, long end) { m_editor.set_selection(start, end); }
    void StreamOut(CRtfPages& pages, bool selectionOnly) const;
    void StreamIn(CRtfPages& pages, bool intoSelection);
    void ReplaceSelection(const std::string& text) { m_editor.replace_selection(text); }
    void NewDocument();
    void undo() { m_editor.undo(); }
    void copy_selection() const;
    void cut_selection();
    void paste_clipboard();
    void Redo() { m_editor.redo(); }

    bool Find(const std::string& text, bool matchCase, bool wholeWords, bool downwards, bool quiet);
    void Replace(const std::string& text, const std::string& replacement, bool matchCase, bool wholeWords,
                 bool downwards, bool ask, bool all);

    void SetCharEffects(uint32_t mask, uint32_t effects, bool dflt) { m_editor.set_char_effects(mask, effects, dflt); }
    void SetCharColor(uint32_t colour, bool dflt) { m_editor.set_char_colour(colour, dflt); }
    void SetFontFace(const std::string& face, bool dflt) { m_editor.set_font_face(face, dflt); }
    void SetFontSize(int twips, bool dflt) { m_editor.set_font_size(twips, dflt); }
    rtf::CharFormatInfo GetCharFormat(bool dflt) const { return m_editor.get_char_format(dflt); }
    void SetAlignment(int alignment) { m_editor.set_alignment(alignment); }
    void SetIndents(int left, int hanging) { m_editor.set_indents(left, hanging); }
    void SetLineSpacing(int rule) { m_editor.set_line_spacing(rule); }
    void SetNumbering(int kind, int tab) { m_editor.set_numbering(kind, tab); }
    void SetParagraphStyle(int style) { m_editor.set_paragraph_style(style); }
    rtf::ParaFormat GetParaFormat() const { return m_editor.get_para_format(); }

    int GetZoom() const { return m_editor.zoom(); }
    void SetZoom(int percent) { m_editor.set_zoom(percent); }

    void InsertRtfTable(int rows, int columns, const std::vector<int>& widths, const std::vector<std::string>& texts,
                        bool textsAreRtf = false);

    // The keys of the control: true when the key was taken.
    bool pre_translate_key(int key);

    // Runs after every load of text.
    virtual void OnAfterStreamIn() {}

    // The text of a new document: "Vorlagen/Freie Textvorlage.rtf" beside the
    // user's settings, or an empty text in Arial 10 pt.
    static std::string new_document_template_path();

protected:
    rtf::Editor m_editor;
};

class RichEditCtrl : public OleRichEditCtrl {
public:
    static constexpr uint32_t kFormulaColour = 0x00FF0D07;

    RichEditCtrl();
    void SetFormulaMode(bool on);
    void OnAfterStreamIn() override;
    void HideSelection();
    void MarkSumRange();

    std::vector<std::string> m_commands;  // "name|arg|arg" per $C_ command of the last load
};

// Applies the load-takeover commands "LT|position\path\value|name" collected
// from a loaded text: only when the setting "bLTCommands" (section "eTEX") is
// on, only for plain position names, and only after the user confirmed the
// list. Answers the number of imports registered in the owner's variable
// definitions.
int apply_load_takeover_commands(const std::vector<std::string>& commands, CBaseData& owner);
