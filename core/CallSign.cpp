// SPDX-License-Identifier: GPL-3.0-or-later
#include "CallSign.h"

#include <algorithm>

namespace tavrix {

bool checkCall(std::string_view text)
{
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80; // continuation bytes belong to a character
    });
    const bool hasDigit = std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    return characters >= 4 && characters <= 6 && hasDigit;
}

} // namespace tavrix
