// SPDX-License-Identifier: GPL-3.0-or-later
#include "CaptureLevel.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <cerrno>
#include <span>
#include <utility>
#include <vector>

namespace tavrix {

namespace {

using Clock = std::chrono::steady_clock;

/// What the stream may hold before it overruns; the plug layer rounds it to what the device can.
constexpr unsigned kLatencyUs = 200000;

/// Opens `device` for capture, set up and started; 0, or ALSA's (negative) error with nothing
/// left open.
int openCapture(const std::string& device, snd_pcm_t** pcm)
{
    // Non-blocking: a missing or busy device answers at once, and no read ever waits.
    if (const int error = snd_pcm_open(pcm, device.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
        error < 0) {
        *pcm = nullptr;
        return error;
    }
    int error = snd_pcm_set_params(*pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                   CaptureLevel::kRate, 1, kLatencyUs);
    // A capture stream waits for its start: snd_pcm_wait would see nothing come until then.
    if (error >= 0)
        error = snd_pcm_start(*pcm);
    if (error < 0) {
        snd_pcm_close(*pcm);
        *pcm = nullptr;
    }
    return error;
}

/// Starts the stream again after an overrun (-EPIPE) or a suspend (-ESTRPIPE); 0 or the error.
/// Not snd_pcm_recover: it waits for a suspended device to resume, a second at a time.
int restart(snd_pcm_t* pcm, int error)
{
    if (error == -ESTRPIPE && snd_pcm_resume(pcm) == 0)
        return 0;
    if (const int prepared = snd_pcm_prepare(pcm); prepared < 0)
        return prepared;
    return snd_pcm_start(pcm);
}

std::string named(const std::string& device)
{
    return "The capture device \"" + device + "\"";
}

} // namespace

CaptureLevel::CaptureLevel(std::string device, LevelDetector::Settings settings, Reporter report)
    : m_device(std::move(device)), m_report(std::move(report)), m_settings(settings),
      m_thread([this] { run(); })
{
}

CaptureLevel::~CaptureLevel()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CaptureLevel::setSettings(LevelDetector::Settings settings)
{
    const std::lock_guard lock(m_settingsMutex);
    m_settings = settings;
    m_settingsChanged = true;
}

std::string CaptureLevel::deviceProblem(const std::string& device, int alsaError)
{
    switch (-alsaError) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return named(device) + " does not exist.";
    case EBUSY:
        return named(device) + " is busy: another program or a sound server holds it.";
    case EACCES:
    case EPERM:
        return named(device) + " cannot be opened: permission denied (the user must be in the audio group).";
    default:
        return named(device) + " cannot record: " + snd_strerror(alsaError) + ".";
    }
}

bool CaptureLevel::pauseUntil(Clock::time_point until)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait_until(lock, until, [this] { return stopping(); });
    return !stopping();
}

void CaptureLevel::say(const Report& report)
{
    if (m_said && *m_said == report)
        return;
    if (!pauseUntil(m_saidAt + kReportInterval))
        return;
    const std::lock_guard lock(m_mutex);
    if (stopping())
        return;
    m_said = report;
    m_saidAt = Clock::now();
    if (m_report)
        m_report(report);
}

void CaptureLevel::run()
{
    while (!stopping()) {
        snd_pcm_t* pcm = nullptr;
        std::optional<std::string> problem;
        if (const int error = openCapture(m_device, &pcm); error < 0) {
            problem = deviceProblem(m_device, error);
        } else {
            problem = capture(pcm);
            snd_pcm_drop(pcm);
            snd_pcm_close(pcm);
        }
        if (!problem)
            break;
        const Clock::time_point failed = Clock::now();
        say({std::nullopt, LevelDetector::kFloorDb, std::move(*problem)});
        if (!pauseUntil(failed + kRetryInterval))
            break;
    }
}

std::optional<std::string> CaptureLevel::capture(void* handle)
{
    auto* pcm = static_cast<snd_pcm_t*>(handle);
    const auto failed = [&](long error) {
        return named(m_device) + " failed while recording: " + snd_strerror(static_cast<int>(error)) + ".";
    };
    std::optional<LevelDetector> detector;
    {
        const std::lock_guard lock(m_settingsMutex);
        detector.emplace(kRate, m_settings);
        m_settingsChanged = false;
    }
    // A quarter of a second a read; more that has come is read at once after it.
    std::vector<std::int16_t> buffer(kRate / 4);
    std::int64_t fed = 0;
    std::int64_t windowsTold = 0; ///< windows ended when the last report was considered
    Clock::time_point lastSamples = Clock::now();

    while (!stopping()) {
        {
            const std::lock_guard lock(m_settingsMutex);
            if (m_settingsChanged) {
                detector->setSettings(m_settings);
                m_settingsChanged = false;
            }
        }
        for (;;) {
            const snd_pcm_sframes_t n = snd_pcm_readi(pcm, buffer.data(), buffer.size());
            if (n > 0) {
                detector->feed(std::span<const std::int16_t>(buffer.data(), static_cast<std::size_t>(n)));
                fed += n;
                lastSamples = Clock::now();
                if (static_cast<std::size_t>(n) < buffer.size())
                    break;
                continue;
            }
            if (n == 0 || n == -EAGAIN)
                break;
            if (n == -EPIPE || n == -ESTRPIPE) {
                if (const int error = restart(pcm, static_cast<int>(n)); error < 0)
                    return failed(error);
                // The samples lost are not counted: the hang runs on from the ones read.
                lastSamples = Clock::now();
                continue;
            }
            return failed(n);
        }

        const Clock::time_point now = Clock::now();
        const std::int64_t windows = fed / detector->windowSamples();
        const Clock::time_point reportable = m_saidAt + kReportInterval;
        if (windows > windowsTold && now >= reportable) {
            windowsTold = windows;
            say({detector->loud(), detector->levelDb(), {}});
        }
        if (now - lastSamples >= kStallTimeout)
            return named(m_device) + " has stopped giving sound.";

        // A report held back is told as soon as it may be.
        auto wait = kWaitSlice;
        if (windows > windowsTold)
            wait = std::clamp(std::chrono::ceil<std::chrono::milliseconds>(reportable - now),
                              std::chrono::milliseconds(1), kWaitSlice);
        // An overrun shows here too; the next read restarts the stream.
        if (const int waited = snd_pcm_wait(pcm, static_cast<int>(wait.count()));
            waited < 0 && waited != -EPIPE && waited != -ESTRPIPE)
            return failed(waited);
    }
    return std::nullopt;
}

} // namespace tavrix
