#pragma once
#include "filter/UrlPatternIndex.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// The URL filter list and its exception list, compiled together. Immutable, so it can be shared with
// threads that filter requests while the user-interface thread compiles a newer one.
class UrlFilterSnapshot {
  public:
    UrlFilterSnapshot() = default;
    UrlFilterSnapshot(const std::vector<std::string>& filterList,
                      const std::vector<std::string>& exceptionList);

    // The URL is in the filter list and not in the exception list. Pass the URL lowercased
    // (ascii::lower), as the lists are.
    bool filtered(std::string_view lowercasedUrl) const;
    // The same answer, from a linear pass over both lists.
    bool filteredReference(std::string_view lowercasedUrl) const;

    const UrlPatternIndex& filterList() const { return filter_; }
    const UrlPatternIndex& exceptionList() const { return exceptions_; }
    size_t memoryBytes() const;

  private:
    UrlPatternIndex filter_;
    UrlPatternIndex exceptions_;
};

} // namespace tarnel
