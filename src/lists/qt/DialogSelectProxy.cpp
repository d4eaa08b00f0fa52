/*
 * Shows the given proxy-server group names in an editable combo box, with a checkbox to clear the
 * group, and afterwards reads back what was chosen. position() maps the typed text to a list index
 * or -1, typedName() gives the same text trimmed, and clearGroup() reports the checkbox only when
 * it was offered.
 */
#include "lists/qt/DialogSelectProxy.h"

#include "frame/qt/DialogButtons.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarnel {

DialogSelectProxy::DialogSelectProxy(const std::vector<std::string>& groups, bool offerClear, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("输入代理分组名称"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(LangString(str::kProxyCategoryLabel), this));
    groups_ = withCtrlId(new QComboBox(this), 1119);
    groups_->setObjectName(QStringLiteral("groups"));
    groups_->setEditable(true);
    // Typed text never becomes a new list entry, so position() reports -1 for a new name instead
    // of a fresh index.
    groups_->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& g : groups)
        groups_->addItem(QString::fromStdString(g));
    // With no groups nothing is selected, so the text starts empty.
    groups_->setCurrentIndex(groups.empty() ? -1 : 0);
    layout->addWidget(groups_);
    clear_ = withCtrlId(new QCheckBox(LangString(str::kProxyClearCategory), this), 1120);
    clear_->setObjectName(QStringLiteral("clear"));
    clear_->setEnabled(offerClear);
    layout->addWidget(clear_);
    layout->addWidget(makeOkCancelButtons(this));
    TranslateDialog(this, "DialogSelectProxy");
}

// The comparison is exact and case-sensitive on the untrimmed text, and the first match wins for
// duplicate names. For example, with groups {"a", "b"}, "b" gives 1 and "b " gives -1.
int DialogSelectProxy::position() const {
    // The typed text decides: a group's own name picks it, anything else is a new name.
    const QString text = groups_->currentText();
    for (int i = 0; i < groups_->count(); ++i)
        if (groups_->itemText(i) == text)
            return i;
    return -1;
}

QString DialogSelectProxy::typedName() const {
    return groups_->currentText().trimmed();
}

bool DialogSelectProxy::clearGroup() const {
    // An unoffered checkbox counts as unticked even if its state says checked.
    return clear_->isEnabled() && clear_->isChecked();
}

} // namespace tarnel
