/*
 * A search toolbar: an editable keyword box with history, a search button that can carry a
 * drop-down menu, one button per search engine, then highlight and find buttons. Each button's
 * action stores its command in a "commandId" property, and triggering it emits commandClicked with
 * that id. Text or a local file dropped on the bar emits textDropped with the id of the button
 * under the drop. A drop on the box emits it with 0. Enter in the box emits enterPressed, with the
 * Ctrl and Shift state for both signals. buttons_ lists every button, so setButtonsShown can hide
 * them all and widen the box. setEngines rebuilds the engine buttons to match that state.
 */
#include "lists/qt/SearchBar.h"

#include "base/CommandIds.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "lists/SearchEngineList.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QToolButton>

namespace tarnel {

namespace {

// The bar's own pictures, drawn: 0 search (a magnifier), 1 a keyword entry (a text field), 2 highlight (a
// marker stroke), 3 find (a magnifier over a marked word).
QIcon drawnIcon(int which) {
    // A transparent 16x16 canvas, so only the strokes show on the bar.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Any value other than 0, 1 or 2 draws the find picture.
    switch (which) {
    case 0:
        p.setPen(QPen(QColor(40, 70, 140), 2));
        p.drawEllipse(QRectF(2, 2, 8, 8));
        p.drawLine(QPointF(9, 9), QPointF(14, 14));
        break;
    case 2:
        p.fillRect(QRect(1, 9, 14, 6), QColor(255, 230, 0));
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(QPointF(4, 12), QPointF(12, 3));
        break;
    case 1:
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.drawRect(QRectF(1.5, 4.5, 13, 7));
        p.drawLine(QPointF(4, 6), QPointF(4, 10));
        break;
    default:
        p.setPen(QPen(QColor(40, 70, 140), 2));
        p.drawEllipse(QRectF(1, 1, 7, 7));
        p.drawLine(QPointF(7, 7), QPointF(10, 10));
        p.fillRect(QRect(9, 11, 6, 4), QColor(255, 230, 0));
        break;
    }
    return QIcon(pm);
}

} // namespace

SearchBar::SearchBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("SearchBar"));
    setWindowTitle(LangString(str::kSearchBarName));
    box_ = withCtrlId(new QComboBox(this), 59395);
    box_->setObjectName(QStringLiteral("searchBox"));
    box_->setEditable(true);
    // Typed keywords are never added to the list by the box itself; the list changes only through
    // setHistory.
    box_->setInsertPolicy(QComboBox::NoInsert);
    box_->setMinimumWidth(200);
    box_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The box hands keys to its field directly, past the field's filters: both are watched.
    box_->installEventFilter(this);
    box_->lineEdit()->installEventFilter(this);
    addWidget(box_);
    setAcceptDrops(true);

    QAction* search = addCommandButton(cmd::Search, drawnIcon(0), LangString(str::kSearchButtonTip),
                                       QStringLiteral("searchButton"));
    // Kept so setSearchMenu can attach a menu; if the action has no widget this is null, and
    // setSearchMenu then does nothing.
    search_ = qobject_cast<QToolButton*>(widgetForAction(search));
    engineSeparator_ = addSeparator();
    // Shown only with engine buttons, which come with the engines.
    engineSeparator_->setVisible(false);
    // Engine buttons are inserted before this separator, so they sit between the two separators.
    toolsSeparator_ = addSeparator();
    addCommandButton(cmd::HighlightKeyword, drawnIcon(2), LangString(str::kHighlightButtonTip),
                     QStringLiteral("highlightButton"));
    addCommandButton(cmd::FindKeywordInPage, drawnIcon(3), LangString(str::kFindButtonTip),
                     QStringLiteral("findButton"));
}

QAction* SearchBar::addCommandButton(int id, const QIcon& icon, const QString& tip, const QString& name) {
    // No command id in data(): the frame would grey the buttons by its own timing; a button without a page
    // does nothing instead.
    QAction* a = addAction(icon, tip);
    a->setToolTip(tip);
    a->setObjectName(name);
    if (QWidget* w = widgetForAction(a))
        w->setObjectName(name);
    // dropEvent reads this property to learn which button a drop landed on.
    a->setProperty("commandId", id);
    connect(a, &QAction::triggered, this, [this, id] { emit commandClicked(id); });
    buttons_ << a;
    return a;
}

QString SearchBar::keyword() const {
    return box_->currentText();
}

void SearchBar::setKeyword(const QString& text) {
    box_->setEditText(text);
}

