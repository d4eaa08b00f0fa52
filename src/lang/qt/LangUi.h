#pragma once

#include <QMessageBox>
#include <QString>

#include <string>

class QMenu;
class QMenuBar;
class QWidget;

namespace tarnel {

// Widget side of the language layer. Dialog controls carry their control id in the dynamic property
// "ctrlId" (int); menu commands carry their command id as QAction::data(). Both translate functions
// leave everything untouched while no language file is active.

// Retitles dialog from the section's "Caption" and translates every descendant widget with a
// "ctrlId", in creation order: labels, buttons and group boxes take the text, combo boxes take an
// item list (keeping the selected index), tab bars take the list as their tabs' texts. Separate windows
// parented to the dialog are skipped.
void TranslateDialog(QWidget* dialog, const std::string& section);

// Translates the menu's commands by id and its popups by path key ("X1X3"; positions count every
// item, separators included), recursively.
// The menu itself is the root of the paths, as for the tab and tray menus.
void TranslateMenu(QMenu* menu, const std::string& section);

// Translates the main menu bar from section "MenuMain": each button's text from "X<position>" and each
// button's menu under that position ("X5X0" is the first item of the sixth button's menu).
void TranslateMenuBar(QMenuBar* bar);

// Tags widget with its dialog control id, so TranslateDialog gives it the section's text; returns widget.
template <class Widget> Widget* withCtrlId(Widget* widget, int ctrlId) {
    widget->setProperty("ctrlId", ctrlId);
    return widget;
}

// String-table text id as a QString, CR LF turned into plain line feeds for display.
QString LangString(int id);

// A command's name as the main menu words it (the language file's "MenuMain" text when it has one), without
// the accelerator and the '&' marks; id 0 is "no command".
QString CommandName(int id);
// The command's name as a button shows it: no key, no mnemonic, no trailing dots.
QString CommandButtonText(int id);
// A file-type string of the table ("文本文件(*.txt)|*.txt|...||") as the file dialog takes it.
QString LangFileFilter(int id);

// A modal message box with the program's title (string kAppTitle) showing string id; returns the button
// clicked.
QMessageBox::StandardButton LangMessageBox(QWidget* parent, int id, QMessageBox::StandardButtons buttons,
                                           QMessageBox::Icon icon = QMessageBox::NoIcon);

} // namespace tarnel
