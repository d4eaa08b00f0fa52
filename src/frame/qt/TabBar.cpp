/*
 * Draws and drives a custom tab bar that keeps only a page id and a few layout flags per tab. It
 * asks the TabSource callback for each tab's text, icon and flags whenever it paints or measures.
 * relayout feeds settings, tab widths and the previous row count to RecalcTabBar, stores the
 * resulting rectangles, scrolls a single overflowing row and adopts the new band height. Painting
 * covers the normal, flat and button styles with drawn or supplied icons. Mouse, wheel and drop
 * events pass through decision helpers and leave as signals, so every page change is left to the
 * listeners.
 */
#include "frame/qt/TabBar.h"

#include "app/SettingsStore.h"
#include "view/qt/LoadUrl.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace tarnel {

namespace {

constexpr int kIconSize = 16;
constexpr int kScrollButtonWidth = 16;
const QColor kDarkEdge(62, 63, 67);

// Colour settings hold 0x00BBGGRR with red in the low byte; -1 means the palette decides.
QColor settingColour(int value, const QColor& fallback) {
    if (value < 0)
        return fallback;
    // For example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

TabMouseButton buttonOf(Qt::MouseButton b) {
    if (b == Qt::RightButton)
        return TabMouseButton::Right;
    if (b == Qt::MiddleButton)
        return TabMouseButton::Middle;
    // Any other button, such as the side buttons, is treated as the left one.
    return TabMouseButton::Left;
}

// The state icons are simple drawings so that the bar needs no image files.
void drawStateIcon(QPainter& p, int icon) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1.5, 1.5, 13, 13);
    // Icons from kLoadStarted to kLoadLastPhase, inclusive, are the loading phases.
    if (icon >= tabicon::kLoadStarted && icon <= tabicon::kLoadLastPhase) {
        // Loading: a ring that fills a quarter more with every phase.
        p.setPen(QPen(QColor(170, 170, 170), 2));
        p.drawEllipse(box.adjusted(1, 1, -1, -1));
        p.setPen(QPen(QColor(30, 110, 220), 2.5));
        // Angles are in 1/16 degree. The start, 90*16, is the top, and a negative span runs
        // clockwise, so phase kLoadStarted+1 spans two quarters, half the ring.
        p.drawArc(box.adjusted(1, 1, -1, -1), 90 * 16, -(icon - tabicon::kLoadStarted + 1) * 90 * 16);
        return;
    }
    switch (icon) {
    case tabicon::kLocked: {
        p.setPen(QPen(QColor(90, 90, 90), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(4.5, 1.5, 7, 8), 0, 180 * 16);
        p.drawLine(QPointF(4.5, 5.5), QPointF(4.5, 7.5));
        p.drawLine(QPointF(11.5, 5.5), QPointF(11.5, 7.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 150, 30));
        p.drawRoundedRect(QRectF(2.5, 7, 11, 8), 1.5, 1.5);
        break;
    }
    case tabicon::kLoadedInactive:
    // The two cases share a tick on a disc and differ only in the disc's colour.
    case tabicon::kSaved: {
        p.setPen(Qt::NoPen);
        p.setBrush(icon == tabicon::kSaved ? QColor(40, 150, 70) : QColor(30, 110, 220));
        p.drawEllipse(box);
        p.setPen(QPen(Qt::white, 2));
        p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5.5)}));
        break;
    }
    case tabicon::kProtected: {
        QPainterPath shield;
        shield.moveTo(8, 1);
        shield.lineTo(14, 3.5);
        shield.cubicTo(14, 10, 11, 13, 8, 15);
        shield.cubicTo(5, 13, 2, 10, 2, 3.5);
        shield.closeSubpath();
        p.setPen(QPen(QColor(120, 60, 0), 1));
        p.setBrush(QColor(235, 140, 20));
        p.drawPath(shield);
        break;
    }
    case tabicon::kPressed: {
        p.setPen(QPen(QColor(120, 20, 20), 1));
        p.setBrush(QColor(210, 50, 50));
        p.drawRoundedRect(box, 2.5, 2.5);
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
        break;
    }
    case tabicon::kRead: {
        p.setPen(QPen(QColor(120, 120, 120), 2.2));
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4.5)}));
        break;
    }
    case tabicon::kMarked: {
        p.setPen(QPen(QColor(80, 80, 80), 1.4));
        p.drawLine(QPointF(3.5, 1.5), QPointF(3.5, 15));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 40, 40));
        p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(14, 5), QPointF(4, 9)}));
        break;
    }
    default: {
        // A site icon that the cache could not supply: a plain page.
        p.setPen(QPen(QColor(110, 110, 110), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        break;
    }
    }
}

} // namespace

