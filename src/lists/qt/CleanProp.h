#pragma once
#include "app/qt/OptionsPage.h"

#include <functional>
#include <string>
#include <vector>

class QListWidget;

namespace tarnel {

// The options page "清除": the typed addresses and the search keywords as lists the user thins out or
// empties; OK gives each list back, in row order, to the one who keeps it.
class CCleanProp : public OptionsPage {
    Q_OBJECT
  public:
    struct List {
        std::function<std::vector<std::string>()> read;
        std::function<void(const std::vector<std::string>&)> write;
    };

    CCleanProp(List typedAddresses, List keywords, QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("清除"); }
    const char* languageSection() const override { return "DialogCleanProp"; }
    void commitExtra() override;

  private:
    QListWidget* addList(int groupId, const QString& title, int firstId, const List& source);

    List typed_;
    List keywords_;
    QListWidget* typedList_ = nullptr;
    QListWidget* keywordList_ = nullptr;
};

} // namespace tarnel
