/*
 * Builds the drag options page: three group boxes, for image, text and link drags, each holding a
 * two-by-two grid of direction labels and action lists, then one check box. Each list is made
 * through addCombo with its control id, its kind's entry list and the setting key of that kind and
 * direction, and the boxes and labels only get ids through setCtrlId. The page keeps no members of
 * its own, so all of it is built in the constructor.
 */
#include "input/qt/MouseProp.h"

#include "app/SettingKey.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace tarnel {

namespace {

// The lists' entries in action-number order.
const QStringList kImageActions = {"None",          "Collector", "Open",     "Pop Menu",   "Show URL",
                                   "Add to Filter", "Edit URL",  "Copy URL", "Show Image", "Open URL"};
// The same action can sit at different numbers in different lists: "Open" is 2 among image actions
// but 3 among link and text actions.
const QStringList kLinkActions = {"None",
                                  "Collector",
                                  "Pop Menu",
                                  "Open",
                                  "Open in Foreground",
                                  "Open In IE",
                                  "Open Jump URL",
                                  "Edit Text",
                                  "Copy Text",
                                  "Edit URL",
                                  "Copy URL",
                                  "Add to Filter",
                                  "Add to Favorite",
                                  "Open in Background",
                                  "Open in Other Side",
                                  "Show Image",
                                  "Edit Image URL"};
const QStringList kTextActions = {"None",
                                  "Collector",
                                  "Pop Menu",
                                  "Open",
                                  "Open in Foreground",
                                  "Open in IE",
                                  "Search",
                                  "Highlight",
                                  "Find in Page",
                                  "Save Text",
                                  "Auto Save Text",
                                  "Edit Text",
                                  "Copy Text",
                                  "Open Selected Links",
                                  "Add to Filter",
                                  "Open in Background",
                                  "Open in Other Side"};

// Up, left, down, right; the labels take ids from 2000 in the page's section, in this order per group.
constexpr const char* kDirections[4] = {"向上:", "向左:", "向下:", "向右:"};

} // namespace

CMouseProp::CMouseProp(QWidget* parent) : OptionsPage(parent) {
    struct Group {
        const char* title;
        int id;
        const QStringList* actions;
        // Controls and keys of up, left, down, right.
        std::array<std::pair<int, SettingKey>, 4> lists;
    };
    // Groups are laid out top to bottom in this order (image, text, link). Label ids run on across
    // groups, so image labels get 2000 to 2003, text 2004 to 2007 and link 2008 to 2011.
    const Group groups[] = {
        {"鼠标拖拽[图片]方向",
         1383,
         &kImageActions,
         {{{1170, SettingKey::ImgUp},
           {1171, SettingKey::ImgLeft},
           {1174, SettingKey::ImgDown},
           {1177, SettingKey::ImgRight}}}},
        {"鼠标拖拽[文本]方向",
         1385,
         &kTextActions,
         {{{1172, SettingKey::TextUp},
           {1173, SettingKey::TextLeft},
           {1179, SettingKey::TextDown},
           {1176, SettingKey::TextRight}}}},
        {"鼠标拖拽[链接]方向",
         1384,
         &kLinkActions,
         {{{1167, SettingKey::LinkUp},
           {1169, SettingKey::LinkLeft},
           {1175, SettingKey::LinkDown},
           {1178, SettingKey::LinkRight}}}},
    };
    auto* layout = new QVBoxLayout(this);
    int labelId = 2000;
    for (const Group& g : groups) {
        auto* box = new QGroupBox(QString::fromUtf8(g.title), this);
        setCtrlId(box, g.id);
        auto* grid = new QGridLayout(box);
        for (int i = 0; i < 4; ++i) {
            auto* label = new QLabel(QString::fromUtf8(kDirections[i]), box);
            setCtrlId(label, labelId++);
            QComboBox* list = addCombo(g.lists[static_cast<size_t>(i)].first, *g.actions,
                                       g.lists[static_cast<size_t>(i)].second);
            // Direction i goes to row i/2 and column pair (i%2)*2: up (0) at row 0 columns 0 and
            // 1, left (1) at row 0 columns 2 and 3, down (2) at row 1 columns 0 and 1, right (3)
            // at row 1 columns 2 and 3.
            grid->addWidget(label, i / 2, (i % 2) * 2);
            grid->addWidget(list, i / 2, (i % 2) * 2 + 1);
        }
        // Only the list columns 1 and 3 stretch, so the labels keep their width and the two lists
        // share the spare width.
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        layout->addWidget(box);
    }
    // The check box sits below all three groups, tied to SimuDragLink.
    layout->addWidget(
        addCheck(1466, QStringLiteral("模拟拖动链接为按下Shift点击"), SettingKey::SimuDragLink));
    // The stretch keeps the groups at the top when the page is taller than its contents.
    layout->addStretch(1);
}

} // namespace tarnel
