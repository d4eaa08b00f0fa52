/*
 * Edits the tabs' style, position and four colours, and shows the result in a live CTabBar
 * preview. The preview bar reads a private SettingsStore copy, preview_, so style, position and
 * colour changes are written there and applySettings lays the bar out again. Colours have no bound
 * control: they live only in preview_ until apply copies them into the real store. Colours are
 * stored as integers with red in the low byte, and -1 marks the default.
 */
#include "frame/qt/TabStyleProp.h"

#include "frame/qt/TabBar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnel {

namespace {
constexpr SettingKey kColours[] = {SettingKey::UnSelColor, SettingKey::UnSelFontColor,
                                   SettingKey::SelFontColor, SettingKey::SepColor};
} // namespace

QColor TabStyleProp::fromColorRef(int value) {
    if (value < 0)
        return {};
    // A negative value gives an invalid QColor. Otherwise red is the low byte: 0x336699 gives red
    // 0x99, green 0x66 and blue 0x33.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int TabStyleProp::toColorRef(const QColor& c) {
    // This is the inverse of fromColorRef. Alpha is dropped, so the result is never negative and
    // never reads back as the default.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

TabStyleProp::TabStyleProp(QWidget* parent) : OptionsPage(parent) {
    auto* styles = new QButtonGroup(this);
    auto* styleRow = new QHBoxLayout;
    const struct {
        int id;
        const char* text;
    } styleButtons[] = {{1332, "普通标签"}, {1333, "扁平式标签"}, {1279, "扁平式按钮"}};
    // Group ids 0 to 2 are the values bindRadios ties to TabStyle.
    for (int v = 0; v < 3; ++v) {
        auto* r = new QRadioButton(QString::fromUtf8(styleButtons[v].text), this);
        setCtrlId(r, styleButtons[v].id);
        styles->addButton(r, v);
        styleRow->addWidget(r);
    }
    bindRadios(styles, SettingKey::TabStyle);
    QCheckBox* top = addCheck(1164, QStringLiteral("标签放置在顶部"), SettingKey::TabPos);

    auto* colours = new QGridLayout;
    const struct {
        int id;
        const char* text;
        SettingKey key;
    } colourButtons[] = {{1329, "非当前标签颜色...", SettingKey::UnSelColor},
                         {1330, "非当前标签字体颜色...", SettingKey::UnSelFontColor},
                         {1331, "当前标签字体颜色...", SettingKey::SelFontColor},
                         {1334, "标签分隔符颜色...", SettingKey::SepColor}};
    int i = 0;
    for (const auto& c : colourButtons) {
        auto* b = new QPushButton(QString::fromUtf8(c.text), this);
        setCtrlId(b, c.id);
        // Each button captures its own key by value, so one chooseColour handles all four.
        connect(b, &QPushButton::clicked, this, [this, key = c.key] { chooseColour(key); });
        colours->addWidget(b, i / 2, i % 2);
        ++i;
    }
    auto* defaults = new QPushButton(QStringLiteral("使用默认的颜色配置"), this);
    setCtrlId(defaults, 1335);
    connect(defaults, &QPushButton::clicked, this, [this] {
        // -1 in all four colour keys is what fromColorRef turns into an invalid colour.
        for (SettingKey k : kColours)
            preview_.set(k, -1);
        refreshPreview();
    });

    // The preview is a tab bar like the real one, showing each state icon.
    bar_ = new CTabBar(preview_, this);
    setCtrlId(bar_, 1236);
    // Sample page n shows "Tab n-1" with state icon n-1.
    bar_->setTabSource([](quint64 page) {
        const int t = static_cast<int>(page) - 1;
        return TabFace{QStringLiteral("Tab %1").arg(t), {}, t, false};
    });
    // There are eleven tabs, pages 1 to 11, one for each state icon from 0 to 10.
    for (int t = 0; t <= 10; ++t)
        bar_->insertPageTab(t, static_cast<quint64>(t + 1));
    // Selecting quietly emits no tabChosen, and it gives the preview a current tab so the
    // selected-text colour shows.
    bar_->selectQuietly(0);
    // Only preview_ changes here; the real setting is written through the radio binding when the
    // page is applied.
    connect(styles, &QButtonGroup::idClicked, this, [this](int v) {
        preview_.set(SettingKey::TabStyle, v);
        refreshPreview();
    });
    connect(top, &QCheckBox::toggled, this, [this](bool on) {
        preview_.set(SettingKey::TabPos, on ? 1 : 0);
        refreshPreview();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(styleRow);
    layout->addWidget(top);
    layout->addLayout(colours);
    layout->addWidget(defaults);
    layout->addWidget(bar_);
    layout->addStretch(1);
}

void TabStyleProp::chooseColour(SettingKey key) {
    QColor start = fromColorRef(preview_.integer(key));
    // With no stored colour, the dialog starts from the window colour. A cancelled dialog returns
    // an invalid colour and leaves everything unchanged.
    QColor chosen = QColorDialog::getColor(start.isValid() ? start : palette().window().color(), this);
    if (!chosen.isValid())
        return;
    preview_.set(key, toColorRef(chosen));
    refreshPreview();
}

void TabStyleProp::refreshPreview() {
    bar_->applySettings();
}

void TabStyleProp::load(const SettingsStore& s) {
    // The store is copied into preview_ first, and refreshPreview runs last, so the bar shows the
    // loaded values.
    preview_ = s;
    OptionsPage::load(s);
    refreshPreview();
}

void TabStyleProp::apply(SettingsStore& s) {
    // The base class writes the bound style and position controls. The colours, held only in
    // preview_, are copied here, including any -1 defaults.
    OptionsPage::apply(s);
    for (SettingKey k : kColours)
        s.set(k, preview_.integer(k));
}

} // namespace tarnel
