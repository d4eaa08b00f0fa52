/*
 * Binds the select-language command to a modal dialog listing the language folder's files. The
 * picked language is stored in the settings and written to the settings file at once, and then the
 * str::kLanguageAfterRestart message is shown.
 */
#include "chrome/qt/LanguageFeature.h"

#include "app/SettingsTable.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "chrome/qt/DialogLanguage.h"
#include "frame/CommandDispatcher.h"
#include "frame/qt/FrameServices.h"
#include "lang/LanguageFolder.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"

#include <QMainWindow>

namespace tarnel {

LanguageFeature::LanguageFeature(FrameServices& frame) : QObject(&frame.window()), frame_(frame) {}

void LanguageFeature::bindCommands(CommandDispatcher& commands) {
    commands.bind(
        cmd::SelectLanguage, [this] { chooseLanguage(); },
        [] {
            return CommandState{true, false};
        });
}

void LanguageFeature::chooseLanguage() {
    CTarnelApp& app = frame_.app();
    const LanguageFolder folder(app.languageFolder());
    const std::string current = app.settings().text(SettingKey::Language);
    DialogLanguage dialog(folder.names(), current, &frame_.window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string choice = dialog.choice();
    // Nothing changes when the choice is the same, or when LanguageFolder::isPlainName rejects the
    // file name. The "" of the built-in texts skips that test.
    if (choice == current || (!choice.empty() && !LanguageFolder::isPlainName(choice)))
        return;
    app.settings().set(SettingKey::Language, choice);
    // Written to the settings file as well as set in the settings.
    app.settingsFile().writeString(settingDef(SettingKey::Language).section,
                                   settingDef(SettingKey::Language).name, choice);
    LangMessageBox(&frame_.window(), str::kLanguageAfterRestart, QMessageBox::Ok, QMessageBox::Information);
}

} // namespace tarnel
