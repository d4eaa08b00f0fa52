/*
 * Runs the user's list of external tools and other outside programs. lateInit reads the list from
 * the settings file; the list is mirrored on the extension bar and, each time the Tools menu
 * opens, into that menu, and saveTools writes it back whenever setup or a Ctrl or Shift click
 * changes it. Running an entry goes through ToolLaunchPlan::plan, which yields nothing, a page
 * script, or a program that starts as a ToolProcess that deletes itself when it ends. Auto-started
 * programs are remembered so the FinalSettings exit step can ask them to close. The address book,
 * the HTML editor, FTP clients and the download manager go through the same process path.
 */
#include "tools/qt/ToolsFeature.h"

#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/Ascii.h"
#include "base/CommandIds.h"
#include "base/CommandTable.h"
#include "base/UrlUtil.h"
#include "frame/CommandDispatcher.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/FrameServices.h"
#include "frame/qt/MenuBuilder.h"
#include "frame/qt/OptionsDialog.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "platform/ProfileFile.h"
#include "tools/CollectorImage.h"
#include "tools/MailAddress.h"
#include "tools/PluginFile.h"
#include "tools/qt/DialogExternal.h"
#include "tools/qt/FtpProp.h"
#include "tools/qt/ToolProcess.h"
#include "view/PageRecord.h"
#include "view/TarnelView.h"
#include "view/qt/WebEngineControl.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QToolBar>
#include <QUrl>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace tarnel {

namespace {
// Dynamic property marking menu actions this feature inserted, so fillMenu deletes only its own
// entries and leaves the rest of the Tools menu alone.
constexpr const char* kToolItem = "toolListItem";
// Tool command ids map one to one onto list indexes, from kFirstToolId to kFirstToolId +
// kMaxEntries - 1; setTools trims the list to kMaxEntries so every entry has an id.
constexpr int kLastToolId = ToolsFeature::kFirstToolId + ToolList::kMaxEntries - 1;

bool ctrlHeld() {
    // Reads the keyboard state at the moment of the call, not from an event, so it also works for
    // hand-offs that no key event started.
    return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}
} // namespace

// Both callbacks capture this; the destructor resets them so the frame keeps no callback into this
// object after it is destroyed.
ToolsFeature::ToolsFeature(FrameServices& frame) : QObject(&frame.window()), frame_(frame) {
    frame_.addPagePolicy(*this);
    frame_.setAutoToolStarter([this] { return startNextAutoTool(); });
    frame_.setFtpOpener([this](const std::string& url) { return OpenFtpAddress(url); });
}

ToolsFeature::~ToolsFeature() {
    frame_.setAutoToolStarter({});
    frame_.setFtpOpener({});
}

ToolLaunchPlan::Context ToolsFeature::context() const {
    ToolLaunchPlan::Context c;
    // The folder ends with a slash, so /opt/tarnel becomes /opt/tarnel/.
    c.programFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
    // An unset variable gives nullopt, which is distinct from a variable set to an empty value.
    c.environment = [](const std::string& name) -> std::optional<std::string> {
        if (const char* v = std::getenv(name.c_str()))
            return std::string(v);
        return std::nullopt;
    };
    // Only an existing regular file with execute permission counts as a program.
    c.isProgram = [](const std::string& path) {
        const QFileInfo info(QString::fromStdString(path));
        return info.isFile() && info.isExecutable();
    };
    return c;
}

