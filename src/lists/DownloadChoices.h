#pragma once

namespace tarnel {

// The six boxes of a download-control scheme and the flag word they stand for: images, sounds and videos
// set their bit when allowed; scripts, Java and ActiveX set theirs when refused.
struct DownloadChoices {
    static constexpr int kImages = 0x10;
    static constexpr int kVideos = 0x20;
    static constexpr int kSounds = 0x40;
    static constexpr int kNoScripts = 0x80;
    static constexpr int kNoJava = 0x100;
    static constexpr int kNoActiveX = 0x200;

    bool images = false;
    bool sounds = false;
    bool videos = false;
    bool scripts = false;
    bool activeX = false;
    bool java = false;

    static DownloadChoices fromFlags(int flags);
    int toFlags() const;

    bool operator==(const DownloadChoices&) const = default;
};

} // namespace tarnel
