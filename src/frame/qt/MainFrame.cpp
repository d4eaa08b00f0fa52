#include "frame/qt/MainFrame.h"

#include "app/FramePlacement.h"
#include "app/qt/ProgramIcons.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "base/CommandTable.h"
#include "base/TabIcon.h"
#include "base/UrlUtil.h"
#include "frame/MenuLayout.h"
#include "frame/OpenText.h"
#include "frame/PageWindowManager.h"
#include "frame/TabRules.h"
#include "frame/qt/BarPacer.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/FrameChrome.h"
#include "frame/qt/FrameDesktop.h"
#include "frame/qt/FramePageHost.h"
#include "frame/qt/MenuBuilder.h"
#include "frame/qt/OptionsDialog.h"
#include "frame/qt/PageSleeper.h"
#include "frame/qt/ScreenshotRun.h"
#include "frame/qt/TabBar.h"
#include "lang/InterfaceLocale.h"
#include "lang/Lang.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "platform/HandOffMessage.h"
#include "view/qt/ExternalBridge.h"
#include "view/qt/LoadUrl.h"
#include "view/qt/ProgramScheme.h"
#include "view/qt/WebEngineControl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>
#include <exception>

namespace tarnel {

namespace {

QString appTitle() {
    return LangString(str::kAppTitle);
}

// Runs one group of exit steps; a failure inside skips the rest of that group only.
template <class F> bool guarded(F&& group) {
    try {
        return group();
    } catch (const std::exception& e) {
        qWarning("exit step failed: %s", e.what());
    } catch (...) {
        qWarning("exit step failed");
    }
    return true;
}
} // namespace

CMainFrame::CMainFrame(CTarnelApp& app) : app_(app) {
    setWindowTitle(appTitle());
    setAcceptDrops(true);
    setProperty("tarnelMainFrame", true);
    // Start from the whole primary screen; LoadSettings may move the frame to its stored rectangle.
    if (QScreen* s = QGuiApplication::primaryScreen())
        setGeometry(s->availableGeometry());

    QString storage = QString::fromStdString((app_.layout().root / "Engine").string());
    webProfile_ = new QWebEngineProfile(QStringLiteral("Tarnel"), this);
    webProfile_->setPersistentStoragePath(storage);
    webProfile_->setCachePath(storage + QStringLiteral("/Cache"));
    // Pages are asked for in the interface's language.
    webProfile_->setHttpAcceptLanguage(
        QString::fromStdString(InterfaceLocale::choose(Lang::instance().languageLocale()).acceptLanguage()));
    webProfile_->installUrlSchemeHandler(
        ExternalBridge::kScheme,
        new ProgramScheme(QString::fromStdString((app_.layout().resourceDir / "pages").string()),
                          webProfile_));
    ExternalBridge::installScripts(webProfile_);
    applyPageSafety();

    barPacer_ = new BarPacer(this);
    chrome_ = std::make_unique<FrameChrome>(*this);
    desktop_ = std::make_unique<FrameDesktop>(app_.registry());
    pages_ = std::make_unique<FramePageHost>(*this);
    manager_ = std::make_unique<PageWindowManager>(*pages_, app_.settings(), clock_);
    sleeper_ = new PageSleeper(
        app_.settings(),
        [this] {
            std::vector<CChildFrame*> out;
            for (CTarnelView* v : pages_->pageViews())
                if (CChildFrame* c = pages_->childOf(*v))
                    out.push_back(c);
            return out;
        },
        webProfile(), this);

    auto* centre = new QWidget(this);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    mdi_ = new QMdiArea(centre);
    mdi_->setViewMode(QMdiArea::SubWindowView);
    // The area would maximise every window it activates while one is maximised, restoring that one: a page
    // opened behind the one in front (shown, so activated for a moment) laid the front page out twice. Page
    // windows are maximised by the frame when they come forward instead (maximiseLikeTheOthers).
    mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    tabs_ = new CTabBar(app_.settings(), centre);
    column_ = column;
    placeTabBar();
    setCentralWidget(centre);
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        auto* child = qobject_cast<CChildFrame*>(w);
        if (child && !activatingByRule_ && child->takeShownBehind()) {
            // The page area activating a page it showed behind the others: the page in front stays.
            if (CChildFrame* front = activeChild(); front && front != child) {
                activatingByRule_ = true;
                mdi_->setActiveSubWindow(front);
                activatingByRule_ = false;
            }
            return;
        }
        if (child && !activatingByRule_) {
            maximiseLikeTheOthers(child);
            manager_->ActivatePage(child->pageId(), PageWindowManager::ActivationSource::Framework);
        }
        // Whatever brought it forward, a page that waited for its first activation loads now; a page the
        // area only made active while showing it behind the others (the first one shown) keeps waiting.
        if (child && child == activeChild() && !(activatingByRule_ && child->shownBehind()))
            child->runDeferredNavigation();
        // The rules leave the engine to the page host only for activations of their own.
        if (!activatingByRule_)
            pages_->updateEngineVisibility();
    });
    // The tabs draw from the page records.
    tabs_->setTabSource([this](quint64 id) {
        TabFace face;
        if (const PageRecord* r = manager_->Page(id)) {
            const TabText t = MakeTabText(manager_->TabTitle(id), app_.settings());
            face.text = QString::fromStdString(t.text);
            face.toolTip = QString::fromStdString(t.toolTip);
            face.icon = r->stateIcon;
            // A loaded page with nothing to tell (plain, or already looked at) shows its site's icon once
            // known.
            if ((face.icon == tabicon::kPlain || face.icon == tabicon::kRead) && siteIconIndex_)
                if (const int site = siteIconIndex_(r->url); site >= tabicon::kFirstSiteIcon)
                    face.icon = site;
            face.protectedPage = r->isProtected;
            face.asleep = r->sleep != 0;
        }
        return face;
    });
    connectTabBar();

    bindCommands();
    bindPageCommands();
    createBars();
}

