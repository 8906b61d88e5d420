// SPDX-License-Identifier: GPL-3.0-or-later
#include "PresenceMarker.h"

#include "TextCase.h"

namespace tavrix {

bool titleContainsMarker(std::string_view title, std::string_view marker)
{
    std::size_t characters = 0;
    std::size_t end = 0;
    for (; end < title.size(); ++end) {
        if ((static_cast<unsigned char>(title[end]) & 0xC0) != 0x80 && ++characters > kTitleReadLength)
            break;
    }
    title = title.substr(0, end);
    if (title.empty())
        return false;
    return toUpperAscii(title).find(toUpperAscii(marker)) != std::string::npos;
}

} // namespace tavrix
