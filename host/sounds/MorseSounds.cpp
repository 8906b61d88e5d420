// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the host's Morse letter sounds and its default alert sound. Run by the build.
//
//   morse-sounds <output dir>      one file <char>C.wav per character A-Z and 0-9, and SlashC.wav
//                                  for the "/" of a designator (DL/Q1XY/P)
//   morse-sounds --alert <file>    the alert that plays in place of a missing letter sound
//
// Every file is RIFF WAVE, PCM 16-bit signed, mono, 22050 Hz, with the plain 44-byte header.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int SampleRate = 22050;

// ---- Morse -----------------------------------------------------------------------------

// International (ITU) Morse code, each with the name of its file: the character itself, or a
// word where the character cannot name a file.
struct MorseCode
{
    std::string_view name;
    std::string_view elements;
};

constexpr std::array<MorseCode, 37> MorseTable{{
    {"A", ".-"},    {"B", "-..."},  {"C", "-.-."},  {"D", "-.."},   {"E", "."},     {"F", "..-."},
    {"G", "--."},   {"H", "...."},  {"I", ".."},    {"J", ".---"},  {"K", "-.-"},   {"L", ".-.."},
    {"M", "--"},    {"N", "-."},    {"O", "---"},   {"P", ".--."},  {"Q", "--.-"},  {"R", ".-."},
    {"S", "..."},   {"T", "-"},     {"U", "..-"},   {"V", "...-"},  {"W", ".--"},   {"X", "-..-"},
    {"Y", "-.--"},  {"Z", "--.."},  {"0", "-----"}, {"1", ".----"}, {"2", "..---"}, {"3", "...--"},
    {"4", "....-"}, {"5", "....."}, {"6", "-...."}, {"7", "--..."}, {"8", "---.."}, {"9", "----."},
    {"Slash", "-..-."},
}};

// 18 words per minute by the word PARIS, which lasts 50 dots with its word space: one dot is
// 1.2 s / 18. Every length is a whole number of dots, so the timing stays exact in samples.
constexpr double WordsPerMinute = 18.0;
const int DotSamples = static_cast<int>(std::lround(SampleRate * 1.2 / WordsPerMinute));
constexpr int DashDots = 3;
constexpr int ElementGapDots = 1;
constexpr int CharacterGapDots = 3; // ends every file, so files played back to back form Morse

constexpr double ToneHz = 700.0;
// A steady sine sounds much louder than speech at the same peak, so the tone stays near -6 dBFS.
constexpr double ToneAmplitude = 0.5;
constexpr double RampSeconds = 0.005; // raised-cosine rise and fall, keeps the keying free of clicks

// Raised-cosine gain for sample i of a ramp of n samples: rises from near 0 to near 1 without
// ever being exactly 0 or 1, and a fall is the same ramp read backwards.
double riseGain(int i, int n)
{
    return 0.5 * (1.0 - std::cos(std::numbers::pi * (i + 1) / (n + 1)));
}

// One keyed element: a tone burst that starts at the sine's zero phase, so all dots sound alike.
// Every keyed sample is at least one step away from zero: near a zero crossing or deep in a
// ramp that costs nothing audible (-90 dBFS), and it keeps the keying exact to the sample, so
// the files can be read back (and tested) without guessing any threshold.
void appendTone(std::vector<std::int16_t> &samples, int length)
{
    const int ramp = std::min(static_cast<int>(std::lround(RampSeconds * SampleRate)), length / 2);
    const double step = 2.0 * std::numbers::pi * ToneHz / SampleRate;
    for (int i = 0; i < length; ++i) {
        double gain = 1.0;
        if (i < ramp)
            gain = riseGain(i, ramp);
        else if (i >= length - ramp)
            gain = riseGain(length - 1 - i, ramp);
        const double value = ToneAmplitude * 32767.0 * gain * std::sin(step * i);
        long q = std::lround(value);
        if (q == 0)
            q = value < 0.0 ? -1 : 1;
        samples.push_back(static_cast<std::int16_t>(q));
    }
}

void appendSilence(std::vector<std::int16_t> &samples, int length)
{
    samples.insert(samples.end(), static_cast<std::size_t>(length), std::int16_t{0});
}

