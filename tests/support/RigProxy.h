// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tavrix::test {

/// A rigctld of the tests' own in front of a real one: every command passes through to it, but
/// the squelch (`\get_dcd`, `get_dcd`) is answered here, open or closed as the test says, and the
/// link can fail as a CAT link does when RF gets into the cable: a key whose reply is lost (the
/// rig keys, the program hears a time-out), unkeys that never reach the rig, or no answer at all.
/// hamlib's dummy rig flips its squelch at every read, which no test can time a wait on. The PTT
/// read back can be answered here too, and either read can fail, or be one the rig cannot answer.
class RigProxy
{
public:
    /// Listens on a free port of 127.0.0.1 and passes on to the rigctld at `upstreamPort`.
    explicit RigProxy(int upstreamPort);
    ~RigProxy();
    RigProxy(const RigProxy&) = delete;
    RigProxy& operator=(const RigProxy&) = delete;

    bool running() const { return m_listener >= 0; }
    /// "127.0.0.1:<port>", as a program's rig port.
    std::string address() const;

    /// Someone is on the channel (squelch open) or not.
    void setBusy(bool busy) { m_busy = busy; }
    /// How often the squelch was asked for.
    int squelchReads() const { return m_reads; }
    /// With a value, the PTT read back (`t`, `\get_ptt`) is answered here with it, whatever the
    /// rig's own: a station keyed by VOX, on the air while its audio sounds and for a hang after.
    /// Nothing passes the reads on to the rig again.
    void setTransmitting(std::optional<bool> transmitting);
    /// How often the PTT was read back.
    int pttReads() const { return m_pttReads; }
    /// The squelch's reads fail as a timed-out link does (`RPRT -5`).
    void failSquelch(bool failing) { m_squelchFails = failing; }
    /// The chosen reads are answered as a rig answers what it has no way to tell (`RPRT -11`,
    /// "feature not available").
    void cannotTell(bool ptt, bool dcd)
    {
        m_cannotTellPtt = ptt;
        m_cannotTellDcd = dcd;
    }
    /// The connections accepted so far: each is one opening of the rig by a program.
    int connections() const { return m_connections; }

    /// The next `count` keys reach the rig, but their replies are lost: the program gets a
    /// time-out error.
    void loseKeyReplies(int count) { m_keyRepliesToLose = count; }
    /// The next `count` unkeys never reach the rig: the program gets a time-out error.
    void dropUnkeys(int count) { m_unkeysToDrop = count; }
    /// The next `count` unkeys are answered as done, but never reach the rig: a rig that
    /// ignored them, which only reading it back can tell.
    void ignoreUnkeys(int count) { m_unkeysToIgnore = count; }
    /// From now on nothing is answered or passed on, until told otherwise; connections are still
    /// taken. A program waits for its own time-out.
    void hang(bool hanging) { m_hanging = hanging; }

    /// The keying commands seen so far, as "T 1" or "T 0", with "(lost)", "(dropped)" or
    /// "(ignored)" after those that failed.
    std::vector<std::string> keyings() const;
    /// The same, each with when it came.
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> timedKeyings() const;

private:
    void serve();
    /// The answer for a keying command (`keyed`), or nothing to pass it on as it is. `passOn`
    /// says whether it still reaches the rig.
    std::string keying(bool keyed, bool& passOn);

    int m_upstreamPort;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_busy = false;
    std::atomic<bool> m_quit = false;
    std::atomic<bool> m_hanging = false;
    std::atomic<int> m_reads = 0;
    std::atomic<int> m_pttReads = 0;
    std::atomic<int> m_connections = 0;
    std::atomic<bool> m_squelchFails = false;
    std::atomic<bool> m_cannotTellPtt = false;
    std::atomic<bool> m_cannotTellDcd = false;
    /// -1: the PTT reads pass on; else the value they are answered with.
    std::atomic<int> m_transmitting = -1;
    std::atomic<int> m_keyRepliesToLose = 0;
    std::atomic<int> m_unkeysToDrop = 0;
    std::atomic<int> m_unkeysToIgnore = 0;
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> m_keyings;
    std::thread m_thread;
};

} // namespace tavrix::test
