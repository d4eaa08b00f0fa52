/*
 * Runs the function keys F2 to F12. While shortcuts are on, a key's non-empty text becomes a
 * script for the active page, one new page, or several pages opened in turn; otherwise each key
 * runs its built-in command. addresses and appendAddress split and extend the '|'-separated texts
 * that the key dialog edits.
 */
#include "input/ShortcutKeys.h"

#include "base/Ascii.h"
#include "base/CommandIds.h"

namespace tarnel {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's length, so a prefix longer than the text compares unequal rather
    // than throwing.
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

std::vector<std::string> ShortcutKeys::addresses(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    // Using <= lets text ending in '|' yield one last empty piece, which is then dropped. "a | b
    // |" gives {"a", "b"}, and empty text gives an empty vector.
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        std::string_view piece = text.substr(start, bar == std::string_view::npos ? text.size() - start
                                                                                  : bar - start);
        std::string trimmed(ascii::trim(piece));
        if (!trimmed.empty())
            out.push_back(std::move(trimmed));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    return out;
}

std::string ShortcutKeys::appendAddress(std::string_view row, std::string_view address) {
    std::string wanted(ascii::trim(address));
    if (wanted.empty())
        return std::string(row);
    // A blank row takes the address alone, with no leading separator.
    if (ascii::trim(row).empty())
        return wanted;
    // Whole pieces are compared: "a.com" is not already in "a.com.cn".
    for (const std::string& piece : addresses(row))
        if (piece == wanted)
            return std::string(row);
    // The row keeps its text as typed and the trimmed address is appended. Row "a.com" with
    // address " b.com " gives "a.com | b.com".
    return std::string(row) + " | " + wanted;
}

void ShortcutKeys::run(int id, ShortcutActions& actions) const {
    // The index is the offset from FunctionKeyF2: F2 is 0 and F12 is 10. An id before F2, or 11 or
    // more past it, does nothing.
    const int k = id - cmd::FunctionKeyF2;
    if (k < 0 || k >= kCount)
        return;
    const std::string& text = texts[static_cast<size_t>(k)];
    if (useSC && !text.empty()) {
        // A bare "javascript:" runs nothing and also skips the built-in action.
        if (text == "javascript:")
            return;
        // Script texts go to the active page itself and are dropped when no page is active.
        if (startsWith(text, "javascript:") || startsWith(text, "vbscript:")) {
            if (actions.hasActivePage())
                actions.navigateActivePage(text);
            return;
        }
        // A single address opens with inOrder false, so the tab goes where the placement setting
        // says.
        if (text.find('|') == std::string::npos) {
            actions.openPage(text, false);
            return;
        }
        // Several pages open after the last tab, in the order written.
        const int saved = actions.newSequence();
        // The previous sequence value is saved and restored, so the 0 lasts only while these pages
        // open.
        actions.setNewSequence(0);
        for (const std::string& piece : addresses(text))
            actions.openPage(piece, true);
        actions.setNewSequence(saved);
        return;
    }
    // Reached when shortcuts are off or the key's text is empty.
    switch (id) {
    case cmd::FunctionKeyF2:
        actions.runCommand(cmd::PreviousPage);
        break;
    case cmd::FunctionKeyF3:
        actions.runCommand(cmd::NextPage);
        break;
    case cmd::FunctionKeyF4:
        // With the browser-key setting on, F4 drops the address list like F9. Otherwise F4 posts
        // Close rather than running it at once.
        if (useIeKey)
            actions.runCommand(cmd::DropAddressList);
        else
            actions.postCommand(cmd::Close);
        break;
    case cmd::FunctionKeyF5:
        actions.runCommand(cmd::Refresh);
        break;
    case cmd::FunctionKeyF6:
    case cmd::FunctionKeyF7:
        // F6 finds backwards and F7 forwards, and only with an active page.
        if (actions.hasActivePage())
            actions.findInPage(id == cmd::FunctionKeyF6);
        break;
    case cmd::FunctionKeyF8:
        actions.runCommand(cmd::FocusAddressBox);
        break;
    case cmd::FunctionKeyF9:
        actions.runCommand(cmd::DropAddressList);
        break;
    case cmd::FunctionKeyF10:
        actions.focusSearchBox();
        break;
    case cmd::FunctionKeyF11:
        actions.runCommand(cmd::FullScreen);
        break;
    case cmd::FunctionKeyF12:
        actions.runCommand(cmd::AutoHideToolbars);
        break;
    default:
        break;
    }
}

} // namespace tarnel
