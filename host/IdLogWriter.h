// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/IdLog.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace tavrix {

/// Writes the ID log's lines on a thread of its own, in the order given: waiting for the log's
/// lock, which another program may hold for a few seconds, never holds up the window. What
/// became of each line comes back through `written` (empty, or why it could not be written),
/// called on the writer's thread.
class IdLogWriter
{
public:
    IdLogWriter(std::string path, std::function<void(const std::string& fault)> written);
    /// Writes what is still to be written, then ends.
    ~IdLogWriter();
    IdLogWriter(const IdLogWriter&) = delete;
    IdLogWriter& operator=(const IdLogWriter&) = delete;

    void append(IdLogEntry entry);

private:
    void work();

    std::string m_path;
    std::function<void(const std::string&)> m_written;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<IdLogEntry> m_queue;
    bool m_quitting = false;
    std::thread m_thread; // last: starts once everything above exists
};

} // namespace tavrix
