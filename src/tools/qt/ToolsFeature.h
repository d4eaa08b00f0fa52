#pragma once
#include "frame/qt/Feature.h"
#include "tools/DownloadHandOff.h"
#include "tools/ToolLaunch.h"
#include "tools/ToolList.h"
#include "view/PagePolicy.h"

#include <QObject>
#include <QPointer>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QToolBar;

namespace tarnel {

class CChildFrame;
class FrameServices;
class ToolProcess;

// Plug-ins and external tools: the tool list of "ExUtils" on the extension bar and in its submenu, running
// an entry (a program with its arguments, a document, or a script plug-in in the page), the run marks and
// the marked entries after a page loads, tools started with the browser and closed with it, and the
// hand-offs to outside programs: downloads of monitored types, FTP addresses, mail.
class ToolsFeature : public QObject, public Feature, public PagePolicy {
    Q_OBJECT
  public:
    static constexpr int kFirstToolId = 3584;

    explicit ToolsFeature(FrameServices& frame);
    ~ToolsFeature() override;

    void bindCommands(CommandDispatcher& commands) override;
    void addOptionsPages(OptionsDialog& dialog) override;
    void optionsApplied() override;
    void lateInit() override;
    void loadSettings() override;
    void frameShown() override;
    void exitStep(ExitStep step) override;

    // PagePolicy
    void runMarkedPlugins(CTarnelView& view) override;
    bool handOffDownload(const std::string& url) override;
    bool handOffFtp(const std::string& url) override;

    const std::vector<ExternalTool>& tools() const { return tools_; }
    // The dialog's list replaces the frame's: saved at once, the bar and menu made again.
    void setTools(std::vector<ExternalTool> tools);
    // fromBar: started from the bar or the submenu, where Ctrl and Shift mark instead of running.
    void RunToolEntry(int index, CChildFrame* page, bool fromBar);
    void RunMarkedEntries(CChildFrame* page, bool automatic);
    // One tool marked to start with the browser per call; false once the list is done.
    bool startNextAutoTool();
    bool OpenFtpAddress(const std::string& address);
    const DownManagerConfig& downManager() const { return downManager_; }
    QToolBar* bar() const { return bar_; }
    // The processes started with the browser, for the tools closed with it.
    const std::vector<QPointer<ToolProcess>>& autoStarted() const;

  signals:
    // A program was started (its pid), for those who watch the tools.
    void started(int pid);

  private:
    void rebuildBarAndMenu();
    void fillMenu(QMenu* menu, QAction* marker);
    void setup();
    void saveTools();
    void runScriptFile(const std::string& file, CChildFrame* page);
    bool startProgram(const ToolLaunch& launch, bool report, ToolProcess** process = nullptr);
    ToolLaunchPlan::Context context() const;
    void sendMail(const std::string& mailto);
    // Starts a configured command line, the file put where it says "%1" or after it.
    bool runCommandLine(const std::string& commandLine, const std::string& file, int failMessage);
    void editPage();
    QString tipOf(const ExternalTool& tool) const;
    QIcon iconOf(const ExternalTool& tool) const;

    FrameServices& frame_;
    std::vector<ExternalTool> tools_;
    bool loaded_ = false;
    std::size_t autoIndex_ = 0;
    struct Started {
        QPointer<ToolProcess> process;
        std::string command;
        bool autoClose = false;
    };
    std::vector<Started> autoStarted_;
    mutable std::vector<QPointer<ToolProcess>> autoStartedView_;
    DownManagerConfig downManager_;
    QToolBar* bar_ = nullptr;
    bool barWanted_ = true;  // the user's choice; an empty bar hides anyway
    std::string editFolder_; // where pages go for the HTML editor, made on first use
};

} // namespace tarnel
