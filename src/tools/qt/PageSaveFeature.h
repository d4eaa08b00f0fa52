#pragma once
#include "base/PageId.h"
#include "frame/qt/Feature.h"
#include "tools/PageSaveRules.h"

#include <QHash>
#include <QObject>
#include <QTemporaryDir>
#include <QWebEngineDownloadRequest>
#include <functional>
#include <memory>

namespace tarnel {

class FrameServices;

// Saving pages without a dialog: into the save folder, a folder per day, a category folder chosen in
// "自动分类保存", with a folder per site below, in the format of "AutoSave"; saving the complete content
// (the page with its pictures, scripts and style sheets in a companion folder); mailing a page as an
// attachment. A saved page's tab shows the saved icon, and the collector's output logs the file.
class PageSaveFeature : public QObject, public Feature {
    Q_OBJECT
  public:
    explicit PageSaveFeature(FrameServices& frame);

    void bindCommands(CommandDispatcher& commands) override;
    void addOptionsPages(OptionsDialog& dialog) override;
    void lateInit() override;

  signals:
    // A save ended: the file written, or an empty one when it failed.
    void pageSaved(const QString& file);
    // A page was handed to the mail program as this file.
    void mailStarted(const QString& file);

  private:
    void autoSave(CChildFrame& page, bool sorted);
    void saveComplete();
    void mailPage();
    // Saves through the engine; done gets whether the file was written.
    void engineSave(CChildFrame& page, const QString& file, QWebEngineDownloadRequest::SavePageFormat format,
                    std::function<void(bool)> done);
    void saveOriginal(CChildFrame& page, const std::filesystem::path& file, std::function<void(bool)> done);
    void saveText(CChildFrame& page, const std::filesystem::path& file, std::function<void(bool)> done);
    void onDownload(QWebEngineDownloadRequest* download);
    void finished(PageId page, const std::string& url, const std::filesystem::path& file, bool ok);
    bool hasSavablePage() const;

    FrameServices& frame_;
    // Saves the engine was asked for, by target file, until it reports them.
    QHash<QString, std::function<void(bool)>> pending_;
    // Pages sent by mail stay until exit: the mail program may read them late.
    std::unique_ptr<QTemporaryDir> mailFolder_;
};

} // namespace tarnel
