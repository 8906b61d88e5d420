// SPDX-License-Identifier: GPL-3.0-or-later
// The number entry syntax and the result formats on arbitrary text: a text either reads as a
// number or fails with the system's message, and every number formats.
#include "core/Error.h"
#include "core/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const tavrix::NumberFormat& format : {tavrix::NumberFormat{}, tavrix::NumberFormat{",", "."}}) {
        try {
            const long double value = tavrix::parseNumber(text, format);
            if (!std::isfinite(value))
                std::abort();
            (void)tavrix::formatFixed(value, 1, true, format);
            (void)tavrix::formatFixed(value, 3, false, format);
            (void)tavrix::formatGeneral(static_cast<double>(value), format);
        } catch (const tavrix::Error&) {
        }
    }
    return 0;
}