CMainFrame::~CMainFrame() {
    // Pages go before the engine profile they use, and before the features whose policies they ask.
    pages_->destroyAll();
    delete mdi_;
    mdi_ = nullptr;
}

void CMainFrame::addFeature(std::unique_ptr<Feature> feature) {
    feature->bindCommands(commands_);
    features_.push_back(std::move(feature));
}

void CMainFrame::pageCreated(CChildFrame& page) {
    eachFeature([&](Feature& f) { f.pageCreated(page); });
}

void CMainFrame::createBars() {
    MenuBuilder::populateMenuBar(menuBar(), mainMenuLayout(), [this](int id) { runCommand(id); });
    for (QMenu* m : menuBar()->findChildren<QMenu*>())
        connect(m, &QMenu::aboutToShow, this, [this, m] {
            manager_->SetCommandTarget(0);
            refreshCommandStates(m);
        });
    if (QMenu* windows = MenuBuilder::findList(menuBar(), range::WindowList).menu)
        connect(windows, &QMenu::aboutToShow, this, [this, windows] { rebuildWindowMenu(windows); });
    TranslateMenuBar(menuBar());

    auto* tools = addToolBar(LangString(cmd::ToggleToolbar).isEmpty() ? LangString(str::kToolBarName)
                                                                      : LangString(cmd::ToggleToolbar));
    tools->setObjectName(QStringLiteral("MainToolBar"));
    // Its buttons come from the tool bar feature, as the user arranged them.

    auto* addressBar = addToolBar(LangString(str::kAddressBarName));
    addressBar->setObjectName(QStringLiteral("AddressBar"));
    addressBar->addWidget(new QLabel(LangString(str::kAddressLabel), addressBar));
    address_ = new QComboBox(addressBar);
    address_->setEditable(true);
    address_->setInsertPolicy(QComboBox::NoInsert);
    address_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    address_->setObjectName(QStringLiteral("address"));
    addressBar->addWidget(address_);
    QAction* go = addressBar->addAction(LangString(str::kGoButton));
    go->setObjectName(QStringLiteral("goButton"));
    connect(go, &QAction::triggered, address_->lineEdit(), &QLineEdit::returnPressed);
    // Its arrow holds what the features offer there (the web proxies, or the search engines).
    auto* goMenu = new QMenu(addressBar);
    goMenu->setObjectName(QStringLiteral("goMenu"));
    if (auto* button = qobject_cast<QToolButton*>(addressBar->widgetForAction(go))) {
        button->setMenu(goMenu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    connect(goMenu, &QMenu::aboutToShow, this, [this, goMenu] {
        goMenu->clear();
        fillMenu(MenuKind::GoButton, goMenu); // the lists set their own ticks
    });

    statusText_ = new QLabel(this);
    statusText_->setObjectName(QStringLiteral("statusText"));
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setMaximumWidth(120);
    progress_->setTextVisible(false);
    progress_->hide();
    statusBar()->addWidget(statusText_, 1);
    statusBar()->addPermanentWidget(progress_);
    secure_ = new QLabel(LangString(str::kSecureLabel), this);
    secure_->setToolTip(LangString(str::kSecureTip));
    secure_->hide();
    statusBar()->addPermanentWidget(secure_);
    statusBar()->setVisible(app_.settingsFile().readInt("Bands", "Status", 1) != 0);
}

void CMainFrame::focusActivePage() {
    pages_->focusPage(manager_->ActivePage());
}

void CMainFrame::setMenuKeys(std::function<std::string(int id)> keyText) {
    menuKeys_ = std::move(keyText);
}

void CMainFrame::refreshCommandStates(QMenu* menu) {
    for (QAction* a : menu->actions()) {
        if (a->menu() || a->isSeparator() || !a->data().isValid())
            continue;
        if (menuKeys_) {
            // The text before the tab is the item's (a language file may have replaced it); the key after
            // it is the one the key table binds now.
            const std::string key = menuKeys_(a->data().toInt());
            QString text = a->text().section(QLatin1Char('\t'), 0, 0);
            if (!key.empty())
                text += QLatin1Char('\t') + QString::fromStdString(key);
            if (text != a->text())
                a->setText(text);
        }
        CommandState s = commands_.state(a->data().toInt());
        a->setEnabled(s.enabled);
        a->setStatusTip(s.whyDisabled ? LangString(s.whyDisabled) : QString());
        if (s.checked != a->isChecked()) {
            a->setCheckable(s.checked || a->isCheckable());
            a->setChecked(s.checked);
        }
    }
}

void CMainFrame::bindCommands() {
    auto onPage = [this](auto fn) {
        return [this, fn] {
            if (CChildFrame* c = activeChild())
                fn(*c);
        };
    };
    commands_.bind(cmd::Back, onPage([](CChildFrame& c) { c.view().GoBack(); }), [this] {
        CChildFrame* c = activeChild();
        return CommandState{c && c->view().fields().backEnabled, false};
    });
    commands_.bind(cmd::Forward, onPage([](CChildFrame& c) { c.view().GoForward(); }), [this] {
        CChildFrame* c = activeChild();
        return CommandState{c && c->view().fields().forwardEnabled, false};
    });
    commands_.bind(cmd::Stop, onPage([](CChildFrame& c) { c.control().stop(); }), [this] {
        CChildFrame* c = activeChild();
        return CommandState{c && c->control().page()->isLoading(), false};
    });
    commands_.bind(cmd::Refresh, onPage([](CChildFrame& c) { c.view().Refresh(); }));
    commands_.bind(cmd::Options, [this] { showOptions(); });
    commands_.bind(cmd::Exit, [this] { close(); });
}

void CMainFrame::bindPageCommands() {
    // Commands whose rules live with the page windows.
    const int owned[] = {cmd::NewBlankPage,
                         cmd::NewHomePage,
                         cmd::GoHome,
                         cmd::NewFromClipboard,
                         cmd::NewFromSelectedText,
                         cmd::NewFromSelectedLinks,
                         cmd::NewCurrentPage,
                         cmd::NewParentPage,
                         cmd::NewRootPage,
                         cmd::NewWindowFromTab,
                         cmd::Close,
                         cmd::CloseTab,
                         cmd::CloseAll,
                         cmd::CloseAllButActive,
                         cmd::CloseAllButTarget,
                         cmd::CloseAllSimilarUrl,
                         cmd::CloseAllSimilarTitle,
                         cmd::CloseAllLeft,
                         cmd::CloseAllRight,
                         cmd::CloseAllUnmarked,
                         cmd::Lock,
                         cmd::Mark,
                         cmd::Protect,
                         cmd::LockTab,
                         cmd::MarkTab,
                         cmd::ProtectTab,
                         cmd::MarkSimilarUrl,
                         cmd::PreviousPage,
                         cmd::NextPage,
                         cmd::ReopenClosedPage,
                         cmd::CleanClosedPages,
                         cmd::Cascade,
                         cmd::TileVertically,
                         cmd::TileHorizontally,
                         cmd::RestorePage,
                         cmd::MinimizePage};
    for (int id : owned)
        commands_.bind(id, [this, id] { manager_->RunCommand(id); });
    // A page marked to keep alive is never frozen or discarded while hidden.
    commands_.bind(
        cmd::KeepAliveTab,
        [this] {
            if (PageRecord* r = manager_->MutablePage(manager_->CommandTargetPage()))
                r->keepAlive = !r->keepAlive;
        },
        [this] {
            const PageRecord* r = manager_->Page(manager_->CommandTargetPage());
            return CommandState{r != nullptr, r && r->keepAlive, 0};
        });
    // Arranging icons concerns minimised page windows only.
    commands_.bind(
        cmd::ArrangeIcons, [this] { manager_->RunCommand(cmd::ArrangeIcons); },
        [this] {
            for (QMdiSubWindow* w : mdi_->subWindowList())
                if (w->isMinimized())
                    return CommandState{true, false};
            return CommandState{};
        });
    auto byRange = [this](int id) { manager_->RunCommand(id); };
    commands_.bindRange(UndoCloseRing::kFirstMenuId, UndoCloseRing::kLastMenuId, byRange);
    commands_.bindRange(PageWindowManager::kWindowListFirstId, PageWindowManager::kWindowListLastId, byRange);
}

bool CMainFrame::runCommand(int id) {
    return commands_.dispatch(id);
}

void CMainFrame::postCommand(int id) {
    QMetaObject::invokeMethod(
        this, [this, id] { runCommand(id); }, Qt::QueuedConnection);
}

void CMainFrame::postMessage(FrameMessage message, int param) {
    QMetaObject::invokeMethod(
        this, [this, message, param] { handleMessage(message, param); }, Qt::QueuedConnection);
}

void CMainFrame::handleMessage(FrameMessage message, int param) {
    switch (message) {
    case FrameMessage::LateInit:
        OnLateInit();
        break;
    case FrameMessage::ActivatePage:
        manager_->ActivatePage(static_cast<PageId>(param));
        break;
    case FrameMessage::ActivateSelectedTab:
        manager_->OnTabSelected(tabs_->currentIndex());
        break;
    case FrameMessage::OpenFromInstance: // arrives through openFromInstance
    case FrameMessage::DeferredRefresh:  // no favorites display yet
    case FrameMessage::RecalcTabbar:     // the tab strip lays itself out
    case FrameMessage::UpdateTabTips:
        break;
    }
}

void CMainFrame::LoadSettings() {
    SettingsStore& s = app_.settings();
    s.load(app_.settingsFile(), settings::kLoad);
    mirrorSilent(app_.registry(), s.flag(SettingKey::Silent));
    if (auto r = storedFrameRect(s.integer(SettingKey::Left), s.integer(SettingKey::Top),
                                 s.integer(SettingKey::Width), s.integer(SettingKey::Height))) {
        std::vector<Rect> screens;
        for (QScreen* sc : QGuiApplication::screens()) {
            QRect g = sc->availableGeometry();
            screens.push_back({g.x(), g.y(), g.width(), g.height()});
        }
        Rect c = clampToScreens(*r, screens);
        setGeometry(c.left, c.top, c.width, c.height);
    }
    eachFeature([](Feature& f) { f.loadSettings(); });
}

void CMainFrame::showWithPlacement() {
    if (app_.settings().flag(SettingKey::Zoomed))
        showMaximized();
    else
        show();
    eachFeature([](Feature& f) { f.frameShown(); });
}

void CMainFrame::postLateInit() {
    postMessage(FrameMessage::LateInit, 0);
}

void CMainFrame::postDeferredRefresh(int value) {
    postMessage(FrameMessage::DeferredRefresh, value);
}

void CMainFrame::saveChangedLists() {
    eachFeature([](Feature& f) { f.saveChanged(); });
}

void CMainFrame::startScreenshotRun(const QString& file, std::function<void(int)> done) {
    auto* run = new ScreenshotRun(this, file, this);
    connect(this, &CMainFrame::pageLoaded, run, &ScreenshotRun::pageLoaded);
    connect(run, &ScreenshotRun::finished, this, [done = std::move(done)](int code) { done(code); });
    run->start();
}

void CMainFrame::OnLateInit() {
    const ProfileLayout& layout = app_.layout();
    for (const char* name : {"DownManager.ini", "CollectorScript.txt", "Proxy.ini"})
        seedDefaultFile(layout, name);
    SettingsStore& s = app_.settings();
    s.load(app_.settingsFile(), settings::kLate);

    // The three save folders; empty ones go below the documents folder.
    QString docs = QDir::homePath() + QStringLiteral("/Documents");
    struct Folder {
        SettingKey key;
        const char* fallback;
    } folders[] = {{SettingKey::DefaultDir, "/My Html/"},
                   {SettingKey::DefaultDirSort, "/My Html Sort/"},
                   {SettingKey::ImagePath, "/My Pictures/"}};
    for (const auto& f : folders) {
        std::string v = resolveProfilePath(s.text(f.key), layout.root);
        if (v.empty())
            v = docs.toStdString() + f.fallback;
        saveFolders_[static_cast<size_t>(&f - folders)] = withTrailingSeparator(v);
        ensureFolderPath(saveFolders_[static_cast<size_t>(&f - folders)]);
    }
    // A favorites folder of the program's own (not the system's) is made at start like the others.
    if (!s.flag(SettingKey::UseDefaultFavPath) && !s.text(SettingKey::FavPath).empty())
        ensureFolderPath(resolveProfilePath(s.text(SettingKey::FavPath), layout.root));
    if (!s.text(SettingKey::DefaultDir).empty())
        app_.registry().writeString(reg::kBrowserMain, reg::kSaveDirectory, saveFolders_[0]);

    eachFeature([](Feature& f) { f.lateInit(); });
    frameTimer_ = new QTimer(this);
    connect(frameTimer_, &QTimer::timeout, this, [this] { eachFeature([](Feature& f) { f.frameTick(); }); });
    frameTimer_->start(750);
    // After the start has settled. A screenshot run is unattended: nobody would answer a question.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const bool unattended = app_.commandLine().screenshot.has_value();
            eachFeature([unattended](Feature& f) { f.startupSettled(unattended); });
        },
        Qt::QueuedConnection);
    raise();
    emit lateInitDone();
}

