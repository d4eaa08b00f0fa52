#pragma once
#include "frame/CollectorSink.h"
#include "frame/qt/Feature.h"
#include "tools/CollectorText.h"

#include <QObject>
#include <QPointer>
#include <filesystem>
#include <string>

class QMimeData;
class QNetworkAccessManager;

namespace tarnel {

class CollectorWindow;
class FrameServices;

// The collector: its floating window (made hidden at the second start-up phase), the entries every feature
// writes through FrameServices::collector(), drops of texts, links and images, and the three pages kept in
// "CollectorText.txt", "CollectorOutput.txt" and "CollectorScript.txt".
class CollectorFeature : public QObject, public Feature, public CollectorSink {
    Q_OBJECT
  public:
    explicit CollectorFeature(FrameServices& frame);
    ~CollectorFeature() override;

    void bindCommands(CommandDispatcher& commands) override;
    void addOptionsPages(OptionsDialog& dialog) override;
    void lateInit() override;
    void exitStep(ExitStep step) override;

    void AddToCollector(const std::string& text, int lineType) override;
    // Shows the window, or hides it (saving the pages) when it is visible.
    void ShowCollector(bool show);
    void DropOnCollector(const QMimeData* data);

    CollectorWindow* window() const;
    // A page's whole text (from the window, else from its file).
    std::string pageText(CollectorPage page) const;
    std::filesystem::path fileOf(CollectorPage page) const;

  signals:
    // A dropped image was saved (the file) or could not be (empty).
    void imageSaved(const QString& file);

  private:
    void createWindow();
    void runCommand(int id);
    void savePages();
    void saveAs();
    void clearPage();
    void toggleTransparent();
    void runSelectedScript();
    void openSelection();
    void openLine();
    void openChecked(const std::string& text);
    void saveImage(const std::string& address);
    // Saves an image's bytes into the images folder under name (numbered when another picture has it).
    void storeImage(const std::string& name, const std::string& bytes);
    CollectorSwitches switches() const;
    std::string stamp() const;

    FrameServices& frame_;
    QPointer<CollectorWindow> window_;
    bool late_ = false; // the second start-up phase has run: entries and commands make the window
    bool transparent_ = false;
    QNetworkAccessManager* network_ = nullptr;
};

} // namespace tarnel
