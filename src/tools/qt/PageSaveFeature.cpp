/*
 * Saves pages to disk in several formats, saves a complete page chosen through a file dialog, and
 * mails a page through xdg-email. Formats that the engine writes go through `engineSave`. It
 * stores a callback in `pending_` under the cleaned target path, and `onDownload` matches the
 * engine's save-page download by that path and reports when the download finishes. The text and
 * original formats write their files themselves. Each result goes to `finished`, which updates the
 * status bar, collector and tab icon and emits `pageSaved`. `lateInit` must run once the web
 * profile exists, because engine saves report only through that connection. Asynchronous callbacks
 * hold a `QPointer` and do nothing once the feature is gone.
 */
#include "tools/qt/PageSaveFeature.h"

#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "base/TabIcon.h"
#include "base/UrlUtil.h"
#include "frame/CollectorSink.h"
#include "frame/CommandDispatcher.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/FrameServices.h"
#include "frame/qt/OptionsDialog.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "platform/ProfileFile.h"
#include "tools/qt/DialogSortSave.h"
#include "tools/qt/SaveProp.h"
#include "view/qt/WebEngineControl.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <system_error>

namespace tarnel {

namespace {

// Reads the page's own address again and gives its bytes as base64 (the engine only holds the live
// document). A synchronous request is the one way an injected script can hand bytes back; the "user
// defined" character set keeps every byte as it came. Chunks are a multiple of three bytes long so their
// base64 texts join into one.
constexpr const char* kOriginalScript = R"JS((function () {
  try {
    var x = new XMLHttpRequest();
    x.open('GET', location.href, false);
    x.overrideMimeType('text/plain; charset=x-user-defined');
    x.send();
    if (x.status !== 0 && (x.status < 200 || x.status >= 300)) return null;
    var s = x.responseText, out = '';
    for (var i = 0; i < s.length; i += 32766) {
      var chunk = s.substr(i, 32766), bytes = '';
      for (var j = 0; j < chunk.length; j++) bytes += String.fromCharCode(chunk.charCodeAt(j) & 255);
      out += btoa(bytes);
    }
    return out;
  } catch (e) { return null; }
})())JS";

// Converts a path to a `QString` through its narrow `string()` form.
QString qs(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

// A saved complete page names where it came from on its first line.
bool addSourceComment(const std::filesystem::path& file, const std::string& url) {
    // The whole file is read, the comment is put in front, and the result is written atomically;
    // the result is false if either the read or the write fails.
    bool read = false;
    const std::string bytes = readWholeFile(file, &read);
    return read && writeFileAtomic(file, PageSaveRules::sourceComment(url) + bytes);
}

} // namespace

PageSaveFeature::PageSaveFeature(FrameServices& frame) : QObject(&frame.window()), frame_(frame) {}

void PageSaveFeature::lateInit() {
    if (QWebEngineProfile* profile = frame_.webProfile())
        connect(profile, &QWebEngineProfile::downloadRequested, this, &PageSaveFeature::onDownload);
}

// A page can be saved only when it has a record, an active child frame, and an address that is
// neither empty nor the blank page.
bool PageSaveFeature::hasSavablePage() const {
    const PageRecord* r = frame_.manager().Page(frame_.manager().ActivePage());
    return r && frame_.activeChild() && !r->url.empty() && r->url != url::kAboutBlank;
}

void PageSaveFeature::bindCommands(CommandDispatcher& commands) {
    // Every save command shares this rule, so even "save all" is enabled only when the active page
    // can be saved.
    auto savable = [this] { return CommandState{hasSavablePage(), false, 0}; };
    commands.bind(
        cmd::AutoSave,
        [this] {
            if (CChildFrame* page = frame_.activeChild())
                autoSave(*page, false);
        },
        savable);
    commands.bind(
        cmd::AutoSaveSorted,
        [this] {
            if (CChildFrame* page = frame_.activeChild())
                autoSave(*page, true);
        },
        savable);
    commands.bind(
        cmd::AutoSaveAll,
        [this] {
            // Views are handled from last to first, and views without a child frame are skipped;
            // each page gets its own file name and its own report.
            const std::vector<CTarnelView*> views = frame_.pageViews();
            for (auto it = views.rbegin(); it != views.rend(); ++it)
                if (CChildFrame* page = frame_.pageOf(**it))
                    autoSave(*page, false);
        },
        savable);
    commands.bind(cmd::SaveComplete, [this] { saveComplete(); }, savable);
    commands.bind(cmd::MailPage, [this] { mailPage(); }, savable);
}

