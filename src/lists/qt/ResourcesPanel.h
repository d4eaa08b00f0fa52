#pragma once
#include <QDockWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace tarnel {

class FrameServices;

// "资源": the side panel with the active page's images, scripts, style sheets and media by their addresses,
// to open (a click), copy or save (through the downloads).
class ResourcesPanel : public QDockWidget {
    Q_OBJECT
  public:
    static constexpr int kCaption = 782; // the panel's caption, which "ExpBar" stores
    explicit ResourcesPanel(FrameServices& frame);

    QTreeWidget* tree() const { return tree_; }
    // Asks the active page for its resources again; the list fills when the page answers.
    void refresh();
    int listedCount() const;

  signals:
    void refreshed();

  private:
    void showMenu(const QPoint& pos);
    void save(const QString& url);

    FrameServices& frame_;
    QTreeWidget* tree_ = nullptr;
};

} // namespace tarnel
