#pragma once
#include "app/SettingsStore.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QLineEdit;

namespace tarnel {

// A page of the options dialog: shows settings, and on OK puts the edited values back. Controls bound to
// a key load and apply themselves; every control carries its dialog control id for translation.
class OptionsPage : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;
    virtual QString title() const = 0;
    virtual const char* languageSection() const = 0;
    virtual void load(const SettingsStore& s);
    virtual void apply(SettingsStore& s);
    // Work that is not a key of the settings file (the system's autostart entry).
    virtual void commitExtra() {}
    // Bound controls that offer values their key's table row would refuse on load, or miss values it
    // allows; one line each. Empty when the page and the table agree.
    QStringList tableMismatches() const;

  protected:
    QCheckBox* addCheck(int ctrlId, const QString& text, SettingKey key);
    QLineEdit* addText(int ctrlId, SettingKey key);
    // A drop-down list whose item index is the key's value.
    QComboBox* addCombo(int ctrlId, const QStringList& items, SettingKey key);
    // A spin box over the key's range in the settings table.
    QSpinBox* addSpin(int ctrlId, SettingKey key);
    // A drop-down list whose entries carry the values (commands) as item data.
    QComboBox* addDataCombo(int ctrlId, const std::vector<std::pair<QString, int>>& items, SettingKey key);
    // Radio buttons whose ids in the group are the key's values.
    void bindRadios(QButtonGroup* group, SettingKey key);
    static void setCtrlId(QWidget* w, int id);
    // A stored text for display: UTF-8, or the legacy Chinese encoding when the bytes are not UTF-8.
    static QString storedText(const std::string& bytes);

  private:
    struct Binding {
        SettingKey key;
        QCheckBox* check = nullptr;
        QLineEdit* text = nullptr;
        QButtonGroup* radios = nullptr;
        QComboBox* combo = nullptr;
        QSpinBox* spin = nullptr;
        bool byData = false;
        // What the control showed after load: OK writes a key only when its control differs from this,
        // so a value the control cannot show (or shows rounded) stays as stored.
        QVariant shown;
    };
    static QVariant controlValue(const Binding& b);
    std::vector<Binding> bindings_;
};

} // namespace tarnel
