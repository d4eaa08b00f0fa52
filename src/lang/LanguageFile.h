#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tarnel {

// One language file held in memory and searched on every lookup (no index: files are small and
// lookups happen while a dialog or menu is built).
//
// Format: INI-like text, UTF-8, lines ending in CR LF or LF. "[Name]" opens a section; "Key=Value"
// lines follow it. Rules the lookup keeps:
// - the first occurrence of "[Name]" anywhere in the file is the section used;
// - a key is matched only at the start of a line after the header's line, so the file's first line
//   never provides a key;
// - the section ends at the next line that is a section header ("[" ... "]");
// - names match exactly, case included; the first matching line wins;
// - a value runs from after "=" to the line end or the end of the file.
class LanguageFile {
  public:
    LanguageFile() = default;
    explicit LanguageFile(std::string bytes) : text_(std::move(bytes)) {}

    // Reads the whole file. A missing, unreadable or empty file yields nothing.
    static std::optional<LanguageFile> load(const std::filesystem::path& path);

    // The raw value of key in section (no escapes applied); empty when present but empty.
    std::optional<std::string_view> find(std::string_view section, std::string_view key) const;

    bool empty() const { return text_.empty(); }

    // The first `limit` characters of text. Characters are UTF-8 sequences, so a cut never splits one.
    static std::string_view cutToCharacters(std::string_view text, std::size_t limit);

  private:
    std::string text_;
};

} // namespace tarnel
