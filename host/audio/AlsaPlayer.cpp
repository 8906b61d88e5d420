// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlsaPlayer.h"

#include <alsa/asoundlib.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <optional>
#include <sndfile.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace tavrix {

namespace {

using Clock = std::chrono::steady_clock;

/// Interleaved 16-bit frames from a wave file or from the built-in tone.
class Source
{
public:
    virtual ~Source() = default;
    virtual int rate() const = 0;
    virtual int channels() const = 0;
    virtual std::int64_t frames() const = 0;
    /// Up to `count` frames into `buffer`; 0 at the end.
    virtual std::size_t read(std::int16_t* buffer, std::size_t count) = 0;

    Clock::duration length() const
    {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
            rate() > 0 ? static_cast<double>(frames()) / rate() : 0.0));
    }
};

class FileSource : public Source
{
public:
    /// The file as a source, or nothing when it is no playable wave file.
    static std::unique_ptr<Source> open(const std::string& path)
    {
        struct stat status {};
        // Only regular files: opening a FIFO or a device could wait for ever.
        if (path.empty() || ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            return nullptr;
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        if (!file)
            return nullptr;
        const int type = info.format & SF_FORMAT_TYPEMASK;
        const bool wave = type == SF_FORMAT_WAV || type == SF_FORMAT_WAVEX || type == SF_FORMAT_RF64;
        if (!wave || info.channels < 1 || info.channels > 8 || info.samplerate < 1000 || info.samplerate > 384000) {
            sf_close(file);
            return nullptr;
        }
        return std::unique_ptr<Source>(new FileSource(file, info));
    }

    ~FileSource() override { sf_close(m_file); }
    int rate() const override { return m_info.samplerate; }
    int channels() const override { return m_info.channels; }
    std::int64_t frames() const override { return m_info.frames; }
    std::size_t read(std::int16_t* buffer, std::size_t count) override
    {
        const sf_count_t n = sf_readf_short(m_file, buffer, static_cast<sf_count_t>(count));
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }

private:
    FileSource(SNDFILE* file, const SF_INFO& info) : m_file(file), m_info(info) {}
    SNDFILE* m_file;
    SF_INFO m_info;
};

/// A short two-note chime, for when not even the alert file can be played.
class ToneSource : public Source
{
public:
    ToneSource()
    {
        constexpr int kNote = kRate * 3 / 20; // 150 ms each
        for (const double frequency : {880.0, 660.0}) {
            for (int i = 0; i < kNote; ++i) {
                const double edge = std::min({1.0, i / (kRate * 0.01), (kNote - i) / (kRate * 0.01)});
                m_samples.push_back(static_cast<std::int16_t>(
                    9000 * edge * std::sin(2 * std::numbers::pi * frequency * i / kRate)));
            }
        }
    }
    int rate() const override { return kRate; }
    int channels() const override { return 1; }
    std::int64_t frames() const override { return static_cast<std::int64_t>(m_samples.size()); }
    std::size_t read(std::int16_t* buffer, std::size_t count) override
    {
        const std::size_t n = std::min(count, m_samples.size() - m_position);
        std::copy_n(m_samples.begin() + static_cast<std::ptrdiff_t>(m_position), n, buffer);
        m_position += n;
        return n;
    }

private:
    static constexpr int kRate = 22050;
    std::vector<std::int16_t> m_samples;
    std::size_t m_position = 0;
};

/// Sound the host made, read in place.
class SamplesSource : public Source
{
public:
    explicit SamplesSource(const Samples& samples) : m_samples(samples) {}
    int rate() const override { return m_samples.rate; }
    int channels() const override { return 1; }
    std::int64_t frames() const override { return static_cast<std::int64_t>(m_samples.mono.size()); }
    std::size_t read(std::int16_t* buffer, std::size_t count) override
    {
        const std::size_t n = std::min(count, m_samples.mono.size() - m_position);
        std::copy_n(m_samples.mono.begin() + static_cast<std::ptrdiff_t>(m_position), n, buffer);
        m_position += n;
        return n;
    }

private:
    const Samples& m_samples;
    std::size_t m_position = 0;
};

bool stopped(const std::atomic<bool>* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

/// The longest a wait goes without looking at the stop flag.
constexpr int kStopSliceMs = 5;

/// One open playback stream, written without blocking so that every wait has a deadline.
class Stream
{
public:
    ~Stream() { abandon(); }

    bool isOpen() const { return m_pcm != nullptr; }
    bool matches(const Source& source) const
    {
        return m_pcm && m_rate == source.rate() && m_channels == source.channels();
    }

    /// 0 when open; otherwise ALSA's (negative) error.
    int open(const std::string& device, const Source& source)
    {
        abandon();
        // Non-blocking: a missing or busy device answers at once instead of waiting.
        if (const int error = snd_pcm_open(&m_pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
            error < 0) {
            m_pcm = nullptr;
            return error;
        }
        if (const int error = snd_pcm_set_params(m_pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                                                 static_cast<unsigned>(source.channels()),
                                                 static_cast<unsigned>(source.rate()), 1, 200000);
            error < 0) {
            abandon();
            return error;
        }
        m_rate = source.rate();
        m_channels = source.channels();
        return 0;
    }

    /// How a write ended.
    enum class Written
    {
        Whole,
        Stopped,
        TimedOut, ///< the device took nothing more before the deadline
        Failed,   ///< the device failed: error() says how
    };

    /// Writes all frames, waiting for room until `deadline` or a stop; on failure or a stop the
    /// stream is closed.
    Written write(const std::int16_t* data, std::size_t frames, Clock::time_point deadline,
                  const std::atomic<bool>* stop)
    {
        while (frames > 0) {
            if (stopped(stop)) {
                abandon();
                return Written::Stopped;
            }
            const snd_pcm_sframes_t n = snd_pcm_writei(m_pcm, data, frames);
            if (n >= 0) {
                data += static_cast<std::size_t>(n) * static_cast<std::size_t>(m_channels);
                frames -= static_cast<std::size_t>(n);
                m_frames += n;
                if (!m_started && snd_pcm_state(m_pcm) == SND_PCM_STATE_RUNNING)
                    m_started = Clock::now();
                continue;
            }
            if (n == -EAGAIN) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                if (left.count() <= 0) {
                    abandon();
                    return Written::TimedOut;
                }
                snd_pcm_wait(m_pcm, static_cast<int>(std::min<std::int64_t>(left.count(), kStopSliceMs)));
                continue;
            }
            if (const int recovered = snd_pcm_recover(m_pcm, static_cast<int>(n), 1); recovered < 0) {
                m_error = recovered;
                abandon();
                return Written::Failed;
            }
        }
        return Written::Whole;
    }

    /// The device's error after a write that failed.
    int error() const { return m_error; }

    /// When what was written ends, played in real time from the stream's start.
    Clock::time_point expectedEnd() const
    {
        return m_started.value_or(Clock::now()) + std::chrono::microseconds(m_frames * 1'000'000 / std::max(1, m_rate));
    }

    /// Lets what was written play out, until `deadline` or a stop at the latest, and closes the
    /// stream. Returns when the sound ended, or was cut: the moment before the closing.
    /// `cut`, when given, is set when the deadline came before the sound's end.
    Clock::time_point finish(Clock::time_point deadline, const std::atomic<bool>* stop, bool* cut = nullptr)
    {
        if (!m_pcm)
            return Clock::now();
        // A sound shorter than the stream's buffer has not started it yet.
        if (snd_pcm_state(m_pcm) == SND_PCM_STATE_PREPARED && snd_pcm_start(m_pcm) == 0)
            m_started = Clock::now();
        // The sound has ended when the device has played what it holds: its delay tells when that
        // will be, and it cannot be sooner than the frames take from the stream's start (a sound
        // server may not know the delay of a stream just started). Waiting for the delay to read
        // 0, or for a drain, would learn the end late through a sound server, and the
        // transmitter's tail is counted from here.
        const Clock::time_point byFrames = expectedEnd();
        while (!stopped(stop)) {
            const Clock::time_point now = Clock::now();
            Clock::time_point end = byFrames;
            const snd_pcm_state_t state = snd_pcm_state(m_pcm);
            snd_pcm_sframes_t delay = 0;
            if ((state == SND_PCM_STATE_RUNNING || state == SND_PCM_STATE_DRAINING) &&
                snd_pcm_delay(m_pcm, &delay) == 0 && delay > 0)
                end = std::max(end, now + std::chrono::microseconds(delay * 1'000'000 / std::max(1, m_rate)));
            if (cut)
                *cut = end > deadline;
            end = std::min(end, deadline);
            if (now >= end)
                break;
            // Far from the end, the estimate is made again nearer to it.
            const auto wake = end - now > std::chrono::milliseconds(30) ? end - std::chrono::milliseconds(20) : end;
            while (!stopped(stop) && Clock::now() < wake)
                std::this_thread::sleep_for(std::min<Clock::duration>(wake - Clock::now(), std::chrono::milliseconds(kStopSliceMs)));
            if (wake == end)
                break;
        }
        const Clock::time_point ended = Clock::now();
        abandon();
        return ended;
    }

    void abandon()
    {
        if (m_pcm) {
            snd_pcm_drop(m_pcm);
            snd_pcm_close(m_pcm);
            m_pcm = nullptr;
        }
        m_frames = 0;
        m_started.reset();
    }

private:
    snd_pcm_t* m_pcm = nullptr;
    int m_error = 0;
    int m_rate = 0;
    int m_channels = 0;
    std::int64_t m_frames = 0;                 ///< written since the stream opened
    std::optional<Clock::time_point> m_started; ///< when the device began to play them
};

/// The source of one sound: the file, or the alert in its place, or the built-in tone. A file
/// replaced is told of in `missing`, when given.
std::unique_ptr<Source> sourceOf(const Sound& sound, const std::string& alertFile,
                                 std::vector<std::string>* missing = nullptr)
{
    if (const auto* samples = std::get_if<Samples>(&sound))
        return std::make_unique<SamplesSource>(*samples);
    const std::string& path = std::get<std::string>(sound);
    std::unique_ptr<Source> source = FileSource::open(path);
    if (!source && missing) {
        struct stat status {};
        if (path.empty())
            missing->push_back("no wave file is chosen");
        else if (::stat(path.c_str(), &status) != 0)
            missing->push_back(path + " not found");
        else
            missing->push_back(path + " cannot be played");
    }
    if (!source)
        source = FileSource::open(alertFile);
    if (!source)
        source = std::make_unique<ToneSource>();
    return source;
}

void scale(std::int16_t* samples, std::size_t count, int level)
{
    if (level >= 100)
        return;
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(samples[i] * level / 100);
}

/// Frames go to the stream through this, which holds back a run of silence until more sound
/// comes after it: the silence at the end of the last sound is never played. A very long run
/// is let through but for its last part.
class SilenceAtTheEnd
{
public:
    /// Below this (about -50 dBFS) a sample counts as silence.
    static constexpr int kSilence = 100;

    explicit SilenceAtTheEnd(Stream& stream) : m_stream(stream) {}

    /// Writes what of `frames` may go now, holding back any silence at its end.
    Stream::Written write(const std::int16_t* data, std::size_t frames, int channels, Clock::time_point deadline,
                          const std::atomic<bool>* stop)
    {
        const auto width = static_cast<std::size_t>(channels);
        std::size_t audible = frames; // frames up to and including the last audible one
        while (audible > 0 && quiet(data + (audible - 1) * width, width))
            --audible;
        if (audible > 0) {
            if (const Stream::Written written = flush(deadline, stop); written != Stream::Written::Whole)
                return written;
            if (const Stream::Written written = m_stream.write(data, audible, deadline, stop);
                written != Stream::Written::Whole)
                return written;
        }
        m_held.insert(m_held.end(), data + audible * width, data + frames * width);
        m_channels = width;
        const std::size_t limit = kLongestHeldFrames * width;
        if (m_held.size() > limit) {
            const std::size_t over = (m_held.size() - limit) / width;
            const Stream::Written written = m_stream.write(m_held.data(), over, deadline, stop);
            m_held.erase(m_held.begin(), m_held.begin() + static_cast<std::ptrdiff_t>(over * width));
            return written;
        }
        return Stream::Written::Whole;
    }

    /// Sound follows the silence held: it plays after all.
    Stream::Written flush(Clock::time_point deadline, const std::atomic<bool>* stop)
    {
        if (m_held.empty())
            return Stream::Written::Whole;
        const Stream::Written written = m_stream.write(m_held.data(), m_held.size() / m_channels, deadline, stop);
        m_held.clear();
        return written;
    }

    /// The end of the announcement: the silence held is dropped.
    void drop() { m_held.clear(); }

private:
    static constexpr std::size_t kLongestHeldFrames = 5 * 48000;

    static bool quiet(const std::int16_t* frame, std::size_t channels)
    {
        for (std::size_t c = 0; c < channels; ++c)
            if (std::abs(int(frame[c])) > kSilence)
                return false;
        return true;
    }

    Stream& m_stream;
    std::vector<std::int16_t> m_held;
    std::size_t m_channels = 1;
};

} // namespace

AlsaPlayer::AlsaPlayer(std::string alertFile) : m_alertFile(std::move(alertFile)) {}

std::string AlsaPlayer::deviceError(const std::string& device, int alsaError)
{
    const std::string named = "The sound device \"" + device + "\"";
    switch (-alsaError) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return named + " does not exist.";
    case EBUSY:
        return named + " is busy: a sound server holds the card. Choose the server's \"pulse\" or "
                       "\"pipewire\" device, which reaches the same card.";
    case EACCES:
    case EPERM:
        return named + " cannot be opened: permission denied (the user must be in the audio group).";
    default:
        return named + " cannot play: " + snd_strerror(alsaError) + ".";
    }
}

