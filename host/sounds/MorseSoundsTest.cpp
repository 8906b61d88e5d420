// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the sound generator and reads its files back: the Morse files are decoded from their
// samples and must key the right characters at 18 words per minute, and the alert must be short.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#ifndef MORSE_SOUNDS_EXE
#error "MORSE_SOUNDS_EXE must name the generator program"
#endif

namespace {

namespace fs = std::filesystem;

constexpr int SampleRate = 22050;
// 18 words per minute by the word PARIS: one dot is 1.2 s / 18, here 1470 samples.
constexpr double DotSamples = SampleRate * 1.2 / 18.0;

// International (ITU) Morse code, written out again here so that the test does not check the
// generator against its own table.
// Each file's name before "C.wav", and its code.
const std::map<std::string, std::string> &itu()
{
    static const std::map<std::string, std::string> table{
        {"A", ".-"},    {"B", "-..."},  {"C", "-.-."},  {"D", "-.."},   {"E", "."},     {"F", "..-."},
        {"G", "--."},   {"H", "...."},  {"I", ".."},    {"J", ".---"},  {"K", "-.-"},   {"L", ".-.."},
        {"M", "--"},    {"N", "-."},    {"O", "---"},   {"P", ".--."},  {"Q", "--.-"},  {"R", ".-."},
        {"S", "..."},   {"T", "-"},     {"U", "..-"},   {"V", "...-"},  {"W", ".--"},   {"X", "-..-"},
        {"Y", "-.--"},  {"Z", "--.."},  {"0", "-----"}, {"1", ".----"}, {"2", "..---"}, {"3", "...--"},
        {"4", "....-"}, {"5", "....."}, {"6", "-...."}, {"7", "--..."}, {"8", "---.."}, {"9", "----."},
        {"Slash", "-..-."},
    };
    return table;
}

std::uint32_t u32(const std::string &b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at]))
        | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8
        | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16
        | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t u16(const std::string &b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at])
                                      | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Reads a file that must have the plain 44-byte header of 16-bit mono PCM at 22050 Hz and
// returns its samples; every header field is checked on the way.
std::vector<std::int16_t> readWave(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string b{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> samples;
    EXPECT_GE(b.size(), 44u) << path;
    if (b.size() < 44)
        return samples;
    EXPECT_EQ(b.substr(0, 4), "RIFF") << path;
    EXPECT_EQ(u32(b, 4), b.size() - 8) << path;
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ") << path;
    EXPECT_EQ(u32(b, 16), 16u) << path;          // size of the fmt chunk
    EXPECT_EQ(u16(b, 20), 1u) << path;           // PCM
    EXPECT_EQ(u16(b, 22), 1u) << path;           // mono
    EXPECT_EQ(u32(b, 24), 22050u) << path;       // sample rate
    EXPECT_EQ(u32(b, 28), 22050u * 2u) << path;  // bytes per second
    EXPECT_EQ(u16(b, 32), 2u) << path;           // bytes per sample frame
    EXPECT_EQ(u16(b, 34), 16u) << path;          // bits per sample
    EXPECT_EQ(b.substr(36, 4), "data") << path;
    EXPECT_EQ(u32(b, 40), b.size() - 44) << path;
    EXPECT_EQ(b.size() % 2, 0u) << path;
    for (std::size_t at = 44; at + 1 < b.size(); at += 2)
        samples.push_back(static_cast<std::int16_t>(u16(b, at)));
    return samples;
}

// The keying of a Morse file as alternating runs: true for tone (nonzero samples), false for
// silence (zero samples), each with its length in samples.
std::vector<std::pair<bool, int>> keying(const std::vector<std::int16_t> &samples)
{
    std::vector<std::pair<bool, int>> runs;
    for (const std::int16_t s : samples) {
        const bool on = s != 0;
        if (runs.empty() || runs.back().first != on)
            runs.emplace_back(on, 0);
        ++runs.back().second;
    }
    return runs;
}

// Whether a run lasts `dots` dots, allowing for the rounding of the dot to whole samples.
bool lastsDots(int samples, int dots)
{
    return std::abs(samples - dots * DotSamples) <= 1.0;
}

int peakOf(const std::vector<std::int16_t> &samples, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

int run(const std::string &arguments)
{
    return std::system(("\"" MORSE_SOUNDS_EXE "\" " + arguments).c_str());
}

class MorseSoundsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        s_dir = fs::temp_directory_path() / ("morse-sounds-test-" + std::to_string(stamp));
        fs::create_directories(s_dir);
        s_morseStatus = run("\"" + (s_dir / "wav_c").string() + "\"");
        s_alertStatus = run("--alert \"" + (s_dir / "alert.wav").string() + "\"");
    }

    static void TearDownTestSuite()
    {
        std::error_code ignored;
        fs::remove_all(s_dir, ignored);
    }

    static fs::path morseFile(const std::string &name) { return s_dir / "wav_c" / (name + "C.wav"); }
    static fs::path morseFile(char c) { return morseFile(std::string(1, c)); }

    static inline fs::path s_dir;
    static inline int s_morseStatus = -1;
    static inline int s_alertStatus = -1;
};

