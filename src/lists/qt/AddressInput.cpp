/*
 * Drives the address box of one frame window. It loads aliases, the typed-address history,
 * completion affixes and search engines, fills the combo box and its completer from the history,
 * and turns Enter, list picks, drops and keys into actions. DecideGo, DecidePick,
 * DecideAddressBarDrop and TryOpenOutside make the decisions from a GoContext built fresh from
 * current settings. This class carries out the result: it opens pages through openRequested or the
 * page manager, or asks before handing a target to the system or starting a program. It also
 * serves the frame as searcher and outside opener, and writes the history back when lists are
 * saved.
 */
#include "lists/qt/AddressInput.h"

#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/FrameServices.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "lists/qt/DialogAlias.h"
#include "lists/qt/DialogInputAlias.h"
#include "platform/ProfileFile.h"
#include "view/qt/LoadUrl.h"
#include "view/qt/WebEngineControl.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDesktopServices>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QStringListModel>
#include <QUrl>
#include <QWebEnginePage>

namespace tarnel {

// Parented to the address bar, so Qt deletes this object together with the box it watches.
AddressInput::AddressInput(FrameServices& frame)
    : QObject(frame.addressBar()), frame_(frame), app_(frame.app()), box_(frame.addressBar()),
      dialogParent_(&frame.window()) {
    // openRequested is wired to the frame's openAddress; emitting it is how go and pick open a
    // page.
    connect(this, &AddressInput::openRequested, this,
            [&frame](const QString& url, bool newWindow) { frame.openAddress(url, newWindow); });
    // Texts the program opens by other roads (favorites, groups, the clipboard, a page's selection) pass
    // the same outside step as a typed address; they count as page text, so nothing runs without asking.
    frame.setOutsideOpener([this](const std::string& text) {
        const GoContext c = context();
        // Returning false when the decision does not handle the text tells the frame to open it by
        // its own road.
        const OutsideDecision d = TryOpenOutside(text, TextSource::Page, c.outside, c.env);
        if (!d.handled())
            return false;
        runOutside(d);
        return true;
    });
    // Until a search bar exists, searches go to the engines of SearchEngine.ini: the first ticked one
    // unless another is named.
    FrameServices::Searcher searcher;
    searcher.engineNames = [this] {
        std::vector<std::string> names;
        for (const SearchEngineKeyword& e : engines_)
            names.push_back(e.name);
        return names;
    };
    // An engine index outside the list, -1 included, falls back to firstEngine_; an empty template
    // or text gives an empty address, which dropped treats as nothing to open.
    searcher.searchUrl = [this](const std::string& text, int engine) {
        const std::string& templ = engine >= 0 && static_cast<size_t>(engine) < engines_.size()
                                       ? engines_[static_cast<size_t>(engine)].urlTemplate
                                       : firstEngine_;
        return templ.empty() || text.empty() ? std::string() : SubstituteKeyword(templ, text);
    };
    frame.setSearcher(std::move(searcher));
    // The completer shows the same history strings as the drop-down list, matching any part of an
    // entry regardless of case; refreshList and the Delete key keep both in step.
    auto* completer = new QCompleter(this);
    completer->setModel(new QStringListModel(completer));
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    box_->setCompleter(completer);
    // Enter runs go; activated from the list goes to pick, which acts only when the event filter
    // set picking_.
    connect(box_->lineEdit(), &QLineEdit::returnPressed, this, &AddressInput::go);
    connect(box_, &QComboBox::activated, this, &AddressInput::pick);
    // Filters on the box, its line edit, its list, the list's viewport and the completer popup let
    // eventFilter see keys, clicks and drops before Qt handles them.
    box_->installEventFilter(this);
    box_->lineEdit()->installEventFilter(this);
    box_->view()->installEventFilter(this);
    box_->view()->viewport()->installEventFilter(this);
    completer->popup()->installEventFilter(this);
}

void AddressInput::bindCommands(CommandDispatcher& commands) {
    commands.bind(
        cmd::UseAliases,
        [this] {
            SettingsStore& s = app_.settings();
            // Toggles the stored flag; the state callback reports the command as enabled and
            // checked by that flag.
            s.set(SettingKey::UseAlias, s.flag(SettingKey::UseAlias) ? 0 : 1);
        },
        [this] {
            return CommandState{true, app_.settings().flag(SettingKey::UseAlias)};
        });
    commands.bind(cmd::SetupAliases, [this] {
        // The dialog works on its own copy; the aliases change and are saved only when the dialog
        // is accepted.
        DialogAlias dialog(aliases_, dialogParent_);
        if (dialog.exec() != QDialog::Accepted)
            return;
        aliases_ = dialog.result();
        saveAliases();
    });
    commands.bind(cmd::AssignTabAlias, [this] { assignTabAlias(); });
    frame_.addressAssigners().alias = [this](const QString& name, const QString& url) { assignAlias(name, url); };
    commands.bind(cmd::CleanTypedAddresses, [this] {
        // Clears memory and registry, then rebuilds the box so the list shows no removed entries.
        history_.clearStored(app_.registry());
        refreshList();
    });
}

void AddressInput::saveAliases() {
    // A failed write is only reported; the aliases in memory keep the change.
    if (!aliases_.save(app_.settingsFile()))
        QMessageBox::warning(dialogParent_, LangString(str::kAppTitle), LangString(str::kAliasSaveFailed));
}

void AddressInput::assignTabAlias() {
    // The page the command targets, not necessarily the active one, supplies the alias name (its
    // title) and the address.
    const PageRecord* page = frame_.manager().Page(frame_.manager().CommandTargetPage());
    if (page)
        assignAlias(QString::fromStdString(page->title), QString::fromStdString(page->url));
}

void AddressInput::assignAlias(const QString& name, const QString& url) {
    DialogInputAlias input(name, url, dialogParent_);
    // Cancel or an incompletely filled form leaves the aliases unchanged.
    if (input.exec() != QDialog::Accepted || !input.filled())
        return;
    aliases_.set(input.name().toStdString(), input.url().toStdString());
    saveAliases();
}

// ------------------------------------------------------------------------------------ list and keys

bool AddressInput::listOpen() const {
    // Either the drop-down list or the completer popup counts as the open list.
    return box_->view()->isVisible() || box_->completer()->popup()->isVisible();
}

QString AddressInput::pageUrl() const {
    const PageRecord* page = frame_.manager().Page(frame_.manager().ActivePage());
    return page ? QString::fromStdString(page->url) : QString();
}

void AddressInput::focusPage() {
    frame_.focusActivePage();
}

bool AddressInput::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Events on the list are never consumed; they only mark that the next activated signal comes
    // from a real choice, not from keys moving the current item.
    if (watched == box_->view() || watched == box_->view()->viewport()) {
        // Only the list's own choice opens its entry.
        if (type == QEvent::MouseButtonRelease ||
            (type == QEvent::KeyPress && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                                          static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)))
            picking_ = true;
        return false;
    }
    if (watched == box_->lineEdit() &&
        (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
        // A text dragged out of a page would run in the page in front once Enter is pressed.
        auto* drop = static_cast<QDropEvent*>(event);
        // Drag enter and move are refused as well, so no drop is offered for such data.
        if (dropLoadsRefusedScheme(drop->mimeData(), true)) {
            drop->ignore();
            return true;
        }
        // Enter and move events that pass are left to Qt; only the drop itself is handled here.
        return type == QEvent::Drop && dropped(drop);
    }
    if (type != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl combinations keep their default handling, so Ctrl+Tab and the like are not taken for
    // the plain keys handleKey acts on.
    if (key->modifiers() & Qt::ControlModifier)
        return false;
    return handleKey(key->key());
}

bool AddressInput::dropped(QDropEvent* drop) {
    const QMimeData* mime = drop->mimeData();
    QString text = mime->hasText() ? mime->text() : QString();
    // With no text, the first dropped URL is used: a local file as its path, anything else as the
    // full address, cut to 1024 characters.
    if (text.isEmpty() && mime->hasUrls() && !mime->urls().isEmpty()) {
        const QUrl first = mime->urls().front();
        text = (first.isLocalFile() ? first.toLocalFile() : first.toString()).left(1024);
    }
    const Qt::KeyboardModifiers mods = drop->modifiers();
    // Alt is not read for drops.
    const GoKeys keys{(mods & Qt::ControlModifier) != 0, (mods & Qt::ShiftModifier) != 0, false};
    const BarDrop d =
        DecideAddressBarDrop(text.toStdString(), keys, app_.settings().flag(SettingKey::UseAlias), &aliases_);
    const QString value = QString::fromStdString(d.text);
    switch (d.kind) {
    case BarDrop::Kind::Refuse:
        drop->ignore();
        return true;
    case BarDrop::Kind::Fill:
        // The text only goes into the box.
        box_->setEditText(value);
        break;
    case BarDrop::Kind::Open:
        box_->setEditText(value);
        // The box shows the dropped text while the page manager opens it, with kNoPage as the page
        // argument.
        frame_.manager().OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, d.text, kNoPage, false);
        break;
    case BarDrop::Kind::Search: {
        // An empty search address (no engine, or empty text) opens nothing, yet the drop is still
        // accepted below.
        const std::string url = frame_.searchUrl(d.text);
        if (!url.empty())
            frame_.manager().OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, url, kNoPage, false);
        break;
    }
    case BarDrop::Kind::Highlight:
        // Without an active page the highlight is skipped.
        if (CChildFrame* page = frame_.activeChild())
            page->control().page()->findText(value);
        break;
    }
    // Every case that reaches here is accepted as a copy, so the drag source keeps its data.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    return true;
}