void ToolsFeature::bindCommands(CommandDispatcher& commands) {
    commands.bind(
        cmd::SetupExtensionTools, [this] { setup(); },
        [] {
            return CommandState{true, false, 0};
        });
    commands.bind(
        cmd::RunMarkedTools, [this] { RunMarkedEntries(frame_.activeChild(), false); },
        [this] {
            // Enabled as soon as one entry that is not a separator carries the run mark.
            bool any = false;
            for (const ExternalTool& t : tools_)
                any = any || (t.run && !t.separator());
            return CommandState{any, false, 0};
        });
    commands.bind(
        cmd::AutoRunPlugins,
        [this] {
            SettingsStore& s = frame_.app().settings();
            // Only flips the flag and marks the settings dirty; nothing is written to the file
            // here.
            s.set(SettingKey::AutoRunExternal, s.flag(SettingKey::AutoRunExternal) ? 0 : 1);
            frame_.app().setSettingsDirty();
        },
        [this] {
            return CommandState{true, frame_.app().settings().flag(SettingKey::AutoRunExternal), 0};
        });
    commands.bind(
        cmd::ToggleExtensionBar,
        [this] {
            // barWanted_ remembers the user's choice, so rebuildBarAndMenu keeps a hidden bar
            // hidden even when tools are added.
            if (bar_) {
                barWanted_ = !bar_->isVisible();
                bar_->setVisible(barWanted_);
            }
        },
        [this] {
            return CommandState{bar_ != nullptr, bar_ && bar_->isVisible(), 0};
        });
    // Passing fromBar as true means that Ctrl or Shift held while the command fires changes run
    // marks instead of running the tool.
    commands.bindRange(kFirstToolId, kLastToolId,
                       [this](int id) { RunToolEntry(id - kFirstToolId, nullptr, true); });
    // The address book and the HTML editor are the commands the options name; without one they stay off.
    commands.bind(
        cmd::AddressBook,
        [this] {
            runCommandLine(frame_.app().settings().text(SettingKey::AddressBookCommand), {},
                           str::kAddressBookFailed);
        },
        [this] {
            // A command made only of blanks counts as unset, so the command stays disabled.
            return CommandState{
                !ascii::trim(frame_.app().settings().text(SettingKey::AddressBookCommand)).empty(), false, 0};
        });
    commands.bind(
        cmd::EditPage, [this] { editPage(); },
        [this] {
            // Editing needs a known page other than about:blank, an active child frame, and an
            // editor command that is not blank.
            const PageRecord* r = frame_.manager().Page(frame_.manager().ActivePage());
            return CommandState{
                r && r->url != url::kAboutBlank && frame_.activeChild() &&
                    !ascii::trim(frame_.app().settings().text(SettingKey::HtmlEditorCommand)).empty(),
                false, 0};
        });
    // The desktop's mail program, through its mailto handler.
    commands.bind(
        cmd::Mail, [this] { sendMail("mailto:"); },
        [] {
            return CommandState{true, false, 0};
        });
    commands.bind(
        cmd::MailLink,
        [this] {
            // With no active page record nothing is mailed; the subject is built from the page's
            // address and title.
            const PageRecord* r = frame_.manager().Page(frame_.manager().ActivePage());
            if (r)
                sendMail(MailAddress::linkMail(MailAddress::subjectFor(r->url, r->title), r->url));
        },
        [this] {
            const PageRecord* r = frame_.manager().Page(frame_.manager().ActivePage());
            return CommandState{r && !r->url.empty() && r->url != url::kAboutBlank, false, 0};
        });
}

void ToolsFeature::addOptionsPages(OptionsDialog& dialog) {
    // The page edits DownManager.ini in the user folder; optionsApplied reads the same file back
    // afterwards.
    dialog.addPage(new CFtpProp(frame_.app().layout().userDir / "DownManager.ini"));
}

void ToolsFeature::optionsApplied() {
    const ProfileFile managers(frame_.app().layout().userDir / "DownManager.ini");
    // The hand-off settings are read again after every options change and once from lateInit.
    downManager_ = DownloadHandOff::read(*managers.snapshot());
}

