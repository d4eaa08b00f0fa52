#pragma once
#include "app/qt/OptionsPage.h"

namespace tarnel {

// The saving options page: the format of automatic saving and how its folders and names are made.
class CSaveProp : public OptionsPage {
    Q_OBJECT
  public:
    explicit CSaveProp(QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("保存"); }
    const char* languageSection() const override { return "DialogSaveProp"; }
};

} // namespace tarnel
