/*
 * Builds the language picker: one fixed row for the built-in texts, then one row per language
 * file. Each row holds, under Qt::UserRole, the value that choice() returns. The row matching the
 * stored choice starts selected, or the built-in row when none matches. A double-click or the OK
 * button accepts.
 */
#include "chrome/qt/DialogLanguage.h"

#include "lang/LanguageFolder.h"
#include "lang/qt/LangUi.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnel {

DialogLanguage::DialogLanguage(const std::vector<std::string>& files, const std::string& current,
                               QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("选择界面语言"));
    list_ = new QListWidget(this);
    list_->setProperty("ctrlId", kListId);
    // Each language is listed in its own words, so the built-in one stays Chinese in every language.
    auto* builtin = new QListWidgetItem(QStringLiteral("简体中文"), list_);
    // The empty string stands for the built-in texts, as in the stored setting.
    builtin->setData(Qt::UserRole, QString());
    list_->setCurrentItem(builtin);
    for (const std::string& file : files) {
        // Listed by the file's name without its extension ("English").
        const std::string shown = file.substr(0, file.size() - LanguageFolder::kExtension.size());
        auto* item = new QListWidgetItem(QString::fromStdString(shown), list_);
        item->setData(Qt::UserRole, QString::fromStdString(file));
        // A file row that matches current takes the selection from the built-in row.
        if (file == current)
            list_->setCurrentItem(item);
    }
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    ok->setProperty("ctrlId", 1);
    // Enter accepts the dialog.
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole)->setProperty("ctrlId", 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(300, 260);
    TranslateDialog(this, "DialogLanguage");
}

std::string DialogLanguage::choice() const {
    const QListWidgetItem* item = list_->currentItem();
    // With no row selected the result is "", the same as choosing the built-in texts.
    return item ? item->data(Qt::UserRole).toString().toStdString() : std::string();
}

} // namespace tarnel
