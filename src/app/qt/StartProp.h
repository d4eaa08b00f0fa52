#pragma once
#include "app/qt/OptionsPage.h"

class QLineEdit;

namespace tarnel {

class Registry;

// The start page of the options: what opens at start, and what is cleared at exit.
class StartProp : public OptionsPage {
    Q_OBJECT
  public:
    // The home page is the system browser's start page, kept in the registry.
    explicit StartProp(Registry& registry, QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("启动"); }
    const char* languageSection() const override { return "DialogStartProp"; }
    void commitExtra() override;
    QLineEdit* homePageEdit() const { return homePage_; }

  private:
    Registry& registry_;
    QLineEdit* homePage_ = nullptr;
};

} // namespace tarnel
