/*
 * Provides saving and filling page forms and the form-data dialog, all over one FormStore on the
 * form-data file. The master-password verifier lives in the FormMainPwd setting and the sealing
 * switch in EncryptStringItem; before sealed values are used, openKey or askMasterPassword unlocks
 * the store and then upgrades its values to the current sealing. Page fields are read by running
 * FormScript::collect in the page, parsed by parseFields and planned by FormWalk. The script
 * callbacks run later, so each holds a QPointer to the feature and checks it before use.
 */
#include "tools/qt/FormFeature.h"

#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/CommandDispatcher.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/DialogPassword.h"
#include "frame/qt/FrameServices.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "tools/FormScript.h"
#include "tools/FormStore.h"
#include "tools/FormText.h"
#include "tools/FormWalk.h"
#include "tools/qt/DialogFormData.h"
#include "view/qt/WebEngineControl.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <filesystem>

namespace tarnel {

FormFeature::FormFeature(FrameServices& frame)
    : QObject(&frame.window()), frame_(frame),
      store_(std::make_unique<FormStore>(frame.app().layout().formDataFile)) {}

FormFeature::~FormFeature() = default;

// Reads a JSON array of objects with keys k, n, v, t, c and s; kinds other than the four known
// ones are skipped, and text that is not a JSON array gives an empty list. For example
// {"k":"text","n":"user","v":"a"} becomes a Text field named user with selected at -1.
std::vector<FormField> FormFeature::parseFields(const QString& json) {
    std::vector<FormField> out;
    const QJsonArray list = QJsonDocument::fromJson(json.toUtf8()).array();
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        const QString k = o.value("k").toString();
        FormField f;
        if (k == "text")
            f.kind = FormField::Kind::Text;
        else if (k == "textarea")
            f.kind = FormField::Kind::TextArea;
        else if (k == "option")
            f.kind = FormField::Kind::Option;
        else if (k == "select")
            f.kind = FormField::Kind::Select;
        else
            continue;
        f.name = o.value("n").toString().toStdString();
        f.value = o.value("v").toString().toStdString();
        f.type = o.value("t").toString().toStdString();
        f.checked = o.value("c").toBool();
        f.selected = o.value("s").toInt(-1);
        out.push_back(std::move(f));
    }
    return out;
}

// A master password is set when a verifier is stored.
bool FormFeature::masterSet() const {
    return !frame_.app().settings().text(SettingKey::FormMainPwd).empty();
}

// Sealing follows the switch or a master password, while the older letter decoding follows the
// switch alone.
bool FormFeature::sealing() const {
    return frame_.app().settings().flag(SettingKey::EncryptStringItem) || masterSet();
}

bool FormFeature::legacyLetters() const {
    return frame_.app().settings().flag(SettingKey::EncryptStringItem);
}

// Writes only the one given key into the settings file.
void FormFeature::writeSetting(SettingKey key) {
    const SettingKey keys[] = {key};
    frame_.app().settings().write(frame_.app().settingsFile(), keys);
}

// Cancelling returns false with no message. With no stored verifier any typed password passes this
// check but must still unlock the store; a wrong password, or a failed unlock, shows a warning and
// returns false.
bool FormFeature::askMasterPassword(int prompt) {
    const auto typed = DialogPassword::ask(&frame_.window(), LangString(prompt), false);
    if (!typed)
        return false;
    const std::string password = typed->password.toStdString();
    SettingsStore& s = frame_.app().settings();
    const std::string stored = s.text(SettingKey::FormMainPwd);
    bool right = stored.empty();
    if (!stored.empty()) {
        switch (FormStore::checkPassword(stored, password)) {
        case FormStore::PasswordCheck::Wrong:
            break;
        case FormStore::PasswordCheck::RightButOld:
            // The older encoding is replaced by a verifier as soon as the password was typed.
            s.set(SettingKey::FormMainPwd, store_->hashPassword(password));
            writeSetting(SettingKey::FormMainPwd);
            right = true;
            break;
        case FormStore::PasswordCheck::Right:
            right = true;
            break;
        }
    }
    // The store is told whether a master password is needed before the unlock is tried.
    store_->setMasterRequired(masterSet());
    if (!right || !store_->unlock(password)) {
        LangMessageBox(&frame_.window(), str::kWrongPassword, QMessageBox::Ok, QMessageBox::Warning);
        return false;
    }
    // After unlocking, values kept in an older form are brought up to the current sealing.
    store_->upgradeValues(sealing(), legacyLetters());
    return true;
}