bool ToolsFeature::runCommandLine(const std::string& commandLine, const std::string& file, int failMessage) {
    std::vector<std::string> words = ToolLaunchPlan::splitArguments(commandLine);
    // An empty or blank command line fails quietly, without the message box.
    if (words.empty())
        return false;
    ToolLaunch launch;
    launch.kind = ToolLaunch::Kind::Program;
    launch.program = ToolLaunchPlan::resolveCommand(words.front(), context());
    launch.arguments.assign(words.begin() + 1, words.end());
    // When any argument holds %1 the file is substituted there, otherwise it is added last: for
    // the file /tmp/a.htm, "ed --open %1" gives --open /tmp/a.htm and "ed -n" gives -n /tmp/a.htm.
    if (!file.empty()) {
        bool placed = false;
        for (const std::string& a : launch.arguments)
            placed = placed || a.find("%1") != std::string::npos;
        if (placed)
            launch.arguments = ToolLaunchPlan::substitute(std::move(launch.arguments), "%1", file);
        else
            launch.arguments.push_back(file);
    }
    // The program runs in its own folder, not in the browser's current folder.
    launch.workingFolder = ToolLaunchPlan::folderOf(launch.program);
    std::string error;
    ToolProcess* p = ToolProcess::start(launch.program, launch.arguments, launch.workingFolder, this, &error);
    if (!p) {
        LangMessageBox(&frame_.window(), failMessage, QMessageBox::Ok, QMessageBox::Warning);
        return false;
    }
    // The process object is a child of this feature and deletes itself when the program ends.
    connect(p, &ToolProcess::finished, p, [p] { p->deleteLater(); });
    emit started(p->pid());
    return true;
}

void ToolsFeature::editPage() {
    CChildFrame* page = frame_.activeChild();
    const PageRecord* r = page ? frame_.manager().Page(page->pageId()) : nullptr;
    const std::string command = frame_.app().settings().text(SettingKey::HtmlEditorCommand);
    if (!r || command.empty())
        return;
    // A local page is handed to the editor as its path, so the editor changes the file itself.
    if (url::hasScheme(r->url, "file")) {
        runCommandLine(command, ToolLaunchPlan::pageArgument(r->url), str::kEditorFailed);
        return;
    }
    // A web page is edited as the markup it shows now, saved into a folder of its own for the editor.
    std::string name = CollectorImage::nameFromAddress(r->url, "page");
    // The editor is given an .htm name, so a name such as a.php becomes a.php.htm.
    if (!url::endsWithNoCase(name, ".htm") && !url::endsWithNoCase(name, ".html"))
        name += ".htm";
    // toHtml answers later; the QPointer makes the callback do nothing when the feature is gone by
    // then.
    QPointer<ToolsFeature> self(this);
    page->control().page()->toHtml([self, name, command](const QString& html) {
        if (!self)
            return;
        // One temporary folder, made by mkdtemp on the first edit, is reused for later edits; when
        // mkdtemp fails the folder stays empty and the failure message shows instead.
        if (self->editFolder_.empty()) {
            std::string pattern = QDir::tempPath().toStdString() + "/tarnel-edit-XXXXXX";
            if (::mkdtemp(pattern.data()))
                self->editFolder_ = pattern;
        }
        const std::filesystem::path file = std::filesystem::path(self->editFolder_) / name;
        if (self->editFolder_.empty() || !writeFileAtomic(file, html.toStdString())) {
            LangMessageBox(&self->frame_.window(), str::kEditorFailed, QMessageBox::Ok, QMessageBox::Warning);
            return;
        }
        self->runCommandLine(command, file.string(), str::kEditorFailed);
    });
}

void ToolsFeature::lateInit() {
    // Sets loaded_ only after the list is read, so startNextAutoTool sees the whole list once it
    // starts stepping through it.
    tools_ = ToolList::load(*frame_.app().settingsFile().snapshot());
    optionsApplied();
    loaded_ = true;
    rebuildBarAndMenu();
}

void ToolsFeature::loadSettings() {
    // Made before the window shows, so the bars' switches find it and show it as it was left.
    bar_ = new QToolBar(LangString(str::kToolsBarName), &frame_.window());
    bar_->setObjectName(QStringLiteral("ExtensionBar"));
    bar_->setIconSize(QSize(16, 16));
    bar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    frame_.window().addToolBar(Qt::TopToolBarArea, bar_);
    // The bar stays hidden here; frameShown reads the state restored by the bars' switches.
    bar_->hide();
}

