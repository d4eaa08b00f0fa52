#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// The message a second start sends to the running instance: a 4-byte big-endian length, then a kind byte
// and UTF-8 text. The running instance answers with one acknowledgement byte once it has taken the text.
class HandOffMessage {
  public:
    static constexpr uint32_t kMaxText = 64 * 1024;
    static constexpr char kAck = 'A';
    enum class Kind : char { Open = 'O', Show = 'S' }; // open the text / only come to the front

    static std::optional<std::string> encode(std::string_view text, Kind kind = Kind::Open); // none: too long

    // Incremental decoding of what arrived so far.
    enum class State { NeedMore, Done, Invalid };
    State feed(std::string_view bytes);
    const std::string& text() const { return text_; }
    Kind kind() const { return kind_; }

  private:
    std::string buffer_;
    std::string text_;
    Kind kind_ = Kind::Open;
    State state_ = State::NeedMore;
};

// The address an Internet shortcut file points at: key "URL" of section "InternetShortcut"; empty when
// missing.
std::string readInternetShortcut(const std::string& file);
bool endsWithUrlExtension(std::string_view text);

// What a second start passes on: a relative path that names an existing file becomes absolute, since the
// running instance has another working folder; addresses pass unchanged.
std::string absoluteTarget(const std::string& text, const std::string& workingDir);

} // namespace tarnel
