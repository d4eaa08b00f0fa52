/*
 * Builds the status pane's options page: a line edit for StatusDispFormat with a live preview
 * below it, and a legend grid naming what each letter stands for. Every edit of the format reruns
 * the preview function given at construction.
 */
#include "chrome/qt/StatusBarProp.h"

#include "lang/qt/LangUi.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <iterator>

namespace tarnel {

namespace {
// The letters the pane replaces, in order from A.
constexpr const char* kLegend[] = {
    "年",
    "月",
    "日",
    "时",
    "分",
    "秒",
    "星期",
    "已运行时间",
    "打开的页面数",
    "已过滤的页面数",
    "本机 IP 地址",
    "可用内存",
    "接收速率(KB)",
    "发送速率(KB)",
    "总速率(KB)",
    "已接收(MB)",
    "已发送(MB)",
    "总流量(MB)",
    "拨号接收速率(KB)",
    "代理名称",
    "代理地址",
};
constexpr int kLegendColumns = 3;
} // namespace

CStatusBarProp::CStatusBarProp(Preview preview, QWidget* parent)
    : OptionsPage(parent), preview_(std::move(preview)) {
    auto* layout = new QVBoxLayout(this);
    auto* box = withCtrlId(new QGroupBox(QStringLiteral("状态栏信息显示格式"), this), 1401);
    auto* boxLayout = new QVBoxLayout(box);
    format_ = addText(1400, SettingKey::StatusDispFormat);
    format_->setObjectName(QStringLiteral("statusFormat"));
    boxLayout->addWidget(format_);
    shown_ = new QLabel(box);
    shown_->setObjectName(QStringLiteral("statusPreview"));
    shown_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    boxLayout->addWidget(shown_);
    layout->addWidget(box);

    auto* legend = withCtrlId(new QGroupBox(QStringLiteral("字母含义 (其他字符原样显示)"), this), 1402);
    auto* grid = new QGridLayout(legend);
    for (int i = 0; i < static_cast<int>(std::size(kLegend)); ++i) {
        // Letters run from A by index, so they follow the order of kLegend.
        auto* letter = new QLabel(QString(QChar('A' + i)), legend);
        auto* meaning = withCtrlId(new QLabel(QString::fromUtf8(kLegend[i]), legend), 1410 + i);
        // Entry i goes to row i / 3, with its letter in column 2 × (i % 3) and its meaning beside
        // it: entry 4 (E) lands in row 1, columns 2 and 3.
        grid->addWidget(letter, i / kLegendColumns, (i % kLegendColumns) * 2);
        grid->addWidget(meaning, i / kLegendColumns, (i % kLegendColumns) * 2 + 1);
    }
    layout->addWidget(legend);
    layout->addStretch(1);
    connect(format_, &QLineEdit::textChanged, this, &CStatusBarProp::showPreview);
}

void CStatusBarProp::load(const SettingsStore& s) {
    // The preview is rebuilt after the base class loads the settings, so it matches the format
    // just loaded.
    OptionsPage::load(s);
    showPreview();
}

void CStatusBarProp::showPreview() {
    // Without a preview function the label is left as it is.
    if (preview_)
        shown_->setText(QString::fromStdString(preview_(format_->text().toStdString())));
}

} // namespace tarnel
