#pragma once
#include "frame/qt/Feature.h"
#include "tools/LinkList.h"

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QTreeWidget;

namespace tarnel {

class CChildFrame;
class FrameServices;

// The link list: a floating tool window of the main frame listing the links of the active page, with a
// filter, ticks in bulk, and open / remove / copy of the ticked rows. It lives, hidden or shown, as long as
// the frame; its rectangle is kept in the settings when it closes.
class LinkListWindow : public QWidget {
    Q_OBJECT
  public:
    explicit LinkListWindow(FrameServices& frame);

    // Shows the window (placing it from the settings the first time) and collects the links of `page`.
    void showFor(CChildFrame& page);
    // Fills the list from a flat [text, address, ...] list.
    void setLinks(const std::vector<std::string>& flat);

    const LinkList& model() const { return model_; }
    QTreeWidget* list() const { return list_; }
    QLineEdit* filterEdit() const { return filter_; }
    QComboBox* addressFilter() const { return addressFilter_; }

    // Enter in the name filter: rows whose text holds it. Enter in (or a choice from) the address filter:
    // rows whose address holds it.
    void applyFilter();
    void applyAddressFilter();
    // "查看": the first selected row's address in a dialog.
    void viewSelected();
    void tickMatching();
    void openTicked();
    void removeTicked();
    void copyAddresses();

    // The script run in the page's isolated world: [text1, href1, text2, href2, ...] of its anchors.
    static const char* collectScript();

  signals:
    void linksChanged();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void place();
    void storePlacement();
    void fill();
    std::optional<std::size_t> selectedRow() const;
    void openRow(std::size_t row);
    template <class Fn> void changeTicks(Fn fn);

    FrameServices& frame_;
    LinkList model_;
    QLineEdit* filter_ = nullptr;
    QComboBox* addressFilter_ = nullptr;
    QTreeWidget* list_ = nullptr;
    bool placed_ = false;
};

// Binds the link list command of the main frame; it opens the window on the active page.
// The link list as a feature of the frame: its command opens the window for the active page.
class LinkListFeature : public Feature {
  public:
    explicit LinkListFeature(FrameServices& frame) : frame_(frame) {}
    void bindCommands(CommandDispatcher& commands) override;

  private:
    FrameServices& frame_;
};

} // namespace tarnel
