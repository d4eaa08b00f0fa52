#include "chrome/qt/StatusPane.h"

#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "chrome/StatusText.h"
#include "chrome/SystemFigures.h"
#include "chrome/qt/StatusBarProp.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/FrameServices.h"
#include "frame/qt/OptionsDialog.h"
#include "lang/Lang.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <algorithm>
#include <ctime>

namespace tarnel {
namespace {

constexpr int kFirstWeekdayString = 145; // Sunday; Saturday is 151

std::tm nowLocal() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

} // namespace

StatusPane::StatusPane(FrameServices& frame) : QObject(&frame.window()), frame_(frame) {
    StatusInfo::System system{[] { return readSystemFile("/proc/net/dev"); },
                              [] { return readSystemFile("/proc/meminfo"); },
                              [] { return readInterfaceAddresses(); }};
    // No proxy is applied by this program yet, so the proxy fields stay empty.
    StatusInfo::Frame figures{nowLocal,
                              [](int day) { return LoadLangString(kFirstWeekdayString + day); },
                              [&frame] { return frame.manager().TabCount(); },
                              [&frame] { return frame.filteredPages(); },
                              nullptr,
                              nullptr};
    info_ = std::make_unique<StatusInfo>(std::move(system), std::move(figures), frame.clock());

    label_ = new QLabel(&frame.window());
    label_->setObjectName(QStringLiteral("statusInfo"));
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    frame.window().statusBar()->addPermanentWidget(label_);
}

void StatusPane::addOptionsPages(OptionsDialog& dialog) {
    dialog.addPage(
        new CStatusBarProp([this](const std::string& format) { return BuildStatusText(format, *info_); }));
}

void StatusPane::refresh() {
    const std::string& format = frame_.app().settings().text(SettingKey::StatusDispFormat);
    const PaneText::Change change = shown_.update(BuildStatusText(format, *info_));
    if (change.resize) {
        // The width follows the length only, so a ticking clock does not make the bar jump.
        // A format longer than the window is cut at its end, never pushed off the bar's left side.
        const QMargins m = label_->contentsMargins();
        // A column is a digit's width: the pane is mostly figures, and the font's average is narrower.
        const QFontMetrics fm = label_->fontMetrics();
        const int column = std::max(fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char('0')));
        const int wanted =
            column * static_cast<int>(shown_.length()) + m.left() + m.right() + 2 * label_->margin() + 6;
        label_->setFixedWidth(std::min(wanted, std::max(frame_.window().width() * 3 / 4, 100)));
        label_->setVisible(shown_.length() > 0);
    }
    if (change.text)
        label_->setText(QString::fromStdString(shown_.text()));
}

} // namespace tarnel