void PageSaveFeature::addOptionsPages(OptionsDialog& dialog) {
    dialog.addPage(new CSaveProp);
}

// ------------------------------------------------------------------------------------------ automatic

void PageSaveFeature::autoSave(CChildFrame& page, bool sorted) {
    const PageRecord* r = frame_.manager().Page(page.pageId());
    if (!r || r->url.empty() || r->url == url::kAboutBlank)
        return;
    SettingsStore& s = frame_.app().settings();
    const std::string url = r->url;
    // The `AutoSave` setting chooses the format, and that format also decides the file extension.
    const PageSaveRules::Format format = PageSaveRules::formatOf(s.integer(SettingKey::AutoSave));
    const bool nameByTitle = s.integer(SettingKey::NameByTitle) != 0;
    PageFileName name = PageSaveRules::fileNameFor(format, url, r->shownTitle(), nameByTitle);

    std::string category;
    if (sorted) {
        const bool alt = QGuiApplication::keyboardModifiers() & Qt::AltModifier;
        const bool showDialog = s.integer(SettingKey::ShowSortSaveDlg) != 0;
        const std::string remembered = s.text(SettingKey::SortSaveFolder);
        // Example: with the dialog option on and Alt held, or the option off and Alt not held, the
        // remembered folder is used without asking. Any other combination, or no remembered
        // folder, shows the dialog.
        if ((showDialog ? alt : !alt) && !remembered.empty()) {
            category = remembered;
        } else {
            const PageFileName byAddress = PageSaveRules::fileNameFor(format, url, {}, false);
            const PageFileName byTitle = PageSaveRules::fileNameFor(format, url, r->shownTitle(), true);
            // The dialog is given the sorting root, `saveFolders()[1]`, the address-based and
            // title-based names, and the format's extension.
            DialogSortSave dialog(frame_.saveFolders()[1], QString::fromStdString(remembered),
                                  {QString::fromStdString(byAddress.name), QString::fromStdString(byTitle.name),
                                   QString::fromStdString(name.extension)},
                                  nameByTitle, showDialog, &frame_.window());
            if (dialog.exec() != QDialog::Accepted)
                return;
            category = dialog.category().toStdString();
            if (const QString typed = dialog.fileName(); !typed.isEmpty()) {
                // "notes.txt" splits into "notes" and ".txt". "notes", or ".txt" with its dot at
                // position 0, is kept whole as the name and gets the format's extension.
                const qsizetype dot = typed.lastIndexOf(QLatin1Char('.'));
                name = dot > 0 ? PageFileName{typed.left(dot).toStdString(), typed.mid(dot).toStdString()}
                               : PageFileName{typed.toStdString(), name.extension};
            }
            // The dialog's choices are written to the settings file at once; the remembered folder
            // is replaced only by a non-empty category.
            s.set(SettingKey::NameByTitle, dialog.nameByTitle() ? 1 : 0);
            s.set(SettingKey::ShowSortSaveDlg, dialog.showDialog() ? 1 : 0);
            if (!category.empty())
                s.set(SettingKey::SortSaveFolder, category);
            const SettingKey keys[] = {SettingKey::NameByTitle, SettingKey::ShowSortSaveDlg, SettingKey::SortSaveFolder};
            s.write(frame_.app().settingsFile(), keys);
        }
    } else if (s.integer(SettingKey::SavePageByDate) != 0) {
        const QDate today = QDate::currentDate();
        // The date category is used only for unsorted saves.
        category = PageSaveRules::dateCategory(today.year(), today.month(), today.day());
    }

    const std::filesystem::path folder =
        PageSaveRules::saveFolder(frame_.saveFolders()[0], frame_.saveFolders()[1], category,
                                  s.integer(SettingKey::CateWithSite) != 0, url);
    std::error_code ec;
    // A directory error is kept in `ec` and reported as a failure below, after the target name has
    // been worked out.
    std::filesystem::create_directories(folder, ec);
    const bool local = url::hasScheme(url, "file");
    const bool whole = format == PageSaveRules::Format::WholePage || format == PageSaveRules::Format::CompleteContent;
    // `freeTarget` returns an empty path when it finds no usable name; `whole` is true for the two
    // formats that save a page with its resources.
    const std::filesystem::path file = PageSaveRules::freeTarget(folder, name, whole);
    const PageId id = page.pageId();
    QPointer<PageSaveFeature> self(this);
    // `done` holds the page id, address and file by value, because the page or its record may be
    // gone when the save finishes.
    auto done = [self, id, url, file](bool ok) {
        if (self)
            self->finished(id, url, file, ok);
    };
    if (ec || file.empty()) {
        done(false);
        return;
    }
    switch (format) {
    case PageSaveRules::Format::WholePage:
        engineSave(page, qs(file), QWebEngineDownloadRequest::CompleteHtmlSaveFormat, done);
        break;
    case PageSaveRules::Format::CompleteContent:
        // For complete content from a remote address, the save counts as done only if the source
        // comment is also added; local pages skip the comment.
        engineSave(page, qs(file), QWebEngineDownloadRequest::CompleteHtmlSaveFormat,
                   [done, file, url, local](bool ok) { done(ok && (local || addSourceComment(file, url))); });
        break;
    case PageSaveRules::Format::Archive:
        engineSave(page, qs(file), QWebEngineDownloadRequest::MimeHtmlSaveFormat, done);
        break;
    case PageSaveRules::Format::HtmlOnly:
        engineSave(page, qs(file), QWebEngineDownloadRequest::SingleHtmlSaveFormat, done);
        break;
    case PageSaveRules::Format::Text:
        saveText(page, file, done);
        break;
    case PageSaveRules::Format::OriginalHtml:
        saveOriginal(page, file, done);
        break;
    }
}

