#pragma once
#include <QDockWidget>

class QFileSystemModel;
class QTreeView;

namespace tarnel {

class FrameServices;

// "文件夹": the side panel with the file system from the home folder; a click on a file opens it in a page
// (the active one, a new one with Ctrl held).
class FoldersPanel : public QDockWidget {
    Q_OBJECT
  public:
    static constexpr int kCaption = 781; // the panel's caption, which "ExpBar" stores
    explicit FoldersPanel(FrameServices& frame);

    QTreeView* view() const { return view_; }
    QFileSystemModel* model() const { return model_; }
    void openIndex(const QModelIndex& index, bool newWindow);

  private:
    FrameServices& frame_;
    QFileSystemModel* model_ = nullptr;
    QTreeView* view_ = nullptr;
};

} // namespace tarnel
