/*
 * Runs a once-a-second pass that asks PageSleep::target which sleep state each page should be in,
 * then moves pages toward that state. The facts for each page come from its frame, its record, its
 * engine page and the list of downloads the profile reports. In a pass, only the single
 * longest-hidden page can be flagged as over the memory limit. An awake page is put to sleep only
 * after kBusyScript answers false, asynchronously; checking_ keeps a page from being checked twice
 * at once. Discards arm a two-second single-shot trim that hands freed allocator memory back, and
 * each completed change emits slept.
 */
#include "frame/qt/PageSleeper.h"

#include "app/SettingsStore.h"
#include "frame/qt/ChildFrame.h"
#include "platform/ProcessMemory.h"
#include "view/qt/WebEngineControl.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <unistd.h>
#include <utility>

namespace tarnel {

namespace {

// True when the page holds typed, unsent text in a field, or plays sound or video.
constexpr const char* kBusyScript = R"JS((function () {
  var skip = ['hidden', 'submit', 'button', 'reset', 'image', 'file', 'checkbox', 'radio'];
  var fields = document.querySelectorAll('input, textarea');
  for (var i = 0; i < fields.length; ++i) {
    var e = fields[i];
    if (skip.indexOf(String(e.type || '').toLowerCase()) < 0 && e.value !== e.defaultValue) return true;
  }
  var media = document.querySelectorAll('video, audio');
  for (var j = 0; j < media.length; ++j)
    if (!media[j].paused && !media[j].ended) return true;
  return false;
})())JS";

} // namespace

PageSleeper::PageSleeper(const SettingsStore& settings, std::function<std::vector<CChildFrame*>()> pages,
                         QWebEngineProfile* profile, QObject* parent)
    : QObject(parent), settings_(settings), pages_(std::move(pages)) {
    // Without a profile no download is ever recorded, so downloading() never keeps a page awake.
    // Requests are held as QPointer, so one the engine deletes turns null and is pruned later.
    if (profile)
        connect(profile, &QWebEngineProfile::downloadRequested, this,
                [this](QWebEngineDownloadRequest* download) { downloads_.append(download); });
    // The pass runs every 1000 ms from construction on; tick can also be called directly.
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &PageSleeper::tick);
    timer_.start();
    // Single-shot, and restarted by every discard, so a run of discards ends in one trim 2 s after
    // the last of them.
    trimTimer_.setSingleShot(true);
    trimTimer_.setInterval(2000);
    connect(&trimTimer_, &QTimer::timeout, this, &PageSleeper::returnFreedMemory);
}

// Called by the trim timer and at the start of a pass that has a memory limit. The flag is cleared
// as it is read, so two calls after one discard trim only once, and a call with nothing discarded
// does nothing.
void PageSleeper::returnFreedMemory() {
    trimTimer_.stop();
    if (std::exchange(freedSinceTrim_, false))
        returnFreeMemory();
}

void PageSleeper::tick() {
    using std::chrono::seconds;
    // Settings are read again on every pass, so changed seconds take effect within a second.
    PageSleep::Settings s;
    s.freezeAfter = seconds(settings_.integer(SettingKey::SleepFreezeSeconds));
    s.discardAfter = seconds(settings_.integer(SettingKey::SleepDiscardSeconds));
    const std::vector<CChildFrame*> pages = pages_();
    // Over the memory limit, the page hidden longest (and not yet discarded) goes first.
    CChildFrame* firstOut = nullptr;
    // A limit of zero or less turns the memory check off.
    const long long limitMb = settings_.integer(SettingKey::SleepMemoryLimitMb);
    if (limitMb > 0)
        returnFreedMemory(); // else the pages discarded last would still count, and more would go than needed
    // The limit is in MiB. Shifting by 20 turns 512 into 536,870,912 bytes, which is compared with
    // what processTreeResidentBytes reports for this process. Only pages hidden for more than zero
    // time are candidates.
    if (limitMb > 0 && processTreeResidentBytes(::getpid()) > static_cast<unsigned long long>(limitMb) << 20)
        for (CChildFrame* c : pages)
            if (c->hiddenFor().count() > 0 && c->view().page().sleep != 2 &&
                (!firstOut || c->hiddenFor() > firstOut->hiddenFor()))
                firstOut = c;
    // Pages are taken in the order pages_ returns them. A page with no engine page, or with a busy
    // check still pending, is left for a later pass.
    for (CChildFrame* c : pages) {
        const PageRecord& r = c->view().page();
        QWebEnginePage* engine = c->control().page();
        if (!engine || checking_.count(r.id))
            continue;
        PageSleep::Facts f;
        // Hidden time is truncated to whole seconds before PageSleep sees it.
        f.hiddenFor = std::chrono::duration_cast<seconds>(c->hiddenFor());
        f.shown = c->hiddenFor().count() == 0;
        f.lockedOrProtected = r.locked || r.isProtected;
        f.keepAlive = r.keepAlive;
        f.audible = engine->recentlyAudible();
        f.downloading = downloading(engine);
        PageSleep::Settings mine = s;
        // Only the page picked above sees overMemoryLimit, so at most one page per pass is pushed
        // out for memory.
        mine.overMemoryLimit = c == firstOut;
        const SleepState now = static_cast<SleepState>(r.sleep);
        const SleepState want = PageSleep::target(f, now, mine);
        // Waking is not done here: a target of Awake, or one equal to the current state, is
        // skipped.
        if (want == now || want == SleepState::Awake)
            continue;
        if (now != SleepState::Awake) {
            goToSleep(c, want); // a frozen page has had its check and cannot have changed since
            continue;
        }
        // Typed text and playing media are asked of the page first; it may have changed meanwhile.
        checking_.insert(r.id);
        // The QPointer turns null if the frame is destroyed before the answer arrives; the
        // callback then leaves it alone.
        QPointer<CChildFrame> page(c);
        const PageId id = r.id;
        c->control().runScript(kBusyScript, [this, page, id, want](const ScriptValue& busy) {
            checking_.erase(id);
            const bool* yes = std::get_if<bool>(&busy);
            // Sleeps only on a boolean false, and only if the page is still hidden. A non-bool
            // answer, or a page brought forward meanwhile, leaves it awake to be tried on a later
            // pass, because checking_ was already cleared.
            if (page && yes && !*yes && page->hiddenFor().count() > 0)
                goToSleep(page, want);
        });
    }
}

bool PageSleeper::downloading(const QWebEnginePage* page) {
    // Finished and deleted requests are pruned on every call, so the list does not grow with old
    // downloads.
    downloads_.removeIf([](const QPointer<QWebEngineDownloadRequest>& d) { return !d || d->isFinished(); });
    for (const QPointer<QWebEngineDownloadRequest>& d : downloads_)
        if (d->page() == page && d->state() == QWebEngineDownloadRequest::DownloadInProgress)
            return true;
    return false;
}

void PageSleeper::goToSleep(CChildFrame* page, SleepState state) {
    // sleep() may not reach the wanted state. The record is read back, and nothing more happens
    // unless it now matches.
    page->sleep(state);
    if (page->view().page().sleep != static_cast<int>(state))
        return;
    if (state == SleepState::Discarded) {
        // A discard marks memory to hand back and restarts the trim timer.
        freedSinceTrim_ = true;
        trimTimer_.start();
    }
    emit slept(page->pageId(), static_cast<int>(state));
}

} // namespace tarnel