CChildFrame* CMainFrame::activeChild() const {
    return pages_->activeChild();
}

CChildFrame* CMainFrame::page(PageId id) const {
    return pages_->child(id);
}

CChildFrame* CMainFrame::pageOf(const CTarnelView& view) const {
    return pages_->childOf(view);
}

PageChrome& CMainFrame::pageChrome() {
    return *chrome_;
}

PageDesktop& CMainFrame::pageDesktop() {
    return *desktop_;
}

MenuBuilder::ListSlot CMainFrame::menuList(std::string_view range) {
    return MenuBuilder::findList(menuBar(), range);
}

void CMainFrame::maximiseLikeTheOthers(QMdiSubWindow* window) {
    if (!window || window->isMinimized())
        return;
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    const bool othersMaximised = std::any_of(windows.cbegin(), windows.cend(), [window](QMdiSubWindow* w) {
        return w != window && w->isMaximized();
    });
    if (othersMaximised)
        arrangeAround(*window, true);
}

void CMainFrame::arrangeAround(QMdiSubWindow& front, bool maximise) {
    // The frame moves the windows, not the user; the area would activate a window it restores, and the one
    // in front stays so. Only the page in front is maximised: one going behind takes its normal size, which
    // keeps less of its picture.
    const bool byRule = activatingByRule_;
    activatingByRule_ = true;
    manager_->SetArrangingWindows(true);
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (w != &front && w->isMaximized())
            w->showNormal();
    if (maximise && !front.isMaximized())
        front.showMaximized();
    manager_->SetArrangingWindows(false);
    if (mdi_->activeSubWindow() != &front)
        mdi_->setActiveSubWindow(&front);
    activatingByRule_ = byRule;
}

