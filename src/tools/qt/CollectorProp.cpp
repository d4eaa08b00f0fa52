/*
 * Builds the collector's options page as two group boxes stacked in a column. The general box
 * holds the time-stamp check and a pair of radio buttons for where new entries go. The output box
 * holds six check boxes, each tied through addCheck to its own SettingKey. A stretch at the end
 * keeps both boxes at the top.
 */
#include "tools/qt/CollectorProp.h"

#include "lang/qt/LangUi.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnel {

CCollectorProp::CCollectorProp(QWidget* parent) : OptionsPage(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* general = withCtrlId(new QGroupBox(QStringLiteral("收集器常规"), this), 2000);
    auto* g = new QVBoxLayout(general);
    g->addWidget(addCheck(1282, QStringLiteral("在正文前添加当前时间"), SettingKey::OutputSaveTime));
    auto* placement = new QButtonGroup(this);
    auto* top = withCtrlId(new QRadioButton(QStringLiteral("添加新内容到顶部"), general), 1279);
    auto* bottom = withCtrlId(new QRadioButton(QStringLiteral("添加新内容到底部"), general), 1280);
    // The group ids, 0 for the top button and 1 for the bottom one, are the values bindRadios
    // pairs with CollectorAddtoBottom.
    placement->addButton(top, 0);
    placement->addButton(bottom, 1);
    bindRadios(placement, SettingKey::CollectorAddtoBottom);
    g->addWidget(top);
    g->addWidget(bottom);
    layout->addWidget(general);

    auto* output = withCtrlId(new QGroupBox(QStringLiteral("输出收集器"), this), 2001);
    auto* o = new QVBoxLayout(output);
    o->addWidget(addCheck(1283, QStringLiteral("储存弹出过滤信息"), SettingKey::OutputSaveFilter));
    o->addWidget(addCheck(1284, QStringLiteral("储存页面已保存信息"), SettingKey::OutputSavePage));
    o->addWidget(addCheck(1285, QStringLiteral("储存图片已保存信息"), SettingKey::OutputSaveImg));
    o->addWidget(addCheck(1286, QStringLiteral("储存文本已保存信息"), SettingKey::OutputSaveText));
    o->addWidget(addCheck(1287, QStringLiteral("储存内容过滤信息"), SettingKey::OutputSaveUrlFilter));
    o->addWidget(addCheck(1288, QStringLiteral("退出后自动清空输出收集器"), SettingKey::OutputAutoClean));
    layout->addWidget(output);
    layout->addStretch(1);
}

} // namespace tarnel
