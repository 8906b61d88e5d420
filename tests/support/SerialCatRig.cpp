// SPDX-License-Identifier: GPL-3.0-or-later
#include "SerialCatRig.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

namespace tavrix::test {

SerialCatRig::SerialCatRig(CatRigModel model) : m_model(model), m_protocol(makeCatProtocol(model))
{
    // Raw from the start: a port closed by hamlib gets back the settings it had when opened, and
    // a cooked line would echo a late answer back to the rig as if it were a command.
    termios raw{};
    ::cfmakeraw(&raw);
    char name[256] = {};
    int terminal = -1;
    if (::openpty(&m_controller, &terminal, name, &raw, nullptr) != 0)
        return;
    ::close(terminal); // opened by hamlib, as a serial port is
    m_device = name;
    ::fcntl(m_controller, F_SETFL, ::fcntl(m_controller, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_controller, F_SETFD, FD_CLOEXEC);
    // Who opens the port is seen on its device: with nobody on the far side the controller only
    // reads as hung up, which cannot tell one opening from the next.
    m_watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    m_wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_watch < 0 || m_wake < 0 || ::inotify_add_watch(m_watch, name, IN_OPEN | IN_CLOSE) < 0)
        return;
    m_thread = std::thread([this] { serve(); });
}

SerialCatRig::~SerialCatRig()
{
    if (m_thread.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
        m_thread.join();
    }
    for (const int fd : {m_controller, m_watch, m_wake}) {
        if (fd >= 0)
            ::close(fd);
    }
}

void SerialCatRig::answer(CatCommand kind, CatAnswer how, std::chrono::milliseconds delay)
{
    const std::lock_guard lock(m_mutex);
    m_policies[std::size_t(kind)] = {how, delay};
}

void SerialCatRig::setSquelchOpen(bool open)
{
    const std::lock_guard lock(m_mutex);
    m_state.squelchOpen = open;
}

void SerialCatRig::setKeyed(bool keyed)
{
    const std::lock_guard lock(m_mutex);
    changePtt(keyed);
}

bool SerialCatRig::keyed() const
{
    const std::lock_guard lock(m_mutex);
    return m_state.keyed;
}

std::vector<SerialCatRig::PttChange> SerialCatRig::pttChanges() const
{
    const std::lock_guard lock(m_mutex);
    return m_pttChanges;
}

int SerialCatRig::received(CatCommand kind) const
{
    const std::lock_guard lock(m_mutex);
    return m_received[std::size_t(kind)];
}

int SerialCatRig::commands() const
{
    const std::lock_guard lock(m_mutex);
    return int(m_log.size());
}

int SerialCatRig::opens() const
{
    const std::lock_guard lock(m_mutex);
    return m_opens;
}

bool SerialCatRig::portOpen() const
{
    const std::lock_guard lock(m_mutex);
    return m_openNow > 0;
}

std::vector<SerialCatRig::Received> SerialCatRig::log() const
{
    const std::lock_guard lock(m_mutex);
    return m_log;
}

std::string SerialCatRig::transcript() const
{
    const std::vector<Received> received = log();
    std::string text;
    for (const Received& command : received) {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(command.when - received.front().when);
        text += std::to_string(ms.count()) + " " + command.shown + "\n";
    }
    return text;
}

bool SerialCatRig::waitUntil(const std::function<bool()>& condition, double seconds) const
{
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The condition may ask the rig itself: it runs without the lock, and a change while it
        // runs is not missed.
        const long long seen = m_changes;
        lock.unlock();
        if (condition())
            return true;
        lock.lock();
        if (!m_changed.wait_until(lock, deadline, [&] { return m_changes != seen; }))
            return false;
    }
}

void SerialCatRig::changed()
{
    ++m_changes;
    m_changed.notify_all();
}

void SerialCatRig::changePtt(bool keyed)
{
    if (keyed == m_state.keyed)
        return;
    m_state.keyed = keyed;
    m_pttChanges.push_back({Clock::now(), keyed});
    changed();
}

void SerialCatRig::serve()
{
    for (;;) {
        int timeout = -1;
        if (!m_pending.empty()) {
            const auto wait =
                std::chrono::ceil<std::chrono::milliseconds>(m_pending.front().due - Clock::now());
            timeout = int(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
        }
        // The controller reads as hung up while nobody has the port open: it is watched only
        // while somebody has.
        pollfd watched[] = {{m_wake, POLLIN, 0}, {m_watch, POLLIN, 0}, {m_controller, POLLIN, 0}};
        const bool open = portOpen();
        if (::poll(watched, open ? 3 : 2, timeout) < 0 && errno != EINTR)
            return;
        if (watched[0].revents & POLLIN)
            return;
        // An opening is taken before what came after it.
        takeOpenings();
        takeInput();
        while (!m_pending.empty() && m_pending.front().due <= Clock::now()) {
            const Pending pending = std::move(m_pending.front());
            m_pending.erase(m_pending.begin());
            carryOut(pending);
        }
    }
}

void SerialCatRig::takeOpenings()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_watch, buffer, sizeof buffer);
        if (n <= 0)
            return;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            const std::lock_guard lock(m_mutex);
            if (event->mask & IN_OPEN) {
                ++m_opens;
                ++m_openNow;
            } else if (event->mask & IN_CLOSE) {
                m_openNow = std::max(m_openNow - 1, 0);
            }
            changed();
        }
    }
}

void SerialCatRig::takeInput()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_controller, buffer, sizeof buffer);
        if (n <= 0)
            break; // nothing more now, or nobody on the far side (EIO)
        m_input.append(buffer, std::size_t(n));
    }
    while (std::optional<CatFrame> frame = m_protocol->next(m_input)) {
        const Clock::time_point now = Clock::now();
        Policy policy;
        int opening = 0;
        {
            const std::lock_guard lock(m_mutex);
            m_log.push_back({now, m_protocol->show(frame->bytes), frame->kind});
            if (frame->kind) {
                ++m_received[std::size_t(*frame->kind)];
                policy = m_policies[std::size_t(*frame->kind)];
            }
            opening = m_opens;
            changed();
        }
        send(m_protocol->echo(*frame));
        // After those due at the same time or before, so that answers without a delay keep
        // the order of their commands.
        const Clock::time_point due = now + policy.delay;
        const auto at = std::upper_bound(m_pending.begin(), m_pending.end(), due,
                                         [](Clock::time_point t, const Pending& p) { return t < p.due; });
        m_pending.insert(at, {due, std::move(*frame), policy, opening});
    }
}

void SerialCatRig::carryOut(const Pending& pending)
{
    std::string reply;
    {
        const std::lock_guard lock(m_mutex);
        switch (pending.policy.how) {
        case CatAnswer::Normal:
            if (pending.frame.kind == CatCommand::PttSet)
                changePtt(pending.frame.keys);
            reply = m_protocol->answer(pending.frame, m_state);
            break;
        case CatAnswer::Silent:
            break;
        case CatAnswer::Refused:
            reply = m_protocol->refusal(pending.frame);
            break;
        }
        // The program that asked has closed the port since, or closed and opened it again.
        if (m_openNow == 0 || pending.opening != m_opens)
            reply.clear();
        changed();
    }
    send(reply);
}

void SerialCatRig::send(const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(m_controller, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += std::size_t(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd writable{m_controller, POLLOUT, 0};
            if (::poll(&writable, 1, 1000) <= 0)
                return;
        } else if (n < 0 && errno != EINTR) {
            return;
        }
    }
}

} // namespace tavrix::test
