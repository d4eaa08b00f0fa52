#pragma once

#include "app/qt/OptionsPage.h"

namespace tarnel {

// The options page of drags inside pages: the action of each kind (image, text, link) and direction,
// and whether a dragged link opens by clicking it.
class CMouseProp : public OptionsPage {
    Q_OBJECT
  public:
    explicit CMouseProp(QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("鼠标拖拽"); }
    const char* languageSection() const override { return "DialogMouseDragProp"; }
};

} // namespace tarnel
