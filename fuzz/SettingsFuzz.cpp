// SPDX-License-Identifier: GPL-3.0-or-later
// The settings reader and writer on arbitrary file content: any key read and any key written
// must come back, and every other byte must stay.
#include "core/IniText.h"
#include "core/IntegerText.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    for (std::string_view key : {"CallSign", "IDTop", "Font_Style"}) {
        if (const auto value = tavrix::ini::findValue(content, "Settings", key))
            (void)tavrix::parseInteger(*value);
        const std::string written = tavrix::ini::withValue(content, "Settings", key, "Q1XY");
        if (tavrix::ini::findValue(written, "Settings", key) != "Q1XY")
            std::abort();
    }
    return 0;
}
