#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

class ProfileFile;

// Short names for addresses, typed into the address box in place of the address. Names match exactly,
// letter case included. Entries keep the order in which they were first added.
class AliasTable {
  public:
    static constexpr std::string_view kSection = "Alias";
    // Entry n is stored as "A<n>" (name) and "U<n>" (URL) counting from this number.
    static constexpr int kFirstIndex = 0;

    struct Entry {
        std::string name;
        std::string url;
    };

    // Nullptr when the name is not an alias.
    const std::string* find(std::string_view name) const;
    // Adds the alias or replaces its URL. The name is trimmed. Refuses (false) an empty name or URL, which
    // would end the stored list early, and line breaks, which the file cannot hold.
    bool set(std::string_view name, std::string_view url);
    bool remove(std::string_view name);
    void clear() { entries_.clear(); }

    const std::vector<Entry>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Replaces the table with the "Alias" section; reading stops at the first empty name or URL.
    void load(const ProfileFile& ini);
    // Rewrites the whole section in one atomic change. False when the file could not be written.
    bool save(ProfileFile& ini) const;

  private:
    std::vector<Entry> entries_;
};

} // namespace tarnel
