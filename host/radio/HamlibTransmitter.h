// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Transmitter.h"
#include "core/StationSettings.h"

#include <memory>

struct s_rig;

namespace tavrix {

struct Hamlib;

/// Keys the transmitter through hamlib: by the rig's own command (CAT, also to a rigctld over
/// the network with model 2), or by a serial port's RTS or DTR line, a CM108 sound card's pin or
/// a GPIO pin. Without a rig model the line or pin is keyed with no rig behind it. With a rig
/// model, the same connection reads whether the rig transmits and whether its squelch is open,
/// also for a station that keys by VOX; what the rig says it cannot tell is not asked again, nor
/// is the connection closed for it. A rig that does not answer is given up within about two
/// seconds a command.
class HamlibTransmitter final : public Transmitter
{
public:
    explicit HamlibTransmitter(TransmitterSettings settings);
    /// Unkeys a transmitter it left keyed, then closes the connection.
    ~HamlibTransmitter() override;
    HamlibTransmitter(const HamlibTransmitter&) = delete;
    HamlibTransmitter& operator=(const HamlibTransmitter&) = delete;

    std::optional<KeyFault> key(Clock::duration atMost) override;
    std::optional<std::string> unkey() override;
    std::optional<std::string> unkeyAnew() override;
    std::optional<std::string> read(StationReading& reading) override;

private:
    /// Sets the PTT over the connection, opening it first if need be; a failure closes it.
    std::optional<std::string> setPtt(bool keyed);
    std::optional<std::string> open();
    void close();
    /// Names what is being talked to, for the start of a failure line.
    std::string place() const;
    /// The line for a failed hamlib call; `code` is hamlib's, `error` the errno just after it.
    std::string failure(const Hamlib& hamlib, int code, int error) const;
    bool networked() const;
    /// Keyed by a serial port's RTS or DTR line.
    bool keysLine() const;

    TransmitterSettings m_settings;
    s_rig* m_rig = nullptr;
    bool m_keyed = false;
    /// The last opening failed after the keying line's port was opened: the line may be up.
    bool m_lineMayBeUp = false;
    /// The rig answered that it cannot tell whether it transmits, or whether its squelch is
    /// open: it is not asked again while these settings last.
    bool m_pttUntold = false;
    bool m_dcdUntold = false;
};

/// The transmitter the settings ask for: a hamlib one when they key or name a rig to read, else
/// none. With `guardProgram`, one that keys is watched by that guard (see KeyingGuard).
std::unique_ptr<Transmitter> makeTransmitter(const TransmitterSettings& settings,
                                             const std::string& guardProgram = {});

} // namespace tavrix
