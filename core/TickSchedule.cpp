// SPDX-License-Identifier: GPL-3.0-or-later
#include "TickSchedule.h"

namespace tavrix {

TickSchedule::Clock::duration TickSchedule::start(Clock::time_point now)
{
    m_due = now + m_period;
    return m_period;
}

TickSchedule::Clock::duration TickSchedule::afterTick(Clock::time_point now)
{
    m_due += m_period;
    if (m_due <= now) {
        // This tick is the one that follows a busy spell at once; the grid points that passed
        // meanwhile are skipped, and the next tick is the first one still ahead.
        m_due += ((now - m_due) / m_period + 1) * m_period;
    }
    return m_due - now;
}

} // namespace tavrix
