#pragma once
#include <string>

namespace tarnel {

class CTarnelView;

// A navigation policy a feature adds to every page: popup judgement, outside hand-off, ad content,
// plug-ins, download control. The page asks the registered policies in the order they were added; the
// defaults leave the page as it is.
class PagePolicy {
  public:
    virtual ~PagePolicy() = default;

    // Gives the URL to the external download manager; true when it took it.
    virtual bool handOffDownload(const std::string& /*url*/) { return false; }
    // Gives an FTP URL to the external FTP program; true when one is configured and took it.
    virtual bool handOffFtp(const std::string& /*url*/) { return false; }
    // Judges a page's request for a new window: true for an unwanted popup.
    virtual bool judgePopup(CTarnelView& /*view*/) { return false; }
    virtual bool isPopupListed(const std::string& /*url*/, bool /*ctrlHeld*/) { return false; }
    virtual bool isPopupExcepted(const std::string& /*url*/) { return false; }
    // Asks (when ask) whether to block the URL as a popup; true blocks.
    virtual bool confirmPopupBlock(const std::string& /*url*/, bool /*ask*/) { return false; }
    // Counts and logs a blocked popup: kind 0 automatic, 2 listed.
    virtual void logPopupBlock(const std::string& /*url*/, int /*kind*/) {}
    // The download-control flags a page gets by the locality of its URL.
    virtual int downloadFlagsForLocality(CTarnelView& /*view*/, const std::string& /*url*/, int flags) {
        return flags;
    }
    // The page's download-control flags changed: carry them to its engine page.
    virtual void applyDownloadFlags(CTarnelView& /*view*/) {}
    // True when a script dialog of the page at url is to be suppressed.
    virtual bool filterDialog(CTarnelView& /*view*/, const std::string& /*url*/) { return false; }
    // True when the address is listed as advertisement content.
    virtual bool isAdContent(const std::string& /*url*/) { return false; }
    // The user clicked in a page; link is the link under the pointer, empty when none.
    virtual void notePageClick(const std::string& /*link*/) {}
    virtual void runMarkedPlugins(CTarnelView& /*view*/) {}
    virtual void reloadUnshownImages(CTarnelView& /*view*/) {}
    virtual void killFloatingAds(CTarnelView& /*view*/) {}
    virtual void blankAds(CTarnelView& /*view*/) {}
};

} // namespace tarnel
