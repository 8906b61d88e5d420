// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <thread>

namespace tavrix::test {

/// Where a recording sounds: from its first sample louder than a threshold to its last one.
struct Sounding
{
    std::size_t first = 0; ///< index of the first loud sample
    std::size_t last = 0;  ///< index of the last loud sample

    /// From the first loud sample to the last, in seconds of the recording.
    double seconds(int rate) const { return double(last - first) / rate; }
    std::span<const short> in(std::span<const short> samples) const
    {
        return samples.subspan(first, last + 1 - first);
    }
};

/// The stretch of `samples` that sounds above `threshold`; nothing when none does.
inline std::optional<Sounding> soundingOf(std::span<const short> samples, int threshold)
{
    std::optional<Sounding> sounding;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::abs(int(samples[i])) > threshold) {
            if (!sounding)
                sounding = Sounding{i, i};
            sounding->last = i;
        }
    return sounding;
}

/// The RMS level of `samples`, in sample units; 0 for none.
inline double rmsOf(std::span<const short> samples)
{
    double energy = 0;
    for (const short sample : samples)
        energy += double(sample) * sample;
    return samples.empty() ? 0 : std::sqrt(energy / double(samples.size()));
}

/// Waits until the raw 16-bit recording at `path`, as PulseNullSink writes it while it records,
/// holds a sample louder than `threshold`; false when none has come within `limit`.
inline bool waitUntilHeard(const std::string& path, int threshold, std::chrono::steady_clock::duration limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    std::uintmax_t read = 0;
    for (;;) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (!error && size >= read + 2) {
            std::ifstream in(path, std::ios::binary);
            in.seekg(std::streamoff(read));
            // Whole samples only: the recorder may be half-way through one.
            const std::uintmax_t count = (size - read) / 2;
            for (std::uintmax_t i = 0; i < count; ++i) {
                unsigned char bytes[2];
                if (!in.read(reinterpret_cast<char*>(bytes), 2))
                    break;
                read += 2;
                if (std::abs(int(static_cast<short>(bytes[0] | (bytes[1] << 8)))) > threshold)
                    return true;
            }
        }
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace tavrix::test
