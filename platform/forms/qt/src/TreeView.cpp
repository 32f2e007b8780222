#include "TreeView.h"

#include "kavri/forms/Dump.h"
#include "kavri/forms/ListControl.h"
#include "kavri/host/ModelObject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace Kavri::Cam::UI::QtView {
namespace {
using nlohmann::json;

QString Q(const CString& text) { return QString::fromStdString(text.ToUtf8()); }
std::string S(const QString& text) { return text.toStdString(); }

// Calls back when the widget takes the keyboard focus.
class FocusFilter : public QObject {
public:
    FocusFilter(QObject* parent, std::function<void()> callback) : QObject(parent), callback_(std::move(callback)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) callback_();
        return false;
    }

private:
    std::function<void()> callback_;
};

QBoxLayout* Box(QWidget* widget, bool horizontal) {
    QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(widget)) : new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// A padlock drawn here, shut or open, so the lock needs no icon file.
QIcon PadlockIcon(bool shut) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 1.6));
    // The shackle: an arch over the body, lifted off its right post when open.
    QPainterPath shackle;
    shackle.moveTo(4.5, 8);
    shackle.lineTo(4.5, 5);
    shackle.arcTo(QRectF(4.5, 1.5, 7, 7), 180, -180);
    shackle.lineTo(11.5, shut ? 8 : 5.5);
    painter.translate(0, shut ? 0 : -1.5);
    painter.drawPath(shackle);
    painter.resetTransform();
    painter.setBrush(QColor(shut ? 90 : 150, shut ? 90 : 150, shut ? 90 : 150));
    painter.drawRect(QRectF(2.5, 8, 11, 7));
    return QIcon(pixmap);
}

std::string ObjectName(const Kavri::Cam::GenericObjectInfo& info) { return info.object ? info.object->GetName().ToUtf8() : std::string(); }

std::string NumericDisplay(const kvpf::NumericInputControl& input) {
    // The view shows what the model's view dump names "display".
    return kvpf::DumpControl(input, kvpf::DumpOptions{true, {}}).value("display", std::string());
}

Qt::CheckState QtCheck(kvpf::CheckState s) {
    switch (s) {
    case kvpf::CheckState::Checked: return Qt::Checked;
    case kvpf::CheckState::Unchecked: return Qt::Unchecked;
    default: return Qt::PartiallyChecked;
    }
}

int ModelCheck(Qt::CheckState s) {
    switch (s) {
    case Qt::Checked: return static_cast<int>(kvpf::CheckState::Checked);
    case Qt::Unchecked: return static_cast<int>(kvpf::CheckState::Unchecked);
    default: return static_cast<int>(kvpf::CheckState::Indeterminate);
    }
}

// Where a control's label is drawn other than beside it: a page of a tab
// control names its tab, and a toggle drawn as a push button carries it.
bool LabelDrawnElsewhere(const kvpf::BaseControl& control) {
    if (dynamic_cast<const kvpf::TabControl*>(control.GetParent())) return true;
    const auto* toggle = dynamic_cast<const kvpf::ToggleControl*>(&control);
    return toggle && toggle->IsButtonStyle();
}

constexpr int kRowRole = Qt::UserRole;
constexpr int kHasCheckRole = Qt::UserRole + 1;
}  // namespace

TreeView::TreeView(kvpf::BaseControl& root, ScriptedUser& user, QWidget* parent) : root_(root), user_(user) {
    rootWidget_ = Build(root_, parent);
    root_.AddObserver(this);
}

TreeView::~TreeView() { root_.RemoveObserver(this); }

QWidget* TreeView::GetWidget() const { return rootWidget_; }

void TreeView::Act(kvpf::BaseControl* control, const std::string& what, const std::function<void()>& operation) {
    const std::string error = user_.Try(what, operation);
    if (!error.empty()) std::cerr << "refused: " << error << "\n";
    auto it = entries_.find(control);
    if (it != entries_.end()) Sync(*control, it->second);
}

void TreeView::FocusOn(QWidget* widget, kvpf::BaseControl* control) {
    widget->installEventFilter(new FocusFilter(widget, [this, control] {
        if (!control->HasFocus()) Act(control, "focus " + control->GetPath(), [this, control] { user_.Focus(*control); });
    }));
}

