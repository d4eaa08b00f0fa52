#pragma once
#include <QPointer>
#include <QToolBar>
#include <QVector>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QMimeData;
class QToolButton;

namespace tarnel {

class SearchEngineList;

// The search bar beside the address bar: the search box (the keywords used before in its list), the search
// button with the engine menu on its arrow, one button per engine with an icon, and the highlight and find
// buttons. It shows and reports; the search feature decides.
class SearchBar : public QToolBar {
    Q_OBJECT
  public:
    explicit SearchBar(QWidget* parent);

    QComboBox* box() const { return box_; }
    QString keyword() const;
    void setKeyword(const QString& text);
    // The list below the box, newest first; with withIcons each entry shows the keyword picture.
    void setHistory(const std::vector<std::string>& keywords, bool withIcons);
    // An engine button for every engine with an icon. An icon that cannot be read is reported through
    // iconMissing (the engine then gets no button).
    void setEngines(const SearchEngineList& engines,
                    const std::function<QString(const std::string&)>& iconPath,
                    const std::function<void(size_t)>& iconMissing);
    void setSearchMenu(QMenu* menu);
    // The box alone, or the box and the buttons.
    void setButtonsShown(bool shown);

  signals:
    // A button of the bar (a command id) was clicked.
    void commandClicked(int id);
    // Enter in the search box with the keys held.
    void enterPressed(Qt::KeyboardModifiers keys);
    // A text dropped on the bar: over the button of command id (0 elsewhere), with the keys held.
    void textDropped(const QString& text, int id, Qt::KeyboardModifiers keys);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // The plain text of a drop, else the first file's path.
    static QString droppedText(const QMimeData* mime);
    void drop(QDropEvent* event, int id);
    QAction* addCommandButton(int id, const QIcon& icon, const QString& tip, const QString& name);

    QComboBox* box_;
    QToolButton* search_ = nullptr;
    QAction* engineSeparator_ = nullptr;
    QAction* toolsSeparator_ = nullptr;
    QVector<QAction*> engineButtons_;
    QVector<QAction*> buttons_;
    bool buttonsShown_ = true;
};

} // namespace tarnel
