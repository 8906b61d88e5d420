// SPDX-License-Identifier: GPL-3.0-or-later
#include "PulseNullSink.h"

#include "XvfbServer.h"

#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tavrix::test {


PulseNullSink::PulseNullSink()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrix-pulse-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        m_why = "no temporary folder";
        return;
    }
    m_runtimeDir = pattern;
    ::setenv("XDG_RUNTIME_DIR", m_runtimeDir.c_str(), 1);
    ::unsetenv("PULSE_SERVER");
    // In the foreground, as a child of the test that dies with it. norewinds=1: without it every
    // new stream stalls a second or two at its start.
    m_server = std::make_unique<Process>(
        std::vector<std::string>{"pulseaudio", "--daemonize=no", "--system=false", "--exit-idle-time=-1", "-n",
                                 "--disallow-exit", "--log-target=file:" + m_runtimeDir + "/pulse.log",
                                 "--load=module-null-sink sink_name=test norewinds=1 rate=48000",
                                 "--load=module-native-protocol-unix auth-anonymous=1"},
        ".", "/dev/null");
    for (int i = 0; i < 100 && !m_running && m_server->running(); ++i) {
        m_running = runProgram({"pactl", "info"});
        if (!m_running)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!m_running) {
        m_why = m_server->running() ? "pulseaudio does not answer" : "pulseaudio did not start (is it installed?)";
        return;
    }
    runProgram({"pactl", "set-default-sink", "test"});
}

PulseNullSink::~PulseNullSink()
{
    stopPlaying();
    stopRecording();
    // A program that could not be started has no pid: kill(-1) would reach every process.
    if (m_server && m_server->pid() > 0) {
        ::kill(m_server->pid(), SIGTERM);
        m_server->wait(2);
        m_server.reset();
    }
    if (!m_runtimeDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_runtimeDir, ignored);
    }
}

void PulseNullSink::startRecording(const std::string& file, int rate)
{
    stopRecording();
    m_recording = file;
    m_recordingRate = rate;
    m_recordingAsked = std::chrono::steady_clock::now();
    m_recorder = std::make_unique<Process>(std::vector<std::string>{"parec", "-d", "test.monitor", "--format=s16le",
                                                                    "--rate=" + std::to_string(rate), "--channels=1",
                                                                    "--raw", "--latency-msec=10"},
                                           ".", file);
    // The monitor gives samples, silent ones too, from when its stream has begun.
    const auto until = m_recordingAsked + std::chrono::seconds(10);
    std::error_code error;
    while (m_recorder->running() && std::chrono::steady_clock::now() < until &&
           (std::filesystem::file_size(file, error) == 0 || error))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void PulseNullSink::stopRecording()
{
    if (m_recorder && m_recorder->pid() > 0) {
        // The monitor delivers every moment, silent or not, a little after it played, and the
        // recording began after it was asked for: once it holds as many samples as have passed
        // since then, it holds all that played until now. The server keeps what the recorder
        // has not yet read, so a busy machine only makes this wait longer.
        const auto now = std::chrono::steady_clock::now();
        const auto needed = static_cast<std::uintmax_t>(
            std::chrono::duration<double>(now - m_recordingAsked).count() * m_recordingRate * 2);
        const auto until = now + std::chrono::seconds(10);
        std::error_code error;
        while (m_recorder->running() && std::chrono::steady_clock::now() < until) {
            const auto size = std::filesystem::file_size(m_recording, error);
            if (!error && size >= needed)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::kill(m_recorder->pid(), SIGTERM);
        m_recorder->wait(5);
    }
    m_recorder.reset();
}

void PulseNullSink::suspend(bool on, const std::string& sink)
{
    runProgram({"pactl", "suspend-sink", sink, on ? "1" : "0"});
}

bool PulseNullSink::addSink(const std::string& name)
{
    return m_running &&
           runProgram({"pactl", "load-module", "module-null-sink", "sink_name=" + name, "norewinds=1", "rate=48000"});
}

void PulseNullSink::startPlaying(const std::string& sink, const std::string& file, int rate)
{
    stopPlaying();
    m_player = std::make_unique<Process>(std::vector<std::string>{"pacat", "--playback", "-d", sink, "--raw",
                                                                  "--format=s16le", "--rate=" + std::to_string(rate),
                                                                  "--channels=1", "--latency-msec=50", file},
                                         ".", "/dev/null");
}

void PulseNullSink::stopPlaying()
{
    if (m_player && m_player->pid() > 0) {
        // Killed, not asked: the server drops a client's stream, and what it still held, as the
        // client goes.
        ::kill(m_player->pid(), SIGKILL);
        m_player->wait(5);
    }
    m_player.reset();
}

} // namespace tavrix::test
