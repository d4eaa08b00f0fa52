/*
 * Keeps the program's proxy choices. One proxy server carries all traffic; it is stored in four
 * settings. Each page may also have its own web or translation proxy template. Both kinds are
 * picked from lists loaded from "Proxy.ini" in the user folder. applyProxy turns the stored server
 * state into the application-wide QNetworkProxy, through a local ProxyForwarder when that can
 * listen. It also prompts the web engine so the next navigation uses the new proxy. Menus are
 * rebuilt from lists_ each time they open. Item ids come from three command-id ranges, which
 * bindCommands maps back to chooseServer and chooseWebProxy. The lists are written back only after
 * listsChanged has marked them, and only once they were loaded.
 */
#include "lists/qt/ProxyFeature.h"

#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/Ascii.h"
#include "base/CommandIds.h"
#include "base/CommandTable.h"
#include "frame/CommandDispatcher.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/FrameServices.h"
#include "frame/qt/MenuBuilder.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "lists/qt/DialogProxy.h"
#include "lists/qt/DialogSelectProxy.h"
#include "lists/qt/ProxyForwarder.h"
#include "platform/IniDocument.h"
#include "platform/ProfileFile.h"
#include "view/TarnelView.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QTextStream>
#include <QTimer>
#include <QWebEnginePage>

namespace tarnel {

namespace {
// Every item added for a list carries this property, set to that list's first id, so
// clearListItems removes exactly those items and keeps the menu's fixed ones.
constexpr const char* kListItem = "proxyListItem";
// Each range gives one list its command ids. An entry's id is the range start plus its index, so
// entries beyond the range end are not shown.
constexpr int kServerFirst = 25600, kServerLast = 26111;
constexpr int kWebFirst = 4608, kWebLast = 5119;
constexpr int kTranslationFirst = 4352, kTranslationLast = 4607;

// The name is cut to 40 characters and its ampersands doubled, so Qt shows them instead of taking
// one as a shortcut mark.
QString menuText(const ProxyEntry& e) {
    QString name = QString::fromStdString(e.name).left(40);
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The speed is clamped to 0..5 and picks one of six consecutive strings; a speed of 9 gets the
    // same label as 5, and -2 the same as 0.
    return name + QLatin1Char('(') + LangString(str::kProxySpeedFirst + std::clamp(e.speed, 0, 5)) +
           QLatin1Char(')');
}

// "http://host:port/" as the environment gives it, in the list's "host:port" form.
std::string environmentProxy() {
    // The variables are tried in this order, and the first one that parses wins; an empty or
    // unparsable one falls through to the next.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"}) {
        const QByteArray value = qgetenv(name).trimmed();
        if (value.isEmpty())
            continue;
        if (const auto endpoint = parseProxyEndpoint(value.toStdString()))
            return (endpoint->socks ? "socks=" : "") + endpoint->host + ":" + std::to_string(endpoint->port);
    }
    return {};
}

std::string environmentBypass() {
    QByteArray value = qgetenv("no_proxy");
    if (value.isEmpty())
        value = qgetenv("NO_PROXY");
    std::string list = value.replace(',', ' ').trimmed().toStdString();
    // Commas become spaces and "<local>" always ends the list: "a.com,b.org" gives "a.com b.org
    // <local>", and nothing gives "<local>".
    return list.empty() ? "<local>" : list + " <local>";
}

// One menu may hold several lists (web and translation proxies): each item carries the list it belongs to.
void clearListItems(QMenu* menu, int list) {
    for (QAction* a : menu->actions()) {
        // Items without the property read 0 and are kept, as are items of other lists.
        if (a->property(kListItem).toInt() != list)
            continue;
        if (QMenu* sub = a->menu())
            delete sub; // a group's submenu, with its own action
        else
            delete a;
    }
}

QAction* addListItem(QMenu* menu, QAction* before, const QString& text, int id, bool checked, int list) {
    auto* a = new QAction(text, menu);
    a->setProperty(kListItem, list);
    a->setData(id);
    a->setCheckable(true);
    a->setChecked(checked);
    // A null before appends the item at the end of the menu, which the button menus rely on.
    menu->insertAction(before, a);
    return a;
}

void addListSeparator(QMenu* menu, QAction* before, int list) {
    auto* s = new QAction(menu);
    s->setSeparator(true);
    s->setProperty(kListItem, list);
    menu->insertAction(before, s);
}
// The groups' names in the interface's language, for a file that lacks them.
ProxyLists::DefaultNames defaultNames() {
    // The three names go in the order server groups, web proxies, translation proxies.
    return {LangString(str::kProxyServersName).toStdString(), LangString(str::kWebProxiesName).toStdString(),
            LangString(str::kTranslationProxiesName).toStdString()};
}
} // namespace

