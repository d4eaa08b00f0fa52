/*
 * Passes each policy call on to the registered policies through the private any and each helpers.
 * A yes-or-no question stops at the first policy that answers true. A notice reaches every policy.
 * The download flags are threaded through each policy in registration order. With no policies
 * registered, every question answers false and the flags come back unchanged.
 */
#include "view/PagePolicies.h"

namespace tarnel {

bool PagePolicies::handOffDownload(const std::string& url) {
    return any([&](PagePolicy& p) { return p.handOffDownload(url); });
}
bool PagePolicies::handOffFtp(const std::string& url) {
    return any([&](PagePolicy& p) { return p.handOffFtp(url); });
}
bool PagePolicies::judgePopup(CTarnelView& view) {
    return any([&](PagePolicy& p) { return p.judgePopup(view); });
}
bool PagePolicies::isPopupListed(const std::string& url, bool ctrlHeld) {
    return any([&](PagePolicy& p) { return p.isPopupListed(url, ctrlHeld); });
}
bool PagePolicies::isPopupExcepted(const std::string& url) {
    return any([&](PagePolicy& p) { return p.isPopupExcepted(url); });
}
bool PagePolicies::confirmPopupBlock(const std::string& url, bool ask) {
    return any([&](PagePolicy& p) { return p.confirmPopupBlock(url, ask); });
}
void PagePolicies::logPopupBlock(const std::string& url, int kind) {
    each([&](PagePolicy& p) { p.logPopupBlock(url, kind); });
}
// Each policy receives the flags the one before it returned, so a later policy sees, and can undo,
// an earlier one's change: flags 0 in, a first policy returning 4, and the second gets 4 as its
// input.
int PagePolicies::downloadFlagsForLocality(CTarnelView& view, const std::string& url, int flags) {
    for (PagePolicy* p : list_)
        flags = p->downloadFlagsForLocality(view, url, flags);
    return flags;
}
void PagePolicies::applyDownloadFlags(CTarnelView& view) {
    each([&](PagePolicy& p) { p.applyDownloadFlags(view); });
}
bool PagePolicies::filterDialog(CTarnelView& view, const std::string& url) {
    return any([&](PagePolicy& p) { return p.filterDialog(view, url); });
}
bool PagePolicies::isAdContent(const std::string& url) {
    return any([&](PagePolicy& p) { return p.isAdContent(url); });
}
void PagePolicies::notePageClick(const std::string& link) {
    each([&](PagePolicy& p) { p.notePageClick(link); });
}
void PagePolicies::runMarkedPlugins(CTarnelView& view) {
    each([&](PagePolicy& p) { p.runMarkedPlugins(view); });
}
void PagePolicies::reloadUnshownImages(CTarnelView& view) {
    each([&](PagePolicy& p) { p.reloadUnshownImages(view); });
}
void PagePolicies::killFloatingAds(CTarnelView& view) {
    each([&](PagePolicy& p) { p.killFloatingAds(view); });
}
void PagePolicies::blankAds(CTarnelView& view) {
    each([&](PagePolicy& p) { p.blankAds(view); });
}

} // namespace tarnel
