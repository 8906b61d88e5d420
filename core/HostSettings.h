// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "IdScheduler.h"
#include "PackedColor.h"
#include "SettingsFile.h"
#include "StyleText.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavrix {

/// How a stored font size reads: a positive number is points, a negative one a height in
/// pixels (as the stored fonts' first home had it), 0 leaves the size as it is. Sizes beyond
/// 1000 are taken as 1000.
struct FontSize
{
    enum class Unit
    {
        Unchanged,
        Points,
        Pixels
    } unit = Unit::Unchanged;
    int value = 0;
};
FontSize fontSizeFromStored(int stored);
/// The stored form of a size: its points, or minus its pixels when it has no point size.
int storedFontSize(int points, int pixels);

/// The stored code of a sound type: "CV", "CC" or "CF".
std::string_view soundTypeCode(SoundType type);
/// A stored code's sound type; any other word than "CC" or "CF" is Voice.
SoundType soundTypeFromCode(std::string_view code);

/// The look of the call sign as stored.
struct CallSignFont
{
    std::string family;
    FontSize size;
    std::optional<Rgb> color; ///< nothing: the default colour
    std::string styleText;    ///< read as a style set when applied, where a bad one is reported
};

/// Every setting the host reads at start-up, each through the key table with its default.
struct HostSettings
{
    std::string callSign;
    bool idOn = false;
    /// The stored interval; nothing when the stored word is neither "On" nor "Off".
    std::optional<Interval> interval;
    int beaconTime = IdScheduler::kDefaultBeaconTime;
    /// The stored beacon time when it was too short to use (0 or less): beaconTime is then the
    /// default.
    std::optional<int> unusableBeaconTime;
    SoundType soundType = SoundType::Voice;
    std::string waveFile;
    int top = 0;
    int left = 0;
    CallSignFont font;

    static HostSettings read(const SettingsFile& file);

    /// What the host stores when it closes: its place and the ID's choices. Each key is tried,
    /// so that a refused one loses nothing more than itself.
    /// @throws tavrix::Error the first refusal, once every key was tried.
    static void writeChoices(SettingsFile& file, const IdScheduler& schedule, int top, int left);
    static void writeFont(SettingsFile& file, const std::string& family, int storedSize, Rgb color,
                          FontStyles styles);
};

} // namespace tavrix
