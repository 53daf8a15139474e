#include "dialog_view.h"

#include "paint_view.h"
#include "rich_text_view.h"

#include "drawing_view.h"
#include "grid_panel.h"
#include "grid_view.h"
#include "system.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QApplication>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Columns of the dialog's layout: labels, then the controls they label.
constexpr int kLabelColumn = 0;
constexpr int kWidgetColumn = 1;

QString qt_text(const std::string& text) { return QString::fromStdString(text); }

bool takes_focus(ui::ControlKind kind) { return kind != ui::ControlKind::Static && kind != ui::ControlKind::Graphic; }

// The window text a grid sees of a control when Tab leaves it: a grid has
// none of its own but is a stop all the same.
std::string tab_stop_text(QWidget* widget, CInputGrid* grid)
{
    if (grid) return "grid";
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text().toStdString();
    if (auto* box = qobject_cast<QComboBox*>(widget)) return box->currentText().toStdString();
    return widget->accessibleName().isEmpty() ? std::string() : widget->accessibleName().toStdString();
}

// A filter of the form "Positionen (*.kvx)|*.kvx|Alle (*.*)|*.*||" as Qt
// writes it: "Positionen (*.kvx);;Alle (*.*)".
QString qt_filter(const std::string& filter)
{
    const QStringList parts = qt_text(filter).split('|', Qt::SkipEmptyParts);
    if (parts.size() < 2) return qt_text(filter);
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        pattern.replace(';', ' ');
        entries << (parts[i].contains('(') ? parts[i] : parts[i] + " (" + pattern + ")");
    }
    return entries.join(";;");
}

}  // namespace

QString PlainTextOfRtf(const std::string& rtf)
{
    QString text = QString::fromStdString(rtf);
    if (!text.startsWith("{\\rtf")) return text;
    // Header groups (fonts, colours, styles, information) carry no text.
    static const QRegularExpression header(R"(\{\\(fonttbl|colortbl|stylesheet|info|\*)[^{}]*(\{[^{}]*\}[^{}]*)*\})");
    text.remove(header);
    text.replace(QRegularExpression(R"(\\par[d]?\b ?)"), "\n");
    text.replace(QRegularExpression(R"(\\'([0-9a-fA-F]{2}))"), "\\u\\1");
    static const QRegularExpression hex(R"(\\u([0-9a-fA-F]{2}))");
    for (QRegularExpressionMatch m = hex.match(text); m.hasMatch(); m = hex.match(text))
        text.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toInt(nullptr, 16)));
    text.remove(QRegularExpression(R"(\\[a-zA-Z]+-?[0-9]* ?)"));
    text.remove('{');
    text.remove('}');
    return text.trimmed();
}

DialogView::DialogView(ui::CDialog& dialog, QWidget* parent) : QDialog(parent), m_dialog(dialog) { build_view(true); }

DialogView::DialogView(ui::CDialog& dialog, QWidget* parent, Embedded) : QDialog(parent), m_dialog(dialog)
{
    setWindowFlags(Qt::Widget);
    build_view(false);
}

void DialogView::build_view(bool withButtons)
{
    ui::CDialog& dialog = m_dialog;
    setWindowTitle(dialog.ClassName());
    auto* outer = new QVBoxLayout(this);
    m_layout = new QGridLayout;
    outer->addLayout(m_layout);
    QDialogButtonBox* buttons = nullptr;
    if (withButtons) {
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        outer->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &DialogView::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &DialogView::reject);
    }

    // A static text followed by another control labels it on the same line.
    QWidget* pendingLabel = nullptr;
    for (const auto& [id, control] : dialog.Controls()) {
        QWidget* widget = MakeWidget(*control);
        m_widgets[id] = widget;
        ShowControl(*control);
        control->onChanged = [this](const ui::CControl& changed) { ShowControl(changed); };
        if (control->Kind() == ui::ControlKind::Static) {
            if (pendingLabel) AddRow(pendingLabel, nullptr);
            pendingLabel = widget;
            continue;
        }
        AddRow(pendingLabel, widget);
        pendingLabel = nullptr;
        if (takes_focus(control->Kind())) {
            m_tabWidgets.push_back(widget);
            m_tabGrids.push_back(nullptr);
        }
    }
    if (pendingLabel) AddRow(pendingLabel, nullptr);
    // The texts a grid sees are those of the moment the focus last moved.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this] { RefreshTabStops(); });
    if (!buttons) return;
    m_tabWidgets.push_back(buttons->button(QDialogButtonBox::Ok));
    m_tabGrids.push_back(nullptr);
    m_tabWidgets.push_back(buttons->button(QDialogButtonBox::Cancel));
    m_tabGrids.push_back(nullptr);
    m_nButtons = 2;
}

