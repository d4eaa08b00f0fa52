#pragma once

#include <QDialog>
#include <vector>

class QComboBox;
class QListWidget;
class QListWidgetItem;

namespace tarnel {

// The tool bar's customisation: the buttons it can hold on the left, the ones it holds on the right in
// their order (separators among them), and whether the buttons show their text.
class DialogCustomize : public QDialog {
    Q_OBJECT
  public:
    DialogCustomize(const std::vector<int>& buttons, bool textLabels, QWidget* parent = nullptr);

    std::vector<int> buttons() const;
    bool textLabels() const;

  private:
    void fill(const std::vector<int>& buttons);
    QListWidgetItem* makeItem(int id) const;
    void add();
    void remove();
    void move(int step);

    QListWidget* available_ = nullptr;
    QListWidget* current_ = nullptr;
    QComboBox* text_ = nullptr;
};

} // namespace tarnel