SoundPlayer::Clock::duration AlsaPlayer::lengthOf(const std::vector<Sound>& sounds)
{
    Clock::duration total{};
    for (const Sound& sound : sounds)
        total += sourceOf(sound, m_alertFile)->length();
    return total;
}

std::optional<std::string> AlsaPlayer::play(const std::vector<Sound>& sounds, const Options& options)
{
    Stream stream;
    SilenceAtTheEnd output(stream);
    const std::string& device = options.output.device;
    Clock::time_point deadline = Clock::now();
    Clock::time_point latest = options.deadline;
    std::vector<std::int16_t> buffer;
    bool started = false;
    std::optional<std::string> fault;
    const auto note = [&](Stream::Written written) {
        if (written == Stream::Written::Failed)
            fault = "The sound device \"" + device + "\" failed while playing: " + snd_strerror(stream.error()) + ".";
        else if (written == Stream::Written::TimedOut)
            fault = "The sound device \"" + device + "\" stopped taking the sound before its end.";
        return written == Stream::Written::Whole;
    };
    // What was written plays out, unless the device falls behind by more than the margin.
    const auto finish = [&] {
        bool cut = false;
        const Clock::time_point ended =
            stream.finish(std::min(latest, stream.expectedEnd() + kMargin), options.stop, &cut);
        if (cut && !stopped(options.stop) && !fault)
            fault = "The sound device \"" + device + "\" did not play the sound in time.";
        return ended;
    };
    for (const Sound& sound : sounds) {
        if (stopped(options.stop) || fault)
            break;
        const std::unique_ptr<Source> source = sourceOf(sound, m_alertFile, options.missing);
        if (!stream.matches(*source)) {
            if (stream.isOpen() && note(output.flush(deadline, options.stop)))
                finish();
            if (fault || stopped(options.stop))
                break;
            if (const int error = stream.open(device, *source); error < 0) {
                // No sense in asking again now; after sound that went out, it failed part-way.
                fault = deviceError(device, error);
                break;
            }
        }
        // Opened and ready, the device waits for the moment the sound is to start.
        if (!started) {
            started = true;
            Clock::time_point start = options.start;
            if (options.ready) {
                const std::optional<PlayWindow> window = options.ready();
                if (!window) {
                    stream.abandon();
                    return std::nullopt;
                }
                start = window->start;
                latest = window->deadline;
            }
            while (!stopped(options.stop) && Clock::now() < start)
                std::this_thread::sleep_for(std::min<Clock::duration>(start - Clock::now(), std::chrono::milliseconds(kStopSliceMs)));
            if (stopped(options.stop))
                break;
        }
        // The sound's own length plus a margin, counted from when its first frame is handed
        // over: while earlier sound still plays, the stream's buffer is full and takes it later.
        deadline = std::min(Clock::now() + source->length() + kMargin, latest);
        constexpr std::size_t kChunk = 2048;
        buffer.resize(kChunk * static_cast<std::size_t>(source->channels()));
        while (const std::size_t frames = source->read(buffer.data(), kChunk)) {
            scale(buffer.data(), frames * static_cast<std::size_t>(source->channels()), options.output.level);
            if (!note(output.write(buffer.data(), frames, source->channels(), deadline, options.stop)))
                break;
        }
    }
    output.drop();
    const Clock::time_point ended = finish();
    if (options.ended)
        *options.ended = ended;
    return fault;
}

} // namespace tavrix