ProxyFeature::ProxyFeature(FrameServices& frame)
    : QObject(&frame.window()), frame_(frame), forwarder_(new ProxyForwarder(this)) {}

std::string ProxyFeature::systemName() const {
    return LangString(str::kSystemProxyName).toStdString();
}

ProxyServerState ProxyFeature::state() const {
    const SettingsStore& s = frame_.app().settings();
    return {s.flag(SettingKey::EnableProxy), s.text(SettingKey::CurrentProxy),
            s.text(SettingKey::CurrentProxyName), s.text(SettingKey::ProxyByPass)};
}

void ProxyFeature::setState(const ProxyServerState& state) {
    SettingsStore& s = frame_.app().settings();
    s.set(SettingKey::EnableProxy, state.enabled ? 1 : 0);
    // Every text is passed through cleanProxyText before it is stored, and the settings are marked
    // dirty so they get written.
    s.set(SettingKey::CurrentProxy, cleanProxyText(state.current));
    s.set(SettingKey::CurrentProxyName, cleanProxyText(state.currentName));
    s.set(SettingKey::ProxyByPass, cleanProxyText(state.bypass));
    frame_.app().setSettingsDirty();
}

void ProxyFeature::loadSettings() {
    // The environment is read before applying, so a stored system choice is applied with the
    // environment's current address.
    refreshSystemProxy();
    // Nothing modal before the window is up: what cannot be used is said in the status bar.
    applyProxy(false);
}

void ProxyFeature::lateInit() {
    const ProfileFile file(frame_.app().layout().userDir / "Proxy.ini");
    // The current bypass setting and the default names are passed along for a file that lacks
    // them. Until this has run, loaded_ stays false, which keeps saveLists and addFromPage from
    // acting on empty lists.
    lists_ = ProxyLists::load(*file.snapshot(), frame_.app().settings().text(SettingKey::ProxyByPass),
                              defaultNames());
    loaded_ = true;
}

void ProxyFeature::frameShown() {
    // Each of the three main-menu lists is refilled before its marker every time its menu is about
    // to show, so a list never shows stale entries.
    if (auto slot = frame_.menuList(range::Proxies); slot.menu)
        connect(slot.menu, &QMenu::aboutToShow, this,
                [this, menu = slot.menu, marker = slot.marker] { fillServerMenu(menu, marker); });
    if (auto slot = frame_.menuList(range::WebProxies); slot.menu)
        connect(slot.menu, &QMenu::aboutToShow, this, [this, menu = slot.menu, marker = slot.marker] {
            fillWebMenu(menu, marker, ProxyKind::Web, kWebFirst);
        });
    if (auto slot = frame_.menuList(range::TranslationProxies); slot.menu)
        connect(slot.menu, &QMenu::aboutToShow, this, [this, menu = slot.menu, marker = slot.marker] {
            fillWebMenu(menu, marker, ProxyKind::Translation, kTranslationFirst);
        });
}

void ProxyFeature::listsChanged() {
    changed_ = true;
    frame_.app().setSettingsDirty();
}

void ProxyFeature::saveLists() {
    // changed_ is cleared only after a successful write, so a failed write is tried again at the
    // next save.
    if (!changed_ || !loaded_)
        return;
    if (writeFileAtomic(frame_.app().layout().userDir / "Proxy.ini", lists_.save(defaultNames())))
        changed_ = false;
}

void ProxyFeature::saveChanged() {
    saveLists();
}

void ProxyFeature::exitStep(ExitStep step) {
    if (step == ExitStep::SaveLists)
        saveLists();
}