CTabBar::CTabBar(const SettingsStore& settings, QWidget* parent) : QWidget(parent), settings_(settings) {
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applySettings();
}

void CTabBar::applySettings() {
    // An out-of-range style is clamped to the nearest end, so a stored value above
    // kTabStyleButtons draws buttons.
    style_ = std::clamp(settings_.integer(SettingKey::TabStyle), kTabStyleNormal, kTabStyleButtons);
    // Any non-zero TabPos places the tabs above the pages.
    tabsAbovePane_ = settings_.integer(SettingKey::TabPos) != 0;
    showDot_ = settings_.flag(SettingKey::ShowDot);
    clickClose_ = settings_.integer(SettingKey::ClickClose);
    const QPalette& pal = palette();
    // The system has no separate colour for inactive tabs; a shade of the face keeps them apart.
    colours_.unselected =
        settingColour(settings_.integer(SettingKey::UnSelColor), pal.color(QPalette::Window).darker(112));
    colours_.selectedText =
        settingColour(settings_.integer(SettingKey::SelFontColor), pal.color(QPalette::WindowText));
    colours_.unselectedText =
        settingColour(settings_.integer(SettingKey::UnSelFontColor), pal.color(QPalette::WindowText));
    colours_.separator = settingColour(settings_.integer(SettingKey::SepColor), pal.color(QPalette::Mid));
    // Forgetting the fixed width makes the next layout work it out again from the new settings and
    // font.
    fixedWidth_.reset();
    relayout(2);
    update();
}

void CTabBar::setTabSource(TabSource source) {
    source_ = std::move(source);
    relayout(0);
    update();
}

TabFace CTabBar::face(int index) const {
    // An invalid index, or no source yet, gives a default-constructed TabFace.
    if (!validIndex(index) || !source_)
        return {};
    return source_(tabs_[static_cast<std::size_t>(index)].page);
}

void CTabBar::insertPageTab(int index, quint64 page) {
    // Out-of-range indices are clamped, so a large index appends and a negative one prepends.
    index = std::clamp(index, 0, count());
    Tab tab;
    tab.page = page;
    tabs_.insert(tabs_.begin() + index, tab);
    // current_ follows its tab: inserting at or before it shifts it right (current 2, insert at 1
    // gives 3). A current_ of -1 stays -1.
    if (current_ >= index)
        ++current_;
    // An insert ends any drag that started before it.
    dragging_ = false;
    relayout(1);
    update();
}

void CTabBar::removeTab(int index) {
    if (!validIndex(index))
        return;
    tabs_.erase(tabs_.begin() + index);
    // Removing the current tab leaves none selected (-1) until a new selection comes; a current
    // tab after the removed one shifts left.
    if (current_ == index)
        current_ = -1;
    else if (current_ > index)
        --current_;
    // A pending icon press on the removed tab is cancelled, so its release cannot act on the tab
    // that takes over its index.
    if (iconPress_.active() && iconPress_.index() == index)
        iconPress_ = TabIconPress{};
    endDrag();
    relayout(1);
    update();
}

void CTabBar::selectQuietly(int index) {
    // Selects without emitting tabChosen; an invalid index clears the selection.
    current_ = validIndex(index) ? index : -1;
    // The page in front always has its tab in view.
    scrollToTab(current_);
    update();
}

void CTabBar::refreshTab(int index) {
    if (!validIndex(index))
        return;
    // Loading pages change their icons several times a second: only a tab sized to its text whose width
    // changed moves the others; any other change repaints that tab alone.
    const Tab& tab = tabs_[static_cast<std::size_t>(index)];
    // With a fixed width every tab is equally wide whatever its text, so only this tab needs
    // repainting. laidOutWidth holds the natural width measured at the last layout.
    if (fixedWidth_ || naturalWidth(face(index)) == tab.laidOutWidth) {
        update(tabRect(index));
        return;
    }
    relayout(0);
    update();
}

