#pragma once
#include "app/ProfilePaths.h"
#include "app/qt/OptionsPage.h"

class QCheckBox;
class QVBoxLayout;

namespace tarnel {

// The general page of the options: common switches, the folders, and starting with the desktop session.
class GeneralProp : public OptionsPage {
    Q_OBJECT
  public:
    explicit GeneralProp(ProfileLayout layout, QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("常规"); }
    const char* languageSection() const override { return "DialogGeneralProp"; }
    void commitExtra() override;

    // The desktop session's autostart entry for this program.
    static QString autostartFile();
    static bool autostartEnabled();
    static bool setAutostart(bool on, const QString& program);

  private:
    void addDefaultBrowserRow(QVBoxLayout* column);

    QCheckBox* autostart_ = nullptr;
    bool autostartWas_ = false;
};

} // namespace tarnel
