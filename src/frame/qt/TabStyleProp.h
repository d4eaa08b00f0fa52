#pragma once
#include "app/SettingsStore.h"
#include "app/qt/OptionsPage.h"

namespace tarnel {

class CTabBar;

// Options for the look of the tab bar: style, placement and colours, with a live preview.
class TabStyleProp : public OptionsPage {
    Q_OBJECT
  public:
    explicit TabStyleProp(QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("标签样式"); }
    const char* languageSection() const override { return "DialogTabStyleProp"; }
    void load(const SettingsStore& s) override;
    void apply(SettingsStore& s) override;

    // COLORREF (red in the low byte) to and from a colour; -1 stays "the system's colour".
    static QColor fromColorRef(int value);
    static int toColorRef(const QColor& c);

  private:
    void chooseColour(SettingKey key);
    void refreshPreview();

    SettingsStore preview_;
    CTabBar* bar_ = nullptr;
};

} // namespace tarnel
