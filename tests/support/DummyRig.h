// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/StationSettings.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tavrix::test {

class Process;

/// hamlib's dummy rig served by a rigctld of the test's own on 127.0.0.1, at a free port: what a
/// program keys through model 2 ("NET rigctl") at address(). The rig's PTT can be read back while
/// the program holds its own connection. Killed on destruction, or when the
/// thread that made it ends. Its reads and keys may come from several threads (a test and a
/// watch of the PTT): they take turns on its one connection.
class DummyRig
{
public:
    /// Starts it and waits until it answers; running() says whether it did.
    DummyRig();
    ~DummyRig();
    DummyRig(const DummyRig&) = delete;
    DummyRig& operator=(const DummyRig&) = delete;

    bool running() const { return m_process != nullptr; }
    int port() const { return m_port; }
    /// "127.0.0.1:<port>", as a program's rig port.
    std::string address() const;

    /// The PTT as rigctld reports it now; nothing when it does not answer.
    std::optional<bool> isKeyed() const;
    /// Keys or unkeys the rig as the operator would (`rigctl T 1`, `T 0`); true when it did.
    bool setKeyed(bool keyed);

    /// Kills it at once (SIGKILL): to the program, a rigctld that died.
    void stop();
    /// Starts it again on the same port; true once it answers.
    bool start();

private:
    bool startOn(int port);
    bool connectProbe() const;
    void closeProbe() const;

    int m_port = 0;
    mutable std::mutex m_probeMutex; ///< one command and its answer at a time on the probe
    mutable int m_probe = -1;        ///< the connection that reads the PTT
    std::unique_ptr<Process> m_process;
};

/// Keying by CAT through the rigctld at `address` ("127.0.0.1:<port>"), as a program reaches it
/// with hamlib's model 2.
inline TransmitterSettings catThrough(const std::string& address)
{
    TransmitterSettings settings;
    settings.method = PttMethod::Cat;
    settings.rigModel = 2;
    settings.rigPort = address;
    return settings;
}

} // namespace tavrix::test
