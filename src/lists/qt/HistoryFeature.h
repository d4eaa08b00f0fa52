#pragma once
#include "frame/PageObserver.h"
#include "frame/qt/Feature.h"

#include <QObject>
#include <filesystem>
#include <memory>

namespace tarnel {

class FrameServices;
class HistoryPanel;
class HistoryStore;
class HistoryWriter;

// The history of visited pages: every page that finished loading is recorded ("History.db" in the profile,
// written on a thread of its own), and the side panel "历史" lists, searches, opens and deletes it.
class HistoryFeature : public QObject, public Feature, public PageObserver {
    Q_OBJECT
  public:
    explicit HistoryFeature(FrameServices& frame);
    ~HistoryFeature() override;

    // --- Feature
    void bindCommands(CommandDispatcher& commands) override;
    void lateInit() override;
    void exitStep(ExitStep step) override;

    // --- PageObserver
    void documentComplete(PageId page) override;
    void titleChanged(PageId page) override;

    // Null until the panel is first shown.
    HistoryPanel* panel() const { return panel_; }
    HistoryWriter* writer() const { return writer_.get(); }
    void togglePanel();
    // Erases every visited page: the list and the engine's visited links.
    void clean();

  private:
    std::filesystem::path databaseFile() const;
    // The side panel and the reader it lists from, made when the panel is first shown.
    void makePanel();
    FrameServices& frame_;
    std::unique_ptr<HistoryWriter> writer_;
    std::unique_ptr<HistoryStore> reader_;
    HistoryPanel* panel_ = nullptr;
};

} // namespace tarnel
