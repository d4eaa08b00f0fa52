/*
 * Builds the download-control options page. Six checkboxes each drive one bit of the
 * DefaultProperty setting, and two more drive registry values. load sets the boxes from the store
 * and the registry. apply writes back only the six bits. commitExtra writes a registry value only
 * when its checkbox no longer agrees with it.
 */
#include "filter/qt/DownProp.h"

#include "filter/ContentRules.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "platform/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarnel {

CDownProp::CDownProp(Registry& registry, QWidget* parent) : OptionsPage(parent), registry_(registry) {
    auto* layout = new QVBoxLayout(this);
    auto* scheme = withCtrlId(new QGroupBox(QStringLiteral("默认下载控制方案"), this), 2000);
    auto* grid = new QGridLayout(scheme);
    // tickedWhenSet false inverts a row: the box reads "允许" (allow) while its bit is a "no" bit.
    struct Row {
        int id;
        const char* text;
        int bit;
        bool tickedWhenSet;
    };
    const Row rows[] = {
        {1057, "显示图片", download::kImages, true},   {1058, "播放声音", download::kSounds, true},
        {1059, "播放视频", download::kVideos, true},   {1062, "允许 ActiveX", download::kNoActiveXRun, false},
        {1061, "允许 Java", download::kNoJava, false}, {1060, "允许 Script", download::kNoScripts, false},
    };
    int i = 0;
    for (const Row& r : rows) {
        auto* box = new QCheckBox(QString::fromUtf8(r.text), scheme);
        setCtrlId(box, r.id);
        bits_.push_back({box, r.bit, r.tickedWhenSet});
        // Two boxes per grid row, so the six rows fill grid rows 0 to 2; row 3 is left for the two
        // registry boxes.
        grid->addWidget(box, i / 2, i % 2);
        ++i;
    }
    animations_ = new QCheckBox(QStringLiteral("允许动画(所有窗口)"), scheme);
    setCtrlId(animations_, 1168);
    flash_ = new QCheckBox(QStringLiteral("允许 Flash(所有窗口)"), scheme);
    setCtrlId(flash_, 1170);
    grid->addWidget(animations_, 3, 0);
    grid->addWidget(flash_, 3, 1);
    layout->addWidget(scheme);

    auto* special = withCtrlId(new QGroupBox(QStringLiteral("特定下载控制方案"), this), 2001);
    auto* row = new QHBoxLayout(special);
    row->addWidget(withCtrlId(new QLabel(QStringLiteral("全部下载:"), special), 2002));
    row->addWidget(addCombo(1215,
                            {LangString(str::kDownAllNone), LangString(str::kDownAllLocal),
                             LangString(str::kDownAllIntranet)},
                            SettingKey::DownAll),
                   1);
    layout->addWidget(special);
    layout->addStretch(1);
}

void CDownProp::load(const SettingsStore& s) {
    OptionsPage::load(s);
    const int flags = s.integer(SettingKey::DefaultProperty);
    for (const Bit& b : bits_)
        b.box->setChecked(((flags & b.bit) != 0) == b.tickedWhenSet);
    animations_->setChecked(registry_.readString(reg::kBrowserMain, reg::kPlayAnimations) == "yes");
    // Any stored value other than "1024", an empty one included, shows Flash as allowed.
    flash_->setChecked(registry_.readString(reg::kFlashCompatibility, reg::kCompatibilityFlags) != "1024");
}

void CDownProp::apply(SettingsStore& s) {
    OptionsPage::apply(s);
    // Flags are read back from the store and only the six rows' bits are set or cleared, so all
    // other bits keep their stored state.
    int flags = s.integer(SettingKey::DefaultProperty);
    for (const Bit& b : bits_) {
        const bool set = b.box->isChecked() == b.tickedWhenSet;
        flags = set ? (flags | b.bit) : (flags & ~b.bit);
    }
    s.set(SettingKey::DefaultProperty, flags);
}

void CDownProp::commitExtra() {
    const std::string animations = animations_->isChecked() ? "yes" : "no";
    // The registry is written only when its value differs from the box.
    if (registry_.readString(reg::kBrowserMain, reg::kPlayAnimations) != animations)
        registry_.writeString(reg::kBrowserMain, reg::kPlayAnimations, animations);
    const std::string compat = flash_->isChecked() ? "0" : "1024";
    // The two sides are compared only on being "1024". A stored value such as "2" with the box
    // ticked is left as it is, and "0" is written only when the stored value is "1024".
    if ((registry_.readString(reg::kFlashCompatibility, reg::kCompatibilityFlags) == "1024") !=
        (compat == "1024"))
        registry_.writeString(reg::kFlashCompatibility, reg::kCompatibilityFlags, compat);
}

} // namespace tarnel
