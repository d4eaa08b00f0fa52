/*
 * Holds the active language file behind a process-wide singleton and answers lookups for strings,
 * captions, control texts and menu texts from it. Each lookup goes through lookup, which reads
 * under a shared lock. It gives nothing when the layer is inactive, when no file is loaded, or
 * when the value is empty or cut to nothing, and callers then fall back to their own text or the
 * built-in table. SetLanguageActive(true) must come before LoadLanguageFile for anything to load.
 */
#include "lang/Lang.h"

#include "lang/BuiltinStrings.h"

#include <mutex>

namespace tarnel {

namespace {

constexpr std::string_view kStringTable = "StringTable";
constexpr std::string_view kStringGeneral = "StringGeneral";
constexpr std::string_view kMenuMain = "MenuMain";
constexpr std::string_view kCaption = "Caption";
constexpr std::string_view kLanguageSection = "Language";
constexpr std::string_view kLocaleKey = "Locale";
// These are the two characters backslash and n, not a newline; a control value starting with them
// is a list.
constexpr std::string_view kListMark = "\\n";
// Control ids 1 to 9 are shared texts, read from StringGeneral rather than from the dialog's
// section.
constexpr int kFirstOwnControlId = 10;

// Replaces each two-character escape "\<from>" by to; other backslashes stay as written.
std::string expandEscapes(std::string_view value, std::string_view pairs) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const std::size_t k = pairs.find(value[i + 1]);
            // pairs holds from and to characters alternately, and only a match at an even index is
            // an escape. With "r\rn\n", a written backslash-n becomes a newline, while a backslash
            // before a real newline (index 3) is kept.
            if (k != std::string_view::npos && k % 2 == 0) {
                out.push_back(pairs[k + 1]);
                ++i;
                continue;
            }
        }
        out.push_back(value[i]);
    }
    return out;
}

} // namespace

Lang& Lang::instance() {
    static Lang layer;
    return layer;
}

bool Lang::LanguageActive() const {
    std::shared_lock lock(mutex_);
    return active_;
}

void Lang::SetLanguageActive(bool active) {
    std::unique_lock lock(mutex_);
    active_ = active;
}

std::filesystem::path Lang::LanguageFilePath() const {
    std::shared_lock lock(mutex_);
    return path_;
}

bool Lang::LoadLanguageFile(const std::filesystem::path& path) {
    std::unique_lock lock(mutex_);
    path_ = path;
    languageText_.reset();
    // The path is recorded and the old text dropped even when the layer is inactive. A file that
    // fails to load turns the layer off, so lookups fall back until it is turned on and loaded
    // again.
    if (!active_)
        return false;
    languageText_ = LanguageFile::load(path);
    if (!languageText_)
        active_ = false;
    return active_;
}

std::optional<std::string> Lang::lookup(std::string_view section, std::string_view key,
                                        std::size_t limit) const {
    std::shared_lock lock(mutex_);
    if (!active_ || !languageText_)
        return std::nullopt;
    const auto value = languageText_->find(section, key);
    if (!value || value->empty())
        return std::nullopt;
    const std::string_view cut = LanguageFile::cutToCharacters(*value, limit);
    if (cut.empty())
        return std::nullopt;
    return std::string(cut);
}

std::string Lang::LookupLanguageValue(std::string_view section, std::string_view key,
                                      std::string_view fallback, std::size_t limit) const {
    if (auto value = lookup(section, key, limit))
        return *value;
    // The fallback is cut to the same limit, so both sources obey it.
    return std::string(LanguageFile::cutToCharacters(fallback, limit));
}

// StringTable keys are the decimal id, and the value gets its \r and \n escapes expanded. Without
// a value the built-in text is used, which is empty for an unknown id.
std::string Lang::LoadLangString(int id) const {
    if (auto value = languageString(id))
        return *value;
    return std::string(BuiltinStrings::text(id));
}

std::optional<std::string> Lang::languageString(int id) const {
    if (auto value = lookup(kStringTable, std::to_string(id), kValueLimit))
        return expandLineEscapes(*value);
    return std::nullopt;
}

std::string Lang::languageLocale() const {
    // This is empty when no file gives a Locale; InterfaceLocale::choose then falls back to the
    // built-in locale.
    return lookup(kLanguageSection, kLocaleKey, kValueLimit).value_or(std::string());
}

std::optional<std::string> Lang::dialogCaption(std::string_view section) const {
    return lookup(section, kCaption, kValueLimit);
}

std::optional<Lang::ControlText> Lang::translateControl(std::string_view section, int controlId) const {
    // Controls without an id of their own (0 and below) are never translated.
    if (controlId <= 0)
        return std::nullopt;
    if (controlId < kFirstOwnControlId) {
        auto value = lookup(kStringGeneral, std::to_string(controlId), kValueLimit);
        if (!value)
            return std::nullopt;
        return ControlText{false, std::move(*value), {}};
    }
    auto value = lookup(section, std::to_string(controlId), kValueLimit);
    if (!value)
        return std::nullopt;
    // A list keeps its entries raw, with no line-escape expansion; ids under 10 get neither a list
    // nor expansion.
    if (value->starts_with(kListMark))
        return ControlText{true, {}, splitComboList(*value)};
    return ControlText{false, expandLineEscapes(*value), {}};
}

std::optional<std::string> Lang::menuCommandText(std::string_view section, int commandId) const {
    auto value = lookup(section, std::to_string(commandId), kValueLimit);
    if (!value)
        return std::nullopt;
    return expandTabEscapes(*value);
}

std::optional<std::string> Lang::menuPopupText(std::string_view section, std::span<const int> path) const {
    if (path.empty())
        return std::nullopt;
    auto value = lookup(section, popupPathKey(path), kValueLimit);
    if (!value)
        return std::nullopt;
    return expandTabEscapes(*value);
}

std::optional<std::string> Lang::menuBarText(int position) const {
    const int path[] = {position};
    auto value = lookup(kMenuMain, popupPathKey(path), kMenuBarLimit);
    if (!value)
        return std::nullopt;
    return expandTabEscapes(*value);
}

// Path {2, 5} gives "X2X5", and menuBarText's single position 3 gives "X3".
std::string Lang::popupPathKey(std::span<const int> path) {
    std::string key;
    for (int position : path)
        key.append("X").append(std::to_string(position));
    return key;
}

std::string Lang::expandLineEscapes(std::string_view value) {
    return expandEscapes(value, "r\rn\n");
}

std::string Lang::expandTabEscapes(std::string_view value) {
    return expandEscapes(value, "t\t");
}

// A leading mark is dropped and the rest is split at each mark, so "\nNone\nOpen" (written with
// backslashes) gives "None" and "Open". A trailing mark adds an empty entry.
std::vector<std::string> Lang::splitComboList(std::string_view value) {
    if (value.starts_with(kListMark))
        value.remove_prefix(kListMark.size());
    std::vector<std::string> items;
    for (;;) {
        const std::size_t mark = value.find(kListMark);
        items.emplace_back(value.substr(0, mark));
        if (mark == std::string_view::npos)
            break;
        value.remove_prefix(mark + kListMark.size());
    }
    return items;
}

} // namespace tarnel