void ToolsFeature::frameShown() {
    // The bars' switches (earlier in the same step) showed or hid it as the program last ended.
    barWanted_ = bar_ && !bar_->isHidden();
    // The menu is filled lazily, each time it opens, and only when the frame has a Tools menu
    // slot.
    if (auto slot = frame_.menuList(range::Tools); slot.menu)
        connect(slot.menu, &QMenu::aboutToShow, this,
                [this, menu = slot.menu, marker = slot.marker] { fillMenu(menu, marker); });
    rebuildBarAndMenu();
}

QString ToolsFeature::tipOf(const ExternalTool& tool) const {
    // A leading * marks a tool that starts with the browser; the second line is the plug-in's
    // comments when it has any, otherwise the raw command.
    QString tip = (tool.autoStart ? QStringLiteral("*") : QString()) + QString::fromStdString(tool.name);
    const std::string command = ToolLaunchPlan::resolveCommand(tool.command, context());
    std::string second = tool.command;
    if (PluginFile::kindOf(command) != PluginKind::None)
        if (const auto info = PluginFile::read(command); info && !info->comments.empty())
            second = info->comments;
    return tip + QLatin1Char('\n') + QString::fromStdString(second);
}

QIcon ToolsFeature::iconOf(const ExternalTool& tool) const {
    const std::string command = ToolLaunchPlan::resolveCommand(tool.command, context());
    // A plug-in icon is a name relative to the plug-in's folder; any other existing file gets the
    // desktop's icon for it, and a missing one gets an empty icon.
    if (PluginFile::kindOf(command) != PluginKind::None)
        if (const auto info = PluginFile::read(command); info && !info->icon.empty())
            return QIcon(QString::fromStdString(ToolLaunchPlan::folderOf(command) + info->icon));
    const QFileInfo file(QString::fromStdString(command));
    return file.exists() ? QFileIconProvider().icon(file) : QIcon();
}

void ToolsFeature::rebuildBarAndMenu() {
    if (!bar_)
        return;
    bar_->clear();
    for (std::size_t i = 0; i < tools_.size(); ++i) {
        const ExternalTool& t = tools_[i];
        if (t.separator()) {
            bar_->addSeparator();
            continue;
        }
        QString label = QString::fromStdString(t.name);
        // A single & would turn the next letter into a shortcut; doubled, it shows as itself.
        label.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = bar_->addAction(iconOf(t), label);
        a->setData(kFirstToolId + static_cast<int>(i));
        a->setToolTip(tipOf(t));
        a->setCheckable(true);
        a->setChecked(t.run);
        a->setObjectName(QStringLiteral("tool%1").arg(i));
        // Clicking a checkable action flips its check, so it is first set back to the entry's
        // stored run mark; the index check covers a list that became shorter since the bar was
        // built.
        connect(a, &QAction::triggered, this, [this, i, a] {
            a->setChecked(i < tools_.size() && tools_[i].run);
            RunToolEntry(static_cast<int>(i), nullptr, true);
        });
    }
    // Shown while it has tools, unless the user hid it.
    bar_->setVisible(barWanted_ && !tools_.empty());
}

void ToolsFeature::fillMenu(QMenu* menu, QAction* marker) {
    // Deletes the entries inserted last time and inserts the whole list again before the marker,
    // so the menu matches the list each time it opens.
    for (QAction* a : menu->actions())
        if (a->property(kToolItem).toBool())
            delete a;
    for (std::size_t i = 0; i < tools_.size(); ++i) {
        const ExternalTool& t = tools_[i];
        auto* a = new QAction(menu);
        a->setProperty(kToolItem, true);
        if (t.separator()) {
            a->setSeparator(true);
        } else {
            QString label = QString::fromStdString(t.name);
            label.replace(QLatin1Char('&'), QStringLiteral("&&"));
            a->setText(label);
            a->setData(kFirstToolId + static_cast<int>(i));
            a->setCheckable(true);
            a->setChecked(t.run);
            connect(a, &QAction::triggered, this,
                    [this, i] { RunToolEntry(static_cast<int>(i), nullptr, true); });
        }
        menu->insertAction(marker, a);
    }
}

