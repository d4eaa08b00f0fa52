#pragma once

namespace tarnel::download {

// Download-control bits of a page: images, videos and sounds set theirs when allowed, the rest when refused.
constexpr int kImages = 0x10;
constexpr int kVideos = 0x20;
constexpr int kSounds = 0x40;
constexpr int kNoScripts = 0x80;
constexpr int kNoJava = 0x100;
constexpr int kNoActiveXRun = 0x200;
constexpr int kNoActiveXDownload = 0x400;
constexpr int kAllowAll = kImages | kVideos | kSounds;

// The flags a fresh profile starts from: the system browser's image, video and sound switches.
constexpr int defaultFlags(bool images, bool videos, bool sounds) {
    return (images ? kImages : 0) | (videos ? kVideos : 0) | (sounds ? kSounds : 0);
}

} // namespace tarnel::download
