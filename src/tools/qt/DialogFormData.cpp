/*
 * Runs the dialog for the form data kept in a FormStore: the list of sections on top, the items of
 * the current section below, then the auto-submit and encrypt switches and the action buttons. Any
 * change of the current section refills the item list through fillItems, and most actions write
 * straight into the store and then refresh or patch the lists. The hooks supply the sealing state,
 * the older letter decoding, the master-password change, deleting everything and opening an
 * address. The encrypt switch is never written here; the caller reads it back through encrypt()
 * after the dialog closes.
 */
#include "tools/qt/DialogFormData.h"

#include "frame/qt/DialogButtons.h"
#include "frame/qt/DialogInput.h"
#include "frame/qt/DialogPassword.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "tools/FormStore.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tarnel {

namespace {

// Passes the explicit length, so the whole std::string is decoded as UTF-8 even if it holds zero
// bytes.
QString fromUtf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Builds a push button tagged with its control id and object name; with autoDefault off, a focused
// button does not become the dialog's default and so is not pressed by Enter.
QPushButton* button(QWidget* parent, const char* text, int id, const char* name) {
    auto* b = withCtrlId(new QPushButton(QString::fromUtf8(text), parent), id);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

DialogFormData::DialogFormData(FormStore& store, bool encrypt, Hooks hooks, QWidget* parent)
    : QDialog(parent), store_(store), hooks_(std::move(hooks)) {
    setWindowTitle(QStringLiteral("设置表单数据"));
    resize(560, 460);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(withCtrlId(new QLabel(QStringLiteral("表单地址:"), this), 2000));
    sections_ = withCtrlId(new QTreeWidget(this), 1048);
    sections_->setObjectName(QStringLiteral("forms"));
    sections_->setHeaderLabels({LangString(str::kColumnAddress)});
    sections_->setRootIsDecorated(false);
    sections_->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(sections_, 1);
    layout->addWidget(withCtrlId(
        new QLabel(QStringLiteral("表单项目(有关项目数据值的涵义, 请参看帮助文档):"), this), 2001));
    items_ = withCtrlId(new QTreeWidget(this), 1049);
    items_->setObjectName(QStringLiteral("items"));
    items_->setHeaderLabels({LangString(str::kColumnName), LangString(str::kColumnData)});
    items_->setRootIsDecorated(false);
    items_->setColumnWidth(0, 140);
    layout->addWidget(items_, 1);

    autoSubmit_ = withCtrlId(new QCheckBox(QStringLiteral("自动提交表单(&S)"), this), 1203);
    autoSubmit_->setObjectName(QStringLiteral("autoSubmit"));
    encrypt_ = withCtrlId(new QCheckBox(QStringLiteral("保存表单时加密所有表单数据(&N)"), this), 1222);
    encrypt_->setObjectName(QStringLiteral("encrypt"));
    // Only sets the starting state; the caller compares encrypt() against this value to see
    // whether it changed.
    encrypt_->setChecked(encrypt);
    layout->addWidget(autoSubmit_);
    layout->addWidget(encrypt_);

    auto* grid = new QGridLayout;
    QPushButton* del = button(this, "删除表单(&D)", 1309, "deleteForm");
    QPushButton* delAll = button(this, "删除所有表单(&A)", 1310, "deleteAll");
    QPushButton* fillPwd = button(this, "填表密码(&P)...", 1312, "fillPassword");
    QPushButton* master = button(this, "设置密码(&M)...", 1311, "masterPassword");
    QPushButton* edit = button(this, "编辑数据(&E)", 1308, "editItem");
    grid->addWidget(del, 0, 0);
    grid->addWidget(delAll, 0, 1);
    grid->addWidget(edit, 0, 2);
    grid->addWidget(fillPwd, 1, 0);
    grid->addWidget(master, 1, 1);
    layout->addLayout(grid);
    layout->addWidget(makeOkCancelButtons(this));

    // Fires for every change of the current section, including the one fillSections makes with
    // setCurrentItem, so the item list always follows the selection.
    connect(sections_, &QTreeWidget::currentItemChanged, this, [this] { fillItems(); });
    connect(sections_, &QTreeWidget::itemDoubleClicked, this, [this] { openSection(); });
    connect(items_, &QTreeWidget::itemDoubleClicked, this, [this] { editItem(); });
    // Uses clicked rather than toggled so the setChecked in fillItems does not write the shown
    // state back into the store; with no section chosen nothing is written.
    connect(autoSubmit_, &QCheckBox::clicked, this, [this](bool on) {
        const QString section = currentSection();
        if (!section.isEmpty())
            store_.setAutoSubmit(section.toStdString(), on);
    });
    connect(del, &QPushButton::clicked, this, [this] { deleteSection(); });
    connect(delAll, &QPushButton::clicked, this, [this] { deleteAll(); });
    connect(edit, &QPushButton::clicked, this, [this] { editItem(); });
    connect(fillPwd, &QPushButton::clicked, this, [this] { setFillPassword(); });
    connect(master, &QPushButton::clicked, this, [this] { setMasterPassword(); });

    TranslateDialog(this, "DialogFormData");
    // Starts with the first section selected, if there is any.
    fillSections(0);
}

bool DialogFormData::encrypt() const {
    return encrypt_->isChecked();
}

// An empty string means no section is chosen; every action below checks for it and does nothing.
QString DialogFormData::currentSection() const {
    const QTreeWidgetItem* item = sections_->currentItem();
    return item ? item->text(0) : QString();
}

// Rebuilds the section list from the store and selects the row at select, clamped to the list:
// with 5 sections, deleting row 4 leaves 4 and select 4 becomes row 3, the new last; deleting row
// 2 selects the section that moved up into row 2.
void DialogFormData::fillSections(int select) {
    sections_->clear();
    for (const std::string& s : store_.sections())
        new QTreeWidgetItem(sections_, {fromUtf8(s)});
    const int count = sections_->topLevelItemCount();
    if (count > 0) {
        QTreeWidgetItem* item = sections_->topLevelItem(std::clamp(select, 0, count - 1));
        sections_->setCurrentItem(item);
        sections_->scrollToItem(item);
    }
    // Called again explicitly because, when the list is empty, no current-item change fires and
    // the old items would stay.
    fillItems();
}

void DialogFormData::fillItems() {
    items_->clear();
    const QString section = currentSection();
    // The switch shows the stored auto-submit of the section and is cleared when there is no
    // section.
    autoSubmit_->setChecked(!section.isEmpty() && store_.autoSubmit(section.toStdString()));
    if (section.isEmpty())
        return;
    // Each row keeps the item key in column 0 and its readability in column 1 as user data;
    // editItem reads both back. An unreadable value shows a placeholder instead of its text.
    for (const FormStore::Item& i : store_.items(section.toStdString(), hooks_.legacyLetters())) {
        auto* row = new QTreeWidgetItem(
            items_,
            {fromUtf8(i.name), i.readable ? fromUtf8(i.value) : LangString(str::kFormValueUnreadable)});
        row->setData(0, Qt::UserRole, fromUtf8(i.key));
        row->setData(1, Qt::UserRole, i.readable);
    }
}

void DialogFormData::deleteSection() {
    // The row is taken before deleting so fillSections can select the section now in the same
    // place.
    const int row = sections_->indexOfTopLevelItem(sections_->currentItem());
    if (row < 0)
        return;
    store_.deleteSection(currentSection().toStdString());
    fillSections(row);
    sections_->setFocus();
}

// Asks first; the clearing is done by the hook, and both lists are emptied without reading the
// store again, also when no hook is set.
void DialogFormData::deleteAll() {
    if (LangMessageBox(this, str::kAskDeleteAllForms, QMessageBox::Yes | QMessageBox::No,
                       QMessageBox::Question) != QMessageBox::Yes)
        return;
    if (hooks_.deleteAll)
        hooks_.deleteAll();
    sections_->clear();
    items_->clear();
}

void DialogFormData::editItem() {
    QTreeWidgetItem* item = items_->currentItem();
    const QString section = currentSection();
    if (!item || section.isEmpty())
        return;
    // An unreadable value starts the edit box empty, so the placeholder text is never offered or
    // saved as the value.
    const QString shown = item->data(1, Qt::UserRole).toBool() ? item->text(1) : QString();
    const auto text =
        DialogInput::ask(this, LangString(str::kPromptFormData), shown, DialogInput::Mode::Text);
    if (!text)
        return;
    const std::string key = item->data(0, Qt::UserRole).toString().toStdString();
    // The value is stored under the key saved in the row, sealed or not by the current sealing
    // state; on failure the row keeps its old text.
    if (!store_.setItem(section.toStdString(), key, text->toStdString(), hooks_.sealing())) {
        LangMessageBox(this, str::kFormNotSaved, QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // The row is patched in place and marked readable, since its text is now the value itself.
    item->setText(1, *text);
    item->setData(1, Qt::UserRole, true);
}

// Sets the fill password of the current section; cancelling the prompt changes nothing.
void DialogFormData::setFillPassword() {
    const QString section = currentSection();
    if (section.isEmpty())
        return;
    const auto typed = DialogPassword::ask(this, LangString(str::kFormFillPasswordPrompt), false);
    if (typed && !store_.setFillPassword(section.toStdString(), typed->password.toStdString()))
        LangMessageBox(this, str::kFormNotSaved, QMessageBox::Ok, QMessageBox::Warning);
}

// The items are reread whether or not the change was kept, since values can be sealed or become
// readable with the new password.
void DialogFormData::setMasterPassword() {
    const auto typed = DialogPassword::ask(this, LangString(str::kFormNewMasterPrompt), false);
    if (!typed)
        return;
    if (!hooks_.setMasterPassword(typed->password))
        LangMessageBox(this, str::kFormNotSaved, QMessageBox::Ok, QMessageBox::Warning);
    fillItems();
}

// Shows the section name in an address editor; the text as edited, not the section itself, is
// passed to the open hook.
void DialogFormData::openSection() {
    const QString section = currentSection();
    if (section.isEmpty())
        return;
    const auto text =
        DialogInput::ask(this, LangString(str::kColumnAddress), section, DialogInput::Mode::Address);
    if (text && hooks_.open)
        hooks_.open(*text);
}

} // namespace tarnel
