// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExitWatchdog.h"

#include <cstdio>
#include <cstdlib>

namespace tavrix {

// Ends the process if clean-up outlasts the limit: arm() starts a thread that waits on the
// condition variable, and the destructor, reached in time, sets the flag under the lock, wakes the
// thread and joins it.
ExitWatchdog::~ExitWatchdog()
{
    {
        std::lock_guard lock(m_mutex);
        m_disarmed = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void ExitWatchdog::arm()
{
    // Assigning to a thread that is still joinable would terminate the program, so a second arm()
    // changes nothing and the first limit runs on.
    if (m_thread.joinable())
        return;
    m_thread = std::thread([this] {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, m_limit, [this] { return m_disarmed; }))
            return;
        std::fputs("tavrix: the rig did not answer in time; ending without waiting for it\n", stderr);
        std::_Exit(0);
    });
}

} // namespace tavrix
