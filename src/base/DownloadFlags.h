#pragma once

namespace tarnel::download {

// Download-control bits of a page: images, videos and sounds set theirs when allowed, the rest when refused.
enum Bit : int {
    kImages = 1 << 4,
    kVideos = 1 << 5,
    kSounds = 1 << 6,
    kNoScripts = 1 << 7,
    kNoJava = 1 << 8,
    kNoActiveXRun = 1 << 9,
    kNoActiveXDownload = 1 << 10,
    kAllowAll = kImages | kVideos | kSounds,
};

// The flags a fresh profile starts from: the system browser's image, video and sound switches.
constexpr int defaultFlags(bool images, bool videos, bool sounds) {
    return (images ? kImages : 0) | (videos ? kVideos : 0) | (sounds ? kSounds : 0);
}

} // namespace tarnel::download
