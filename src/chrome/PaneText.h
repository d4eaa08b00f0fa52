#pragma once
#include <cstddef>
#include <string>

namespace tarnel {

// The text last shown in the status pane. The pane's width follows the text's length in columns, so it is
// laid out again only when the length changes, not on every tick of a clock field.
class PaneText {
  public:
    struct Change {
        bool resize = false; // the length changed: the pane takes a new width
        bool text = false;   // the text changed: the pane shows it
    };

    Change update(const std::string& text);
    const std::string& text() const { return text_; }
    // The length in columns: a character counts once, a wide one (Chinese, Japanese, Korean: three or four
    // UTF-8 bytes) twice, as it takes about two digits' room.
    std::size_t length() const { return length_; }

  private:
    std::string text_;
    std::size_t length_ = 0;
};

} // namespace tarnel
