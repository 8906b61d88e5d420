// SPDX-License-Identifier: GPL-3.0-or-later
#include "Samples.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavrix {

Samples makeTone(double frequency, std::chrono::milliseconds length, double amplitude, int rate)
{
    Samples tone;
    tone.rate = rate;
    const auto count = static_cast<std::size_t>(length.count() * rate / 1000);
    const double edge = 0.005 * rate;
    const double peak = std::clamp(amplitude, 0.0, 1.0) * 32767.0;
    tone.mono.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double fromEdge = std::min(static_cast<double>(i), static_cast<double>(count - 1 - i));
        const double gain = fromEdge >= edge ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * fromEdge / edge);
        tone.mono[i] = static_cast<std::int16_t>(
            std::lround(peak * gain * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / rate)));
    }
    return tone;
}

} // namespace tavrix