void CMainFrame::pageWindowStateChanged(QMdiSubWindow& window, bool leftMaximised) {
    // The windows an arrangement moves report to it; it is the arrangement's caller that looks again.
    if (!pages_ || manager_->ArrangingWindows())
        return;
    // Once the user restored the page in front, no page window stays maximised behind it.
    if (leftMaximised && manager_->pageMax().state() != 1)
        arrangeAround(window, false);
    pages_->updateEngineVisibility();
}

bool CMainFrame::activeChildMaximised() const {
    CChildFrame* c = activeChild();
    return c && c->isMaximized();
}

QWebEnginePage* CMainFrame::activeWebPage() {
    CChildFrame* c = activeChild();
    return c ? c->control().page() : nullptr;
}

std::vector<CTarnelView*> CMainFrame::pageViews() const {
    return pages_->pageViews();
}

CTarnelView* CMainFrame::openPageWindow(const OpenRequest& request, PageId sourcePage) {
    PageId id = manager_->OpenUrl(request.mode, request.kind, request.text, sourcePage, request.activate, -1,
                                  false, TabPlacement::BySetting, request.openFlags);
    CChildFrame* c = pages_->child(id);
    if (!c)
        return nullptr;
    manager_->SetOpenFlags(id, request.openFlags);
    if (request.downloadFlags != -1) {
        c->view().UseDownloadFlags(request.downloadFlags);
        policies_.applyDownloadFlags(c->view());
    }
    return &c->view();
}

