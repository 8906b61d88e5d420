// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoundDevices.h"

#include "core/StationSettings.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace tavrix {

namespace {

constexpr std::string_view kDefaultName = SoundOutput::kDefaultDevice;

/// The description's lines, trimmed, without empty ones, joined by " - ". Card devices come as
/// "card, device" over "what this name does with it".
std::string oneLine(std::string_view text)
{
    std::string line;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view part = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t first = part.find_first_not_of(" \t\r");
        if (first == std::string_view::npos)
            continue;
        part = part.substr(first, part.find_last_not_of(" \t\r") - first + 1);
        if (!line.empty())
            line += " - ";
        line += part;
    }
    return line;
}

/// One field of a hint, or nothing when the hint lacks it.
std::optional<std::string> hintField(const void* hint, const char* id)
{
    const std::unique_ptr<char, decltype(&std::free)> value(snd_device_name_get_hint(hint, id), &std::free);
    if (!value)
        return std::nullopt;
    return std::string(value.get());
}

std::vector<DeviceHint> alsaHints()
{
    std::vector<DeviceHint> hints;
    void** list = nullptr;
    if (snd_device_name_hint(-1, "pcm", &list) < 0 || !list)
        return hints;
    for (void** entry = list; *entry; ++entry) {
        std::optional<std::string> name = hintField(*entry, "NAME");
        if (name)
            hints.push_back({std::move(*name), hintField(*entry, "DESC"), hintField(*entry, "IOID")});
    }
    snd_device_name_free_hint(list);
    return hints;
}

} // namespace

namespace {

/// The devices among `hints` that ALSA marks for `direction` ("Output" or "Input") or for both.
std::vector<SoundDevice> devicesFor(std::string_view direction, const std::vector<DeviceHint>& hints)
{
    std::vector<SoundDevice> devices{{std::string(kDefaultName), std::string(kDefaultDeviceDescription)}};
    bool defaultListed = false;
    for (const DeviceHint& hint : hints) {
        if (hint.name.empty() || (hint.direction && *hint.direction != direction))
            continue;
        const std::string description = hint.description ? oneLine(*hint.description) : std::string();
        if (hint.name == kDefaultName) {
            // ALSA's own word on where the default goes ("... PulseAudio ...") says more than ours.
            if (!defaultListed && !description.empty())
                devices.front().description = description;
            defaultListed = true;
            continue;
        }
        const bool known = std::any_of(devices.begin(), devices.end(),
                                       [&](const SoundDevice& device) { return device.name == hint.name; });
        if (!known)
            devices.push_back({hint.name, description});
    }
    return devices;
}

} // namespace

std::vector<SoundDevice> playbackDevices(const std::vector<DeviceHint>& hints)
{
    return devicesFor("Output", hints);
}

std::vector<SoundDevice> soundDevices()
{
    return playbackDevices(alsaHints());
}

std::vector<SoundDevice> captureDevices(const std::vector<DeviceHint>& hints)
{
    return devicesFor("Input", hints);
}

std::vector<SoundDevice> captureDevices()
{
    return captureDevices(alsaHints());
}

} // namespace tavrix
