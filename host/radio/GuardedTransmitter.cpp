// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuardedTransmitter.h"

namespace tavrix {

GuardedTransmitter::GuardedTransmitter(std::unique_ptr<Transmitter> transmitter, KeyingGuard guard)
    : m_transmitter(std::move(transmitter)), m_guard(std::move(guard))
{
}

std::optional<KeyFault> GuardedTransmitter::key(Clock::duration atMost)
{
    // Told first: should the host end between the two, the guard already knows. A guard that
    // cannot be told leaves the keying to go on without it; its fault says why.
    m_guard.keying(std::chrono::ceil<std::chrono::milliseconds>(atMost));
    std::optional<KeyFault> fault = m_transmitter->key(atMost);
    if (fault && !fault->mayHaveKeyed)
        m_guard.unkeyed();
    return fault;
}

std::optional<std::string> GuardedTransmitter::unkey()
{
    std::optional<std::string> problem = m_transmitter->unkey();
    if (!problem)
        m_guard.unkeyed();
    return problem;
}

std::optional<std::string> GuardedTransmitter::unkeyAnew()
{
    std::optional<std::string> problem = m_transmitter->unkeyAnew();
    if (!problem)
        m_guard.unkeyed();
    return problem;
}

} // namespace tavrix
