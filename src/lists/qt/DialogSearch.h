#pragma once
#include "lists/SearchEngineList.h"

#include <QDialog>
#include <filesystem>
#include <vector>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarnel {

// The engine dialog: one ticked or unticked row per engine (name, addresses, icon), with insert, update,
// delete, move and empty. Confirming first updates the selected row, then hands the rows back in order.
class DialogSearch : public QDialog {
    Q_OBJECT
  public:
    DialogSearch(const SearchEngineList& engines, std::filesystem::path programFolder, QWidget* parent);

    std::vector<SearchEngine> engines() const;

    void accept() override;

  private:
    void rowChanged();
    void insertRow();
    // Returns false when the fields were refused.
    bool updateRow();
    void removeRow();
    void moveRow(int step);
    void emptyFields();
    void chooseIcon();
    // Neither placeholder in the address (a separator needs none): says so and refuses.
    bool placeholderMissing(const QString& name, const QString& path);
    QTreeWidgetItem* makeRow(const SearchEngine& e);

    std::filesystem::path programFolder_;
    QTreeWidget* list_;
    QLineEdit* name_;
    QLineEdit* icon_;
    QLineEdit* path_;
};

} // namespace tarnel
