/*
 * Binds the drag-menu commands to the dispatcher: copying, editing, opening, searching, finding
 * and saving what a drag picked up. Each command has a state lambda that checks the drag's
 * address, text, image and source page in state_. showMenu builds the image, link or text menu
 * from its layout, fills the engine list or link groups, and pops it up at the cursor; the chosen
 * item comes back through frame_.runCommand to its bound lambda. Opening first asks DraggedAddress
 * for a verdict, then either replays a left click at the drag's start point or opens a new page
 * through the page manager. Saving writes text or a downloaded image under a numbered name and
 * reports to the collector, the status bar and the textSaved or imageSaved signal.
 */
#include "input/qt/DragCommands.h"

#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "base/CommandTable.h"
#include "base/UrlUtil.h"
#include "frame/CollectorSink.h"
#include "frame/CommandDispatcher.h"
#include "frame/MenuLayout.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/DialogInput.h"
#include "frame/qt/FrameServices.h"
#include "frame/qt/MenuBuilder.h"
#include "input/DraggedAddress.h"
#include "base/SaveFileName.h"
#include "lang/Lang.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "platform/ProfileFile.h"
#include "view/PageRecord.h"
#include "view/qt/WebEngineControl.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <filesystem>
#include <system_error>

namespace tarnel {

namespace {

// One argument for the system's browser: the checked address, encoded as a URL.
QString outsideArgument(const std::string& text) {
    // DraggedAddress decides what may go to the system browser, and an empty result means nothing.
    const std::string checked = DraggedAddress::systemBrowserArgument(text);
    if (checked.empty())
        return {};
    const QUrl url(QString::fromStdString(checked), QUrl::StrictMode);
    // Strict parsing plus a non-empty host are required. Any other text gives an empty argument,
    // which also disables DragOpenInIe.
    return url.isValid() && !url.host().isEmpty() ? QString::fromUtf8(url.toEncoded()) : QString();
}

std::filesystem::path pathOf(const QString& text) {
    // The path is built from the UTF-8 bytes that toStdString yields.
    return std::filesystem::path(text.toStdString());
}

} // namespace

// Parented to the frame's window, so Qt deletes it with the window.
DragCommands::DragCommands(FrameServices& frame) : QObject(&frame.window()), frame_(frame) {}

void DragCommands::bindCommands(CommandDispatcher& commands) {
    // Each state is CommandState{enabled, false, 0}; these four differ only in which part of the
    // drag must be non-empty.
    auto any = [this] { return CommandState{haveDrag(), false, 0}; };
    auto withAddress = [this] { return CommandState{haveDrag() && !state_.address.empty(), false, 0}; };
    auto withText = [this] { return CommandState{haveDrag() && !state_.text.empty(), false, 0}; };
    auto withImage = [this] { return CommandState{haveDrag() && !state_.hit.image.empty(), false, 0}; };

    commands.bind(
        cmd::DragShowAddress, [this] { frame_.setStatusText(QString::fromStdString(state_.address)); }, any);
    commands.bind(
        cmd::DragCopyAddress,
        [this] { QGuiApplication::clipboard()->setText(QString::fromStdString(state_.address)); },
        withAddress);
    commands.bind(
        cmd::DragCopyText,
        [this] { QGuiApplication::clipboard()->setText(QString::fromStdString(state_.text)); }, withText);
    commands.bind(
        cmd::DragEditAddress, [this] { editAndOpen(61351, state_.address); }, any);
    commands.bind(
        cmd::DragEditText, [this] { editAndOpen(61354, state_.text); }, any);
    commands.bind(
        cmd::DragEditImageAddress,
        [this] {
            // The image address overwrites the drag's address before editing, so later commands on
            // this drag see the image address.
            state_.address = state_.hit.image;
            editAndOpen(61351, state_.address);
        },
        withImage);
    // The engine has no menu entry to pick by key: the image under the start point opens in a new page.
    commands.bind(
        cmd::DragShowImage,
        [this] { openInNewPage(state_.hit.image, frame_.app().settings().flag(SettingKey::ActiveNew), 0); },
        withImage);
    commands.bind(
        cmd::DragOpen,
        [this] {
            // A link goes through the link rules with mode 1 here, 2 for foreground and 4 for
            // background. Plain text is checked as a typed address.
            if (isLink())
                openDraggedLink(state_.address, 1);
            else
                openDraggedText(state_.address, false);
        },
        withAddress);
    commands.bind(
        cmd::DragOpenForeground,
        [this] {
            if (isLink())
                openDraggedLink(state_.address, 2);
            else
                openDraggedText(state_.address, true);
        },
        withAddress);
    commands.bind(
        cmd::DragOpenBackground,
        [this] {
            if (isLink())
                openDraggedLink(state_.address, 4);
            else
                openDraggedText(state_.address, false, CTarnelView::kOpenBackground);
        },
        withAddress);
    commands.bind(
        cmd::DragOpenOtherSide,
        [this] {
            // A link uses mode 9 only while SimuDragLink is on. Otherwise the address opens as
            // text with flag 8.
            if (isLink() && frame_.app().settings().flag(SettingKey::SimuDragLink))
                openDraggedLink(state_.address, 9);
            else
                openDraggedText(state_.address, false, 8);
        },
        withAddress);
    commands.bind(
        cmd::DragOpenInIe, [this] { openInSystemBrowser(); },
        [this] {
            // Enabled only when outsideArgument accepts the address, the same check
            // openInSystemBrowser makes.
            return CommandState{haveDrag() && !outsideArgument(state_.address).isEmpty(), false, 0};
        });
    commands.bind(
        cmd::DragOpenJumpAddress,
        [this] { openDraggedText(DraggedAddress::jumpAddress(state_.address), false); }, withAddress);
    commands.bind(
        cmd::DragSearch,
        [this] {
            // Reads the live keyboard state rather than an event's. Shift held when the item is
            // chosen turns the search into a find in the active page.
            const bool shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
            if (shift)
                findInPage(state_.address);
            else
                search(state_.address);
        },
        withAddress);
    // Highlighting and finding both mark the words in the page: the engine's find shows every match.
    commands.bind(
        cmd::DragHighlight, [this] { findInPage(state_.text); }, withText);
    commands.bind(
        cmd::DragFindInPage, [this] { findInPage(state_.text); }, withText);
    // Copies the enabled state of NewFromSelectedLinks and runs that command.
    commands.bind(
        cmd::DragOpenSelectedLinks, [this] { frame_.runCommand(cmd::NewFromSelectedLinks); },
        [this] { return frame_.commands().state(cmd::NewFromSelectedLinks); });
    // An FTP address to the FTP program the options chose.
    commands.bind(
        cmd::DragOpenFtp, [this] { frame_.openFtp(url::trimForLoad(state_.address)); },
        [this] {
            const std::string a = url::trimForLoad(state_.address);
            // Both "ftp.x" and an ftp: address count. The item also needs an FTP opener and a
            // non-zero FtpOpenType.
            const bool ftp = url::hasScheme(a, "ftp") || url::startsWithNoCase(a, "ftp.");
            return CommandState{haveDrag() && ftp && frame_.hasFtpOpener() &&
                                    frame_.app().settings().integer(SettingKey::FtpOpenType) != 0,
                                false, 0};
        });
    // The dragged text, or the link's name and address, on the collector's text page.
    commands.bind(
        cmd::DragTextToCollector, [this] { toCollector(); }, withText);
    commands.bind(
        cmd::DragLinkToCollector, [this] { toCollector(); }, withAddress);
    commands.bind(
        cmd::DragSaveText,
        [this] { DialogInput::saveTextAs(&frame_.window(), QString::fromStdString(state_.text)); }, withText);
    commands.bind(
        cmd::DragAutoSaveText, [this] { autoSaveText(); }, withText);
    commands.bind(
        cmd::DragAddToFilter,
        [this] {
            // For a link, the image it holds is the likelier advertisement.
            const std::string& address =
                isLink() && !state_.hit.image.empty() ? state_.hit.image : state_.address;
            const std::optional<QString> pattern =
                DialogInput::ask(&frame_.window(), LangString(61353), QString::fromStdString(address),
                                 DialogInput::Mode::Address);
            // Cancel or a blank answer adds nothing, and the pattern is trimmed before it reaches
            // the filter.
            if (pattern && !pattern->trimmed().isEmpty())
                frame_.addToContentFilter(pattern->trimmed().toStdString());
        },
        [this] {
            return CommandState{haveDrag() && frame_.hasContentFilter(), false, 0};
        });
    // Each id in the range searches with its offset as the engine index: first gives engine 0,
    // first+1 gives engine 1.
    const CommandRange* engines = findCommandRange(range::DragSearchEngines);
    for (int id = engines->first; id <= engines->last; ++id)
        commands.bind(
            id, [this, index = id - engines->first] { search(state_.address, index); }, withAddress);
}

// ------------------------------------------------------------------------------------------ menus

void DragCommands::showMenu(DragKind kind) {
    // Any kind other than Image or Link falls back to the text layout and section.
    const MenuLayout& layout = kind == DragKind::Image  ? dragImageMenuLayout()
                               : kind == DragKind::Link ? dragLinkMenuLayout()
                                                        : dragTextMenuLayout();
    const char* section = kind == DragKind::Image  ? "MenuDragImage"
                          : kind == DragKind::Link ? "MenuDragLink"
                                                   : "MenuDragText";
    // Chosen items run through frame_.runCommand, so the bindings above and their states apply.
    QMenu* menu = MenuBuilder::buildMenu(layout, &frame_.window(), [this](int id) { frame_.runCommand(id); });
    menu->setObjectName(QString::fromLatin1(section));
    TranslateMenu(menu, section);
    if (kind == DragKind::Text)
        fillEngines(menu);
    // The groups' items add the dragged link rather than a page.
    if (kind == DragKind::Link)
        frame_.fillLinkMenu(menu, {state_.text, state_.address});
    // The engine and link lists go in before this call and before the empty-submenu check, so
    // filled lists count as non-empty.
    frame_.refreshMenu(menu);
    // A submenu whose list stays empty shows disabled.
    for (QAction* a : menu->actions())
        if (QMenu* sub = a->menu()) {
            // Hidden items and separators don't count, so a submenu holding only separators is
            // disabled.
            bool any = false;
            for (QAction* s : sub->actions())
                any = any || (s->isVisible() && !s->isSeparator());
            a->setEnabled(any);
        }
    // Deleted on close, so each showMenu builds a fresh menu and the previous one does not pile
    // up.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(QCursor::pos());
}

void DragCommands::fillEngines(QMenu* menu) {
    const MenuBuilder::ListSlot slot = MenuBuilder::findList(menu, range::DragSearchEngines);
    // A layout with no engine slot has nothing to fill.
    if (!slot.menu)
        return;
    const CommandRange* engines = findCommandRange(range::DragSearchEngines);
    int id = engines->first;
    for (const std::string& name : frame_.searchEngineNames()) {
        // Names past the range's last id get no item. With a range of 10 ids, the eleventh engine
        // is left out.
        if (id > engines->last)
            break;
        auto* item = new QAction(QString::fromStdString(name), slot.menu);
        item->setData(id);
        connect(item, &QAction::triggered, this, [this, id] { frame_.runCommand(id); });
        // Each item goes in before the slot's marker, so the menu keeps the order of
        // searchEngineNames.
        slot.menu->insertAction(slot.marker, item);
        ++id;
    }
}

// ------------------------------------------------------------------------------------------ opening

void DragCommands::openDraggedLink(const std::string& address, int mode) {
    // The verdict depends on SimuDragLink. Refuse drops a link silently, unlike openDraggedText,
    // which warns.
    switch (DraggedAddress::openLink(address, frame_.app().settings().flag(SettingKey::SimuDragLink))) {
    case DraggedOpen::ClickAtStart:
        clickAtStart(mode);
        return;
    case DraggedOpen::Search:
        search(address);
        return;
    case DraggedOpen::Refuse:
        return;
    case DraggedOpen::Open:
        break;
    }
    // Mode 2 always activates the new page, mode 4 never does, and other modes follow ActiveNew.
    // Flags: 9 becomes 8, 1 becomes 0, and 2 and 4 pass as they are.
    const bool activate = mode == 2 || (mode != 4 && frame_.app().settings().flag(SettingKey::ActiveNew));
    openInNewPage(address, activate, mode == 9 ? 8 : mode == 1 ? 0 : mode);
}

void DragCommands::openDraggedText(const std::string& text, bool foreground, int flags) {
    // A refused text shows a warning, and ClickAtStart opens the same way as Open.
    switch (DraggedAddress::openText(text)) {
    case DraggedOpen::Refuse:
        LangMessageBox(&frame_.window(), str::kInvalidAddress, QMessageBox::Ok, QMessageBox::Warning);
        return;
    case DraggedOpen::Search:
        search(text);
        return;
    case DraggedOpen::ClickAtStart:
    case DraggedOpen::Open:
        break;
    }
    // The background flag keeps ActiveNew from activating the page. Foreground always activates
    // and replaces the flags with kOpenForeground.
    const bool activate = foreground || ((flags & CTarnelView::kOpenBackground) == 0 &&
                                         frame_.app().settings().flag(SettingKey::ActiveNew));
    // The text is trimmed for loading before it opens.
    openInNewPage(url::trimForLoad(text), activate, foreground ? CTarnelView::kOpenForeground : flags);
}

void DragCommands::openInNewPage(const std::string& address, bool foreground, int flags) {
    // Nothing opens for an empty address.
    if (address.empty())
        return;
    // A page that already shows the address is brought forward by the duplicate filter of the new page's
    // first navigation, the rule every window a page opens goes through.
    const PageId source = state_.page ? state_.page->pageId() : kNoPage;
    frame_.manager().OpenUrl(OpenMode::New, OpenKind::Text, address, source, foreground, -1, false,
                             TabPlacement::BySetting, flags);
}

void DragCommands::clickAtStart(int mode) {
    // Needs both the drag's page and the surface it started on.
    CChildFrame* page = state_.page;
    QWidget* surface = state_.surface;
    if (!page || !surface)
        return;
    // The page's own click runs (its handlers, its script links); the link it follows opens as mode says.
    page->view().fields().openFlags = mode == 9 ? 1 : mode;
    const QPointF at(state_.start);
    const QPointF global = surface->mapToGlobal(at);
    // A synthetic left press and release at the drag's start point, delivered at once by
    // sendEvent. The release carries NoButton because no button is held after it.
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &release);
}

