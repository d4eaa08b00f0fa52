/*
 * An options page that edits the mouse button actions and the gesture table in one list. The first
 * kFixedRows rows always stand for the kFixed settings in kFixed order, and the rows after them
 * are the gestures in table order. Each row keeps its command id in column 0's user data and shows
 * the command's text in column 1. load fills the list, apply writes the fixed rows back to the
 * settings, and commitExtra turns the remaining rows into a GestureTable and hands it to the
 * feature. remembered_ holds the selected row's index, kFixedRows while a new gesture is being
 * built, and -1 with nothing selected; onFixedRow uses it to refuse stroke edits on fixed rows.
 */
#include "input/qt/GestureProp.h"

#include "app/SettingsStore.h"
#include "frame/MenuLayout.h"
#include "input/qt/GestureFeature.h"
#include "lang/Lang.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnel {

namespace {

// Every row keeps its command id under this role on column 0, so the shown command text never has
// to be parsed back into an id.
constexpr int kCommandRole = Qt::UserRole;

struct FixedRow {
    int textId;
    SettingKey key;
};
// Row i of the list stands for kFixed[i]; apply and deleteRow depend on this order and on these
// rows staying at the top.
constexpr FixedRow kFixed[CGestureProp::kFixedRows] = {
    {61243, SettingKey::LButtonDown}, {61244, SettingKey::LDbClick},  {61245, SettingKey::MButtonDown},
    {61246, SettingKey::RButtonDown}, {61251, SettingKey::LeftRight}, {61254, SettingKey::RightLeft},
};

// Ids inside these three ranges are handled like a dynamic list entry: fillCommands stops listing
// the popup at the first one.
bool dynamicListCommand(int id) {
    return (id >= 24832 && id <= 25112) || (id >= 25344 && id <= 25599) || (id >= 30208 && id <= 30719);
}

// Prefers the active language's text for the popup at this path, otherwise the layout's own text.
// A two-character "\t" becomes a real tab, '&' markers are dropped and only the part before the
// first tab is kept, so "&File\tAlt+F" becomes "File".
QString popupText(const MenuLayout& popup, const std::vector<int>& path) {
    const auto translated = Lang::instance().menuPopupText("MenuMain", path);
    QString text = translated ? QString::fromStdString(*translated) : QString::fromUtf8(popup.displayText());
    text.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    text.remove(QLatin1Char('&'));
    return text.section(QLatin1Char('\t'), 0, 0);
}

// Every command of the main menu named by its popup path; a menu's dynamic list ends that popup.
void fillCommands(const MenuLayout& menu, std::vector<int>& path, const QString& prefix, QComboBox* combo) {
    // path holds the child index at each depth and is pushed and popped around every child, so it
    // names the current popup when a nested popup's text is looked up.
    for (size_t i = 0; i < menu.children.size(); ++i) {
        const MenuLayout& item = menu.children[i];
        path.push_back(static_cast<int>(i));
        if (item.kind == MenuLayout::Kind::Popup) {
            fillCommands(item, path, prefix + popupText(item, path) + QStringLiteral(" \\ "), combo);
        } else if (item.kind == MenuLayout::Kind::DynamicList ||
                   (item.kind == MenuLayout::Kind::Command && dynamicListCommand(item.id))) {
            // Pops before returning so the caller's path stays balanced; the items after a dynamic
            // list in the same popup are never listed.
            path.pop_back();
            return;
        } else if (item.kind == MenuLayout::Kind::Command) {
            combo->addItem(prefix + CommandName(item.id), item.id);
        }
        path.pop_back();
    }
}

} // namespace

