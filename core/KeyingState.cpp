// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyingState.h"

#include <algorithm>

namespace tavrix {

std::chrono::milliseconds UnkeyRetry::after(int failures)
{
    const int index = std::clamp(failures - 1, 0, static_cast<int>(kBackOff.size()) - 1);
    return kBackOff[static_cast<std::size_t>(index)];
}

void KeyingState::keyed()
{
    m_state = State::Keyed;
    m_why.clear();
    m_failures = 0;
}

void KeyingState::unkeyed()
{
    m_state = State::Unkeyed;
    m_why.clear();
    m_failures = 0;
}

void KeyingState::keyFailed(std::string why, bool mayHaveKeyed, Clock::time_point now)
{
    if (!mayHaveKeyed) {
        // A transmitter that may already have been keyed stays so: this key changed nothing.
        if (m_state != State::MaybeKeyed)
            unkeyed();
        return;
    }
    m_state = State::MaybeKeyed;
    m_why = std::move(why);
    m_failures = 0;
    m_nextAttempt = now;
}

void KeyingState::unkeyFailed(std::string why, Clock::time_point now)
{
    m_state = State::MaybeKeyed;
    m_why = std::move(why);
    ++m_failures;
    m_nextAttempt = now + UnkeyRetry::after(m_failures);
}

std::optional<KeyingState::Clock::time_point> KeyingState::nextAttempt() const
{
    if (m_state != State::MaybeKeyed)
        return std::nullopt;
    return m_nextAttempt;
}

} // namespace tavrix
