/*
 * Implements the erasing commands declared in the header. Each single kind clears its target, the
 * engine profile's cache or cookie store, or the form data file with its key file, and then sets a
 * status text. cleanAll lets the user pick kinds in a dialog and then runs their commands through
 * the frame, so the handlers bound in bindCommands and the keepers' own commands are reached the
 * same way. At exit only the SavePages step acts.
 */
#include "tools/qt/PrivacyFeature.h"

#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/CommandDispatcher.h"
#include "frame/qt/FrameServices.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "tools/CleanKinds.h"
#include "tools/FormStore.h"
#include "tools/qt/DialogCleanAll.h"

#include <QMainWindow>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <filesystem>

namespace tarnel {

PrivacyFeature::PrivacyFeature(FrameServices& frame) : QObject(&frame.window()), frame_(frame) {}

void PrivacyFeature::cleanCache() {
    if (QWebEngineProfile* p = frame_.webProfile())
        p->clearHttpCache();
    frame_.setStatusText(LangString(str::kCacheCleaned));
}

void PrivacyFeature::cleanCookies() {
    if (QWebEngineProfile* p = frame_.webProfile())
        p->cookieStore()->deleteAllCookies();
    frame_.setStatusText(LangString(str::kCookiesCleaned));
}

void PrivacyFeature::cleanFormData() {
    // Nothing to delete is not a failure. The key of sealed values goes with them: a new one is made for the
    // next sealed save.
    std::error_code ec;
    const auto& file = frame_.app().layout().formDataFile;
    // The error_code overload does not throw: a missing file only sets ec, and ec is not read
    // afterwards, so the second remove runs either way.
    std::filesystem::remove(file, ec);
    std::filesystem::remove(FormStore::keyFileFor(file), ec);
    frame_.setStatusText(LangString(str::kFormDataCleaned));
}

void PrivacyFeature::cleanAll() {
    SettingsStore& s = frame_.app().settings();
    // The dialog opens with the kinds chosen last time, kept as a bit mask under CleanAllMode.
    DialogCleanAll dialog(s.integer(SettingKey::CleanAllMode), &frame_.window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int mask = dialog.mask();
    // The settings file is written only when the mask changed, and only that one key is written.
    if (mask != s.integer(SettingKey::CleanAllMode)) {
        s.set(SettingKey::CleanAllMode, mask);
        const SettingKey key[] = {SettingKey::CleanAllMode};
        s.write(frame_.app().settingsFile(), key);
    }
    // cleanCommands turns the mask into command ids; running them through the frame also reaches
    // commands bound by other features.
    for (int id : cleanCommands(mask))
        frame_.runCommand(id);
}

void PrivacyFeature::bindCommands(CommandDispatcher& commands) {
    commands.bind(cmd::CleanCache, [this] { cleanCache(); });
    commands.bind(cmd::CleanCookies, [this] { cleanCookies(); });
    commands.bind(cmd::CleanFormData, [this] { cleanFormData(); });
    commands.bind(cmd::CleanAll, [this] { cleanAll(); });
}

void PrivacyFeature::exitStep(ExitStep step) {
    // The visited pages, the typed addresses, the keywords and the closed pages are erased by their keepers.
    if (step != ExitStep::SavePages)
        return;
    // Each kind has its own close flag and they run in a fixed order: cache, then cookies, then
    // form data.
    const SettingsStore& s = frame_.app().settings();
    if (s.flag(SettingKey::CloseCleanCache))
        cleanCache();
    if (s.flag(SettingKey::CloseCleanCookies))
        cleanCookies();
    if (s.flag(SettingKey::CloseCleanFormData))
        cleanFormData();
}

} // namespace tarnel
