#pragma once

#include "app/qt/OptionsPage.h"

#include <functional>
#include <string>

class QLabel;
class QLineEdit;

namespace tarnel {

// The options page of the status pane: its format, a legend of the letters A to U, and what the pane would
// show with the format as typed.
class CStatusBarProp : public OptionsPage {
    Q_OBJECT
  public:
    using Preview = std::function<std::string(const std::string& format)>;

    explicit CStatusBarProp(Preview preview, QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("状态栏"); }
    const char* languageSection() const override { return "DialogStatusBarProp"; }
    void load(const SettingsStore& s) override;

  private:
    void showPreview();

    Preview preview_;
    QLineEdit* format_ = nullptr;
    QLabel* shown_ = nullptr;
};

} // namespace tarnel
