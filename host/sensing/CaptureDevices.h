// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/SoundDevices.h"

#include <vector>

namespace tavrix {

/// The devices among `hints` that can record: those marked for input or for both directions,
/// in the hints' order, each name once, with the desktop's default device
/// (SenseSettings::kDefaultDevice) first, added when the hints do not name it. A description's
/// lines are joined into one, as the playback list joins them.
std::vector<SoundDevice> captureDevices(const std::vector<DeviceHint>& hints);

/// The capture devices ALSA names now, as captureDevices(hints) lists them. ALSA reads its
/// configuration again for each call; when it gives no list at all, the default device alone is
/// listed.
std::vector<SoundDevice> captureDevices();

} // namespace tavrix