QWidget* TreeView::Build(kvpf::BaseControl& control, QWidget* parent) {
    Entry& e = entries_[&control];
    e = Entry();
    // Made inside its parent: a widget without one would open a window of its own when shown.
    e.container = new QWidget(parent);
    e.container->setObjectName(Q(control.GetName()));
    e.container->setProperty("kvKind", control.GetKindName());
    QVBoxLayout* outer = new QVBoxLayout(e.container);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget* row = new QWidget(e.container);
    QBoxLayout* rowLayout = Box(row, true);
    e.label = new QLabel(row);
    e.label->setMinimumWidth(control.GetMinLabelWidth() > 0 ? control.GetMinLabelWidth() : 0);
    rowLayout->addWidget(e.label);
    BuildKind(control, e);
    e.lock = new QToolButton(row);
    e.lock->setCheckable(true);
    e.lock->setIcon(PadlockIcon(true));
    rowLayout->addStretch(0);
    rowLayout->addWidget(e.lock);
    QObject::connect(e.lock, &QToolButton::clicked, [this, c = &control] {
        Act(c, "lock " + c->GetPath(), [this, c] { user_.Lock(*c); });
    });
    outer->addWidget(row);
    e.error = new QLabel(e.container);
    e.error->setStyleSheet(QStringLiteral("color: #b00020"));
    outer->addWidget(e.error);
    // The kinds that hold their children in their own widget set childArea in BuildKind.
    if (!e.childArea && !control.GetChildren().empty()) {
        e.childArea = new QWidget(e.container);
        e.childBox = Box(e.childArea, false);
    }
    if (e.childArea && e.childArea->parentWidget() == e.container) outer->addWidget(e.childArea);
    BuildChildren(control, e);  // map nodes stay where they are while the map grows
    Sync(control, e);
    return e.container;
}

