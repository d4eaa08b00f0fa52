#pragma once
#include <QDialog>
#include <filesystem>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace tarnel {

// "自动分类保存": the file name of a page saved into a category, and the category (a folder below the
// sorted-save folder) chosen from the list, made new, renamed, or today's date. "自动保存" confirms with no
// category, so the page goes to the save folder.
class DialogSortSave : public QDialog {
    Q_OBJECT
  public:
    struct Names {
        QString byAddress; // the name part from the page's address
        QString byTitle;   // the name part from its title
        QString extension; // with its dot
    };
    DialogSortSave(const std::filesystem::path& sortedDir, const QString& remembered, const Names& names,
                   bool nameByTitle, bool showDialog, QWidget* parent = nullptr);

    // Empty for "自动保存".
    QString category() const { return category_; }
    // The name typed, cleaned of the characters a file name cannot hold.
    QString fileName() const;
    bool nameByTitle() const;
    bool showDialog() const;

  private:
    void fillFolders(const QString& select);
    QListWidgetItem* findFolder(const QString& name) const;
    void newFolder();
    void renameFolder();
    void openFolder();
    void dateFolder();
    void confirm(const QString& category);
    QString askName(const QString& start);

    std::filesystem::path sortedDir_;
    Names names_;
    QLineEdit* name_ = nullptr;
    QCheckBox* byTitle_ = nullptr;
    QCheckBox* show_ = nullptr;
    QListWidget* folders_ = nullptr;
    QString category_;
};

} // namespace tarnel
