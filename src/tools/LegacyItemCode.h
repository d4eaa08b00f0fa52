#pragma once
#include <string>
#include <string_view>

namespace tarnel {

// The older letter encoding of form values and passwords (each byte XORed with a fixed 8-byte key and
// written as two letters 'A'..'P'). Its keys are in the program, so it hides nothing: it is only read, to
// turn files written that way into sealed values and password verifiers.
class LegacyItemCode {
  public:
    static constexpr std::string_view kValueKey = "Tn4fVk7q";
    static constexpr std::string_view kPasswordKey = "Tn9pWd2x";

    static std::string encode(std::string_view text, std::string_view key);
    // A letter below 'A' or above 'Q' counts as 0; a trailing unpaired letter is ignored.
    static std::string decode(std::string_view text, std::string_view key);
    // Non-empty, of even length and only letters 'A'..'P': what encode writes.
    static bool looksEncoded(std::string_view text);
};

} // namespace tarnel
