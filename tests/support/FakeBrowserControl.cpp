#include "support/FakeBrowserControl.h"

namespace tarnel::test {

bool FakeBrowserControl::fireBeforeNavigate(const std::string& url, const std::string& target, bool postData,
                                            bool mainFrame) {
    NavigationRequest request;
    request.url = url;
    request.targetFrame = target;
    request.hasPostData = postData;
    request.isMainFrame = mainFrame;
    return fireBeforeNavigate(request);
}

bool FakeBrowserControl::fireBeforeNavigate(const NavigationRequest& request) {
    bool cancel = false;
    if (events)
        events->onBeforeNavigate(request, cancel);
    return cancel;
}

void FakeBrowserControl::navigate(const std::string& url, const std::string& targetFrame) {
    navigations.push_back({url, targetFrame});
}

void FakeBrowserControl::runScript(const std::string& code, std::function<void(const ScriptValue&)> done) {
    scripts.push_back(code);
    if (done)
        done(ScriptValue{});
}

} // namespace tarnel::test
