#pragma once
#include "view/BrowserControl.h"

#include <string>
#include <vector>

namespace tarnel::test {

// A scripted engine: records what the page view asks of it and lets a test fire the engine's events.
class FakeBrowserControl : public BrowserControl {
  public:
    // --- recorded calls ---
    struct Navigation {
        std::string url;
        std::string targetFrame;
    };
    std::vector<Navigation> navigations;
    std::vector<std::string> scripts;
    int refreshes = 0;
    int backSteps = 0;
    int forwardSteps = 0;
    int homeVisits = 0;
    int downloadFlags = -1;

    // --- scripted answers ---
    std::string location;
    bool isBusy = false;
    int history = 0;

    // --- events ---
    BrowserEvents* events = nullptr;
    // Fires before-navigate for url and returns whether the view cancelled it.
    bool fireBeforeNavigate(const std::string& url, const std::string& target = {}, bool postData = false,
                            bool mainFrame = true);
    bool fireBeforeNavigate(const NavigationRequest& request);

    void setEvents(BrowserEvents* e) override { events = e; }
    void navigate(const std::string& url, const std::string& targetFrame = {}) override;
    void goBack(int steps = 1) override { backSteps += steps; }
    void goForward(int steps = 1) override { forwardSteps += steps; }
    void goHome() override { ++homeVisits; }
    void stop() override {}
    void refresh(bool /*complete*/ = false) override { ++refreshes; }
    std::string locationUrl() const override { return location; }
    std::string locationName() const override { return {}; }
    bool busy() const override { return isBusy; }
    int historyLength() const override { return history; }
    bool canGoBack() const override { return false; }
    bool canGoForward() const override { return false; }
    void exec(EditCommand /*command*/) override {}
    void setTextSize(int /*size*/) override {}
    void setZoomPercent(int /*percent*/) override {}
    void showDialog(PageDialog /*dialog*/) override {}
    void setDownloadFlags(int flags) override { downloadFlags = flags; }
    void runScript(const std::string& code, std::function<void(const ScriptValue&)> done = {}) override;

    std::string lastNavigation() const {
        return navigations.empty() ? std::string() : navigations.back().url;
    }
};

} // namespace tarnel::test
