/*
 * Builds the tab options page as one column: six check boxes, a row of radio buttons for clicking
 * the tab icon, a form of width spin boxes and click-action combos, a wheel group, and a group
 * choosing commands for double-clicks on the bar's blank area. Each control gets a numeric control
 * id and is bound to a SettingKey through the OptionsPage helpers (addCheck, addSpin, addCombo,
 * addDataCombo, bindRadios). The constructor only builds and binds the controls; loading and
 * applying values is left to OptionsPage.
 */
#include "frame/qt/TabProp.h"

#include "frame/MenuLayout.h"
#include "frame/TabRules.h"
#include "lang/qt/LangUi.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarnel {

namespace {
// Every command of the main menu, named by its menu path, after "无" (no command).
std::vector<std::pair<QString, int>> mainMenuCommands() {
    // Command 0 comes first so the combo can hold "no command"; the main menu's command ids follow
    // in the order commandIdsOf returns them.
    std::vector<std::pair<QString, int>> out{{CommandName(0), 0}};
    for (int id : commandIdsOf(mainMenuLayout()))
        out.emplace_back(CommandName(id), id);
    return out;
}
} // namespace

TabProp::TabProp(QWidget* parent) : OptionsPage(parent) {
    auto* checks = new QGridLayout;
    struct {
        int id;
        const char* text;
        SettingKey key;
    } boxes[] = {
        {1146, "多行标签", SettingKey::MultiLineTab},   {1147, "自适应标签", SettingKey::AutoTab},
        {1208, "显示标签序号", SettingKey::ShowIndex},  {1209, "显示\"...\"", SettingKey::ShowDot},
        {1210, "显示已阅读图标", SettingKey::ShowRead}, {1211, "显示网站个性小图标", SettingKey::ShowFavIcon},
    };
    // i counts the boxes so that i / 2 and i % 2 place them two per row; the fourth box (i = 3)
    // lands in row 1, column 1.
    int i = 0;
    for (const auto& b : boxes) {
        checks->addWidget(addCheck(b.id, QString::fromUtf8(b.text), b.key), i / 2, i % 2);
        ++i;
    }

    auto* closeRow = new QHBoxLayout;
    auto label = [this](int id, const char* text) {
        return withCtrlId(new QLabel(QString::fromUtf8(text), this), id);
    };
    closeRow->addWidget(label(2000, "单击图标关闭标签:"));
    auto* closeGroup = new QButtonGroup(this);
    const char* closeTexts[] = {"禁用", "右键", "左键"};
    // The button-group id v, from 0 to 2, is the value bindRadios ties to ClickClose, while the
    // control ids run from 1279 to 1281.
    for (int v = 0; v < 3; ++v) {
        auto* r = new QRadioButton(QString::fromUtf8(closeTexts[v]), this);
        setCtrlId(r, 1279 + v);
        closeGroup->addButton(r, v);
        closeRow->addWidget(r);
    }
    closeRow->addStretch(1);
    bindRadios(closeGroup, SettingKey::ClickClose);

    // One list of action names, read from language strings in the order TabClickActionTextIds
    // gives, feeds all three click combos.
    QStringList actions;
    for (int id : TabClickActionTextIds())
        actions << LangString(id);
    auto* form = new QFormLayout;
    form->addRow(label(2001, "最大宽度:"), addSpin(1065, SettingKey::MaxTabWidth));
    form->addRow(label(2002, "最小宽度:"), addSpin(1080, SettingKey::MinTabWidth));
    form->addRow(label(2003, "最大字符数:"), addSpin(1064, SettingKey::TabSize));
    form->addRow(label(2004, "左键双击:"), addCombo(1166, actions, SettingKey::AllowDBC));
    form->addRow(label(2005, "中键单击:"), addCombo(1167, actions, SettingKey::AllowMC));
    form->addRow(label(2006, "右键 + Ctrl:"), addCombo(1179, actions, SettingKey::AllowRC));

    auto* wheel = withCtrlId(new QGroupBox(QStringLiteral("通过鼠标滚轮切换标签"), this), 2007);
    auto* wheelRow = new QHBoxLayout(wheel);
    wheelRow->addWidget(addCheck(1203, QStringLiteral("按下鼠标右键"), SettingKey::WheelTab));
    wheelRow->addWidget(addCheck(1204, QStringLiteral("在标签上滚动"), SettingKey::WheelOnTab));

    auto* blank = withCtrlId(new QGroupBox(QStringLiteral("双击标签栏空白处"), this), 2008);
    auto* blankForm = new QFormLayout(blank);
    // The command list is built once and shared by both blank-area combos.
    const auto commands = mainMenuCommands();
    blankForm->addRow(label(2009, "左键:"), addDataCombo(1458, commands, SettingKey::LDbClickTabBlank));
    blankForm->addRow(label(2010, "右键:"), addDataCombo(1460, commands, SettingKey::RDbClickTabBlank));

    // The pieces are stacked in this order, and the final stretch keeps them at the top of the
    // page.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(checks);
    layout->addLayout(closeRow);
    layout->addLayout(form);
    layout->addWidget(wheel);
    layout->addWidget(blank);
    layout->addStretch(1);
}

} // namespace tarnel
