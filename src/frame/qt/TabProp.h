#pragma once
#include "app/qt/OptionsPage.h"

namespace tarnel {

// Options for tabs: rows and widths, what they show, and what clicks on them do.
class TabProp : public OptionsPage {
    Q_OBJECT
  public:
    explicit TabProp(QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("标签"); }
    const char* languageSection() const override { return "DialogTabProp"; }
};

} // namespace tarnel
