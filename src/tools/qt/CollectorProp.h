#pragma once
#include "app/qt/OptionsPage.h"

namespace tarnel {

// The collector's options page: the time stamp, where new entries go, which output lines are kept and
// whether the output page is emptied at exit.
class CCollectorProp : public OptionsPage {
    Q_OBJECT
  public:
    explicit CCollectorProp(QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("收集器"); }
    const char* languageSection() const override { return "DialogCollectorProp"; }
};

} // namespace tarnel
