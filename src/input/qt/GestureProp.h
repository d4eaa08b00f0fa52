#pragma once

#include "app/qt/OptionsPage.h"
#include "input/GestureTable.h"

#include <array>

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarnel {

class GestureFeature;

// The options page of the mouse: the six button actions in fixed rows, then the gestures in table order,
// each with its command; gestures are built with the direction buttons and shown in the language's
// direction texts, kept as letters.
class CGestureProp : public OptionsPage {
    Q_OBJECT
  public:
    static constexpr int kFixedRows = 6;

    explicit CGestureProp(GestureFeature& feature, QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("鼠标"); }
    const char* languageSection() const override { return "DialogMouseProp"; }
    void load(const SettingsStore& s) override;
    void apply(SettingsStore& s) override;
    void commitExtra() override;

    // The gestures as the list holds them now.
    GestureTable editedTable() const;

  private:
    void rowSelected();
    void newGesture();
    void addStroke(int letterIndex);
    void removeStroke();
    void insertRow();
    void deleteRow();
    void moveRow(int step);
    QTreeWidgetItem* appendRow(const QString& name, int command);
    void setRowCommand(QTreeWidgetItem* row, int command);
    bool onFixedRow() const { return remembered_ >= 0 && remembered_ < kFixedRows; }

    GestureFeature& feature_;
    std::array<std::string, 4> directions_;
    QTreeWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* command_ = nullptr;
    int remembered_ = -1;
};

} // namespace tarnel