void CTabBar::moveTab(int from, int to) {
    // No destination means nothing moves and nothing is repainted.
    const std::optional<int> dest = TabDragDestination(from, to, count());
    if (!dest)
        return;
    // order lists old indices in their new sequence. The tabs are copied in that order, and
    // current_ is mapped the same way, so the selected page stays selected.
    const std::vector<int> order = MovedTabOrder(count(), from, *dest);
    std::vector<Tab> moved;
    moved.reserve(tabs_.size());
    for (int old : order)
        moved.push_back(tabs_[static_cast<std::size_t>(old)]);
    tabs_ = std::move(moved);
    if (current_ >= 0)
        current_ = IndexAfterMove(current_, from, *dest);
    relayout(0);
    update();
}

quint64 CTabBar::pageAt(int index) const {
    // 0 stands for no page at an invalid index.
    return validIndex(index) ? tabs_[static_cast<std::size_t>(index)].page : 0;
}

QString CTabBar::tabText(int index) const {
    return face(index).text;
}

QString CTabBar::tabToolTip(int index) const {
    const TabFace f = face(index);
    // An empty tooltip falls back to the tab's text.
    return f.toolTip.isEmpty() ? f.text : f.toolTip;
}

int CTabBar::stateIcon(int index) const {
    return face(index).icon;
}

int CTabBar::shownIcon(int index) const {
    if (!validIndex(index))
        return tabicon::kPlain;
    // While its icon is held down, a tab shows kPressed in place of its own icon.
    return tabs_[static_cast<std::size_t>(index)].pressed ? tabicon::kPressed : face(index).icon;
}

QRect CTabBar::tabRect(int index) const {
    // Bounds are checked against rects_, the last layout, not against tabs_.
    if (index < 0 || index >= static_cast<int>(rects_.size()))
        return {};
    const TabRect& r = rects_[static_cast<std::size_t>(index)];
    // Rectangles are stored relative to the top of the rows; rowsTop_ moves them into widget
    // coordinates, and tabAt subtracts it again.
    return QRect(r.x, rowsTop_ + r.y, r.width, r.height);
}

int CTabBar::tabAt(const QPoint& pos) const {
    return TabIndexAt(rects_, pos.x(), pos.y() - rowsTop_).value_or(-1);
}

void CTabBar::setSiteIconProvider(std::function<QIcon(int)> provider) {
    siteIcon_ = std::move(provider);
    update();
}

void CTabBar::setAliasLookup(AliasLookup lookup) {
    alias_ = std::move(lookup);
}

QSize CTabBar::sizeHint() const {
    int width = 0;
    for (const TabRect& r : rects_)
        width = std::max(width, r.x + r.width);
    // At least 300 pixels wide; the height is the band height the last layout chose.
    return {std::max(width, 300), bandHeight_};
}

QSize CTabBar::minimumSizeHint() const {
    return {0, bandHeight_};
}

// ---- Layout -------------------------------------------------------------------------------------------

int CTabBar::itemHeight() const {
    // Tabs are as tall as the bitmap-era default unless the font needs more.
    return std::max(kDefaultTabItemHeight, fontMetrics().height() + 4);
}

int CTabBar::naturalWidth(const TabFace& tab) const {
    // Only the part Utf8CutLength keeps within kMaxDrawnTabTextBytes is measured. A tab with an
    // icon gets NaturalTabWidth's icon allowance.
    const std::string text = tab.text.toStdString();
    const std::string_view drawn(text.data(), Utf8CutLength(text, kMaxDrawnTabTextBytes));
    return NaturalTabWidth(fontMetrics().horizontalAdvance(QString::fromUtf8(drawn.data(), drawn.size())),
                           tab.icon != tabicon::kPlain);
}

