#pragma once
#include "app/qt/OptionsPage.h"

namespace tarnel {

// Options for the questions asked before exiting, closing pages and visiting doubtful addresses.
class ConfirmProp : public OptionsPage {
    Q_OBJECT
  public:
    explicit ConfirmProp(QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("确认"); }
    const char* languageSection() const override { return "DialogConfirmProp"; }
};

} // namespace tarnel
