// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace tavrix {

/// Plays sound files one after another and returns when the last has played: the host waits
/// for its announcements. A file that cannot be played (missing, unreadable, not a wave file,
/// an empty path) is replaced by the alert sound, and playing goes on with the next one.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const std::vector<std::string>& files) = 0;
};

} // namespace tavrix
