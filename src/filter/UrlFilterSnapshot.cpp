/*
 * Compiles the filter and exception lists into two indexes and combines their answers.
 */
#include "filter/UrlFilterSnapshot.h"

namespace tarnel {

UrlFilterSnapshot::UrlFilterSnapshot(const std::vector<std::string>& filterList,
                                     const std::vector<std::string>& exceptionList)
    : filter_(filterList), exceptions_(exceptionList) {}

bool UrlFilterSnapshot::filtered(std::string_view lowercasedUrl) const {
    // The exception index is searched only after the filter matched, so most URLs pay for one
    // index.
    return filter_.matches(lowercasedUrl) && !exceptions_.matches(lowercasedUrl);
}

bool UrlFilterSnapshot::filteredReference(std::string_view lowercasedUrl) const {
    return filter_.matchesReference(lowercasedUrl) && !exceptions_.matchesReference(lowercasedUrl);
}

size_t UrlFilterSnapshot::memoryBytes() const {
    return filter_.memoryBytes() + exceptions_.memoryBytes();
}

} // namespace tarnel