bool AddressInput::handleKey(int key) {
    QAbstractItemView* suggestions = box_->completer()->popup();
    switch (key) {
    case Qt::Key_Tab: {
        if (suggestions->isVisible()) {
            // Tab takes the highlighted suggestion (the first without one) and goes there.
            QModelIndex current = suggestions->currentIndex();
            if (!current.isValid())
                current = suggestions->model()->index(0, 0);
            // The popup is hidden before go, which reads the box text the lines above set.
            suggestions->hide();
            if (current.isValid())
                box_->setEditText(current.data().toString());
            go();
            return true;
        }
        if (box_->view()->isVisible()) {
            // A row of -1 (nothing current) keeps the typed text, and go then runs on that.
            const int row = box_->view()->currentIndex().row();
            box_->hidePopup();
            if (row >= 0)
                box_->setEditText(box_->itemText(row));
            go();
            return true;
        }
        const QString url = pageUrl();
        // Only Tab with the page's own address in the box moves focus to the page; otherwise Tab
        // keeps its normal focus move.
        if (!url.isEmpty() && box_->currentText() == url) {
            focusPage();
            return true;
        }
        return false;
    }
    case Qt::Key_Delete: {
        if (!box_->view()->isVisible())
            return false;
        const int row = box_->view()->currentIndex().row();
        // Box rows follow history order, so the row is also the history index; when nothing is
        // removed the key is left to Qt.
        if (row < 0 || !history_.removeAt(static_cast<size_t>(row)))
            return false;
        // Removing an item can change the edit text, so it is saved first and put back.
        const QString text = box_->currentText();
        box_->removeItem(row);
        box_->setEditText(text);
        if (box_->count() > 0)
            box_->view()->setCurrentIndex(box_->model()->index(std::min(row, box_->count() - 1), 0));
        if (auto* model = qobject_cast<QStringListModel*>(box_->completer()->model()))
            model->removeRows(row, 1);
        return true;
    }
    case Qt::Key_Escape: {
        if (listOpen()) {
            box_->hidePopup();
            suggestions->hide();
            return true;
        }
        // With no list open, Escape first restores and selects the page's address; a second
        // Escape, the text now equal, returns focus to the page.
        const QString url = pageUrl();
        if (url.isEmpty())
            return false;
        if (box_->currentText() != url) {
            box_->setEditText(url);
            box_->lineEdit()->selectAll();
        } else {
            focusPage();
        }
        return true;
    }
    default:
        return false;
    }
}

