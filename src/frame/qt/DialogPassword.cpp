/*
 * Builds the password dialog, and ask runs it modally. The prefilled password and the remember
 * state are set before exec, and the typed password with the box state come back only on OK.
 */
#include "frame/qt/DialogPassword.h"

#include "frame/qt/DialogButtons.h"

#include "lang/qt/LangUi.h"
#include <QDialogButtonBox>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnel {

DialogPassword::DialogPassword(const QString& prompt, bool offerRemember, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("输入密码"));
    auto* label = new QLabel(prompt, this);
    field_ = new QLineEdit(this);
    // Password echo hides every character, including a prefilled password.
    field_->setEchoMode(QLineEdit::Password);
    remember_ = withCtrlId(new QCheckBox(QStringLiteral("记住密码"), this), 2000);
    // When the box is not offered it is hidden, yet result still reads its checked state, which
    // then stays whatever setRemember gave it.
    remember_->setVisible(offerRemember);
    auto* buttons = makeOkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(field_);
    layout->addWidget(remember_);
    layout->addWidget(buttons);
    // Translation runs after every widget exists, so the language file can also reach the remember
    // box tagged with 2000.
    TranslateDialog(this, "DialogPassword");
}

void DialogPassword::setPassword(const QString& password) {
    field_->setText(password);
}
void DialogPassword::setRemember(bool remember) {
    remember_->setChecked(remember);
}

DialogPassword::Result DialogPassword::result() const {
    // The password is returned exactly as typed, not trimmed.
    return {field_->text(), remember_->isChecked()};
}

std::optional<DialogPassword::Result> DialogPassword::ask(QWidget* parent, const QString& prompt,
                                                          bool offerRemember, const QString& prefill,
                                                          bool remember) {
    DialogPassword dlg(prompt, offerRemember, parent);
    dlg.setPassword(prefill);
    dlg.setRemember(remember);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.result();
}

} // namespace tarnel
