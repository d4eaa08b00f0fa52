#pragma once

#include "lang/LanguageFile.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// The language layer every user-visible text goes through. While no language file is active each
// lookup yields exactly the built-in (Chinese) text, so callers never need to know whether a
// translation is present.
//
// Language files are UTF-8, like every text in this program; there is no code-page conversion.
// Values use two-character escapes: \r and \n in string-table and dialog texts, \t in menu texts, and a
// dialog value starting with \n is the item list of a combo box.
//
// Reads are safe from any thread; loading takes an exclusive lock.
class Lang {
  public:
    static constexpr std::size_t kValueLimit = 512;  // characters kept of any value
    static constexpr std::size_t kMenuBarLimit = 63; // characters kept of a menu bar button text

    // What a dialog control becomes: a text, or the item list of a combo box.
    struct ControlText {
        bool isList = false;
        std::string text;
        std::vector<std::string> items;
    };

    Lang() = default;
    Lang(const Lang&) = delete;
    Lang& operator=(const Lang&) = delete;

    // The program-wide layer used by every dialog, menu and message.
    static Lang& instance();

    // The layer starts off. To activate a file: SetLanguageActive(true), then LoadLanguageFile(path).
    // To return to the built-in texts: SetLanguageActive(false), then LoadLanguageFile({}).
    bool LanguageActive() const;
    void SetLanguageActive(bool active);
    std::filesystem::path LanguageFilePath() const;

    // Drops the loaded text and remembers path; while active, reads the file. A missing, unreadable or
    // empty file switches the layer off. Returns whether a file is now in use.
    bool LoadLanguageFile(const std::filesystem::path& path);

    // The value of key in section cut to limit characters; fallback (also cut) when the section or key
    // is missing or the layer is off. Empty means "not translated".
    std::string LookupLanguageValue(std::string_view section, std::string_view key,
                                    std::string_view fallback = {}, std::size_t limit = kValueLimit) const;

    // String-table text id: the language file's "StringTable" value with \r and \n expanded, else the
    // built-in text (empty for an unknown id).
    std::string LoadLangString(int id) const;

    // The language file's own "StringTable" value for id (\r and \n expanded); nothing when the file has
    // none or no file is active. Lets a caller tell a translation from the built-in text.
    std::optional<std::string> languageString(int id) const;

    // The locale the active file names ("Language" section, key "Locale"); empty when none.
    std::string languageLocale() const;

    // A dialog's "Caption" value, taken as it is.
    std::optional<std::string> dialogCaption(std::string_view section) const;

    // The translation of dialog control controlId: ids 1..9 are the standard buttons shared by every
    // dialog ("StringGeneral", text as written); 10 and above come from the dialog's own section.
    std::optional<ControlText> translateControl(std::string_view section, int controlId) const;

    // Menu item texts with \t expanded. Commands are keyed by their id, popups by their path.
    std::optional<std::string> menuCommandText(std::string_view section, int commandId) const;
    std::optional<std::string> menuPopupText(std::string_view section, std::span<const int> path) const;
    // The text of the menu bar button at position (main menu popup "X<position>").
    std::optional<std::string> menuBarText(int position) const;

    // "X" + position for each level: {1, 3} is "X1X3".
    static std::string popupPathKey(std::span<const int> path);
    static std::string expandLineEscapes(std::string_view value);
    static std::string expandTabEscapes(std::string_view value);
    // The items of a combo-box value: the text after the leading \n, split at each \n.
    static std::vector<std::string> splitComboList(std::string_view value);

  private:
    // The value cut to limit, or nothing when missing, empty or the layer is off.
    std::optional<std::string> lookup(std::string_view section, std::string_view key,
                                      std::size_t limit) const;

    mutable std::shared_mutex mutex_;
    bool active_ = false;
    std::filesystem::path path_;
    std::optional<LanguageFile> languageText_; // the loaded file; dropped on every load
};

// Shorthand for the program-wide layer's string lookup.
inline std::string LoadLangString(int id) {
    return Lang::instance().LoadLangString(id);
}

} // namespace tarnel
