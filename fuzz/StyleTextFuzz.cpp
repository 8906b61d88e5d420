// SPDX-License-Identifier: GPL-3.0-or-later
// The style text reader on arbitrary text: a set, or the conversion error; a set read back
// from its own text is the same set.
#include "core/Error.h"
#include "core/StyleText.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const tavrix::FontStyles styles =
            tavrix::textToStyleSet(std::string_view(reinterpret_cast<const char*>(data), size));
        if (tavrix::textToStyleSet(tavrix::styleSetToText(styles)) != styles)
            std::abort();
    } catch (const tavrix::Error&) {
    }
    return 0;
}
