#pragma once
#include <QTabBar>
#include <functional>

namespace tarnel {

// One tab per page window, in page order. The page window rules decide everything; this strip only shows
// their decisions and reports clicks. Selection made by the program never comes back as a click.
class PageTabStrip : public QTabBar {
    Q_OBJECT
  public:
    explicit PageTabStrip(QWidget* parent = nullptr);

    void insertPageTab(int index, quint64 page, const QString& text);
    void selectQuietly(int index);
    void setPageTabText(int index, const QString& text);
    void setStateIcon(int index, int icon);
    quint64 pageAt(int index) const;

  signals:
    void tabChosen(int index);
    void closeRequested(int index);
};

} // namespace tarnel
