// SPDX-License-Identifier: GPL-3.0-or-later
// The Morse the host makes itself, measured as a listener's decoder would: the length of each
// tone and gap at half height, the pitch, and the edges.
#include "core/CwSynth.h"
#include "tests/support/Files.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace tavrix;

namespace {

struct ToneRun
{
    double start;
    double end;
    double length() const { return end - start; }
};

/// Where the tone sounds above half its height, in seconds: the envelope is the largest
/// magnitude within one period around each sample.
std::vector<ToneRun> toneRuns(const Samples& samples, double pitch)
{
    const auto& x = samples.mono;
    const auto half = static_cast<std::ptrdiff_t>(samples.rate / pitch / 2) + 1;
    int peak = 0;
    for (const auto sample : x)
        peak = std::max(peak, std::abs(int(sample)));
    std::vector<ToneRun> runs;
    bool on = false;
    for (std::ptrdiff_t i = 0; i < std::ssize(x); ++i) {
        int envelope = 0;
        for (std::ptrdiff_t j = std::max<std::ptrdiff_t>(0, i - half); j < std::min(std::ssize(x), i + half); ++j)
            envelope = std::max(envelope, std::abs(int(x[std::size_t(j)])));
        const bool loud = envelope >= peak / 2;
        const double t = double(i) / samples.rate;
        if (loud && !on)
            runs.push_back({t, t});
        if (loud)
            runs.back().end = t;
        on = loud;
    }
    return runs;
}

/// Tones and gaps in dots of `dot` seconds, rounded: "1 1 3" reads as dot, gap, dash.
std::vector<int> inDots(const std::vector<ToneRun>& runs, double dot)
{
    std::vector<int> dots;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i > 0)
            dots.push_back(int(std::lround((runs[i].start - runs[i - 1].end) / dot)));
        dots.push_back(int(std::lround(runs[i].length() / dot)));
    }
    return dots;
}

TEST(CwSynth, TwelveWordsAMinuteAt600HzHasDotsOf100msAndItsPitch)
{
    const Samples id = synthesizeCw("Q1XY", {12, 600, {}});
    const std::vector<ToneRun> runs = toneRuns(id, 600);
    // Q --.-  1 .----  X -..-  Y -.--
    ASSERT_EQ(runs.size(), 4u + 5u + 4u + 4u);
    for (const ToneRun& run : runs) {
        const double dots = run.length() / 0.100;
        EXPECT_NEAR(run.length(), std::round(dots) * 0.100, 0.002 * std::round(dots)) << "at " << run.start;
    }
    EXPECT_EQ(inDots(std::vector<ToneRun>(runs.begin(), runs.begin() + 4), 0.1), (std::vector<int>{3, 1, 3, 1, 1, 1, 3}));
    EXPECT_NEAR(runs[4].start - runs[3].end, 0.300, 0.006) << "three dots between characters";

    // The pitch: rising zero crossings within the first dash.
    int crossings = 0;
    const auto from = std::size_t(runs[0].start * id.rate), to = std::size_t(runs[0].end * id.rate);
    for (std::size_t i = from + 1; i < to; ++i)
        crossings += id.mono[i - 1] < 0 && id.mono[i] >= 0;
    EXPECT_NEAR(crossings / runs[0].length(), 600.0, 12.0);
}

TEST(CwSynth, EdgesAreSoftAndNothingClicks)
{
    for (const int wpm : {5, 20, 40}) {
        SCOPED_TRACE(wpm);
        const Samples id = synthesizeCw("N0CALL/P", {wpm, 1200, {}}, 22050);
        ASSERT_FALSE(id.mono.empty());
        EXPECT_EQ(id.mono.front(), 0);
        EXPECT_EQ(id.mono.back(), 0);
        // A tone switched on at once would jump by up to its full height between two samples; a
        // 1200 Hz sine of this height never moves by more than 2 pi f A / rate.
        const double steepest = 2 * M_PI * 1200 * 16384.0 / 22050;
        for (std::size_t i = 1; i < id.mono.size(); ++i)
            ASSERT_LE(std::abs(id.mono[i] - id.mono[i - 1]), steepest * 1.05) << "a click at sample " << i;
    }
    // The rise from a tenth to nine tenths of full height takes about 3 of its 5 ms.
    const Samples dot = synthesizeCw("E", {20, 700, {}}, 48000);
    std::vector<double> envelope;
    int peak = 0;
    for (const auto s : dot.mono)
        peak = std::max(peak, std::abs(int(s)));
    auto firstAbove = [&](double share) {
        const int period = 48000 / 700 + 1;
        for (std::size_t i = 0; i < dot.mono.size(); ++i) {
            int e = 0;
            for (std::size_t j = i; j < std::min(dot.mono.size(), i + period); ++j)
                e = std::max(e, std::abs(int(dot.mono[j])));
            if (e >= share * peak)
                return double(i) / 48000;
        }
        return 0.0;
    };
    EXPECT_NEAR(firstAbove(0.9) - firstAbove(0.1), 0.003, 0.001);
}