void CTabBar::relayout(int param) {
    TabBarRecalcInput in = TabBarRecalcInputFrom(settings_);
    in.style = style_;
    in.param = param;
    in.barWidth = width();
    // An empty bar passes an item height of 0 to the recalc.
    in.itemHeight = tabs_.empty() ? 0 : itemHeight();
    in.lastRows = lastRows_;
    // Readable: the tab's number and about four characters of its title beside the icon.
    const QFontMetrics metrics = fontMetrics();
    // With 12 tabs, this measures the label "12-" plus four copies of the same character, with the
    // icon allowance added.
    in.readableWidth = NaturalTabWidth(metrics.horizontalAdvance(QStringLiteral("%1-").arg(count())) +
                                           metrics.horizontalAdvance(QString(4, QChar(0x4E2D))),
                                       true);
    in.widths.reserve(tabs_.size());
    for (int i = 0; i < count(); ++i) {
        Tab& tab = tabs_[static_cast<std::size_t>(i)];
        // When automatic equal widths are already fixed, a tab records -1 and takes the fixed
        // width. Otherwise it records its natural width, which refreshTab compares against later.
        tab.laidOutWidth = in.autoTab && fixedWidth_ ? -1 : naturalWidth(face(i));
        in.widths.push_back(tab.laidOutWidth < 0 ? *fixedWidth_ : tab.laidOutWidth);
    }
    // Outside automatic widths, the fixed width is forgotten, so switching back works it out
    // again.
    if (!in.autoTab)
        fixedWidth_.reset();

    TabBarRecalc out = RecalcTabBar(in);
    // A width chosen by the recalc is kept for later layouts.
    if (out.newTabWidth) {
        fixedWidth_ = out.newTabWidth;
    } else if (in.autoTab && in.param != 0 && !fixedWidth_ && !tabs_.empty()) {
        // The first tab's natural width happened to match: the others still need the equal width.
        fixedWidth_ = AutoTabWidth(in.barWidth, count(), style_, EffectiveMinTabWidth(in), in.maxTabWidth);
        // Every tab takes the new width, and the recalc runs again with it.
        std::fill(in.widths.begin(), in.widths.end(), *fixedWidth_);
        out = RecalcTabBar(in);
    }
    // The previous row count is remembered and fed into the next recalc.
    rects_ = std::move(out.layout.tabs);
    rows_ = out.rows;
    lastRows_ = out.rows;
    placeScrolledRow(in.multiLine);

    // TabBandHeight for one row, minus the item height, gives the frame around the row. With no
    // tabs, kDefaultTabItemHeight is used for the item.
    const int item = in.itemHeight > 0 ? in.itemHeight : kDefaultTabItemHeight;
    const int frame = TabBandHeight(item, 1, style_) - item;
    // Tabs below the pages keep their frame above them (towards the pages); tabs above keep a hair of it.
    rowsTop_ = tabsAbovePane_ ? std::min(frame, 2) : frame;
    // The fixed height changes only when the recalc returns a different band height; heightChanged
    // is emitted after it is applied.
    if (out.bandHeight && *out.bandHeight != bandHeight_) {
        bandHeight_ = *out.bandHeight;
        setFixedHeight(bandHeight_);
        updateGeometry();
        emit heightChanged();
    }
}

int CTabBar::visibleRowWidth() const {
    // The two arrows take 2 × 16 pixels at the right, but only while the row overflows.
    return std::max(0, width() - (overflow_ ? 2 * kScrollButtonWidth : 0));
}

void CTabBar::placeScrolledRow(bool multiLine) {
    const int rowWidth = rects_.empty() ? 0 : rects_.back().x + rects_.back().width;
    // Only a single-row layout wider than the widget overflows; a multi-line layout wraps instead.
    overflow_ = !multiLine && rowWidth > width();
    // The arrow buttons are made once, on the first layout, and kept.
    if (!scrollLeft_) {
        scrollLeft_ = new QToolButton(this);
        scrollRight_ = new QToolButton(this);
        scrollLeft_->setArrowType(Qt::LeftArrow);
        scrollRight_->setArrowType(Qt::RightArrow);
        for (QToolButton* b : {scrollLeft_, scrollRight_}) {
            b->setAutoRaise(true);
            // Auto-repeat keeps the row scrolling while an arrow is held.
            b->setAutoRepeat(true);
            b->setAutoFillBackground(true);
            b->setFocusPolicy(Qt::NoFocus);
        }
        connect(scrollLeft_, &QToolButton::clicked, this, [this] { scrollBy(-1); });
        connect(scrollRight_, &QToolButton::clicked, this, [this] { scrollBy(1); });
    }
    // Without overflow the scroll resets to 0; with it, ClampTabScroll keeps the offset within the
    // row.
    scroll_ = overflow_ ? ClampTabScroll(scroll_, rowWidth, visibleRowWidth()) : 0;
    // Rectangles are shifted left by the offset, so every later paint and hit test sees on-screen
    // positions.
    for (TabRect& r : rects_)
        r.x -= scroll_;
    const int h = rects_.empty() ? height() : rects_.front().height;
    scrollLeft_->setGeometry(width() - 2 * kScrollButtonWidth, rowsTop_, kScrollButtonWidth, h);
    scrollRight_->setGeometry(width() - kScrollButtonWidth, rowsTop_, kScrollButtonWidth, h);
    scrollLeft_->setVisible(overflow_);
    scrollRight_->setVisible(overflow_);
    scrollLeft_->setEnabled(scroll_ > 0);
    // With a 900-pixel row and 368 visible pixels, the right arrow stays enabled until scroll_
    // reaches 532.
    scrollRight_->setEnabled(overflow_ && scroll_ < rowWidth - visibleRowWidth());
}

