// SPDX-License-Identifier: GPL-3.0-or-later
#include "RigProxy.h"

#include "Loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace tavrix::test {

namespace {

// Loops because send may take only part of the bytes. MSG_NOSIGNAL turns a write to a closed
// connection into an error, where SIGPIPE would by default end the whole test process.
bool sendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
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
    // -1 means no socket. A negative program marks the client for removal at the end of the round;
    // a negative rigctld only means that no command has passed on yet.
    int program = -1;
    int rigctld = -1;
    std::string pending; ///< the program's bytes up to a line's end
    std::string fromRigctld; ///< rigctld's bytes, while a reply is being left out
    int repliesToDiscard = 0; ///< rigctld's next reply lines that the program never gets
};

/// The PTT a keying command sets ("T 1", "T VFOA 0", "\set_ptt 1"); -1 for any other command.
int pttOf(const std::string& line)
{
    // Only the last character counts once the line's end is trimmed, so a VFO in between does no
    // harm: "T VFOA 0\r\n" becomes "T VFOA 0" and gives 0. "T 3" gives -1 and passes on like any
    // other command.
    if (!line.starts_with("T ") && !line.starts_with("\\set_ptt ") && !line.starts_with("set_ptt "))
        return -1;
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text.empty() ? -1 : text.back() == '1' ? 1 : text.back() == '0' ? 0 : -1;
}

/// Whether `line` is the command with this one-letter name or long name ("t", "\\get_ptt",
/// "get_ptt"), with or without a VFO after it.
bool isCommand(const std::string& line, const std::string& letter, const std::string& name)
{
    // The word ends at the first space or line end after its first character, so "t VFOA\n" gives
    // "t" and "\\get_ptt\n" gives "\\get_ptt".
    const std::string word = line.substr(0, line.find_first_of(" \r\n", 1));
    return word == letter || word == name || word == "\\" + name;
}

} // namespace

// Binds to port 0, so that the system picks a free one, and reads the choice back with
// getsockname. On a failure m_listener stays -1, running() is false and no thread starts.
RigProxy::RigProxy(int upstreamPort) : m_upstreamPort(upstreamPort)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 8) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener >= 0)
            ::close(listener);
        return;
    }
    // Both are set before the thread starts, since serve() reads the listener without a lock.
    m_listener = listener;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

