#pragma once
#include "frame/TabLayout.h"
#include "frame/TabRules.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QToolButton;

class QPainter;

#include <functional>
#include <optional>
#include <vector>

namespace tarnel {

class SettingsStore;

// What a tab shows of its page: the page model answers it, the bar keeps no copy.
struct TabFace {
    QString text;    // already cut to "TabSize"
    QString toolTip; // the whole title
    int icon = tabicon::kPlain;
    bool protectedPage = false; // runs no click action and cannot be closed by its icon while inactive
    bool asleep = false;        // frozen or discarded: its icon is dimmed
};
using TabSource = std::function<TabFace(quint64 page)>;

// One tab per page window, in page order, drawn by the program itself so that tabs can wrap to several rows,
// take the configured colours and carry the state icons. The tab rules decide; this widget shows their
// decisions and reports what the user did. Selection made by the program never comes back as a click.
class CTabBar : public QWidget {
    Q_OBJECT
  public:
    // The tab a dragged tab would land on (a mark is drawn at its edge), -1 when none.
    int dropMarker() const { return dropMark_; }
    explicit CTabBar(const SettingsStore& settings, QWidget* parent = nullptr);

    // Re-reads style, rows, widths, colours and click settings, and lays the bar out again.
    void applySettings();

    // Where the tabs' texts, icons and protection come from.
    void setTabSource(TabSource source);
    void insertPageTab(int index, quint64 page);
    void removeTab(int index);
    void selectQuietly(int index);
    // The page's facts changed: the tab is drawn (and measured) again.
    void refreshTab(int index);
    // Reorders the display only; the page windows are the caller's business.
    void moveTab(int from, int to);

    quint64 pageAt(int index) const;
    int count() const { return static_cast<int>(tabs_.size()); }
    int currentIndex() const { return current_; }
    QString tabText(int index) const;
    QString tabToolTip(int index) const;
    int stateIcon(int index) const;
    // The icon drawn now: the pressed icon replaces the state icon while the pointer holds it.
    int shownIcon(int index) const;
    QRect tabRect(int index) const;
    int tabAt(const QPoint& pos) const;
    int rowCount() const { return rows_; }
    int bandHeight() const { return bandHeight_; }

    // The state icons 0 to 10 from the skin; an empty list, or a null image, draws the built-in one.
    void setStateIcons(std::vector<QPixmap> icons);
    const std::vector<QPixmap>& stateIcons() const { return stateIcons_; }
    // The program's own drawing of a state icon, at 16 pixels.
    static QPixmap builtInStateIcon(int icon, qreal dpr = 1.0);
    // Site icons (indexes above 10) come from the icon cache; without it a plain page mark is drawn.
    void setSiteIconProvider(std::function<QIcon(int)> provider);
    // "UseAlias" names dropped on the bar are looked up here.
    void setAliasLookup(AliasLookup lookup);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void tabChosen(int index);
    void closeRequested(int index);
    void tabMoved(int from, int to);
    void tabAction(int index, tarnel::TabClickAction action);
    void commandRequested(int commandId);
    void contextMenuRequested(int index, QPoint globalPos);
    void dropRequested(int tabIndexOrMinus1, QString url);
    void heightChanged();

  protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

  private:
    struct Tab {
        quint64 page = 0;
        bool pressed = false;  // the icon press shows the pressed icon on this tab
        int laidOutWidth = -1; // the natural width the last layout gave it; -1 with equal widths
    };
    struct Colours {
        QColor unselected;
        QColor selectedText;
        QColor unselectedText;
        QColor separator;
    };

    // `param` as in the layout rule: 0 rows only, 1 also "AutoTab" widths, 2 also forces the band height.
    void relayout(int param);
    // The row scrolled so the tab is in view (one row only).
    void scrollToTab(int index);
    void placeScrolledRow(bool multiLine);
    void scrollBy(int steps);
    int visibleRowWidth() const;
    int itemHeight() const;
    TabFace face(int index) const;
    int naturalWidth(const TabFace& face) const;
    bool validIndex(int index) const { return index >= 0 && index < count(); }
    bool protectedInactive(int index) const;
    bool onIcon(int index, const QPoint& pos) const;
    int xInTab(int index, const QPoint& pos) const;
    void endDrag();
    void paintDropMark(QPainter& p);
    void finishIconPress(TabMouseButton button, const QPoint& pos);
    void paintTab(QPainter& p, int index) const;
    void paintButton(QPainter& p, int index) const;
    void paintIconAndText(QPainter& p, int index, const QRect& r, const QColor& textColour) const;
    QPixmap iconPixmap(int icon) const;

    const SettingsStore& settings_;
    TabSource source_;
    std::vector<Tab> tabs_;
    int current_ = -1;

    // Settings as last applied.
    int style_ = kTabStyleFlat;
    bool tabsAbovePane_ = false;
    bool showDot_ = true;
    int clickClose_ = 0;
    Colours colours_;

    // Layout results.
    std::vector<TabRect> rects_;
    std::optional<int> fixedWidth_; // "AutoTab": every tab has this width, new ones included
    std::optional<int> lastRows_;
    int rows_ = 1;
    int bandHeight_ = 0;
    int rowsTop_ = 0; // y of the first row inside the band
    // One row wider than the bar: rects_ are shifted left by scroll_, and two arrows at the right end scroll.
    int scroll_ = 0;
    bool overflow_ = false;
    QToolButton* scrollLeft_ = nullptr;
    QToolButton* scrollRight_ = nullptr;

    // Mouse state.
    TabIconPress iconPress_;
    int dragSource_ = -1;
    // Where the dragged tab would land, marked while it moves; -1 when it would not move.
    int dropMark_ = -1;
    bool dragging_ = false;
    bool dragMoved_ = false;

    std::function<QIcon(int)> siteIcon_;
    std::vector<QPixmap> stateIcons_;
    AliasLookup alias_;
};

} // namespace tarnel
