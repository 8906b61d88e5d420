// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Samples.h"
#include "StationSettings.h"

#include <optional>
#include <vector>

namespace tavrix {

/// One announcement: what plays, where it goes, and how the transmitter is keyed around it.
struct Announcement
{
    std::vector<Sound> sounds;
    SoundOutput output;
    TransmitterSettings keying;
};

/// One look at the station through its rig. Each half is nothing when the rig could not tell
/// it: a half that was read stands when the other failed.
struct StationReading
{
    /// The rig is on the air (the operator's own transmission, when the host has not keyed it).
    std::optional<bool> transmitting;
    /// The squelch is open: someone is on the channel.
    std::optional<bool> channelBusy;
};

/// Plays announcements away from the caller, and reads the rig between them. What became of
/// each announcement, and each reading, comes back to the caller later.
class Announcer
{
public:
    virtual ~Announcer() = default;

    /// Starts `announcement` and returns at once with its number (counting from 1). An
    /// announcement that plays is stopped first.
    virtual int start(Announcement announcement) = 0;
    /// Cuts what plays short and unkeys; returns at once.
    virtual void stop() = 0;
    /// Reads the rig that `station` names while no announcement plays; nothing stops the reading.
    virtual void watch(std::optional<TransmitterSettings> station) = 0;
};

} // namespace tavrix
