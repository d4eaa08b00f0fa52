#pragma once
#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

class QCheckBox;
class QLineEdit;

namespace tarnel {

// An address to confirm for the popup list, with a few check boxes: the popup confirmation ("确认过滤自动弹
// 出窗口") and "添加到弹出窗口过滤器" use it with their own texts.
class PopupAddressDialog : public QDialog {
    Q_OBJECT
  public:
    struct Check {
        int ctrlId;
        QString text;
        bool checked;
    };
    struct Form {
        QString title;
        const char* languageSection;
        int labelId;
        QString label;
        std::vector<Check> checks;
    };
    struct Result {
        QString address;
        std::vector<bool> checks;
    };

    PopupAddressDialog(const Form& form, const QString& address, QWidget* parent = nullptr);
    Result result() const;

    static Form confirmForm();   // boxes: add to the list, do not ask again
    static Form addToListForm(); // box: close the page
    static std::optional<Result> ask(const Form& form, const QString& address, QWidget* parent);

  private:
    QLineEdit* address_ = nullptr;
    std::vector<QCheckBox*> checks_;
};

} // namespace tarnel
