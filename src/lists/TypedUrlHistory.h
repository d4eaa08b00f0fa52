#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

class Registry;

// The addresses typed into the address box, newest first, kept as "url1", "url2", ... under the system
// browser's typed-address key.
class TypedUrlHistory {
  public:
    static constexpr size_t kMaxEntries = 24;
    static constexpr std::string_view kRegistryKey = "Browser\\TypedUrls";

    const std::vector<std::string>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }

    // Puts the address at the top. An entry equal to it without regard to case, or differing only by a
    // trailing '/', is taken out first, so an address appears once. The oldest entries beyond the cap go.
    void add(std::string_view address);
    bool removeAt(size_t index);
    // The options dialog's edited list, in its order (duplicates and empty lines dropped, capped).
    void replace(const std::vector<std::string>& addresses);
    void clear() { entries_.clear(); }
    // The first entry equal to the text without regard to case.
    std::optional<size_t> find(std::string_view text) const;

    void load(const Registry& registry);
    // Writes url1..urlN and deletes the stored values after them.
    void save(Registry& registry) const;
    // Empties the list and the stored values.
    void clearStored(Registry& registry);

  private:
    std::vector<std::string> entries_;
};

} // namespace tarnel
