// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

namespace tavrix::test {

class Process;

/// A private PulseAudio server with one null sink, "test", that plays in real time and can be
/// recorded from "test.monitor". ALSA's default device reaches it through the pulse plugin, as
/// long as this process keeps the XDG_RUNTIME_DIR set here. Stopped on destruction, or when the
/// thread that made it ends.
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
    /// stopRecording().
    void startRecording(const std::string& file, int rate);
    void stopRecording();

    /// Stops or resumes the sink (a stalled device: writes get no room).
    void suspend(bool on);

private:
    std::string m_runtimeDir;
    bool m_running = false;
    std::string m_why;
    std::unique_ptr<Process> m_server;
    std::unique_ptr<Process> m_recorder;
};

} // namespace tavrix::test
