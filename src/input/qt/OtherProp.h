#pragma once

#include "app/qt/OptionsPage.h"
#include "input/KeyChord.h"

class QKeySequenceEdit;

namespace tarnel {

class KeyboardFeature;

// The options page of the show/hide hot key (changed at once with "更新") and of the key set.
class COtherProp : public OptionsPage {
    Q_OBJECT
  public:
    COtherProp(KeyboardFeature& keyboard, bool hotKeysSupported, QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("其他"); }
    const char* languageSection() const override { return "DialogOtherProp"; }
    void load(const SettingsStore& s) override;

  private:
    void updateHotKey();
    void showChord(keys::KeyChord chord);

    KeyboardFeature& keyboard_;
    QKeySequenceEdit* hotKey_ = nullptr;
    keys::KeyChord shown_;
};

} // namespace tarnel
