#pragma once
#include "app/qt/OptionsPage.h"

namespace tarnel {

// Options for page windows: where new ones go, which come to the front, opening many at once.
class WindowProp : public OptionsPage {
    Q_OBJECT
  public:
    explicit WindowProp(QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("窗口"); }
    const char* languageSection() const override { return "DialogWindowProp"; }
};

} // namespace tarnel
