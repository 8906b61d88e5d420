// SPDX-License-Identifier: GPL-3.0-or-later
#include "StyleText.h"

#include "Error.h"
#include "TextCase.h"

#include <array>

namespace tavrix {

namespace {

struct StyleName
{
    std::string_view name;
    bool FontStyles::*flag;
};

constexpr std::array<StyleName, 4> kStyleNames{{
    {"fsBold", &FontStyles::bold},
    {"fsItalic", &FontStyles::italic},
    {"fsUnderline", &FontStyles::underline},
    {"fsStrikeOut", &FontStyles::strikeOut},
}};

bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

bool isNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

std::string styleSetToText(FontStyles styles)
{
    std::string text = "[";
    for (const StyleName& style : kStyleNames) {
        if (styles.*style.flag) {
            if (text.size() > 1)
                text += ',';
            text += style.name;
        }
    }
    return text + "]";
}

FontStyles textToStyleSet(std::string_view text)
{
    FontStyles styles;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skipBlanks = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
    };
    while (i < n) {
        skipBlanks();
        if (i < n && !isNameCharacter(text[i]))
            ++i;
        skipBlanks();
        const std::size_t start = i;
        while (i < n && isNameCharacter(text[i]))
            ++i;
        const std::string_view name = text.substr(start, i - start);
        if (name.empty())
            continue;
        bool known = false;
        for (const StyleName& style : kStyleNames) {
            if (equalsIgnoringAsciiCase(name, style.name)) {
                styles.*style.flag = true;
                known = true;
                break;
            }
        }
        if (!known)
            throw Error("StringToSet: '" + std::string(name) + "' is not a valid literal for the set type");
    }
    return styles;
}

} // namespace tavrix
