// SPDX-License-Identifier: GPL-3.0-or-later
#include "DummyRig.h"

#include "Loopback.h"

#include "XvfbServer.h"

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

namespace tavrix::test {

namespace {

class Socket
{
public:
    Socket() : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// A port nobody listens on now; rigctld may still lose it to another program before it binds.
int freePort()
{
    Socket socket;
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (::bind(socket.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

} // namespace

DummyRig::DummyRig()
{
    for (int attempt = 0; attempt < 5 && !m_process; ++attempt)
        startOn(freePort());
}

DummyRig::~DummyRig()
{
    stop();
}

std::string DummyRig::address() const
{
    return "127.0.0.1:" + std::to_string(m_port);
}

std::optional<bool> DummyRig::isKeyed() const
{
    // One connection kept open: rigctld 4.5 now and then drops a client that connects and goes
    // at once, and a test reading the PTT often should not make it do so to the program's.
    const std::lock_guard lock(m_probeMutex);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_probe < 0 && !connectProbe())
            return std::nullopt;
        std::string line;
        char c = 0;
        bool answered = ::send(m_probe, "t\n", 2, MSG_NOSIGNAL) == 2;
        while (answered && line.size() < 64 && (answered = ::recv(m_probe, &c, 1, 0) == 1) && c != '\n')
            line += c;
        if (answered) {
            if (line == "0" || line == "1")
                return line == "1";
            return std::nullopt; // an error line (RPRT -n)
        }
        closeProbe();
    }
    return std::nullopt;
}

bool DummyRig::setKeyed(bool keyed)
{
    const std::lock_guard lock(m_probeMutex);
    if (m_probe < 0 && !connectProbe())
        return false;
    const std::string command = keyed ? "T 1\n" : "T 0\n";
    std::string line;
    char c = 0;
    bool answered = ::send(m_probe, command.data(), command.size(), MSG_NOSIGNAL) == ssize_t(command.size());
    while (answered && line.size() < 64 && (answered = ::recv(m_probe, &c, 1, 0) == 1) && c != '\n')
        line += c;
    if (!answered)
        closeProbe();
    return answered && line == "RPRT 0";
}

bool DummyRig::connectProbe() const
{
    if (m_port == 0)
        return false;
    m_probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval limit{2, 0};
    ::setsockopt(m_probe, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(m_probe, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    const sockaddr_in address = loopback(m_port);
    if (::connect(m_probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        closeProbe();
        return false;
    }
    return true;
}

void DummyRig::closeProbe() const
{
    if (m_probe >= 0)
        ::close(m_probe);
    m_probe = -1;
}

void DummyRig::stop()
{
    {
        const std::lock_guard lock(m_probeMutex);
        closeProbe();
    }
    if (!m_process)
        return;
    ::kill(m_process->pid(), SIGKILL);
    m_process->wait(10);
    m_process.reset();
}

bool DummyRig::start()
{
    if (m_process)
        return true;
    // The old listening socket may take a moment to be released by the kernel.
    return waitFor([&] { return startOn(m_port); }, 10);
}

bool DummyRig::startOn(int port)
{
    if (port == 0)
        return false;
    m_port = port;
    // -P RIG: without it hamlib 4.5's dummy has no PTT to key.
    m_process = std::make_unique<Process>(std::vector<std::string>{"rigctld", "-m", "1", "-P", "RIG", "-T", "127.0.0.1",
                                                                   "-t", std::to_string(port)},
                                          ".", "/dev/null");
    const bool answers =
        waitFor([&] { return !m_process->running() || isKeyed().has_value(); }, 10) && m_process->running();
    if (!answers) {
        {
            const std::lock_guard lock(m_probeMutex);
            closeProbe();
        }
        ::kill(m_process->pid(), SIGKILL);
        m_process->wait(10);
        m_process.reset();
    }
    return answers;
}

} // namespace tavrix::test
