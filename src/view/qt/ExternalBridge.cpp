/*
 * Gives the program's own pages a window.external object through three scripts each profile gets
 * once: the Qt web channel library and a forwarding script in an application world, and a shim in
 * the main world. A page call travels as a 'tarnel-external-call' DOM event carrying JSON, reaches
 * the channel object that attach registers, and comes back as a 'tarnel-external-result' event
 * that resolves the shim's promise with the same id. Calls made before the channel connects wait
 * in a queue, and each C++ slot checks the page's scheme again before reaching the Handlers.
 */
#include "view/qt/ExternalBridge.h"

#include "view/ExternalCommandPolicy.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace tarnel {

namespace {

// The channel library, the forwarding script and setWebChannel must all use this one world id,
// since qt.webChannelTransport exists only in that world.
constexpr quint32 kBridgeWorld = QWebEngineScript::ApplicationWorld;

// Runs in the isolated world: forwards calls from the page's shim to the channel object and posts results
// back. Values cross the worlds as JSON text.
const char* kIsolatedScript = R"JS(
// ==UserScript==
// @include tarnel://*
// ==/UserScript==
(function () {
  const pending = [];
  let external = null;
  function call(req) {
    const reply = (result) => document.dispatchEvent(new CustomEvent('tarnel-external-result',
        { detail: JSON.stringify({ id: req.id, result: result }) }));
    const fn = external && external[req.method];
    if (typeof fn !== 'function') { reply(null); return; }
    fn.apply(external, req.args.concat([reply]));
  }
  document.addEventListener('tarnel-external-call', (e) => {
    let req;
    try { req = JSON.parse(e.detail); } catch (err) { return; }
    if (!req || typeof req.method !== 'string' || !Array.isArray(req.args)) return;
    if (external) call(req); else pending.push(req);
  });
  new QWebChannel(qt.webChannelTransport, (channel) => {
    external = channel.objects.external;
    pending.splice(0).forEach(call);
  });
})();
)JS";

// Runs in the program page's own world: the methods the page calls. Each returns a promise.
const char* kPageShim = R"JS(
// ==UserScript==
// @include tarnel://*
// ==/UserScript==
(function () {
  let next = 1;
  const waiting = new Map();
  document.addEventListener('tarnel-external-result', (e) => {
    const r = JSON.parse(e.detail);
    const done = waiting.get(r.id);
    if (done) { waiting.delete(r.id); done(r.result); }
  });
  function send(method, args) {
    return new Promise((resolve) => {
      const id = next++;
      waiting.set(id, resolve);
      document.dispatchEvent(new CustomEvent('tarnel-external-call',
          { detail: JSON.stringify({ id: id, method: method, args: args }) }));
    });
  }
  const external = {
    addFavorite: (url, title) => send('addFavorite', [String(url), String(title === undefined ? '' : title)]),
    addProxy: (name, address, speed, list) =>
        send('addProxy', [String(name), String(address), Number(speed) | 0, Number(list) | 0]),
    tnExec: (id) => send('tnExec', [Number(id) | 0]),
    tnIsAdContent: (url) => send('tnIsAdContent', [String(url)]),
  };
  external.AddFavorite = external.addFavorite;
  external.addfavorite = external.addFavorite;
  Object.defineProperty(window, 'external', { value: external, configurable: false });
})();
)JS";

// Injected at document creation so window.external is defined before the page's own scripts run;
// main frame only, so frames inside a program page get neither shim nor channel.
QWebEngineScript makeScript(const QString& name, const QString& source, quint32 world) {
    QWebEngineScript s;
    s.setName(name);
    s.setSourceCode(source);
    s.setWorldId(world);
    s.setInjectionPoint(QWebEngineScript::DocumentCreation);
    s.setRunsOnSubFrames(false);
    return s;
}

} // namespace

// Parented to the page, so it is deleted with it and page_ stays valid for its whole life.
ExternalBridge::ExternalBridge(QWebEnginePage* page, Handlers handlers)
    : QObject(page), page_(page), handlers_(std::move(handlers)) {}

// Each call makes a new channel and bridge, so a second call on one page replaces its channel.
void ExternalBridge::attach(QWebEnginePage* page, Handlers handlers) {
    auto* channel = new QWebChannel(page);
    channel->registerObject(QStringLiteral("external"), new ExternalBridge(page, std::move(handlers)));
    // The isolated world keeps the channel out of reach of every page's own scripts.
    page->setWebChannel(channel, kBridgeWorld);
}

void ExternalBridge::installScripts(QWebEngineProfile* profile) {
    QWebEngineScriptCollection* scripts = profile->scripts();
    // Returning when the named script exists keeps a second call on one profile from injecting
    // duplicates; a second shim would throw on the non-configurable window.external.
    if (!scripts->find(QStringLiteral("tarnel-external-channel")).isEmpty())
        return;
    QFile api(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    // When the resource cannot be read the script holds only the header, and the forwarding script
    // finds no QWebChannel to connect with.
    QString channelJs = api.open(QIODevice::ReadOnly) ? QString::fromUtf8(api.readAll()) : QString();
    QString header = QStringLiteral("// ==UserScript==\n// @include tarnel://*\n// ==/UserScript==\n");
    scripts->insert(makeScript(QStringLiteral("tarnel-external-channel"), header + channelJs, kBridgeWorld));
    scripts->insert(makeScript(QStringLiteral("tarnel-external-isolated"), QString::fromUtf8(kIsolatedScript),
                               kBridgeWorld));
    scripts->insert(makeScript(QStringLiteral("tarnel-external-shim"), QString::fromUtf8(kPageShim),
                               QWebEngineScript::MainWorld));
}

bool ExternalBridge::fromProgramPage() const {
    // The scheme is read at call time, so a call arriving after the page has moved to a web
    // address is dropped.
    return page_->url().scheme() == QLatin1String(kScheme);
}

void ExternalBridge::addFavorite(const QString& url, const QString& title) {
    if (fromProgramPage() && handlers_.addFavorite)
        handlers_.addFavorite(url, title);
}

void ExternalBridge::addProxy(const QString& name, const QString& address, int speed, int list) {
    // Lists below 1 are dropped, e.g. addProxy('n', 'a', 3, 0) does nothing; the site handed on is
    // the page's own URL, never a value from the script.
    if (fromProgramPage() && handlers_.addProxy && list >= 1)
        handlers_.addProxy(page_->url().toString(), name, address, speed, list);
}

// The result becomes the page's promise value. Refuse returns false; Ask runs only when a confirm
// handler exists and answers yes; any other decision runs at once.
bool ExternalBridge::tnExec(int commandId) {
    if (!fromProgramPage() || !handlers_.runCommand)
        return false;
    ExternalCommandDecision d = decideExternalCommand(commandId);
    if (d.kind == ExternalCommandDecision::Kind::Refuse)
        return false;
    if (d.kind == ExternalCommandDecision::Kind::Ask &&
        !(handlers_.confirm && handlers_.confirm(QString::fromStdString(d.question))))
        return false;
    handlers_.runCommand(commandId);
    return true;
}

bool ExternalBridge::tnIsAdContent(const QString& url) {
    // False when the page is not a program page or no handler is set.
    return fromProgramPage() && handlers_.isAdContent && handlers_.isAdContent(url);
}

} // namespace tarnel
