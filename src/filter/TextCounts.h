#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarnel {

// How often each text was added, per kind, in one flat open-addressing table: counting the grams of a whole
// list through node-based maps spent most of the compile in allocation and string hashing. Texts are views
// that must outlive the table; the table only grows.
class TextCounts {
  public:
    static constexpr unsigned kKinds = 4;

    explicit TextCounts(size_t expected = 0);

    void add(unsigned kind, std::string_view text);
    uint32_t count(unsigned kind, std::string_view text) const;
    size_t size() const { return used_; }

    // Every byte of the text counts (two texts differing only in the middle land in different slots).
    static uint64_t hashOf(std::string_view text);

  private:
    struct Slot {
        const char* data = nullptr;
        uint32_t sizeAndKind = 0; // size << 2 | kind; 0 with count 0: free
        uint32_t count = 0;
    };
    static uint32_t sizeAndKind(unsigned kind, std::string_view text) {
        return static_cast<uint32_t>(text.size()) << 2 | kind;
    }
    size_t find(unsigned kind, std::string_view text, uint64_t hash) const;
    void grow();

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t used_ = 0;
};

} // namespace tarnel
