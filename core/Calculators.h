// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NumberText.h"

#include <optional>
#include <string>
#include <string_view>

/// The arithmetic of the suite's small calculators: typed texts in, result texts out. Every
/// error (a text that is no number, a floating-point fault) is a tavrix::Error with the
/// message the operator reads.
namespace tavrix::calculators {

/// The SWR calculator's result caption ("SWR is 1.5:1") from the forward and reverse power
/// texts, in extended precision throughout; the reverse power is read first. Nothing when the
/// forward text is exactly "0" or empty: OK then does nothing.
std::optional<std::string> swrCaption(std::string_view forward, std::string_view reverse, const NumberFormat& format);

/// The radio horizon calculator's result caption ("14.0 Miles to Radio Horizon.") from the
/// antenna height in feet: 1.4 x the square root of the height, in extended precision. Nothing
/// when the text is exactly "0" or empty.
std::optional<std::string> horizonCaption(std::string_view height, const NumberFormat& format);

enum class Direction { Up, Down };

/// One row of the harmonics calculator: the frequency multiplied (Up) or divided (Down) by
/// `factor`, rounded to double precision, in the three-decimal format.
/// @throws tavrix::Error "Floating point overflow" when the result exceeds double precision.
std::string harmonicText(long double frequency, int factor, Direction direction, const NumberFormat& format);

} // namespace tavrix::calculators
