#pragma once
#include "app/CommandLine.h"
#include "app/IdleWork.h"
#include "app/ProfilePaths.h"
#include "app/SettingsSaver.h"
#include "app/SettingsStore.h"
#include "app/qt/AppFrame.h"
#include "platform/IniRegistry.h"
#include "platform/ProfileFile.h"

#include <QObject>
#include <QCoreApplication>
#include <QString>
#include <filesystem>
#include <memory>

namespace tarnel {

class InstanceChannel;
class TerminationSignals;
class InstanceLock;
class QtTranslations;

// The application object: start-up in its fixed order, idle work, and the end of the process.
class CTarnelApp : public QObject {
    Q_OBJECT
  public:
    CTarnelApp(CommandLine commandLine, FrameFactory makeFrame);
    ~CTarnelApp() override;

    // What must happen before the QApplication exists: the engine's process settings. The URL schemes of
    // the areas above register themselves through the composition root.
    static void prepareProcess();

    // False ends the process at once with exitCode().
    bool InitInstance();
    int ExitInstance();
    bool OnIdle(int pass);
    int exitCode() const { return exitCode_; }

    const ProfileLayout& layout() const { return layout_; }
    ProfileFile& settingsFile() { return settingsFile_; }
    SettingsStore& settings() { return settings_; }
    Registry& registry() { return *registry_; }
    AppFrame* mainFrame() const { return frame_; }
    const CommandLine& commandLine() const { return commandLine_; }
    // The program's own executable, started for another program window (a test runs it in-process).
    const QString& programFile() const { return programFile_; }
    void setProgramFile(const QString& file) { programFile_ = file; }
    // "Running" was still 1 at this start: the previous run of this profile did not reach its end.
    bool previousRunUnfinished() const { return previousRunUnfinished_; }
    bool firstInstance() const { return firstInstance_; }

    void setSettingsDirty() { idle_->setSettingsDirty(); }
    void requestFavRefresh(int value) { idle_->requestFavRefresh(value); }
    // SaveSettings on this thread (exit), after any background save has finished.
    void saveSettingsNow();

    static CTarnelApp* instance();

    // The folder of the language files the language command offers.
    std::filesystem::path languageFolder() const;

  private:
    bool decideSecondInstance();
    // The language file (command line, else the stored choice), the toolkit's translations and the engine's
    // language; before any window exists.
    void applyInterfaceLanguage();
    void installIdleHook();
    void installExitRequests();
    void startScreenshotRun();

    CommandLine commandLine_;
    bool previousRunUnfinished_ = false;
    ProfileLayout layout_;
    ProfileFile settingsFile_;
    SettingsStore settings_;
    std::unique_ptr<IniRegistry> registry_;
    std::unique_ptr<SettingsSaver> saver_;
    std::unique_ptr<IdleWork> idle_;
    std::unique_ptr<InstanceLock> instanceLock_;
    std::unique_ptr<QtTranslations> translations_;
    InstanceChannel* channel_ = nullptr;
    TerminationSignals* signals_ = nullptr;
    FrameFactory makeFrame_;
    AppFrame* frame_ = nullptr;
    QString socketPath_;
    QString programFile_ = QCoreApplication::applicationFilePath();
    bool firstInstance_ = false;
    int exitCode_ = 0;
};

} // namespace tarnel
