#pragma once
#include <string>
#include <string_view>

namespace tarnel {

// How a dragged address or text is opened.
enum class DraggedOpen {
    Refuse,       // a script, data or mail address as text: "无效的地址!"
    ClickAtStart, // the page clicks its own link where the drag began
    Search,       // not an address: searched for
    Open,         // opened as an address in a new page window
};

// Rules for what a drag brought out of a page: whether it is an address at all, and how it opens.
class DraggedAddress {
  public:
    // A word rather than an address: no '.' or '/' after its first character, no '\' and no local path;
    // or a '@' after the first character without a scheme, "www.", "ftp.", "about:blank" or a local path
    // in front (a mail address, "user@host").
    static bool IsNonAddress(std::string_view text);
    // A script, data or mail address, with the scheme parsed as the loader reads it.
    static bool IsScriptOrMail(std::string_view text);

    // A dragged link: script and mail links are clicked where the drag began, so the page handles them;
    // words are searched for; with simulateClick (or a link ending in '#') the link is clicked too.
    static DraggedOpen openLink(std::string_view address, bool simulateClick);
    // A dragged text: script and mail addresses are refused, words searched for, the rest opened.
    static DraggedOpen openText(std::string_view text);

    // The one argument the system's browser may be given for a dragged address: a web or FTP address
    // with a host and nothing but printable characters (so never one an option parser could take for a
    // switch); empty when the address is anything else.
    static std::string systemBrowserArgument(std::string_view address);

    // The address a link leads through to: from the first "http://", "https://", "ftp://" or "file://"
    // after its first character (tried in that order), when the link has "://" at all; else the link.
    static std::string jumpAddress(std::string_view address);
};

} // namespace tarnel
