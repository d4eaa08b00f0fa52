#pragma once
#include <QDialog>
#include <functional>

class QCheckBox;
class QTreeWidget;

namespace tarnel {

class FormStore;

// "设置表单数据": the saved forms (one row per section of the form-data file) and the items of the chosen
// one, with its auto-submit switch, its fill password, editing and deleting, the master password and the
// switch that seals values. Every change but the sealing switch goes into the file at once.
class DialogFormData : public QDialog {
    Q_OBJECT
  public:
    struct Hooks {
        // Whether values are sealed now (the switch as stored, or a master password set).
        std::function<bool()> sealing;
        // Whether unsealed values in the older letter encoding are read as such.
        std::function<bool()> legacyLetters;
        // Sets (or with an empty text removes) the master password; false when it could not be kept.
        std::function<bool(const QString& password)> setMasterPassword;
        // Deletes all form data (the cleaning command).
        std::function<void()> deleteAll;
        // Opens an address in a page.
        std::function<void(const QString& url)> open;
    };

    DialogFormData(FormStore& store, bool encrypt, Hooks hooks, QWidget* parent = nullptr);

    bool encrypt() const;

  private:
    void fillSections(int select);
    void fillItems();
    QString currentSection() const;
    void deleteSection();
    void deleteAll();
    void editItem();
    void setFillPassword();
    void setMasterPassword();
    void openSection();

    FormStore& store_;
    Hooks hooks_;
    QTreeWidget* sections_ = nullptr;
    QTreeWidget* items_ = nullptr;
    QCheckBox* autoSubmit_ = nullptr;
    QCheckBox* encrypt_ = nullptr;
};

} // namespace tarnel
