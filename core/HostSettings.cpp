// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostSettings.h"

#include "Error.h"
#include "SettingsKeys.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace tavrix {

namespace keys = settings;

namespace {
constexpr int kLargestFontSize = 1000;
}

FontSize fontSizeFromStored(int stored)
{
    if (stored > 0)
        return {FontSize::Unit::Points, std::min(stored, kLargestFontSize)};
    if (stored < 0)
        return {FontSize::Unit::Pixels, stored < -kLargestFontSize ? kLargestFontSize : -stored};
    return {};
}

int storedFontSize(int points, int pixels)
{
    return points > 0 ? points : -pixels;
}

std::string_view soundTypeCode(SoundType type)
{
    switch (type) {
    case SoundType::Cw:
        return "CC";
    case SoundType::File:
        return "CF";
    case SoundType::Voice:
        break;
    }
    return "CV";
}

SoundType soundTypeFromCode(std::string_view code)
{
    if (code == "CC")
        return SoundType::Cw;
    if (code == "CF")
        return SoundType::File;
    return SoundType::Voice;
}

HostSettings HostSettings::read(const SettingsFile& file)
{
    HostSettings stored;
    stored.callSign = keys::read(file, keys::CallSign);
    stored.idOn = keys::read(file, keys::Timer) == keys::kOn;
    const std::string beacon = keys::read(file, keys::Beacon);
    if (beacon == keys::kOn)
        stored.interval = Interval::UserDefined;
    else if (beacon == keys::kOff)
        stored.interval = Interval::TenMinutes;
    stored.beaconTime = keys::read(file, keys::BeaconTime);
    if (stored.beaconTime < IdScheduler::kShortestBeaconTime)
        stored.unusableBeaconTime = std::exchange(stored.beaconTime, IdScheduler::kDefaultBeaconTime);
    stored.soundType = soundTypeFromCode(keys::read(file, keys::SoundType));
    stored.waveFile = keys::read(file, keys::WavFile);
    stored.top = keys::read(file, keys::HostPosition.top);
    stored.left = keys::read(file, keys::HostPosition.left);
    stored.font.family = keys::read(file, keys::FontName);
    stored.font.size = fontSizeFromStored(keys::read(file, keys::FontSize));
    stored.font.color = unpackColor(keys::read(file, keys::FontColor));
    stored.font.styleText = keys::read(file, keys::FontStyle);
    return stored;
}

void HostSettings::writeChoices(SettingsFile& file, const IdScheduler& schedule, int top, int left)
{
    std::exception_ptr refused;
    const auto attempt = [&refused](auto write) {
        try {
            write();
        } catch (const Error&) {
            if (!refused)
                refused = std::current_exception();
        }
    };
    attempt([&] { keys::write(file, keys::HostPosition.top, top); });
    attempt([&] { keys::write(file, keys::HostPosition.left, left); });
    attempt([&] { keys::write(file, keys::SoundType, soundTypeCode(schedule.soundType())); });
    attempt([&] { keys::write(file, keys::Timer, schedule.isOn() ? keys::kOn : keys::kOff); });
    attempt([&] {
        keys::write(file, keys::Beacon, schedule.interval() == Interval::UserDefined ? keys::kOn : keys::kOff);
    });
    if (refused)
        std::rethrow_exception(refused);
}

void HostSettings::writeFont(SettingsFile& file, const std::string& family, int storedSize, Rgb color,
                             FontStyles styles)
{
    keys::write(file, keys::FontName, family);
    keys::write(file, keys::FontSize, storedSize);
    keys::write(file, keys::FontColor, packColor(color));
    keys::write(file, keys::FontStyle, styleSetToText(styles));
}

} // namespace tavrix
