/*
 * Builds the script that collects the addresses of a page's images, scripts, stylesheets and media
 * as "kind<TAB>address" lines, and turns that script's text answer back into a resource list. The
 * script strips CR, LF and tab from each address, so parse can split on newlines and the first tab
 * without ambiguity. parse then drops unknown kinds and inline data or blob addresses, and removes
 * duplicates.
 */
#include "lists/PageResources.h"

#include "platform/IniDocument.h"

#include <algorithm>

namespace tarnel {

// Elements with an empty address add nothing, and the lines are joined with newlines, so a page
// without resources answers an empty string.
std::string PageResources::script() {
    return R"((() => {
  const out = [];
  const add = (kind, u) => { if (u) out.push(kind + '\t' + String(u).replace(/[\r\n\t]/g, '')); };
  document.querySelectorAll('img').forEach(e => add('image', e.currentSrc || e.src));
  document.querySelectorAll('script[src]').forEach(e => add('script', e.src));
  document.querySelectorAll('link[rel~="stylesheet" i][href]').forEach(e => add('style', e.href));
  document.querySelectorAll('video, audio').forEach(e => add('media', e.currentSrc || e.src));
  document.querySelectorAll('video source, audio source').forEach(e => add('media', e.src));
  return out.join('\n');
})())";
}

std::vector<PageResource> PageResources::parse(std::string_view lines) {
    std::vector<PageResource> out;
    std::size_t start = 0;
    // The test is start <= size so that a last line without a trailing newline is still read;
    // afterwards start becomes size + 1 and the loop ends. On empty input the single empty line
    // has no tab and is skipped.
    while (start <= lines.size()) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string_view::npos)
            end = lines.size();
        const std::string_view line = lines.substr(start, end - start);
        start = end + 1;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            continue;
        const std::string_view kind = line.substr(0, tab);
        std::string url(line.substr(tab + 1));
        // Only the first five characters are checked for the data: and blob: schemes, so an
        // address shorter than five characters can never match them.
        const std::string scheme = IniDocument::fold(url.substr(0, 5));
        if (url.empty() || scheme == "data:" || scheme == "blob:")
            continue;
        PageResource r;
        if (kind == "image")
            r.kind = PageResource::Kind::Image;
        else if (kind == "script")
            r.kind = PageResource::Kind::Script;
        else if (kind == "style")
            r.kind = PageResource::Kind::Style;
        else if (kind == "media")
            r.kind = PageResource::Kind::Media;
        else
            continue;
        r.url = std::move(url);
        // A linear search keeps the first occurrence, which preserves page order. For example, a
        // video's currentSrc and its source element's src both arrive as media and are kept once.
        // The same address under two kinds is kept twice.
        if (std::none_of(out.begin(), out.end(),
                         [&](const PageResource& o) { return o.kind == r.kind && o.url == r.url; }))
            out.push_back(std::move(r));
    }
    return out;
}

} // namespace tarnel