DialogView::~DialogView()
{
    // The widgets go before the view: their focus changes must not reach it.
    disconnect(m_focusWatch);
    for (const auto& [id, control] : m_dialog.Controls()) control->onChanged = nullptr;
    for (CInputGrid* grid : m_tabGrids)
        if (grid) {
            grid->m_pTabOrder = nullptr;
            grid->m_focusRequest = nullptr;
        }
}

void DialogView::AddRow(QWidget* label, QWidget* widget)
{
    if (label && widget) {
        m_layout->addWidget(label, m_nextRow, kLabelColumn);
        m_layout->addWidget(widget, m_nextRow, kWidgetColumn);
    } else {
        m_layout->addWidget(label ? label : widget, m_nextRow, kLabelColumn, 1, 2);
    }
    ++m_nextRow;
}

QWidget* DialogView::Widget(int id) const
{
    auto it = m_widgets.find(id);
    return it == m_widgets.end() ? nullptr : it->second;
}

QWidget* DialogView::MakeWidget(ui::CControl& control)
{
    using ui::ControlKind;
    // Each widget writes the user's action into its control and raises the
    // control's event; changes the view makes itself are not the user's.
    switch (control.Kind()) {
    case ControlKind::Static:
        return new QLabel(this);
    case ControlKind::Edit: {
        auto* line = new QLineEdit(this);
        connect(line, &QLineEdit::textEdited, this, [this, &control](const QString& text) {
            if (m_showing) return;
            control.SetWindowText(text.toStdString());
            control.Fire();
        });
        return line;
    }
    case ControlKind::Button: {
        auto* button = new QPushButton(this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [&control] { control.Fire(); });
        return button;
    }
    case ControlKind::CheckBox:
    case ControlKind::Radio: {
        QAbstractButton* button = nullptr;
        if (control.Kind() == ControlKind::CheckBox) {
            button = new QCheckBox(this);
        } else {
            // The dialog code decides which radio buttons go together.
            auto* radio = new QRadioButton(this);
            radio->setAutoExclusive(false);
            button = radio;
        }
        connect(button, &QAbstractButton::clicked, this, [this, &control](bool checked) {
            if (m_showing) return;
            control.SetCheck(checked ? 1 : 0);
            control.Fire();
        });
        return button;
    }
    case ControlKind::ComboBox: {
        auto* box = new QComboBox(this);
        connect(box, &QComboBox::activated, this, [this, &control](int index) {
            if (m_showing) return;
            control.SetCurSel(index);
            control.Fire();
        });
        return box;
    }
    case ControlKind::ListBox: {
        auto* list = new QListWidget(this);
        connect(list, &QListWidget::currentRowChanged, this, [this, &control](int row) {
            if (m_showing) return;
            control.SetCurSel(row);
            control.Fire();
        });
        return list;
    }
    case ControlKind::Tab: {
        auto* bar = new QTabBar(this);
        connect(bar, &QTabBar::currentChanged, this, [this, &control](int index) {
            if (m_showing) return;
            control.SetCurSel(index);
            control.Fire();
        });
        return bar;
    }
    case ControlKind::Tree: {
        auto* tree = new QTreeWidget(this);
        tree->setHeaderHidden(true);
        connect(tree, &QTreeWidget::itemActivated, this, [this, &control] {
            if (!m_showing) control.Fire();
        });
        // A new current item is the control's selection and raises its event.
        connect(tree, &QTreeWidget::currentItemChanged, this, [this, &control](QTreeWidgetItem* item) {
            if (m_showing || !item) return;
            control.select_item(item->data(0, Qt::UserRole).toInt());
            control.Fire();
        });
        return tree;
    }
    case ControlKind::RichText:
        // RTF (a report, a sheet) is laid out with its formats and pictures.
        return new RichTextView(this);
    case ControlKind::Graphic:
    default: {
        auto* frame = new QFrame(this);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setMinimumSize(200, 120);
        return frame;
    }
    }
}

