// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToneAnalysis.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

namespace tavrix::test {

// Makes test tones and turns recordings back into a list of which tone sounded when. Raw samples
// from readSamples go to toneRuns, which judges fixed windows by level and by Goertzel power and
// joins them into runs; bursts then groups those runs between long silences. A tone is named
// throughout by its index in the caller's frequencies, with -1 for silence.
bool writeTone(const std::string& path, double seconds, double frequency, int rate, int format)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::vector<short> samples(static_cast<std::size_t>(seconds * rate));
    // A sine of amplitude 8000 has an RMS of about 5657, far above the level of 500 that toneRuns
    // takes for silence.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<short>(8000 * std::sin(2 * std::numbers::pi * frequency * double(i) / rate));
    const bool written = sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size())) ==
                         static_cast<sf_count_t>(samples.size());
    // sf_close comes first in the condition so that the file is closed even after a short write.
    return sf_close(file) == 0 && written;
}

std::vector<short> readSamples(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // An odd last byte is ignored, and a file that cannot be opened gives no samples.
    std::vector<short> samples(bytes.size() / 2);
    // The low byte comes first: 0x34 0x12 gives 0x1234. Going through unsigned char keeps a low
    // byte above 0x7F from spreading its sign over the high one.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<short>(static_cast<unsigned char>(bytes[2 * i]) |
                                        (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return samples;
}

namespace {

// The power of one frequency in a window of samples (Goertzel).
double power(std::span<const short> window, int rate, double frequency)
{
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
    double previous = 0, beforePrevious = 0;
    for (short sample : window) {
        const double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    // The result is not scaled by the window's length, so only powers from equally long windows
    // compare.
    return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

} // namespace

std::vector<ToneRun> toneRuns(std::span<const short> samples, int rate, std::span<const double> frequencies)
{
    // At 22050 samples a second this is 441 samples. The rate must be at least 50, or a window
    // would be empty.
    const std::size_t windowLength = static_cast<std::size_t>(rate / 50);
    const double windowSeconds = double(windowLength) / rate;
    std::vector<ToneRun> runs;
    for (std::size_t start = 0; start + windowLength <= samples.size(); start += windowLength) {
        const auto window = samples.subspan(start, windowLength);
        double energy = 0;
        for (short sample : window)
            energy += double(sample) * sample;
        int tone = -1;
        if (std::sqrt(energy / double(windowLength)) > 500) {
            double best = 0;
            for (std::size_t i = 0; i < frequencies.size(); ++i) {
                const double p = power(window, rate, frequencies[i]);
                if (p > best) {
                    best = p;
                    tone = static_cast<int>(i);
                }
            }
        }
        if (!runs.empty() && runs.back().tone == tone)
            runs.back().length += windowSeconds;
        else
            runs.push_back({tone, double(start) / rate, windowSeconds});
    }
    // Fold the seams: a run of one window joins the run before it, then equal neighbours merge.
    std::vector<ToneRun> folded;
    for (const ToneRun& run : runs) {
        // With 20 ms windows the limit is 30 ms: tone 0 for 0.10 s, tone 1 for 0.02 s and tone 0
        // for 0.08 s fold into one run of 0.20 s. A short first run stays, having nothing before
        // it.
        if (!folded.empty() && (run.length < 1.5 * windowSeconds || folded.back().tone == run.tone))
            folded.back().length += run.length;
        else
            folded.push_back(run);
    }
    return folded;
}

std::vector<std::vector<ToneRun>> bursts(const std::vector<ToneRun>& runs, double pause)
{
    std::vector<std::vector<ToneRun>> result;
    bool open = false;
    for (const ToneRun& run : runs) {
        if (run.tone < 0) {
            // A shorter silence leaves the burst open but is not itself stored: with a pause of
            // 0.1, a gap of 0.04 s stays inside one burst and a gap of 0.2 s starts another.
            if (run.length >= pause)
                open = false;
            continue;
        }
        if (!open)
            result.emplace_back();
        open = true;
        result.back().push_back(run);
    }
    return result;
}

} // namespace tavrix::test