void ProxyFeature::refreshSystemProxy() {
    // The program's own proxy is never read back as the system's: only the environment counts.
    systemProxy_ = environmentProxy();
    systemBypass_ = environmentBypass();
    // Only the state stored under the system name is compared; a server chosen from the lists is
    // left as it is.
    const ProxyServerState s = state();
    // The caller applies the state: the environment is read once at start, so only then can this differ.
    if (s.currentName == systemName() && (s.current != systemProxy_ || s.bypass != systemBypass_))
        setState({s.enabled, systemProxy_, s.currentName, systemBypass_});
}

void ProxyFeature::tell(int stringId, bool interactive) {
    // Interactive calls get a modal warning; at start the same text goes to the status bar.
    if (interactive)
        LangMessageBox(&frame_.window(), stringId, QMessageBox::Ok, QMessageBox::Warning);
    else
        frame_.setStatusText(LangString(stringId));
}

bool ProxyFeature::applyProxy(bool interactive) {
    ProxyServerState s = state();
    const ProxyServerState before = s;
    // decideProxyApply may turn the proxy off or change its address in s; only then is the state
    // stored again.
    const ProxyApply how = decideProxyApply(s, systemProxy_, systemBypass_, systemName());
    if (s.enabled != before.enabled || s.current != before.current)
        setState(s);
    // A parsed endpoint exists only when a server is to be used and its address parses.
    const auto endpoint = how == ProxyApply::Server ? parseProxyEndpoint(s.current) : std::nullopt;
    // The forwarder gets the bypass list only along with an endpoint; with none it routes nothing.
    forwarder_->setRoute({endpoint, endpoint ? s.bypass : std::string()});
    QNetworkProxy proxy(
        QNetworkProxy::NoProxy); // an address that cannot be used goes direct, not through the old one
    // When the forwarder listens, the engine talks to it on the loopback address and the forwarder
    // applies the bypass list; otherwise the engine goes straight to the server, over SOCKS5 or
    // HTTP as the endpoint says.
    if (endpoint && forwarder_->listen())
        proxy = QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), forwarder_->port());
    else if (endpoint) // without our forwarder the server still carries every page, bypass list or not
        proxy = QNetworkProxy(endpoint->socks ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy,
                              QString::fromStdString(endpoint->host), static_cast<quint16>(endpoint->port));
    setEngineProxy(proxy, interactive);
    // No address and an unparsable server are both told to the user; the engine is already set to
    // go direct by then.
    if (how == ProxyApply::NoAddress)
        tell(str::kProxyNoServer, interactive);
    else if (how == ProxyApply::Server && !endpoint)
        tell(str::kProxySetFailed, interactive);
    // True for a direct connection or a usable server; false whenever the user was just told
    // something failed.
    return how == ProxyApply::Direct || endpoint.has_value();
}

void ProxyFeature::setEngineProxy(const QNetworkProxy& proxy, bool interactive) {
    // At start no page has asked the engine for anything yet, so a direct connection needs no request of ours
    // (which would cost a renderer at every start).
    const bool changed = QNetworkProxy::applicationProxy() != proxy;
    QNetworkProxy::setApplicationProxy(proxy);
    // A prompt is made for every interactive apply, and at start only when the proxy changed to
    // something other than direct.
    if (interactive || (changed && proxy.type() != QNetworkProxy::NoProxy))
        nudgeEngine();
}

void ProxyFeature::nudgeEngine() {
    // The engine reads the proxy again on its next request: one request of our own, before the user's next
    // navigation, makes that navigation use the new setting.
    QWebEngineProfile* profile = frame_.webProfile();
    if (!profile)
        return;
    // One hidden page is made on first need and reused; its loadFinished calls proxyTakenUp.
    if (!nudge_) {
        nudge_ = new QWebEnginePage(profile, this);
        connect(nudge_, &QWebEnginePage::loadFinished, this, &ProxyFeature::proxyTakenUp);
    }
    // Setting the address again on the same page starts a fresh request each time.
    nudge_->setUrl(QUrl(QStringLiteral("http://127.0.0.1:9/")));
}

