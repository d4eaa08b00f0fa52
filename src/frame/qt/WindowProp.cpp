/*
 * Builds the window options page: a form of combos and spin boxes for where new and closed windows
 * go and how many open at once, then group boxes for the Ctrl+N choice, transparency, background
 * sleep and three sets of check boxes. Each control comes from OptionsPage's addCombo, addSpin or
 * addCheck with a numeric id and the SettingKey it is paired with, and each label and group box
 * gets its id through withCtrlId. The order of the addWidget calls at the end fixes the page from
 * top to bottom.
 */
#include "frame/qt/WindowProp.h"

#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarnel {

namespace {
// One check box of a group: its control id, its UTF-8 caption and the setting it is paired with.
struct Check {
    int id;
    const char* text;
    SettingKey key;
};
// The File > New menu's items by position; the separators keep their places, the value is the position.
QStringList newWindowItems() {
    // One string serves all three separator rows, but each row takes a position of its own, so the
    // blank page is 0, the home page 2 and the root page 10.
    const QString separator = QStringLiteral("-----");
    return {LangString(str::kNewBlankPage),
            separator,
            LangString(str::kNewHomePage),
            LangString(str::kNewFromClipboard),
            separator,
            LangString(str::kNewSelectedText),
            LangString(str::kNewSelectedLinks),
            separator,
            LangString(str::kNewCurrentPage),
            LangString(str::kNewParentPage),
            LangString(str::kNewRootPage)};
}
} // namespace

WindowProp::WindowProp(QWidget* parent) : OptionsPage(parent) {
    // The same three choices, in this order, fill both the new-window and the close-window combo.
    const QStringList sequence{LangString(str::kSequenceTail), LangString(str::kSequenceNext),
                               LangString(str::kSequencePrevious)};
    auto* form = new QFormLayout;
    // withCtrlId hands the widget back, so the tagged label goes straight into addRow.
    auto label = [this](int id, const char* text) {
        return withCtrlId(new QLabel(QString::fromUtf8(text), this), id);
    };
    form->addRow(label(2000, "新建窗口到:"), addCombo(1156, sequence, SettingKey::NewSequence));
    form->addRow(label(2001, "关闭窗口到:"), addCombo(1155, sequence, SettingKey::CloseSequence));
    form->addRow(label(2002, "打开间隔(秒):"), addSpin(1088, SettingKey::Interval));
    form->addRow(label(2003, "一次打开最大数:"), addSpin(1077, SettingKey::MaxWins));

    // The layout is built with the group box as its parent, so the combo added to it sits inside
    // the box.
    auto* newGroup = withCtrlId(new QGroupBox(QStringLiteral("Ctrl+N, 新建按钮"), this), 2004);
    auto* newLayout = new QHBoxLayout(newGroup);
    newLayout->addWidget(addCombo(1104, newWindowItems(), SettingKey::NewWindow));

    auto* alpha = withCtrlId(new QGroupBox(QStringLiteral("透明度 (5 ~ 255)"), this), 2005);
    auto* alphaForm = new QFormLayout(alpha);
    alphaForm->addRow(label(2006, "收集器:"), addSpin(1248, SettingKey::CollectorTrans));
    alphaForm->addRow(label(2007, "监视窗:"), addSpin(1249, SettingKey::MonitorTrans));

    // Pages nobody looks at go to sleep to save memory (0: never).
    auto* sleep = withCtrlId(new QGroupBox(QStringLiteral("后台页面休眠 (0 = 从不)"), this), 2011);
    auto* sleepForm = new QFormLayout(sleep);
    sleepForm->addRow(label(2012, "冻结, 隐藏后(秒):"), addSpin(2013, SettingKey::SleepFreezeSeconds));
    sleepForm->addRow(label(2014, "释放, 隐藏后(秒):"), addSpin(2015, SettingKey::SleepDiscardSeconds));
    sleepForm->addRow(label(2016, "内存超过(MB)时释放:"), addSpin(2017, SettingKey::SleepMemoryLimitMb));

    // Checks are laid out row by row: item i goes to row i / columns, column i % columns, so with
    // six checks and 2 columns the sixth (i = 5) lands on row 2, column 1.
    auto group = [this](int id, const char* title, std::initializer_list<Check> checks, int columns) {
        auto* box = withCtrlId(new QGroupBox(QString::fromUtf8(title), this), id);
        auto* grid = new QGridLayout(box);
        int i = 0;
        for (const Check& c : checks) {
            grid->addWidget(addCheck(c.id, QString::fromUtf8(c.text), c.key), i / columns, i % columns);
            ++i;
        }
        return box;
    };
    // The form layout still has no parent; addLayout takes it in as the first block.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(newGroup);
    layout->addWidget(alpha);
    layout->addWidget(sleep);
    layout->addWidget(group(2008, "在新窗口中打开",
                            {{1203, "新地址", SettingKey::AddressInNewWindow},
                             {1204, "历史", SettingKey::HisInNewWindow},
                             {1289, "本地文件", SettingKey::FileInNewWindow},
                             {1290, "页内链接", SettingKey::LinkInNewWindow},
                             {1288, "收藏", SettingKey::FavInNewWindow},
                             {1291, "主页", SettingKey::HomeInNewWindow}},
                            3));
    layout->addWidget(group(2009, "激活新窗口",
                            {{1154, "所有窗口", SettingKey::ActiveNew},
                             {1207, "文件/新建 窗口", SettingKey::ActiveFileNew},
                             {1206, "新地址", SettingKey::ActiveNewAddress}},
                            3));
    layout->addWidget(group(2010, "附加",
                            {{1222, "在文件管理器中打开文件夹链接", SettingKey::OpenFolderOut},
                             {1223, "启用自动刷新当前页", SettingKey::AutoRefreshActive},
                             {1224, "至少保留一个页面", SettingKey::KeepOnePage},
                             {1225, "新建空白页时监视剪贴板", SettingKey::BlankMonitorClip},
                             {1226, "打开页面时支持对象名字", SettingKey::UseTargetFrameName},
                             {1227, "重新加载未显示的图片", SettingKey::ReloadUnShownImage}},
                            2));
    // The stretch soaks up spare height, keeping the groups packed at the top of a taller page.
    layout->addStretch(1);
}

} // namespace tarnel
