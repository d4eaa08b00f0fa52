#pragma once
#include "base/PageId.h"
#include "frame/PageSleep.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <set>
#include <vector>

namespace tarnel {

class CChildFrame;
class SettingsStore;

// Puts pages nobody looks at to sleep: frozen after "FreezeAfter" seconds hidden, discarded after
// "DiscardAfter" or, one page a second, the longest hidden first while the program's memory is above
// "MemoryLimit" (section "PageSleep"). A page stays awake while it is locked or protected, marked to keep
// alive, plays sound or video, or holds text typed into a form.
class PageSleeper : public QObject {
    Q_OBJECT
  public:
    PageSleeper(const SettingsStore& settings, std::function<std::vector<CChildFrame*>()> pages, QObject* parent);
    // One pass over the pages (the timer runs it every second).
    void tick();

  signals:
    void slept(PageId page, int state);

  private:
    void goToSleep(CChildFrame* page, SleepState state);

    const SettingsStore& settings_;
    std::function<std::vector<CChildFrame*>()> pages_;
    QTimer timer_;
    std::set<PageId> checking_; // a page whose script answer is awaited
};

} // namespace tarnel