// Opens the key without asking when the store can; only otherwise is the master password asked
// for.
bool FormFeature::openKey() {
    store_->setMasterRequired(masterSet());
    if (store_->ensureKey()) {
        store_->upgradeValues(sealing(), legacyLetters());
        return true;
    }
    return askMasterPassword(str::kFormMasterPrompt);
}

// An empty text removes the master password. A failed hash returns before anything changes, and
// the store is changed before the setting, so a failed store change leaves the stored verifier as
// it was.
bool FormFeature::setMasterPassword(const QString& password) {
    const std::string typed = password.toStdString();
    SettingsStore& s = frame_.app().settings();
    const std::string verifier = typed.empty() ? std::string() : store_->hashPassword(typed);
    if (!typed.empty() && verifier.empty())
        return false;
    if (!store_->changeMasterPassword(typed))
        return false;
    s.set(SettingKey::FormMainPwd, verifier);
    writeSetting(SettingKey::FormMainPwd);
    store_->setMasterRequired(!typed.empty());
    // With a master password every value is sealed from now on, the ones already kept too.
    store_->upgradeValues(sealing(), legacyLetters());
    return true;
}

// The general form is saved under its own section and works even on a page with no address; a
// specific form needs one.
void FormFeature::saveForm(bool general) {
    CChildFrame* page = frame_.activeChild();
    if (!page)
        return;
    const std::string address = page->control().locationUrl();
    if (!general && address.empty())
        return;
    // The key is opened before collecting and checked again in the callback, since the script
    // answers later.
    if (sealing() && !openKey())
        return;
    const std::string section = general ? std::string(FormText::kGeneral) : FormText::sectionFor(address);
    // The feature may be gone when the script answers; the guarded pointer turns the callback into
    // a no-op then.
    QPointer<FormFeature> self(this);
    page->control().runScript(FormScript::collect(), [self, section, general](const ScriptValue& v) {
        const auto* json = std::get_if<std::string>(&v);
        if (!self || !json)
            return;
        const FormWalk::SavePlan plan = FormWalk::save(parseFields(QString::fromStdString(*json)));
        const bool seal = self->sealing();
        if (seal && !self->openKey())
            return;
        if (!self->store_->save(section, plan.entries, !general, seal)) {
            self->frame_.setStatusText(LangString(str::kFormNotSaved));
            return;
        }
        // The count shows only when at least one field was saved.
        if (plan.count > 0)
            self->frame_.setStatusText(LangString(str::kFormSavedCount) + QString::number(plan.count));
    });
}