void CTabBar::scrollBy(int steps) {
    if (!overflow_ || rects_.empty())
        return;
    // One tab's width a step, so the row moves by whole tabs.
    scroll_ += steps * std::max(1, rects_.front().width);
    relayout(0);
    update();
}

void CTabBar::scrollToTab(int index) {
    if (!overflow_ || !validIndex(index) || index >= static_cast<int>(rects_.size()))
        return;
    const TabRect& r = rects_[static_cast<std::size_t>(index)];
    // rects_ are already shifted, so scroll_ is added back to get the tab's position in the whole
    // row.
    const int wanted = ScrollToShowTab(scroll_, r.x + scroll_, r.x + scroll_ + r.width, visibleRowWidth());
    if (wanted == scroll_)
        return;
    scroll_ = wanted;
    relayout(0);
    update();
}

void CTabBar::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Row count, overflow and any automatic width depend on the width, so every resize lays the
    // bar out again.
    relayout(1);
}

void CTabBar::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Font or palette changes re-read the settings, which also recomputes the palette-based
    // colours and the layout.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange)
        applySettings();
}

// ---- Painting -----------------------------------------------------------------------------------------

QPixmap CTabBar::iconPixmap(int icon) const {
    const qreal dpr = devicePixelRatioF();
    // A site icon comes from the provider first; a null icon falls through to the state icons.
    if (icon >= tabicon::kFirstSiteIcon && siteIcon_) {
        const QIcon site = siteIcon_(icon);
        if (!site.isNull())
            return site.pixmap(QSize(kIconSize, kIconSize), dpr);
    }
    // Next comes a supplied state pixmap at that index, and otherwise the drawn one.
    if (icon >= 0 && static_cast<std::size_t>(icon) < stateIcons_.size() && !stateIcons_[icon].isNull())
        return stateIcons_[icon];
    return builtInStateIcon(icon, dpr);
}