TEST_F(MorseSoundsTest, WritesOneFileForEachLetterDigitAndTheSlashAndNothingElse)
{
    ASSERT_EQ(s_morseStatus, 0);
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(s_dir / "wav_c"))
        names.push_back(entry.path().filename().string());
    std::vector<std::string> expected;
    for (const auto &[name, code] : itu())
        expected.push_back(name + "C.wav");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
}

// Every file, decoded from its samples, keys its character's dots and dashes with the right
// element lengths and gaps, starts at once with the first element and ends with the gap
// between characters.
TEST_F(MorseSoundsTest, EachFileKeysItsCharacterWithStandardTiming)
{
    ASSERT_EQ(s_morseStatus, 0);
    for (const auto &[name, code] : itu()) {
        SCOPED_TRACE(name);
        const auto runs = keying(readWave(morseFile(name)));
        ASSERT_EQ(runs.size(), 2 * code.size()); // each element followed by its gap
        std::string decoded;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const auto [on, length] = runs[i];
            ASSERT_EQ(on, i % 2 == 0) << "run " << i;
            if (on) {
                ASSERT_TRUE(lastsDots(length, 1) || lastsDots(length, 3)) << "element of " << length << " samples";
                decoded += lastsDots(length, 1) ? '.' : '-';
            } else {
                const bool last = i + 1 == runs.size();
                EXPECT_TRUE(lastsDots(length, last ? 3 : 1)) << (last ? "final" : "inner") << " gap of " << length;
            }
        }
        EXPECT_EQ(decoded, code);
    }
}

// The word PARIS sets the speed: with its word space of 7 dots it lasts 50 dots, and 18 of it
// fill a minute. Its five files back to back give all of it but the 4 dots that a word space
// adds to the gap after S.
TEST_F(MorseSoundsTest, ParisLastsOneEighteenthOfAMinute)
{
    ASSERT_EQ(s_morseStatus, 0);
    std::size_t samples = 0;
    for (const char c : std::string("PARIS"))
        samples += readWave(morseFile(c)).size();
    const double seconds = (samples + 4 * DotSamples) / SampleRate;
    EXPECT_NEAR(seconds, 60.0 / 18.0, 5.0 / SampleRate);
}

// The tone: 700 Hz at about -6 dBFS, rising and falling over about 5 ms so that the keying does
// not click. Read from a dash of T, the longest steady stretch.
TEST_F(MorseSoundsTest, ToneIsASoftEdged700HzSineAtMinus6dBFS)
{
    ASSERT_EQ(s_morseStatus, 0);
    const auto samples = readWave(morseFile('T'));
    const auto dash = static_cast<std::size_t>(std::lround(3 * DotSamples));
    ASSERT_GT(samples.size(), dash);

    const double peakDb = 20.0 * std::log10(peakOf(samples) / 32768.0);
    EXPECT_NEAR(peakDb, -6.0, 0.5);

    // Sign changes in the middle of the dash, away from the ramps.
    const std::size_t from = 441, to = dash - 441;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    const double hz = crossings / 2.0 / ((to - from) / static_cast<double>(SampleRate));
    EXPECT_NEAR(hz, 700.0, 10.0);

    const int peak = peakOf(samples);
    const std::size_t ms = SampleRate / 1000;
    EXPECT_LT(peakOf(samples, 0, ms), peak / 10);                    // starts near silence
    EXPECT_GT(peakOf(samples, 6 * ms, 10 * ms), peak * 95 / 100);    // full level after the rise
    EXPECT_LT(peakOf(samples, dash - ms, dash), peak / 10);          // and falls again at the end
}

TEST_F(MorseSoundsTest, AlertIsAShortAudibleSoundThatStartsAndEndsQuietly)
{
    ASSERT_EQ(s_alertStatus, 0);
    const auto samples = readWave(s_dir / "alert.wav");
    const double seconds = static_cast<double>(samples.size()) / SampleRate;
    EXPECT_GE(seconds, 0.2);
    EXPECT_LE(seconds, 0.4);
    const int peak = peakOf(samples);
    EXPECT_GT(peak, 32768 / 4);  // clearly audible
    EXPECT_LT(peak, 32767);      // and not clipped
    const std::size_t ms = SampleRate / 1000;
    EXPECT_LT(peakOf(samples, 0, ms), peak / 10);
    EXPECT_LT(peakOf(samples, samples.size() - ms), peak / 10);
}

TEST(MorseSoundsUsageTest, RefusesMissingOrUnknownArguments)
{
    for (const char *arguments : {"", "--alert", "a b c"}) {
        SCOPED_TRACE(arguments);
        EXPECT_NE(run(std::string(arguments) + " 2>/dev/null"), 0);
    }
}

} // namespace
