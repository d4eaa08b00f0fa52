/*
 * Expands an engine's template text into search addresses. SearchUrls splits the text at '|' with
 * SplitSearchTemplates and passes each piece through SubstituteSearchTerms. Substitution
 * percent-encodes the terms. For "%s" it first tries the optional legacy encoder and falls back to
 * the UTF-8 text when that gives nothing.
 */
#include "lists/SearchTemplates.h"

#include "base/Ascii.h"
#include "base/UrlUtil.h"
#include "lists/TermEncoding.h"

namespace tarnel {

namespace {

// Replaces non-overlapping matches from left to right, resuming after each one; the callers pass
// the two-character markers "%u" and "%s".
std::string replaceAll(std::string_view text, std::string_view what, std::string_view with) {
    std::string out;
    size_t from = 0;
    for (size_t at; (at = text.find(what, from)) != std::string_view::npos; from = at + what.size()) {
        out.append(text.substr(from, at - from));
        out.append(with);
    }
    out.append(text.substr(from));
    return out;
}

} // namespace

std::vector<std::string> SplitSearchTemplates(std::string_view templates) {
    const std::string all = ascii::trim(templates);
    // Without a bar the trimmed text is kept whole, even when it is two characters or fewer.
    if (all.find('|') == std::string::npos)
        return all.empty() ? std::vector<std::string>{} : std::vector<std::string>{all};
    std::vector<std::string> out;
    size_t from = 0;
    // The <= lets the piece after the last bar, empty after a trailing bar, be examined too.
    // Example: "a.com/?q=%s | x" gives "a.com/?q=%s" and "x"; "x" has one character and is
    // skipped.
    while (from <= all.size()) {
        size_t bar = all.find('|', from);
        if (bar == std::string::npos)
            bar = all.size();
        std::string piece = ascii::trim(std::string_view(all).substr(from, bar - from));
        if (piece.size() > 2)
            out.push_back(std::move(piece));
        from = bar + 1;
    }
    return out;
}

std::string SubstituteSearchTerms(std::string_view urlTemplate, std::string_view terms,
                                  const TermEncoding* legacy) {
    // Once "%u" is present the legacy set is never used, and any "%s" is left as it is.
    if (urlTemplate.find("%u") != std::string_view::npos)
        return replaceAll(urlTemplate, "%u", url::percentEncode(terms));
    if (urlTemplate.find("%s") == std::string_view::npos)
        return std::string(urlTemplate);
    // No legacy encoder, or one that returns nothing, makes the terms go in as UTF-8.
    std::optional<std::string> bytes = legacy ? legacy->encode(terms) : std::nullopt;
    return replaceAll(urlTemplate, "%s", url::percentEncode(bytes ? *bytes : terms));
}

std::vector<std::string> SearchUrls(std::string_view templates, std::string_view terms,
                                    const TermEncoding* legacy) {
    std::vector<std::string> out;
    for (const std::string& t : SplitSearchTemplates(templates))
        out.push_back(SubstituteSearchTerms(t, terms, legacy));
    return out;
}

} // namespace tarnel
