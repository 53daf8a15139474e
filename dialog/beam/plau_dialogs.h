// The messages of a failed input check as a tree: the plain dialog of a list
// of texts and the dialog of a message store with levels and jump targets.
#pragma once

#include "dialog_base.h"
#include "gradient_dialog.h"
#include "tree_paths.h"
#include "ui.h"

#include <string>
#include <vector>

class CInputGrid;

struct PlauMessage {
    static constexpr int kError = 0x2000;
    static constexpr int kWarning = 0x3000;
    int kind = 0;
    int level = kError;
    std::string text;
    int page = -1;
    CInputGrid* grid = nullptr;
    int row = -1;
    int column = -1;
    ui::CControl* control = nullptr;
    bool press = false;
    bool has_jump_target() const { return page >= 0 || grid != nullptr || column >= 0 || row >= 0; }
};

class CPlauMessages {
public:
    void Add(const PlauMessage& message) { m_messages.push_back(message); }
    int GetCount() const { return static_cast<int>(m_messages.size()); }
    const PlauMessage& get_at(int index) const { return m_messages.at(static_cast<std::size_t>(index)); }
    int CountLevel(int level) const;
    int CountErrors() const { return CountLevel(PlauMessage::kError); }
    int CountWarnings() const { return CountLevel(PlauMessage::kWarning); }

private:
    std::vector<PlauMessage> m_messages;
};

// The icons of the messages' tree: the error and the warning sign.
enum class PlauIcon : int { None = -1, Error = 0, Warning = 1 };

// The plain dialog of a list of texts (each an error); the calculation shows
// it when the input check fails, and does not calculate after it.
class CPlauMsgDlg : public ui::CDialog {
public:
    static constexpr int kTemplate = 518, kTree = 10098, kJump = 11116, kHeading = 11137;
    // The size of the icons in the tree, in pixels.
    static constexpr int kIconSize = 16;
    CPlauMsgDlg();
    const char* class_name() const override { return "CPlauMsgDlg"; }
    void SetMessages(const std::vector<std::string>& texts);
    bool OnInitDialog() override;
    // The icon of a tree item: the entry's icon on a message, none on a node.
    PlauIcon icon_of_item(int item) const;

private:
    struct Entry {
        std::string text;
        PlauIcon icon;
    };
    std::vector<Entry> m_entries;
    std::vector<int> m_itemOfEntry;
};

// Lets the calculation show `CPlauMsgDlg` with the messages of a failed input
// check (the framework lies below this layer).
void install_plausibility_window();

// "Plausibilitätskontrolle v.2.0": the messages of a store on grey gradient
// bands, with their counts, the jump to a message's field and the start of
// the calculation when there is no error.
class PlauCtrlV2 : public CGradientDialog {
public:
    enum : int {
        kTemplate = 518,
        kTree = 10098,
        kJump = 11116,
        kCancel = 2,
        kCalculate = 3,
        kErrors = 11117,
        kWarnings = 11118,
        kErrorsLabel = 11119,
        kWarningsLabel = 11120,
        kHeading = 11137
    };
    enum Answer : int { kResultJump = 1, kResultCancelled = 2, kResultCalculate = 3 };
    static constexpr int kIconSize = 24;
    PlauCtrlV2();
    const char* class_name() const override { return "PlauCtrlV2"; }
    void SetMessages(const CPlauMessages* messages) { m_pMessages = messages; }
    bool OnInitDialog() override;
    // The selection changed: the jump button follows the selected message.
    void on_selection_changed();
    // OK, the jump button or a double click: ends with 1 when a message is selected.
    void on_jump();
    void OnOK() override { on_jump(); }
    void OnCancel() override { end_dialog(kResultCancelled); }
    PlauMessage GetSelectedMessage() const { return m_selected; }
    // The icon of a tree item: the message's kind modulo 2 on a message, none on a node.
    PlauIcon icon_of_item(int item) const;
    // The caption, translated.
    const std::string& caption() const { return m_caption; }
    // Selects the page of the message's target and moves the grid's focus to its cell.
    static void JumpToField(const PlauMessage& message, CMainDlgBase* dialog, ui::CControl* tabs);

private:
    int message_of_item(int item) const;
    const CPlauMessages* m_pMessages = nullptr;
    PlauMessage m_selected;
    std::vector<int> m_itemOfMessage;
    std::string m_caption;
};
