#pragma once
#include "base/PageId.h"
#include "frame/PageSleep.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <functional>
#include <set>
#include <vector>

class QWebEnginePage;
class QWebEngineProfile;

namespace tarnel {

class CChildFrame;
class SettingsStore;

// Puts pages nobody looks at to sleep: frozen after "FreezeAfter" seconds hidden, discarded after
// "DiscardAfter" or, one page a second, the longest hidden first while the program's memory is above
// "MemoryLimit" (section "PageSleep"). A page stays awake while it is locked or protected, marked to keep
// alive, plays sound or video, holds text typed into a form, or downloads.
class PageSleeper : public QObject {
    Q_OBJECT
  public:
    // profile: where downloads start (a page downloading stays awake); may be null.
    PageSleeper(const SettingsStore& settings, std::function<std::vector<CChildFrame*>()> pages,
                QWebEngineProfile* profile, QObject* parent);
    // One pass over the pages (the timer runs it every second).
    void tick();

  signals:
    void slept(PageId page, int state);

  private:
    void goToSleep(CChildFrame* page, SleepState state);
    bool downloading(const QWebEnginePage* page);

    const SettingsStore& settings_;
    std::function<std::vector<CChildFrame*>()> pages_;
    QTimer timer_;
    void returnFreedMemory();

    std::set<PageId> checking_; // a page whose script answer is awaited
    // A discarded page's memory is freed in this process too, but stays counted as ours until the allocator
    // hands it back: once after a run of discards, and before the memory limit is measured again.
    QTimer trimTimer_;
    bool freedSinceTrim_ = false;
    QList<QPointer<QWebEngineDownloadRequest>> downloads_;
};

} // namespace tarnel
