/*
 * Edits the search-engine list, using the tree's rows as the working copy. The fields below the
 * tree load the current row's name, path and icon, and the buttons insert, update, delete or move
 * rows from those fields. engines() reads the rows back in order, including a value the dialog
 * keeps hidden in each row. OK first applies the fields to the current row, and the dialog stays
 * open if the placeholder check fails.
 */
#include "lists/qt/DialogSearch.h"

#include "frame/qt/DialogButtons.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnel {

namespace {

// Drops only trailing whitespace and keeps leading spaces, so "  a b  " becomes "  a b".
QString rightTrimmed(const QString& text) {
    int end = static_cast<int>(text.size());
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return text.left(end);
}

// The icon file dialog's filter: the string table's "text|pattern|text|pattern||" in the toolkit's form.
QString iconFilter() {
    // Empty pieces are skipped, so the trailing "||" adds nothing. Only the pieces at even
    // positions, the texts, are kept and joined with ";;". For example, "A|x|B|y||" gives "A;;B".
    const QStringList parts = LangString(str::kIconFileFilter).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i < parts.size(); i += 2)
        filters << parts[i];
    return filters.join(QStringLiteral(";;"));
}

} // namespace

// Fills the tree from the engine list in order. Insert, update and delete all act on the current
// row and the three fields.
DialogSearch::DialogSearch(const SearchEngineList& engines, std::filesystem::path programFolder,
                           QWidget* parent)
    : QDialog(parent), programFolder_(std::move(programFolder)) {
    setWindowTitle(QStringLiteral("设置搜索引擎"));
    list_ = withCtrlId(new QTreeWidget(this), 1129);
    list_->setObjectName(QStringLiteral("engineList"));
    list_->setRootIsDecorated(false);
    list_->setAllColumnsShowFocus(true);
    list_->setHeaderLabels(
        {LangString(str::kColumnName), LangString(str::kColumnEnginePath), LangString(str::kColumnIcon)});
    list_->header()->resizeSection(0, 120);
    list_->header()->resizeSection(1, 300);
    for (const SearchEngine& e : engines.engines())
        list_->addTopLevelItem(makeRow(e));

    name_ = withCtrlId(new QLineEdit(this), 1016);
    name_->setObjectName(QStringLiteral("engineName"));
    icon_ = withCtrlId(new QLineEdit(this), 1017);
    icon_->setObjectName(QStringLiteral("engineIcon"));
    path_ = withCtrlId(new QLineEdit(this), 1133);
    path_->setObjectName(QStringLiteral("enginePath"));
    auto* browse = withCtrlId(new QPushButton(QStringLiteral("..."), this), 1460);
    auto* insert = withCtrlId(new QPushButton(QStringLiteral("插入(&I)"), this), 1002);
    insert->setObjectName(QStringLiteral("engineInsert"));
    auto* update = withCtrlId(new QPushButton(QStringLiteral("更新(&U)"), this), 1043);
    update->setObjectName(QStringLiteral("engineUpdate"));
    auto* remove = withCtrlId(new QPushButton(QStringLiteral("删除(&D)"), this), 1004);
    remove->setObjectName(QStringLiteral("engineDelete"));
    auto* empty = withCtrlId(new QPushButton(QStringLiteral("清空(&C)"), this), 1044);
    auto* up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    up->setObjectName(QStringLiteral("engineUp"));
    auto* down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    down->setObjectName(QStringLiteral("engineDown"));

    auto* fields = new QGridLayout;
    fields->addWidget(withCtrlId(new QLabel(QStringLiteral("名称:"), this), 2000), 0, 0);
    fields->addWidget(name_, 0, 1);
    fields->addWidget(withCtrlId(new QLabel(QStringLiteral("图标:"), this), 2001), 0, 2);
    fields->addWidget(icon_, 0, 3);
    fields->addWidget(browse, 0, 4);
    fields->addWidget(withCtrlId(new QLabel(QStringLiteral("路径:"), this), 2002), 1, 0);
    fields->addWidget(path_, 1, 1, 1, 4);
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{insert, update, remove, empty})
        buttons->addWidget(w);
    buttons->addStretch(1);
    buttons->addWidget(up);
    buttons->addWidget(down);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(withCtrlId(
        new QLabel(QStringLiteral("提示: 1. 搜索引擎的路径中必须使用 %s或%u 来表示关键字."), this), 2003));
    layout->addWidget(withCtrlId(
        new QLabel(QStringLiteral("2. 您可以在路径中使用分隔符 | 来同时添加多个搜索路径."), this), 2004));
    layout->addWidget(
        withCtrlId(new QLabel(QStringLiteral("3. 如果您需要插入一个分隔符, 请设置名称为 --"), this), 2005));
    layout->addWidget(makeOkCancelButtons(this));
    resize(620, 440);

    // Moving the current row copies that row into the fields, and clears the fields when no row is
    // current.
    connect(list_, &QTreeWidget::currentItemChanged, this, &DialogSearch::rowChanged);
    connect(insert, &QPushButton::clicked, this, &DialogSearch::insertRow);
    connect(update, &QPushButton::clicked, this, &DialogSearch::updateRow);
    connect(remove, &QPushButton::clicked, this, &DialogSearch::removeRow);
    connect(empty, &QPushButton::clicked, this, &DialogSearch::emptyFields);
    connect(browse, &QPushButton::clicked, this, &DialogSearch::chooseIcon);
    connect(up, &QToolButton::clicked, this, [this] { moveRow(-1); });
    connect(down, &QToolButton::clicked, this, [this] { moveRow(1); });
    TranslateDialog(this, "DialogSearch");
}

