#pragma once
#include "lists/ProxyLists.h"

#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarnel {

// The proxy lists edited on a copy: the groups on the left, the chosen group's proxies on the right, the
// proxy-server switch and the page's web-proxy switch, and the server group's bypass list. OK hands back the
// copy and the choices; Cancel changes nothing.
class DialogProxy : public QDialog {
    Q_OBJECT
  public:
    struct Choices {
        bool serverOn = false;
        bool pageWebProxyOn = false;
        std::string server;      // the chosen proxy server's address
        std::string webTemplate; // the chosen web or translation proxy
    };
    DialogProxy(ProxyLists lists, Choices choices, bool hasPage, QWidget* parent = nullptr);

    const ProxyLists& lists() const { return lists_; }
    Choices choices() const;
    // The bypass list to use with the chosen server: that of the group it came from.
    std::string serverBypass() const;

  private:
    ProxyCategory* current();
    void showCategories(int select);
    void showEntries();
    void entryPicked();
    void insertCategory();
    void deleteCategory();
    void moveCategory(int step);
    void insertEntry();
    void editEntry();
    void deleteEntry();
    void moveEntry(int step);
    void renamed(QTreeWidgetItem* item, int column);
    // The item dialog: false when cancelled.
    bool askEntry(ProxyEntry& entry);

    ProxyLists lists_;
    Choices choices_;
    int serverCategory_ = 2;
    QListWidget* categories_ = nullptr;
    QTreeWidget* entries_ = nullptr;
    QCheckBox* serverOn_ = nullptr;
    QCheckBox* webOn_ = nullptr;
    QLineEdit* bypass_ = nullptr;
    bool filling_ = false;
};

} // namespace tarnel
