#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarnel {

// An INI text held in memory with the private-profile rules: section and key names match without regard
// to ASCII case, the first duplicate wins, values are trimmed and lose one pair of surrounding quotes.
// Edits keep every other line (comments, order, duplicates) as it was.
class IniDocument {
  public:
    IniDocument() = default;
    static IniDocument parse(std::string_view text);
    std::string serialize() const;

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;
    // Keys of a section in file order (first occurrence of each), as written.
    std::vector<std::string> keys(std::string_view section) const;
    std::vector<std::string> sectionNames() const;

    // Replaces the first occurrence of the key or appends it at the end of the section (creating the
    // section).
    void set(std::string_view section, std::string_view key, std::string_view value);
    // Each removes every occurrence (a file may repeat a key or a section; only the first is read), so what
    // was removed never comes back from a later duplicate.
    bool removeKey(std::string_view section, std::string_view key);
    bool removeSection(std::string_view section);

    static std::string fold(std::string_view name);

  private:
    struct Line {
        std::string text;   // the line as read or written, without its line end
        std::string key;    // empty for comments, blanks and lines without '='
        size_t valueAt = 0; // offset of the value in text
    };
    struct Section {
        std::string name; // as written; empty name for the lines before the first header
        bool hasHeader = false;
        std::vector<Line> lines;
        std::unordered_map<std::string, size_t> index; // folded key -> first line holding it
    };

    Section* find(std::string_view section);
    const Section* find(std::string_view section) const;
    void reindex(Section& s);
    void rebuildSectionIndex();

    std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> sectionIndex_; // folded name -> first section with it
    bool byteOrderMark_ = false; // the text began with a UTF-8 byte-order mark
    bool crlf_ = false;          // its lines end in CR LF
};

} // namespace tarnel