void SearchBar::setHistory(const std::vector<std::string>& keywords, bool withIcons) {
    // clear() would also wipe the typed text, so it is saved and put back. Signals are blocked so
    // the rebuild reaches no listener of the box.
    const QString text = box_->currentText();
    box_->blockSignals(true);
    box_->clear();
    const QIcon picture = withIcons ? drawnIcon(1) : QIcon();
    for (const std::string& k : keywords)
        box_->addItem(picture, QString::fromStdString(k));
    box_->setEditText(text);
    box_->blockSignals(false);
}

void SearchBar::setEngines(const SearchEngineList& engines,
                           const std::function<QString(const std::string&)>& iconPath,
                           const std::function<void(size_t)>& iconMissing) {
    // Each old engine button leaves buttons_ before it is deleted, so setButtonsShown never
    // touches a deleted action.
    for (QAction* a : engineButtons_) {
        buttons_.removeAll(a);
        removeAction(a);
        delete a;
    }
    engineButtons_.clear();
    for (size_t i = 0; i < engines.size(); ++i) {
        const SearchEngine& e = engines.at(i);
        // Separators and engines without an icon get no button. An icon file that cannot be read,
        // or that gives no 16x16 picture, is reported through iconMissing with the engine's index,
        // and that engine also gets no button.
        if (e.icon.empty() || e.isSeparator())
            continue;
        const QString file = iconPath(e.icon);
        const QIcon icon(file);
        if (!QFileInfo(file).isReadable() || icon.pixmap(16, 16).isNull()) {
            iconMissing(i);
            continue;
        }
        // The id follows the index in the whole list, so skipped entries leave gaps: the engine at
        // index 3 gets kFirstCommand + 3 even if entries 0 to 2 have no button.
        const int id = SearchEngineList::kFirstCommand + static_cast<int>(i);
        auto* a = new QAction(icon, QString::fromStdString(e.name), this);
        a->setProperty("commandId", id);
        a->setObjectName(QStringLiteral("engineButton"));
        connect(a, &QAction::triggered, this, [this, id] { emit commandClicked(id); });
        insertAction(toolsSeparator_, a);
        engineButtons_ << a;
        buttons_ << a;
    }
    // New buttons follow the last setButtonsShown call, which may have come before the engines
    // did.
    engineSeparator_->setVisible(!engineButtons_.isEmpty() && buttonsShown_);
    for (QAction* a : engineButtons_)
        a->setVisible(buttonsShown_);
}

void SearchBar::setSearchMenu(QMenu* menu) {
    if (!search_ || !menu)
        return;
    search_->setMenu(menu);
    // A click on the button still runs the search; only its arrow opens the menu.
    search_->setPopupMode(QToolButton::MenuButtonPopup);
}

void SearchBar::setButtonsShown(bool shown) {
    buttonsShown_ = shown;
    // Without its buttons the box covers the bar.
    box_->setSizePolicy(shown ? QSizePolicy::Preferred : QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (QAction* a : buttons_)
        a->setVisible(shown);
    engineSeparator_->setVisible(shown && !engineButtons_.isEmpty());
    toolsSeparator_->setVisible(shown);
}

QString SearchBar::droppedText(const QMimeData* mime) {
    if (!mime)
        return {};
    // Non-blank text wins. Otherwise the path of the first local file is used, so a file dragged
    // from a file manager drops its path. Remote addresses without text give an empty result, and
    // the drop is refused.
    if (mime->hasText() && !mime->text().trimmed().isEmpty())
        return mime->text();
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

void SearchBar::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedText(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// Acceptance is decided again on each move, so the drop stays allowed while the cursor crosses the
// bar.
void SearchBar::dragMoveEvent(QDragMoveEvent* event) {
    if (!droppedText(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void SearchBar::dropEvent(QDropEvent* event) {
    // Anything without a commandId property, such as a separator or the box, gives id 0.
    QAction* over = actionAt(event->position().toPoint());
    drop(event, over ? over->property("commandId").toInt() : 0);
}

void SearchBar::drop(QDropEvent* event, int id) {
    const QString text = droppedText(event->mimeData());
    if (text.isEmpty())
        return;
    event->acceptProposedAction();
    // Only Ctrl and Shift are passed on; other modifiers are masked out.
    emit textDropped(text, id, event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
}

bool SearchBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_->lineEdit()) {
        // A drop on the box replaces its text instead of inserting at the caret.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // The cast serves both event types, since a drag-enter event is a kind of drag-move
            // event.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (droppedText(drag->mimeData()).isEmpty())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            drop(static_cast<QDropEvent*>(event), 0);
            return true;
        }
    }
    if ((watched == box_ || watched == box_->lineEdit()) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter is consumed, so the box's own handling of the key does not also run.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit enterPressed(key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

} // namespace tarnel
