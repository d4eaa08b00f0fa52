/*
 * Tells the status pane whether a new text changes its width, its shown text, or both.
 */
#include "chrome/PaneText.h"

namespace tarnel {
namespace {

std::size_t columns(const std::string& text) {
    std::size_t n = 0;
    // Lead bytes 0xE0 and up count two; continuation bytes count nothing.
    for (unsigned char c : text)
        if (c >= 0xE0)
            n += 2;
        else if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

PaneText::Change PaneText::update(const std::string& text) {
    Change change;
    const std::size_t length = columns(text);
    change.resize = length != length_;
    change.text = text != text_;
    text_ = text;
    length_ = length;
    return change;
}

} // namespace tarnel
