#pragma once
#include "base/DownloadFlags.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// The download flags of a page about to show newUrl, coming from previousUrl, by the "DownAll" rule
// (0 none, 1 local files, 2 local files and the local network get everything). effective are the flags
// now, saved the ones the page had before any lift.
int LocalityDownloadFlags(int downAll, std::string_view newUrl, std::string_view previousUrl, int effective,
                          int saved, std::string_view localNetworkPrefix = {});

// "http://a.b." from the first two parts of the machine's first address in dotted IPv4 form; empty for any
// other text (the machine's name did not resolve, or only to IPv6).
std::string LocalNetworkPrefixOf(std::string_view firstAddress);

// The floating-advertisement killer as read from its file.
struct KillerScript {
    std::string language; // "javascript", "jscript" or "vbscript"
    std::string text;
    bool fromFile = false;
    bool parseError = false; // the file was long enough but did not hold a script element
};
// A file of fewer than 40 characters (or none) selects the built-in killer; one that does not parse falls
// back to the built-in killer too, with parseError set so the caller can say so. A file never runs as
// script unless it parsed.
KillerScript ParseKillerFile(const std::optional<std::string>& fileText);
// Hides positioned elements once they start to move (a MutationObserver on their style).
std::string BuiltinKillerScript();

// Collects the addresses of the page's frames, images, embeds and objects, in document order, resolved
// against the document's base address. Returns a list of strings.
std::string AdElementUrlsScript();
// Replaces the elements at the given positions (of the same query as above) by the blank content, after
// checking that each still has the address it had.
std::string BlankElementsScript(const std::vector<std::pair<int, std::string>>& targets,
                                std::string_view blankContent);
// Reloads images that did not load.
std::string ReloadImagesScript();

// A text as a JavaScript string literal, safe inside a script element ("</script>" cannot end it).
std::string JsStringLiteral(std::string_view text);

} // namespace tarnel