TEST(CwSynth, FarnsworthStretchesOnlyTheGaps)
{
    const CwStyle plain{20, 700, {}};
    const CwStyle farnsworth{5, 700, 20};
    const std::vector<ToneRun> fast = toneRuns(synthesizeCw("PARIS PARIS", plain), 700);
    const std::vector<ToneRun> slow = toneRuns(synthesizeCw("PARIS PARIS", farnsworth), 700);
    ASSERT_EQ(fast.size(), slow.size());
    // The characters keep the speed of 20 words a minute: dots of 60 ms, gaps within them too.
    for (std::size_t i = 0; i < fast.size(); ++i)
        EXPECT_NEAR(slow[i].length(), fast[i].length(), 0.001);
    EXPECT_NEAR(slow[1].start - slow[0].end, 0.060, 0.002); // within P
    // Between characters and words, the time that makes 5 words a minute: the word "PARIS " with
    // its gap lasts 60 / 5 = 12 s.
    const CwGaps gaps = cwGaps(farnsworth);
    EXPECT_NEAR(gaps.character / gaps.word, 3.0 / 7.0, 1e-9);
    EXPECT_NEAR(slow[4].start - slow[3].end, gaps.character, 0.002); // P to A
    const std::size_t secondWord = 4 + 2 + 3 + 2 + 3; // the elements of PARIS
    EXPECT_NEAR(slow[secondWord].start - slow[0].start, 12.0, 0.01);
    EXPECT_NEAR(fast[secondWord].start - fast[0].start, 60.0 / 20, 0.01);
    // A character speed no faster than the overall one changes nothing.
    const CwGaps same = cwGaps({15, 700, 10});
    EXPECT_NEAR(same.character, 3 * dotSeconds(15), 1e-12);
}

TEST(CwSynth, WhatSoundsOfTheText)
{
    const CwStyle style{25, 700, {}};
    EXPECT_EQ(synthesizeCw("w1aw/4", style).mono, synthesizeCw("W1AW/4", style).mono);
    EXPECT_EQ(synthesizeCw("W1AW#", style).mono, synthesizeCw("W1AW", style).mono) << "a character without Morse";
    EXPECT_TRUE(synthesizeCw(" ?! ", style).mono.empty());
    // A space is a word gap of seven dots; leading and trailing ones add nothing.
    const double dot = dotSeconds(25);
    const std::vector<ToneRun> spaced = toneRuns(synthesizeCw(" E  E ", style), 700);
    ASSERT_EQ(spaced.size(), 2u);
    EXPECT_NEAR(spaced[1].start - spaced[0].end, 7 * dot, 0.002);
    EXPECT_EQ(morseOf('/'), "-..-.");
    EXPECT_EQ(morseOf('0'), "-----");
}

TEST(CwSynth, TheStoredStyle)
{
    const std::string dir = test::makeTempFolder("tavrix-cw");
    ASSERT_FALSE(dir.empty());
    struct Case
    {
        const char* lines;
        std::optional<CwStyle> style;
    };
    const Case cases[] = {
        {"", std::nullopt}, // the recorded letter files, as before
        {"CW_WPM=\n", std::nullopt},
        {"CW_WPM=12\n", CwStyle{12, 700, {}}},
        {"CW_WPM=3\nCW_Pitch=2000\n", CwStyle{5, 1200, {}}},
        {"CW_WPM=99\nCW_Pitch=100\nCW_Farnsworth=50\n", CwStyle{40, 300, {}}},
        {"CW_WPM=10\nCW_Farnsworth=18\n", CwStyle{10, 700, 18}},
        {"CW_WPM=18\nCW_Farnsworth=10\n", CwStyle{18, 700, {}}}, // slower characters: none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        test::writeFile(dir + "tavrix.ini", std::string("[Settings]\n") + c.lines);
        SettingsFile file(dir + "tavrix.ini");
        const auto style = readCwStyle(file);
        ASSERT_EQ(style.has_value(), c.style.has_value());
        if (!style)
            continue;
        EXPECT_EQ(style->wpm, c.style->wpm);
        EXPECT_EQ(style->pitch, c.style->pitch);
        EXPECT_EQ(style->characterWpm, c.style->characterWpm);
        // What is read is stored back as it reads.
        writeCwStyle(file, style);
        EXPECT_EQ(readCwStyle(file)->characterWpm, style->characterWpm);
    }
    SettingsFile file(dir + "tavrix.ini");
    writeCwStyle(file, std::nullopt);
    EXPECT_FALSE(readCwStyle(file));
    std::filesystem::remove_all(dir);
}

} // namespace
