#pragma once

#include <span>
#include <string_view>

namespace tarnel {

// The program's own string table: the Chinese texts every message, prompt and code-built label starts
// from. A language file may override any entry; this table is what is shown when none is active.
class BuiltinStrings {
  public:
    struct Entry {
        int id;
        std::string_view text; // UTF-8
    };

    // Every entry, sorted by id, ids unique.
    static std::span<const Entry> all();

    // The text of string id; empty when the table has no such id.
    static std::string_view text(int id);
    static bool contains(int id);
};

} // namespace tarnel
