/*
 * Builds the open dialog and reads its answers back after exec. The two checkboxes start from the
 * caller's values, and the text comes back trimmed.
 */
#include "frame/qt/DialogOpen.h"

#include "frame/qt/DialogButtons.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tarnel {

DialogOpen::DialogOpen(bool openInNew, bool directOpenFile, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("打开"));
    auto* prompt = new QLabel(QStringLiteral("请输入网址或本地文件的路径, Tarnel 将为您打开它."), this);
    prompt->setProperty("ctrlId", 1200);
    prompt->setWordWrap(true);
    text_ = new QLineEdit(this);
    text_->setProperty("ctrlId", 1001);
    auto* browse = new QPushButton(QStringLiteral("浏览(&B)..."), this);
    browse->setProperty("ctrlId", 1002);
    connect(browse, &QPushButton::clicked, this, &DialogOpen::browse);
    openInNew_ = new QCheckBox(QStringLiteral("在新窗口中打开"), this);
    openInNew_->setProperty("ctrlId", 1201);
    openInNew_->setChecked(openInNew);
    directOpenFile_ = new QCheckBox(QStringLiteral("打开本地文件(不弹出本对话框)"), this);
    directOpenFile_->setProperty("ctrlId", 1202);
    directOpenFile_->setChecked(directOpenFile);
    auto* row = new QHBoxLayout;
    row->addWidget(text_, 1);
    row->addWidget(browse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(row);
    layout->addWidget(openInNew_);
    layout->addWidget(directOpenFile_);
    layout->addWidget(makeOkCancelButtons(this));
    // The width is fixed at 460, and the height is only as tall as the layout asks.
    resize(460, sizeHint().height());
    TranslateDialog(this, "DialogOpen");
}

QString DialogOpen::text() const {
    // Trimmed, so an address entered with surrounding spaces still opens; input of only spaces
    // comes back empty.
    return text_->text().trimmed();
}

bool DialogOpen::openInNew() const {
    return openInNew_->isChecked();
}

bool DialogOpen::directOpenFile() const {
    return directOpenFile_->isChecked();
}

void DialogOpen::browse() {
    const QString file =
        QFileDialog::getOpenFileName(this, QString(), QString(), LangString(str::kWebPageFilter));
    if (file.isEmpty())
        return;
    // The local path becomes a file URL, so the field holds an address either way; a cancelled
    // file dialog leaves the field untouched.
    text_->setText(QUrl::fromLocalFile(file).toString());
    // The chosen file opens at once when the user asked not to come back to this dialog.
    if (directOpenFile())
        accept();
}

} // namespace tarnel
