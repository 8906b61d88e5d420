// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SettingsKeys.h"
#include "WindowClasses.h"

#include <array>
#include <string>
#include <string_view>

namespace tavrix {

/// What sets one tool's start-up and close apart from the others'.
struct ToolProfile
{
    windowclass::WindowClass windowClass; ///< of the tool's main window
    settings::PositionKeys position;
    std::string_view toolWord;     ///< how the host's menu names the tool, without its access key
    bool callSignCheck;            ///< whether the tool refuses to run without a stored call sign
    std::string_view program;      ///< the tool's executable, as the host starts it
};

namespace profiles {
inline constexpr ToolProfile kQuellor{windowclass::kOhmsLaw, settings::QuellorPosition, "Ohms Law", true, "quellor"};
inline constexpr ToolProfile kMivune{windowclass::kTool, settings::MivunePosition, "Harmonic Calc", true, "mivune"};
inline constexpr ToolProfile kSorpeli{windowclass::kTool, settings::SorpeliPosition, "Sorpeli", false, "sorpeli"};
inline constexpr ToolProfile kSwr{windowclass::kTool, settings::SwrPosition, "SWR Calc", true, "swr"};
inline constexpr ToolProfile kPomarit{windowclass::kTool, settings::PomaritPosition, "Horizon Calc", true, "pomarit"};
} // namespace profiles

/// One item of the host's Programs menu (and of its tray menu): the word it shows and the
/// program it starts.
struct ProgramItem
{
    std::string_view word;
    std::string_view program;
};

/// The host's program items in menu order. Two of them name programs the suite does not ship:
/// an operator may put their own beside the host, and without one the item says it is missing.
inline constexpr std::array<ProgramItem, 7> kProgramItems{{
    {profiles::kSorpeli.toolWord, profiles::kSorpeli.program},
    {"ERP Calc", "erp"},
    {"UTC Clock", "utc"},
    {profiles::kSwr.toolWord, profiles::kSwr.program},
    {profiles::kPomarit.toolWord, profiles::kPomarit.program},
    {profiles::kQuellor.toolWord, profiles::kQuellor.program},
    {profiles::kMivune.toolWord, profiles::kMivune.program},
}};

/// The message of a tool started without the host; a line feed and a carriage return, in that
/// order, part its two lines.
inline std::string hostAbsentMessage(const ToolProfile& profile)
{
    return "Host program (Tavrix) not running...\n\rPlease Access " + std::string(profile.toolWord) + " from Tavrix";
}

inline constexpr std::string_view kNoCallSignMessage = "Please Run Tavrix First...";

} // namespace tavrix
