// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyingPlan.h"

#include <algorithm>

namespace tavrix {

AnnouncementReport runAnnouncement(AnnouncementPorts& ports, const KeyingPlan& plan,
                                   AnnouncementPorts::Clock::duration soundLength)
{
    AnnouncementReport report;
    bool keyed = false;
    if (plan.keys) {
        if (auto error = ports.setKeyed(true)) {
            // Nothing of ours is keyed: the failed connection has been closed.
            report.keying = AnnouncementReport::Keying::Failed;
            report.keyingError = std::move(*error);
        } else {
            keyed = true;
            report.keying = AnnouncementReport::Keying::Keyed;
        }
    }

    // The sound device gets ready during the lead, so that the sound starts when the lead ends.
    const auto soundStart = keyed ? ports.now() + plan.lead : ports.now();
    auto ended = AnnouncementPorts::Clock::time_point::max();
    report.soundError = ports.play(soundStart, soundStart + soundLength + KeyingPlan::kGuardMargin, ended);
    // The tail counts from the sound's last sample, not from the device's closing after it. After
    // no sound there is nothing to let fade on the air.
    const auto now = ports.now();
    const bool going = ports.waitUntil(keyed && !report.soundError ? std::min(ended, now) + plan.tail : now);
    report.stopped = !going;

    if (keyed) {
        if (auto error = ports.setKeyed(false)) {
            report.keying = AnnouncementReport::Keying::Failed;
            report.keyingError = std::move(*error);
        }
    }
    return report;
}

} // namespace tavrix
