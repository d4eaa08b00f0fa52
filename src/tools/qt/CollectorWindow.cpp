/*
 * A floating tool window made of a tool bar over a stack of three plain text edits, one per
 * CollectorPage in the order Text, Output, Script. It does not act on its buttons: each action,
 * and Ctrl+S, only emits command with a command id for the owner to handle. Drops on the window or
 * on any page are reported through dropped, and a double click in the output page through
 * outputDoubleClicked. The close box emits closing, and the window then only hides. showPage keeps
 * the stack, current_ and the checked page button in step.
 */
#include "tools/qt/CollectorWindow.h"

#include "app/qt/ProgramIcons.h"
#include "base/CommandIds.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarnel {

CollectorWindow::CollectorWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("collector"));
    setWindowTitle(QStringLiteral("文本, 输出, 脚本 收集器"));
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    bar_ = new QToolBar(this);
    bar_->setObjectName(QStringLiteral("collectorBar"));
    bar_->setIconSize(QSize(16, 16));
    bar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    layout->addWidget(bar_);

    // One tool bar entry; a row with id 0 stands for a separator, and its tip and icon are not
    // used.
    struct Button {
        int id;
        int tip;
        QStyle::StandardPixmap icon;
    };
    // Icons on the buttons; the tips name them.
    const Button buttons[] = {
        {cmd::CollectorTextPage, str::kCollectorTipText, QStyle::SP_FileDialogDetailedView},
        {cmd::CollectorOutputPage, str::kCollectorTipOutput, QStyle::SP_FileDialogInfoView},
        {cmd::CollectorScriptPage, str::kCollectorTipScript, QStyle::SP_FileDialogContentsView},
        {0, 0, QStyle::SP_CustomBase},
        {cmd::CollectorSave, str::kCollectorTipSave, QStyle::SP_DialogSaveButton},
        {cmd::CollectorClear, str::kCollectorTipClear, QStyle::SP_DialogResetButton},
        {0, 0, QStyle::SP_CustomBase},
        {cmd::CollectorTransparent, str::kCollectorTipTransparent, QStyle::SP_TitleBarShadeButton},
        {0, 0, QStyle::SP_CustomBase},
        {cmd::CollectorRunScript, str::kCollectorTipRunScript, QStyle::SP_MediaPlay},
        {cmd::CollectorOpenSelection, str::kCollectorTipOpenSelection, QStyle::SP_DialogOpenButton},
        {cmd::CollectorOpenLine, str::kCollectorTipOpenLine, QStyle::SP_ArrowForward},
    };
    auto* pages = new QActionGroup(this);
    for (const Button& b : buttons) {
        if (b.id == 0) {
            bar_->addSeparator();
            continue;
        }
        QAction* a = bar_->addAction(ProgramIcons::standard(b.icon), LangString(b.tip));
        a->setData(b.id);
        a->setToolTip(LangString(b.tip));
        a->setObjectName(QStringLiteral("collector%1").arg(b.id));
        // Only the three page buttons are checkable. The action group makes them exclusive, so
        // checking one page's button unchecks the other two.
        if (b.id == cmd::CollectorTextPage || b.id == cmd::CollectorOutputPage ||
            b.id == cmd::CollectorScriptPage) {
            a->setCheckable(true);
            pages->addAction(a);
        }
        connect(a, &QAction::triggered, this, [this, id = b.id] { emit command(id); });
    }

    stack_ = new QStackedWidget(this);
    // The edits go into the stack and into edits_ in CollectorPage order, since edit() and
    // showPage both index them by the page's integer value.
    const char* names[] = {"collectorText", "collectorOutput", "collectorScript"};
    for (int i = 0; i < 3; ++i) {
        auto* e = new QPlainTextEdit(stack_);
        e->setObjectName(QString::fromLatin1(names[i]));
        e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        e->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Drops go to the collector's own rule, not into the edit at the pointer.
        e->setAcceptDrops(false);
        // A plain text edit receives its mouse and drag events on its viewport, so the filter is
        // installed there rather than on the edit itself.
        e->viewport()->installEventFilter(this);
        edits_[static_cast<std::size_t>(i)] = e;
        stack_->addWidget(e);
    }
    layout->addWidget(stack_);
    // Matches the starting state: current_ is Text and the stack shows index 0.
    action(cmd::CollectorTextPage)->setChecked(true);

    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    // The shortcut fires while focus is anywhere inside the window, the edits included.
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, [this] { emit command(cmd::CollectorSave); });
    TranslateDialog(this, "DialogCollector");
}

// Finds a bar action by the command id stored in its data and returns nullptr when none matches.
// Callers must therefore pass one of the bar's ids.
QAction* CollectorWindow::action(int commandId) const {
    for (QAction* a : bar_->actions())
        if (a->data().toInt() == commandId)
            return a;
    return nullptr;
}

// Returns early when the page is already both current and shown. The page's button is found
// through ids, which is indexed like the stack. The output page takes focus only while the window
// is visible; the other pages always take it.
void CollectorWindow::showPage(CollectorPage page) {
    if (page == current_ && stack_->currentIndex() == static_cast<int>(page))
        return;
    current_ = page;
    stack_->setCurrentIndex(static_cast<int>(page));
    const int ids[] = {cmd::CollectorTextPage, cmd::CollectorOutputPage, cmd::CollectorScriptPage};
    action(ids[static_cast<int>(page)])->setChecked(true);
    if (page != CollectorPage::Output || isVisible())
        edit(page)->setFocus();
}

bool CollectorWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (watched == edit(CollectorPage::Output)->viewport())
            // The edit selects the word first; the line and the caret's column then pick the address.
            QTimer::singleShot(0, this, [this] { emit outputDoubleClicked(); });
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    // A drag over any page's viewport is accepted as a copy and consumed by returning true, so the
    // edit never handles it. Only the drop itself emits dropped, with the event's MIME data.
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (event->type() == QEvent::Drop)
            emit dropped(drop->mimeData());
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Ignoring the event keeps the window from closing. It is hidden instead, so its pages and their
// text stay alive.
void CollectorWindow::closeEvent(QCloseEvent* event) {
    emit closing();
    hide();
    event->ignore();
}

// Every drag over the window itself is accepted as a copy whatever its data; what a drop means is
// left to the receiver of dropped.
void CollectorWindow::dragEnterEvent(QDragEnterEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CollectorWindow::dragMoveEvent(QDragMoveEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CollectorWindow::dropEvent(QDropEvent* event) {
    emit dropped(event->mimeData());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace tarnel