void CMainFrame::activateView(CTarnelView& view) {
    if (CChildFrame* c = pages_->childOf(view))
        manager_->ActivatePage(c->pageId());
}

void CMainFrame::connectTabBar() {
    // A tab click may ask for a password: answer it outside the tab's own notification.
    connect(tabs_, &CTabBar::tabChosen, this, [this](int index) {
        QMetaObject::invokeMethod(
            this, [this, index] { manager_->OnTabSelected(index); }, Qt::QueuedConnection);
    });
    connect(tabs_, &CTabBar::closeRequested, this,
            [this](int index) { pages_->requestClosePage(manager_->PageAtTab(index)); });
    connect(tabs_, &CTabBar::tabMoved, this, [this](int from, int to) { manager_->MoveTab(from, to); });
    connect(tabs_, &CTabBar::commandRequested, this, [this](int id) { runCommand(id); });
    connect(tabs_, &CTabBar::contextMenuRequested, this, &CMainFrame::showTabMenu);
    connect(tabs_, &CTabBar::tabAction, this, [this](int index, TabClickAction action) {
        PageId page = manager_->PageAtTab(index);
        switch (action) {
        case TabClickAction::Close:
            pages_->requestClosePage(page);
            break;
        case TabClickAction::ToggleLock:
            manager_->ToggleLock(page);
            break;
        case TabClickAction::Refresh:
            if (CChildFrame* c = pages_->child(page))
                c->view().Refresh();
            break;
        default:
            manager_->SetCommandTarget(1);
            manager_->SetTargetTabIndex(index);
            if (int id = TabClickCommand(action))
                runCommand(id);
            break;
        }
    });
    connect(tabs_, &CTabBar::dropRequested, this, [this](int index, const QString& url) {
        const std::string text = url.toStdString();
        // What a page hands over passes the checks of every opened text, on the address the engine
        // would actually load.
        if (HoldsRefusedScheme(CleanOpenText(text)) || loadsRefusedScheme(text))
            return;
        CChildFrame* c = index >= 0 ? pages_->child(manager_->PageAtTab(index)) : nullptr;
        if (c)
            c->view().Navigate(text);
        else
            manager_->OpenUrl(OpenMode::New, OpenKind::Text, text, kNoPage, true);
    });
}