void ProxyFeature::fillServerMenu(QMenu* menu, QAction* marker) {
    // The server list is tagged with its range's first id.
    constexpr int kList = kServerFirst;
    clearListItems(menu, kList);
    const ProxyServerState s = state();
    QString systemText = QString::fromStdString(systemName()) + QLatin1Char('(') +
                         QString::fromStdString(systemProxy_) + QLatin1Char(')');
    QAction* system =
        addListItem(menu, marker, systemText, cmd::UseSystemProxy,
                    s.enabled && !systemProxy_.empty() && sameProxyAddress(s.current, systemProxy_), kList);
    system->setEnabled(!systemProxy_.empty());
    connect(system, &QAction::triggered, this, [this] { frame_.runCommand(cmd::UseSystemProxy); });
    addListSeparator(menu, marker, kList);

    // Numbering gives each server entry the menuIndex that chooseServer later resolves back
    // through serverEntry.
    lists_.numberServerEntries();
    int serverCategories = 0;
    for (const ProxyCategory& c : lists_.categories())
        serverCategories += c.kind() == ProxyKind::Server ? 1 : 0;
    for (const ProxyCategory& c : lists_.categories()) {
        if (c.kind() != ProxyKind::Server)
            continue;
        QMenu* target = menu;
        QAction* before = marker;
        // With two or more server groups each gets its own submenu, with items appended to it;
        // with one group the entries go straight into the menu before the marker. The submenu's
        // action is tagged, so the next fill deletes it whole.
        if (serverCategories > 1) {
            auto* sub = new QMenu(
                QString::fromStdString(c.name).replace(QLatin1Char('&'), QStringLiteral("&&")), menu);
            sub->menuAction()->setProperty(kListItem, kList);
            menu->insertMenu(marker, sub);
            target = sub;
            before = nullptr;
        }
        for (const ProxyEntry& e : c.entries) {
            if (e.separator()) {
                addListSeparator(target, before, kList);
                continue;
            }
            const int id = kServerFirst + e.menuIndex;
            // Once an entry's id would pass the range end, the rest of this group is not shown.
            if (id > kServerLast)
                break;
            QAction* a = addListItem(target, before, menuText(e), id,
                                     s.enabled && sameProxyAddress(s.current, e.address), kList);
            connect(a, &QAction::triggered, this, [this, id] { frame_.runCommand(id); });
        }
    }
}

void ProxyFeature::fillWebMenu(QMenu* menu, QAction* marker, ProxyKind kind, int firstId) {
    clearListItems(menu, firstId);
    const ProxyCategory* category = lists_.first(kind);
    if (!category)
        return;
    std::string marked;
    // The active page's template decides the ticked item, and only while that page's web proxy is
    // on.
    if (CChildFrame* c = frame_.activeChild(); c && c->view().fields().webProxyOn)
        marked = c->view().fields().webProxyTemplate;
    const int last = kind == ProxyKind::Web ? kWebLast : kTranslationLast;
    // k counts separators too, so the third entry (k = 2) of the web list gets kWebFirst + 2 and
    // comes back as chooseWebProxy(Web, 2), indexing the same list.
    for (std::size_t k = 0; k < category->entries.size() && firstId + static_cast<int>(k) <= last; ++k) {
        const ProxyEntry& e = category->entries[k];
        if (e.separator()) {
            addListSeparator(menu, marker, firstId);
            continue;
        }
        const int id = firstId + static_cast<int>(k);
        QAction* a =
            addListItem(menu, marker, menuText(e), id, !marked.empty() && e.address == marked, firstId);
        // A web proxy applies to one page, so without an active page the items are shown greyed
        // out.
        a->setEnabled(frame_.activeChild() != nullptr);
        connect(a, &QAction::triggered, this, [this, id] { frame_.runCommand(id); });
    }
}

void ProxyFeature::addSetupItem(QMenu* menu) {
    QAction* setup = menu->addAction(LangString(str::kSetupProxyServerItem));
    setup->setData(cmd::SetupProxy);
    connect(setup, &QAction::triggered, this, [this] { frame_.runCommand(cmd::SetupProxy); });
    menu->addSeparator();
}

