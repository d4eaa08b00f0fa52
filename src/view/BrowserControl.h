#pragma once
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace tarnel {

class BrowserControl;

// What the engine reports about one navigation before it happens. Some engines give no target frame name
// or post data on some paths; the fields are then empty / false.
struct NavigationRequest {
    std::string url;
    int flags = 0;
    std::string targetFrame;
    bool hasPostData = false;
    std::string headers;
    bool isMainFrame = true;
    bool userGesture = false; // the engine says a user gesture caused it (a link click)
};

// The events of one page's control, in the order the page view handles them.
class BrowserEvents {
  public:
    virtual ~BrowserEvents() = default;
    virtual void onStatusTextChange(const std::string& text) = 0;
    virtual void onProgressChange(long progress, long maximum) = 0;
    // command 1 forward, 2 back
    virtual void onCommandStateChange(int command, bool enabled) = 0;
    virtual void onTitleChange(const std::string& title) = 0;
    // Setting cancel stops the navigation.
    virtual void onBeforeNavigate(const NavigationRequest& request, bool& cancel) = 0;
    // The page asks for a new window. Returns the control of the page window that takes it, or nullptr (with
    // cancel left true) to refuse.
    virtual BrowserControl* onNewWindow(bool& cancel) = 0;
    virtual void onNavigateComplete(const std::string& url) = 0;
    virtual void onDocumentComplete(const std::string& url) = 0;
    // The page closed itself (window.close()).
    virtual void onWindowClosing() = 0;
};

// A value returned by a script run in the page.
using ScriptValue = std::variant<std::monostate, bool, double, std::string, std::vector<std::string>>;

enum class EditCommand { Cut, Copy, Paste, SelectAll, SaveAs };
enum class PageDialog { Print, Preview, PageSetup, Properties, Find, Source };

// One page's browser engine, as the page view uses it.
class BrowserControl {
  public:
    virtual ~BrowserControl() = default;
    virtual void setEvents(BrowserEvents* events) = 0;

    virtual void navigate(const std::string& url, const std::string& targetFrame = {}) = 0;
    virtual void goBack(int steps = 1) = 0;
    virtual void goForward(int steps = 1) = 0;
    virtual void goHome() = 0;
    virtual void stop() = 0;
    virtual void refresh(bool complete = false) = 0;

    virtual std::string locationUrl() const = 0;
    virtual std::string locationName() const = 0;
    virtual bool busy() const = 0;
    virtual int historyLength() const = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;

    virtual void exec(EditCommand command) = 0;
    // Text size 0 (largest) to 4 (smallest).
    virtual void setTextSize(int size) = 0;
    virtual void setZoomPercent(int percent) = 0;
    virtual void showDialog(PageDialog dialog) = 0;
    // The page's download-control flags (images 0x10, videos 0x20, sounds 0x40, no scripts 0x80, ...).
    virtual void setDownloadFlags(int flags) = 0;
    // Runs script in an isolated world of the page; done gets the result (or nothing on failure).
    virtual void runScript(const std::string& code, std::function<void(const ScriptValue&)> done = {}) = 0;
};

} // namespace tarnel
