/*
 * Builds the confirmation options page from a fixed table. Each group becomes a titled box tagged
 * with its group id through withCtrlId, and each check inside it comes from addCheck, which takes
 * the check's id, text and setting key. The groups and their checks appear top to bottom in table
 * order.
 */
#include "frame/qt/ConfirmProp.h"

#include "lang/qt/LangUi.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace tarnel {

ConfirmProp::ConfirmProp(QWidget* parent) : OptionsPage(parent) {
    struct Check {
        int id;
        const char* text;
        SettingKey key;
    };
    struct Group {
        int id;
        const char* title;
        std::initializer_list<Check> checks;
    };
    // The group ids 2000 to 2003 name the boxes, and the ids 1066 to 1093 name the checks; the
    // language section given in the header retitles controls by these ids.
    const Group groups[] = {
        {2000,
         "确认退出",
         {{1066, "退出时要求确认", SettingKey::ConfirmExit},
          {1067, "退出时(页面下载中)要求确认", SettingKey::ConfirmExitDowning}}},
        {2001,
         "确认关闭",
         {{1089, "全部关闭时要求确认", SettingKey::ConfirmCloseAll},
          {1090, "全部关闭(保留当前页)时要求确认", SettingKey::ConfirmCloseAllKeepCur},
          {1091, "关闭已锁定页面时要求确认", SettingKey::ConfirmCloseLock}}},
        {2002, "确认浏览", {{1092, "浏览非安全页面时要求确认", SettingKey::ConfirmUnsafePage}}},
        {2003, "本地网页", {{1093, "允许本地网页读取其他本地文件", SettingKey::LocalPagesReadFiles}}},
    };
    auto* layout = new QVBoxLayout(this);
    for (const Group& g : groups) {
        auto* box = withCtrlId(new QGroupBox(QString::fromUtf8(g.title), this), g.id);
        auto* col = new QVBoxLayout(box);
        for (const Check& c : g.checks)
            col->addWidget(addCheck(c.id, QString::fromUtf8(c.text), c.key));
        layout->addWidget(box);
    }
    // The stretch keeps the boxes packed at the top when the page is taller than they need.
    layout->addStretch(1);
}

} // namespace tarnel
