// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace tavrix {

struct Rgb
{
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// A colour as the settings store it: 0x00BBGGRR, red in the lowest byte.
inline std::int32_t packColor(Rgb color)
{
    return static_cast<std::int32_t>((color.blue & 0xFF) << 16 | (color.green & 0xFF) << 8 | (color.red & 0xFF));
}

/// The colour of a stored value; nothing for values with a high byte (the system colours of the
/// settings' first home), which leave the text in its default colour.
inline std::optional<Rgb> unpackColor(std::int32_t packed)
{
    if (static_cast<std::uint32_t>(packed) > 0xFFFFFFu)
        return std::nullopt;
    return Rgb{packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF};
}

} // namespace tavrix
