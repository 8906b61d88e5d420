// SPDX-License-Identifier: GPL-3.0-or-later
#include "IdLogWriter.h"

#include "core/Error.h"

namespace tavrix {

IdLogWriter::IdLogWriter(std::string path, std::function<void(const std::string& fault)> written)
    : m_path(std::move(path)), m_written(std::move(written)), m_thread([this] { work(); })
{
}

IdLogWriter::~IdLogWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_quitting = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void IdLogWriter::append(IdLogEntry entry)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(entry));
    }
    m_wake.notify_all();
}

void IdLogWriter::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quitting || !m_queue.empty(); });
        if (m_queue.empty())
            return; // quitting, with everything written
        const IdLogEntry entry = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        std::string fault;
        try {
            idlog::append(m_path, entry);
        } catch (const Error& error) {
            fault = error.what();
        }
        if (m_written)
            m_written(fault);
        lock.lock();
    }
}

} // namespace tavrix
