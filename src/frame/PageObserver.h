#pragma once
#include "base/PageId.h"

namespace tarnel {

struct PageRecord;

// Told about the life of the pages. Features subscribe through the page-window manager instead of being
// called by the frame one by one; each notice comes after the manager's own state has changed.
class PageObserver {
  public:
    virtual ~PageObserver() = default;

    virtual void pageOpened(PageId /*page*/) {}
    // The page is about to be forgotten; its record is still readable.
    virtual void pageClosed(const PageRecord& /*page*/) {}
    virtual void pageActivated(PageId /*page*/) {}
    virtual void tabMoved(PageId /*page*/, int /*from*/, int /*to*/) {}
    // The title shown for the page changed (its own or a fixed one).
    virtual void titleChanged(PageId /*page*/) {}
    virtual void pageNavigated(PageId /*page*/) {}
    virtual void documentComplete(PageId /*page*/) {}
    // The user emptied the closed-pages list.
    virtual void closedPagesCleared() {}
};

} // namespace tarnel