void CMainFrame::placeTabBar() {
    // "TabPos" not 0 puts the tabs above the pages.
    bool onTop = app_.settings().integer(SettingKey::TabPos) != 0;
    column_->removeWidget(tabs_);
    column_->removeWidget(mdi_);
    column_->addWidget(onTop ? static_cast<QWidget*>(tabs_) : mdi_);
    column_->addWidget(onTop ? static_cast<QWidget*>(mdi_) : tabs_);
    column_->setStretchFactor(mdi_, 1);
}

void CMainFrame::showTabMenu(int index, const QPoint& at) {
    const PageId page = manager_->PageAtTab(index);
    if (const PageRecord* r = manager_->Page(page); r && r->isProtected && page != manager_->ActivePage()) {
        LangMessageBox(this, str::kPageProtected, QMessageBox::Ok, QMessageBox::Information);
        return;
    }
    manager_->SetCommandTarget(1);
    manager_->SetTargetTabIndex(index);
    QMenu* menu = MenuBuilder::buildMenu(tabMenuLayout(), this, [this](int id) { runCommand(id); });
    TranslateMenu(menu, "MenuTab");
    eachFeature([menu](Feature& f) { f.fillMenu(MenuKind::Tab, menu); });
    refreshCommandStates(menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

ExternalBridge::Handlers CMainFrame::bridgeHandlers() {
    ExternalBridge::Handlers h;
    h.runCommand = [this](int id) { postCommand(id); };
    // The address as the page gives it, lowercased as the request filter sees it.
    h.isAdContent = [this](const QString& url) { return policies_.isAdContent(url.toStdString()); };
    // Looked up at each call: the features set them after the first page may have been made.
    h.addFavorite = [this](const QString& url, const QString& title) {
        if (pageScriptCalls_.addFavorite)
            pageScriptCalls_.addFavorite(url, title);
    };
    h.addProxy = [this](const QString& site, const QString& name, const QString& address, int speed,
                        int list) {
        if (pageScriptCalls_.addProxy)
            pageScriptCalls_.addProxy(site, name, address, speed, list);
    };
    h.confirm = [this](const QString& question) {
        return QMessageBox::question(this, appTitle(), question) == QMessageBox::Yes;
    };
    return h;
}

void CMainFrame::updateCaption(const QString& pageTitle) {
    bool follow = !app_.settings().flag(SettingKey::ForbidMainTitle) && !pageTitle.isEmpty();
    caption_ = follow ? pageTitle + QStringLiteral(" - ") + appTitle() : appTitle();
    setWindowTitle(caption_);
}

void CMainFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange)
        wasMinimized_ = isMinimized();
    QMainWindow::changeEvent(event);
    // A maximised page window writes "caption - [page title]" over the frame's caption, which already
    // names the page: put the frame's own back once that code is done.
    if (event->type() == QEvent::WindowTitleChange && !caption_.isEmpty() && windowTitle() != caption_)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (windowTitle() != caption_)
                    setWindowTitle(caption_);
            },
            Qt::QueuedConnection);
}

namespace {
// What a waiting bar change is about (tabs by their page).
enum BarChange { kStatusText, kProgress, kSecure, kTab };
} // namespace

void CMainFrame::setStatusText(const QString& text) {
    pageStatusShown_ = false;
    barPacer_->post(
        {kStatusText, 0}, [this, text] { statusText_->setText(text); }, BarPacer::Mode::WhilePaced);
}

void CMainFrame::setPageStatusText(const QString& text) {
    setStatusText(text);
    pageStatusShown_ = true;
}

void CMainFrame::showPageStatusText(const QString& text) {
    if (pageStatusShown_)
        setPageStatusText(text);
}

void CMainFrame::setStatusProgress(int percent) {
    // While the active page loads, its progress, status and tab go out once a round; the end of the load
    // shows its final state at once.
    const bool loading = percent >= 0 && percent < 100;
    if (loading)
        barPacer_->setPaced(true);
    barPacer_->post(
        {kProgress, 0},
        [this, percent, loading] {
            if (percent >= 0)
                progress_->setValue(percent);
            progress_->setVisible(loading);
        },
        BarPacer::Mode::WhilePaced);
    if (!loading)
        barPacer_->setPaced(false);
}

void CMainFrame::setSecureIndicator(bool secure) {
    barPacer_->post(
        {kSecure, 0}, [this, secure] { secure_->setVisible(secure); }, BarPacer::Mode::WhilePaced);
}

void CMainFrame::refreshTab(PageId page) {
    barPacer_->post(
        {kTab, page},
        [this, page] {
            if (const int index = manager_->FindPageTab(page); index >= 0)
                tabs_->refreshTab(index);
        },
        BarPacer::Mode::Throttled);
}

