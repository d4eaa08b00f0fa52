#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

class IniDocument;

struct GestureEntry {
    std::string gesture; // stroke letters "U", "D", "L", "R"
    int command = 0;
    bool operator==(const GestureEntry&) const = default;
};

// The user's gestures in order ("MouseGesture": N<i> the letters, C<i> the command). The first entry
// whose letters equal the drawn ones exactly wins.
class GestureTable {
  public:
    static constexpr std::string_view kSection = "MouseGesture";

    std::vector<GestureEntry> entries;

    // The command of the first entry drawn exactly so; 0 when none.
    int lookup(std::string_view gesture) const;

    // Reads N0, N1, … up to the first missing or empty one; a missing C reads as 0.
    static GestureTable load(const IniDocument& ini);
    // Writes every entry, then an empty N<count> that ends the list for the next load (older keys after
    // it stay in the file unread).
    void save(IniDocument& ini) const;

    // The guide while a gesture is drawn: "<label>: <strokes> => <command name>", each letter shown by
    // its text in directions (up, down, left, right).
    static std::string guideText(std::string_view label, std::string_view letters,
                                 const std::array<std::string, 4>& directions, std::string_view commandName);
    // Letters shown as their direction texts, and such a text read back into letters (a piece that is
    // no direction is kept as it is).
    static std::string showLetters(std::string_view letters, const std::array<std::string, 4>& directions);
    static std::string readLetters(std::string_view shown, const std::array<std::string, 4>& directions);
};

} // namespace tarnel
