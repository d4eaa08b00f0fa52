#pragma once
#include "view/PagePolicy.h"

#include <vector>

namespace tarnel {

// The policies features registered, asked in registration order: a question is answered by the first
// policy that says yes, flags pass through each in turn, and notices reach all of them.
class PagePolicies : public PagePolicy {
  public:
    void add(PagePolicy& policy) { list_.push_back(&policy); }

    bool handOffDownload(const std::string& url) override;
    bool handOffFtp(const std::string& url) override;
    bool judgePopup(CTarnelView& view) override;
    bool isPopupListed(const std::string& url, bool ctrlHeld) override;
    bool isPopupExcepted(const std::string& url) override;
    bool confirmPopupBlock(const std::string& url, bool ask) override;
    void logPopupBlock(const std::string& url, int kind) override;
    int downloadFlagsForLocality(CTarnelView& view, const std::string& url, int flags) override;
    void applyDownloadFlags(CTarnelView& view) override;
    bool filterDialog(CTarnelView& view, const std::string& url) override;
    bool isAdContent(const std::string& url) override;
    void notePageClick(const std::string& link) override;
    void runMarkedPlugins(CTarnelView& view) override;
    void reloadUnshownImages(CTarnelView& view) override;
    void killFloatingAds(CTarnelView& view) override;
    void blankAds(CTarnelView& view) override;

  private:
    template <class F> bool any(F&& ask) const {
        for (PagePolicy* p : list_)
            if (ask(*p))
                return true;
        return false;
    }
    template <class F> void each(F&& tell) const {
        for (PagePolicy* p : list_)
            tell(*p);
    }

    std::vector<PagePolicy*> list_;
};

} // namespace tarnel
