#include "app/qt/TarnelApp.h"
#include "app/EngineSwitches.h"
#include "app/qt/ProgramIcons.h"

#include "base/CommandIds.h"
#include "lang/InterfaceLocale.h"
#include "lang/Lang.h"
#include "lang/LanguageFolder.h"
#include "lang/qt/QtTranslations.h"
#include "platform/HandOffMessage.h"
#include "platform/InstanceLock.h"
#include "platform/qt/InstanceChannel.h"
#include "platform/qt/TerminationSignals.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSessionManager>
#include <QStandardPaths>
#include <QTextStream>
#include <unistd.h>

namespace tarnel {

namespace {
CTarnelApp* gApp = nullptr;

std::filesystem::path installedResourceDir() {
    // An installed program keeps its shipped files in <prefix>/share/tarnel/Resource.
    QDir exe(QCoreApplication::applicationDirPath());
    return (exe.absoluteFilePath("../share/tarnel/Resource")).toStdString();
}

void printError(const QString& text) {
    QTextStream(stderr) << "tarnel: " << text << Qt::endl;
}
} // namespace

void CTarnelApp::prepareProcess() {
    // The engine shares one GL context with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Pages of one site share a renderer process and sites stay apart: heavy users keep many pages of the
    // same few sites open, and each page of its own process would cost its own renderer's memory; a sleeping
    // page of a site frees its process.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", QByteArray::fromStdString(withEngineSwitches(
                                              qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").toStdString())));
    // Pages run in the engine's sandbox, which refuses to start for root: only there is it turned off, and
    // the user is told so.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        printError(QStringLiteral("running as root, so the page sandbox is off"));
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
}

CTarnelApp::CTarnelApp(CommandLine commandLine, FrameFactory makeFrame)
    : commandLine_(std::move(commandLine)), makeFrame_(std::move(makeFrame)) {
    gApp = this;
}

CTarnelApp::~CTarnelApp() {
    if (saver_)
        saver_->wait();
    gApp = nullptr;
}

CTarnelApp* CTarnelApp::instance() {
    return gApp;
}

bool CTarnelApp::InitInstance() {
    QApplication::setWindowIcon(ProgramIcons::program());
    // Component-server switches: there is no component server here, so they end the process quietly.
    if (commandLine_.endQuietly)
        return false;
    if (!commandLine_.error.empty()) {
        printError(QString::fromStdString(commandLine_.error));
        exitCode_ = 2;
        return false;
    }

    // Folders. The profile lives beside the program when that folder is writable.
    ProfileInputs in;
    in.exeDir = QCoreApplication::applicationDirPath().toStdString();
    if (commandLine_.profileDir)
        in.profileOverride = std::filesystem::path(*commandLine_.profileDir);
    in.exeDirWritable = ::access(in.exeDir.c_str(), W_OK) == 0;
    in.xdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString();
    in.home = QDir::homePath().toStdString();
    in.installedResourceDir = installedResourceDir();
    layout_ = chooseProfile(in);
    settingsFile_ = ProfileFile(layout_.settingsFile);
    registry_ = std::make_unique<IniRegistry>(ProfileFile(layout_.userDir / "Registry.ini"));

    // Which instance are we? Decided per profile.
    socketPath_ = QString::fromStdString(InstanceLock::runtimeFolder() + "/" +
                                         InstanceLock::baseName(layout_.root.string()));
    instanceLock_ = std::make_unique<InstanceLock>(socketPath_.toStdString() + ".lock");
    firstInstance_ = instanceLock_->isFirst();

    // The user folder and the default copies of the files the first settings come from.
    if (!ensureFolderPath(layout_.userDir)) {
        printError(QStringLiteral("cannot create the profile folder %1")
                       .arg(QString::fromStdString(layout_.userDir)));
        exitCode_ = 1;
        return false;
    }
    // Half-written copies a killed save left behind. Only the first instance tidies: it is the one that
    // knows no earlier run of this profile is still writing.
    if (firstInstance_)
        for (const std::filesystem::path& folder : {layout_.userDir, layout_.groupsDir})
            if (!folder.empty())
                removeStaleTemporaries(folder, std::filesystem::file_time_type::clock::now(),
                                       std::chrono::seconds(60));
    for (const char* name : {"Tarnel.ini", "SearchEngine.ini", "Filter.ini"})
        seedDefaultFile(layout_, name);

    // The start-phase keys, then the group and skin folders they may move. Values the store cannot use go
    // to the log, once per key.
    settings_.setProblemSink(
        [file = QString::fromStdString(layout_.settingsFile.filename().string())](const SettingProblem& p) {
            qWarning("%s %s", qUtf8Printable(file), describe(p).c_str());
        });
    settings_.setDefault(SettingKey::DefaultProperty, currentDownloadFlags(*registry_));
    settings_.load(settingsFile_, settings::kStart);
    if (const std::string& g = settings_.text(SettingKey::GroupPath); !g.empty())
        layout_.groupsDir = resolveProfilePath(withTrailingSeparator(g), layout_.root);
    if (const std::string& s = settings_.text(SettingKey::SkinPath); !s.empty())
        layout_.skinDir = resolveProfilePath(s, layout_.root);
    // The other folders of the profile exist from the start, so nothing that saves into them fails on a
    // fresh profile. A folder that cannot be made is created again, or reported, where it is needed.
    for (const std::filesystem::path& folder : {layout_.groupsDir, layout_.skinDir})
        if (!folder.empty())
            ensureFolderPath(folder);

    applyInterfaceLanguage();

    // A second instance hands its text to the first and ends.
    if (!instanceLock_->known())
        printError(QStringLiteral("cannot tell whether this profile is open elsewhere: starting on its own, "
                                  "without taking addresses from other starts"));
    else if (!firstInstance_ && decideSecondInstance())
        return false;

    saver_ = std::make_unique<SettingsSaver>(settingsFile_);
    idle_ = std::make_unique<IdleWork>(IdleWork::Hooks{
        [this](int v) {
            if (frame_)
                frame_->postDeferredRefresh(v);
        },
        [this] { return frame_ && frame_->startNextAutoTool(); },
        [this] {
            saver_->saveAsync(settings_);
            if (frame_)
                frame_->saveChangedLists();
        },
    });
    idle_->setFirstInstance(firstInstance_);

    // The frame, created with the frame-phase keys, then the load phase positions it.
    settings_.load(settingsFile_, settings::kFrame);
    frame_ = makeFrame_(*this);
    frame_->LoadSettings();
    if (firstInstance_) {
        channel_ = new InstanceChannel(
            socketPath_,
            [this](HandOffMessage::Kind kind, const std::string& text) {
                if (frame_)
                    frame_->openFromInstance(kind == HandOffMessage::Kind::Open, text);
            },
            this);
        if (!channel_->listen())
            printError(QStringLiteral("another start cannot hand its address to this one"));
    }
    // The address or file of the command line. It starts loading before the frame is shown, so the
    // engine fetches while the window appears.
    if (!commandLine_.target.empty()) {
        std::string target = absoluteTarget(commandLine_.target, QDir::currentPath().toStdString());
        if (endsWithUrlExtension(target))
            target = readInternetShortcut(target);
        frame_->openInitialTarget(target);
    }
    // Shown where the last run left it.
    frame_->showWithPlacement();

    // The blank page that keeps one page open (the command line's page already is one).
    if (commandLine_.target.empty() && settings_.flag(SettingKey::KeepOnePage) &&
        settings_.integer(SettingKey::StartupMode) != 0 && settings_.integer(SettingKey::StartupMode) != 6)
        frame_->postCommand(cmd::NewBlankPage);
    // Whether the last run ended, then this run marked as running; the second phase comes from the loop.
    // Only the first instance of a profile owns the running mark (and the page lists that go with it): a
    // later independent start neither offers the first one's pages as a crash nor marks anything.
    previousRunUnfinished_ = firstInstance_ && settings_.flag(SettingKey::Running);
    frame_->postLateInit();
    if (firstInstance_) {
        settings_.set(SettingKey::Running, 1);
        const SettingKey running[] = {SettingKey::Running};
        settings_.write(settingsFile_, running);
    }
    installIdleHook();
    installExitRequests();
    if (commandLine_.screenshot)
        startScreenshotRun();

    return true;
}

std::filesystem::path CTarnelApp::languageFolder() const {
    return layout_.resourceDir / "lang";
}

void CTarnelApp::applyInterfaceLanguage() {
    // The command line's file wins over the stored choice; the stored choice only ever names a file of the
    // language folder.
    std::optional<std::filesystem::path> file;
    if (commandLine_.languageFile)
        file = std::filesystem::path(*commandLine_.languageFile);
    else
        file = LanguageFolder(languageFolder()).resolve(settings_.text(SettingKey::Language));
    Lang& lang = Lang::instance();
    lang.SetLanguageActive(file.has_value());
    if (!lang.LoadLanguageFile(file.value_or(std::filesystem::path())) && file)
        printError(
            QStringLiteral("language file not usable: %1").arg(QString::fromStdString(file->string())));

    const InterfaceLocale locale = InterfaceLocale::choose(lang.languageLocale());
    translations_ = std::make_unique<QtTranslations>();
    translations_->install(locale);
    // The engine reads its switches once, when the first page is made, which is after this.
    QByteArray engineFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!engineFlags.contains("--lang="))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                (engineFlags + " --lang=" + QByteArray::fromStdString(locale.bcp47Name())).trimmed());
}

