// SPDX-License-Identifier: GPL-3.0-or-later
#include "Calculators.h"

#include "CheckedMath.h"

namespace tavrix::calculators {

std::optional<std::string> swrCaption(std::string_view forward, std::string_view reverse, const NumberFormat& format)
{
    if (forward == "0" || forward.empty())
        return std::nullopt;
    const CheckedExtended reversePower = parseNumber(reverse, format);
    const CheckedExtended forwardPower = parseNumber(forward, format);
    const CheckedExtended ratio = reversePower / forwardPower;
    // As much power coming back as going out, or more, is no line at all: a meter read wrongly.
    if (ratio.value() >= 1)
        throw Error("The reverse power must be less than the forward power");
    const CheckedExtended rho = sqrt(ratio);
    const CheckedExtended swr = (1 + rho) / (1 - rho);
    return "SWR is " + formatFixed(swr.value(), 1, true, format) + ":1";
}

std::optional<std::string> horizonCaption(std::string_view height, const NumberFormat& format)
{
    if (height == "0" || height.empty())
        return std::nullopt;
    const CheckedExtended feet = parseNumber(height, format);
    const CheckedExtended miles = 1.4L * sqrt(feet);
    return formatFixed(miles.value(), 1, true, format) + " Miles to Radio Horizon.";
}

std::string harmonicText(long double frequency, int factor, Direction direction, const NumberFormat& format)
{
    const CheckedExtended f = frequency;
    const CheckedExtended k = static_cast<long double>(factor);
    const CheckedExtended result = direction == Direction::Up ? f * k : f / k;
    // Rounded to a double: beyond its range is an overflow, even where extended would hold it.
    const CheckedDouble rounded = static_cast<double>(result.value());
    return formatFixed(rounded.value(), 3, false, format);
}

} // namespace tavrix::calculators
