/*
 * Keeps the user's mouse gestures as an ordered list of letter strings with command numbers, and
 * moves them to and from the MouseGesture section of an INI document. load reads numbered N/C
 * pairs up to the first gap, save writes them back followed by an empty terminator, and lookup
 * scans for the first exact match. The letter helpers convert between U, D, L, R and the caller's
 * direction texts.
 */
#include "input/GestureTable.h"

#include "platform/IniDocument.h"
#include "platform/ProfileFile.h"

namespace tarnel {

namespace {

// A letter's index here selects its direction text: U 0, D 1, L 2, R 3, the same order as the
// directions array.
constexpr std::string_view kLetters = "UDLR";

} // namespace

int GestureTable::lookup(std::string_view gesture) const {
    for (const GestureEntry& e : entries)
        if (e.gesture == gesture)
            return e.command;
    return 0;
}

GestureTable GestureTable::load(const IniDocument& ini) {
    GestureTable table;
    for (int i = 0;; ++i) {
        const std::string index = std::to_string(i);
        std::optional<std::string> letters = ini.value(kSection, "N" + index);
        // An empty N stops reading just as a missing one does, which is how save's terminator ends
        // the list.
        if (!letters || letters->empty())
            break;
        const std::optional<std::string> command = ini.value(kSection, "C" + index);
        table.entries.push_back({*letters, command ? ProfileFile::parseInt(*command, 0) : 0});
    }
    return table;
}

void GestureTable::save(IniDocument& ini) const {
    size_t i = 0;
    for (; i < entries.size(); ++i) {
        const std::string index = std::to_string(i);
        ini.set(kSection, "N" + index, entries[i].gesture);
        ini.set(kSection, "C" + index, std::to_string(entries[i].command));
    }
    // i equals entries.size() here, so an empty table writes an empty N0 and the next load finds
    // nothing.
    ini.set(kSection, "N" + std::to_string(i), "");
}

std::string GestureTable::showLetters(std::string_view letters,
                                      const std::array<std::string, 4>& directions) {
    std::string out;
    for (char c : letters) {
        const size_t at = kLetters.find(c);
        if (at == std::string_view::npos)
            out += c;
        else
            out += directions[at];
    }
    return out;
}

// At each position the direction texts are tried in U, D, L, R order, so when one text is a prefix
// of another the earlier one wins; empty texts are skipped, so each pass of the loop consumes
// input.
std::string GestureTable::readLetters(std::string_view shown, const std::array<std::string, 4>& directions) {
    std::string out;
    while (!shown.empty()) {
        bool matched = false;
        for (size_t d = 0; d < directions.size(); ++d) {
            if (!directions[d].empty() && shown.starts_with(directions[d])) {
                out += kLetters[d];
                shown.remove_prefix(directions[d].size());
                matched = true;
                break;
            }
        }
        if (!matched) {
            out += shown.front();
            shown.remove_prefix(1);
        }
    }
    return out;
}

std::string GestureTable::guideText(std::string_view label, std::string_view letters,
                                    const std::array<std::string, 4>& directions,
                                    std::string_view commandName) {
    std::string out(label);
    out += ": ";
    out += showLetters(letters, directions);
    out += " => ";
    out += commandName;
    return out;
}

} // namespace tarnel
