#pragma once
#include "base/DownloadFlags.h"

namespace tarnel {

// The six boxes of a download-control scheme and the flag word they stand for: images, sounds and videos
// set their bit when allowed; scripts, Java and ActiveX set theirs when refused.
struct DownloadChoices {
    static constexpr int kImages = download::kImages;
    static constexpr int kVideos = download::kVideos;
    static constexpr int kSounds = download::kSounds;
    static constexpr int kNoScripts = download::kNoScripts;
    static constexpr int kNoJava = download::kNoJava;
    static constexpr int kNoActiveX = download::kNoActiveXRun;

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
