/*
 * Edits a tool bar layout in two lists, each row carrying its command number under kIdRole. fill
 * lays out both lists from a button list. add moves a button from the left list to the right and
 * remove moves it back, while the separator row on the left is copied and never moved. move
 * reorders the right list. buttons() reads the right list back in the form ToolBarLayout::parse
 * gives, and textLabels() reads the combo box.
 */
#include "chrome/qt/DialogCustomize.h"

#include "chrome/ToolBarLayout.h"
#include "frame/qt/DialogButtons.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnel {

namespace {
constexpr int kIdRole = Qt::UserRole;
} // namespace

DialogCustomize::DialogCustomize(const std::vector<int>& buttons, bool textLabels, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("自定义工具栏"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(withCtrlId(new QLabel(QStringLiteral("可用工具栏按钮(&V):"), this), 1500), 0, 0);
    grid->addWidget(withCtrlId(new QLabel(QStringLiteral("当前工具栏按钮(&T):"), this), 1501), 0, 2);
    available_ = new QListWidget(this);
    available_->setObjectName(QStringLiteral("available"));
    current_ = new QListWidget(this);
    current_->setObjectName(QStringLiteral("current"));
    grid->addWidget(available_, 1, 0);
    grid->addWidget(current_, 1, 2);

    auto* middle = new QVBoxLayout;
    auto button = [this, middle](int ctrlId, const char* text, const char* name) {
        auto* b = withCtrlId(new QPushButton(QString::fromUtf8(text), this), ctrlId);
        b->setObjectName(QString::fromLatin1(name));
        // Keeps Enter from pressing whichever of these buttons has the focus.
        b->setAutoDefault(false);
        middle->addWidget(b);
        return b;
    };
    connect(button(1502, "添加(&A) ->", "add"), &QPushButton::clicked, this, &DialogCustomize::add);
    connect(button(1503, "<- 删除(&R)", "remove"), &QPushButton::clicked, this, &DialogCustomize::remove);
    middle->addSpacing(12);
    connect(button(1504, "上移(&U)", "up"), &QPushButton::clicked, this, [this] { move(-1); });
    connect(button(1505, "下移(&D)", "down"), &QPushButton::clicked, this, [this] { move(1); });
    middle->addSpacing(12);
    // Reset gives the default bar but leaves the text option as it is.
    connect(button(1506, "重置(&E)", "reset"), &QPushButton::clicked, this,
            [this] { fill(ToolBarLayout::defaults()); });
    middle->addStretch(1);
    grid->addLayout(middle, 1, 1);

    auto* textRow = new QHBoxLayout;
    textRow->addWidget(withCtrlId(new QLabel(QStringLiteral("文字选项(&X):"), this), 1507));
    text_ = withCtrlId(new QComboBox(this), 1508);
    text_->setObjectName(QStringLiteral("textOptions"));
    text_->addItems({QStringLiteral("无文字标签"), QStringLiteral("显示文字标签")});
    // Index 1 is the second item, the one for showing text labels; textLabels() reads the same
    // index.
    text_->setCurrentIndex(textLabels ? 1 : 0);
    textRow->addWidget(text_, 1);
    grid->addLayout(textRow, 2, 0, 1, 3);
    grid->addWidget(makeOkCancelButtons(this), 3, 0, 1, 3);

    connect(available_, &QListWidget::itemDoubleClicked, this, &DialogCustomize::add);
    connect(current_, &QListWidget::itemDoubleClicked, this, &DialogCustomize::remove);
    fill(buttons);
    TranslateDialog(this, "DialogCustomize");
}

QListWidgetItem* DialogCustomize::makeItem(int id) const {
    auto* item = new QListWidgetItem(id == ToolBarLayout::kSeparator ? LangString(str::kToolbarSeparator)
                                                                     : CommandButtonText(id));
    item->setData(kIdRole, id);
    return item;
}

void DialogCustomize::fill(const std::vector<int>& buttons) {
    available_->clear();
    current_->clear();
    // The separator is always on offer: the bar may hold any number of them.
    available_->addItem(makeItem(ToolBarLayout::kSeparator));
    for (int id : ToolBarLayout::unused(buttons))
        available_->addItem(makeItem(id));
    for (int id : buttons)
        current_->addItem(makeItem(id));
    // The separator, first in the left list, starts selected. remove counts on it being row 0 when
    // it puts a button back.
    available_->setCurrentRow(0);
    current_->setCurrentRow(0);
}

void DialogCustomize::add() {
    QListWidgetItem* picked = available_->currentItem();
    if (!picked)
        return;
    const int id = picked->data(kIdRole).toInt();
    // The new row goes just below the selected one, or at the end when nothing is selected. With
    // row 2 selected, the button becomes row 3 and is selected in turn.
    const int at = current_->currentRow() < 0 ? current_->count() : current_->currentRow() + 1;
    current_->insertItem(at, makeItem(id));
    current_->setCurrentRow(at);
    // takeItem hands the row over, so it is deleted. A separator stays on the left to be added
    // again.
    if (id != ToolBarLayout::kSeparator)
        delete available_->takeItem(available_->row(picked));
}

void DialogCustomize::remove() {
    const int row = current_->currentRow();
    if (row < 0)
        return;
    const int id = current_->item(row)->data(kIdRole).toInt();
    delete current_->takeItem(row);
    if (id != ToolBarLayout::kSeparator) {
        // Back in its catalogue place among the unused buttons.
        std::vector<int> held = buttons();
        const std::vector<int> unused = ToolBarLayout::unused(held);
        const auto at = std::find(unused.begin(), unused.end(), id) - unused.begin();
        // The + 1 steps over the separator row. Example: if Stop and Options are unused after
        // Options is removed, Options is at index 1 of unused and goes in at row 2, below the
        // separator and Stop.
        available_->insertItem(static_cast<int>(at) + 1, makeItem(id));
    }
}

void DialogCustomize::move(int step) {
    const int row = current_->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= current_->count())
        return;
    // The same item is taken and put back, so its text and number go with it. The first row cannot
    // go up, and the last cannot go down.
    QListWidgetItem* item = current_->takeItem(row);
    current_->insertItem(to, item);
    current_->setCurrentRow(to);
}

std::vector<int> DialogCustomize::buttons() const {
    std::vector<int> out;
    // Rows are read in order. A right list holding only separators comes back as the default bar,
    // since "0,0" names no button but is not blank; an empty list comes back empty.
    for (int i = 0; i < current_->count(); ++i)
        out.push_back(current_->item(i)->data(kIdRole).toInt());
    // Separators at the ends or side by side mean nothing on the bar.
    return ToolBarLayout::parse(ToolBarLayout::format(out));
}

bool DialogCustomize::textLabels() const {
    return text_->currentIndex() == 1;
}

} // namespace tarnel
