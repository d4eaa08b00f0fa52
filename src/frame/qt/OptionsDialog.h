#pragma once
#include "app/qt/OptionsPage.h"

#include <QDialog>
#include <vector>

class QListWidget;
class QStackedWidget;

namespace tarnel {

class CTarnelApp;

// "Tarnel 选项": the page list on the left, the chosen page on the right. OK writes the keys that changed.
class OptionsDialog : public QDialog {
    Q_OBJECT
  public:
    OptionsDialog(CTarnelApp& app, QWidget* parent = nullptr);
    void addPage(OptionsPage* page);
    OptionsPage* page(int i) const { return pages_.at(static_cast<size_t>(i)); }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    void showPage(int i);
    void accept() override;

  private:
    CTarnelApp& app_;
    QListWidget* list_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    std::vector<OptionsPage*> pages_;
};

} // namespace tarnel