bool CTarnelApp::decideSecondInstance() {
    std::string text = commandLine_.target;
    if (!text.empty()) {
        text = absoluteTarget(text, QDir::currentPath().toStdString());
        QString why = InstanceChannel::send(socketPath_, HandOffMessage::Kind::Open, text);
        if (!why.isEmpty()) {
            printError(why);
            exitCode_ = 1;
        }
        return true;
    }
    if (settings_.flag(SettingKey::ForbidMult)) {
        QString why = InstanceChannel::send(socketPath_, HandOffMessage::Kind::Show, {});
        if (why.isEmpty())
            return true;
        // No running window answered: start normally.
    }
    return false;
}

void CTarnelApp::installExitRequests() {
    // A termination signal is an exit the user cannot be asked about; the exit path runs from the loop.
    signals_ = new TerminationSignals(this);
    connect(signals_, &TerminationSignals::exitRequested, this, [this](int) {
        if (frame_)
            frame_->closeUnattended();
    });
    // The session manager asks to save before a logout; no question may hold the logout up.
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (gui)
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
            if (frame_)
                frame_->commitSession();
        });
}

void CTarnelApp::installIdleHook() {
    auto* dispatcher = QAbstractEventDispatcher::instance();
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        for (int pass = 0; OnIdle(pass); ++pass) {
        }
    });
}

bool CTarnelApp::OnIdle(int pass) {
    return idle_ && frame_ ? idle_->onIdle(pass) : false;
}

void CTarnelApp::saveSettingsNow() {
    if (saver_)
        saver_->wait();
    settings_.save(settingsFile_);
}

int CTarnelApp::ExitInstance() {
    if (saver_)
        saver_->wait();
    delete frame_;
    frame_ = nullptr;
    return exitCode_;
}

void CTarnelApp::startScreenshotRun() {
    frame_->startScreenshotRun(QString::fromStdString(*commandLine_.screenshot), [this](int code) {
        exitCode_ = code;
        frame_->closeUnattended();
        QCoreApplication::exit(code);
    });
}

} // namespace tarnel