void ToolsFeature::setTools(std::vector<ExternalTool> tools) {
    // A longer list is cut to kMaxEntries, dropping the entries at the end.
    if (tools.size() > static_cast<std::size_t>(ToolList::kMaxEntries))
        tools.resize(ToolList::kMaxEntries);
    tools_ = std::move(tools);
    saveTools();
    rebuildBarAndMenu();
}

void ToolsFeature::saveTools() {
    // A copy is written: the list may change again while the file is replaced.
    const std::vector<ExternalTool> copy = tools_;
    // When the write fails, the status line names the settings file and the list in memory keeps
    // the change.
    if (!frame_.app().settingsFile().edit([&](IniDocument& ini) {
            ToolList::save(ini, copy);
            return true;
        }))
        frame_.setStatusText(LangString(str::kFileWriteFailed)
                                 .arg(QString::fromStdString(frame_.app().settingsFile().path().string())));
}

void ToolsFeature::setup() {
    DialogExternal dialog(tools_, &frame_.window());
    dialog.setOpener([this](const QString& address) { frame_.openAddress(address, true); });
    // setTools saves and rebuilds only when the dialog is accepted; on cancel the list stays as it
    // was.
    if (dialog.exec() == QDialog::Accepted)
        setTools(dialog.tools());
}

void ToolsFeature::RunToolEntry(int index, CChildFrame* page, bool fromBar) {
    if (index < 0 || index >= static_cast<int>(tools_.size()))
        return;
    ExternalTool& tool = tools_[static_cast<std::size_t>(index)];
    if (tool.separator())
        return;
    if (fromBar) {
        const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
        const bool ctrl = keys & Qt::ControlModifier, shift = keys & Qt::ShiftModifier;
        // Ctrl alone toggles this entry's run mark; Shift alone makes it the only marked entry;
        // both keys or neither run the tool. A mark change is saved and shown but runs nothing.
        if (ctrl != shift) {
            if (ctrl) {
                tool.run = !tool.run;
            } else {
                for (ExternalTool& t : tools_)
                    t.run = false;
                tool.run = true;
            }
            saveTools();
            rebuildBarAndMenu();
            return;
        }
    }
    // Without a given page the active one is used; with no page at all the address stays empty.
    CChildFrame* target = page ? page : frame_.activeChild();
    const PageRecord* record = target ? frame_.manager().Page(target->pageId()) : nullptr;
    // A web address goes out encoded, as it was requested; a local page becomes its path in the plan.
    std::string address = record ? record->url : std::string();
    if (!address.empty() && !url::hasScheme(address, "file"))
        if (const QUrl u(QString::fromStdString(address)); u.isValid())
            address = u.toEncoded().toStdString();
    const ToolLaunch launch = ToolLaunchPlan::plan(tool, address, context());
    switch (launch.kind) {
    case ToolLaunch::Kind::Nothing:
        return;
    case ToolLaunch::Kind::Script:
        runScriptFile(launch.scriptFile, target);
        return;
    case ToolLaunch::Kind::Program:
    case ToolLaunch::Kind::Open:
        // A program and a document to open share startProgram with a message box on failure.
        startProgram(launch, true);
        return;
    }
}

bool ToolsFeature::startProgram(const ToolLaunch& launch, bool report, ToolProcess** process) {
    std::string error;
    ToolProcess* p = nullptr;
    if (launch.kind == ToolLaunch::Kind::Open)
        // A document goes to the desktop's opener, as one argument.
        p = ToolProcess::start("xdg-open", {launch.program}, launch.workingFolder, this, &error);
    else
        p = ToolProcess::start(launch.program, launch.arguments, launch.workingFolder, this, &error);
    if (!p) {
        // A user's run gets a message box; an automatic start or a hand-off only sets the status
        // text.
        if (report)
            LangMessageBox(&frame_.window(), 141, QMessageBox::Ok, QMessageBox::Warning);
        else
            frame_.setStatusText(LangString(141));
        return false;
    }
    // A tool that was not asked to close with the browser lives on; its object goes when it ends.
    connect(p, &ToolProcess::finished, p, [p] { p->deleteLater(); });
    if (process)
        *process = p;
    emit started(p->pid());
    return true;
}

