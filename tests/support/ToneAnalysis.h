// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sndfile.h>
#include <span>
#include <string>
#include <vector>

namespace tavrix::test {

/// Writes `seconds` of a sine tone as a mono 16-bit sound file in libsndfile's `format`, a
/// wave file unless asked otherwise. False when the file cannot be made.
bool writeTone(const std::string& path, double seconds, double frequency, int rate = 22050,
               int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16);

/// One stretch of a recording in which one of the known tones sounds (or silence, tone -1).
struct ToneRun
{
    int tone;     ///< index into the frequencies asked for, -1 for silence
    double start; ///< seconds from the start of the recording
    double length;
};

/// Raw 16-bit mono samples as the sink's recorder writes them.
std::vector<short> readSamples(const std::string& path);

/// Splits a recording into runs of the strongest of `frequencies` (in 20 ms windows), with
/// quiet windows as silence. Runs shorter than two windows (the seams between tones) are folded
/// into their neighbours.
std::vector<ToneRun> toneRuns(std::span<const short> samples, int rate, std::span<const double> frequencies);

/// The sounding runs grouped into bursts: a silence of at least `pause` seconds ends a burst.
std::vector<std::vector<ToneRun>> bursts(const std::vector<ToneRun>& runs, double pause);

} // namespace tavrix::test
