#include "lists/qt/HistoryFeature.h"
#include "lists/qt/SidePanelDock.h"

#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/CommandDispatcher.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/FrameServices.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "lists/HistoryStore.h"
#include "lists/qt/HistoryPanel.h"

#include <QDateTime>
#include <QDockWidget>
#include <QMainWindow>
#include <QWebEngineProfile>

namespace tarnel {

HistoryFeature::HistoryFeature(FrameServices& frame) : QObject(&frame.window()), frame_(frame) {
    frame_.manager().AddObserver(*this);
}

HistoryFeature::~HistoryFeature() {
    frame_.manager().RemoveObserver(*this);
}

void HistoryFeature::lateInit() {
    // The writer makes the database on its own thread; the panel and its reader wait until the panel is
    // first shown, so the start does not wait for the database.
    writer_ = std::make_unique<HistoryWriter>(databaseFile());
    writer_->post([](HistoryStore&) {});
    if (frame_.app().settings().text(SettingKey::ExpBar) == LangString(str::kHistoryCaption).toStdString())
        togglePanel();
}

std::filesystem::path HistoryFeature::databaseFile() const {
    return frame_.app().layout().userDir / "History.db";
}

void HistoryFeature::makePanel() {
    if (panel_ || !writer_)
        return;
    // The reader opens the database once the writer has made it.
    writer_->flush();
    reader_ = std::make_unique<HistoryStore>(databaseFile());
    panel_ = new HistoryPanel(frame_, *writer_, *reader_);
    dockSidePanel(frame_.window(), panel_);
}

void HistoryFeature::clean() {
    // The engine's visited links go with the list, so no link shows as visited any more.
    if (QWebEngineProfile* p = frame_.webProfile())
        p->clearAllVisitedLinks();
    if (writer_) {
        writer_->post([](HistoryStore& store) { store.clear(); });
        writer_->flush();
    }
    if (panel_)
        panel_->refill();
    frame_.setStatusText(LangString(str::kHistoryCleaned));
}

void HistoryFeature::exitStep(ExitStep step) {
    if (step == ExitStep::SavePages && frame_.app().settings().flag(SettingKey::CloseCleanHistory))
        clean();
    if (step != ExitStep::FinalSettings || !panel_)
        return;
    // The side bar's caption names the panel shown; another panel's caption is left alone.
    SettingsStore& s = frame_.app().settings();
    // Shown by the user, even while the window itself is already hidden by the exit.
    const bool shown = !panel_->isHidden();
    const std::string caption = LangString(str::kHistoryCaption).toStdString();
    if (shown && s.text(SettingKey::ExpBar) != caption)
        s.set(SettingKey::ExpBar, caption);
    else if (!shown && s.text(SettingKey::ExpBar) == caption)
        s.set(SettingKey::ExpBar, std::string());
    if (shown && s.integer(SettingKey::ExpWidth) != panel_->width())
        s.set(SettingKey::ExpWidth, panel_->width());
}

void HistoryFeature::documentComplete(PageId page) {
    const PageRecord* r = frame_.manager().Page(page);
    if (!writer_ || !r || !HistoryStore::isWorthRecording(r->url))
        return;
    const std::string url = r->url, title = r->title;
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    writer_->post([url, title, now](HistoryStore& s) { s.recordVisit(url, title, now); });
}

void HistoryFeature::titleChanged(PageId page) {
    const PageRecord* r = frame_.manager().Page(page);
    if (!writer_ || !r || r->title.empty() || !HistoryStore::isWorthRecording(r->url))
        return;
    const std::string url = r->url, title = r->title;
    writer_->post([url, title](HistoryStore& s) { s.setTitle(url, title); });
}

void HistoryFeature::togglePanel() {
    makePanel();
    if (panel_ && tarnel::toggleSidePanel(frame_.window(), panel_,
                                          frame_.app().settings().integer(SettingKey::ExpWidth)))
        panel_->refill();
}

void HistoryFeature::bindCommands(CommandDispatcher& commands) {
    commands.bind(
        cmd::SidebarHistory, [this] { togglePanel(); },
        [this] {
            return CommandState{writer_ != nullptr, panel_ && panel_->isVisible(), 0};
        });
    commands.bind(cmd::CleanHistory, [this] { clean(); });
}

} // namespace tarnel
