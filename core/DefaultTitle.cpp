// SPDX-License-Identifier: GPL-3.0-or-later
#include "DefaultTitle.h"

#include "TextCase.h"

namespace tavrix {

std::string defaultApplicationTitle(std::string_view executablePath)
{
    std::string_view name = executablePath.substr(executablePath.rfind('/') + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    std::string title(name);
    for (std::size_t i = 0; i < title.size(); ++i) {
        const char c = title[i];
        title[i] = i == 0 ? toUpperAscii(c) : (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return title;
}

} // namespace tavrix
