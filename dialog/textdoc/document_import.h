// Inserting the sheet of another position file at the caret, and saving the
// selected text as a text module (a position file whose eTEX element holds
// the text). The imported text goes straight into the editor: the user's
// clipboard is never used, and an import that finds no text inserts nothing.
#pragma once

#include "rich_edit.h"
#include "ui.h"

#include <cstdint>
#include <functional>
#include <string>

class SubData;

// The element holding a position file's sheet text ("rtfData"): root >
// "input" > "eTEX", or "input" itself in files of the sheet program older
// than version 2.099. 0 when there is none.
int32_t find_text_element(int32_t root);

// The file dialog of an import with its read-only preview of the chosen file.
class CeTEXDlgImportDoc : public ui::CDialog {
public:
    enum : int { kFileName = 1152, kPreview = 4677 };

    CeTEXDlgImportDoc();
    const char* class_name() const override { return "CeTEXDlgImportDoc"; }
    bool OnInitDialog() override;
    // The selected file changed: the preview shows its text, at page width.
    void on_file_changed(const std::string& path);
    // Takes the preview's selection (the whole text with the module's input
    // values typed when nothing is selected); a file without text is refused
    // with a message and the dialog stays open.
    void OnOK() override;

    std::string m_initialFolder;
    std::string m_path;
    OleRichEditCtrl m_preview;
    // The text taken by OK, as RTF.
    std::string m_imported;
    // The input-parameter step of the editor page, run on the module's
    // document when the whole text is taken.
    std::function<void(SubData&)> m_editInputValues;
};

// The three folders an import starts in: 0 the current project, 1 the user's
// templates, 2 the sheet libraries.
std::string import_folder(int folderIndex);

// Runs the import dialog and inserts its text at the editor's caret. True
// when text was inserted.
bool InsertDocument(OleRichEditCtrl& editor, int folderIndex,
                    const std::function<void(SubData&)>& editInputValues = {});

// The skeleton of new text modules: "Vorlagen/KV-eTEX Vorbelegung.kvx" of
// the user data folder.
std::string text_module_skeleton();

// Saves the editor's selection as a text module built on the skeleton (the
// skeleton file itself is not written). True when saved.
bool SaveAsTextModule(OleRichEditCtrl& editor, const std::string& skeleton = text_module_skeleton());