void DialogView::ShowControl(const ui::CControl& control)
{
    QWidget* widget = Widget(control.GetDlgCtrlID());
    if (!widget) return;
    m_showing = true;
    const QString text = qt_text(control.GetWindowText());
    if (control.GetFont()) widget->setFont(qt_font(*control.GetFont()));
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (control.GetBitmap())
            label->setPixmap(QPixmap::fromImage(qt_image(*control.GetBitmap())));
        else
            label->setText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        if (line->text() != text) line->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
        if (button->isCheckable()) button->setChecked(control.GetCheck() != 0);
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
        box->clear();
        for (int i = 0; i < control.GetCount(); ++i) box->addItem(qt_text(control.GetItem(i)));
        box->setCurrentIndex(control.GetCurSel());
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        list->clear();
        for (int i = 0; i < control.GetCount(); ++i) list->addItem(qt_text(control.GetItem(i)));
        list->setCurrentRow(control.GetCurSel());
    } else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
        while (bar->count() > control.GetCount()) bar->removeTab(bar->count() - 1);
        for (int i = 0; i < control.GetCount(); ++i) {
            if (i < bar->count())
                bar->setTabText(i, qt_text(control.GetItem(i)));
            else
                bar->addTab(qt_text(control.GetItem(i)));
        }
        if (control.GetCurSel() >= 0) bar->setCurrentIndex(control.GetCurSel());
    } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
        tree->clear();
        std::map<int, QTreeWidgetItem*> items;
        for (const ui::CControl::TreeItem& item : control.TreeItems()) {
            auto parent = items.find(item.parent);
            auto* node = parent == items.end() ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(parent->second);
            node->setText(0, qt_text(item.text));
            node->setData(0, Qt::UserRole, item.id);
            items[item.id] = node;
        }
        tree->expandAll();
        const auto selected = items.find(control.selected_item());
        if (selected != items.end()) {
            tree->setCurrentItem(selected->second);
            tree->scrollToItem(selected->second);
        }
    } else if (auto* report = qobject_cast<RichTextView*>(widget)) {
        const std::string& rtf = control.GetWindowText();
        if (rtf.rfind("{\\rtf", 0) != 0 || !report->setRtf(rtf)) report->setPlainText(PlainTextOfRtf(rtf));
    } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
        rich->setPlainText(PlainTextOfRtf(control.GetWindowText()));
    }
    widget->setEnabled(control.IsWindowEnabled());
    // Hidden until the window shows, a widget is only marked as hidden.
    widget->setHidden(!control.IsWindowVisible());
    m_showing = false;
}

InputGridPanel& DialogView::AddGrid(CInputGrid& grid, const QString& caption)
{
    auto* panel = new InputGridPanel(grid, this);
    if (!caption.isEmpty()) AddRow(new QLabel(caption, this), nullptr);
    AddRow(panel, nullptr);
    // The grid goes before the dialog's own OK and Cancel buttons.
    const auto at = m_tabWidgets.end() - m_nButtons;
    const auto index = at - m_tabWidgets.begin();
    m_tabWidgets.insert(at, &panel->View());
    m_tabGrids.insert(m_tabGrids.begin() + index, &grid);
    UpdateTabOrder();
    return *panel;
}

DrawingView& DialogView::AttachDrawing(int id, delineo::CDelineo2D& drawing)
{
    auto* view = new DrawingView(drawing, this);
    attach_widget(id, view);
    return *view;
}

QWidget& DialogView::attach_widget(int id, QWidget* widget)
{
    widget->setParent(this);
    QWidget* place = Widget(id);
    if (place && qobject_cast<QFrame*>(place) && !qobject_cast<QLabel*>(place)) {
        // The layout hands back the item that held the placeholder.
        delete m_layout->replaceWidget(place, widget);
        // Out of the layout the placeholder would show at the top left until
        // it is deleted.
        place->hide();
        place->deleteLater();
        m_widgets[id] = widget;
        if (const ui::CControl* control = m_dialog.GetDlgItem(id)) widget->setVisible(control->IsWindowVisible());
    } else {
        AddRow(widget, nullptr);
    }
    return *widget;
}

void DialogView::UpdateTabOrder()
{
    for (std::size_t i = 0; i + 1 < m_tabWidgets.size(); ++i) setTabOrder(m_tabWidgets[i], m_tabWidgets[i + 1]);
    RefreshTabStops();
    for (std::size_t i = 0; i < m_tabGrids.size(); ++i) {
        CInputGrid* grid = m_tabGrids[i];
        if (!grid) continue;
        grid->m_pTabOrder = &m_tabStops;
        grid->m_nTabIndex = static_cast<int>(i);
        grid->m_focusRequest = [this](int target) {
            if (target < 0 || target >= static_cast<int>(m_tabWidgets.size())) return;
            const bool backward = m_tabGrids[target] && m_tabGrids[target]->IsEnterAtEnd();
            m_tabWidgets[target]->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        };
    }
}

