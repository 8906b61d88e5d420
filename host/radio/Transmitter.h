// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Announcer.h"

#include <optional>
#include <string>

namespace tavrix {

/// Keys and unkeys the station's transmitter for an announcement, and reads the rig between
/// announcements. One thread at a time uses a transmitter; the connection behind it opens at the
/// first call and stays open.
class Transmitter
{
public:
    virtual ~Transmitter() = default;

    /// Keys (true) or unkeys (false) the transmitter. Nothing when it is done; otherwise one
    /// short line for the operator saying why not. After a failure the connection is closed, and
    /// the next call opens it again.
    virtual std::optional<std::string> setKeyed(bool keyed) = 0;

    /// Reads whether the rig transmits and whether its squelch is open into `reading`. Nothing
    /// when it is done; otherwise one short line saying why not, as for setKeyed().
    virtual std::optional<std::string> read(StationReading& reading) = 0;
};

/// For a station that keys by VOX, or sends sound only, with no rig to read.
class NoTransmitter final : public Transmitter
{
public:
    std::optional<std::string> setKeyed(bool) override { return std::nullopt; }
    std::optional<std::string> read(StationReading&) override { return "No rig is connected"; }
};

} // namespace tavrix
