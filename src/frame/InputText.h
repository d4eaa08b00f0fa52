#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnel {

// Rules of the shared input box (a prompt and one editable text) that do not need a window.
class InputText {
  public:
    // Longest suggested name, in bytes: a file name longer than the file system allows cannot be saved.
    static constexpr std::size_t kMaxNameBytes = 200;

    // The name a text is offered to be saved under: the text up to its first character that cannot be in
    // a file name (\ / : * ? " < > | CR LF); when the text begins with one, the whole text with each of them
    // replaced by "_". Cut to kMaxNameBytes without splitting a UTF-8 character.
    static std::string suggestedFileName(std::string_view text);
};

} // namespace tarnel