void DragCommands::search(const std::string& text, int engine) {
    // When searchUrl gives nothing, no page opens.
    const std::string url = frame_.searchUrl(url::trimForLoad(text), engine);
    if (url.empty())
        return;
    // The result opens with no flags and is activated according to ActiveNew.
    openInNewPage(url, frame_.app().settings().flag(SettingKey::ActiveNew), 0);
}

void DragCommands::findInPage(const std::string& text) {
    CChildFrame* page = frame_.activeChild();
    // Finds in the active child, not necessarily the drag's source page; empty text finds nothing.
    if (page && !text.empty())
        page->control().page()->findText(QString::fromStdString(text));
}

void DragCommands::editAndOpen(int promptId, const std::string& text) {
    const std::optional<QString> edited = DialogInput::ask(
        &frame_.window(), LangString(promptId), QString::fromStdString(text), DialogInput::Mode::Address);
    if (!edited || edited->trimmed().isEmpty())
        return;
    // The edited text replaces state_.text, even when the prompt started from the address.
    state_.text = edited->toStdString();
    openDraggedText(state_.text, false);
}

void DragCommands::openInSystemBrowser() {
    // The system's default browser gets the address as its one argument, without a shell in between.
    const QString argument = outsideArgument(state_.address);
    // With an argument list, startDetached passes the URL to xdg-open as one argument.
    if (!argument.isEmpty())
        QProcess::startDetached(QStringLiteral("xdg-open"), {argument});
}

