#pragma once

#include "input/DragActionTable.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <string>

class QMenu;
class QNetworkAccessManager;
class QWidget;

namespace tarnel {

class CChildFrame;
class CommandDispatcher;
class FrameServices;

// What the page reported about the element under the point where the left button went down.
struct PageHit {
    bool known = false;
    bool inSelection = false;
    std::string link;      // the link's address
    std::string linkTitle; // the link's text
    std::string image;     // the image's address
    std::string selection; // the selected text
};

// The last drag: what it carried and where it began. Every drop overwrites it; the drag commands act on it.
struct DragState {
    bool set = false;
    DragKind kind = DragKind::Text;
    std::string address; // the link's or the image's address, or the text
    std::string text;    // the link's title, or the text
    PageHit hit;         // what lay under the start point
    QPointer<CChildFrame> page;
    QPointer<QWidget> surface; // the engine widget the drag began on
    QPoint start;              // where, in that widget
};

// The drag commands (the drop actions and the items of the three drag menus): opening, searching,
// copying, editing and saving what the last drag carried.
class DragCommands : public QObject {
    Q_OBJECT
  public:
    explicit DragCommands(FrameServices& frame);

    void bindCommands(CommandDispatcher& commands);
    DragState& state() { return state_; }
    const DragState& state() const { return state_; }

    // The kind's pop-up menu at the pointer.
    void showMenu(DragKind kind);
    // The drop handed to the collector: an image is saved into the images folder, a link or text kept on
    // the collector's text page.
    void toCollector();

    // mode: 1 by the new-page setting, 2 in front, 4 behind, 9 on the other side.
    void openDraggedLink(const std::string& address, int mode);
    // foreground: in front, else by the new-page setting; flags: one-shot placement (8 the other side).
    void openDraggedText(const std::string& text, bool foreground, int flags = 0);

  signals:
    // An image the collector was handed is saved (or could not be): the file, empty on failure.
    void imageSaved(const QString& file);
    void textSaved(const QString& file);

  private:
    bool haveDrag() const { return state_.set; }
    bool isLink() const { return state_.set && state_.kind == DragKind::Link; }
    void search(const std::string& text, int engine = -1);
    void findInPage(const std::string& text);
    // Clicks the page where the drag began, the next link opening as mode says.
    void clickAtStart(int mode);
    void openInNewPage(const std::string& address, bool foreground, int flags);
    void editAndOpen(int promptId, const std::string& text);
    void openInSystemBrowser();
    void autoSaveText();
    void saveImage(const std::string& imageAddress);
    void writeImage(const QString& folder, const std::string& imageAddress, const QByteArray& bytes);
    void fillEngines(QMenu* menu);
    std::string activeAddress() const;

    FrameServices& frame_;
    DragState state_;
    QNetworkAccessManager* network_ = nullptr;
};

} // namespace tarnel
