#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// What a page loads besides itself, as the resources panel lists it.
struct PageResource {
    enum class Kind { Image, Script, Style, Media };
    Kind kind = Kind::Image;
    std::string url;
};

class PageResources {
  public:
    // The script run in the program's own world of the page: one "kind<TAB>address" line per resource.
    static std::string script();
    // The script's answer as resources: each address once per kind, in page order; inline data and blob
    // addresses and unknown kinds are left out.
    static std::vector<PageResource> parse(std::string_view lines);
};

} // namespace tarnel
