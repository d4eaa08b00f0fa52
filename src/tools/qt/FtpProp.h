#pragma once
#include "app/qt/OptionsPage.h"

#include <filesystem>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarnel {

// Outside programs for addresses the browser does not fetch itself: the FTP program ("FtpOpen") and the
// download manager of "DownManager.ini" with the file types it takes.
class CFtpProp : public OptionsPage {
    Q_OBJECT
  public:
    CFtpProp(std::filesystem::path managerFile, QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("FTP, 下载管理器"); }
    const char* languageSection() const override { return "DialogFtpProp"; }
    void load(const SettingsStore& s) override;
    void commitExtra() override;

  private:
    std::filesystem::path managerFile_;
    QLineEdit* client_ = nullptr;
    QPushButton* choose_ = nullptr;
    QComboBox* manager_ = nullptr;
    QLineEdit* types_ = nullptr;
    int loadedIndex_ = 0;
    QString loadedTypes_;
};

} // namespace tarnel
