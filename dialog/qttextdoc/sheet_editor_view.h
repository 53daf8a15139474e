// The sheet editor page of dialog/textdoc (`SubDlg`) as a Qt widget: its two
// toolbars with the style, size and zoom boxes, the text (a RichTextView laid
// out from the page's rich-text control, whose keys, clicks, selections,
// context menu and Ctrl + wheel go to the control), and the palette of
// special characters. The editor's dialogs open through the QtResponder;
// `install_textdoc_dialog_decorators` adds their grids and the table sketch.
#pragma once

#include "rich_text_view.h"

#include <QDialog>
#include <QWidget>

#include <map>

class QAction;
class QComboBox;
class QToolBar;
class SubDlg;

// The text of the page: every key and selection goes to the page's control,
// and the view is laid out again from it.
class SheetTextView : public RichTextView {
    Q_OBJECT
public:
    explicit SheetTextView(SubDlg& page, QWidget* parent = nullptr);
    // Lays the control's document out again and shows its selection.
    void refresh();

signals:
    void changed();

protected:
    // The page's accelerators (F9 formula, F5 calculate, ...) go to the page
    // before any shortcut of the window around it.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void take_selection();
    SubDlg& m_page;
    bool m_refreshing = false;
};

// The palette of Symbol-font characters (the page's `DlgSymbol`), modeless.
class SymbolPaletteView : public QDialog {
    Q_OBJECT
public:
    SymbolPaletteView(SubDlg& page, QWidget* parent = nullptr);

signals:
    void inserted();

protected:
    void moveEvent(QMoveEvent* event) override;
    void reject() override;

private:
    SubDlg& m_page;
};

class SheetEditorView : public QWidget {
    Q_OBJECT
public:
    // Shows the page; the page must outlive the view. A page of its own is
    // initialised here (`OnInitDialog`) and shows its document; a page another
    // page hosts (the variables page) was initialised by its host, which also
    // shows the document in it: the view shows what the page holds.
    enum class Hosted { No, Yes };
    explicit SheetEditorView(SubDlg& page, QWidget* parent = nullptr, Hosted hosted = Hosted::No);
    ~SheetEditorView() override;

    // The text, the buttons and the boxes again as the page holds them (after
    // its host showed another document in it).
    void refresh();

    SheetTextView& text() { return *m_text; }
    QToolBar& formatBar() { return *m_formatBar; }
    QToolBar& paragraphBar() { return *m_paragraphBar; }
    QAction* action(int command) const;
    // Runs a command of the page as its button does.
    void trigger(int command);
    // The palette, once shown.
    SymbolPaletteView* palette() const { return m_palette; }

private:
    void run(int command);
    void sync();
    void show_palette_if_wanted();

    SubDlg& m_page;
    SheetTextView* m_text;
    QToolBar* m_formatBar;
    QToolBar* m_paragraphBar;
    QComboBox* m_style;
    QComboBox* m_size;
    QComboBox* m_zoom;
    SymbolPaletteView* m_palette = nullptr;
    std::map<int, QAction*> m_actions;
    bool m_syncing = false;
};

// The grids of the formula overview, the input values and the database
// import, and the table editor's sketch with its context menu.
void install_textdoc_dialog_decorators();