QPixmap CTabBar::builtInStateIcon(int icon, qreal dpr) {
    // Sized in device pixels and tagged with the ratio, so it stays 16 logical pixels and is still
    // sharp on high-density screens.
    QPixmap pm(QSize(kIconSize, kIconSize) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    drawStateIcon(p, icon);
    return pm;
}

void CTabBar::setStateIcons(std::vector<QPixmap> icons) {
    stateIcons_ = std::move(icons);
    update();
}

void CTabBar::paintIconAndText(QPainter& p, int index, const QRect& r, const QColor& textColour) const {
    const TabFace tab = face(index);
    const int icon = shownIcon(index);
    const int iconLeft = r.left() + kTabIconLeft;
    int textLeft = iconLeft;
    if (icon != tabicon::kPlain) {
        const qreal opacity = p.opacity();
        // A sleeping page's icon is drawn at 35% of the current opacity, which is restored
        // straight after.
        if (tab.asleep)
            p.setOpacity(opacity * 0.35);
        p.drawPixmap(iconLeft, r.top() + (r.height() - kIconSize) / 2, iconPixmap(icon));
        p.setOpacity(opacity);
        textLeft = iconLeft + kTabTextGap;
    }
    // The text runs from after the icon (or from its place) to kTabTextRight before the right
    // edge; a tab too narrow for that shows no text.
    const QRect textRect(textLeft, r.top(), r.right() + 1 - kTabTextRight - textLeft, r.height());
    if (textRect.width() <= 0)
        return;
    const QFontMetrics fm = fontMetrics();
    const std::string elided =
        ElideTabText(tab.text.toStdString(), textRect.width(), showDot_, [&fm](std::string_view s) {
            return fm.horizontalAdvance(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
        });
    p.save();
    // The clip stops a long line from spilling into the next tab.
    p.setClipRect(textRect);
    p.setPen(textColour);
    // Prefix characters stay as they are: no mnemonic handling.
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QString::fromStdString(elided));
    p.restore();
}

void CTabBar::paintTab(QPainter& p, int index) const {
    const QRect r = tabRect(index);
    const bool selected = index == current_;
    // Unselected tabs fill with the inactive colour, the selected one with the window face.
    p.fillRect(r, selected ? palette().color(QPalette::Window) : colours_.unselected);
    if (!selected) {
        // A short separator at the right edge; a selected neighbour paints over it.
        p.setPen(colours_.separator);
        p.drawLine(r.right(), r.top() + 4, r.right(), r.bottom() - 4);
    } else {
        p.setPen(Qt::white);
        // The selected tab gets a light left edge and a dark right edge, plus a light top above
        // the pages or a dark bottom below them.
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(kDarkEdge);
        p.drawLine(r.topRight(), r.bottomRight());
        if (tabsAbovePane_) {
            p.setPen(Qt::white);
            p.drawLine(r.topLeft(), r.topRight());
        } else {
            p.setPen(kDarkEdge);
            p.drawLine(r.bottomLeft(), r.bottomRight());
        }
    }
    paintIconAndText(p, index, r, selected ? colours_.selectedText : colours_.unselectedText);
}

void CTabBar::paintButton(QPainter& p, int index) const {
    // Buttons are inset one pixel on each side so that neighbours do not touch.
    const QRect r = tabRect(index).adjusted(1, 0, -1, 0);
    const bool selected = index == current_;
    if (selected) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = r;
        // Sunken and On make the style draw the selected button as pressed in.
        opt.state |= QStyle::State_Sunken | QStyle::State_On;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, &p, this);
    } else {
        p.setPen(colours_.separator);
        // The separator sits in the gap just right of the inset button.
        p.drawLine(r.right() + 1, r.top() + 3, r.right() + 1, r.bottom() - 3);
    }
    paintIconAndText(p, index, r, selected ? colours_.selectedText : colours_.unselectedText);
}

void CTabBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect all = rect();
    // The button style draws no edge line along the pages and returns before the tab loop.
    if (style_ == kTabStyleButtons) {
        p.fillRect(all, palette().color(QPalette::Window));
        if (overflow_)
            p.setClipRect(QRect(0, 0, visibleRowWidth(), height()));
        for (int i = 0; i < count(); ++i)
            paintButton(p, i);
        return;
    }
    // Flat tabs sit on the inactive colour; normal tabs on the face colour.
    p.fillRect(all, style_ == kTabStyleFlat ? colours_.unselected : palette().color(QPalette::Window));
    // The line along the side that faces the pages.
    if (tabsAbovePane_) {
        p.setPen(style_ == kTabStyleFlat ? QColor(Qt::white) : kDarkEdge);
        p.drawLine(all.bottomLeft(), all.bottomRight());
    } else {
        p.setPen(style_ == kTabStyleFlat ? QColor(Qt::black) : kDarkEdge);
        p.drawLine(all.topLeft(), all.topRight());
    }
    // A scrolled row ends where its arrows begin.
    if (overflow_)
        p.setClipRect(QRect(0, 0, visibleRowWidth(), height()));
    // The selected tab last, so that its edges lie over its neighbours' separators.
    for (int i = count() - 1; i >= 0; --i) {
        if (i != current_)
            paintTab(p, i);
    }
    if (validIndex(current_))
        paintTab(p, current_);
    // The drop mark comes last, over the tabs, and inside the same clip.
    paintDropMark(p);
}

void CTabBar::paintDropMark(QPainter& p) {
    if (!validIndex(dropMark_))
        return;
    // A bar on the side of the target tab where the dragged one will go.
    const QRect r = tabRect(dropMark_);
    // Moving right puts the bar on the target's right edge; moving left puts it on the left edge.
    const int x = dropMark_ > dragSource_ ? r.right() - 2 : r.left();
    p.fillRect(QRect(x, r.top(), 3, r.height()), palette().color(QPalette::Highlight));
}

// ---- Mouse --------------------------------------------------------------------------------------------

bool CTabBar::protectedInactive(int index) const {
    // Only an inactive protected page counts; the current page's protection does not change click
    // actions.
    return validIndex(index) && index != current_ && face(index).protectedPage;
}

