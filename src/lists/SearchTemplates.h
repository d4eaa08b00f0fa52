#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

class TermEncoding;

// The addresses one engine opens: its templates cut at "|" and trimmed; pieces of two characters or fewer
// are skipped. A text without "|" is the one address, trimmed.
std::vector<std::string> SplitSearchTemplates(std::string_view templates);

// The terms put into one template. "%u": the terms as UTF-8, percent-encoded, in every "%u" (a "%s" beside
// it stays). Otherwise "%s": the terms in the legacy set when one is given and can hold them, else UTF-8,
// percent-encoded. A template with neither comes back unchanged.
std::string SubstituteSearchTerms(std::string_view urlTemplate, std::string_view terms,
                                  const TermEncoding* legacy = nullptr);

// Every address of the engine's templates with the terms put in, in order.
std::vector<std::string> SearchUrls(std::string_view templates, std::string_view terms,
                                    const TermEncoding* legacy = nullptr);

} // namespace tarnel
