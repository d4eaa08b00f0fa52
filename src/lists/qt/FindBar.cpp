/*
 * A toolbar that holds the search text and options and turns the user's actions into signals; it
 * does no searching itself. Typing in the field emits edited, the arrows and Enter or Shift+Enter
 * emit stepRequested with a backwards flag, the two check boxes forward their toggles, and the
 * close button or Escape hides the bar and emits closed. The search feature drives it from outside
 * through open, setCountText and setMatchCase, none of which emit the bar's own signals.
 */
#include "lists/qt/FindBar.h"

#include "app/qt/ProgramIcons.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace tarnel {

FindBar::FindBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("FindBar"));
    setWindowTitle(LangString(str::kFindBarName));
    setMovable(false);
    addWidget(new QLabel(LangString(str::kFindBarLabel), this));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("findText"));
    edit_->setMinimumWidth(220);
    edit_->setClearButtonEnabled(true);
    // The filter lets eventFilter see Enter and Escape in the field before the field or any window
    // shortcut acts on them.
    edit_->installEventFilter(this);
    addWidget(edit_);
    QAction* previous =
        addAction(ProgramIcons::standard(QStyle::SP_ArrowUp), LangString(str::kFindPreviousTip));
    previous->setObjectName(QStringLiteral("findPrevious"));
    QAction* next = addAction(ProgramIcons::standard(QStyle::SP_ArrowDown), LangString(str::kFindNextTip));
    next->setObjectName(QStringLiteral("findNext"));
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("findCount"));
    count_->setMinimumWidth(60);
    count_->setAlignment(Qt::AlignCenter);
    addWidget(count_);
    matchCase_ = new QCheckBox(LangString(str::kFindMatchCase), this);
    matchCase_->setObjectName(QStringLiteral("findMatchCase"));
    addWidget(matchCase_);
    highlightAll_ = new QCheckBox(LangString(str::kFindHighlightAll), this);
    highlightAll_->setObjectName(QStringLiteral("findHighlightAll"));
    addWidget(highlightAll_);
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(spacer);
    QAction* close =
        addAction(ProgramIcons::standard(QStyle::SP_TitleBarCloseButton), LangString(str::kFindCloseTip));
    close->setObjectName(QStringLiteral("findClose"));

    // textEdited fires only for the user's own edits, so the setText in open() never starts a
    // fresh find.
    connect(edit_, &QLineEdit::textEdited, this, &FindBar::edited);
    // Up steps backwards (true); down, like plain Enter, steps forwards (false).
    connect(previous, &QAction::triggered, this, [this] { emit stepRequested(true); });
    connect(next, &QAction::triggered, this, [this] { emit stepRequested(false); });
    connect(matchCase_, &QCheckBox::toggled, this, &FindBar::matchCaseToggled);
    connect(highlightAll_, &QCheckBox::toggled, this, &FindBar::highlightAllToggled);
    connect(close, &QAction::triggered, this, [this] {
        hide();
        emit closed();
    });
}

QString FindBar::text() const {
    return edit_->text();
}

void FindBar::open(const QString& text, bool focus) {
    // An empty text leaves the field as it is, and an equal text is not set again, so the field's
    // cursor and selection stay.
    if (!text.isEmpty() && text != edit_->text())
        edit_->setText(text);
    show();
    if (focus) {
        edit_->setFocus(Qt::ShortcutFocusReason);
        // Selecting everything lets the next keystroke replace the old text rather than append to
        // it.
        edit_->selectAll();
    }
}

void FindBar::setCountText(const QString& text) {
    count_->setText(text);
}

bool FindBar::highlightAll() const {
    return highlightAll_->isChecked();
}

void FindBar::setMatchCase(bool on) {
    // The blocker keeps matchCaseToggled from firing, so a value pushed in by the search feature
    // does not come back to it as a user toggle.
    const QSignalBlocker quiet(matchCase_);
    matchCase_->setChecked(on);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter || key->key() == Qt::Key_Escape) {
            // The keyboard's table must not take these keys from the field.
            if (event->type() == QEvent::ShortcutOverride) {
                // Accepting the ShortcutOverride makes the key arrive here again as a KeyPress,
                // which the branch below then handles.
                event->accept();
                return true;
            }
            if (enter) {
                // The Shift state picks the direction: Shift+Enter emits stepRequested(true),
                // plain Enter emits stepRequested(false).
                emit stepRequested((key->modifiers() & Qt::ShiftModifier) != 0);
            } else {
                hide();
                emit closed();
            }
            return true;
        }
    }
    // Other keys, other event types and other watched objects get the toolbar's default handling.
    return QToolBar::eventFilter(watched, event);
}

} // namespace tarnel
