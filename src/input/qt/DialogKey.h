#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;

namespace tarnel {

class CTarnelApp;

// "设置一键通": the texts of the function keys F2 … F12 and the browser-key switch.
class DialogKey : public QDialog {
    Q_OBJECT
  public:
    DialogKey(CTarnelApp& app, QWidget* parent = nullptr);
    void accept() override;
    // Puts an address in the address field, for the user to give it a key ("更新" or "追加网址").
    void proposeAddress(const QString& url);

  private:
    void keyChosen(int index);
    void rowChosen();
    void update();
    void append();
    int chosenRow() const;

    CTarnelApp& app_;
    QTreeWidget* list_ = nullptr;
    QComboBox* key_ = nullptr;
    QLineEdit* address_ = nullptr;
    QCheckBox* ieKeys_ = nullptr;
};

} // namespace tarnel
