/*
 * A dialog that lists each function key's text in a two-column tree. A key combo box and an
 * address field edit one row: update replaces the chosen row's text, and append adds an address
 * through ShortcutKeys::appendAddress. Edits stay in the tree until accept writes all eleven texts
 * and the browser-key flag to the settings store and file. Combo index, tree row and the row's
 * UserRole value all equal the key's position, so chosenRow indexes the tree directly.
 */
#include "input/qt/DialogKey.h"

#include "app/qt/TarnelApp.h"
#include "frame/qt/DialogButtons.h"
#include "input/ShortcutKeys.h"
#include "lang/qt/LangUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnel {

namespace {

void setCtrlId(QWidget* w, int id) {
    // Stores the id as a dynamic property, set on every widget before TranslateDialog runs at the
    // end of the constructor.
    w->setProperty("ctrlId", id);
}

} // namespace

DialogKey::DialogKey(CTarnelApp& app, QWidget* parent) : QDialog(parent), app_(app) {
    setWindowTitle(QStringLiteral("设置一键通"));
    setObjectName(QStringLiteral("DialogKey"));
    const SettingsStore& s = app_.settings();

    list_ = new QTreeWidget(this);
    setCtrlId(list_, 1040);
    list_->setRootIsDecorated(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setHeaderLabels({LangString(61310), LangString(61296)});
    list_->header()->resizeSection(0, 40);
    key_ = new QComboBox(this);
    setCtrlId(key_, 1041);
    // Row k and combo entry k are the same key, F(k+2), and the row's text comes from setting
    // kTextKeys[k].
    for (int k = 0; k < ShortcutKeys::kCount; ++k) {
        const QString name = QStringLiteral("F%1").arg(k + 2);
        auto* row = new QTreeWidgetItem(
            list_, {name, QString::fromStdString(s.text(ShortcutKeys::kTextKeys[static_cast<size_t>(k)]))});
        // The row keeps its key index, so rowChosen can set the combo box from a selection.
        row->setData(0, Qt::UserRole, k);
        key_->addItem(name);
    }
    // No key is chosen at first, so update and append do nothing until one is.
    key_->setCurrentIndex(-1);
    address_ = new QLineEdit(this);
    setCtrlId(address_, 1019);
    auto* addressLabel = new QLabel(QStringLiteral("地址:"), this);
    setCtrlId(addressLabel, 2000);
    auto* update = new QPushButton(QStringLiteral("更新(&U)"), this);
    setCtrlId(update, 1043);
    auto* append = new QPushButton(QStringLiteral("追加网址(&A)"), this);
    setCtrlId(append, 1044);
    ieKeys_ = new QCheckBox(QStringLiteral("使用IE的快捷键设置"), this);
    setCtrlId(ieKeys_, 1222);
    ieKeys_->setChecked(s.flag(SettingKey::UseIeKey));
    auto* hint = new QLabel(QStringLiteral("一个键可设置多个网址, 网址之间用 \"|\" 分隔."), this);
    setCtrlId(hint, 1356);
    hint->setWordWrap(true);

    auto* edit = new QGridLayout;
    edit->addWidget(key_, 0, 0);
    edit->addWidget(addressLabel, 0, 1);
    edit->addWidget(address_, 0, 2);
    edit->addWidget(update, 1, 1);
    edit->addWidget(append, 1, 2, Qt::AlignLeft);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(edit);
    layout->addWidget(ieKeys_);
    layout->addWidget(hint);
    layout->addWidget(makeOkCancelButtons(this));
    resize(520, 420);

    // activated fires only on the user's pick, so the setCurrentIndex calls in rowChosen do not
    // reach keyChosen.
    connect(key_, &QComboBox::activated, this, &DialogKey::keyChosen);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &DialogKey::rowChosen);
    connect(update, &QPushButton::clicked, this, &DialogKey::update);
    connect(append, &QPushButton::clicked, this, &DialogKey::append);
    TranslateDialog(this, "DialogKey");
}

void DialogKey::proposeAddress(const QString& url) {
    address_->setText(url);
    // Focus moves to the key box so the user next picks which key gets the address.
    key_->setFocus();
}

int DialogKey::chosenRow() const {
    return key_->currentIndex();
}

// The combo index is also the tree row, since both were filled in the same loop.
void DialogKey::keyChosen(int index) {
    // Choosing a key shows its text only when nothing is being typed.
    if (address_->text().isEmpty() && index >= 0)
        address_->setText(list_->topLevelItem(index)->text(1));
}

void DialogKey::rowChosen() {
    const QList<QTreeWidgetItem*> rows = list_->selectedItems();
    // Clearing the selection also clears the chosen key and the field.
    if (rows.isEmpty()) {
        key_->setCurrentIndex(-1);
        address_->clear();
        return;
    }
    key_->setCurrentIndex(rows.first()->data(0, Qt::UserRole).toInt());
    address_->setText(rows.first()->text(1));
}

void DialogKey::update() {
    if (chosenRow() < 0)
        return;
    // Replaces the row's whole text with the trimmed field, so an empty field clears the key's
    // text.
    list_->topLevelItem(chosenRow())->setText(1, address_->text().trimmed());
}

void DialogKey::append() {
    if (chosenRow() < 0)
        return;
    QTreeWidgetItem* row = list_->topLevelItem(chosenRow());
    // Goes through std::string so appendAddress's trimming and whole-piece duplicate check apply.
    // Appending "a.com" to "a.com | b.com" leaves the row as it is.
    row->setText(1, QString::fromStdString(ShortcutKeys::appendAddress(row->text(1).toStdString(),
                                                                       address_->text().toStdString())));
}

void DialogKey::accept() {
    SettingsStore& s = app_.settings();
    std::vector<SettingKey> changed;
    for (int k = 0; k < ShortcutKeys::kCount; ++k) {
        // Every key's text is written and listed as changed, edited or not.
        s.set(ShortcutKeys::kTextKeys[static_cast<size_t>(k)], list_->topLevelItem(k)->text(1).toStdString());
        changed.push_back(ShortcutKeys::kTextKeys[static_cast<size_t>(k)]);
    }
    // The flag is written and listed only when it differs from the stored value.
    if (ieKeys_->isChecked() != s.flag(SettingKey::UseIeKey)) {
        s.set(SettingKey::UseIeKey, ieKeys_->isChecked() ? 1 : 0);
        changed.push_back(SettingKey::UseIeKey);
    }
    // Writes the listed keys to the settings file before the dialog closes.
    s.write(app_.settingsFile(), changed);
    QDialog::accept();
}

} // namespace tarnel