void TreeView::BuildKind(kvpf::BaseControl& control, Entry& e) {
    QWidget* row = e.label->parentWidget();
    QBoxLayout* rowLayout = static_cast<QBoxLayout*>(row->layout());
    kvpf::BaseControl* c = &control;
    if (auto* input = dynamic_cast<kvpf::NumericInputControl*>(c)) {
        e.edit = new QLineEdit(row);
        rowLayout->addWidget(e.edit, 1);
        e.unit = new QLabel(row);
        rowLayout->addWidget(e.unit);
        for (int i = 0; i < input->GetAdditionalButtonCount(); ++i) {
            auto* b = new QToolButton(row);
            b->setObjectName(Q(input->GetAdditionalButton(i).id));
            rowLayout->addWidget(b);
            e.buttons.push_back(b);
            QObject::connect(b, &QToolButton::clicked, [this, input, i] {
                Act(input, "button " + input->GetPath(), [this, input, i] { user_.Button(*input, i); });
            });
        }
        QObject::connect(e.edit, &QLineEdit::editingFinished, [this, input, edit = e.edit] {
            const std::string text = S(edit->text());
            if (text == NumericDisplay(*input)) return;
            Act(input, "type " + input->GetPath(), [this, input, text] {
                if (text.empty())
                    user_.Clear(*input);
                else
                    user_.Type(*input, text);
            });
        });
        FocusOn(e.edit, input);
    } else if (auto* select = dynamic_cast<kvpf::SelectControl*>(c)) {
        e.combo = new QComboBox(row);
        e.combo->setModel(new QStandardItemModel(e.combo));
        rowLayout->addWidget(e.combo, 1);
        for (int i = 0; i < select->GetAdditionalButtonCount(); ++i) {
            auto* b = new QToolButton(row);
            b->setObjectName(Q(select->GetAdditionalButton(i).id));
            rowLayout->addWidget(b);
            e.buttons.push_back(b);
            QObject::connect(b, &QToolButton::clicked, [this, select, i] {
                Act(select, "button " + select->GetPath(), [this, select, i] { user_.Button(*select, i); });
            });
        }
        QObject::connect(e.combo, QOverload<int>::of(&QComboBox::activated), [this, select](int index) {
            Act(select, "select " + select->GetPath(), [this, select, index] { user_.SelectIndex(*select, index); });
        });
        FocusOn(e.combo, select);
    } else if (auto* toggle = dynamic_cast<kvpf::ToggleControl*>(c)) {
        if (toggle->IsButtonStyle()) {
            auto* b = new QPushButton(row);
            b->setCheckable(true);
            e.toggle = b;
        } else {
            e.toggle = new QCheckBox(row);
        }
        rowLayout->addWidget(e.toggle, 1);
        QObject::connect(e.toggle, &QAbstractButton::clicked, [this, toggle](bool on) {
            Act(toggle, "check " + toggle->GetPath(), [this, toggle, on] { user_.Check(*toggle, on); });
        });
    } else if (auto* color = dynamic_cast<kvpf::ColorSelectControl*>(c)) {
        e.push = new QPushButton(row);
        rowLayout->addWidget(e.push, 1);
        (void)color;
    } else if (auto* objects = dynamic_cast<kvpf::ObjectSelectControl*>(c)) {
        e.objects = new QListWidget(row);
        e.objects->setMaximumHeight(72);
        rowLayout->addWidget(e.objects, 1);
        FocusOn(e.objects, objects);
        if (!control.GetChildren().empty()) {
            e.childArea = new QWidget(e.container);
            e.childBox = Box(e.childArea, true);
        }
    } else if (auto* button = dynamic_cast<kvpf::ButtonControl*>(c)) {
        e.push = new QPushButton(row);
        rowLayout->addWidget(e.push, 1);
        QObject::connect(e.push, &QPushButton::clicked, [this, button] {
            Act(button, "click " + button->GetPath(), [this, button] { user_.Click(*button); });
        });
    } else if (dynamic_cast<kvpf::StaticTextControl*>(c)) {
        e.text = new QLabel(row);
        rowLayout->addWidget(e.text, 1);
    } else if (auto* frame = dynamic_cast<kvpf::FrameControl*>(c)) {
        e.group = new QGroupBox(row);
        rowLayout->addWidget(e.group, 1);
        e.childArea = e.group;
        e.childBox = Box(e.group, false);
        e.childBox->setContentsMargins(6, 6, 6, 6);
        QObject::connect(e.group, &QGroupBox::clicked, [this, frame](bool on) {
            Act(frame, "check " + frame->GetPath(), [this, frame, on] { user_.Check(*frame, on); });
        });
    } else if (auto* expander = dynamic_cast<kvpf::ExpanderControl*>(c)) {
        QWidget* body = new QWidget(row);
        QBoxLayout* bodyLayout = Box(body, false);
        e.expander = new QToolButton(body);
        e.expander->setCheckable(true);
        e.expander->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        e.expander->setArrowType(Qt::DownArrow);
        bodyLayout->addWidget(e.expander);
        e.childArea = new QWidget(body);
        e.childBox = Box(e.childArea, false);
        e.childBox->setContentsMargins(12, 0, 0, 0);
        bodyLayout->addWidget(e.childArea);
        rowLayout->addWidget(body, 1);
        QObject::connect(e.expander, &QToolButton::clicked, [this, expander] {
            Act(expander, "click " + expander->GetPath(), [this, expander] { user_.Click(*expander); });
        });
    } else if (auto* tab = dynamic_cast<kvpf::TabControl*>(c)) {
        e.tabs = new QTabWidget(row);
        rowLayout->addWidget(e.tabs, 1);
        QObject::connect(e.tabs, &QTabWidget::tabBarClicked, [this, tab](int index) {
            if (index != tab->GetCurrentTab()) Act(tab, "page " + tab->GetPath(), [this, tab, index] { user_.Page(*tab, index); });
        });
    } else if (dynamic_cast<kvpf::GridControl*>(c)) {
        e.childArea = new QWidget(row);
        e.childGrid = new QGridLayout(e.childArea);
        e.childGrid->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(e.childArea, 1);
    } else if (auto* list = dynamic_cast<kvpf::SimpleListControl*>(c)) {
        e.tree = new QTreeWidget(row);
        e.tree->setMinimumHeight(90);
        rowLayout->addWidget(e.tree, 1);
        FocusOn(e.tree, list);
        QObject::connect(e.tree, &QTreeWidget::itemClicked, [this, list](QTreeWidgetItem* item, int) {
            const int rowIndex = item->data(0, kRowRole).toInt();
            if (rowIndex != list->GetSelectedRow()) Act(list, "row " + list->GetPath(), [this, list, rowIndex] { user_.Row(*list, rowIndex); });
        });
        QObject::connect(e.tree, &QTreeWidget::itemChanged, [this, list](QTreeWidgetItem* item, int column) {
            const int rowIndex = item->data(0, kRowRole).toInt();
            const bool hasCheck = item->data(column, kHasCheckRole).toBool();
            const std::string value = hasCheck ? (item->checkState(column) == Qt::Checked ? "on" : "off") : S(item->text(column));
            Act(list, "cell " + list->GetPath(), [this, list, rowIndex, column, value] { user_.Cell(*list, rowIndex, column, value); });
        });
        if (!control.GetChildren().empty()) {
            e.childArea = new QWidget(e.container);
            e.childBox = Box(e.childArea, false);
        }
    } else if (auto* group = dynamic_cast<kvpf::GroupControl*>(c)) {
        e.childArea = new QWidget(row);
        e.childBox = Box(e.childArea, group->GetOrientation() == 1);
        rowLayout->addWidget(e.childArea, 1);
    } else if (dynamic_cast<kvpf::ToolbarControl*>(c)) {
        e.childArea = new QWidget(row);
        e.childBox = Box(e.childArea, true);
        rowLayout->addWidget(e.childArea, 1);
    }
}