void DialogView::RefreshTabStops()
{
    // Disabled and hidden controls are passed over by Tab like controls
    // without a text.
    m_tabStops.resize(m_tabWidgets.size());
    for (std::size_t i = 0; i < m_tabWidgets.size(); ++i) {
        QWidget* widget = m_tabWidgets[i];
        const bool reachable = widget->isEnabled() && !widget->isHidden();
        m_tabStops[i] = {reachable ? tab_stop_text(widget, m_tabGrids[i]) : std::string(), m_tabGrids[i]};
    }
}

void DialogView::accept()
{
    m_dialog.OnOK();
    if (m_dialog.Ended()) done(m_dialog.Result());
}

void DialogView::keyPressEvent(QKeyEvent* event)
{
    // F1 asks the dialog for its help; a dialog without help leaves the key
    // to the window around it.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier && m_dialog.OnHelpInfo()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogView::reject()
{
    m_dialog.OnCancel();
    if (m_dialog.Ended()) done(m_dialog.Result());
}

int QtResponder::MessageBox(const std::string& text, const std::string& caption, unsigned style)
{
    QMessageBox box;
    box.setText(qt_text(text));
    box.setWindowTitle(qt_text(caption));
    const unsigned icon = style & 0xF0u;
    box.setIcon(icon == sys::MB_ICONHAND          ? QMessageBox::Critical
                : icon == sys::MB_ICONQUESTION    ? QMessageBox::Question
                : icon == sys::MB_ICONEXCLAMATION ? QMessageBox::Warning
                : icon == sys::MB_ICONASTERISK    ? QMessageBox::Information
                                                  : QMessageBox::NoIcon);
    struct Choice {
        QMessageBox::StandardButton button;
        int answer;
    };
    static const std::vector<Choice> sets[6] = {
        {{QMessageBox::Ok, ui::IDOK}},
        {{QMessageBox::Ok, ui::IDOK}, {QMessageBox::Cancel, ui::IDCANCEL}},
        {{QMessageBox::Abort, ui::IDABORT}, {QMessageBox::Retry, ui::IDRETRY}, {QMessageBox::Ignore, ui::IDIGNORE}},
        {{QMessageBox::Yes, ui::IDYES}, {QMessageBox::No, ui::IDNO}, {QMessageBox::Cancel, ui::IDCANCEL}},
        {{QMessageBox::Yes, ui::IDYES}, {QMessageBox::No, ui::IDNO}},
        {{QMessageBox::Retry, ui::IDRETRY}, {QMessageBox::Cancel, ui::IDCANCEL}},
    };
    const unsigned set = (style & 0xFu) <= 5 ? (style & 0xFu) : 0;
    for (const Choice& choice : sets[set]) box.addButton(choice.button);
    const int answer = sys::DefaultAnswer(style);
    for (const Choice& choice : sets[set])
        if (choice.answer == answer) box.setDefaultButton(choice.button);
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const Choice& choice : sets[set])
        if (choice.button == clicked) return choice.answer;
    // Closed by the window's own button: the box's cancel answer if it has one.
    for (const Choice& choice : sets[set])
        if (choice.answer == ui::IDCANCEL) return ui::IDCANCEL;
    return answer;
}

bool QtResponder::FileDialog(ui::FileDialogRequest& request)
{
    const QString title = qt_text(request.title);
    const QString filter = qt_filter(request.filter);
    QString path = request.open ? QFileDialog::getOpenFileName(nullptr, title, qt_text(request.fileName), filter)
                                : QFileDialog::getSaveFileName(nullptr, title, qt_text(request.fileName), filter);
    if (path.isEmpty()) return false;
    if (!request.open && !request.defaultExtension.empty() && QFileInfo(path).suffix().isEmpty())
        path += "." + qt_text(request.defaultExtension);
    request.fileName = path.toStdString();
    return true;
}

namespace {

std::vector<DialogDecorator>& decorators()
{
    static std::vector<DialogDecorator> list;
    return list;
}

}  // namespace

void add_dialog_decorator(DialogDecorator decorator) { decorators().push_back(std::move(decorator)); }

int QtResponder::DoModal(ui::CDialog& dialog)
{
    dialog.OnInitDialog();
    DialogView view(dialog);
    for (const DialogDecorator& decorate : decorators()) decorate(dialog, view);
    view.exec();
    return dialog.Ended() ? dialog.Result() : ui::IDCANCEL;
}
