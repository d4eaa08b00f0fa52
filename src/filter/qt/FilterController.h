#pragma once
#include "filter/FilterFile.h"
#include "filter/PopupFilter.h"
#include "filter/UrlFilterHolder.h"
#include "frame/qt/Feature.h"
#include "view/PagePolicy.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWebEngineProfile>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tarnel {

class CTarnelApp;
class FrameServices;
class CTarnelView;
class CommandDispatcher;
class OptionsDialog;
class UrlFilterInterceptor;
class WebEngineControl;

// The frame's filters on this engine: the popup filter's lists and questions, the URL filter's compiled
// lists and the request interceptor that applies them, the per-page download controls and the advertisement
// scripts run after a page loads, and the commands and options pages of all of them.
class FilterController : public QObject, public Feature, public PagePolicy, public PopupFilterUi {
    Q_OBJECT
  public:
    explicit FilterController(FrameServices& frame);
    ~FilterController() override;

    // Filter.ini into memory, the URL lists compiled, the interceptor registered as the switches say.
    void loadLists();
    // Installs the interceptor while the URL filter or the dialog filter is on, removes it otherwise.
    void registerHandler();
    bool handlerRegistered() const { return registered_; }
    // Writes the popup lists when something added entries since the last write.
    void saveChangedLists();

    // --- Feature
    void bindCommands(CommandDispatcher& commands) override;
    void addOptionsPages(OptionsDialog& dialog) override;
    void optionsApplied() override { registerHandler(); }
    // The switches of the handler are load-phase keys: it is set up from them, never from the defaults.
    void loadSettings() override { registerHandler(); }
    void saveChanged() override { saveChangedLists(); }
    void exitStep(ExitStep step) override;
    // The machine's own network ("LocalNetworkPrefix") is looked up once the start has settled.
    void lateInit() override;
    const std::string& localNetworkPrefix() const { return localNetworkPrefix_; }

    PopupFilter& popup() { return popup_; }
    const std::vector<std::string>& urlFilterList() const { return urlFilter_; }
    const std::vector<std::string>& urlExceptionList() const { return urlExceptions_; }
    // The options pages' OK: the lists replaced, compiled and written.
    void setPopupLists(std::vector<std::string> popup, std::vector<std::string> exceptions);
    void setUrlLists(std::vector<std::string> filter, std::vector<std::string> exceptions);
    // Waits for a compile in progress (tests and exit).
    void waitForCompile() { urlLists_.wait(); }
    // The URL-filtered query, lowercasing the address as the interceptor does.
    bool isUrlFiltered(const std::string& url) const;
    // Appends a pattern to the content filter list unless it is there, and applies it to every page.
    void addContentPattern(const std::string& pattern);

    // --- PagePolicy
    bool judgePopup(CTarnelView& view) override;
    bool isPopupListed(const std::string& url, bool ctrlHeld) override;
    bool isPopupExcepted(const std::string& url) override;
    bool confirmPopupBlock(const std::string& url, bool ask) override;
    void logPopupBlock(const std::string& url, int kind) override;
    void notePageClick(const std::string& link) override { frameClickLink_ = link; }
    int downloadFlagsForLocality(CTarnelView& view, const std::string& url, int flags) override;
    // Effective flags to the engine, with the ActiveX download bit when that is forbidden everywhere.
    void applyDownloadFlags(CTarnelView& view) override;
    void killFloatingAds(CTarnelView& view) override;
    void blankAds(CTarnelView& view) override;
    void reloadUnshownImages(CTarnelView& view) override;
    // Script dialogs and dialog windows of a page: true answers them empty.
    bool filterDialog(CTarnelView& view, const std::string& url) override;
    bool isAdContent(const std::string& url) override { return isUrlFiltered(url); }

    // --- PopupFilterUi
    void playBlockSound() override;
    std::optional<ConfirmAnswer> askBlockPopup(const std::string& url) override;
    void collectorLine(int type, const std::string& text) override;
    void writeSettingNow(SettingKey key) override;

  private:
    std::string localNetworkPrefix_;
    void toggleSetting(SettingKey key);
    void togglePageFlag(int bit);
    void addActivePageToPopupList();
    void toggleAllFilters();
    std::string killerScript();

    FrameServices& frame_;
    CTarnelApp& app_;
    QPointer<QWebEngineProfile> profile_; // may go first when the frame is torn down
    PopupFilter popup_;
    FilterFile file_;
    UrlFilterHolder urlLists_;
    std::vector<std::string> urlFilter_;
    std::vector<std::string> urlExceptions_;
    UrlFilterInterceptor* interceptor_ = nullptr;
    bool registered_ = false;
    std::string frameClickLink_;
    std::optional<std::string> killer_;
};

} // namespace tarnel