std::string DragCommands::activeAddress() const {
    // Empty when no page record is active.
    const PageRecord* r = frame_.manager().Page(frame_.manager().ActivePage());
    return r ? r->url : std::string();
}

// ------------------------------------------------------------------------------------------ saving

void DragCommands::autoSaveText() {
    const PageRecord* page = frame_.manager().Page(frame_.manager().ActivePage());
    // Text goes to saveFolders()[1]. A failure to create the folder is left in ec, and the file
    // creation below then reports Failed.
    const std::string folder = frame_.saveFolders()[1];
    std::error_code ec;
    std::filesystem::create_directories(pathOf(QString::fromStdString(folder)), ec);
    const std::string base = SaveFileName::fromTitle(page ? page->title : std::string(), "text");
    // Tries numbered names 0 to 9999. Exists moves on to the next number, and Failed stops the
    // loop.
    for (int n = 0; n < 10000; ++n) {
        const std::filesystem::path file =
            std::filesystem::path(folder) / SaveFileName::numbered(base, n, ".txt");
        const NewFile made = createFileAtomic(file, state_.text);
        if (made == NewFile::Exists)
            continue;
        if (made == NewFile::Failed)
            break;
        // The collector line names the file, then " <= " and the active page's address.
        const std::string line =
            LangString(str::kTextSaved).toStdString() + file.string() + " <= " + activeAddress();
        frame_.collector().AddToCollector(line, 14);
        frame_.setStatusText(QString::fromStdString(line));
        emit textSaved(QString::fromStdString(file.string()));
        return;
    }
    // Reached when every name was taken or a write failed; textSaved then gets an empty string.
    frame_.setStatusText(LangString(str::kTextNotSaved) + QString::fromStdString(folder));
    emit textSaved({});
}

