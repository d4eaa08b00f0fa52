#pragma once
#include <QDialog>
#include <array>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarnel {

// "添加到收藏夹": the name, address and folder of a new favorite, an optional download-control scheme of its
// own and a command to run once the page has loaded.
class DialogAddToFav : public QDialog {
    Q_OBJECT
  public:
    struct Choice {
        std::string name; // already made a file name
        std::string url;
        int folder = 0;    // index into the folders offered
        int property = -1; // -1: the program's flags
        int autoRunCmd = 0;
    };
    // folders: the folders offered, by their shown names; with one only, it is shown and cannot be changed.
    DialogAddToFav(const std::string& title, const std::string& url, const std::vector<QString>& folders,
                   int folder, int pageFlags, const std::vector<int>& commands, QWidget* parent = nullptr);

    Choice choice() const;

  private:
    void updateState();

    QLineEdit* name_ = nullptr;
    QLineEdit* address_ = nullptr;
    QComboBox* folder_ = nullptr;
    QCheckBox* ownScheme_ = nullptr;
    std::array<QCheckBox*, 6> boxes_{};
    QComboBox* command_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace tarnel
