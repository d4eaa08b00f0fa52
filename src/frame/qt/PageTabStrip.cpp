/*
 * Wraps QTabBar as a strip of closable, right-elided, scrolling tabs, each storing its page's
 * quint64 id in its tab data. Changes the program makes (insertion, quiet selection) run under a
 * QSignalBlocker, so only the user's choices reach tabChosen.
 */
#include "frame/qt/PageTabStrip.h"

#include <QStyle>

namespace tarnel {

PageTabStrip::PageTabStrip(QWidget* parent) : QTabBar(parent) {
    setTabsClosable(true);
    setExpanding(false);
    setElideMode(Qt::ElideRight);
    setUsesScrollButtons(true);
    setDocumentMode(true);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        // QTabBar reports -1 when no tab remains current; that is not passed on as a choice.
        if (index >= 0)
            emit tabChosen(index);
    });
    connect(this, &QTabBar::tabCloseRequested, this, &PageTabStrip::closeRequested);
}

void PageTabStrip::insertPageTab(int index, quint64 page, const QString& text) {
    // Blocked because inserting into an empty bar makes the new tab current, and that would be
    // reported as a choice.
    QSignalBlocker quiet(this);
    int at = insertTab(index, text);
    // Kept as a QVariant so pageAt can read it back with toULongLong; an index with no tab reads
    // as 0.
    setTabData(at, QVariant::fromValue(page));
    setTabToolTip(at, text);
}

void PageTabStrip::selectQuietly(int index) {
    QSignalBlocker quiet(this);
    setCurrentIndex(index);
}

void PageTabStrip::setPageTabText(int index, const QString& text) {
    setTabText(index, text);
    setTabToolTip(index, text);
}

void PageTabStrip::setStateIcon(int index, int icon) {
    // Loading phases, locked and protected pages show a mark; the rest show none until site icons come.
    QStyle::StandardPixmap pix;
    // The loading phases share the reload mark.
    switch (icon) {
    case 0:
    case 1:
    case 2:
    case 3:
        pix = QStyle::SP_BrowserReload;
        break;
    case 4:
    case 6:
        pix = QStyle::SP_MessageBoxWarning;
        break;
    case 5:
        pix = QStyle::SP_FileDialogInfoView;
        break;
    // Any value not listed clears the tab's icon.
    default:
        setTabIcon(index, QIcon());
        return;
    }
    setTabIcon(index, style()->standardIcon(pix));
}

quint64 PageTabStrip::pageAt(int index) const {
    return tabData(index).toULongLong();
}

} // namespace tarnel