void AddressInput::pick(int index) {
    // picking_ is cleared before any return, so a later activated signal without a list choice
    // does nothing.
    if (!picking_)
        return;
    picking_ = false;
    if (index < 0)
        return;
    // DecidePick gets the same context as go but no key state.
    GoAction a = DecidePick(box_->itemText(index).toStdString(), context());
    if (a.kind == GoActionKind::Outside) {
        runOutside(a.outside);
        return;
    }
    if (a.kind == GoActionKind::Nothing)
        return;
    box_->setEditText(QString::fromStdString(a.url));
    // The new window follows the setting alone, unlike go, which also honours the decision's own
    // newWindow.
    emit openRequested(QString::fromStdString(a.url), app_.settings().flag(SettingKey::AddressInNewWindow));
    focusPage();
}

void AddressInput::exitStep(ExitStep step) {
    // With CloseCleanTypedAddress set, the stored list is wiped first and the now empty list is
    // then saved.
    if (step == ExitStep::SaveLists) {
        if (app_.settings().flag(SettingKey::CloseCleanTypedAddress))
            history_.clearStored(app_.registry());
        save();
    }
}

void AddressInput::load() {
    aliases_.load(app_.settingsFile());
    history_.load(app_.registry());
    affixes_ = CompletionAffixes::load(app_.settingsFile());
    loadEngines();
    // The history must be loaded before refreshList fills the box from it.
    refreshList();
}

