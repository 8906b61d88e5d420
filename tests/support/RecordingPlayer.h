// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/SoundPlayer.h"

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace tavrix::test {

/// A player for window tests: records what each announcement would have played (a file's path,
/// or "<samples>" for sound the host made) and where, and can take its time as a real one does,
/// ending early at a stop. It plays on the host's announcement thread: read it through its
/// accessors.
class RecordingPlayer : public SoundPlayer
{
public:
    std::optional<std::string> play(const std::vector<Sound>& sounds, const Options& options) override
    {
        std::vector<std::string> names;
        for (const Sound& sound : sounds)
            names.push_back(std::holds_alternative<std::string>(sound) ? std::get<std::string>(sound) : "<samples>");
        std::chrono::milliseconds length;
        std::optional<std::string> fault, thrown;
        {
            std::lock_guard lock(m_mutex);
            m_played.push_back(std::move(names));
            m_outputs.push_back(options.output);
            length = m_length;
            fault = m_fault;
            thrown = m_thrown;
        }
        const auto stopped = [&] { return options.stop && options.stop->load(); };
        // The device opens, and says it is ready; a fault set comes as it plays.
        auto start = options.start;
        auto deadline = options.deadline;
        if (options.ready) {
            const auto window = options.ready();
            if (!window)
                return std::nullopt;
            start = window->start;
            deadline = window->deadline;
        }
        while (Clock::now() < start && !stopped())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (thrown)
            throw std::runtime_error(*thrown);
        const auto end = std::min(Clock::now() + length, deadline);
        while (Clock::now() < end && !stopped())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (options.ended)
            *options.ended = Clock::now();
        if (stopped()) {
            std::lock_guard lock(m_mutex);
            ++m_stopped;
        }
        return fault;
    }

    /// How long each announcement takes from now on.
    void takeTime(std::chrono::milliseconds length)
    {
        std::lock_guard lock(m_mutex);
        m_length = length;
    }
    /// What play() answers from now on: nothing, or a device's fault, which comes once the
    /// device has said it was ready.
    void failWith(std::optional<std::string> fault)
    {
        std::lock_guard lock(m_mutex);
        m_fault = std::move(fault);
    }

    /// What play() throws from now on, once the device is ready; nothing: it throws nothing.
    void throwWith(std::optional<std::string> what)
    {
        std::lock_guard lock(m_mutex);
        m_thrown = std::move(what);
    }

    std::vector<std::vector<std::string>> played() const
    {
        std::lock_guard lock(m_mutex);
        return m_played;
    }
    std::vector<SoundOutput> outputs() const
    {
        std::lock_guard lock(m_mutex);
        return m_outputs;
    }
    std::size_t count() const
    {
        std::lock_guard lock(m_mutex);
        return m_played.size();
    }
    /// Announcements that a stop cut short.
    int stopped() const
    {
        std::lock_guard lock(m_mutex);
        return m_stopped;
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_played.clear();
        m_outputs.clear();
        m_stopped = 0;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::vector<std::string>> m_played;
    std::vector<SoundOutput> m_outputs;
    std::chrono::milliseconds m_length{0};
    std::optional<std::string> m_fault;
    std::optional<std::string> m_thrown;
    int m_stopped = 0;
};

} // namespace tavrix::test
