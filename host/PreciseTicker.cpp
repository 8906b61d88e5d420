// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreciseTicker.h"

namespace tavrix {

namespace {
int milliseconds(TickSchedule::Clock::duration wait)
{
    // Rounded up: a timer that fires a little early would count a tick before its time.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
}
} // namespace

PreciseTicker::PreciseTicker(std::chrono::milliseconds period, QObject* parent)
    : QObject(parent), m_schedule(period)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &PreciseTicker::fire);
}

void PreciseTicker::start()
{
    if (m_timer.isActive())
        return;
    m_timer.start(milliseconds(m_schedule.start(TickSchedule::Clock::now())));
}

void PreciseTicker::stop()
{
    m_timer.stop();
}

void PreciseTicker::fire()
{
    // The next tick is set before this one is handled, so time spent handling it is not added.
    m_timer.start(milliseconds(m_schedule.afterTick(TickSchedule::Clock::now())));
    emit tick();
}

} // namespace tavrix
