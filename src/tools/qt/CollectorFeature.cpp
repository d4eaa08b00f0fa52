/*
 * Runs the collector: a window of three text pages, each kept in its own file in the user folder.
 * The window is made only when first needed; until it exists, entries, page reads and the exit
 * steps work on the files directly. Once it exists, the editors hold the pages, and savePages
 * writes them back on hiding, closing and exit. Entries come from AddToCollector, from drops and
 * from images fetched by saveImage and written by storeImage, which reports each outcome through
 * imageSaved. Commands reach runCommand and make the window first.
 */
#include "tools/qt/CollectorFeature.h"

#include "tools/SiteName.h"

#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/Ascii.h"
#include "base/CommandIds.h"
#include "base/UrlUtil.h"
#include "frame/CommandDispatcher.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/FrameServices.h"
#include "frame/qt/OptionsDialog.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "platform/ProfileFile.h"
#include "tools/CollectorImage.h"
#include "tools/PluginFile.h"
#include "tools/qt/CollectorProp.h"
#include "tools/qt/CollectorWindow.h"
#include "view/PageRecord.h"
#include "view/qt/WebEngineControl.h"

#include <QApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <QWebEngineProfile>

#include <array>
#include <ctime>

namespace tarnel {

namespace {
// fileOf indexes this by the page's enum value, so the order of names must follow CollectorPage's
// order.
const char* const kFiles[] = {"CollectorText.txt", "CollectorOutput.txt", "CollectorScript.txt"};
// The window's rectangle: read when the window is made, written when the program ends.
constexpr std::array<SettingKey, 4> kRectangleKeys = {SettingKey::CollectorTop, SettingKey::CollectorLeft,
                                                      SettingKey::CollectorWidth,
                                                      SettingKey::CollectorHeight};

// The edit keeps line feeds only; entries and files may bring CR LF.
QString forEdit(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}
} // namespace

// Parented to the frame's window so Qt deletes it with the window; the frame is told of this
// collector on construction.
CollectorFeature::CollectorFeature(FrameServices& frame) : QObject(&frame.window()), frame_(frame) {
    frame_.setCollector(this);
}

// Unregisters so the frame keeps no pointer to a deleted collector.
CollectorFeature::~CollectorFeature() {
    frame_.setCollector(nullptr);
}

CollectorWindow* CollectorFeature::window() const {
    return window_;
}

std::filesystem::path CollectorFeature::fileOf(CollectorPage page) const {
    return frame_.app().layout().userDir / kFiles[static_cast<int>(page)];
}

// A snapshot of the output-saving switches, passed to CollectorText::entry with each new entry.
CollectorSwitches CollectorFeature::switches() const {
    const SettingsStore& s = frame_.app().settings();
    CollectorSwitches c;
    c.stamp = s.flag(SettingKey::OutputSaveTime);
    c.bottom = s.flag(SettingKey::CollectorAddtoBottom);
    c.filter = s.flag(SettingKey::OutputSaveFilter);
    c.page = s.flag(SettingKey::OutputSavePage);
    c.image = s.flag(SettingKey::OutputSaveImg);
    c.text = s.flag(SettingKey::OutputSaveText);
    c.urlFilter = s.flag(SettingKey::OutputSaveUrlFilter);
    return c;
}

// Empty when time stamps are off; otherwise the current local time as CollectorText::stamp formats
// it.
std::string CollectorFeature::stamp() const {
    if (!frame_.app().settings().flag(SettingKey::OutputSaveTime))
        return {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return CollectorText::stamp(local);
}

void CollectorFeature::bindCommands(CommandDispatcher& commands) {
    // The collector command toggles the window; its state's second value follows whether the
    // window exists and is visible.
    commands.bind(
        cmd::Collector, [this] { ShowCollector(true); },
        [this] {
            return CommandState{true, window_ && window_->isVisible(), 0};
        });
    const int own[] = {cmd::CollectorTextPage,  cmd::CollectorOutputPage,    cmd::CollectorScriptPage,
                       cmd::CollectorSave,      cmd::CollectorClear,         cmd::CollectorTransparent,
                       cmd::CollectorRunScript, cmd::CollectorOpenSelection, cmd::CollectorOpenLine};
    for (int id : own)
        commands.bind(
            id, [this, id] { runCommand(id); },
            [this] {
                // These commands carry late_ as their first state value, so it changes once
                // lateInit has run; running any of them makes the window.
                return CommandState{late_, false, 0};
            });
}

void CollectorFeature::addOptionsPages(OptionsDialog& dialog) {
    dialog.addPage(new CCollectorProp);
}

void CollectorFeature::lateInit() {
    // The window is made when first needed (shown, a command of its own, an entry), not here: making it,
    // with the three pages read into editors, held up the first page of every start.
    late_ = true;
}

void CollectorFeature::createWindow() {
    // Made once; every later call returns at once, so callers may call it freely before touching
    // window_.
    if (window_)
        return;
    window_ = new CollectorWindow(&frame_.window());
    SettingsStore& s = frame_.app().settings();
    // The rectangle keys are reread from the settings file before use, so the window takes the
    // values stored there.
    for (SettingKey key : kRectangleKeys)
        s.reload(frame_.app().settingsFile(), key);
    int top = s.integer(SettingKey::CollectorTop);
    int left = s.integer(SettingKey::CollectorLeft);
    // A top or left above 10000 falls back to 100, and width and height are raised to at least 120
    // and 80.
    if (top > 10000)
        top = 100;
    if (left > 10000)
        left = 100;
    window_->setGeometry(left, top, std::max(120, s.integer(SettingKey::CollectorWidth)),
                         std::max(80, s.integer(SettingKey::CollectorHeight)));
    for (CollectorPage page : {CollectorPage::Text, CollectorPage::Output, CollectorPage::Script}) {
        // The whole file, however long: nothing the user kept is cut on load.
        window_->edit(page)->setPlainText(forEdit(readWholeFile(fileOf(page))));
    }
    // A CollectorTrans below 255 starts the window translucent, and 128 gives an opacity of about
    // 0.5; 255 or more leaves it opaque, and toggleTransparent then does nothing.
    if (s.integer(SettingKey::CollectorTrans) < 255) {
        transparent_ = true;
        window_->setWindowOpacity(s.integer(SettingKey::CollectorTrans) / 255.0);
    }
    // The window's own commands, its close, drops and double clicks in the output page all come
    // back here.
    connect(window_, &CollectorWindow::command, this, [this](int id) { runCommand(id); });
    connect(window_, &CollectorWindow::closing, this, [this] { savePages(); });
    connect(window_, &CollectorWindow::dropped, this, [this](const QMimeData* d) { DropOnCollector(d); });
    connect(window_, &CollectorWindow::outputDoubleClicked, this, [this] { openLine(); });
}

void CollectorFeature::ShowCollector(bool show) {
    // The window is always made, even when show is false. With show true, a visible window is
    // hidden and the pages saved; a hidden one is shown and raised, and its current page's editor
    // gets the focus.
    createWindow();
    if (!show)
        return;
    if (window_->isVisible()) {
        window_->hide();
        savePages();
        return;
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    window_->edit(window_->current())->setFocus();
}

std::string CollectorFeature::pageText(CollectorPage page) const {
    // With the window, the editor holds the latest text; without it, the file does.
    if (window_)
        return window_->edit(page)->toPlainText().toStdString();
    return readWholeFile(fileOf(page));
}

void CollectorFeature::AddToCollector(const std::string& text, int lineType) {
    const std::string mark = stamp();
    // Log lines (lineType other than 0) also go to the status bar, as CollectorText::statusLine
    // words them with the stamp.
    if (lineType != 0)
        frame_.setStatusText(QString::fromStdString(CollectorText::statusLine(text, lineType, mark)));
    const auto entry = CollectorText::entry(text, lineType, mark, switches());
    // When CollectorText::entry gives nothing, the text is not added anywhere.
    if (!entry)
        return;
    const bool bottom = frame_.app().settings().flag(SettingKey::CollectorAddtoBottom);
    // The page-full message differs between the text page and the others.
    const int fullMessage = entry->page == CollectorPage::Text ? 61275 : 61276;
    // After lateInit an entry makes the window; before it, the entry goes into the page's file.
    if (!window_ && late_)
        createWindow();
    if (!window_) {
        // Before the window exists the entry joins the file's text the same way.
        const std::filesystem::path file = fileOf(entry->page);
        // When insert gives nothing, the file is left as it was and the status bar shows the
        // page-full message.
        if (const auto joined = CollectorText::insert(readWholeFile(file), entry->text, bottom))
            writeFileAtomic(file, *joined);
        else
            frame_.setStatusText(LangString(fullMessage));
        return;
    }
    window_->showPage(entry->page);
    QPlainTextEdit* edit = window_->edit(entry->page);
    // characterCount counts the document's closing paragraph separator, hence the minus one below:
    // a page of 10 characters reports 11.
    const QString add = forEdit(entry->text);
    // The page and the entry together stay within the limit; a full page refuses rather than cuts.
    if (static_cast<std::size_t>(edit->document()->characterCount() - 1 + add.size()) >
        CollectorText::kMaxChars) {
        // An entry the user made gets a message; the log's own lines only a word in the status bar.
        if (lineType == 0)
            LangMessageBox(window_->isVisible() ? static_cast<QWidget*>(window_) : &frame_.window(),
                           fullMessage, QMessageBox::Ok, QMessageBox::Warning);
        else
            frame_.setStatusText(LangString(fullMessage));
        return;
    }
    QTextCursor cursor(edit->document());
    // CollectorAddtoBottom puts the entry at the end, otherwise at the start; the cursor then
    // stays after it and is scrolled into view.
    cursor.movePosition(bottom ? QTextCursor::End : QTextCursor::Start);
    cursor.insertText(add);
    edit->setTextCursor(cursor);
    edit->ensureCursorVisible();
}

void CollectorFeature::DropOnCollector(const QMimeData* data) {
    if (!data)
        return;
    // Text wins over URLs; a link whose text equals its address is stored as the address alone,
    // without a name.
    const QString text = data->text();
    if (!text.isEmpty()) {
        // A link dragged from a page carries its words as the text and its address as the URL.
        QString name, body = text;
        if (data->hasUrls() && !data->urls().isEmpty()) {
            const QString address = data->urls().front().toString();
            if (address != text) {
                name = text.simplified();
                body = address;
            }
        }
        AddToCollector(CollectorText::dropEntry(body.toStdString(), name.toStdString()), 0);
        return;
    }
    if (data->hasUrls() && !data->urls().isEmpty()) {
        // The engine hands a dragged image over as a copy in a file of its own, and its address in the
        // markup.
        const QUrl first = data->urls().front();
        // A readable, non-empty local file is stored under its own file name; failing that, the
        // img src from the markup is fetched, and failing both, the URL itself.
        if (first.isLocalFile()) {
            bool ok = false;
            const std::string bytes = readWholeFile(first.toLocalFile().toStdString(), &ok);
            if (ok && !bytes.empty()) {
                storeImage(first.fileName().toStdString(), bytes);
                return;
            }
            const QRegularExpressionMatch src =
                QRegularExpression(QStringLiteral("<img[^>]*\\ssrc=\"([^\"]+)\"")).match(data->html());
            if (src.hasMatch()) {
                saveImage(src.captured(1).toStdString());
                return;
            }
        }
        saveImage(first.toString().toStdString());
        return;
    }
    // With neither text nor URLs, nothing is added and only status text 107 is shown.
    frame_.setStatusText(LangString(107));
}

void CollectorFeature::saveImage(const std::string& address) {
    const QUrl url(QString::fromStdString(address));
    const QString scheme = url.scheme().toLower();
    // Only http and https are fetched; any other scheme ends at once with an empty imageSaved.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        frame_.setStatusText(LangString(107));
        emit imageSaved({});
        return;
    }
    // The network manager is made on the first fetch and is a child of this object.
    if (!network_)
        network_ = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // The request carries the web profile's user agent when there is a profile.
    if (QWebEngineProfile* profile = frame_.webProfile())
        request.setHeader(QNetworkRequest::UserAgentHeader, profile->httpUserAgent());
    QNetworkReply* reply = network_->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, address] {
        reply->deleteLater();
        // A failed reply gives an empty body, which storeImage turns into message 179 and an empty
        // imageSaved.
        const QByteArray bytes = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        storeImage(CollectorImage::nameFromAddress(address),
                   std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    });
}

void CollectorFeature::storeImage(const std::string& name, const std::string& body) {
    const PageRecord* page = frame_.manager().Page(frame_.manager().ActivePage());
    // The third save folder is the base for pictures; with ImgCateWithSite on and an active page,
    // the site name is added, except an empty name, "." or "..", which would name the base folder
    // itself or its parent.
    std::filesystem::path folder(frame_.saveFolders()[2]);
    // Pictures can go into a folder per site, named after the page they came from.
    if (frame_.app().settings().flag(SettingKey::ImgCateWithSite) && page)
        if (const std::string site = siteName(page->url); !site.empty() && site != "." && site != "..")
            folder /= site;
    std::error_code ec;
    // The error_code overload does not throw; a failure here is not reported by itself.
    std::filesystem::create_directories(folder, ec);
    // An empty body never gets a target, so it ends in message 179.
    const CollectorImage::Target target =
        body.empty() ? CollectorImage::Target{} : CollectorImage::targetFor(folder, name, body);
    if (target.file.empty()) {
        LangMessageBox(&frame_.window(), 179, QMessageBox::Ok, QMessageBox::Warning);
        emit imageSaved({});
        return;
    }
    const QString file = QString::fromStdString(target.file.string());
    // When targetFor finds the picture already saved, the existing file is reported and nothing is
    // written.
    if (target.alreadySaved) {
        frame_.setStatusText(LangString(105) + file);
        emit imageSaved(file);
        return;
    }
    // createFileAtomic must report a new file; any other outcome counts as failure.
    if (createFileAtomic(target.file, body) != NewFile::Created) {
        LangMessageBox(&frame_.window(), 179, QMessageBox::Ok, QMessageBox::Warning);
        emit imageSaved({});
        return;
    }
    // A saved picture is logged as line type 13, with its file and, when there is an active page,
    // that page's address.
    AddToCollector(LangString(106).toStdString() + target.file.string() + " <= " + (page ? page->url : ""),
                   13);
    emit imageSaved(file);
}

void CollectorFeature::runCommand(int id) {
    // The window is made first, so every case below can use window_.
    createWindow();
    switch (id) {
    case cmd::CollectorTextPage:
        window_->showPage(CollectorPage::Text);
        break;
    case cmd::CollectorOutputPage:
        window_->showPage(CollectorPage::Output);
        break;
    case cmd::CollectorScriptPage:
        window_->showPage(CollectorPage::Script);
        break;
    case cmd::CollectorSave:
        saveAs();
        break;
    case cmd::CollectorClear:
        clearPage();
        break;
    case cmd::CollectorTransparent:
        toggleTransparent();
        break;
    case cmd::CollectorRunScript:
        runSelectedScript();
        break;
    case cmd::CollectorOpenSelection:
        openSelection();
        break;
    case cmd::CollectorOpenLine:
        openLine();
        break;
    default:
        break;
    }
}

void CollectorFeature::savePages() {
    // Without a window there is nothing newer than the files.
    if (!window_)
        return;
    // Each page on its own: one that cannot be written leaves the others saved.
    for (CollectorPage page : {CollectorPage::Text, CollectorPage::Output, CollectorPage::Script})
        writeFileAtomic(fileOf(page), window_->edit(page)->toPlainText().toStdString());
}

void CollectorFeature::saveAs() {
    // Saves a copy of the current page's text; an empty page asks for no file.
    QPlainTextEdit* edit = window_->edit(window_->current());
    if (edit->toPlainText().isEmpty())
        return;
    QFileDialog dialog(window_, QString(), QString(), LangFileFilter(115));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // Qt's own dialog, with "txt" added to a name given without a suffix.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::filesystem::path file(dialog.selectedFiles().front().toStdString());
    if (!writeFileAtomic(file, edit->toPlainText().toStdString()))
        QMessageBox::warning(window_, QString(),
                             LangString(str::kFileWriteFailed).arg(QString::fromStdString(file.string())));
}

void CollectorFeature::clearPage() {
    // Nothing is cleared unless the user answers Yes.
    if (LangMessageBox(window_, 110, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) !=
        QMessageBox::Yes)
        return;
    window_->edit(window_->current())->clear();
    // The log of refused pages starts again, and so does their count.
    if (window_->current() == CollectorPage::Output)
        frame_.resetFilteredPages();
}

void CollectorFeature::toggleTransparent() {
    // Opacity 255 or more means no translucency is set, so there is nothing to toggle; otherwise
    // the window switches between the stored alpha and fully opaque.
    const int alpha = frame_.app().settings().integer(SettingKey::CollectorTrans);
    if (alpha >= 255)
        return;
    transparent_ = !transparent_;
    window_->setWindowOpacity(transparent_ ? alpha / 255.0 : 1.0);
}

void CollectorFeature::runSelectedScript() {
    // selectedText marks line breaks with the paragraph separator U+2029; they become '\n' before
    // parsing.
    QPlainTextEdit* edit = window_->edit(CollectorPage::Script);
    const QString selected =
        edit->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (!edit->textCursor().hasSelection()) {
        LangMessageBox(window_, 61331, QMessageBox::Ok, QMessageBox::Information);
        return;
    }
    if (selected.trimmed().isEmpty())
        return;
    // The selection must hold a script tag and a closing "</script>"; JavaScript and JScript code
    // both run.
    const auto script = PluginFile::parseScript(selected.toStdString());
    // Only page script runs here: other languages have no engine.
    if (!script || script->language == PluginScript::Language::VBScript) {
        LangMessageBox(window_, 61328, QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    // With Ctrl and Shift held, the code runs in every tab, from the last to the first; otherwise
    // only in the active page.
    if ((keys & Qt::ControlModifier) && (keys & Qt::ShiftModifier)) {
        const PageWindowManager& m = frame_.manager();
        for (int tab = m.TabCount() - 1; tab >= 0; --tab)
            if (CChildFrame* page = frame_.page(m.PageAtTab(tab)))
                page->control().runScript(script->code);
        return;
    }
    if (CChildFrame* page = frame_.activeChild())
        page->control().runScript(script->code);
}

void CollectorFeature::openChecked(const std::string& text) {
    // Text that LooksLikeUrl rejects gets a warning and is not opened.
    if (!LooksLikeUrl(text, false)) {
        LangMessageBox(window_, 61336, QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    frame_.manager().OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, text, kNoPage, false);
}

void CollectorFeature::openSelection() {
    const QTextCursor cursor = window_->edit(window_->current())->textCursor();
    if (!cursor.hasSelection()) {
        LangMessageBox(window_, 61335, QMessageBox::Ok, QMessageBox::Information);
        return;
    }
    openChecked(ascii::trim(cursor.selectedText().toStdString()));
}

void CollectorFeature::openLine() {
    const QTextCursor cursor = window_->edit(window_->current())->textCursor();
    // The line holding the selection's start is searched, cut to its first 1030 characters. The
    // column is the selection's end, measured from that line's start and clamped to its length, so
    // a selection running into later lines points at the line's end.
    const QTextBlock block = cursor.document()->findBlock(cursor.selectionStart());
    const QString line = block.text().left(1030);
    const int column = std::clamp(cursor.selectionEnd() - block.position(), 0, static_cast<int>(line.size()));
    openChecked(CollectorText::pickAddress(line.toStdString(), static_cast<std::size_t>(column)));
}

void CollectorFeature::exitStep(ExitStep step) {
    // Two steps matter: FinalSettings stores the window's rectangle, and SaveLists saves the
    // pages, first emptying the output page when OutputAutoClean is on.
    SettingsStore& s = frame_.app().settings();
    if (!window_) {
        // Never opened this run: the files hold the pages; the output is still cleaned when asked.
        if (step == ExitStep::SaveLists && s.flag(SettingKey::OutputAutoClean))
            writeFileAtomic(fileOf(CollectorPage::Output), std::string());
        return;
    }
    if (step == ExitStep::FinalSettings) {
        const QRect r = window_->geometry();
        s.set(SettingKey::CollectorTop, r.top());
        s.set(SettingKey::CollectorLeft, r.left());
        s.set(SettingKey::CollectorWidth, r.width());
        s.set(SettingKey::CollectorHeight, r.height());
        // Only the four rectangle keys are written to the settings file.
        s.write(frame_.app().settingsFile(), kRectangleKeys);
    } else if (step == ExitStep::SaveLists) {
        if (s.flag(SettingKey::OutputAutoClean))
            window_->edit(CollectorPage::Output)->clear();
        savePages();
    }
}

} // namespace tarnel