void FormFeature::fillForm() {
    CChildFrame* page = frame_.activeChild();
    if (!page)
        return;
    const std::string address = page->control().locationUrl();
    if (address.empty())
        return;
    // Without a stored form for this address there is nothing to fill.
    const auto choice = store_->chooseForFill(address);
    if (!choice)
        return;
    // A section with a fill password asks for it before any master password.
    if (store_->hasFillPassword(choice->section)) {
        const auto typed = DialogPassword::ask(&frame_.window(), LangString(str::kPasswordPrompt), false);
        if (!typed)
            return;
        if (!store_->checkFillPassword(choice->section, typed->password.toStdString())) {
            LangMessageBox(&frame_.window(), str::kWrongPassword, QMessageBox::Ok, QMessageBox::Warning);
            return;
        }
    }
    store_->setMasterRequired(masterSet());
    // A locked store needs the master password; otherwise the key is opened when sealing is on or
    // a key file exists, and the result of that is not checked.
    if (store_->locked()) {
        if (!askMasterPassword(str::kFormMasterPrompt))
            return;
    } else if (sealing() || std::filesystem::exists(store_->keyFile())) {
        openKey();
    }
    // Another page's or the general form is filled, never sent on its own.
    bool submit = !choice->fallback && store_->autoSubmit(choice->section);
    // Shift forces no submit; Ctrl forces submit, but never for a fallback form: with fallback
    // true, Ctrl still gives false.
    const Qt::KeyboardModifiers keys = QApplication::keyboardModifiers();
    if (keys & Qt::ShiftModifier)
        submit = false;
    else if ((keys & Qt::ControlModifier) && !choice->fallback)
        submit = true;
    // The page id is captured instead of the page, so the callback looks the page up again and
    // stops if it was closed.
    const PageId id = page->pageId();
    const std::string section = choice->section;
    QPointer<FormFeature> self(this);
    page->control().runScript(FormScript::collect(), [self, id, section, submit](const ScriptValue& v) {
        const auto* json = std::get_if<std::string>(&v);
        CChildFrame* target = self ? self->frame_.page(id) : nullptr;
        if (!json || !target)
            return;
        const bool letters = self->legacyLetters();
        FormStore* store = self->store_.get();
        const FormWalk::FillPlan plan = FormWalk::fill(
            parseFields(QString::fromStdString(*json)),
            [&](const std::string& name) { return store->value(section, name, letters); }, submit);
        if (plan.actions.empty())
            return;
        const int count = plan.count;
        // A second script writes the planned values into the page; the count is shown after it
        // ran.
        target->control().runScript(FormScript::apply(plan), [self, count](const ScriptValue&) {
            if (self && count > 0)
                self->frame_.setStatusText(LangString(str::kFormFilledCount) + QString::number(count));
        });
    });
}

// The store is unlocked before the dialog; with a master password set, a cancelled or wrong
// password shows no dialog.
void FormFeature::setup() {
    if (masterSet()) {
        if (!askMasterPassword(str::kPasswordPrompt))
            return;
    } else if (std::filesystem::exists(store_->keyFile())) {
        openKey();
    }
    SettingsStore& s = frame_.app().settings();
    const bool encrypt = s.flag(SettingKey::EncryptStringItem);
    DialogFormData::Hooks hooks;
    hooks.sealing = [this] { return sealing(); };
    hooks.legacyLetters = [this] { return legacyLetters(); };
    hooks.setMasterPassword = [this](const QString& p) { return setMasterPassword(p); };
    // Deleting everything goes through the CleanFormData command.
    hooks.deleteAll = [this] { frame_.runCommand(cmd::CleanFormData); };
    hooks.open = [this](const QString& url) { frame_.openAddress(url, false); };
    DialogFormData dialog(*store_, encrypt, std::move(hooks), &frame_.window());
    // The sealing switch is written only when the dialog was accepted and the switch changed; the
    // key is then opened if values are now sealed.
    if (dialog.exec() != QDialog::Accepted || dialog.encrypt() == encrypt)
        return;
    s.set(SettingKey::EncryptStringItem, dialog.encrypt() ? 1 : 0);
    writeSetting(SettingKey::EncryptStringItem);
    if (sealing())
        openKey();
}

// Enables SaveForm only on a page with an address, SaveFormGeneral on any page, FillForm only when
// a stored form matches the address, and setup always.
void FormFeature::bindCommands(CommandDispatcher& commands) {
    const auto address = [this] {
        CChildFrame* page = frame_.activeChild();
        return page ? page->control().locationUrl() : std::string();
    };
    commands.bind(
        cmd::SaveForm, [this] { saveForm(false); },
        [address] {
            return CommandState{!address().empty(), false};
        });
    commands.bind(
        cmd::SaveFormGeneral, [this] { saveForm(true); },
        [this] {
            return CommandState{frame_.activeChild() != nullptr, false};
        });
    // Offered only when something is kept for the page.
    commands.bind(
        cmd::FillForm, [this] { fillForm(); },
        [this, address] {
            const std::string a = address();
            return CommandState{!a.empty() && store_->chooseForFill(a).has_value(), false};
        });
    commands.bind(
        cmd::FormDataSetup, [this] { setup(); },
        [] {
            return CommandState{true, false};
        });
}

} // namespace tarnel
