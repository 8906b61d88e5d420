// SPDX-License-Identifier: GPL-3.0-or-later
#include "IdCycle.h"

#include <algorithm>

namespace tavrix {

IntervalTimer IdCycle::runningTimer() const
{
    if (!m_on)
        return IntervalTimer::None;
    return m_interval == Interval::UserDefined ? IntervalTimer::Beacon : IntervalTimer::TenMinutes;
}

std::string IdCycle::stateLine() const
{
    if (!m_on)
        return "ID is Off";
    const bool beacon = m_interval == Interval::UserDefined;
    switch (m_soundType) {
    case SoundType::Voice:
        return beacon ? "Beacon in Voice is On" : "ID in Voice is On";
    case SoundType::Cw:
        return beacon ? "Beacon in CW is On" : "ID in CW is On";
    case SoundType::File:
        return beacon ? "Wave File Beacon" : "Play Wave File is On";
    }
    return {};
}

void IdCycle::on()
{
    // A timer that already runs goes on: the count is left as it is.
    m_on = true;
}

void IdCycle::off()
{
    m_on = false;
    m_progressPosition = 0;
    m_ticks = 0;
}

void IdCycle::reset()
{
    if (m_on)
        off();
    on();
}

void IdCycle::userDefine()
{
    m_interval = Interval::UserDefined;
}

void IdCycle::tenMinutes()
{
    m_interval = Interval::TenMinutes;
    m_ticks = 0;
}

void IdCycle::acceptBeaconTime(int seconds)
{
    setBeaconTime(seconds);
    m_ticks = 0;
    m_progressMaximum = m_beaconTime;
}

void IdCycle::countFrom(int ticks)
{
    const IntervalTimer running = runningTimer();
    if (running == IntervalTimer::None)
        return;
    const int length = lengthOf(running);
    m_ticks = std::clamp(ticks, 0, std::max(0, length - 1));
    m_progressMaximum = length;
    m_progressPosition = m_ticks;
}

std::optional<int> IdCycle::ticksToAnnouncement() const
{
    const IntervalTimer running = runningTimer();
    if (running == IntervalTimer::None || lengthOf(running) <= 0 || m_ticks > lengthOf(running))
        return std::nullopt;
    return lengthOf(running) - m_ticks;
}

bool IdCycle::tick(IntervalTimer timer)
{
    if (timer == IntervalTimer::None || timer != runningTimer())
        return false;
    const int length = lengthOf(timer);
    ++m_ticks;
    m_progressMaximum = length;
    m_progressPosition = m_ticks;
    // A count already past the length never equals it again: no announcement until something
    // sets the count back to 0.
    return m_ticks == length;
}

} // namespace tavrix
