#pragma once
#include "app/qt/OptionsPage.h"

#include <filesystem>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarnel {

// Outside programs: the FTP program ("FtpOpen"), the download manager of "DownManager.ini" with the file
// types it takes, the address book and the HTML editor.
class CFtpProp : public OptionsPage {
    Q_OBJECT
  public:
    CFtpProp(std::filesystem::path managerFile, QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("外部程序"); }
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