void AddressInput::loadEngines() {
    engines_.clear();
    firstEngine_.clear();
    bool haveTicked = false;
    // The file is read directly rather than through SearchEngineList, and only each entry's first
    // template, up to the first '|', is kept.
    ProfileFile engines(app_.layout().userDir / "SearchEngine.ini");
    // No cap on n here; reading ends only at the first empty name.
    for (int n = 0;; ++n) {
        std::string name = engines.readString("SearchEngine", "N" + std::to_string(n));
        if (name.empty())
            break;
        std::string templates = engines.readString("SearchEngine", "S" + std::to_string(n));
        std::string first = templates.substr(0, templates.find('|'));
        // Separators and entries with an empty first template are skipped but do not end the list.
        if (name == "--" || first.empty())
            continue;
        engines_.push_back({name, first});
        // Plain words go to the first ticked engine, else to the first engine of the list.
        if (!haveTicked && engines.readInt("SearchEngine", "C" + std::to_string(n), 0)) {
            // Example: engines A (unticked), B (ticked), C (ticked) make B the first engine; with
            // none ticked it is A.
            firstEngine_ = first;
            haveTicked = true;
        } else if (firstEngine_.empty()) {
            firstEngine_ = first;
        }
    }
}

void AddressInput::replaceHistory(const std::vector<std::string>& addresses) {
    // Saved at once, unlike the adds made by go, which reach the registry only when save runs.
    history_.replace(addresses);
    history_.save(app_.registry());
    refreshList();
}

void AddressInput::save() {
    history_.save(app_.registry());
}

void AddressInput::refreshList() {
    QStringList items;
    for (const std::string& e : history_.entries())
        items << QString::fromStdString(e);
    QString text = box_->currentText();
    // Signals are blocked so clearing and refilling the box fires no activated or text-change
    // signals; the typed text is put back afterwards.
    box_->blockSignals(true);
    box_->clear();
    box_->addItems(items);
    box_->setEditText(text);
    box_->blockSignals(false);
    if (auto* model = qobject_cast<QStringListModel*>(box_->completer()->model()))
        model->setStringList(items);
}

