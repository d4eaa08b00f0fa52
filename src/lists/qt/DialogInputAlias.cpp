/*
 * Asks for one alias and its address in two line edits, each tagged with a "ctrlId" property. The
 * accessors return the text with leading blanks removed.
 */
#include "lists/qt/DialogInputAlias.h"

#include "frame/qt/DialogButtons.h"
#include "lang/qt/LangUi.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarnel {

namespace {

// Trailing blanks are kept: "  a b " becomes "a b ".
QString withoutLeadingBlanks(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i);
}

} // namespace

DialogInputAlias::DialogInputAlias(const QString& name, const QString& url, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("输入网址缩写"));
    name_ = new QLineEdit(name, this);
    name_->setProperty("ctrlId", 1049);
    url_ = new QLineEdit(url, this);
    url_->setProperty("ctrlId", 1048);
    auto* form = new QFormLayout;
    form->addRow(withCtrlId(new QLabel(QStringLiteral("缩写:"), this), 2000), name_);
    form->addRow(withCtrlId(new QLabel(QStringLiteral("地址:"), this), 2001), url_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(makeOkCancelButtons(this));
    // The width is fixed at 420 and the height comes from the laid-out controls, so the window
    // opens no taller than needed.
    resize(420, sizeHint().height());
    TranslateDialog(this, "DialogInputAlias");
}

// A field holding only blanks counts as empty here, because both accessors strip leading blanks
// first.
bool DialogInputAlias::filled() const {
    return !name().isEmpty() && !url().isEmpty();
}

QString DialogInputAlias::name() const {
    return withoutLeadingBlanks(name_->text());
}

QString DialogInputAlias::url() const {
    return withoutLeadingBlanks(url_->text());
}

} // namespace tarnel