void CMainFrame::setAddressText(const std::string& text) {
    address_->setEditText(text == url::kAboutBlank ? QString() : QString::fromStdString(text));
}

void CMainFrame::focusAddressBar() {
    address_->setFocus();
    address_->lineEdit()->selectAll();
}

void CMainFrame::refreshNavigationBar() {
    for (QToolBar* bar : findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->data().isValid())
                a->setEnabled(commands_.state(a->data().toInt()).enabled);
}

void CMainFrame::rebuildUndoCloseMenu() {
    auto slot = MenuBuilder::findList(menuBar(), range::UndoClose);
    if (!slot.menu)
        return;
    for (QAction* a : slot.menu->actions()) {
        int id = a->data().toInt();
        if (id >= UndoCloseRing::kFirstMenuId && id <= UndoCloseRing::kLastMenuId)
            delete a;
    }
    for (const auto& entry : manager_->UndoCloseMenuItems()) {
        QString text = QString::fromStdString(entry.title.empty() ? entry.url : entry.title);
        auto* a = new QAction(text.replace(QLatin1Char('&'), QStringLiteral("&&")).left(60), slot.menu);
        a->setData(entry.commandId);
        connect(a, &QAction::triggered, this, [this, id = entry.commandId] { runCommand(id); });
        slot.menu->insertAction(slot.marker, a);
    }
}

void CMainFrame::rebuildWindowMenu(QMenu* menu) {
    auto slot = MenuBuilder::findList(menuBar(), range::WindowList);
    for (QAction* a : menu->actions()) {
        int id = a->data().toInt();
        if (id >= PageWindowManager::kWindowListFirstId && id <= PageWindowManager::kWindowListLastId)
            delete a;
    }
    for (const WindowListItem& item : manager_->WindowListItems()) {
        QString text =
            QString::fromStdString(item.text).replace(QLatin1Char('&'), QStringLiteral("&&")).left(60);
        auto* a = new QAction(text, menu);
        a->setData(item.commandId);
        // The page in front is ticked as well as bold: choosing it again has nothing to do.
        a->setCheckable(true);
        a->setChecked(item.isDefault);
        if (item.isDefault) {
            QFont bold = a->font();
            bold.setBold(true);
            a->setFont(bold);
        }
        connect(a, &QAction::triggered, this, [this, id = item.commandId] { runCommand(id); });
        menu->insertAction(slot.marker, a);
    }
}

void CMainFrame::fillLinkMenu(QMenu* menu, DraggedLink link) {
    manager_->SetCommandTarget(2);
    setDraggedLink(std::move(link));
    fillMenu(MenuKind::DragLink, menu);
    // The command reads the target first; it is reset once the menu and its command are done.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (manager_->CommandTarget() == 2)
                manager_->SetCommandTarget(0);
        });
    });
}

void CMainFrame::openAddress(const QString& url, bool newWindow) {
    const SettingsStore& s = app_.settings();
    CChildFrame* c = activeChild();
    if (c && !newWindow)
        c->view().Navigate(url.toStdString());
    else
        manager_->OpenUrl(newWindow ? OpenMode::New : OpenMode::ReuseAndNavigate, OpenKind::Text,
                          url.toStdString(), kNoPage, s.flag(SettingKey::ActiveNewAddress));
}

void CMainFrame::openInitialTarget(const std::string& text) {
    QString t = QString::fromStdString(text).trimmed();
    std::string url;
    if (t.isEmpty())
        url = url::kAboutBlank;
    else if (QFileInfo(t).isAbsolute() && QFileInfo::exists(t))
        url = QUrl::fromLocalFile(t).toString().toStdString();
    else
        url = QUrl::fromUserInput(t).toString().toStdString();
    manager_->OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, url, kNoPage, true);
}

void CMainFrame::openFromInstance(bool open, const std::string& text) {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // A dialog is open: the dialog comes forward, and the text waits for it to close (the other start
        // was told it arrived, so it may not be lost).
        modal->raise();
        modal->activateWindow();
        pendingHandOffs_.push_back({open, text});
        if (!handOffRetry_) {
            handOffRetry_ = new QTimer(this);
            handOffRetry_->setInterval(200);
            connect(handOffRetry_, &QTimer::timeout, this, [this] {
                if (QApplication::activeModalWidget() || exiting_)
                    return;
                handOffRetry_->stop();
                const auto waiting = std::exchange(pendingHandOffs_, {});
                for (const auto& [openIt, waitingText] : waiting)
                    openFromInstance(openIt, waitingText);
            });
        }
        handOffRetry_->start();
        return;
    }
    if (isHidden() || isMinimized())
        showNormal();
    raise();
    activateWindow();
    if (!open)
        return;
    std::string target = text;
    if (endsWithUrlExtension(target))
        target = readInternetShortcut(target);
    openInitialTarget(target);
}