void PageSaveFeature::engineSave(CChildFrame& page, const QString& file,
                                 QWebEngineDownloadRequest::SavePageFormat format, std::function<void(bool)> done) {
    // The callback is registered before the save starts, under the same cleaned path that
    // `onDownload` builds, so the download cannot arrive before its entry exists.
    pending_.insert(QDir::cleanPath(file), std::move(done));
    page.control().page()->save(file, format);
}

void PageSaveFeature::onDownload(QWebEngineDownloadRequest* download) {
    // Ordinary downloads, and save-page downloads this feature did not start (such as the engine's
    // own Save As), are left alone.
    if (!download->isSavePageDownload())
        return;
    const QString file = QDir::cleanPath(QDir(download->downloadDirectory()).filePath(download->downloadFileName()));
    auto it = pending_.find(file);
    if (it == pending_.end())
        return;
    // The entry is removed before the wait, so each callback runs at most once.
    std::function<void(bool)> done = std::move(it.value());
    pending_.erase(it);
    // `report` runs on every finished-state change but reports only once the download is finished;
    // any end state other than completed counts as a failure.
    auto report = [download, done] {
        if (download->isFinished())
            done(download->state() == QWebEngineDownloadRequest::DownloadCompleted);
    };
    if (download->isFinished())
        report();
    else
        connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, report);
}

void PageSaveFeature::saveOriginal(CChildFrame& page, const std::filesystem::path& file,
                                   std::function<void(bool)> done) {
    const PageRecord* r = frame_.manager().Page(page.pageId());
    const std::string url = r ? r->url : std::string();
    // A local page is its own original.
    if (url::hasScheme(url, "file")) {
        // `copy_file` with default options fails when the target already exists; the error becomes
        // `done(false)`.
        std::error_code ec;
        std::filesystem::copy_file(QUrl(QString::fromStdString(url)).toLocalFile().toStdString(), file, ec);
        done(!ec);
        return;
    }
    // The script returns base64 text or null. Anything that is not a string fails, and so does a
    // file that `createFileAtomic` does not report as newly created.
    page.control().runScript(kOriginalScript, [file, done](const ScriptValue& value) {
        const auto* text = std::get_if<std::string>(&value);
        if (!text) {
            done(false);
            return;
        }
        const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(*text));
        done(createFileAtomic(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))) ==
             NewFile::Created);
    });
}

void PageSaveFeature::saveText(CChildFrame& page, const std::filesystem::path& file, std::function<void(bool)> done) {
    // The page's plain text is written as UTF-8 bytes from `toStdString`.
    page.control().page()->toPlainText([file, done](const QString& text) {
        done(createFileAtomic(file, text.toStdString()) == NewFile::Created);
    });
}

void PageSaveFeature::finished(PageId page, const std::string& url, const std::filesystem::path& file, bool ok) {
    // On failure the status bar names the target folder and `pageSaved` is emitted with an empty
    // path.
    if (!ok) {
        frame_.setStatusText(LangString(str::kPageNotSaved) + qs(file.parent_path()));
        emit pageSaved({});
        return;
    }
    // The page may have closed while the save ran, so the tab image is set only if its record
    // still exists.
    if (frame_.manager().Page(page))
        frame_.manager().SetTabImage(page, tabicon::kSaved);
    const std::string line = LangString(str::kPageSaved).toStdString() + file.string() + " <= " + url;
    frame_.collector().AddToCollector(line, 12);
    frame_.setStatusText(QString::fromStdString(line));
    emit pageSaved(qs(file));
}

