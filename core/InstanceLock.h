// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tavrix {

/// A lock on a file that one process at a time holds for as long as it lives: the host takes
/// one beside its settings file, so that two hosts started at the same moment cannot both run.
/// The system drops it when the process ends, however it ends.
class InstanceLock
{
public:
    enum class State
    {
        Held,        ///< this process holds the lock
        HeldByOther, ///< another process holds it
        Unavailable, ///< the lock file cannot be opened (a read-only folder): no lock at all
    };

    explicit InstanceLock(const std::string& path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return m_state; }

private:
    int m_fd = -1;
    State m_state = State::Unavailable;
};

} // namespace tavrix
