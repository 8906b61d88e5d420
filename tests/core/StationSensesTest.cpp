// SPDX-License-Identifier: GPL-3.0-or-later
// The station's two plain senses: a loud audio input, and a serial port's input line.
#include "core/LevelDetector.h"
#include "core/LineDebounce.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <vector>

using namespace tavrix;
using namespace std::chrono_literals;

namespace {

constexpr int kRate = 8000;       // 400 samples a window, 8000 in a second's hang
constexpr int kWindow = 400;

using Block = std::vector<std::int16_t>;

Block silence(int samples) { return Block(static_cast<std::size_t>(samples), 0); }

/// A 1 kHz sine of this peak; its RMS level is 3 dB under the peak's.
Block sine(int samples, double peak)
{
    Block block;
    for (int i = 0; i < samples; ++i)
        block.push_back(static_cast<std::int16_t>(
            std::lround(peak * std::sin(2.0 * std::numbers::pi * 1000.0 * i / kRate))));
    return block;
}

/// A square wave of ±amplitude: its RMS is the amplitude itself.
Block square(int samples, std::int16_t amplitude)
{
    Block block;
    for (int i = 0; i < samples; ++i)
        block.push_back(i % 2 == 0 ? amplitude : static_cast<std::int16_t>(-amplitude));
    return block;
}

Block joined(const std::vector<Block>& parts)
{
    Block all;
    for (const Block& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

/// A click of 4 samples at 3000 (-20.8 dBFS at its peak) in an otherwise silent window: the
/// window's RMS is 300, -40.8 dBFS.
Block click()
{
    Block block = silence(kWindow);
    for (int i = 100; i < 104; ++i)
        block[static_cast<std::size_t>(i)] = 3000;
    return block;
}

} // namespace

TEST(LevelDetector, JudgesEachWholeWindowByItsRms)
{
    struct Case
    {
        const char* name;
        Block samples;
        bool loud;
        double levelDb;
    };
    const Case cases[] = {
        {"silence reads the floor", silence(kRate), false, LevelDetector::kFloorDb},
        {"a full-scale sine", sine(kRate, 32767), true, -3.01},
        {"a square at -30 dBFS", square(kRate, 1036), true, -30.0},
        {"a square at -50 dBFS", square(kRate, 104), false, -49.97},
        {"a click loud at its peak but not in its window's RMS", click(), false, -40.77},
        {"a loud sine one sample short of a window is not yet measured", sine(kWindow - 1, 32767), false,
         LevelDetector::kFloorDb},
        {"a loud sine of exactly one window", sine(kWindow, 32767), true, -3.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelDetector detector(kRate, {});
        detector.feed(c.samples);
        EXPECT_EQ(detector.loud(), c.loud);
        EXPECT_NEAR(detector.levelDb(), c.levelDb, 0.02);
    }
}

TEST(LevelDetector, WindowLengthFollowsTheRate)
{
    const std::pair<int, std::int64_t> cases[] = {{8000, 400}, {44100, 2205}, {48000, 2400}, {10, 1}, {0, 1}};
    for (const auto& [rate, window] : cases) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(LevelDetector(rate, {}).windowSamples(), window);
    }
}

TEST(LevelDetector, BlocksOfAnySizeGiveWhatSingleSamplesGive)
{
    // Quiet, loud across window edges, quiet through the hang, a click, loud again.
    const Block signal = joined({silence(1234), sine(4321, 20000), silence(9000), click(), square(777, 5000),
                                 silence(3000)});
    // One sample at a time: the reference at every point.
    std::vector<std::pair<bool, double>> reference;
    {
        LevelDetector detector(kRate, {});
        for (const std::int16_t sample : signal) {
            detector.feed(std::span(&sample, 1));
            reference.emplace_back(detector.loud(), detector.levelDb());
        }
    }
    for (const std::size_t blockSize : {std::size_t{7}, std::size_t{399}, std::size_t{401}, std::size_t{1237},
                                        signal.size()}) {
        SCOPED_TRACE(blockSize);
        LevelDetector detector(kRate, {});
        for (std::size_t start = 0; start < signal.size(); start += blockSize) {
            const std::size_t length = std::min(blockSize, signal.size() - start);
            detector.feed(std::span(signal).subspan(start, length));
            const auto& [loud, levelDb] = reference[start + length - 1];
            ASSERT_EQ(detector.loud(), loud) << "after sample " << start + length;
            ASSERT_EQ(detector.levelDb(), levelDb) << "after sample " << start + length;
        }
    }
}

TEST(LevelDetector, StaysLoudForTheHangAfterTheLastLoudWindow)
{
    struct Case
    {
        std::chrono::milliseconds hang;
        int quietAfter; ///< samples of silence after the last loud window before it reads quiet
    };
    const Case cases[] = {
        {1000ms, 8000},
        {200ms, 1600},
        {50ms, kWindow},
        // A hang shorter than a window lasts until the next window shows quiet.
        {20ms, kWindow},
        {0ms, kWindow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hang.count());
        LevelDetector detector(kRate, {.hang = c.hang});
        detector.feed(sine(10 * kWindow, 32767));
        ASSERT_TRUE(detector.loud());
        int quietAfter = 0;
        const std::int16_t zero = 0;
        for (int fed = 1; fed <= 20000; ++fed) {
            detector.feed(std::span(&zero, 1));
            if (quietAfter == 0 && !detector.loud())
                quietAfter = fed;
            else if (quietAfter != 0) {
                ASSERT_FALSE(detector.loud()) << "loud again after " << fed;
            }
        }
        EXPECT_EQ(quietAfter, c.quietAfter);
    }
}

TEST(LevelDetector, NewSettingsTakeEffectInPlace)
{
    // A steady -30 dBFS: loud under the default -40 dBFS.
    LevelDetector detector(kRate, {.thresholdDb = -40.0, .hang = 0ms});
    detector.feed(square(kWindow, 1036));
    ASSERT_TRUE(detector.loud());

    // Raised above the signal: the level measured stays, and the next window reads quiet.
    detector.setSettings({.thresholdDb = -20.0, .hang = 0ms});
    EXPECT_NEAR(detector.levelDb(), -30.0, 0.02);
    EXPECT_TRUE(detector.loud());
    detector.feed(square(kWindow, 1036));
    EXPECT_FALSE(detector.loud());

    // Lowered under it again: the next window reads loud.
    detector.setSettings({.thresholdDb = -35.0, .hang = 0ms});
    detector.feed(square(kWindow - 1, 1036));
    EXPECT_FALSE(detector.loud());
    detector.feed(square(1, 1036));
    EXPECT_TRUE(detector.loud());

    // A hang already running takes its new length from the last loud window's end.
    detector.setSettings({.thresholdDb = -35.0, .hang = 1000ms});
    detector.feed(silence(1000));
    EXPECT_TRUE(detector.loud());
    detector.setSettings({.thresholdDb = -35.0, .hang = 200ms});
    detector.feed(silence(599));
    EXPECT_TRUE(detector.loud());
    detector.feed(silence(1));
    EXPECT_FALSE(detector.loud());
}

TEST(LineDebounce, NothingBeforeTheFirstReading)
{
    const LineDebounce line;
    EXPECT_FALSE(line.state());
    EXPECT_FALSE(line.changedAt());
    EXPECT_EQ(line.settings().debounce, 50ms);
    EXPECT_FALSE(line.settings().invert);
}

TEST(LineDebounce, TakesAChangeOnlyOnceItHasHeld)
{
    struct Case
    {
        const char* name;
        LineDebounce::Settings settings;
        struct Reading
        {
            int ms;       ///< asked at
            bool raw;     ///< the level read
            int late = 0; ///< ms from the asking to the answer
        };
        std::vector<Reading> readings;
        /// After each reading, "on@<ms>" or "off@<ms>": the state and when it changed.
        std::vector<std::string> states;
    };
    const Case cases[] = {
        {"the first reading is the state at once", {}, {{0, true}}, {"on@0"}},
        {"bounces shorter than the debounce are ignored",
         {},
         {{0, false}, {10, true}, {20, false}, {30, true}, {79, true}, {80, false}, {200, false}},
         {"off@0", "off@0", "off@0", "off@0", "off@0", "off@0", "off@0"}},
        {"a change held for the debounce counts from its first reading",
         {},
         {{0, false}, {10, true}, {59, true}, {60, true}, {70, true}},
         {"off@0", "off@0", "off@0", "on@10", "on@10"}},
        {"a bounce back starts the hold again",
         {},
         {{0, false}, {10, true}, {40, false}, {50, true}, {90, true}, {100, true}},
         {"off@0", "off@0", "off@0", "off@0", "off@0", "on@50"}},
        {"one reading alone is never enough, however late the next",
         {},
         {{0, true}, {500, false}, {1000, false}},
         {"on@0", "on@0", "off@500"}},
        {"and back again the same way",
         {},
         {{0, false}, {100, true}, {150, true}, {300, false}, {349, false}, {350, false}},
         {"off@0", "off@0", "on@100", "on@100", "on@100", "off@300"}},
        {"inverted: a line that is off reads as on",
         {.invert = true},
         {{0, true}, {10, false}, {60, false}},
         {"off@0", "off@0", "on@10"}},
        {"a longer debounce",
         {.debounce = 200ms},
         {{0, false}, {100, true}, {250, true}, {300, true}},
         {"off@0", "off@0", "off@0", "on@100"}},
        {"no debounce: every change at once",
         {.debounce = 0ms},
         {{0, false}, {5, true}, {6, false}},
         {"off@0", "on@5", "off@6"}},
        // A busy machine may keep a reading's answer from the clock, or its asking.
        {"a reading answered late does not stretch a bounce",
         {},
         {{0, false}, {10, true}, {20, true, 60}, {90, false}},
         {"off@0", "off@0", "off@0", "off@0"}},
        {"a change counts from the answer of its first reading",
         {},
         {{0, false}, {10, true, 50}, {70, true}, {115, true}},
         {"off@0", "off@0", "off@0", "on@60"}},
    };
    const LineDebounce::TimePoint t0 = LineDebounce::TimePoint() + 1h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineDebounce line(c.settings);
        std::vector<std::string> states;
        for (const auto& [ms, raw, late] : c.readings) {
            const auto asked = t0 + std::chrono::milliseconds(ms);
            line.sample(asked, asked + std::chrono::milliseconds(late), raw);
            const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(line.changedAt().value() - t0);
            states.push_back((line.state().value() ? "on@" : "off@") + std::to_string(since.count()));
        }
        EXPECT_EQ(states, c.states);
    }
}

TEST(ModemLine, StoredWords)
{
    const std::pair<const char*, std::optional<ModemLine>> cases[] = {
        {"CTS", ModemLine::Cts}, {"dsr", ModemLine::Dsr}, {"Cd", ModemLine::Cd}, {"cTs", ModemLine::Cts},
        {"", std::nullopt},      {"DCD", std::nullopt},   {" CTS", std::nullopt}, {"RTS", std::nullopt},
        {"CTSX", std::nullopt},
    };
    for (const auto& [word, line] : cases) {
        SCOPED_TRACE(word);
        EXPECT_EQ(modemLineFromWord(word), line);
    }
    for (const ModemLine line : {ModemLine::Cts, ModemLine::Dsr, ModemLine::Cd})
        EXPECT_EQ(modemLineFromWord(modemLineWord(line)), line);
    EXPECT_EQ(modemLineWord(ModemLine::Cd), "CD");
}