void ToolsFeature::runScriptFile(const std::string& file, CChildFrame* page) {
    bool ok = false;
    const std::string text = readWholeFile(file, &ok);
    // A file that cannot be read, or holds only blanks, runs nothing and shows no message.
    if (!ok || ascii::trim(text).empty())
        return;
    const auto script = PluginFile::parseScript(text);
    // Page script only: there is no engine for the other languages.
    if (!script || script->language == PluginScript::Language::VBScript) {
        LangMessageBox(&frame_.window(), 61328, QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    // Ctrl and Shift held together run the script in every tab, from the last tab to the first,
    // whatever page was given.
    if ((keys & Qt::ControlModifier) && (keys & Qt::ShiftModifier)) {
        const PageWindowManager& m = frame_.manager();
        for (int tab = m.TabCount() - 1; tab >= 0; --tab)
            if (CChildFrame* p = frame_.page(m.PageAtTab(tab)))
                p->control().runScript(script->code);
        return;
    }
    // The program's own script world: the page's scripts cannot reach or replace what the plug-in uses.
    if (page)
        page->control().runScript(script->code);
}

void ToolsFeature::RunMarkedEntries(CChildFrame* page, bool automatic) {
    const std::vector<ExternalTool> tools = tools_;
    // Indexes come from a copy taken at the start; RunToolEntry checks each one against the live
    // list again.
    for (std::size_t i = 0; i < tools.size(); ++i) {
        const ExternalTool& t = tools[i];
        if (!t.run || t.separator())
            continue;
        // An automatic run after a page loads takes only script plug-ins; other marked entries run
        // only on an explicit command.
        if (automatic &&
            PluginFile::kindOf(ToolLaunchPlan::resolveCommand(t.command, context())) != PluginKind::Script)
            continue;
        RunToolEntry(static_cast<int>(i), page, false);
    }
}

void ToolsFeature::runMarkedPlugins(CTarnelView& view) {
    // A view that maps to no page is ignored.
    if (CChildFrame* page = frame_.pageOf(view))
        RunMarkedEntries(page, true);
}

bool ToolsFeature::startNextAutoTool() {
    if (!loaded_)
        return true; // the list is read at the second start-up phase
    // autoIndex_ persists between calls, so each call resumes where the last one stopped and
    // skipped entries cost no pass. For the list A (auto), separator, B, C (auto): the first call
    // starts A, the second skips two entries and starts C, and the third returns false, which ends
    // the idle calls.
    while (autoIndex_ < tools_.size()) {
        const ExternalTool t = tools_[autoIndex_++];
        if (!t.autoStart || t.separator())
            continue;
        // Planned with an empty address; only a Program result starts, but any other result still
        // uses up the pass.
        const ToolLaunch launch = ToolLaunchPlan::plan(t, "", context(), true);
        if (launch.kind == ToolLaunch::Kind::Program) {
            ToolProcess* p = nullptr;
            if (startProgram(launch, false, &p))
                autoStarted_.push_back({p, t.command, t.autoClose});
        }
        return true; // one tool per idle pass
    }
    return false;
}

const std::vector<QPointer<ToolProcess>>& ToolsFeature::autoStarted() const {
    // Rebuilt on every call; an entry is null once its program has ended and its object has been
    // deleted.
    autoStartedView_.clear();
    for (const Started& s : autoStarted_)
        autoStartedView_.push_back(s.process);
    return autoStartedView_;
}

void ToolsFeature::exitStep(ExitStep step) {
    if (step != ExitStep::FinalSettings)
        return;
    for (const Started& s : autoStarted_) {
        if (!s.process)
            continue;
        // The list as it is now decides; an entry no longer listed keeps the choice it started with.
        bool close = s.autoClose;
        // When several entries share the command, the last one in the list decides.
        for (const ExternalTool& t : tools_)
            if (t.command == s.command)
                close = t.autoClose;
        if (close)
            s.process->requestClose();
    }
}

bool ToolsFeature::handOffDownload(const std::string& url) {
    const std::string command = downManager_.command();
    // Not handled when no manager command is set or the address is not a monitored download; the
    // current Ctrl state goes into that test.
    if (command.empty() || !DownloadHandOff::IsMonitoredDownload(url, downManager_.monitorTypes, ctrlHeld()))
        return false;
    // The first save folder is both the manager's download folder and its working folder.
    const std::vector<std::string> words = DownloadHandOff::commandFor(command, url, frame_.saveFolders()[0]);
    if (words.empty())
        return false;
    ToolLaunch launch;
    launch.kind = ToolLaunch::Kind::Program;
    launch.program = words.front();
    launch.arguments.assign(words.begin() + 1, words.end());
    launch.workingFolder = frame_.saveFolders()[0];
    if (!startProgram(launch, false)) {
        frame_.setStatusText(LangString(str::kDownloadManagerFailed));
        return true; // the address was meant for the manager: the page does not download it either
    }
    frame_.setStatusText(LangString(str::kDownloadHandedOff) + QString::fromStdString(url));
    return true;
}

bool ToolsFeature::handOffFtp(const std::string& url) {
    if (frame_.app().settings().integer(SettingKey::FtpOpenType) == 0)
        return false;
    OpenFtpAddress(url);
    return true;
}

bool ToolsFeature::OpenFtpAddress(const std::string& address) {
    const SettingsStore& s = frame_.app().settings();
    const int type = s.integer(SettingKey::FtpOpenType);
    // Type 1 hands the address to the desktop, type 2 to the configured client; any other type
    // reports not opened.
    if (type == 1) {
        // The desktop's handler for the address, as one argument.
        std::string a = address;
        if (!url::hasScheme(a, "ftp"))
            a = "ftp://" + a;
        // Page addresses come decoded ("a b.txt"): the tolerant parse encodes them again; a strict one would
        // refuse the space and hand the desktop an empty address.
        const QUrl parsed(QString::fromStdString(a), QUrl::TolerantMode);
        return parsed.isValid() && parsed.scheme() == QLatin1String("ftp") && QDesktopServices::openUrl(parsed);
    }
    if (type != 2)
        return false;
    const std::string client = s.text(SettingKey::FtpExePath);
    // With no client set the address still counts as handled, though nothing starts.
    if (client.empty())
        return true;
    std::string a = address;
    if (url::startsWithNoCase(a, "http://"))
        a.erase(0, 7);
    if (!url::hasScheme(a, "ftp"))
        a = "ftp://" + a;
    ToolLaunch launch;
    launch.kind = ToolLaunch::Kind::Program;
    launch.program = ToolLaunchPlan::resolveCommand(client, context());
    launch.arguments = {a};
    launch.workingFolder = ToolLaunchPlan::folderOf(launch.program);
    std::string error;
    ToolProcess* p = ToolProcess::start(launch.program, launch.arguments, launch.workingFolder, this, &error);
    if (!p) {
        // A client that cannot start shows a message box and reports the address as not opened.
        LangMessageBox(&frame_.window(), 61355, QMessageBox::Ok, QMessageBox::Warning);
        return false;
    }
    connect(p, &ToolProcess::finished, p, [p] { p->deleteLater(); });
    emit started(p->pid());
    return true;
}

void ToolsFeature::sendMail(const std::string& mailto) {
    // The address goes to the desktop's mailto handler; a message box shows when no handler
    // accepts it.
    if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(mailto))))
        LangMessageBox(&frame_.window(), 135, QMessageBox::Ok, QMessageBox::Warning);
}

} // namespace tarnel