void TreeView::BuildChildren(kvpf::BaseControl& control, Entry& e) {
    const auto* grid = dynamic_cast<const kvpf::GridControl*>(&control);
    for (const auto& child : control.GetChildren()) {
        Entry& parent = e;
        QWidget* slot = new QWidget(parent.tabs ? static_cast<QWidget*>(parent.tabs) : parent.childArea);
        QWidget* widget = Build(*child, slot);
        Box(slot, false)->addWidget(widget);
        if (!parent.tabs) {
            entries_[child.get()].slot = slot;
            ShowSlot(*child, slot);
        }
        parent.children.push_back(child.get());
        parent.slotWidgets.push_back(slot);
        std::pair<int, int> cell{-1, -1};
        int span = 1;
        if (grid)
            if (const kvpf::GridCell* c = grid->FindCell(child.get())) {
                cell = {c->GetRow(), c->GetColumn()};
                span = c->GetColumnSpan();
            }
        parent.cells.push_back(cell);
        parent.spans.push_back(span);
        if (parent.tabs) {
            parent.tabs->addTab(slot, Q(child->GetLabel()));
        } else if (parent.childGrid) {
            if (cell.first >= 0)
                parent.childGrid->addWidget(slot, cell.first, cell.second, 1, span);
            else
                parent.childGrid->addWidget(slot, parent.childGrid->rowCount(), 0);
        } else if (parent.childBox) {
            parent.childBox->addWidget(slot);
        }
    }
}

void TreeView::Sync(kvpf::BaseControl& control, Entry& e) {
    e.container->setHidden(!control.IsVisible());
    if (e.slot) ShowSlot(control, e.slot);
    e.container->setEnabled(control.IsEnabled());
    e.container->setToolTip(Q(control.GetHintText()));
    e.label->setText(Q(control.GetLabel()));
    e.label->setHidden(control.GetLabel().IsEmpty() || LabelDrawnElsewhere(control));
    e.error->setText(Q(control.GetErrorText()));
    e.error->setHidden(control.GetErrorText().IsEmpty());
    {
        QSignalBlocker quiet(e.lock);
        e.lock->setChecked(control.IsLocked());
        e.lock->setIcon(PadlockIcon(control.IsLocked()));
        e.lock->setToolTip(control.IsLocked() ? QStringLiteral("Locked: click to unlock") : QStringLiteral("Unlocked: click to lock"));
        e.lock->setHidden(!control.IsLockable());
    }
    SyncKind(control, e);
    SyncSlots(control, e);
}