// Column 0 carries the tick as a check box. The charset goes into Qt::UserRole on column 0 so that
// engines() can return it unchanged. The item has no parent until the caller adds it.
QTreeWidgetItem* DialogSearch::makeRow(const SearchEngine& e) {
    auto* row = new QTreeWidgetItem({QString::fromStdString(e.name), QString::fromStdString(e.templates),
                                     QString::fromStdString(e.icon)});
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, e.ticked ? Qt::Checked : Qt::Unchecked);
    // The dialog does not show the legacy set; the row keeps it.
    row->setData(0, Qt::UserRole, QString::fromStdString(e.charset));
    return row;
}

std::vector<SearchEngine> DialogSearch::engines() const {
    std::vector<SearchEngine> out;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list_->topLevelItem(i);
        // Reads the fields in the same places makeRow wrote them: tick, name, path and icon
        // columns, then the charset from UserRole.
        out.push_back({row->checkState(0) == Qt::Checked, row->text(0).toStdString(),
                       row->text(1).toStdString(), row->text(2).toStdString(),
                       row->data(0, Qt::UserRole).toString().toStdString()});
    }
    return out;
}

void DialogSearch::rowChanged() {
    if (QTreeWidgetItem* row = list_->currentItem()) {
        name_->setText(row->text(0));
        path_->setText(row->text(1));
        icon_->setText(row->text(2));
    } else {
        emptyFields();
    }
}

// Returns true, after a warning, when the path has neither %s nor %u. Separators named "--" skip
// the check. One placeholder anywhere passes, so "a|b%s" is accepted.
bool DialogSearch::placeholderMissing(const QString& name, const QString& path) {
    if (name.trimmed() == QLatin1String("--") || path.contains(QLatin1String("%s")) ||
        path.contains(QLatin1String("%u")))
        return false;
    LangMessageBox(this, str::kEngineNeedsPlaceholder, QMessageBox::Ok, QMessageBox::Warning);
    return true;
}

// The placeholder check sees the untrimmed text, while the duplicate check uses the trimmed name,
// exact and case-sensitive. Separators may repeat. A non-separator with an empty name or path is
// dropped without a message. New rows start unticked with no charset and go after the current row,
// or at the end when no row is current.
void DialogSearch::insertRow() {
    if (placeholderMissing(name_->text(), path_->text()))
        return;
    const QString name = name_->text().trimmed();
    const QString path = rightTrimmed(path_->text());
    const bool separator = name == QLatin1String("--");
    if (!separator && !list_->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive, 0).isEmpty()) {
        LangMessageBox(this, str::kNameExists, QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    if (!separator && (name.isEmpty() || path.isEmpty()))
        return;
    QTreeWidgetItem* row =
        makeRow({false, name.toStdString(), path.toStdString(), icon_->text().toStdString(), {}});
    QTreeWidgetItem* current = list_->currentItem();
    const int at = current ? list_->indexOfTopLevelItem(current) + 1 : list_->topLevelItemCount();
    list_->insertTopLevelItem(at, row);
    list_->setCurrentItem(row);
    list_->scrollToItem(row);
    emptyFields();
    list_->setFocus();
}

// Returns false only when the placeholder check fails. With no current row, an empty name, or a
// path under two characters on a non-separator, it changes nothing and returns true, so OK can
// still close the dialog.
bool DialogSearch::updateRow() {
    QTreeWidgetItem* row = list_->currentItem();
    if (!row)
        return true;
    const QString name = name_->text().trimmed();
    const QString path = rightTrimmed(path_->text());
    if (name.isEmpty() || (path.size() < 2 && name != QLatin1String("--")))
        return true;
    if (placeholderMissing(name, path))
        return false;
    row->setText(0, name);
    row->setText(1, path);
    row->setText(2, icon_->text());
    return true;
}

// Deleting the item takes it out of the tree. The same index, or the new last row, becomes
// current.
void DialogSearch::removeRow() {
    QTreeWidgetItem* row = list_->currentItem();
    if (!row)
        return;
    const int index = list_->indexOfTopLevelItem(row);
    delete row;
    if (const int count = list_->topLevelItemCount(); count > 0) {
        QTreeWidgetItem* next = list_->topLevelItem(std::min(index, count - 1));
        list_->setCurrentItem(next);
        list_->scrollToItem(next);
    }
    list_->setFocus();
}

// Taking the item out and inserting it again moves the same object, so its tick and hidden charset
// move with it.
void DialogSearch::moveRow(int step) {
    QTreeWidgetItem* row = list_->currentItem();
    if (!row)
        return;
    const int from = list_->indexOfTopLevelItem(row);
    const int to = from + step;
    if (to < 0 || to >= list_->topLevelItemCount())
        return;
    list_->takeTopLevelItem(from);
    list_->insertTopLevelItem(to, row);
    list_->setCurrentItem(row);
}

void DialogSearch::emptyFields() {
    name_->clear();
    icon_->clear();
    path_->clear();
}

// The browser starts in the program folder. Cancelling returns an empty name, which leaves the
// field as it was.
void DialogSearch::chooseIcon() {
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), QString::fromStdString(programFolder_.string()), iconFilter());
    if (!file.isEmpty())
        icon_->setText(file);
}

// Applies the fields to the current row before closing, even if Update was never pressed.
void DialogSearch::accept() {
    if (!updateRow())
        return;
    QDialog::accept();
}

} // namespace tarnel
