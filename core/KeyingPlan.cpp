// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyingPlan.h"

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

    bool going = !keyed || ports.waitUntil(ports.now() + plan.lead);
    if (going) {
        const auto soundStart = ports.now();
        report.soundError = ports.play(soundStart + soundLength + KeyingPlan::kGuardMargin);
        // No sound went out: nothing to let fade on the air.
        if (keyed && !report.soundError)
            going = ports.waitUntil(ports.now() + plan.tail);
        else
            going = ports.waitUntil(ports.now());
    }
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
