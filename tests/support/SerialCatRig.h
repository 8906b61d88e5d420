// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CatProtocol.h"
#include "core/StationSettings.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tavrix::test {

/// How a fake rig answers one kind of command.
enum class CatAnswer
{
    Normal,
    /// Nothing is answered, nor done: a rig that lacks the command, or one lost on the line. (A
    /// CI-V bus still echoes it.)
    Silent,
    /// "?;" on the text protocols, NG on CI-V, and nothing is done.
    Refused,
};

/// A rig on a serial port, as hamlib's real backend for its model talks to it: a pseudo-terminal
/// whose far side a thread of its own answers in the rig's CAT protocol. Each kind of command can
/// be answered normally, left unanswered, refused, and answered late: a late answer holds back no
/// other, and comes after those given since. A command is carried out when it is answered. An
/// answer due after the port was closed is lost, as it would be on a real port.
class SerialCatRig
{
public:
    using Clock = std::chrono::steady_clock;

    struct PttChange
    {
        Clock::time_point when;
        bool keyed;
    };
    struct Received
    {
        Clock::time_point when;
        std::string shown; ///< as the protocol shows it
        std::optional<CatCommand> kind;
    };

    explicit SerialCatRig(CatRigModel model);
    ~SerialCatRig();
    SerialCatRig(const SerialCatRig&) = delete;
    SerialCatRig& operator=(const SerialCatRig&) = delete;

    /// False when no pseudo-terminal, or no watch of its openings, could be had.
    bool running() const { return m_thread.joinable(); }
    /// "/dev/pts/N": the rig's port, for hamlib.
    const std::string& device() const { return m_device; }
    CatRigModel model() const { return m_model; }
    int hamlibModel() const { return int(m_model); }
    const char* name() const { return catRigName(m_model); }

    /// From now on, commands of `kind` are answered `how`, `delay` after they came.
    void answer(CatCommand kind, CatAnswer how, std::chrono::milliseconds delay = {});
    void setSquelchOpen(bool open);
    /// Keys or unkeys the rig as the operator at it does.
    void setKeyed(bool keyed);

    bool keyed() const;
    /// Every change of the PTT, by CAT or by the operator, in order.
    std::vector<PttChange> pttChanges() const;
    /// The commands of `kind` received so far, answered or not.
    int received(CatCommand kind) const;
    /// All commands received so far, of any kind.
    int commands() const;
    /// How often the port was opened; and whether it is open now.
    int opens() const;
    bool portOpen() const;
    /// Each command received, in order.
    std::vector<Received> log() const;
    /// The log as lines of "<ms since the first> <command>", for a failure's message.
    std::string transcript() const;

    /// Waits until `condition` holds, asking it again each time the rig receives, answers or
    /// changes something; false when `seconds` passed first.
    bool waitUntil(const std::function<bool()>& condition, double seconds) const;

private:
    struct Policy
    {
        CatAnswer how = CatAnswer::Normal;
        std::chrono::milliseconds delay{};
    };
    /// A command the rig has yet to carry out and answer.
    struct Pending
    {
        Clock::time_point due;
        CatFrame frame;
        Policy policy;
        int opening; ///< the opening of the port it came in
    };

    void serve();
    /// Counts the port's openings and closings from the watch on its device.
    void takeOpenings();
    void takeInput();
    void carryOut(const Pending& pending);
    void send(const std::string& bytes);
    void changePtt(bool keyed);
    /// Wakes those waiting for a change; under the lock.
    void changed();

    CatRigModel m_model;
    std::unique_ptr<CatProtocol> m_protocol;
    std::string m_device;
    int m_controller = -1;
    int m_watch = -1; ///< inotify on the device: its openings and closings
    int m_wake = -1;  ///< eventfd: stop

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::array<Policy, kCatCommandKinds> m_policies{};
    std::array<int, kCatCommandKinds> m_received{};
    CatRigState m_state;
    std::vector<PttChange> m_pttChanges;
    std::vector<Received> m_log;
    long long m_changes = 0;
    int m_opens = 0;
    int m_openNow = 0;
    // The serving thread's alone.
    std::string m_input;
    std::vector<Pending> m_pending; ///< by when each is due
    std::thread m_thread;
};

/// Keying by CAT on the fake rig's port, with hamlib's backend for its model.
inline TransmitterSettings catOn(const SerialCatRig& rig)
{
    TransmitterSettings settings;
    settings.method = PttMethod::Cat;
    settings.rigModel = rig.hamlibModel();
    settings.rigPort = rig.device();
    return settings;
}

} // namespace tavrix::test
