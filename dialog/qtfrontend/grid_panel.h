// An input grid as a dialog shows it: the header strip with the captions of
// the column groups above the grid, and the grid itself.
#pragma once

#include <QWidget>

class CGridCtrl;
class CInputGrid;
class GridView;

// The header strip: one row of group captions, as wide as the groups of
// columns below them. It takes no input.
class HeaderStripView : public QWidget {
    Q_OBJECT
public:
    // The strip must outlive the view.
    explicit HeaderStripView(CGridCtrl& strip, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The strip's height and captions may have changed.
    void Refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CGridCtrl& m_strip;
};

class InputGridPanel : public QWidget {
    Q_OBJECT
public:
    // Shows the grid; the grid must outlive the panel.
    explicit InputGridPanel(CInputGrid& grid, QWidget* parent = nullptr);
    GridView& grid_view() { return *m_view; }
    HeaderStripView* strip_view() { return m_strip; }
    // Fits the grid's columns to the width the view has now, as the dialog
    // does once its window is laid out.
    void fit_columns();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CInputGrid& m_grid;
    HeaderStripView* m_strip = nullptr;
    GridView* m_view;
    bool m_fitted = false;
};