void ProxyFeature::fillMenu(MenuKind kind, QMenu* menu) {
    switch (kind) {
    case MenuKind::ProxyServerButton:
        // The button menu has the setup item first, then the server list appended at its end.
        addSetupItem(menu);
        fillServerMenu(menu, nullptr);
        break;
    case MenuKind::GoButton:
        // Unless the setting asks for proxies here, the Go button's menu is left to the search
        // engines.
        if (!frame_.app().settings().flag(SettingKey::GoProxyMenu))
            return; // the search engines' place
        [[fallthrough]];
    case MenuKind::WebProxyButton: {
        const WebMenuOrigin origin =
            kind == MenuKind::GoButton ? WebMenuOrigin::GoButton : WebMenuOrigin::WebProxyButton;
        // A choice knows where its menu was opened; the main menu's lists count as the button's. The menu
        // hides before its item runs, so the origin goes back only after that.
        webMenuOrigin_ = origin;
        // The property marks a menu whose hide hook is already connected, so a menu refilled many
        // times gets it once.
        if (!menu->property("proxyOrigin").toBool()) {
            menu->setProperty("proxyOrigin", true);
            connect(menu, &QMenu::aboutToHide, this, [this] {
                QTimer::singleShot(0, this, [this] { webMenuOrigin_ = WebMenuOrigin::WebProxyButton; });
            });
        }
        addSetupItem(menu);
        // Both lists are appended, with a separator between them.
        fillWebMenu(menu, nullptr, ProxyKind::Web, kWebFirst);
        menu->addSeparator();
        fillWebMenu(menu, nullptr, ProxyKind::Translation, kTranslationFirst);
        break;
    }
    default:
        break;
    }
}

void ProxyFeature::chooseServer(int menuIndex) {
    const ProxyCategory* category = nullptr;
    // The index is resolved against the current lists, together with the group the entry belongs
    // to.
    const ProxyEntry* entry = lists_.serverEntry(menuIndex, &category);
    if (!entry)
        return; // the lists changed since the menu was made
    // The new state takes the bypass list of that entry's group.
    setState(chooseProxyServer(state(), *entry, category->bypass));
    applyProxy();
}

