/*
 * Declares the setting rows for the collector window and its output options, the link list window
 * and the monitor as one static table. Each row ties a SettingKey to a section name, an entry name
 * and a default value. toolsRows hands the whole table out as a span. The span views the array
 * itself, which lives for the whole run, so a caller may keep it.
 */
#include "app/settings/SettingRows.h"

// The collector, its output, the link list and the monitor.
namespace tarnel::settings::rows {

namespace {

using K = SettingKey;

// Entry names repeat across sections: "top", "left", "width" and "height" occur under both
// "Collector" and "LinkList". Only the section and the name together tell these rows apart.
const SettingDef kRows[] = {
    ranged(K::CollectorTrans, "Settings", "CollectorTrans", 255, 0, 255, kLoad, 0),
    ranged(K::MonitorTrans, "Settings", "MonitorTrans", 180, 0, 255, kLoad, 0),
    flag(K::OutputSaveTime, "Collector", "OutputSaveTime", true, kLate, kOptionsWrite),
    flag(K::OutputSaveFilter, "Collector", "OutputSaveFilter", true, kLate, kOptionsWrite),
    flag(K::OutputSaveUrlFilter, "Collector", "OutputSaveUrlFilter", false, kLate, kOptionsWrite),
    flag(K::OutputSavePage, "Collector", "OutputSavePage", true, kLate, kOptionsWrite),
    flag(K::OutputSaveImg, "Collector", "OutputSaveImg", true, kLate, kOptionsWrite),
    flag(K::OutputSaveText, "Collector", "OutputSaveText", true, kLate, kOptionsWrite),
    flag(K::OutputAutoClean, "Collector", "OutputAutoClean", false, kLate, kOptionsWrite),
    choice(K::CollectorAddtoBottom, "Collector", "CollectorAddtoBottom", 0, firstValues(2), kLate,
           kOptionsWrite),
    number(K::CollectorTop, "Collector", "top", 300, kOnUse, kExit),
    number(K::CollectorLeft, "Collector", "left", 360, kOnUse, kExit),
    number(K::CollectorWidth, "Collector", "width", 400, kOnUse, kExit),
    number(K::CollectorHeight, "Collector", "height", 220, kOnUse, kExit),
    number(K::LinkListTop, "LinkList", "top", 130, kOnUse, kExit),
    number(K::LinkListLeft, "LinkList", "left", 90, kOnUse, kExit),
    number(K::LinkListWidth, "LinkList", "width", 628, kOnUse, kExit),
    number(K::LinkListHeight, "LinkList", "height", 380, kOnUse, kExit),
    number(K::ShowMonitor, "Monitor", "ShowMonitor", 0, 0, kExit),
    number(K::MonitorTop, "Monitor", "top", 0, 0, kExit),
    number(K::MonitorLeft, "Monitor", "left", 0, 0, kExit),
    // Outside programs this system has no registered choice for: command lines, empty for none.
    text(K::AddressBookCommand, "Settings", "AddressBookCommand", "", kLate, kOptionsWrite),
    text(K::HtmlEditorCommand, "Settings", "HtmlEditorCommand", "", kLate, kOptionsWrite),
};

} // namespace

std::span<const SettingDef> toolsRows() {
    return kRows;
}

} // namespace tarnel::settings::rows
