// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SettingsKeys.h"

#include <string>
#include <string_view>

namespace tavrix {

/// What sets one tool's start-up and close apart from the others'.
struct ToolProfile
{
    std::string_view windowClass;  ///< the X11 class of the tool's main window
    settings::PositionKeys position;
    std::string_view toolWord;     ///< how the host's menu names the tool, without its access key
    bool callSignCheck;            ///< whether the tool refuses to run without a stored call sign
};

namespace profiles {
inline constexpr ToolProfile kQuellor{"TTForm1", settings::QuellorPosition, "Ohms Law", true};
inline constexpr ToolProfile kMivune{"TForm1", settings::MivunePosition, "Harmonic Calc", true};
inline constexpr ToolProfile kSorpeli{"TForm1", settings::SorpeliPosition, "Sorpeli", false};
inline constexpr ToolProfile kSwr{"TForm1", settings::SwrPosition, "SWR Calc", true};
inline constexpr ToolProfile kPomarit{"TForm1", settings::PomaritPosition, "Horizon Calc", true};
} // namespace profiles

/// The message of a tool started without the host; a line feed and a carriage return, in that
/// order, part its two lines.
inline std::string hostAbsentMessage(const ToolProfile& profile)
{
    return "Host program (Tavrix) not running...\n\rPlease Access " + std::string(profile.toolWord) + " from Tavrix";
}

inline constexpr std::string_view kNoCallSignMessage = "Please Run Tavrix First...";

} // namespace tavrix
