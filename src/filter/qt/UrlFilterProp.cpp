/*
 * The page content filter's options page: a switch, the URL list and its exceptions, and a
 * replacement text for blank ad content. The switches and the text go through OptionsPage by
 * setting key. The two lists are read from FilterController in load and written back only in
 * commitExtra.
 */
#include "filter/qt/UrlFilterProp.h"

#include "filter/qt/FilterController.h"
#include "filter/qt/FilterListEditor.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarnel {

CUrlFilterProp::CUrlFilterProp(FilterController& filters, QWidget* parent)
    : OptionsPage(parent), filters_(filters) {
    auto* layout = new QVBoxLayout(this);
    use_ = addCheck(1181, QStringLiteral("启用页面内容过滤列表(可使用通配符 *)"), SettingKey::UseUrlFilter);
    layout->addWidget(use_);
    filter_ = new FilterListEditor({1101, 1002, 1004, 1003}, this);
    layout->addWidget(filter_);
    auto* label = new QLabel(QStringLiteral("页面内容免过滤列表(可使用通配符 *):"), this);
    // The same label id as the exception label on the popup page.
    setCtrlId(label, 1321);
    layout->addWidget(label);
    exceptions_ = new FilterListEditor({1102, 1006, 1007, 1008}, this);
    layout->addWidget(exceptions_);
    auto* blank = new QHBoxLayout;
    blank->addWidget(addCheck(1467, QStringLiteral("替换空白的广告内容为:"), SettingKey::KillBlank));
    blank->addWidget(addText(1468, SettingKey::BlankContent), 1);
    layout->addLayout(blank);
    // The two editors follow the switch on every toggle. load repeats this because toggled fires
    // only when the state actually changes.
    connect(use_, &QCheckBox::toggled, this, [this](bool on) {
        filter_->setEnabled(on);
        exceptions_->setEnabled(on);
    });
}

void CUrlFilterProp::load(const SettingsStore& s) {
    OptionsPage::load(s);
    filter_->setEntries(filters_.urlFilterList());
    exceptions_->setEntries(filters_.urlExceptionList());
    filter_->setEnabled(use_->isChecked());
    exceptions_->setEnabled(use_->isChecked());
}

void CUrlFilterProp::commitExtra() {
    filters_.setUrlLists(filter_->entries(), exceptions_->entries());
}

} // namespace tarnel
