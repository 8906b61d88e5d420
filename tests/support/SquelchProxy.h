// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace tavrix::test {

/// A rigctld of the tests' own in front of a real one: every command passes through to it,
/// but the squelch (`\get_dcd`, `get_dcd`) is answered here, open or closed as the test says.
/// hamlib's dummy rig flips its squelch at every read, which no test can time a wait on.
class SquelchProxy
{
public:
    /// Listens on a free port of 127.0.0.1 and passes on to the rigctld at `upstreamPort`.
    explicit SquelchProxy(int upstreamPort);
    ~SquelchProxy();
    SquelchProxy(const SquelchProxy&) = delete;
    SquelchProxy& operator=(const SquelchProxy&) = delete;

    bool running() const { return m_listener >= 0; }
    /// "127.0.0.1:<port>", as a program's rig port.
    std::string address() const;

    /// Someone is on the channel (squelch open) or not.
    void setBusy(bool busy) { m_busy = busy; }
    /// How often the squelch was asked for.
    int squelchReads() const { return m_reads; }

private:
    void serve();

    int m_upstreamPort;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_busy = false;
    std::atomic<bool> m_quit = false;
    std::atomic<int> m_reads = 0;
    std::thread m_thread;
};

} // namespace tavrix::test