// ------------------------------------------------------------------------------------------ complete content

void PageSaveFeature::saveComplete() {
    CChildFrame* page = frame_.activeChild();
    const PageRecord* r = page ? frame_.manager().Page(page->pageId()) : nullptr;
    if (!r)
        return;
    const std::string url = r->url;
    // A local page is saved the way the user chooses in the engine's own save.
    if (url::hasScheme(url, "file")) {
        // Local pages go to the engine's own Save As, which reports nothing to `finished`.
        page->control().exec(EditCommand::SaveAs);
        return;
    }
    const PageFileName name = PageSaveRules::fileNameFor(PageSaveRules::Format::CompleteContent, url, {}, false);
    // The start path is the first save folder and the file name joined by plain string
    // concatenation.
    const QString start = QString::fromStdString(frame_.saveFolders()[0]) + QString::fromStdString(name.file());
    QString chosen = QFileDialog::getSaveFileName(&frame_.window(), LangString(str::kSaveAsTitle), start,
                                                  LangString(str::kHtmlFileFilter));
    if (chosen.isEmpty())
        return;
    // Example: "page" becomes "page.htm", while "page.HTML" is kept, since the check ignores case.
    if (!chosen.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive) &&
        !chosen.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive))
        chosen += QStringLiteral(".htm");
    const std::filesystem::path file = chosen.toStdString();
    const PageId id = page->pageId();
    QPointer<PageSaveFeature> self(this);
    // The save counts as successful only when the source comment was added as well.
    engineSave(*page, chosen, QWebEngineDownloadRequest::CompleteHtmlSaveFormat, [self, id, url, file](bool ok) {
        if (self)
            self->finished(id, url, file, ok && addSourceComment(file, url));
    });
}

// ------------------------------------------------------------------------------------------ mail

void PageSaveFeature::mailPage() {
    CChildFrame* page = frame_.activeChild();
    const PageRecord* r = page ? frame_.manager().Page(page->pageId()) : nullptr;
    if (!r)
        return;
    const std::string url = r->url;
    QPointer<PageSaveFeature> self(this);
    // `send` shows warning box 135 when there is no file, no xdg-email, or the process fails to
    // start; otherwise it emits `mailStarted` with the attached file.
    auto send = [self](const QString& file) {
        if (!self)
            return;
        const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
        if (file.isEmpty() || program.isEmpty() ||
            !QProcess::startDetached(program, {QStringLiteral("--attach"), file})) {
            LangMessageBox(&self->frame_.window(), 135, QMessageBox::Ok, QMessageBox::Warning);
            return;
        }
        emit self->mailStarted(file);
    };
    if (url::hasScheme(url, "file")) {
        // A local page is attached from its own file, without a copy.
        send(QUrl(QString::fromStdString(url)).toLocalFile());
        return;
    }
    if (!mailFolder_)
        mailFolder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tarnel-mail-XXXXXX"));
    if (!mailFolder_->isValid()) {
        send({});
        return;
    }
    const PageFileName name = PageSaveRules::fileName(url, {}, false);
    const std::filesystem::path folder = mailFolder_->path().toStdString();
    const std::filesystem::path html = PageSaveRules::freeTarget(folder, {name.name, ".html"}, false);
    if (html.empty()) {
        send({});
        return;
    }
    // The engine writes a side file next to the target, "x.html" giving "x.htm0". The callback
    // then writes the target with a base element in front of the side file's bytes and removes the
    // side file whether or not it was read.
    std::filesystem::path raw = html;
    raw.replace_extension(".htm0");
    engineSave(*page, qs(raw), QWebEngineDownloadRequest::SingleHtmlSaveFormat, [send, raw, html, url](bool ok) {
        // Relative addresses in the mailed copy keep pointing at the page's site.
        bool read = false;
        const std::string bytes = ok ? readWholeFile(raw, &read) : std::string();
        std::error_code ec;
        std::filesystem::remove(raw, ec);
        send(read && writeFileAtomic(html, PageSaveRules::baseElement(url) + bytes) ? qs(html) : QString());
    });
}

} // namespace tarnel
