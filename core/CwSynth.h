// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Samples.h"
#include "SettingsFile.h"

#include <optional>
#include <string_view>

namespace tavrix {

/// The speed and pitch of the Morse the host makes itself.
struct CwStyle
{
    static constexpr int kSlowestWpm = 5;
    static constexpr int kFastestWpm = 40;
    static constexpr int kLowestPitch = 300;
    static constexpr int kHighestPitch = 1200;
    static constexpr int kDefaultPitch = 700;
    /// US rules cap an automatic CW identification at this speed.
    static constexpr int kFastestLegalIdWpm = 20;

    int wpm = 20;                  ///< words per minute by the PARIS standard
    int pitch = kDefaultPitch;     ///< Hz
    std::optional<int> characterWpm; ///< Farnsworth: characters at this faster speed, gaps stretched
};

/// The stored style: nothing when no speed is stored (the recorded letter files play). A speed
/// out of range is kept to 5 .. 40, a pitch to 300 .. 1200 Hz; a character speed no faster than
/// the speed is none.
std::optional<CwStyle> readCwStyle(const SettingsFile& file);
/// Stores the style; nothing stores an empty speed, so that the letter files play again.
void writeCwStyle(SettingsFile& file, const std::optional<CwStyle>& style);

/// Seconds of one dot at `wpm` words a minute: "PARIS " is fifty dots long.
constexpr double dotSeconds(double wpm)
{
    return 1.2 / wpm;
}

/// The gaps between characters and between words, in seconds. Without Farnsworth spacing they
/// are three and seven dots; with it, characters keep their own speed and the time that makes
/// up the slower overall speed goes into the gaps, in the same 3 : 7 share (the ARRL's method).
struct CwGaps
{
    double element;   ///< between the dots and dashes of one character
    double character; ///< between characters
    double word;      ///< between words
};
CwGaps cwGaps(const CwStyle& style);

/// `text` in Morse: letters, digits and "/" sound, a space is a word gap, anything else is left
/// out. Every element starts and ends with a 5 ms raised-cosine edge centred on its keying
/// instant, so dots measure their full length at half height and nothing clicks.
Samples synthesizeCw(std::string_view text, const CwStyle& style, int rate = 22050);

/// The dots and dashes of one character (".-" for A); empty for one that has none.
std::string_view morseOf(char character);

} // namespace tavrix