int CTabBar::xInTab(int index, const QPoint& pos) const {
    return pos.x() - tabRect(index).x();
}

bool CTabBar::onIcon(int index, const QPoint& pos) const {
    if (tabAt(pos) != index)
        return false;
    const int x = xInTab(index, pos);
    // Only the first kTabIconHitWidth pixels of the tab count as its icon, and only while the
    // pointer is over that same tab.
    return x >= 0 && x < kTabIconHitWidth;
}

void CTabBar::endDrag() {
    // The drag cursor is set only once the mouse has moved, so it is reset only in that case.
    if (dragging_ && dragMoved_)
        unsetCursor();
    dragging_ = false;
    dragMoved_ = false;
    dragSource_ = -1;
    // Repaints only if a drop mark was showing.
    if (dropMark_ >= 0) {
        dropMark_ = -1;
        update();
    }
}

void CTabBar::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const int index = tabAt(pos);
    const TabMouseButton button = buttonOf(e->button());
    if (index >= 0 && (button == TabMouseButton::Left || button == TabMouseButton::Right)) {
        // TabIconPress decides, from the button, the ClickClose setting, the position and the
        // tab's state, whether this press holds the icon. If it does, the tab shows pressed and
        // nothing else happens until the release.
        if (iconPress_.press(button, clickClose_, index, xInTab(index, pos), protectedInactive(index),
                             stateIcon(index))) {
            tabs_[static_cast<std::size_t>(index)].pressed = true;
            update(tabRect(index));
            e->accept();
            return;
        }
    }
    // A left press elsewhere arms a drag; the tab is chosen on release, not here.
    if (button == TabMouseButton::Left && index >= 0 &&
        LeftPressStartsDrag(xInTab(index, pos), clickClose_)) {
        dragging_ = true;
        dragMoved_ = false;
        dragSource_ = index;
    } else if (button == TabMouseButton::Middle && index >= 0) {
        // Middle presses act at once, through the action chosen for a middle press.
        const TabClickAction action =
            ActionForTabClick(TabMouseEvent::MiddleDown, protectedInactive(index), settings_);
        if (action != TabClickAction::None)
            emit tabAction(index, action);
    }
    e->accept();
}

void CTabBar::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    // While an icon is held, moves only update whether it still looks pressed: leaving the icon
    // pops it up, and coming back presses it again.
    if (iconPress_.active()) {
        const int index = iconPress_.index();
        if (const std::optional<int> shown = iconPress_.move(onIcon(index, pos));
            shown && validIndex(index)) {
            tabs_[static_cast<std::size_t>(index)].pressed = *shown == tabicon::kPressed;
            update(tabRect(index));
        }
        return;
    }
    // The drag continues only while the left button is down; the drop mark is repainted only when
    // its target changes.
    if (dragging_ && (e->buttons() & Qt::LeftButton)) {
        const int hovered = tabAt(pos);
        dragMoved_ = true;
        if (ShowsDragCursor(dragSource_, hovered >= 0 ? std::optional<int>(hovered) : std::nullopt))
            setCursor(Qt::DragMoveCursor);
        else
            unsetCursor();
        const std::optional<int> dest = TabDragDestination(
            dragSource_, hovered >= 0 ? std::optional<int>(hovered) : std::nullopt, count());
        const int mark = dest ? *dest : -1;
        if (mark != dropMark_) {
            dropMark_ = mark;
            update();
        }
    }
}

void CTabBar::finishIconPress(TabMouseButton button, const QPoint& pos) {
    const int index = iconPress_.index();
    const TabIconPress::Release r = iconPress_.release(button, onIcon(index, pos));
    // A release that does not complete a press changes nothing.
    if (!r.wasPressed)
        return;
    if (validIndex(r.index)) {
        tabs_[static_cast<std::size_t>(r.index)].pressed = false;
        update(tabRect(r.index));
    }
    // A completed press ends either in closing the page or in the tab menu at the pointer.
    if (r.closePage)
        emit closeRequested(r.index);
    else if (r.showTabMenu)
        emit contextMenuRequested(r.index, mapToGlobal(pos));
}