void TreeView::SyncKind(kvpf::BaseControl& control, Entry& e) {
    kvpf::BaseControl* c = &control;
    auto syncButtons = [&](const kvpf::InputControlBase& input) {
        for (size_t i = 0; i < e.buttons.size() && static_cast<int>(i) < input.GetAdditionalButtonCount(); ++i) {
            const kvpf::AdditionalButton& b = input.GetAdditionalButton(static_cast<int>(i));
            e.buttons[i]->setHidden(!b.visible);
            e.buttons[i]->setEnabled(b.enabled);
            e.buttons[i]->setToolTip(Q(b.toolTip));
            e.buttons[i]->setText(Q(b.text));
            if (auto file = b.icon.ResolveFile()) e.buttons[i]->setIcon(QIcon(QString::fromStdString(file->string())));
            e.buttons[i]->setToolButtonStyle(b.text.IsEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        }
    };
    if (auto* input = dynamic_cast<kvpf::NumericInputControl*>(c)) {
        QSignalBlocker quiet(e.edit);
        e.edit->setText(QString::fromStdString(NumericDisplay(*input)));
        const CString unit = input->GetFakeUnit().IsEmpty() && input->GetUnit() ? CString(input->GetUnit()->GetSymbol())
                                                                                 : input->GetFakeUnit();
        e.unit->setText(Q(unit));
        e.unit->setHidden(unit.IsEmpty());
        syncButtons(*input);
    } else if (auto* select = dynamic_cast<kvpf::SelectControl*>(c)) {
        QSignalBlocker quiet(e.combo);
        auto* model = static_cast<QStandardItemModel*>(e.combo->model());
        model->clear();
        auto* view = qobject_cast<QListView*>(e.combo->view());
        for (int i = 0; i < select->GetItemCount(); ++i) {
            const kvpf::SelectItem& item = select->GetItem(i);
            auto* entry = new QStandardItem(Q(item.text));
            entry->setToolTip(Q(item.hint));
            if (!item.enabled) entry->setFlags(entry->flags() & ~Qt::ItemIsEnabled);
            model->appendRow(entry);
            if (view) view->setRowHidden(i, !item.visible);
        }
        e.combo->setCurrentIndex(select->GetIndex());
        syncButtons(*select);
    } else if (auto* toggle = dynamic_cast<kvpf::ToggleControl*>(c)) {
        QSignalBlocker quiet(e.toggle);
        e.toggle->setChecked(toggle->IsChecked());
        if (toggle->IsButtonStyle()) e.toggle->setText(Q(control.GetLabel()));
    } else if (auto* color = dynamic_cast<kvpf::ColorSelectControl*>(c)) {
        e.push->setProperty("kvColor", color->GetValue());
        const int v = color->GetValue();
        e.push->setText(QStringLiteral("#%1%2%3")
                            .arg(v & 0xFF, 2, 16, QLatin1Char('0'))
                            .arg((v >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                            .arg((v >> 16) & 0xFF, 2, 16, QLatin1Char('0')));
    } else if (auto* objects = dynamic_cast<kvpf::ObjectSelectControl*>(c)) {
        e.objects->clear();
        for (const auto& info : objects->GetObjects()) e.objects->addItem(QString::fromStdString(ObjectName(info)));
    } else if (auto* button = dynamic_cast<kvpf::ButtonControl*>(c)) {
        e.push->setText(Q(button->GetText()));
        if (button->GetMenu() && !e.push->menu()) {
            auto* menu = new QMenu(e.push);
            for (const kvpf::Menu::Item& item : button->GetMenu()->GetItems()) {
                QAction* action = menu->addAction(Q(item.text));
                QObject::connect(action, &QAction::triggered, [this, button, id = item.id] {
                    Act(button, "menu " + button->GetPath(), [this, button, id] { user_.MenuItem(*button, id); });
                });
            }
            e.push->setMenu(menu);
        }
    } else if (auto* text = dynamic_cast<kvpf::StaticTextControl*>(c)) {
        e.text->setText(Q(text->GetText()));
    } else if (auto* frame = dynamic_cast<kvpf::FrameControl*>(c)) {
        QSignalBlocker quiet(e.group);
        e.group->setTitle(Q(frame->GetHeaderText()));
        e.group->setCheckable(frame->GetCheckMode() == kvpf::ToolVisibility::Visible);
        if (e.group->isCheckable()) e.group->setChecked(frame->IsChecked());
        e.group->setProperty("kvUnchecked", !frame->IsChecked());
    } else if (auto* expander = dynamic_cast<kvpf::ExpanderControl*>(c)) {
        QSignalBlocker quiet(e.expander);
        e.expander->setText(Q(expander->GetHeaderText()));
        e.expander->setChecked(expander->IsExpanded());
        e.expander->setArrowType(expander->IsExpanded() ? Qt::DownArrow : Qt::RightArrow);
        e.childArea->setHidden(!expander->IsExpanded());
    } else if (auto* grid = dynamic_cast<kvpf::GridControl*>(c)) {
        e.childArea->setProperty("kvRows", grid->GetRowCount());
        e.childArea->setProperty("kvColumns", grid->GetColumnCount());
        // Width ratios as stretch factors: a column of ratio 0 keeps the width
        // of what it holds and the others share the rest (a column without a
        // ratio counts 1); without ratios the widgets' own sizes decide.
        const std::vector<double>& ratios = grid->GetWidthRatio();
        if (!ratios.empty())
            for (int i = 0; i < grid->GetColumnCount(); ++i) {
                const double ratio = static_cast<size_t>(i) < ratios.size() ? ratios[static_cast<size_t>(i)] : 1.0;
                e.childGrid->setColumnStretch(i, ratio > 0 ? std::max(1, static_cast<int>(std::lround(ratio * 100))) : 0);
            }
    } else if (auto* tab = dynamic_cast<kvpf::TabControl*>(c)) {
        QSignalBlocker quiet(e.tabs);
        for (size_t i = 0; i < e.children.size() && static_cast<int>(i) < e.tabs->count(); ++i)
            e.tabs->setTabText(static_cast<int>(i), Q(control.GetChildren()[i]->GetLabel()));
        e.tabs->setCurrentIndex(tab->GetCurrentTab());
    } else if (auto* list = dynamic_cast<kvpf::SimpleListControl*>(c)) {
        QSignalBlocker quiet(e.tree);
        e.tree->clear();
        e.tree->setColumnCount(list->GetColumnCount());
        QStringList headers;
        for (int i = 0; i < list->GetColumnCount(); ++i) headers << Q(list->GetColumn(i).header);
        e.tree->setHeaderLabels(headers);
        for (int i = 0; i < list->GetColumnCount(); ++i) e.tree->setColumnHidden(i, !list->GetColumn(i).visible);
        std::map<int64_t, QTreeWidgetItem*> byId;
        for (int r = 0; r < list->GetRowCount(); ++r) {
            const kvpf::ListRow& row = list->GetRow(r);
            QTreeWidgetItem* parent = row.parentId >= 0 && byId.count(row.parentId) ? byId[row.parentId] : nullptr;
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(e.tree);
            item->setData(0, kRowRole, r);
            for (int col = 0; col < static_cast<int>(row.cells.size()); ++col) {
                const kvpf::ListCell& cell = row.cells[static_cast<size_t>(col)];
                item->setText(col, Q(cell.text));
                if (cell.check) {
                    item->setData(col, kHasCheckRole, true);
                    item->setCheckState(col, QtCheck(*cell.check));
                }
            }
            if (list->IsEffectivelyEnabled()) item->setFlags(item->flags() | Qt::ItemIsEditable);
            if (row.id >= 0) byId[row.id] = item;
            if (r == list->GetSelectedRow()) e.tree->setCurrentItem(item);
        }
        e.tree->expandAll();
        if (list->GetSelectedRow() < 0) e.tree->setCurrentItem(nullptr);
        // Each column as wide as its header and its cells: no header cut short.
        for (int i = 0; i < list->GetColumnCount(); ++i)
            if (!e.tree->isColumnHidden(i)) e.tree->resizeColumnToContents(i);
    }
}

void TreeView::SyncSlots(kvpf::BaseControl&, Entry& e) {
    if (e.tabs) return;
    for (size_t i = 0; i < e.children.size(); ++i) {
        // A child whose entry is there is alive: a removed child leaves the map first.
        if (entries_.count(e.children[i])) ShowSlot(*e.children[i], e.slotWidgets[i]);
    }
}

void TreeView::ShowSlot(const kvpf::BaseControl& child, QWidget* slot) {
    kvpf::IControlSurface* surface = child.GetSurface();
    const int page = surface ? surface->GetCurrentHeaderPage() : -1;
    const int childPage = child.GetHeaderPage();
    slot->setHidden(!child.IsVisible() || (childPage >= 0 && childPage != page));
}

void TreeView::Forget(const kvpf::BaseControl* control) {
    auto it = entries_.find(control);
    if (it == entries_.end()) return;
    const std::vector<const kvpf::BaseControl*> children = it->second.children;
    entries_.erase(it);
    for (const kvpf::BaseControl* child : children) Forget(child);
}

void TreeView::OnControlChanged(kvpf::BaseControl& control) {
    auto it = entries_.find(&control);
    if (it != entries_.end()) Sync(control, it->second);
}

void TreeView::OnChildrenChanged(kvpf::BaseControl& container) {
    auto it = entries_.find(&container);
    if (it == entries_.end()) return;
    Entry& e = it->second;
    for (const kvpf::BaseControl* child : e.children) Forget(child);
    for (QWidget* slot : e.slotWidgets) delete slot;
    e.children.clear();
    e.slotWidgets.clear();
    e.cells.clear();
    e.spans.clear();
    if (!e.childArea) {
        // Children arrived at a control that had none when it was built.
        e.childArea = new QWidget(e.container);
        e.childBox = Box(e.childArea, false);
        static_cast<QBoxLayout*>(e.container->layout())->addWidget(e.childArea);
    }
    BuildChildren(container, e);
    Sync(container, entries_[&container]);
}

void TreeView::SyncAll() {
    root_.Visit([this](kvpf::BaseControl& c) {
        auto it = entries_.find(&c);
        if (it != entries_.end()) Sync(c, it->second);
        return true;
    });
}

nlohmann::json TreeView::List(bool boxes) const { return ListEntry(&root_, boxes); }

nlohmann::json TreeView::ListEntry(const kvpf::BaseControl* control, bool boxes) const {
    const Entry& e = entries_.at(control);
    json j;
    if (boxes && e.container->isVisibleTo(e.container->window())) {
        const QPoint at = e.container->mapTo(e.container->window(), QPoint(0, 0));
        j["box"] = {at.x(), at.y(), e.container->width(), e.container->height()};
    }
    j["kind"] = e.container->property("kvKind").toString().toStdString();
    if (!e.container->objectName().isEmpty()) j["name"] = S(e.container->objectName());
    j["visible"] = !e.container->isHidden();
    j["enabled"] = !e.container->testAttribute(Qt::WA_ForceDisabled);
    if (!e.label->text().isEmpty()) j["label"] = S(e.label->text());
    if (!e.container->toolTip().isEmpty()) j["hint"] = S(e.container->toolTip());
    if (!e.error->text().isEmpty()) j["error"] = S(e.error->text());
    if (!e.lock->isHidden() || e.lock->isChecked()) j["locked"] = e.lock->isChecked();
    auto listButtons = [&] {
        json buttons = json::array();
        for (QToolButton* b : e.buttons) {
            json entry{{"id", S(b->objectName())}, {"visible", !b->isHidden()}};
            if (!b->text().isEmpty()) entry["text"] = S(b->text());
            if (!b->toolTip().isEmpty()) entry["toolTip"] = S(b->toolTip());
            buttons.push_back(entry);
        }
        return buttons;
    };
    if (e.edit) {
        j["display"] = S(e.edit->text());
        if (!e.unit->isHidden()) j["unit"] = S(e.unit->text());
        if (!e.buttons.empty()) j["buttons"] = listButtons();
    } else if (e.combo) {
        j["index"] = e.combo->currentIndex();
        json items = json::array();
        auto* model = static_cast<QStandardItemModel*>(e.combo->model());
        auto* view = qobject_cast<QListView*>(e.combo->view());
        for (int i = 0; i < model->rowCount(); ++i) {
            json item{{"text", S(model->item(i)->text())}};
            if (view && view->isRowHidden(i)) item["hidden"] = true;
            if (!(model->item(i)->flags() & Qt::ItemIsEnabled)) item["disabled"] = true;
            items.push_back(item);
        }
        j["items"] = items;
        if (!e.buttons.empty()) j["buttons"] = listButtons();
    } else if (e.toggle) {
        j["checked"] = e.toggle->isChecked();
        if (qobject_cast<QPushButton*>(e.toggle)) j["buttonStyle"] = true;
        if (!e.toggle->text().isEmpty()) j["text"] = S(e.toggle->text());
    } else if (e.objects) {
        json objects = json::array();
        for (int i = 0; i < e.objects->count(); ++i) objects.push_back(S(e.objects->item(i)->text()));
        j["objects"] = objects;
    } else if (e.push && e.push->property("kvColor").isValid()) {
        j["color"] = e.push->property("kvColor").toInt();
    } else if (e.push) {
        if (!e.push->text().isEmpty()) j["text"] = S(e.push->text());
    } else if (e.text) {
        if (!e.text->text().isEmpty()) j["text"] = S(e.text->text());
    } else if (e.group) {
        if (!e.group->title().isEmpty()) j["header"] = S(e.group->title());
        const bool unchecked = e.group->property("kvUnchecked").toBool();
        if (e.group->isCheckable() || unchecked) {
            j["checkBox"] = e.group->isCheckable();
            j["checked"] = e.group->isCheckable() ? e.group->isChecked() : !unchecked;
        }
    } else if (e.expander) {
        if (!e.expander->text().isEmpty()) j["header"] = S(e.expander->text());
        j["expanded"] = e.expander->isChecked();
    } else if (e.tabs) {
        j["current"] = e.tabs->currentIndex();
        json tabs = json::array();
        for (int i = 0; i < e.tabs->count(); ++i) tabs.push_back(S(e.tabs->tabText(i)));
        j["tabs"] = tabs;
    } else if (e.childGrid) {
        // The grid's set-up: the largest cell reached is not the set-up, so it is kept on the widget.
        j["rows"] = e.childArea->property("kvRows").toInt();
        j["columns"] = e.childArea->property("kvColumns").toInt();
    } else if (e.tree) {
        json columns = json::array();
        for (int i = 0; i < e.tree->columnCount(); ++i) {
            json column{{"header", S(e.tree->headerItem()->text(i))}};
            if (e.tree->isColumnHidden(i)) column["hidden"] = true;
            columns.push_back(column);
        }
        j["columns"] = columns;
        std::vector<QTreeWidgetItem*> items;
        for (QTreeWidgetItemIterator it(e.tree); *it; ++it) items.push_back(*it);
        std::sort(items.begin(), items.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
            return a->data(0, kRowRole).toInt() < b->data(0, kRowRole).toInt();
        });
        json rows = json::array();
        for (QTreeWidgetItem* item : items) {
            json cells = json::array();
            for (int col = 0; col < e.tree->columnCount(); ++col) {
                if (item->data(col, kHasCheckRole).toBool())
                    cells.push_back({{"text", S(item->text(col))}, {"check", ModelCheck(item->checkState(col))}});
                else
                    cells.push_back(S(item->text(col)));
            }
            rows.push_back({{"cells", cells}});
        }
        j["rows"] = rows;
        j["selected"] = e.tree->currentItem() ? e.tree->currentItem()->data(0, kRowRole).toInt() : -1;
    }
    if (!e.children.empty()) {
        json children = json::array();
        for (size_t i = 0; i < e.children.size(); ++i) {
            json child = ListEntry(e.children[i], boxes);
            if (e.childGrid && e.cells[i].first >= 0) {
                child["cell"] = {e.cells[i].first, e.cells[i].second};
                if (e.spans[i] > 1) child["span"] = e.spans[i];
            }
            children.push_back(child);
        }
        j["children"] = children;
    }
    return j;
}

}  // namespace Kavri::Cam::UI::QtView
