/*
 * Checks whether this program can be made the desktop's default browser and, if so, runs
 * xdg-settings without blocking to point the desktop at the installed desktop entry.
 * unavailableReason is used both by makeDefault and by callers that want to disable their control
 * beforehand. running_ blocks a second process while one runs, and whichever of the two process
 * handlers ends the run clears it. Every outcome, including refusal before a start, arrives
 * through finished().
 */
#include "app/qt/DefaultBrowser.h"

#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"

#include <QProcess>
#include <QStandardPaths>

namespace tarnel {

namespace {
// Searched for on the path at every call; an empty result means the tool is absent, which
// unavailableReason reports first.
QString tool() {
    return QStandardPaths::findExecutable(QStringLiteral("xdg-settings"));
}
} // namespace

QString DefaultBrowser::unavailableReason() {
    if (tool().isEmpty())
        return LangString(str::kDefaultBrowserNoTool);
    // Without the installed entry the desktop would be pointed at a name it cannot start.
    if (QStandardPaths::locate(QStandardPaths::ApplicationsLocation, QString::fromLatin1(kDesktopEntry))
            .isEmpty())
        return LangString(str::kDefaultBrowserNotInstalled);
    return {};
}

void DefaultBrowser::makeDefault() {
    if (running_)
        return;
    // A refusal goes out through the same signal as a run's result, so callers handle a single
    // path.
    if (QString why = unavailableReason(); !why.isEmpty()) {
        emit finished(false, why);
        return;
    }
    running_ = true;
    auto* process = new QProcess(this);
    process->setProcessChannelMode(QProcess::MergedChannels);
    // Success needs both a normal exit and code 0. Otherwise the message carries the tool's merged
    // output, or the bare exit code when the tool printed nothing (exit 2 with no output gives
    // "2").
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
        running_ = false;
        const QString output = QString::fromLocal8Bit(process->readAll()).trimmed();
        process->deleteLater();
        if (status == QProcess::NormalExit && code == 0)
            emit finished(true, LangString(str::kDefaultBrowserDone));
        else
            emit finished(false, LangString(str::kDefaultBrowserFailed)
                                     .arg(output.isEmpty() ? QString::number(code) : output));
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // Only a failed start is handled here, because QProcess emits no finished() in that case;
        // for a crash or other error, finished() still arrives and reports it.
        if (error != QProcess::FailedToStart)
            return;
        running_ = false;
        process->deleteLater();
        emit finished(false, LangString(str::kDefaultBrowserFailed).arg(process->errorString()));
    });
    // A fixed program with fixed arguments: nothing of a page or a setting reaches the command.
    process->start(tool(), {QStringLiteral("set"), QStringLiteral("default-web-browser"),
                            QString::fromLatin1(kDesktopEntry)});
}

} // namespace tarnel