RigProxy::~RigProxy()
{
    // serve() sees this within a round, as its poll waits at most 50 ms. The listener is closed
    // only after the join, because the thread still polls it until then.
    m_quit = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

std::string RigProxy::address() const
{
    return "127.0.0.1:" + std::to_string(m_port);
}

void RigProxy::serve()
{
    std::vector<Client> clients;
    // Closes both ends but leaves the entry in the list: erasing it in mid-round would shift the
    // clients against their places in `watched`.
    auto drop = [](Client& client) {
        for (int* fd : {&client.program, &client.rigctld}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
    };
    // The connection to rigctld is made when the first command passes on. rigctld 4.5 may reset
    // a new client's connection, at its first command, soon after others closed that had sent it
    // nothing: a program that connects while the link hangs would make it do so.
    const sockaddr_in upstream = loopback(m_upstreamPort);
    auto reachRigctld = [&](Client& client) {
        if (client.rigctld >= 0)
            return true;
        // If the connect fails the descriptor stays set; the caller then drops the client, which
        // closes it.
        client.rigctld = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        return client.rigctld >= 0 &&
               ::connect(client.rigctld, reinterpret_cast<const sockaddr*>(&upstream), sizeof upstream) == 0;
    };
    while (!m_quit) {
        // Built anew each round: the listener is at 0, client i's program at 1 + 2i and its
        // rigctld at 2 + 2i. poll skips negative descriptors and reports no events for them, so a
        // client not yet joined to rigctld needs no special case.
        std::vector<pollfd> watched{{m_listener, POLLIN, 0}};
        for (const Client& client : clients) {
            watched.push_back({client.program, POLLIN, 0});
            watched.push_back({client.rigctld, POLLIN, 0});
        }
        if (::poll(watched.data(), watched.size(), 50) <= 0)
            continue;
        char buffer[4096];
        // The connections polled: one accepted below waits for the next round.
        const std::size_t polled = clients.size();
        for (std::size_t i = 0; i < polled; ++i) {
            Client& client = clients[i];
            const pollfd& fromProgram = watched[1 + 2 * i];
            const pollfd& fromRigctld = watched[2 + 2 * i];
            if (fromRigctld.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(client.rigctld, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    drop(client);
                    continue;
                }
                client.fromRigctld.append(buffer, std::size_t(n));
                // Replies left out go line by line; the rest passes on as it came.
                while (client.repliesToDiscard > 0) {
                    // Half a line stays in the buffer until its rest arrives. With one reply to
                    // discard, "RPRT 0\n1\n" loses "RPRT 0\n" and the program gets "1\n".
                    const std::size_t end = client.fromRigctld.find('\n');
                    if (end == std::string::npos)
                        break;
                    client.fromRigctld.erase(0, end + 1);
                    --client.repliesToDiscard;
                }
                if (client.repliesToDiscard == 0 && !client.fromRigctld.empty()) {
                    if (!sendAll(client.program, client.fromRigctld)) {
                        drop(client);
                        continue;
                    }
                    client.fromRigctld.clear();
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
                    const std::string line = client.pending.substr(0, end + 1);
                    client.pending.erase(0, end + 1);
                    // Commands that come during a hang are thrown away, not kept: they are neither
                    // counted nor answered once the hang ends.
                    if (m_hanging)
                        continue;
                    const bool squelch = isCommand(line, "\x8b", "get_dcd");
                    const bool pttRead = isCommand(line, "t", "get_ptt");
                    // Counted before the answer is chosen, so reads that are made to fail count
                    // too.
                    if (squelch)
                        ++m_reads;
                    if (pttRead)
                        ++m_pttReads;
                    bool passed = true;
                    if (squelch) {
                        passed = sendAll(client.program, m_cannotTellDcd  ? "RPRT -11\n"
                                                         : m_squelchFails ? "RPRT -5\n"
                                                         : m_busy         ? "1\n"
                                                                          : "0\n");
                    } else if (pttRead && m_cannotTellPtt) {
                        passed = sendAll(client.program, "RPRT -11\n");
                    } else if (const int transmitting = m_transmitting; pttRead && transmitting >= 0) {
                        // Uses the value loaded once in the condition, so a setTransmitting() from
                        // the test's thread cannot change it between check and answer.
                        passed = sendAll(client.program, transmitting ? "1\n" : "0\n");
                    } else if (const int ptt = pttOf(line); ptt >= 0) {
                        bool passOn = true;
                        const std::string answer = keying(ptt == 1, passOn);
                        if (passOn)
                            passed = reachRigctld(client) && sendAll(client.rigctld, line);
                        if (!answer.empty()) {
                            // A lost key still reaches rigctld, whose real reply must not follow
                            // the made-up one. A dropped or ignored unkey was never sent, so there
                            // is no reply to leave out.
                            client.repliesToDiscard += passOn ? 1 : 0;
                            passed = passed && sendAll(client.program, answer);
                        }
                    } else {
                        passed = reachRigctld(client) && sendAll(client.rigctld, line);
                    }
                    // Dropping sets program to -1, which also ends the loop over the lines still
                    // pending.
                    if (!passed)
                        drop(client);
                }
            }
        }
        // Accepted after the loop over the clients, since push_back may move the vector's elements
        // and a new client has no entry in `watched`.
        if (watched[0].revents & POLLIN) {
            Client client;
            client.program = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client.program >= 0) {
                ++m_connections;
                clients.push_back(client);
            }
        }
        std::erase_if(clients, [](const Client& client) { return client.program < 0; });
    }
    for (Client& client : clients)
        drop(client);
}

void RigProxy::setTransmitting(std::optional<bool> transmitting)
{
    m_transmitting = transmitting ? int(*transmitting) : -1;
}

// Each failure uses up one count per command, dropped unkeys before ignored ones: with one of each
// set, the first unkey is dropped, the second ignored and the third passes. `passOn` is only ever
// cleared here, so the caller sets it to true first.
std::string RigProxy::keying(bool keyed, bool& passOn)
{
    std::string seen = keyed ? "T 1" : "T 0";
    std::string answer;
    if (keyed && m_keyRepliesToLose > 0) {
        --m_keyRepliesToLose;
        seen += " (lost)";
        answer = "RPRT -5\n";
    } else if (!keyed && m_unkeysToDrop > 0) {
        --m_unkeysToDrop;
        seen += " (dropped)";
        passOn = false;
        answer = "RPRT -5\n";
    } else if (!keyed && m_unkeysToIgnore > 0) {
        --m_unkeysToIgnore;
        seen += " (ignored)";
        passOn = false;
        answer = "RPRT 0\n";
    }
    // Guards m_keyings alone, which the test's thread copies while serve() adds to it; the
    // counters are atomic. The entry is made before the command goes to rigctld, so its time is
    // that of arrival here.
    std::lock_guard lock(m_mutex);
    m_keyings.emplace_back(std::chrono::steady_clock::now(), std::move(seen));
    return answer;
}

std::vector<std::string> RigProxy::keyings() const
{
    std::vector<std::string> seen;
    for (const auto& [when, what] : timedKeyings())
        seen.push_back(what);
    return seen;
}

std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> RigProxy::timedKeyings() const
{
    std::lock_guard lock(m_mutex);
    return m_keyings;
}

} // namespace tavrix::test