bool CMainFrame::anyPageLoading() const {
    for (CTarnelView* v : pages_->pageViews())
        if (v->control().busy())
            return true;
    for (const auto& f : features_)
        if (f->busyAtExit())
            return true;
    return false;
}

void CMainFrame::showOptions(std::string_view startSection) {
    OptionsDialog dlg(app_, this);
    eachFeature([&dlg](Feature& f) { f.addOptionsPages(dlg); });
    for (int i = 0; i < dlg.pageCount(); ++i)
        if (startSection == dlg.page(i)->languageSection()) {
            dlg.showPage(i);
            break;
        }
    if (dlg.exec() != QDialog::Accepted)
        return;
    app_.setSettingsDirty();
    applyPageSafety();
    tabs_->applySettings();
    placeTabBar();
    eachFeature([](Feature& f) { f.optionsApplied(); });
}

void CMainFrame::applyPageSafety() {
    // The engine lets a page from a local file read any other local file; here only when allowed.
    webProfile_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls,
                                          app_.settings().flag(SettingKey::LocalPagesReadFiles));
}

void CMainFrame::closeUnattended() {
    unattended_ = true;
    close();
}

void CMainFrame::commitSession() {
    // The session manager may end the process right after this returns, so everything the exit path
    // saves is saved now; what follows (a close, a signal or nothing) asks no more questions.
    unattended_ = true;
    if (!exiting_)
        saveForExit(false);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (exiting_) {
        event->accept();
        return;
    }
    if (!runExitPath()) {
        event->ignore();
        return;
    }
    exiting_ = true;
    event->accept();
    QCoreApplication::quit();
}

bool CMainFrame::confirmExit() {
    if (unattended_)
        return true;
    const SettingsStore& s = app_.settings();
    if (s.flag(SettingKey::ConfirmExit) &&
        LangMessageBox(this, str::kAskQuit, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) !=
            QMessageBox::Yes)
        return false;
    return !(s.flag(SettingKey::ConfirmExitDowning) && anyPageLoading() &&
             LangMessageBox(this, str::kAskQuitWhileLoading, QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::Question) != QMessageBox::Yes);
}

bool CMainFrame::runExitPath() {
    bool proceed = true;
    guarded([&] { return proceed = confirmExit(); });
    if (!proceed)
        return false;
    saveForExit(true);
    return true;
}

void CMainFrame::saveForExit(bool hideWindow) {
    SettingsStore& s = app_.settings();
    const auto pause = [this] {
        if (exitPause_)
            exitPause_();
    };
    // Window state and bars.
    guarded([&] {
        if (frameTimer_)
            frameTimer_->stop();
        std::vector<SettingKey> keys{SettingKey::AutoHide, SettingKey::FullScreen};
        s.set(SettingKey::FullScreen, isFullScreen() ? 1 : 0);
        if (isFullScreen())
            showNormal();
        if (isMaximized()) {
            s.set(SettingKey::Zoomed, 1);
            keys.push_back(SettingKey::Zoomed);
        } else if (!isMinimized() && !wasMinimized_) {
            QRect g = frameGeometry();
            s.set(SettingKey::Zoomed, 0);
            s.set(SettingKey::Top, g.top());
            s.set(SettingKey::Left, g.left());
            s.set(SettingKey::Width, g.width());
            s.set(SettingKey::Height, g.height());
            keys.insert(keys.end(), {SettingKey::Zoomed, SettingKey::Top, SettingKey::Left, SettingKey::Width,
                                     SettingKey::Height});
        }
        keys.push_back(SettingKey::EnableProxy);
        if (isVisible()) {
            s.set(SettingKey::BandsStatus, statusBar()->isVisible() ? 1 : 0);
            keys.push_back(SettingKey::BandsStatus);
        }
        s.write(app_.settingsFile(), keys);
        if (hideWindow)
            hide();
        return true;
    });
    pause();
    // Lists, cleaning, filters and settings.
    guarded([&] {
        eachFeature([](Feature& f) { f.exitStep(ExitStep::FinalSettings); });
        app_.saveSettingsNow();
        eachFeature([](Feature& f) { f.exitStep(ExitStep::SaveLists); });
        return true;
    });
    pause();
    // The pages of this visit and the closed pages, while the page windows still exist.
    guarded([&] {
        eachFeature([](Feature& f) { f.exitStep(ExitStep::SavePages); });
        return true;
    });
    pause();
    // Last: the mark that this run ended. Until it lands, the next start treats the run as unfinished and
    // offers its last periodic copy, so an exit cut short anywhere above still loses no pages.
    guarded([&] {
        if (!app_.firstInstance())
            return true; // the mark is the first instance's
        s.set(SettingKey::Running, 0);
        const SettingKey running[] = {SettingKey::Running};
        s.write(app_.settingsFile(), running);
        return true;
    });
}

} // namespace tarnel
