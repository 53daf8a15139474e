// The Qt front end of the input grids: a QTableView over the grid control's
// model with a delegate per cell kind, and the grids' popup menus as QMenu.
// The view forwards edits, clicks, keys and menu choices to the same
// operations the headless tests call and redraws from the model.
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

class CGridCtrl;
class CInputGrid;

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(CGridCtrl& grid, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    CGridCtrl& Grid() const { return m_grid; }
    // Picks up whatever the grid changed.
    void Refresh();

signals:
    void layoutOfGridChanged();

private:
    CGridCtrl& m_grid;
    int m_rows = 0;
    int m_cols = 0;
};

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(CGridCtrl& grid, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

private:
    CGridCtrl& m_grid;
};

class GridView : public QTableView {
    Q_OBJECT
public:
    // Shows a grid; the grid must outlive the view.
    explicit GridView(CGridCtrl& grid, QWidget* parent = nullptr);
    ~GridView() override;
    GridModel& Model() { return *m_model; }
    // Column widths and row heights from the grid.
    void ApplySizes();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CGridCtrl& m_grid;
    CInputGrid* m_inputGrid;
    GridModel* m_model;
    bool m_refreshPending = false;
};

// Shows the grids' popup menus as QMenu (installed by every GridView).
void InstallQtMenuTracker();

// The rich-text cell's markup as HTML for Qt's text document.
QString MarkupToHtml(const QString& markup);
