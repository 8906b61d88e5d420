// SPDX-License-Identifier: GPL-3.0-or-later
#include "Error.h"

namespace tavrix {

std::string errorBoxText(std::string_view message)
{
    std::string text(message);
    // Compared as unsigned bytes: a message ending in a character beyond ASCII gets its stop too.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

} // namespace tavrix
