#include "app/qt/StartProp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnel {

StartProp::StartProp(QWidget* parent) : OptionsPage(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* startGroup = new QGroupBox(QStringLiteral("启动时打开"), this);
    auto* startLayout = new QVBoxLayout(startGroup);
    auto* radios = new QButtonGroup(this);
    const char* modes[] = {
        "空白页", "IE 的当前主页", "最近访问页面", "最近访问页面(不询问)", "启动收藏夹", "启动群组", "无"};
    for (int value = 0; value < 7; ++value) {
        auto* r = new QRadioButton(QString::fromUtf8(modes[value]), startGroup);
        setCtrlId(r, 1105 + value);
        radios->addButton(r, value);
        startLayout->addWidget(r);
    }
    bindRadios(radios, SettingKey::StartupMode);
    layout->addWidget(startGroup);
    layout->addWidget(addCheck(1203, QStringLiteral("保存最近关闭页面列表, 并在启动后自动载入到菜单"),
                               SettingKey::MenuLoadLastClose));

    auto* cleanGroup = new QGroupBox(QStringLiteral("退出时清除"), this);
    auto* cleanLayout = new QVBoxLayout(cleanGroup);
    struct {
        int id;
        const char* text;
        SettingKey key;
    } cleans[] = {
        {1313, "Cookies", SettingKey::CloseCleanCookies},
        {1314, "历史", SettingKey::CloseCleanHistory},
        {1315, "缓存", SettingKey::CloseCleanCache},
        {1316, "表单数据", SettingKey::CloseCleanFormData},
        {1317, "地址栏列表", SettingKey::CloseCleanTypedAddress},
        {1318, "关键字列表", SettingKey::CloseCleanTypedSearch},
        {1319, "撤销关闭列表", SettingKey::CloseCleanUndoClose},
    };
    for (const auto& c : cleans) {
        QCheckBox* box = addCheck(c.id, QString::fromUtf8(c.text), c.key);
        box->setParent(cleanGroup);
        cleanLayout->addWidget(box);
    }
    layout->addWidget(cleanGroup);
    layout->addStretch(1);
}

} // namespace tarnel
