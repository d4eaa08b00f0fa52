/*
 * Builds a modal dialog from a Form: a title, a label, a line edit prefilled with the address, one
 * check box per Check in form order, and then OK and Cancel. ask shows the dialog and, on
 * acceptance, returns the edited address and the check states in that same order. confirmForm and
 * addToListForm are the two ready-made Forms.
 */
#include "filter/qt/PopupAddressDialog.h"

#include "frame/qt/DialogButtons.h"
#include "lang/qt/LangUi.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarnel {

PopupAddressDialog::PopupAddressDialog(const Form& form, const QString& address, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(form.title);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(form.label, this);
    label->setProperty("ctrlId", form.labelId);
    layout->addWidget(label);
    address_ = new QLineEdit(address, this);
    address_->setObjectName(QStringLiteral("address"));
    address_->setMinimumWidth(360);
    layout->addWidget(address_);
    for (const Check& c : form.checks) {
        auto* box = new QCheckBox(c.text, this);
        box->setChecked(c.checked);
        box->setProperty("ctrlId", c.ctrlId);
        checks_.push_back(box);
        layout->addWidget(box);
    }
    layout->addWidget(makeOkCancelButtons(this));
    TranslateDialog(this, form.languageSection);
}

PopupAddressDialog::Result PopupAddressDialog::result() const {
    // r.checks[i] is the state of form.checks[i], because checks_ was filled in form order.
    Result r{address_->text(), {}};
    for (QCheckBox* c : checks_)
        r.checks.push_back(c->isChecked());
    return r;
}

PopupAddressDialog::Form PopupAddressDialog::confirmForm() {
    // Result.checks[0] is "add to the list" and Result.checks[1] is "do not ask again"; both start
    // unchecked.
    return {QStringLiteral("确认过滤自动弹出窗口"),
            "DialogPopupConfirm",
            1001,
            QStringLiteral("自动弹出窗口:"),
            {{1002, QStringLiteral("添加到弹出窗口过滤列表(可使用通配符 *)"), false},
             {1003, QStringLiteral("不再显示该对话框"), false}}};
}

PopupAddressDialog::Form PopupAddressDialog::addToListForm() {
    // Only one box, and it starts checked, so Result.checks has exactly one element.
    return {QStringLiteral("确认"),
            "DialogAddToPopup",
            1001,
            QStringLiteral("将该地址添加到弹出窗口过滤列表(可使用通配符 *):"),
            {{1002, QStringLiteral("关闭该页面"), true}}};
}

std::optional<PopupAddressDialog::Result> PopupAddressDialog::ask(const Form& form, const QString& address,
                                                                  QWidget* parent) {
    PopupAddressDialog dlg(form, address, parent);
    // Cancel or closing the window gives nullopt, so a caller can tell it apart from an accepted
    // dialog with every box clear.
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.result();
}

} // namespace tarnel
