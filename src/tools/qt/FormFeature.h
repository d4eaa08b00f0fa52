#pragma once
#include "app/SettingKey.h"
#include "frame/qt/Feature.h"

#include <QObject>
#include <memory>
#include <vector>

namespace tarnel {

class FormStore;
class FrameServices;
struct FormField;

// Saving a page's form fields and filling them back: "保存当前表单" (the page's own section),
// "保存当前表单为通用表单" (the general section), "填充当前表单" and "设置表单数据..." (DialogFormData behind
// the master password). The fields are read and set by FormScript in the program's own script world.
class FormFeature : public QObject, public Feature {
    Q_OBJECT
  public:
    explicit FormFeature(FrameServices& frame);
    ~FormFeature() override;

    void bindCommands(CommandDispatcher& commands) override;

    // The fields a collect script reported.
    static std::vector<FormField> parseFields(const QString& json);

  private:
    void saveForm(bool general);
    void fillForm();
    void setup();
    bool masterSet() const;
    // Values are sealed while the switch is on or a master password is set.
    bool sealing() const;
    bool legacyLetters() const;
    // The data key is open for sealed values, asking for the master password when it must; false when the
    // user cancelled or typed a wrong password (said).
    bool openKey();
    // Asks for the master password and checks it; opens the data key with it.
    bool askMasterPassword(int prompt);
    bool setMasterPassword(const QString& password);
    void writeSetting(SettingKey key);

    FrameServices& frame_;
    std::unique_ptr<FormStore> store_;
};

} // namespace tarnel
