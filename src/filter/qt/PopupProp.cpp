/*
 * The popup filter's options page. Check boxes are bound to setting keys through addCheck and are
 * loaded and applied by OptionsPage. The two list editors are filled from FilterController in load
 * and handed back only in commitExtra. The bound slider is kept to five levels and written in
 * apply only when the user moved it. updateEnabled ties the sub-switches to the main switch and
 * the lists to the list switch, on every toggle and after each load.
 */
#include "filter/qt/PopupProp.h"

#include "filter/PopupFilter.h"
#include "filter/qt/FilterController.h"
#include "filter/qt/FilterListEditor.h"
#include "lang/qt/LangUi.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace tarnel {

PopupProp::PopupProp(FilterController& filters, QWidget* parent) : OptionsPage(parent), filters_(filters) {
    auto* layout = new QVBoxLayout(this);
    killPop_ = addCheck(1203, QStringLiteral("启用弹出窗口过滤器"), SettingKey::KillPop);
    autoWin_ = addCheck(1222, QStringLiteral("启用自动弹出窗口过滤器"), SettingKey::KillAutoWin);
    dupWin_ = addCheck(1127, QStringLiteral("启用重复弹出窗口过滤器"), SettingKey::KillDupWin);
    listWin_ =
        addCheck(1000, QStringLiteral("启用弹出窗口过滤列表(可使用通配符 *)"), SettingKey::KillListWin);
    layout->addWidget(killPop_);
    layout->addWidget(autoWin_);
    layout->addWidget(dupWin_);
    layout->addWidget(listWin_);
    // The ids are the list's and those of its insert, delete and edit buttons, in Ids order.
    popup_ = new FilterListEditor({141, 1002, 1004, 1003}, this);
    layout->addWidget(popup_);
    auto* exceptionLabel = new QLabel(QStringLiteral("弹出窗口免过滤列表(可使用通配符 *):"), this);
    setCtrlId(exceptionLabel, 1321);
    layout->addWidget(exceptionLabel);
    exceptions_ = new FilterListEditor({142, 1006, 1007, 1008}, this);
    layout->addWidget(exceptions_);

    auto* lower = new QGridLayout;
    auto* checks = new QVBoxLayout;
    checks->addWidget(addCheck(1223, QStringLiteral("过滤自动弹出窗口时不显示确认对话框"),
                               SettingKey::NotConfirmPopupFilter));
    checks->addWidget(
        addCheck(1297, QStringLiteral("过滤弹出窗口时播放音效"), SettingKey::PlayPopupFilterSound));
    checks->addWidget(addCheck(1298, QStringLiteral("刷新时过滤自动弹出窗口"), SettingKey::FilterRefresh));
    checks->addWidget(
        addCheck(1299, QStringLiteral("不过滤点击产生的对话框弹出窗口"), SettingKey::NotFilterClickDialog));
    lower->addLayout(checks, 0, 0, 3, 1);
    auto* levelLabel = new QLabel(QStringLiteral("自动弹出过滤级别:"), this);
    setCtrlId(levelLabel, 1465);
    lower->addWidget(levelLabel, 0, 1, 1, 2);
    // Five positions, 80 to 160 hundredths of a second, the strict end at the top.
    bound_ = new QSlider(Qt::Vertical, this);
    setCtrlId(bound_, 1463);
    bound_->setRange(80, 160);
    bound_->setSingleStep(20);
    bound_->setPageStep(20);
    bound_->setTickInterval(20);
    bound_->setTickPosition(QSlider::TicksRight);
    // Inverted so that 80, the strict end, is drawn at the top next to the 严格 label.
    bound_->setInvertedAppearance(true);
    connect(bound_, &QSlider::valueChanged, this, [this](int v) {
        // Rounds to the nearest multiple of 20 from 80, with halves going up: 89 gives 80, 90
        // gives 100, and 155 gives 160. Setting the snapped value emits valueChanged again; that
        // second call finds the value already snapped and stops.
        int snapped = 80 + ((v - 80 + 10) / 20) * 20;
        if (snapped != v)
            bound_->setValue(snapped);
    });
    lower->addWidget(bound_, 1, 1, 2, 1);
    auto* scale = new QVBoxLayout;
    auto* scaleWidget = new QWidget(this);
    setCtrlId(scaleWidget, 1464);
    scaleWidget->setLayout(scale);
    scale->addWidget(withCtrlId(new QLabel(QStringLiteral("严格"), scaleWidget), 2000));
    scale->addStretch(1);
    scale->addWidget(withCtrlId(new QLabel(QStringLiteral("一般"), scaleWidget), 2001));
    scale->addStretch(1);
    scale->addWidget(withCtrlId(new QLabel(QStringLiteral("宽松"), scaleWidget), 2002));
    lower->addWidget(scaleWidget, 1, 2, 2, 1);
    layout->addLayout(lower);

    // Only these two switches change which controls are enabled.
    connect(killPop_, &QCheckBox::toggled, this, &PopupProp::updateEnabled);
    connect(listWin_, &QCheckBox::toggled, this, &PopupProp::updateEnabled);
}

void PopupProp::updateEnabled() {
    const bool on = killPop_->isChecked();
    autoWin_->setEnabled(on);
    dupWin_->setEnabled(on);
    listWin_->setEnabled(on);
    // The lists follow the list switch alone, not the main switch.
    popup_->setEnabled(listWin_->isChecked());
    exceptions_->setEnabled(listWin_->isChecked());
}

void PopupProp::load(const SettingsStore& s) {
    OptionsPage::load(s);
    // The entries come from the live lists in FilterController, not from the SettingsStore.
    popup_->setEntries(filters_.popup().popupList().entries());
    exceptions_->setEntries(filters_.popup().exceptionList().entries());
    int bound = s.integer(SettingKey::PopupBound);
    // The nearest of the five levels; a stored value between or beyond them stays until the slider moves.
    bound_->setValue(std::clamp(80 + ((bound - 80 + 10) / 20) * 20, 80, 160));
    // Remembered so that apply can tell a user's move from the value snapped at load.
    boundShown_ = bound_->value();
    // toggled fires only when a check box's state changes, so the enabled state is set here as
    // well.
    updateEnabled();
}

void PopupProp::apply(SettingsStore& s) {
    OptionsPage::apply(s);
    if (bound_->value() != boundShown_)
        s.set(SettingKey::PopupBound, bound_->value());
}

void PopupProp::commitExtra() {
    // Both lists are passed together, each entry already normalised by FilterListEditor::entries.
    filters_.setPopupLists(popup_->entries(), exceptions_->entries());
}

} // namespace tarnel
