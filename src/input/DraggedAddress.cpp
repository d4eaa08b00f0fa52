/*
 * Classifies a link or text dragged out of a page and derives the addresses opened from it.
 * IsNonAddress tells a word from an address, and IsScriptOrMail hands off to
 * url::isRefusedDropText. openLink and openText combine the two into a DraggedOpen, testing for
 * script and mail first. systemBrowserArgument and jumpAddress each work on the address alone.
 */
#include "input/DraggedAddress.h"

#include "base/Ascii.h"
#include "base/UrlUtil.h"

namespace tarnel {

bool DraggedAddress::IsNonAddress(std::string_view raw) {
    const std::string text = url::trimForLoad(raw);
    if (text.empty())
        return true;
    if (url::isDriveForm(text))
        return false;
    // Only the characters after the first are searched, so a leading '.' or '/' alone does not
    // make an address; a backslash anywhere does.
    const std::string_view rest = std::string_view(text).substr(1);
    if (rest.find_first_of("./") == std::string_view::npos && text.find('\\') == std::string::npos)
        return true;
    if (rest.find('@') == std::string_view::npos)
        return false;
    static constexpr std::string_view kAddressStarts[] = {"http://", "file://", "https://",   "www.",
                                                          "ftp://",  "ftp.",    "about:blank"};
    for (std::string_view start : kAddressStarts)
        if (url::startsWithNoCase(text, start))
            return false;
    return true;
}

bool DraggedAddress::IsScriptOrMail(std::string_view text) {
    return url::isRefusedDropText(text);
}

DraggedOpen DraggedAddress::openLink(std::string_view address, bool simulateClick) {
    if (IsScriptOrMail(address))
        return DraggedOpen::ClickAtStart;
    if (IsNonAddress(address))
        return DraggedOpen::Search;
    if (simulateClick || url::trimForLoad(address).ends_with('#'))
        return DraggedOpen::ClickAtStart;
    return DraggedOpen::Open;
}

DraggedOpen DraggedAddress::openText(std::string_view text) {
    if (IsScriptOrMail(text))
        return DraggedOpen::Refuse;
    if (IsNonAddress(text))
        return DraggedOpen::Search;
    return DraggedOpen::Open;
}

std::string DraggedAddress::systemBrowserArgument(std::string_view address) {
    const std::string text = url::trimForLoad(address);
    const std::string scheme = url::loadedScheme(text);
    if (scheme != "http" && scheme != "https" && scheme != "ftp")
        return {};
    // Any space, control character or DEL makes the result empty.
    for (const char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
            return {};
    const std::size_t hostStart = scheme.size() + 3;
    if (text.compare(scheme.size(), 3, "://") != 0 || hostStart >= text.size() ||
        text.find_first_of("/?#", hostStart) == hostStart)
        return {};
    return text;
}

std::string DraggedAddress::jumpAddress(std::string_view address) {
    if (address.find("://") == std::string_view::npos || address.empty())
        return std::string(address);
    const std::string lower = ascii::lower(address);
    for (std::string_view scheme : {"http://", "https://", "ftp://", "file://"}) {
        const std::size_t at = lower.find(scheme, 1);
        if (at != std::string::npos)
            return std::string(address.substr(at));
    }
    return std::string(address);
}

} // namespace tarnel
