/*
 * Builds the start options page. It has a home-page field read from and written to the registry
 * outside the settings store. A radio group bound to StartupMode uses button ids 0 to 6 as the
 * stored values. Check boxes choose what is cleared at exit. Bound controls go through OptionsPage
 * load and apply; the home page is handled only by commitExtra.
 */
#include "app/qt/StartProp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "platform/Registry.h"

namespace tarnel {

StartProp::StartProp(Registry& registry, QWidget* parent) : OptionsPage(parent), registry_(registry) {
    auto* layout = new QVBoxLayout(this);
    // The home page that "IE 的当前主页" and the home commands open.
    auto* homeRow = new QHBoxLayout;
    homeRow->addWidget(new QLabel(LangString(str::kHomePageLabel), this));
    homePage_ = new QLineEdit(this);
    homePage_->setObjectName(QStringLiteral("homePage"));
    // Read once here, not in load, so the field shows the registry value as it was when the page
    // was built.
    homePage_->setText(QString::fromStdString(registry_.readString(reg::kBrowserMain, reg::kStartPage)));
    homeRow->addWidget(homePage_, 1);
    layout->addLayout(homeRow);
    auto* startGroup = withCtrlId(new QGroupBox(QStringLiteral("启动时打开"), this), 2000);
    auto* startLayout = new QVBoxLayout(startGroup);
    auto* radios = new QButtonGroup(this);
    const char* modes[] = {
        "空白页", "IE 的当前主页", "最近访问页面", "最近访问页面(不询问)", "启动收藏夹", "启动群组", "无"};
    for (int value = 0; value < 7; ++value) {
        auto* r = new QRadioButton(QString::fromUtf8(modes[value]), startGroup);
        // The loop index is both the radio's id in the group (the stored value) and its offset
        // from control id 1105; for example "启动群组" is value 5 with control id 1110.
        setCtrlId(r, 1105 + value);
        radios->addButton(r, value);
        startLayout->addWidget(r);
    }
    bindRadios(radios, SettingKey::StartupMode);
    layout->addWidget(startGroup);
    layout->addWidget(addCheck(1203, QStringLiteral("保存最近关闭页面列表, 并在启动后自动载入到菜单"),
                               SettingKey::MenuLoadLastClose));

    auto* cleanGroup = withCtrlId(new QGroupBox(QStringLiteral("退出时清除"), this), 2001);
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
        // addCheck parents the box to the page; it is moved into the group box whose layout holds
        // it.
        box->setParent(cleanGroup);
        cleanLayout->addWidget(box);
    }
    layout->addWidget(cleanGroup);
    layout->addStretch(1);
}

void StartProp::commitExtra() {
    // One line, trimmed; an emptied field means the blank page, as a fresh installation has it.
    QString text = homePage_->text().simplified();
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return;
    if (text.isEmpty())
        text = QStringLiteral("about:blank");
    const std::string value = text.toStdString();
    // The registry is written only when the value differs from what it holds now, so an unchanged
    // field causes no write.
    if (value != registry_.readString(reg::kBrowserMain, reg::kStartPage))
        registry_.writeString(reg::kBrowserMain, reg::kStartPage, value);
}

} // namespace tarnel
