#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

class ProfileFile;

// One search engine: a name, one or more "|"-separated address templates with "%s" or "%u" for the terms,
// an optional icon file and whether it takes part in the default search.
struct SearchEngine {
    bool ticked = false;
    std::string name;
    std::string templates;
    std::string icon;    // empty: no button on the search bar
    std::string charset; // a legacy set "%s" is encoded in ("GBK"); empty: UTF-8

    // The name "--" makes the entry a menu separator.
    bool isSeparator() const { return name == "--"; }
    bool operator==(const SearchEngine&) const = default;
};

// The ordered engines of "SearchEngine.ini". Engine i answers command kFirstCommand + i (menu and bar)
// and kFirstDragCommand + i (the dragged text's menu); each range holds kMaxEngines ids, so the list is
// cut there and no engine's command reaches the next range.
class SearchEngineList {
  public:
    static constexpr int kMaxEngines = 512;
    static constexpr int kFirstCommand = 30208;
    static constexpr int kFirstDragCommand = 30720;
    static constexpr std::string_view kFileName = "SearchEngine.ini";
    static constexpr std::string_view kSection = "SearchEngine";

    const std::vector<SearchEngine>& engines() const { return engines_; }
    size_t size() const { return engines_.size(); }
    bool empty() const { return engines_.empty(); }
    const SearchEngine& at(size_t i) const { return engines_.at(i); }

    // N<n> until the first empty name; S<n>, I<n>, C<n> and E<n> (the charset) with it.
    void load(const ProfileFile& file);
    // Empties the section and writes, per engine, C<n> (only when ticked), N<n>, S<n>, I<n> (only with an
    // icon), E<n> (only with a charset). Returns false when the file refused the write.
    bool save(ProfileFile& file) const;
    // The dialog's rows; cut at kMaxEngines.
    void replace(std::vector<SearchEngine> engines);

    // Engines with an icon: those get a bar button.
    int buttonCount() const;
    // The first engine whose name equals the text exactly (case-sensitive), or -1.
    int findByName(std::string_view name) const;
    // The engine a command of either range addresses, when the list has it.
    std::optional<size_t> indexOfCommand(int id) const;
    static bool isDragCommand(int id) {
        return id >= kFirstDragCommand && id < kFirstDragCommand + kMaxEngines;
    }

    // Ctrl on an engine: its tick flips. Shift: it alone is ticked.
    void invertTick(size_t i);
    void tickOnly(size_t i);
    // An icon that cannot be loaded is dropped, so the engine gets no button.
    void dropIcon(size_t i);

  private:
    std::vector<SearchEngine> engines_;
};

} // namespace tarnel
