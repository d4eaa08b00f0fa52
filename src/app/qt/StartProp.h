#pragma once
#include "app/qt/OptionsPage.h"

namespace tarnel {

// The start page of the options: what opens at start, and what is cleared at exit.
class StartProp : public OptionsPage {
    Q_OBJECT
  public:
    explicit StartProp(QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("启动"); }
    const char* languageSection() const override { return "DialogStartProp"; }
};

} // namespace tarnel
