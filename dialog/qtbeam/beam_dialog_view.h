// The beam's input dialog on screen: the beam graphic above six tab pages,
// each page's controls and grids shown through DialogView, Page Up and Page
// Down handed to the dialog, and the sub-dialogs of the pages (springs,
// column stiffness, cross-section) with their grids and drawing.
#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <string>

class CLintraDlg;
class DialogView;
class DrawingView;
class InputGridPanel;
class QTabBar;
class QStackedWidget;
class SheetEditorView;

class BeamDialogView : public QWidget {
    Q_OBJECT
public:
    // Initialises the dialog (its pages and tabs) and shows it; the dialog
    // must outlive the view.
    explicit BeamDialogView(CLintraDlg& dialog, QWidget* parent = nullptr);
    ~BeamDialogView() override;

    QTabBar& tabs() { return *m_tabs; }
    DialogView& page_view(int tab) { return *m_pages[static_cast<std::size_t>(tab)]; }
    DrawingView& graphic() { return *m_graphic; }
    // The panel of a page's grid (index in the page's order), null without one.
    InputGridPanel* grid_panel(int tab, int index = 0);
    // The calculation sheet's editor on the variables page.
    SheetEditorView& sheet_view() { return *m_sheet; }
    // Shows the dialog's current tab and every grid (and the sheet) as the model holds them.
    void Refresh();
    // The dialog goes to a tab, as a click on it does.
    void show_tab(int tab);

    QSize sizeHint() const override { return {1100, 760}; }

    // What a page's command did, for the window's status line
    // ("Ergebnis erzeugen": the report and the viewer it opened).
    std::function<void(const QString&)> onStatus;
    std::string output_status();
    // Asked when the results tab is chosen (a click or Page Up/Down): true when
    // the owner calculates the position first and shows the tab with
    // show_tab once it has ended; the results page shows meanwhile as it was.
    std::function<bool()> onResultsChosen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The first showing tells the dialog its initial size (its window's outer size).
    void showEvent(QShowEvent* event) override;

private:
    // A tab chosen on screen: the results tab may wait for its calculation.
    void choose_tab(int tab);

    CLintraDlg& m_dialog;
    QTabBar* m_tabs;
    QStackedWidget* m_stack;
    DrawingView* m_graphic;
    std::array<DialogView*, 6> m_pages{};
    std::array<std::array<InputGridPanel*, 2>, 6> m_panels{};
    SheetEditorView* m_sheet = nullptr;  // owned by the variables page's view
    bool m_syncing = false;
};

// Registers the views of the beam's sub-dialogs with the Qt responder
// (once per process).
void install_beam_dialog_decorators();
