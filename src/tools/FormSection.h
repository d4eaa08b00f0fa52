#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// Which section of the form-data file fills a page.
class FormSection {
  public:
    struct Choice {
        std::string section;   // as written in the file
        bool fallback = false; // not the page's own section: never submitted on its own
    };
    // The page's own section when it has content; else the first section, in file order, with content of the
    // same site: for a web address the same scheme, host (without regard to case; a host and its "www." twin
    // count as one) and port, for another address the same scheme and root address; else "General" when it
    // has content; else nothing.
    static std::optional<Choice> choose(std::string_view address, const std::vector<std::string>& sections,
                                        const std::function<bool(const std::string&)>& hasContent);

    // Same scheme, same port (the scheme's default when none is written) and the same host, or the host
    // with "www." in front of the other.
    static bool sameOrigin(std::string_view a, std::string_view b);
};

} // namespace tarnel
