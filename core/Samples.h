// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tavrix {

/// Sound made by the host itself rather than read from a file: one channel of 16-bit samples.
struct Samples
{
    int rate = 22050;
    std::vector<std::int16_t> mono;

    std::chrono::nanoseconds length() const
    {
        return std::chrono::nanoseconds(rate > 0 ? static_cast<std::int64_t>(mono.size()) * 1'000'000'000 / rate : 0);
    }
};

/// One part of an announcement: a wave file's path, or sound the host made itself.
using Sound = std::variant<std::string, Samples>;

/// A steady tone with 5 ms raised-cosine edges, so that it starts and ends without a click.
/// `amplitude` is of full scale, 0 to 1.
Samples makeTone(double frequency, std::chrono::milliseconds length, double amplitude = 0.5, int rate = 22050);

} // namespace tavrix
