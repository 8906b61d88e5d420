// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SoundPlayer.h"

#include <chrono>
#include <string>

namespace tavrix {

/// Plays wave files decoded by libsndfile, and sound the host made, on an ALSA device, blocking
/// until they have played. Successive sounds of one format go to one open stream, so letters
/// follow each other without a gap. Nothing here can hold the caller for long: a missing or busy
/// device gives up at once, and each sound is cut off once its own length plus a short margin
/// has passed, whatever the device does.
class AlsaPlayer : public SoundPlayer
{
public:
    /// `alertFile` plays in place of a file that cannot be played; when it cannot be played
    /// either, a short built-in tone does.
    explicit AlsaPlayer(std::string alertFile);

    std::optional<std::string> play(const std::vector<Sound>& sounds, const Options& options) override;
    Clock::duration lengthOf(const std::vector<Sound>& sounds) override;

    /// What went wrong in opening `device`, as the operator reads it.
    static std::string deviceError(const std::string& device, int alsaError);

    /// How long past its own length a file may hold the caller.
    static constexpr std::chrono::milliseconds kMargin{1500};

private:
    std::string m_alertFile;
};

} // namespace tavrix