CGestureProp::CGestureProp(GestureFeature& feature, QWidget* parent)
    : OptionsPage(parent), feature_(feature), directions_(GestureFeature::directionTexts()) {
    // Builds the list group first, then the edit group with the name field, the direction buttons,
    // the command box and the row buttons, and finally stacks both with the gesture-guide check
    // box.
    auto* listBox = withCtrlId(new QGroupBox(QStringLiteral("鼠标按键动作和手势"), this), 1304);
    list_ = withCtrlId(new QTreeWidget(listBox), 1258);
    list_->setObjectName(QStringLiteral("gestureList"));
    list_->setRootIsDecorated(false);
    list_->setColumnCount(2);
    list_->setHeaderLabels({LangString(str::kColumnName), LangString(61228)});
    list_->header()->resizeSection(0, 120);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->addWidget(list_);

    auto* editBox = withCtrlId(new QGroupBox(QStringLiteral("命令"), this), 1306);
    name_ = withCtrlId(new QLineEdit(editBox), 1257);
    name_->setObjectName(QStringLiteral("gestureName"));
    command_ = withCtrlId(new QComboBox(editBox), 1017);
    command_->setObjectName(QStringLiteral("gestureCommand"));
    // The commands' paths are long: the box stays narrow and its list shows them whole.
    command_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    command_->setMinimumContentsLength(16);
    // Command 0 comes first so a row can be set back to it; every other entry carries its command
    // id as item data for findData.
    command_->addItem(CommandName(0), 0);
    std::vector<int> path;
    fillCommands(mainMenuLayout(), path, QString(), command_);
    // Makes the drop-down list at least as wide as its widest entry while the closed box itself
    // stays narrow.
    command_->view()->setMinimumWidth(command_->view()->sizeHintForColumn(0));

    auto* strokes = new QHBoxLayout;
    // Button d adds directions_[d]; the same index picks the letter of "UDLR" for its object name.
    constexpr int kDirectionIds[4] = {1448, 1366, 1450, 1451};
    for (int d = 0; d < 4; ++d) {
        auto* b = withCtrlId(new QToolButton(editBox), kDirectionIds[d]);
        b->setObjectName(QStringLiteral("stroke%1").arg(QLatin1Char("UDLR"[d])));
        b->setText(QString::fromStdString(directions_[static_cast<size_t>(d)]));
        connect(b, &QToolButton::clicked, this, [this, d] { addStroke(d); });
        strokes->addWidget(b);
    }
    auto* undo = withCtrlId(new QToolButton(editBox), 1367);
    undo->setText(QStringLiteral("消"));
    connect(undo, &QToolButton::clicked, this, &CGestureProp::removeStroke);
    strokes->addWidget(undo);

    auto* insert = withCtrlId(new QPushButton(QStringLiteral("插入(&I)"), editBox), 1043);
    insert->setObjectName(QStringLiteral("gestureInsert"));
    connect(insert, &QPushButton::clicked, this, &CGestureProp::insertRow);
    auto* fresh = withCtrlId(new QPushButton(QStringLiteral("新建(&N)"), editBox), 1047);
    fresh->setObjectName(QStringLiteral("gestureNew"));
    connect(fresh, &QPushButton::clicked, this, &CGestureProp::newGesture);
    auto* remove = withCtrlId(new QPushButton(QStringLiteral("删除(&D)"), editBox), 1004);
    remove->setObjectName(QStringLiteral("gestureDelete"));
    connect(remove, &QPushButton::clicked, this, &CGestureProp::deleteRow);
    auto* spin = withCtrlId(new QWidget(editBox), 1032);
    auto* spinLayout = new QVBoxLayout(spin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    auto* up = new QToolButton(spin);
    up->setArrowType(Qt::UpArrow);
    up->setObjectName(QStringLiteral("gestureUp"));
    connect(up, &QToolButton::clicked, this, [this] { moveRow(-1); });
    auto* down = new QToolButton(spin);
    down->setArrowType(Qt::DownArrow);
    down->setObjectName(QStringLiteral("gestureDown"));
    connect(down, &QToolButton::clicked, this, [this] { moveRow(1); });
    spinLayout->addWidget(up);
    spinLayout->addWidget(down);

    auto* row1 = new QHBoxLayout;
    row1->addWidget(name_, 1);
    row1->addLayout(strokes);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(command_, 1);
    row2->addWidget(spin);
    auto* row3 = new QHBoxLayout;
    row3->addStretch(1);
    row3->addWidget(insert);
    row3->addWidget(fresh);
    row3->addWidget(remove);
    auto* editLayout = new QVBoxLayout(editBox);
    editLayout->addLayout(row1);
    editLayout->addLayout(row2);
    editLayout->addLayout(row3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listBox, 1);
    layout->addWidget(editBox);
    // addCheck ties this box to the ShowGesture setting, so the base class's load and apply handle
    // it.
    layout->addWidget(addCheck(1222, QStringLiteral("在状态栏显示鼠标手势向导"), SettingKey::ShowGesture));

    // Connected last so building the page fires no selection handling.
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &CGestureProp::rowSelected);
}

void CGestureProp::load(const SettingsStore& s) {
    // The base class handles the page's check boxes; the list is cleared so a reload does not
    // append a second copy of every row.
    OptionsPage::load(s);
    list_->clear();
    for (const FixedRow& f : kFixed)
        appendRow(LangString(f.textId), s.integer(f.key));
    for (const GestureEntry& e : feature_.table().entries)
        appendRow(QString::fromStdString(GestureTable::showLetters(e.gesture, directions_)), e.command);
    // Nothing is selected after a reload, so no row is remembered.
    remembered_ = -1;
}

void CGestureProp::apply(SettingsStore& s) {
    OptionsPage::apply(s);
    // Writes a fixed row only when its command differs from the stored value, so an unchanged page
    // leaves the settings untouched.
    for (int i = 0; i < kFixedRows; ++i) {
        const int command = list_->topLevelItem(i)->data(0, kCommandRole).toInt();
        if (s.integer(kFixed[i].key) != command)
            s.set(kFixed[i].key, command);
    }
}

void CGestureProp::commitExtra() {
    // Stores the table only when its entries differ from the feature's current ones, so an
    // unchanged page does not write the file again.
    GestureTable table = editedTable();
    if (table.entries != feature_.table().entries)
        feature_.storeTable(std::move(table));
}

