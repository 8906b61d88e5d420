// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

/// A playback or capture device as the operator picks it from a list.
struct SoundDevice
{
    std::string name;        ///< what ALSA opens: "default", "plughw:CARD=USB,DEV=0", a name of ~/.asoundrc
    std::string description; ///< for people, on one line; may be empty

    bool operator==(const SoundDevice&) const = default;
};

/// One entry of ALSA's device hints as ALSA words it.
struct DeviceHint
{
    std::string name;
    std::optional<std::string> description; ///< may run over several lines
    std::optional<std::string> direction;   ///< "Input", "Output", or nothing for both
};

/// The description shown for the desktop's default device when ALSA has none of its own.
inline constexpr std::string_view kDefaultDeviceDescription = "The desktop's default device";

/// The devices among `hints` that can play: those marked for output or for both directions,
/// in the hints' order, each name once, with the desktop's default device
/// (SoundOutput::kDefaultDevice) first, added when the hints do not name it. A description's
/// lines are joined into one.
std::vector<SoundDevice> playbackDevices(const std::vector<DeviceHint>& hints);

/// The playback devices ALSA names now, as playbackDevices() lists them. ALSA reads its
/// configuration again for each call, so a device just added to ~/.asoundrc is there; when ALSA
/// gives no list at all, the default device alone is.
std::vector<SoundDevice> soundDevices();

/// The devices among `hints` that can record: those marked for input or for both directions,
/// listed as playbackDevices() lists those that play. The default device's name is the same
/// for both (SenseSettings::kDefaultDevice).
std::vector<SoundDevice> captureDevices(const std::vector<DeviceHint>& hints);
/// The capture devices ALSA names now, as captureDevices(hints) lists them.
std::vector<SoundDevice> captureDevices();

} // namespace tavrix