void ProxyFeature::chooseSystem() {
    if (systemProxy_.empty()) {
        LangMessageBox(&frame_.window(), str::kSystemProxyUnset, QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    ProxyServerState s = state();
    // Choosing the system proxy while it is already on turns the proxy off; otherwise the
    // environment's address and bypass list are taken and the proxy turned on.
    if (s.enabled && s.currentName == systemName())
        s.enabled = false;
    else
        s = {true, systemProxy_, systemName(), systemBypass_};
    setState(s);
    applyProxy();
}

void ProxyFeature::chooseWebProxy(ProxyKind kind, int index) {
    CChildFrame* c = frame_.activeChild();
    const ProxyCategory* category = lists_.first(kind);
    if (!c || !category || index < 0 || index >= static_cast<int>(category->entries.size()))
        return;
    const ProxyEntry& e = category->entries[static_cast<std::size_t>(index)];
    CTarnelView::Fields& fields = c->view().fields();
    // Choosing the template the page already uses turns its web proxy off, and leaves the stored
    // default alone.
    if (fields.webProxyOn && fields.webProxyTemplate == e.address) {
        fields.webProxyOn = false;
        return;
    }
    fields.webProxyOn = true;
    fields.webProxyTemplate = e.address;
    // A newly chosen template also becomes the stored default.
    frame_.app().settings().set(SettingKey::DefaultWebProxy, e.address);
    frame_.app().setSettingsDirty();
    if (webMenuOrigin_ == WebMenuOrigin::GoButton) {
        // From the Go button a web proxy carries the typed address once.
        const PageId id = c->pageId();
        if (QComboBox* box = frame_.addressBar(); box && box->lineEdit())
            emit box->lineEdit()->returnPressed();
        if (CChildFrame* page = frame_.page(id))
            page->view().fields().webProxyOn = false;
        return;
    }
    const std::string url = c->view().locationUrl();
    // Otherwise the page's current address is loaded again through the template; an empty or blank
    // page is left alone.
    if (!url.empty() && url != url::kAboutBlank)
        c->view().Navigate(url, {}, true);
}

std::vector<std::string> ProxyFeature::serverGroupNames() const {
    std::vector<std::string> names;
    for (const ProxyCategory& c : lists_.categories())
        if (c.kind() == ProxyKind::Server)
            names.push_back(c.name);
    return names;
}

ProxyCategory* ProxyFeature::serverGroupAt(int position) {
    for (ProxyCategory& c : lists_.categories())
        if (c.kind() == ProxyKind::Server && position-- == 0)
            return &c;
    return nullptr;
}

void ProxyFeature::exportList() {
    DialogSelectProxy select(serverGroupNames(), false, &frame_.window());
    if (select.exec() != QDialog::Accepted)
        return;
    const ProxyCategory* category = serverGroupAt(select.position());
    // With no group picked from the list, the typed name is matched against the server groups, and
    // the first match is used.
    if (!category && select.position() < 0)
        for (const ProxyCategory& c : lists_.categories())
            if (!category && c.kind() == ProxyKind::Server && c.name == select.typedName().toStdString())
                category = &c;
    if (!category)
        return;
    const QString file = QFileDialog::getSaveFileName(&frame_.window(), QString(), QString(),
                                                      LangFileFilter(str::kTextFileFilter));
    if (file.isEmpty())
        return;
    std::string text;
    for (const ProxyEntry& e : category->entries)
        for (const std::string& line : exportProxyLines(e))
            text += line + "\n";
    if (!writeFileAtomic(file.toStdString(), text))
        QMessageBox::warning(&frame_.window(), QString(), LangString(str::kFileWriteFailed).arg(file));
}

void ProxyFeature::importList() {
    const QString file = QFileDialog::getOpenFileName(&frame_.window(), QString(), QString(),
                                                      LangFileFilter(str::kTextFileFilter));
    if (file.isEmpty())
        return;
    DialogSelectProxy select(serverGroupNames(), true, &frame_.window());
    if (select.exec() != QDialog::Accepted)
        return;
    ProxyCategory* target = serverGroupAt(select.position());
    if (!target) {
        const std::string name = cleanProxyText(select.typedName().toStdString());
        // Nothing happens when a listed position has no group, or when the typed name is empty
        // after cleaning.
        if (select.position() >= 0 || name.empty())
            return;
        // A new group is appended, named as typed, and the import goes into it.
        lists_.categories().push_back({{}, "<local>", name, 0, 0});
        target = &lists_.categories().back();
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // The group is emptied only after the file has opened, and only if the dialog asked for it.
    if (select.clearGroup())
        target->entries.clear();
    QTextStream stream(&in);
    // Lines that do not parse as a proxy are skipped.
    while (!stream.atEnd())
        if (const auto proxy = parseProxyLine(stream.readLine().toStdString()))
            importProxy(*target, *proxy);
    // The lists are marked changed even when no line was imported.
    listsChanged();
}

void ProxyFeature::setup() {
    CChildFrame* page = frame_.activeChild();
    SettingsStore& settings = frame_.app().settings();
    ProxyServerState st = state();
    DialogProxy::Choices choices;
    choices.serverOn = st.enabled;
    // While the system proxy is chosen, the dialog gets an empty server field, so it never edits
    // the environment's address.
    choices.server = st.currentName == systemName() ? std::string() : st.current;
    choices.pageWebProxyOn = page && page->view().fields().webProxyOn;
    // The template shown is the page's own, or else the stored default.
    choices.webTemplate = page && !page->view().fields().webProxyTemplate.empty()
                              ? page->view().fields().webProxyTemplate
                              : settings.text(SettingKey::DefaultWebProxy);
    DialogProxy dialog(lists_, choices, page != nullptr, &frame_.window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog's lists replace the whole set and are marked changed, whether or not they were
    // edited.
    lists_ = dialog.lists();
    listsChanged();
    const DialogProxy::Choices out = dialog.choices();
    if (page) {
        CTarnelView::Fields& fields = page->view().fields();
        // A page's web proxy stays on only with a template to use.
        fields.webProxyOn = out.pageWebProxyOn && !out.webTemplate.empty();
        fields.webProxyTemplate = out.webTemplate;
    }
    if (!out.webTemplate.empty())
        settings.set(SettingKey::DefaultWebProxy, out.webTemplate);
    // With the system proxy chosen, only the dialog's on or off is taken, and the proxy is applied
    // again only if that changed.
    if (st.currentName == systemName()) {
        const bool was = st.enabled;
        st.enabled = out.serverOn;
        setState(st);
        if (was != st.enabled)
            applyProxy();
        return;
    }
    st.enabled = out.serverOn;
    // The server is stored in lower case, and its name is looked up in the lists, which also know
    // the system proxy's address and name.
    st.current = ascii::lower(out.server);
    st.currentName = lists_.nameFor(st.current, systemProxy_, systemName());
    // The bypass list of the group the server was chosen from (not of whichever group sits third).
    st.bypass = dialog.serverBypass();
    // "<local>" is added once if missing: "a.com" becomes "a.com <local>", and an empty list
    // becomes "<local>".
    if (st.bypass.find("<local>") == std::string::npos)
        st.bypass += st.bypass.empty() ? "<local>" : " <local>";
    setState(st);
    applyProxy();
}

void ProxyFeature::addFromPage(const QString& site, const QString& name, const QString& address, int speed,
                               int list) {
    // Calls naming no list (below 1), or arriving before the lists are loaded, are ignored.
    if (list < 1 || !loaded_)
        return;
    const std::string clean = cleanProxyText(address.toStdString());
    // Only text that is a valid web proxy template is offered to the user.
    if (!isWebProxyTemplate(clean))
        return;
    // A page changes what the program sends pages through only when the user says so.
    QMessageBox ask(QMessageBox::Question, LangString(str::kAppTitle),
                    LangString(str::kAddProxyFromPage)
                        .arg(site.left(200), name.left(100), QString::fromStdString(clean).left(300)),
                    QMessageBox::Yes | QMessageBox::No, &frame_.window());
    // No is the default button, so pressing Enter declines. The site, name and address are cut to
    // 200, 100 and 300 characters for the question.
    ask.setDefaultButton(QMessageBox::No);
    if (ask.exec() != QMessageBox::Yes)
        return;
    // The user is told only when the entry was new, yet the lists are marked changed either way.
    if (lists_.addIfAbsent(list, clean, name.toStdString(), speed))
        LangMessageBox(&frame_.window(), str::kProxyAdded, QMessageBox::Ok, QMessageBox::Information);
    listsChanged();
}

void ProxyFeature::bindCommands(CommandDispatcher& commands) {
    // Page scripts reach addFromPage through the frame's addProxy hook.
    frame_.pageScriptCalls().addProxy = [this](const QString& site, const QString& name,
                                               const QString& address, int speed,
                                               int list) { addFromPage(site, name, address, speed, list); };
    commands.bind(cmd::SetupProxy, [this] { setup(); });
    commands.bind(
        cmd::UseProxyServer,
        [this] {
            // The command flips the stored on or off and applies the result; its tick follows the
            // stored setting.
            ProxyServerState s = state();
            s.enabled = !s.enabled;
            setState(s);
            applyProxy();
        },
        [this] {
            return CommandState{true, frame_.app().settings().flag(SettingKey::EnableProxy)};
        });
    commands.bind(cmd::UseSystemProxy, [this] { chooseSystem(); });
    // The id minus its range start is the index used by the lists, as the fill methods assigned
    // it.
    commands.bindRange(kServerFirst, kServerLast, [this](int id) { chooseServer(id - kServerFirst); });
    commands.bindRange(kWebFirst, kWebLast,
                       [this](int id) { chooseWebProxy(ProxyKind::Web, id - kWebFirst); });
    commands.bindRange(kTranslationFirst, kTranslationLast,
                       [this](int id) { chooseWebProxy(ProxyKind::Translation, id - kTranslationFirst); });
    commands.bind(cmd::ImportProxyList, [this] { importList(); });
    commands.bind(cmd::ExportProxyList, [this] { exportList(); });
}

} // namespace tarnel
