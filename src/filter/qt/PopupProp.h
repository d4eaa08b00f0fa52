/*
 * Declares the popup filter options page. load, apply and commitExtra override OptionsPage, and
 * the editor and slider getters give outside code the page's widgets.
 */
#pragma once
#include "app/qt/OptionsPage.h"

class QCheckBox;
class QSlider;

namespace tarnel {

class FilterController;
class FilterListEditor;

// Options page of the popup filter: its switches, the popup list and its exceptions, and the popup bound.
class PopupProp : public OptionsPage {
    Q_OBJECT
  public:
    PopupProp(FilterController& filters, QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("弹出窗口过滤"); }
    static constexpr const char* kSection = "DialogPopupFilter";
    const char* languageSection() const override { return kSection; }
    void load(const SettingsStore& s) override;
    void apply(SettingsStore& s) override;
    void commitExtra() override;

    FilterListEditor* popupEditor() const { return popup_; }
    FilterListEditor* exceptionEditor() const { return exceptions_; }
    QSlider* boundSlider() const { return bound_; }

  private:
    void updateEnabled();

    // Held by reference, so the controller must outlive the page.
    FilterController& filters_;
    QCheckBox* killPop_ = nullptr;
    QCheckBox* autoWin_ = nullptr;
    QCheckBox* dupWin_ = nullptr;
    QCheckBox* listWin_ = nullptr;
    FilterListEditor* popup_ = nullptr;
    FilterListEditor* exceptions_ = nullptr;
    QSlider* bound_ = nullptr;
    // The slider value set by the last load; apply writes the setting only when the current value
    // differs from it.
    int boundShown_ = 0;
};

} // namespace tarnel
