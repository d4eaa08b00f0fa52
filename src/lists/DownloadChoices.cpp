/*
 * Converts between the six boolean choices and the flag word, bit by bit in each direction. The
 * three refusal bits are inverted, so toFlags(fromFlags(f)) keeps those six bits of f and drops
 * any others.
 */
#include "lists/DownloadChoices.h"

namespace tarnel {

DownloadChoices DownloadChoices::fromFlags(int flags) {
    DownloadChoices c;
    c.images = (flags & kImages) != 0;
    c.sounds = (flags & kSounds) != 0;
    c.videos = (flags & kVideos) != 0;
    c.scripts = (flags & kNoScripts) == 0;
    c.activeX = (flags & kNoActiveX) == 0;
    c.java = (flags & kNoJava) == 0;
    return c;
}

int DownloadChoices::toFlags() const {
    int flags = 0;
    if (images)
        flags |= kImages;
    if (sounds)
        flags |= kSounds;
    if (videos)
        flags |= kVideos;
    if (!scripts)
        flags |= kNoScripts;
    if (!activeX)
        flags |= kNoActiveX;
    if (!java)
        flags |= kNoJava;
    return flags;
}

} // namespace tarnel
