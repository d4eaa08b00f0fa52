#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

class ProfileFile;

// The keywords searched for before, newest first, as the search box lists them. The list grows while the
// program runs; section "SearchKey" keeps the newest kStored as key0, key1, ...
class KeywordHistory {
  public:
    static constexpr size_t kStored = 20;
    static constexpr std::string_view kSection = "SearchKey";

    const std::vector<std::string>& entries() const { return entries_; }
    // Puts a keyword at the head unless it is empty or already listed (exact comparison). True when added.
    bool remember(std::string_view keyword);
    void clear() { entries_.clear(); }
    // An edited list in its order (empty lines and repeats dropped).
    void replace(const std::vector<std::string>& keywords);

    // key0, key1, ... until the first empty value.
    void load(const ProfileFile& file);
    // Empties the section and writes the first kStored keywords without their line breaks.
    bool save(ProfileFile& file) const;

  private:
    std::vector<std::string> entries_;
};

} // namespace tarnel
