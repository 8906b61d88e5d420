// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineDebounce.h"

#include "TextCase.h"

namespace tavrix {

std::optional<ModemLine> modemLineFromWord(std::string_view word)
{
    for (const ModemLine line : {ModemLine::Cts, ModemLine::Dsr, ModemLine::Cd})
        if (equalsIgnoringAsciiCase(word, modemLineWord(line)))
            return line;
    return std::nullopt;
}

std::string_view modemLineWord(ModemLine line)
{
    switch (line) {
    case ModemLine::Cts:
        return "CTS";
    case ModemLine::Dsr:
        return "DSR";
    case ModemLine::Cd:
        return "CD";
    }
    return {};
}

void LineDebounce::sample(TimePoint asked, TimePoint answered, bool raw)
{
    const bool level = raw != m_settings.invert;
    if (!m_state) {
        m_state = level;
        m_changedAt = answered;
        return;
    }
    if (level == *m_state) {
        // A bounce: the other level did not hold.
        m_otherSince.reset();
        return;
    }
    if (!m_otherSince)
        m_otherSince = answered;
    if (asked - *m_otherSince >= m_settings.debounce) {
        m_state = level;
        m_changedAt = m_otherSince;
        m_otherSince.reset();
    }
}

} // namespace tavrix
