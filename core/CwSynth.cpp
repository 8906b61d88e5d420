// SPDX-License-Identifier: GPL-3.0-or-later
#include "CwSynth.h"

#include "SettingsKeys.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace tavrix {

namespace {

constexpr std::array<std::string_view, 26> kLetters{
    ".-",   "-...", "-.-.", "-..",  ".",   "..-.", "--.",  "....", "..",  ".---", "-.-",  ".-..", "--",
    "-.",   "---",  ".--.", "--.-", ".-.", "...",  "-",    "..-",  "...-", ".--", "-..-", "-.--", "--..",
};
constexpr std::array<std::string_view, 10> kDigits{
    "-----", ".----", "..---", "...--", "....-", ".....", "-....", "--...", "---..", "----.",
};

/// Half of the raised-cosine edge: the edge runs from this long before a keying instant to this
/// long after it.
constexpr double kHalfEdge = 0.0025;

} // namespace

std::optional<CwStyle> readCwStyle(const SettingsFile& file)
{
    namespace keys = settings;
    const int wpm = keys::read(file, keys::CwWpm);
    if (wpm <= 0)
        return std::nullopt;
    CwStyle style;
    style.wpm = std::clamp(wpm, CwStyle::kSlowestWpm, CwStyle::kFastestWpm);
    style.pitch = std::clamp(keys::read(file, keys::CwPitch), CwStyle::kLowestPitch, CwStyle::kHighestPitch);
    if (const int characters = std::min(keys::read(file, keys::CwFarnsworth), CwStyle::kFastestWpm);
        characters > style.wpm)
        style.characterWpm = characters;
    return style;
}

void writeCwStyle(SettingsFile& file, const std::optional<CwStyle>& style)
{
    namespace keys = settings;
    if (!style) {
        file.writeString(keys::kSection, keys::CwWpm.name, "");
        return;
    }
    keys::write(file, keys::CwWpm, style->wpm);
    keys::write(file, keys::CwPitch, style->pitch);
    if (style->characterWpm && *style->characterWpm > style->wpm)
        keys::write(file, keys::CwFarnsworth, *style->characterWpm);
    else
        file.writeString(keys::kSection, keys::CwFarnsworth.name, "");
}

std::string_view morseOf(char character)
{
    if (character >= 'a' && character <= 'z')
        character = static_cast<char>(character - 'a' + 'A');
    if (character >= 'A' && character <= 'Z')
        return kLetters[static_cast<std::size_t>(character - 'A')];
    if (character >= '0' && character <= '9')
        return kDigits[static_cast<std::size_t>(character - '0')];
    if (character == '/')
        return "-..-.";
    return {};
}

CwGaps cwGaps(const CwStyle& style)
{
    const double overall = std::clamp(style.wpm, CwStyle::kSlowestWpm, CwStyle::kFastestWpm);
    const double characters = std::max(overall, static_cast<double>(style.characterWpm.value_or(style.wpm)));
    const double dot = dotSeconds(characters);
    if (characters <= overall)
        return {dot, 3 * dot, 7 * dot};
    // A word of PARIS is 31 dots of characters and 19 dots of gaps; at the overall speed the
    // word lasts 60 / overall seconds, and what the characters leave goes into the 19.
    const double gapTime = 60.0 / overall - 31.0 * dot;
    return {dot, 3.0 * gapTime / 19.0, 7.0 * gapTime / 19.0};
}

Samples synthesizeCw(std::string_view text, const CwStyle& style, int rate)
{
    const CwGaps gaps = cwGaps(style);
    const double dot = gaps.element;
    const double pitch = std::clamp(style.pitch, CwStyle::kLowestPitch, CwStyle::kHighestPitch);

    // The keying: when each element starts and ends, in seconds.
    std::vector<std::pair<double, double>> elements;
    double at = kHalfEdge;
    bool wordEnded = false;
    for (const char character : text) {
        if (character == ' ') {
            wordEnded = !elements.empty();
            continue;
        }
        const std::string_view code = morseOf(character);
        if (code.empty())
            continue;
        if (!elements.empty())
            at += wordEnded ? gaps.word : gaps.character;
        wordEnded = false;
        for (std::size_t i = 0; i < code.size(); ++i) {
            if (i > 0)
                at += gaps.element;
            const double length = code[i] == '-' ? 3 * dot : dot;
            elements.emplace_back(at, at + length);
            at += length;
        }
    }

    Samples samples;
    samples.rate = rate;
    if (elements.empty())
        return samples;
    const double end = elements.back().second + kHalfEdge;
    samples.mono.assign(static_cast<std::size_t>(std::ceil(end * rate)) + 1, 0);
    constexpr double kPeak = 0.5 * 32767.0;
    auto edge = [](double sinceInstant) { // 0 before the edge, 1 after it
        if (sinceInstant <= -kHalfEdge)
            return 0.0;
        if (sinceInstant >= kHalfEdge)
            return 1.0;
        return 0.5 - 0.5 * std::cos(std::numbers::pi * (sinceInstant + kHalfEdge) / (2 * kHalfEdge));
    };
    for (const auto& [start, stop] : elements) {
        const auto first = static_cast<std::size_t>(std::max(0.0, std::floor((start - kHalfEdge) * rate)));
        const auto last = std::min(samples.mono.size() - 1, static_cast<std::size_t>(std::ceil((stop + kHalfEdge) * rate)));
        for (std::size_t i = first; i <= last; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double gain = edge(t - start) * edge(stop - t);
            // The tone runs on one clock for the whole call sign: every element starts in phase.
            samples.mono[i] = static_cast<std::int16_t>(std::lround(kPeak * gain * std::sin(2 * std::numbers::pi * pitch * t)));
        }
    }
    return samples;
}

} // namespace tavrix
