// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/AlsaPlayer.h"
#include "core/Samples.h"
#include "tests/support/DummyRig.h"
#include "tests/support/Files.h"
#include "tests/support/KeyingTiming.h"
#include "tests/support/PulseNullSink.h"
#include "tests/support/ToneAnalysis.h"
#include "tests/support/XvfbServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tavrix::bench {

/// A station for the real host to identify on, with nothing real behind it: a private X server,
/// a sound server that plays in real time and records its sink, and hamlib's dummy rig behind a
/// rigctld that the host keys by CAT. The host runs from a folder of its own.
class OnAirStation
{
public:
    static constexpr int kRate = 22050;
    using Clock = std::chrono::steady_clock;

    test::XvfbServer x;
    test::PulseNullSink sink;
    test::DummyRig rig;
    std::string dir;
    /// When the first marker played: the first sound on the recording.
    Clock::time_point markerPlayed;

    /// False, saying why, when a server or the rig did not start.
    bool running() const
    {
        if (x.running() && sink.running() && rig.running())
            return true;
        std::fprintf(stderr, "needs Xvfb, PulseAudio and rigctld\n");
        return false;
    }

    /// The host's folder: the host and its guard, a CW letter sound of its own pitch for each
    /// letter of `callSign`, and settings that identify every `beaconSeconds` (0: the beacon is
    /// off and the count runs ten minutes), keyed with `leadMs` and `tailMs` through the rig, or
    /// the rigctld at `rigPort`, followed by `more`.
    void makeHost(const std::string& name, const std::string& callSign, int leadMs, int tailMs,
                  const std::string& more = "", int beaconSeconds = 1, const std::string& rigPort = "")
    {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        dir = test::makeTempFolder(name);
        std::filesystem::copy_file(TAVRIX_EXE, dir + "tavrix");
        std::filesystem::copy_file(TAVRIX_GUARD, dir + "tavrix-guard");
        std::filesystem::create_directory(dir + "wav_c");
        for (std::size_t i = 0; i < callSign.size(); ++i)
            test::writeTone(dir + "wav_c/" + callSign[i] + "C.wav", 0.3, 700 + 200 * double(i));
        std::ofstream(dir + "tavrix.ini")
            << "[Settings]\nCallSign=" << callSign
            << "\nTimer=On\nBeacon=" << (beaconSeconds > 0 ? "On" : "Off") << "\nBeacon-Time=" << beaconSeconds
            << "\nSound_Type=CC\nPTT_Method=CAT\nRig_Model=2\nRig_Port="
            << (rigPort.empty() ? rig.address() : rigPort) << "\nPTT_Lead=" << leadMs << "\nPTT_Tail=" << tailMs << "\n"
            << more;
    }

    /// Records the sink from now on, and plays markers that tie the recording to the clock: a
    /// few, as each lands on the recording a few milliseconds off. False, saying why, when the
    /// recorder did not start.
    bool startRecording()
    {
        sink.startRecording(capture(), kRate);
        m_player = std::make_unique<AlsaPlayer>(dir + "alert.wav");
        if (!test::recordingHasBegun(capture())) {
            std::fprintf(stderr, "the recorder did not start\n");
            return false;
        }
        markerPlayed = Clock::now() + std::chrono::milliseconds(100);
        for (int i = 0; i < kMarkers; ++i)
            playTone(markerPlayed + i * kMarkerSpacing);
        return true;
    }

    /// A short tone whose first sample goes out at `when`.
    void playTone(Clock::time_point when)
    {
        m_player->play({makeTone(1500, std::chrono::milliseconds(100), 0.5, kRate)}, {{}, when});
    }

    /// Ends the recording and returns it.
    std::vector<short> recording()
    {
        sink.stopRecording();
        return test::readSamples(capture());
    }

    /// The stretches of `recording` where something sounds (see test::soundingStretches), the
    /// markers made one: the first stretch is where the first marker began, as the median of
    /// all of them places it, and it ties the rest to markerPlayed. Empty when the markers are
    /// not all there.
    std::vector<std::pair<double, double>> heard(const std::vector<short>& recording, double gap = 0.3) const
    {
        auto stretches = test::soundingStretches(recording, kRate, gap);
        if (stretches.size() < std::size_t(kMarkers))
            return {};
        std::vector<double> firstAt;
        for (int i = 0; i < kMarkers; ++i)
            firstAt.push_back(stretches[std::size_t(i)].first -
                              std::chrono::duration<double>(i * kMarkerSpacing).count());
        std::sort(firstAt.begin(), firstAt.end());
        stretches.erase(stretches.begin() + 1, stretches.begin() + kMarkers);
        stretches[0] = {firstAt[firstAt.size() / 2], firstAt[firstAt.size() / 2] + 0.1};
        return stretches;
    }

    ~OnAirStation()
    {
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }

private:
    static constexpr int kMarkers = 5;
    static constexpr std::chrono::milliseconds kMarkerSpacing{500};

    std::string capture() const { return dir + "capture.raw"; }

    std::unique_ptr<AlsaPlayer> m_player;
};

} // namespace tavrix::bench