void CTabBar::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const TabMouseButton button = buttonOf(e->button());
    // An icon press owns the release, whatever the button.
    if (iconPress_.active()) {
        finishIconPress(button, pos);
        return;
    }
    const int index = tabAt(pos);
    if (button == TabMouseButton::Left && dragging_) {
        // endDrag clears dragSource_, so it is copied first.
        const int source = dragSource_;
        endDrag();
        const std::optional<int> dest =
            TabDragDestination(source, index >= 0 ? std::optional<int>(index) : std::nullopt, count());
        // moveTab runs first, so the bar already shows the new order when tabMoved is emitted.
        if (dest) {
            moveTab(source, *dest);
            emit tabMoved(source, *dest);
        } else if (index == source && index != current_) {
            // A plain click: the tab is chosen when the button comes up where it went down.
            current_ = index;
            update();
            emit tabChosen(index);
        }
        return;
    }
    // A right release without Ctrl opens the menu at the pointer.
    if (button == TabMouseButton::Right && index >= 0) {
        if (e->modifiers() & Qt::ControlModifier) {
            // Ctrl+right runs its action and never opens the menu.
            const TabClickAction action =
                ActionForTabClick(TabMouseEvent::CtrlRightUp, protectedInactive(index), settings_);
            if (action != TabClickAction::None)
                emit tabAction(index, action);
        } else {
            emit contextMenuRequested(index, e->globalPosition().toPoint());
        }
    }
}

void CTabBar::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const int index = tabAt(pos);
    if (index < 0) {
        // Double-clicks on the empty bar map to a command; 0 means none.
        if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton) {
            if (const int command = BlankBarDoubleClickCommand(e->button() == Qt::LeftButton, settings_))
                emit commandRequested(command);
        }
        return;
    }
    if (e->button() == Qt::LeftButton) {
        const TabClickAction action =
            ActionForTabClick(TabMouseEvent::LeftDoubleClick, protectedInactive(index), settings_);
        if (action != TabClickAction::None)
            emit tabAction(index, action);
    }
    // The second press still counts as a press (icon press, drag start, middle action).
    mousePressEvent(e);
}

void CTabBar::wheelEvent(QWheelEvent* e) {
    if (const std::optional<int> command =
            TabWheelCommand(e->angleDelta().y(), settings_.flag(SettingKey::WheelOnTab))) {
        emit commandRequested(*command);
        e->accept();
        return;
    }
    e->ignore();
}

bool CTabBar::event(QEvent* e) {
    // Tooltips follow the tab under the pointer; passing the tab's rectangle keeps the tip up only
    // while the pointer stays inside it.
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const int index = tabAt(help->pos());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), tabToolTip(index), this, tabRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

// ---- Dropping -----------------------------------------------------------------------------------------

void CTabBar::dragEnterEvent(QDragEnterEvent* e) {
    // Only text or URLs that dropLoadsRefusedScheme does not refuse are accepted, and always as a
    // copy.
    if ((e->mimeData()->hasText() || e->mimeData()->hasUrls()) &&
        !dropLoadsRefusedScheme(e->mimeData(), true)) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    }
}

void CTabBar::dragMoveEvent(QDragMoveEvent* e) {
    // Once entered, every position accepts; the real decision is made in dropEvent.
    e->setDropAction(Qt::CopyAction);
    e->accept();
}

void CTabBar::dropEvent(QDropEvent* e) {
    const QMimeData* mime = e->mimeData();
    std::optional<std::string> text;
    // Plain text wins over URLs, and of several URLs only the first is used.
    if (mime->hasText())
        text = mime->text().toStdString();
    else if (mime->hasUrls() && !mime->urls().isEmpty())
        text = mime->urls().front().toString().toStdString();
    const int index = tabAt(e->position().toPoint());
    // The text, the tab under the pointer, the UseAlias flag and the alias lookup all go to
    // DecideTabDrop.
    const TabDropDecision decision =
        DecideTabDrop(text, index >= 0 ? std::optional<int>(index) : std::nullopt,
                      settings_.flag(SettingKey::UseAlias), alias_);
    if (decision.outcome == TabDropOutcome::Refused) {
        e->ignore();
        return;
    }
    e->setDropAction(Qt::CopyAction);
    e->accept();
    // -1 asks for the URL with no target tab; otherwise the decision's tab index is sent.
    emit dropRequested(decision.outcome == TabDropOutcome::NavigateTab ? decision.tabIndex : -1,
                       QString::fromStdString(decision.url));
}

} // namespace tarnel
