#pragma once
#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QListWidget;

namespace tarnel {

// "选择界面语言": the built-in Chinese texts and each language file of the language folder. Shown in its own
// texts whatever language is active, so a user can always find the way back.
class DialogLanguage : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kListId = 1040;

    // files: the names of the language folder's files; current: the stored choice ("" for the built-in
    // texts).
    DialogLanguage(const std::vector<std::string>& files, const std::string& current,
                   QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }
    // The choice of the selected row: "" for the built-in texts, else a file name.
    std::string choice() const;

  private:
    QListWidget* list_ = nullptr;
};

} // namespace tarnel
