#pragma once
#include "tools/ToolList.h"

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarnel {

// "设置扩展工具栏": edits a copy of the tool list; the rows' check boxes are the run marks.
class DialogExternal : public QDialog {
    Q_OBJECT
  public:
    DialogExternal(std::vector<ExternalTool> tools, QWidget* parent);

    // The list as confirmed (after OK).
    const std::vector<ExternalTool>& tools() const { return tools_; }
    // Adds the plug-ins below folder (at most 250), as the import button does after its folder dialog.
    int importPlugins(const QString& folder);

    void accept() override;
    // Who opens a row's command as an address when the row is double-clicked.
    void setOpener(std::function<void(const QString& address)> opener) { opener_ = std::move(opener); }

  private:
    ExternalTool fromFields() const;
    void fillFields(const ExternalTool& tool);
    void fillFromFile(const QString& file);
    bool insert();
    void update();
    void remove();
    void clearFields();
    void move(int by);
    void showRow(int row);
    void addRow(const ExternalTool& tool);
    void setRow(QTreeWidgetItem* item, const ExternalTool& tool);
    int selectedRow() const;

    std::function<void(const QString& address)> opener_;

    std::vector<ExternalTool> tools_;
    QTreeWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* command_ = nullptr;
    QLineEdit* parameters_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QCheckBox* run_ = nullptr;
    QCheckBox* autoStart_ = nullptr;
    QCheckBox* autoClose_ = nullptr;
};

} // namespace tarnel