GestureTable CGestureProp::editedTable() const {
    GestureTable table;
    for (int i = kFixedRows; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list_->topLevelItem(i);
        // The name column shows the language's direction texts, so it is read back into letters
        // with the same directions_.
        table.entries.push_back({GestureTable::readLetters(row->text(0).toStdString(), directions_),
                                 row->data(0, kCommandRole).toInt()});
    }
    return table;
}

QTreeWidgetItem* CGestureProp::appendRow(const QString& name, int command) {
    auto* row = new QTreeWidgetItem(list_);
    row->setText(0, name);
    setRowCommand(row, command);
    return row;
}

void CGestureProp::setRowCommand(QTreeWidgetItem* row, int command) {
    row->setData(0, kCommandRole, command);
    // Shows the combo's path-qualified text when the command is listed there; commands the combo
    // leaves out, such as those of dynamic lists, fall back to their plain name.
    const int at = command_->findData(command);
    row->setText(1, at >= 0 ? command_->itemText(at) : CommandName(command));
}

void CGestureProp::rowSelected() {
    const QList<QTreeWidgetItem*> rows = list_->selectedItems();
    if (rows.isEmpty()) {
        remembered_ = -1;
        name_->clear();
        command_->setCurrentIndex(-1);
        return;
    }
    // Column 1 holds the combo's own text for listed commands, so findText finds it; an unlisted
    // command leaves the box with no choice.
    remembered_ = list_->indexOfTopLevelItem(rows.front());
    name_->setText(rows.front()->text(0));
    command_->setCurrentIndex(command_->findText(rows.front()->text(1)));
}

void CGestureProp::newGesture() {
    list_->clearSelection();
    name_->clear();
    command_->setCurrentIndex(-1);
    // kFixedRows is outside the fixed range, so onFixedRow turns false and the direction buttons
    // edit the new name.
    remembered_ = kFixedRows;
}

void CGestureProp::addStroke(int letterIndex) {
    // Fixed rows are named by their button action, not by strokes, so their names are left alone.
    if (onFixedRow())
        return;
    const QString t = QString::fromStdString(directions_[static_cast<size_t>(letterIndex)]);
    const QString text = name_->text();
    // Eight strokes at most, and never the same stroke twice in a row.
    if (text.size() >= 8 * t.size() || text.endsWith(t))
        return;
    name_->setText(text + t);
}

void CGestureProp::removeStroke() {
    if (onFixedRow())
        return;
    QString text = name_->text();
    // Removes as many characters as the first direction text holds, e.g. one character when the
    // texts are single letters.
    text.chop(static_cast<int>(QString::fromStdString(directions_[0]).size()));
    name_->setText(text);
}

void CGestureProp::insertRow() {
    const QString name = name_->text();
    // Both a name and a chosen command are needed; with either missing the click does nothing.
    if (name.isEmpty() || command_->currentIndex() < 0)
        return;
    QTreeWidgetItem* row = nullptr;
    // A row of the same name, a fixed row included, gets the new command instead of a duplicate
    // row being added.
    for (int i = 0; i < list_->topLevelItemCount() && !row; ++i)
        if (list_->topLevelItem(i)->text(0) == name)
            row = list_->topLevelItem(i);
    if (!row)
        row = appendRow(name, 0);
    setRowCommand(row, command_->currentData().toInt());
    list_->setCurrentItem(row);
    list_->scrollToItem(row);
    list_->setFocus();
}

void CGestureProp::deleteRow() {
    QTreeWidgetItem* row = list_->currentItem();
    // The current item must also be selected; a current but unselected row is left alone.
    if (!row || !row->isSelected())
        return;
    const int at = list_->indexOfTopLevelItem(row);
    // A fixed row cannot go away: its command is set to 0 and the edit box is refreshed from it.
    if (at < kFixedRows) {
        setRowCommand(row, 0);
        rowSelected();
        return;
    }
    delete list_->takeTopLevelItem(at);
    // Selects the row now at the deleted position, or the last one when the deleted row was last:
    // deleting index 7 of 8 rows selects index 6. With only fixed rows left nothing is selected.
    if (list_->topLevelItemCount() > kFixedRows)
        list_->setCurrentItem(list_->topLevelItem(std::min(at, list_->topLevelItemCount() - 1)));
}

void CGestureProp::moveRow(int step) {
    QTreeWidgetItem* row = list_->currentItem();
    if (!row || !row->isSelected())
        return;
    const int at = list_->indexOfTopLevelItem(row);
    const int to = at + step;
    // Gesture rows never cross into the fixed rows: moving index 6 up gives 5, below kFixedRows,
    // so the move is refused.
    if (at < kFixedRows || to < kFixedRows || to >= list_->topLevelItemCount())
        return;
    // The same item is taken out and put back, so it keeps its text and command data;
    // setCurrentItem then selects it again.
    list_->takeTopLevelItem(at);
    list_->insertTopLevelItem(to, row);
    list_->setCurrentItem(row);
}

} // namespace tarnel
