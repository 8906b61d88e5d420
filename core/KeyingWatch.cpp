// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyingWatch.h"

#include "KeyingState.h"

#include <algorithm>

namespace tavrix {

void KeyingWatch::keyed(Clock::time_point now, Clock::duration atMost)
{
    if (m_giveUpAt)
        return; // nothing comes from a host that has ended
    m_state = State::Keyed;
    m_deadline = now + std::max(atMost, Clock::duration::zero());
    m_failures = 0;
    m_overran = false;
}

void KeyingWatch::unkeyed()
{
    if (m_giveUpAt)
        return;
    m_state = State::Idle;
    m_failures = 0;
}

void KeyingWatch::hostEnded(Clock::time_point now)
{
    if (m_giveUpAt)
        return;
    m_giveUpAt = now + kGiveUpAfter;
    if (m_state == State::Keyed) {
        m_state = State::Unkeying;
        m_nextAttempt = now;
    }
}

KeyingWatch::Action KeyingWatch::at(Clock::time_point now)
{
    if (m_state == State::Keyed && now >= m_deadline) {
        m_state = State::Unkeying;
        m_nextAttempt = now;
        m_overran = true;
    }
    if (m_giveUpAt && (m_state == State::Idle || now >= *m_giveUpAt))
        return Action::End;
    if (m_state == State::Unkeying && now >= m_nextAttempt)
        return Action::Unkey;
    return Action::Wait;
}

void KeyingWatch::unkeyTried(bool succeeded, Clock::time_point now)
{
    if (m_state != State::Unkeying)
        return; // the host keyed or unkeyed meanwhile: its word is newer
    if (succeeded) {
        m_state = State::Idle;
        m_failures = 0;
        return;
    }
    ++m_failures;
    m_nextAttempt = now + UnkeyRetry::after(m_failures);
}

std::optional<KeyingWatch::Clock::time_point> KeyingWatch::nextWake() const
{
    switch (m_state) {
    case State::Keyed:
        return m_deadline;
    case State::Unkeying:
        return m_giveUpAt ? std::min(m_nextAttempt, *m_giveUpAt) : m_nextAttempt;
    case State::Idle:
        break;
    }
    return m_giveUpAt;
}

} // namespace tavrix
