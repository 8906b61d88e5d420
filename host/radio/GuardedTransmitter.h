// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KeyingGuard.h"
#include "Transmitter.h"

#include <memory>

namespace tavrix {

/// A transmitter whose keying the guard outside the host watches: the guard hears of each key
/// before it is made, with its bound, and of each unkey once it has got through for certain.
/// After an unkey that failed the guard goes on believing the transmitter keyed, and so unkeys
/// it at the bound should the host not manage to first, or end.
class GuardedTransmitter final : public Transmitter
{
public:
    GuardedTransmitter(std::unique_ptr<Transmitter> transmitter, KeyingGuard guard);

    std::optional<KeyFault> key(Clock::duration atMost) override;
    std::optional<std::string> unkey() override;
    std::optional<std::string> unkeyAnew() override;
    std::optional<std::string> read(StationReading& reading) override { return m_transmitter->read(reading); }
    std::string guardFault() const override { return m_guard.fault(); }
    void onGuardChanged(std::function<void(const std::string& fault)> listener) override
    {
        m_guard.onFaultChanged(std::move(listener));
    }

private:
    std::unique_ptr<Transmitter> m_transmitter;
    KeyingGuard m_guard;
};

} // namespace tavrix