void DragCommands::toCollector() {
    // For an image drag, the collector command saves the image instead.
    if (state_.kind == DragKind::Image) {
        saveImage(state_.address);
        return;
    }
    // A link becomes "name => address"; text and other drags store state_.address.
    const std::string entry =
        state_.kind == DragKind::Link ? state_.text + " => " + state_.address : state_.address;
    frame_.collector().AddToCollector(entry + "\r\n", 0);
}

void DragCommands::saveImage(const std::string& imageAddress) {
    const QUrl url(QString::fromStdString(imageAddress));
    const QString scheme = url.scheme().toLower();
    // Only http and https are fetched. Anything else reports at once and emits imageSaved with an
    // empty path.
    if (imageAddress.empty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        frame_.setStatusText(LangString(str::kNoDraggableImage));
        emit imageSaved({});
        return;
    }
    // One network manager, created on first use, kept as a child of this object.
    if (!network_)
        network_ = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // The Referer is the source page's address, sent only while that page is still in the manager.
    if (CChildFrame* page = state_.page; page && frame_.manager().Page(page->pageId()))
        request.setRawHeader("Referer",
                             QByteArray::fromStdString(frame_.manager().Page(page->pageId())->url));
    // Uses the engine profile's user agent when a profile exists.
    if (QWebEngineProfile* profile = frame_.webProfile())
        request.setHeader(QNetworkRequest::UserAgentHeader, profile->httpUserAgent());
    QNetworkReply* reply = network_->get(request);
    const QString folder = QString::fromStdString(frame_.saveFolders()[2]);
    // Folder and address are captured by value, so a later drag that changes state_ does not
    // affect this save.
    connect(reply, &QNetworkReply::finished, this, [this, reply, folder, imageAddress] {
        reply->deleteLater();
        // A network error gives empty bytes, which writeImage reports as not saved.
        const QByteArray bytes = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        writeImage(folder, imageAddress, bytes);
    });
}