GoContext AddressInput::context() const {
    GoContext c;
    // The aliases go by pointer, so the context must not be used after this object is gone.
    c.aliases = &aliases_;
    c.useAlias = app_.settings().flag(SettingKey::UseAlias);
    c.engines = engines_;
    c.affixes = affixes_;
    c.outside.openFolderOut = app_.settings().flag(SettingKey::OpenFolderOut);
    c.outside.programFolder = app_.layout().root.string() + "/";
    // Environment lookup for outside targets: an unset variable, which qgetenv returns as a null
    // array, yields nothing.
    c.env = [](std::string_view name) -> std::optional<std::string> {
        QByteArray v = qgetenv(std::string(name).c_str());
        if (v.isNull())
            return std::nullopt;
        return v.toStdString();
    };
    return c;
}

void AddressInput::go() {
    // Modifiers are queried at the time of go, since returnPressed carries no key state.
    Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    GoKeys keys{(mods & Qt::ControlModifier) != 0, (mods & Qt::ShiftModifier) != 0,
                (mods & Qt::AltModifier) != 0};
    // The engine dialog may have changed the names since the start.
    loadEngines();
    GoAction a = DecideGo(box_->currentText().toStdString(), keys, context());
    // The decision says what to remember; an empty historyText leaves the history unchanged even
    // when a page opens.
    if (!a.historyText.empty()) {
        history_.add(a.historyText);
        refreshList();
    }
    std::string url = a.url;
    switch (a.kind) {
    case GoActionKind::Nothing:
        return;
    case GoActionKind::Outside:
        runOutside(a.outside);
        return;
    case GoActionKind::Search:
        // A plain word goes to the search bar: the ticked engines search, Shift highlights it in the page.
        if (auto* searchBox = dialogParent_->findChild<QComboBox*>(QStringLiteral("searchBox"));
            searchBox && frame_.commands().isBound(cmd::Search)) {
            searchBox->setEditText(QString::fromStdString(a.url));
            // 4 is SearchMode::Highlight; any other mode runs Search on the box text.
            frame_.runCommand(a.searchMode == 4 ? cmd::HighlightKeyword : cmd::Search);
            return;
        }
        // Without a search bar the first chosen engine searches.
        if (firstEngine_.empty())
            return;
        // The decision's url holds the plain words, which are put into the first engine's template
        // here.
        url = SubstituteKeyword(firstEngine_, a.url);
        break;
    default:
        break;
    }
    // Either the decision or the setting can force a new window.
    bool newWindow = a.newWindow || app_.settings().flag(SettingKey::AddressInNewWindow);
    emit openRequested(QString::fromStdString(url), newWindow);
    focusPage();
}

void AddressInput::runOutside(const OutsideDecision& d) {
    switch (d.kind) {
    case OutsideKind::ShellOpen:
        // ShellOpen asks only when the decision requires it.
        if (d.needsConfirmation &&
            QMessageBox::question(
                dialogParent_, LangString(str::kAppTitle),
                LangString(str::kAskOpenWithSystem).arg(QString::fromStdString(d.target))) !=
                QMessageBox::Yes)
            return;
        QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(d.target)));
        return;
    case OutsideKind::RunProgram: {
        if (d.argv.empty())
            return;
        // Starting a program always asks first, naming argv[0].
        if (QMessageBox::question(dialogParent_, LangString(str::kAppTitle),
                                  LangString(str::kAskRunProgram).arg(QString::fromStdString(d.argv[0]))) !=
            QMessageBox::Yes)
            return;
        QStringList args;
        for (size_t i = 1; i < d.argv.size(); ++i)
            args << QString::fromStdString(d.argv[i]);
        // The program gets its arguments as a list with no shell in between, so argv[1] onward
        // arrive unchanged.
        if (!QProcess::startDetached(QString::fromStdString(d.argv[0]), args))
            QMessageBox::warning(dialogParent_, LangString(str::kAppTitle), LangString(str::kRunToolFailed));
        return;
    }
    case OutsideKind::Refused:
        // A refused target only shows a warning and opens nothing.
        QMessageBox::warning(dialogParent_, LangString(str::kAppTitle), LangString(str::kInvalidAddress));
        return;
    case OutsideKind::DownloadManager:
    case OutsideKind::FtpProgram:
    case OutsideKind::None:
        // No download manager or FTP program is configured yet.
        return;
    }
}

} // namespace tarnel
