#pragma once
#include "app/qt/OptionsPage.h"

class QCheckBox;

namespace tarnel {

class FilterController;
class FilterListEditor;

// Options page of the page content filter: its switch, the URL list and its exceptions, and the text that
// replaces filtered elements.
class CUrlFilterProp : public OptionsPage {
    Q_OBJECT
  public:
    CUrlFilterProp(FilterController& filters, QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("页面内容过滤"); }
    const char* languageSection() const override { return "DialogContentFilter"; }
    void load(const SettingsStore& s) override;
    void commitExtra() override;

    FilterListEditor* filterEditor() const { return filter_; }
    FilterListEditor* exceptionEditor() const { return exceptions_; }

  private:
    FilterController& filters_;
    QCheckBox* use_ = nullptr;
    FilterListEditor* filter_ = nullptr;
    FilterListEditor* exceptions_ = nullptr;
};

} // namespace tarnel
