/*
 * Forwards each chrome request from the page views to the page window site. Tab bar work is posted
 * as frame messages instead of being done at once, while status and address calls go straight to
 * the site. Questions use a modal box over the main window.
 */
#include "frame/qt/FrameChrome.h"

#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/PageWindowSite.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "view/qt/WebEngineControl.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QWebEngineView>

namespace tarnel {

void FrameChrome::postRecalcTabBar(int param) {
    frame_.postMessage(FrameMessage::RecalcTabbar, param);
}

void FrameChrome::postUpdateTabTips() {
    frame_.postMessage(FrameMessage::UpdateTabTips, 0);
}

bool FrameChrome::mainWindowVisible() const {
    return frame_.window().isVisible();
}

bool FrameChrome::mainWindowActive() const {
    return frame_.window().isActiveWindow();
}

void FrameChrome::sendCommand(int command) {
    frame_.postCommand(command);
}

bool FrameChrome::allPagesAutoScroll() const {
    return frame_.app().settings().flag(SettingKey::UseAutoScroll);
}

std::string FrameChrome::addressBarText() const {
    // Reads the combo box's current text, which may be what the user is typing rather than the
    // page's address.
    return frame_.addressBar()->currentText().toStdString();
}

void FrameChrome::setAddressBarText(const std::string& text) {
    frame_.setAddressText(text);
}

void FrameChrome::offerAddressBarText(const std::string& text) {
    frame_.setAddressText(text);
    // The whole text is selected, so the user can keep it or type over it.
    frame_.addressBar()->lineEdit()->selectAll();
}

void FrameChrome::focusAddressBar() {
    frame_.focusAddressBar();
}

bool FrameChrome::inputBarHasFocus() const {
    QWidget* f = QApplication::focusWidget();
    // Counts the combo box itself and any widget inside it, such as its line edit, as the address
    // bar.
    return f && (f == frame_.addressBar() || frame_.addressBar()->isAncestorOf(f));
}

void FrameChrome::focusActivePage() {
    // With no active page, nothing takes the focus.
    if (CChildFrame* c = frame_.activeChild())
        c->control().view()->setFocus();
}

void FrameChrome::setStatusText(const std::string& text) {
    frame_.setStatusText(QString::fromStdString(text));
}

void FrameChrome::setPageStatusText(const std::string& text) {
    frame_.setPageStatusText(QString::fromStdString(text));
}

void FrameChrome::setStatusProgress(int percent) {
    frame_.setStatusProgress(percent);
}

void FrameChrome::setSecureIndicator(bool secure) {
    frame_.setSecureIndicator(secure);
}

bool FrameChrome::askYesNo(const std::string& text) {
    // Only Yes counts as agreement; any other answer, including closing the box, is no.
    return QMessageBox::question(&frame_.window(), LangString(str::kAppTitle),
                                 QString::fromStdString(text)) == QMessageBox::Yes;
}

} // namespace tarnel
