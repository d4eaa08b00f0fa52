#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace tarnel {

// The program's own touches of a document that only matter once a person can see the page (the ad
// killer, ad blanking, reloading images that did not show, the background colour). Each runs in a script
// world of its own inside the page, which costs memory in the page's process; for a page window behind the
// others it waits until the page first shows. Work of one kind waits once: a later document's asks for the
// same kind replace the earlier one, as what runs then is for the document shown.
class WorkWhenShown {
  public:
    void run(bool onScreen, int kind, std::function<void()> work);
    // The page shows: what was waiting runs, in the order it first came.
    void shown();

  private:
    std::vector<std::pair<int, std::function<void()>>> held_;
};

} // namespace tarnel