std::vector<std::int16_t> morseSamples(std::string_view elements)
{
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0)
            appendSilence(samples, ElementGapDots * DotSamples);
        appendTone(samples, (elements[i] == '-' ? DashDots : 1) * DotSamples);
    }
    appendSilence(samples, CharacterGapDots * DotSamples);
    return samples;
}

// ---- Alert -----------------------------------------------------------------------------

// A falling two-note chime, 880 Hz then 660 Hz, clearly unlike both a spoken word and a steady
// Morse tone. Each note strikes softly and dies away like a bell, with a faint octave partial.
std::vector<std::int16_t> alertSamples()
{
    struct Note
    {
        double hz;
        double seconds;
    };
    constexpr std::array<Note, 2> Notes{{{880.0, 0.12}, {660.0, 0.15}}};
    constexpr double TailSeconds = 0.03; // keeps the alert apart from the letter after it
    constexpr double Amplitude = 0.57;   // peaks near -6 dBFS, as loud as the Morse tone
    constexpr double Attack = 0.005;
    constexpr double Release = 0.015;
    constexpr double DecayPerSecond = 8.0; // the strike fades to about a third over a note
    constexpr double OvertoneGain = 0.2;

    std::vector<std::int16_t> samples;
    for (const Note &note : Notes) {
        const int length = static_cast<int>(std::lround(note.seconds * SampleRate));
        const int attack = static_cast<int>(std::lround(Attack * SampleRate));
        const int release = static_cast<int>(std::lround(Release * SampleRate));
        const double step = 2.0 * std::numbers::pi * note.hz / SampleRate;
        for (int i = 0; i < length; ++i) {
            const double t = static_cast<double>(i) / SampleRate;
            double gain = std::exp(-DecayPerSecond * t);
            if (i < attack)
                gain *= riseGain(i, attack);
            else if (i >= length - release)
                gain *= riseGain(length - 1 - i, release);
            const double wave = (std::sin(step * i) + OvertoneGain * std::sin(2.0 * step * i)) / (1.0 + OvertoneGain);
            samples.push_back(static_cast<std::int16_t>(std::lround(Amplitude * 32767.0 * gain * wave)));
        }
    }
    appendSilence(samples, static_cast<int>(std::lround(TailSeconds * SampleRate)));
    return samples;
}

// ---- WAVE file -------------------------------------------------------------------------

void putU32(std::string &out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void putU16(std::string &out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// The canonical 44-byte header (RIFF, a 16-byte "fmt " chunk for PCM, "data"), little-endian
// whatever the build machine, which every player of wave files reads.
void writeWave(const fs::path &path, const std::vector<std::int16_t> &samples)
{
    constexpr std::uint16_t Channels = 1;
    constexpr std::uint16_t BitsPerSample = 16;
    constexpr std::uint16_t BlockAlign = Channels * BitsPerSample / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * BlockAlign);

    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    putU32(bytes, 36 + dataBytes);
    bytes += "WAVE";
    bytes += "fmt ";
    putU32(bytes, 16);
    putU16(bytes, 1); // PCM
    putU16(bytes, Channels);
    putU32(bytes, SampleRate);
    putU32(bytes, SampleRate * BlockAlign);
    putU16(bytes, BlockAlign);
    putU16(bytes, BitsPerSample);
    bytes += "data";
    putU32(bytes, dataBytes);
    for (const std::int16_t s : samples)
        putU16(bytes, static_cast<std::uint16_t>(s));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

void writeMorseFolder(const fs::path &folder)
{
    fs::create_directories(folder);
    for (const MorseCode &code : MorseTable)
        writeWave(folder / (std::string(code.name) + "C.wav"), morseSamples(code.elements));
}

void writeAlert(const fs::path &file)
{
    if (file.has_parent_path())
        fs::create_directories(file.parent_path());
    writeWave(file, alertSamples());
}

int usage()
{
    std::fputs("usage: morse-sounds <output dir>\n"
               "       morse-sounds --alert <file>\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        if (argc == 2 && std::string_view(argv[1]) != "--alert" && argv[1][0] != '\0') {
            writeMorseFolder(argv[1]);
            return 0;
        }
        if (argc == 3 && std::string_view(argv[1]) == "--alert" && argv[2][0] != '\0') {
            writeAlert(argv[2]);
            return 0;
        }
        return usage();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "morse-sounds: %s\n", e.what());
        return 1;
    }
}
