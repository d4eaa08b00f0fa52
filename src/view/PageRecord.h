#pragma once
#include "base/PageId.h"
#include "base/TabIcon.h"
#include "platform/Clock.h"

#include <string>

namespace tarnel {

// Page progress values with a meaning of their own.
inline constexpr int kProgressIdle = -1;
inline constexpr int kProgressFinished = -10;

// The shared facts of one page window, in one place: the page-window manager owns the record, the page
// view reads and writes the facts of its own page in it, and the tab strip, caption and lists draw from it.
// Nothing keeps a second copy.
struct PageRecord {
    PageId id = kNoPage;
    std::string url;
    std::string title;
    std::string fixedTitle;       // set by the user; wins over the page title
    int progress = kProgressIdle; // -1 not started, 0..100, -10 finished
    int stateIcon = tabicon::kPlain;
    int savedIcon = tabicon::kPlain; // restored by unlock, unmark and unprotect
    int openFlags = 0;               // 2 foreground, 4 background, 8 reverse placement
    bool locked = false;
    bool isProtected = false;
    bool keepAlive = false;       // never frozen or discarded while hidden
    int sleep = 0;                // 0 awake, 1 frozen, 2 discarded (loaded again when shown)
    bool closing = false;         // asked to close; later close passes skip it
    bool active = false;          // the view is (or is about to become) the active page
    bool onScreen = true;         // shown to the engine; false while its window is behind the others
    bool activateRequest = false; // the opener asked for the front
    bool showOnNavigate = true;
    bool tabInOrder = false; // its tab is appended in opening order whatever "NewSequence" says
    bool activateOnNavigate = false;
    PageId duplicateOf = kNoPage; // another page found to show the same page (the view finds it)
    // The page this one last opened as a new window, and when (the blank-window rule); the same window
    // handed back twice (a reused blank page) forgets it.
    PageId lastOpened = kNoPage;
    Clock::time_point openedTime{};

    const std::string& shownTitle() const { return fixedTitle.empty() ? title : fixedTitle; }
};

} // namespace tarnel
