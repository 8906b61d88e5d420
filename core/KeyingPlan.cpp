// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyingPlan.h"

#include <algorithm>

namespace tavrix {

namespace {

/// The transmitter's keying for one announcement, once held: undone by release(), or, should an
/// exception leave the announcement first, on its way out.
class KeyHold
{
public:
    KeyHold(AnnouncementPorts& ports, KeyingState& keying) : m_ports(ports), m_keying(keying) {}
    ~KeyHold()
    {
        if (!m_held)
            return;
        try {
            release();
        } catch (...) {
            // The unkey itself threw: the transmitter may be keyed, and is unkeyed again on the
            // retry schedule, or by the guard outside the host once the keying's bound runs out.
            m_keying.unkeyFailed("unkeying failed", m_ports.now());
        }
    }
    KeyHold(const KeyHold&) = delete;
    KeyHold& operator=(const KeyHold&) = delete;

    /// The transmitter has been keyed.
    void hold()
    {
        m_held = true;
        m_keying.keyed();
    }
    bool held() const { return m_held; }

    /// Unkeys; nothing when done, else why not.
    std::optional<std::string> release()
    {
        m_held = false;
        std::optional<std::string> error = m_ports.unkey();
        if (error)
            m_keying.unkeyFailed(*error, m_ports.now());
        else
            m_keying.unkeyed();
        return error;
    }

private:
    AnnouncementPorts& m_ports;
    KeyingState& m_keying;
    bool m_held = false;
};

} // namespace

AnnouncementReport runAnnouncement(AnnouncementPorts& ports, const KeyingPlan& plan,
                                   AnnouncementPorts::Clock::duration soundLength, KeyingState& keying)
{
    AnnouncementReport report;
    KeyHold hold(ports, keying);
    const auto fail = [&](std::string why) {
        report.keying = AnnouncementReport::Keying::Failed;
        report.keyingError = std::move(why);
    };

    // Keyed only once the sound device is ready: a device that cannot play keys nothing.
    const auto ready = [&]() -> std::optional<PlayWindow> {
        if (plan.keys && keying.maybeKeyed()) {
            fail("not keyed, as the transmitter may still be keyed: " + keying.why());
        } else if (plan.keys) {
            if (auto fault = ports.key(plan.lead + soundLength + plan.tail + KeyingPlan::kGuardMargin)) {
                fail(fault->why);
                keying.keyFailed(fault->why, fault->mayHaveKeyed, ports.now());
                // A rig whose reply was lost may have keyed: it is unkeyed before the sound plays.
                if (keying.maybeKeyed()) {
                    if (auto again = ports.unkeyAnew())
                        keying.unkeyFailed(*again, ports.now());
                    else
                        keying.unkeyed();
                }
            } else {
                hold.hold();
                report.keying = AnnouncementReport::Keying::Keyed;
            }
        }
        const auto start = hold.held() ? ports.now() + plan.lead : ports.now();
        return PlayWindow{start, start + soundLength + KeyingPlan::kGuardMargin};
    };

    auto ended = AnnouncementPorts::Clock::time_point::max();
    report.soundError = ports.play(ready, ended);
    // The tail counts from the sound's last audible sample, not from the device's closing after
    // it. After no sound there is nothing to let fade on the air.
    const auto now = ports.now();
    const bool going = ports.waitUntil(hold.held() && !report.soundError ? std::min(ended, now) + plan.tail : now);
    report.stopped = !going;

    if (hold.held()) {
        if (auto error = hold.release())
            fail(std::move(*error));
    }
    return report;
}

} // namespace tavrix
