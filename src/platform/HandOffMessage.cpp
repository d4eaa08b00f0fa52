/*
 * Encodes and incrementally decodes the hand-off message, and prepares what a second start passes
 * on: the target of an Internet shortcut file and relative paths made absolute.
 */
#include "platform/HandOffMessage.h"

#include "platform/IniDocument.h"
#include "platform/ProfileFile.h"

#include <filesystem>

namespace tarnel {

std::optional<std::string> HandOffMessage::encode(std::string_view text, Kind kind) {
    if (text.size() > kMaxText)
        return std::nullopt;
    // The length counts the kind byte too: "ab" gives n = 3 and the bytes 00 00 00 03 'O' 'a' 'b'.
    auto n = static_cast<uint32_t>(text.size() + 1);
    std::string out;
    out.reserve(5 + text.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((n >> shift) & 0xFF));
    out.push_back(static_cast<char>(kind));
    out.append(text);
    return out;
}

HandOffMessage::State HandOffMessage::feed(std::string_view bytes) {
    // Done and Invalid are final; later bytes are ignored.
    if (state_ != State::NeedMore)
        return state_;
    buffer_.append(bytes);
    if (buffer_.size() < 4)
        return state_;
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n = (n << 8) | static_cast<unsigned char>(buffer_[static_cast<size_t>(i)]);
    // A zero length lacks its kind byte, and bytes beyond the stated length also make the stream
    // invalid, so a peer sends exactly one message.
    if (n == 0 || n > kMaxText + 1 || buffer_.size() > 4 + static_cast<size_t>(n))
        return state_ = State::Invalid;
    if (buffer_.size() < 4 + static_cast<size_t>(n))
        return state_;
    char k = buffer_[4];
    if (k != static_cast<char>(Kind::Open) && k != static_cast<char>(Kind::Show))
        return state_ = State::Invalid;
    kind_ = static_cast<Kind>(k);
    text_ = buffer_.substr(5);
    buffer_.clear();
    return state_ = State::Done;
}

bool endsWithUrlExtension(std::string_view text) {
    return text.size() >= 4 && IniDocument::fold(text.substr(text.size() - 4)) == ".url";
}

std::string readInternetShortcut(const std::string& file) {
    bool ok = false;
    std::string bytes = readWholeFile(file, &ok);
    if (!ok)
        return {};
    return IniDocument::parse(bytes).value("InternetShortcut", "URL").value_or(std::string());
}

std::string absoluteTarget(const std::string& text, const std::string& workingDir) {
    namespace fs = std::filesystem;
    // A leading '/' counts as absolute; a relative name that exists nowhere under workingDir
    // passes on unchanged, as an address would.
    if (text.empty() || text.front() == '/')
        return text;
    std::error_code ec;
    fs::path candidate = fs::path(workingDir) / text;
    if (fs::exists(candidate, ec))
        return candidate.lexically_normal().string();
    return text;
}

} // namespace tarnel
