// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace tavrix::test {

class Process;

/// A private PulseAudio server with a null sink, "test", that plays in real time and can be
/// recorded from "test.monitor", and more such sinks when asked. ALSA's default device reaches
/// it through the pulse plugin, as long as this process keeps the XDG_RUNTIME_DIR set here.
/// Stopped on destruction, or when the thread that made it ends.
class PulseNullSink
{
public:
    PulseNullSink();
    ~PulseNullSink();
    PulseNullSink(const PulseNullSink&) = delete;
    PulseNullSink& operator=(const PulseNullSink&) = delete;

    /// False when no server could be started (no pulseaudio on this machine); why() says why.
    bool running() const { return m_running; }
    const std::string& why() const { return m_why; }

    /// Records the sink's monitor as raw 16-bit mono samples at `rate` into `file` until
    /// stopRecording(), returning once the recorder's first samples are in the file (or after
    /// ten seconds without any).
    void startRecording(const std::string& file, int rate);
    /// Ends the recording once it holds everything that played until this call.
    void stopRecording();

    /// Stops or resumes a sink (a stalled device: writes get no room, its monitor gives nothing).
    void suspend(bool on, const std::string& sink = "test");

    /// Adds a sink like "test", named `name` and recorded from "<name>.monitor"; false when it
    /// could not be made. "test" stays the default.
    bool addSink(const std::string& name);

    /// Plays `file`, raw 16-bit mono samples at `rate`, into `sink` in real time from now until
    /// its end or stopPlaying(), in place of what played before.
    void startPlaying(const std::string& sink, const std::string& file, int rate);
    /// Cuts off what plays: the sound server drops it at once.
    void stopPlaying();

private:
    std::string m_runtimeDir;
    std::string m_recording;
    int m_recordingRate = 0;
    std::chrono::steady_clock::time_point m_recordingAsked;
    bool m_running = false;
    std::string m_why;
    std::unique_ptr<Process> m_server;
    std::unique_ptr<Process> m_recorder;
    std::unique_ptr<Process> m_player;
};

} // namespace tavrix::test
