// SPDX-License-Identifier: GPL-3.0-or-later
#include "SquelchProxy.h"

#include "Loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace tavrix::test {

namespace {

// Relays commands between programs and a rigctld on one background thread, answering squelch reads
// itself from m_busy. The constructor binds a loopback port and starts serve(), which polls the
// listener and both sockets of each client; replies go back as raw bytes, while commands are first
// cut into whole lines. The test's thread and the serving thread meet in the atomics. The
// destructor sets m_quit and joins before it closes the listener, because serve() polls that
// descriptor until it returns.
bool sendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE could end the
        // whole test process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return true;
}

/// One program's connection and the one made for it to the real rigctld.
struct Client
{
    int program = -1;
    int rigctld = -1;
    std::string pending; ///< the program's bytes up to a line's end
};

} // namespace

SquelchProxy::SquelchProxy(int upstreamPort) : m_upstreamPort(upstreamPort)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 8) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // A failure leaves m_listener at -1 and no thread started, which is what running()
        // reports.
        if (listener >= 0)
            ::close(listener);
        return;
    }
    m_listener = listener;
    m_port = ntohs(address.sin_port);
    // The thread starts last because serve() reads m_listener without a lock.
    m_thread = std::thread([this] { serve(); });
}

SquelchProxy::~SquelchProxy()
{
    m_quit = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

std::string SquelchProxy::address() const
{
    return "127.0.0.1:" + std::to_string(m_port);
}

void SquelchProxy::serve()
{
    std::vector<Client> clients;
    auto drop = [](Client& client) {
        // Closed descriptors become -1 and the entry stays in place, so indexes into clients keep
        // matching those into watched until the round ends.
        for (int* fd : {&client.program, &client.rigctld}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
    };
    while (!m_quit) {
        std::vector<pollfd> watched{{m_listener, POLLIN, 0}};
        for (const Client& client : clients) {
            watched.push_back({client.program, POLLIN, 0});
            watched.push_back({client.rigctld, POLLIN, 0});
        }
        // The 50 ms limit bounds how long an idle proxy takes to notice m_quit.
        if (::poll(watched.data(), watched.size(), 50) <= 0)
            continue;
        char buffer[4096];
        // The connections polled: one accepted below waits for the next round.
        const std::size_t polled = clients.size();
        for (std::size_t i = 0; i < polled; ++i) {
            Client& client = clients[i];
            // Entry 0 is the listener, so client 0 has entries 1 and 2, client 1 has 3 and 4.
            const pollfd& fromProgram = watched[1 + 2 * i];
            const pollfd& fromRigctld = watched[2 + 2 * i];
            // Hang-ups and errors are read too: recv then reports the end and the client is
            // dropped, instead of poll waking at once in every round.
            if (fromRigctld.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(client.rigctld, buffer, sizeof buffer, 0);
                if (n <= 0 || !sendAll(client.program, std::string(buffer, std::size_t(n)))) {
                    drop(client);
                    continue;
                }
            }
            if (fromProgram.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(client.program, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    drop(client);
                    continue;
                }
                client.pending.append(buffer, std::size_t(n));
                // Whole lines only: each is a command, passed on or answered here.
                for (std::size_t end; client.program >= 0 && (end = client.pending.find('\n')) != std::string::npos;) {
                    // With "f\nget_dcd\nF 1" pending, two lines are taken here and "F 1" waits for
                    // the rest of its line.
                    const std::string line = client.pending.substr(0, end + 1);
                    client.pending.erase(0, end + 1);
                    const bool squelch = line.starts_with("\\get_dcd") || line.starts_with("get_dcd");
                    if (squelch)
                        ++m_reads;
                    const bool passed = squelch ? sendAll(client.program, m_busy ? "1\n" : "0\n")
                                                : sendAll(client.rigctld, line);
                    // This also ends the line loop, since drop sets program to -1.
                    if (!passed)
                        drop(client);
                }
            }
        }
        if (watched[0].revents & POLLIN) {
            Client client;
            client.program = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            client.rigctld = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_in upstream = loopback(m_upstreamPort);
            // A client is kept only with both connections made; otherwise the program's side is
            // closed at once.
            if (client.program >= 0 &&
                ::connect(client.rigctld, reinterpret_cast<const sockaddr*>(&upstream), sizeof upstream) == 0)
                clients.push_back(client);
            else
                drop(client);
        }
        std::erase_if(clients, [](const Client& client) { return client.program < 0; });
    }
    for (Client& client : clients)
        drop(client);
}

} // namespace tavrix::test