void DragCommands::writeImage(const QString& folder, const std::string& imageAddress,
                              const QByteArray& bytes) {
    // Also reached for a reply with no body.
    if (bytes.isEmpty()) {
        frame_.setStatusText(LangString(str::kImageNotSaved));
        emit imageSaved({});
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(pathOf(folder), ec);
    // The name comes from the address, with "image" as fallback, and is split so the number goes
    // before the extension.
    const auto [base, extension] =
        SaveFileName::splitExtension(SaveFileName::fromAddress(imageAddress, "image"));
    for (int n = 0; n < 10000; ++n) {
        const std::filesystem::path file = pathOf(folder) / SaveFileName::numbered(base, n, extension);
        std::error_code sizeError;
        // A file of the same size with the same bytes counts as the picture already saved: its
        // path is reported and emitted.
        const auto size = std::filesystem::file_size(file, sizeError);
        // The same picture saved before: the same bytes, not merely the same size.
        if (!sizeError && size == static_cast<std::uintmax_t>(bytes.size()) &&
            readWholeFile(file) == std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))) {
            frame_.setStatusText(LangString(str::kImageExists) + QString::fromStdString(file.string()));
            emit imageSaved(QString::fromStdString(file.string()));
            return;
        }
        // An existing file with other content moves on to the next number. Only a name whose size
        // could not be read is tried for creation.
        if (!sizeError)
            continue;
        // createFileAtomic still answers Exists if a file appeared after the size check, and the
        // loop then moves on.
        const NewFile made =
            createFileAtomic(file, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        if (made == NewFile::Exists)
            continue;
        if (made == NewFile::Failed)
            break;
        const std::string line =
            LangString(str::kImageSaved).toStdString() + file.string() + " <= " + activeAddress();
        frame_.collector().AddToCollector(line, 13);
        frame_.setStatusText(QString::fromStdString(line));
        emit imageSaved(QString::fromStdString(file.string()));
        return;
    }
    frame_.setStatusText(LangString(str::kImageNotSaved));
    emit imageSaved({});
}

} // namespace tarnel
