// SPDX-License-Identifier: GPL-3.0-or-later
// The real player on a device that plays in real time: a private PulseAudio null sink.
#include "audio/AlsaPlayer.h"

#include "tests/support/AlsaTestDevice.h"
#include "tests/support/Files.h"
#include "tests/support/HeardSound.h"
#include "tests/support/PulseNullSink.h"
#include "tests/support/ToneAnalysis.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;
using tavrix::test::readSamples;
using tavrix::test::soundingOf;
using tavrix::test::writeTone;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = 22050;
/// How long the player may take beyond what a sound needs, in seconds: far more than it takes on
/// a busy machine under the sanitisers, far less than a sound played twice, waited out or
/// left to its margin. How near it comes is for the benchmarks.
constexpr double kSafety = 1.0;
/// What writeTone's tones clear, and their seams and silence do not.
constexpr int kAudible = 1000;

double seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

std::optional<std::string> play(tavrix::SoundPlayer& player, const std::vector<std::string>& files,
                                tavrix::SoundPlayer::Options options = {})
{
    return player.play(std::vector<tavrix::Sound>(files.begin(), files.end()), options);
}

double secondsToPlay(tavrix::SoundPlayer& player, const std::vector<std::string>& files,
                     tavrix::SoundPlayer::Options options = {})
{
    const auto start = Clock::now();
    play(player, files, options);
    return seconds(Clock::now() - start);
}

/// How long the recording sounds, from its first audible sample to its last; 0 for silence.
double heardSeconds(const std::string& recording)
{
    const auto sounding = soundingOf(readSamples(recording), kAudible);
    return sounding ? sounding->seconds(kRate) : 0.0;
}

class AlsaPlayerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_sink = new tavrix::test::PulseNullSink; }
    static void TearDownTestSuite()
    {
        delete s_sink;
        s_sink = nullptr;
    }

    void SetUp() override
    {
        if (!s_sink->running())
            FAIL() << "no sound server to play into: " << s_sink->why();
        m_dir = tavrix::test::makeTempFolder("tavrix-player");
        ASSERT_FALSE(m_dir.empty());
        ASSERT_TRUE(writeTone(m_dir + "alert.wav", 0.4, 1000));
    }
    void TearDown() override
    {
        if (!m_dir.empty())
            fs::remove_all(m_dir);
    }

    static tavrix::test::PulseNullSink* s_sink;
    std::string m_dir;
};

tavrix::test::PulseNullSink* AlsaPlayerTest::s_sink = nullptr;

TEST_F(AlsaPlayerTest, AFilePlaysForItsOwnLength)
{
    ASSERT_TRUE(writeTone(m_dir + "one.wav", 1.0, 440));
    tavrix::AlsaPlayer player(m_dir + "alert.wav");
    const std::string capture = m_dir + "one.raw";
    s_sink->startRecording(capture, kRate);
    const double took = secondsToPlay(player, {m_dir + "one.wav"});
    s_sink->stopRecording();
    // All of it was heard, once; and the caller was held while it played, not much longer.
    EXPECT_NEAR(heardSeconds(capture), 1.0, 0.01);
    EXPECT_GT(took, 0.95) << "returned before the sound had played";
    EXPECT_LT(took, 1.0 + kSafety);
}

TEST_F(AlsaPlayerTest, WhatCannotBePlayedIsReplacedByTheAlert)
{
    std::ofstream(m_dir + "corrupt.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEfmt garbage garbage";
    std::ofstream(m_dir + "empty.wav", std::ios::binary);
    ASSERT_TRUE(writeTone(m_dir + "not-a-wave.wav", 1.0, 440, kRate, SF_FORMAT_AIFF | SF_FORMAT_PCM_16));
    fs::create_directory(m_dir + "folder.wav");
    tavrix::AlsaPlayer player(m_dir + "alert.wav");
    const std::vector<std::string> files{m_dir + "corrupt.wav",    m_dir + "empty.wav",
                                         m_dir + "not-a-wave.wav", m_dir + "folder.wav",
                                         m_dir + "missing.wav",    ""};
    // Six alerts of 0.4 s, one after another, and a line for each file they stood in for.
    std::vector<std::string> missing;
    tavrix::SoundPlayer::Options options;
    options.missing = &missing;
    const std::string capture = m_dir + "alerts.raw";
    s_sink->startRecording(capture, kRate);
    const double took = secondsToPlay(player, files, options);
    s_sink->stopRecording();
    // Of one format, they go out as one unbroken sound.
    EXPECT_NEAR(heardSeconds(capture), 6 * 0.4, 0.02);
    EXPECT_GT(took, 6 * 0.4 - 0.05);
    EXPECT_LT(took, 6 * 0.4 + kSafety);
    EXPECT_EQ(missing, (std::vector<std::string>{m_dir + "corrupt.wav cannot be played", m_dir + "empty.wav cannot be played",
                                                 m_dir + "not-a-wave.wav cannot be played",
                                                 m_dir + "folder.wav cannot be played", m_dir + "missing.wav not found",
                                                 "no wave file is chosen"}));
}

TEST_F(AlsaPlayerTest, TheSilenceAtTheEndIsLeftOutAndTheSilenceBetweenKept)
{
    // A letter as recorded: 0.3 s of tone, then 0.4 s of silence before the next would begin.
    std::vector<short> letterSamples(std::size_t(kRate * 0.7), 0);
    for (std::size_t i = 0; i < std::size_t(kRate * 0.3); ++i)
        letterSamples[i] = short(8000 * std::sin(2 * M_PI * 600 * double(i) / kRate));
    const auto letter = [&](const std::string& name) {
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open((m_dir + name).c_str(), SFM_WRITE, &info);
        sf_write_short(file, letterSamples.data(), sf_count_t(letterSamples.size()));
        sf_close(file);
        return m_dir + name;
    };
    tavrix::AlsaPlayer player(m_dir + "alert.wav");
    struct Case
    {
        std::vector<std::string> files;
        double sounding; ///< from the first sample to the last audible one
    };
    for (const Case& c : {Case{{letter("a.wav")}, 0.3}, Case{{letter("a.wav"), letter("b.wav")}, 1.0}}) {
        SCOPED_TRACE(c.files.size());
        // What reaches the device, sample for sample: the letters as they are, the silence
        // between them too, up to the end of the last tone and no further.
        std::vector<short> letters;
        for (std::size_t i = 0; i < c.files.size(); ++i)
            letters.insert(letters.end(), letterSamples.begin(), letterSamples.end());
        {
            const tavrix::test::AlsaTestDevice device;
            ASSERT_TRUE(device.ready());
            EXPECT_EQ(play(player, c.files, {{device.deviceName(), 100}}), std::nullopt);
            const auto played = device.readPlayed();
            ASSERT_TRUE(played) << "nothing reached the device";
            // The tone's last few samples, near a zero crossing, are as quiet as silence.
            EXPECT_NEAR(double(played->samples.size()) / kRate, c.sounding, 0.002);
            ASSERT_LE(played->samples.size(), letters.size());
            EXPECT_TRUE(std::equal(played->samples.begin(), played->samples.end(), letters.begin()))
                << "not the letters as they are";
        }

        // On a device that plays in real time, the end is told when the last audible sample
        // has gone out: no sooner, and not after a silence that was never played.
        Clock::time_point started{}, ended{};
        tavrix::SoundPlayer::Options options;
        options.ended = &ended;
        options.ready = [&]() -> std::optional<tavrix::PlayWindow> {
            started = Clock::now() + std::chrono::milliseconds(50);
            return tavrix::PlayWindow{started, Clock::time_point::max()};
        };
        EXPECT_EQ(play(player, c.files, options), std::nullopt);
        EXPECT_GT(seconds(ended - started), c.sounding - 0.01) << "the end told before the sound's";
        EXPECT_LT(seconds(ended - started), c.sounding + kSafety);
    }
}

TEST_F(AlsaPlayerTest, ReadyIsSaidOnceTheDeviceIsOpenAndNeverForOneThatCannotBe)
{
    ASSERT_TRUE(writeTone(m_dir + "one.wav", 0.2, 440));
    tavrix::AlsaPlayer player(m_dir + "alert.wav");
    for (const char* device : {"default", "tavrix_no_such_device"}) {
        SCOPED_TRACE(device);
        int readies = 0;
        tavrix::SoundPlayer::Options options{{device, 100}};
        options.ready = [&]() -> std::optional<tavrix::PlayWindow> {
            ++readies;
            return tavrix::PlayWindow{Clock::now(), Clock::time_point::max()};
        };
        const auto fault = play(player, {m_dir + "one.wav", m_dir + "one.wav"}, options);
        EXPECT_EQ(readies, fault ? 0 : 1);
        EXPECT_EQ(fault.has_value(), std::string(device) != "default");
    }
    // Nothing to play, once ready: nothing plays, and the caller is not held.
    tavrix::SoundPlayer::Options options;
    options.ready = [] { return std::optional<tavrix::PlayWindow>(); };
    const std::string capture = m_dir + "nothing.raw";
    s_sink->startRecording(capture, kRate);
    const double took = secondsToPlay(player, {m_dir + "one.wav"}, options);
    s_sink->stopRecording();
    const std::vector<short> heard = readSamples(capture);
    ASSERT_FALSE(heard.empty()) << "nothing was recorded";
    EXPECT_EQ(soundingOf(heard, 100), std::nullopt) << "it played";
    EXPECT_LT(took, kSafety);
}

TEST_F(AlsaPlayerTest, WithoutAnAlertFileABuiltInToneStillSounds)
{
    tavrix::AlsaPlayer player(m_dir + "no-alert.wav");
    const std::string capture = m_dir + "chime.raw";
    s_sink->startRecording(capture, kRate);
    const double took = secondsToPlay(player, {m_dir + "missing.wav"});
    s_sink->stopRecording();
    // Two notes of 0.15 s, high then low.
    const std::vector<short> heard = readSamples(capture);
    const double notes[] = {880, 660};
    std::vector<tavrix::test::ToneRun> runs = tavrix::test::toneRuns(heard, kRate, notes);
    std::erase_if(runs, [](const tavrix::test::ToneRun& run) { return run.tone < 0; });
    ASSERT_EQ(runs.size(), 2u) << "not a chime of two notes";
    EXPECT_EQ(runs[0].tone, 0);
    EXPECT_EQ(runs[1].tone, 1);
    EXPECT_NEAR(heardSeconds(capture), 0.3, 0.01);
    EXPECT_GT(took, 0.25);
    EXPECT_LT(took, 0.3 + kSafety);
}

TEST_F(AlsaPlayerTest, LettersFollowEachOtherWithoutGaps)
{
    std::vector<std::string> letters;
    for (int i = 0; i < 6; ++i) {
        letters.push_back(m_dir + "letter" + std::to_string(i) + ".wav");
        ASSERT_TRUE(writeTone(letters.back(), 0.15, 440 + 110 * i));
    }
    const std::string capture = m_dir + "capture.raw";
    s_sink->startRecording(capture, kRate);
    tavrix::AlsaPlayer player(m_dir + "alert.wav");
    play(player, letters);
    s_sink->stopRecording();

    const std::vector<short> samples = tavrix::test::readSamples(capture);

    // Loudness in 5 ms windows: the sound runs from the first loud window to the last one, and
    // no window in between may be quiet.
    constexpr std::size_t kWindow = kRate / 200;
    std::vector<bool> loud;
    for (std::size_t start = 0; start + kWindow <= samples.size(); start += kWindow) {
        double energy = 0;
        for (std::size_t i = start; i < start + kWindow; ++i)
            energy += double(samples[i]) * samples[i];
        loud.push_back(std::sqrt(energy / kWindow) > 1000);
    }
    const auto first = std::find(loud.begin(), loud.end(), true);
    const auto last = std::find(loud.rbegin(), loud.rend(), true).base();
    ASSERT_NE(first, loud.end()) << "nothing was heard";
    EXPECT_EQ(std::count(first, last, false), 0) << "a gap between letters";
    const double heard = double(last - first) * kWindow / kRate;
    EXPECT_NEAR(heard, 6 * 0.15, 0.02);
}

TEST_F(AlsaPlayerTest, AMissingDeviceGivesUpAtOnceAndSaysWhich)
{
    ASSERT_TRUE(writeTone(m_dir + "one.wav", 1.0, 440));
    tavrix::AlsaPlayer player(m_dir + "alert.wav");
    const std::vector<std::string> files{m_dir + "one.wav", m_dir + "one.wav"};
    for (const char* device : {"tavrix_no_such_device", "hw:CARD=Tavrix9,DEV=0"}) {
        SCOPED_TRACE(device);
        const auto start = Clock::now();
        const auto fault = play(player, files, {{device, 100}});
        // Not the two seconds of sound, nor a wait for the device to come.
        EXPECT_LT(seconds(Clock::now() - start), kSafety);
        EXPECT_EQ(fault, "The sound device \"" + std::string(device) + "\" does not exist.");
    }
}

TEST_F(AlsaPlayerTest, DeviceFaultsReadAsTheOperatorNeedsThem)
{
    EXPECT_EQ(tavrix::AlsaPlayer::deviceError("hw:1,0", -EBUSY),
              "The sound device \"hw:1,0\" is busy: a sound server holds the card. Choose the server's "
              "\"pulse\" or \"pipewire\" device, which reaches the same card.");
    EXPECT_EQ(tavrix::AlsaPlayer::deviceError("hw:1,0", -EIO), "The sound device \"hw:1,0\" cannot play: Input/output error.");
}

TEST_F(AlsaPlayerTest, TheLevelScalesWhatIsPlayed)
{
    ASSERT_TRUE(writeTone(m_dir + "tone.wav", 0.5, 1000));
    tavrix::AlsaPlayer player(m_dir + "alert.wav");
    std::vector<double> heard;
    for (const int level : {100, 25, 0}) {
        const std::string capture = m_dir + "level" + std::to_string(level) + ".raw";
        s_sink->startRecording(capture, kRate);
        EXPECT_EQ(play(player, {m_dir + "tone.wav"}, {{"default", level}}), std::nullopt);
        s_sink->stopRecording();
        // Over the tone alone: the silence recorded around it varies from run to run.
        const std::vector<short> samples = readSamples(capture);
        const auto sounding = soundingOf(samples, 100);
        heard.push_back(sounding ? tavrix::test::rmsOf(sounding->in(samples)) : 0.0);
        if (level == 0) {
            EXPECT_LT(tavrix::test::rmsOf(samples), 20) << "heard at level 0";
        }
    }
    ASSERT_GT(heard[0], 1000);
    EXPECT_NEAR(heard[1] / heard[0], 0.25, 0.03);
}

TEST_F(AlsaPlayerTest, ASoundShorterThanTheDeviceBufferPlaysWhole)
{
    tavrix::AlsaPlayer player(m_dir + "alert.wav");
    const std::string capture = m_dir + "short.raw";
    s_sink->startRecording(capture, kRate);
    EXPECT_EQ(player.play({tavrix::makeTone(1000, std::chrono::milliseconds(100), 0.5, kRate)}, {}),
              std::nullopt);
    s_sink->stopRecording();
    const auto sounding = soundingOf(readSamples(capture), kAudible);
    ASSERT_TRUE(sounding) << "nothing was heard";
    EXPECT_NEAR(sounding->seconds(kRate), 0.1, 0.01);
}

TEST_F(AlsaPlayerTest, AStopFromAnotherThreadCutsTheSoundShort)
{
    ASSERT_TRUE(writeTone(m_dir + "long.wav", 3.0, 440));
    tavrix::AlsaPlayer player(m_dir + "alert.wav");
    const std::string capture = m_dir + "stopped.raw";
    s_sink->startRecording(capture, kRate);
    std::atomic<bool> stop{false};
    bool heard = false;
    Clock::time_point stopped{};
    // The stop comes while the sound is heard.
    std::thread stopper([&] {
        heard = tavrix::test::waitUntilHeard(capture, kAudible, std::chrono::seconds(10));
        stopped = Clock::now();
        stop = true;
    });
    const auto fault = play(player, {m_dir + "long.wav", m_dir + "long.wav"},
                            {{}, Clock::time_point::min(), Clock::time_point::max(), &stop});
    const Clock::time_point returned = Clock::now();
    stopper.join();
    s_sink->stopRecording();
    ASSERT_TRUE(heard) << "nothing was heard";
    EXPECT_EQ(fault, std::nullopt);
    EXPECT_GE(returned, stopped) << "it returned before it was stopped";
    // Six seconds of sound were asked for: a stop that waited for the end of a file, or was not
    // heard at all, holds the caller for seconds.
    EXPECT_LT(seconds(returned - stopped), kSafety);
    EXPECT_LT(heardSeconds(capture), 1.5) << "it played on after the stop";
}

TEST_F(AlsaPlayerTest, SoundTheHostMadePlaysAndADeadlineCutsIt)
{
    tavrix::AlsaPlayer player(m_dir + "alert.wav");
    const tavrix::Samples tone = tavrix::makeTone(700, std::chrono::milliseconds(2000));
    const std::string whole = m_dir + "whole.raw";
    s_sink->startRecording(whole, kRate);
    auto start = Clock::now();
    EXPECT_EQ(player.play({tone}, {}), std::nullopt);
    const double took = seconds(Clock::now() - start);
    s_sink->stopRecording();
    EXPECT_NEAR(heardSeconds(whole), 2.0, 0.01);
    EXPECT_GT(took, 1.95) << "returned before the sound had played";
    EXPECT_LT(took, 2.0 + kSafety);
    EXPECT_EQ(player.lengthOf({tone, std::string(m_dir + "alert.wav")}), std::chrono::milliseconds(2400));

    // Cut at half a second: far short of the two seconds the tone takes.
    const std::string cut = m_dir + "cut.raw";
    s_sink->startRecording(cut, kRate);
    start = Clock::now();
    player.play({tone}, {{}, Clock::time_point::min(), start + std::chrono::milliseconds(500)});
    const double cutAfter = seconds(Clock::now() - start);
    s_sink->stopRecording();
    EXPECT_LT(cutAfter, 1.25) << "played past its deadline";
    EXPECT_LT(heardSeconds(cut), 1.0) << "played past its deadline";
}

TEST_F(AlsaPlayerTest, AStalledDeviceHoldsNoLongerThanTheLengthAndTheMargin)
{
    ASSERT_TRUE(writeTone(m_dir + "half.wav", 0.5, 440));
    s_sink->suspend(true);
    tavrix::AlsaPlayer player(m_dir + "alert.wav");
    // Counted from the device's opening, which is not what stalls.
    Clock::time_point opened{};
    tavrix::SoundPlayer::Options options;
    options.ready = [&]() -> std::optional<tavrix::PlayWindow> {
        opened = Clock::now();
        return tavrix::PlayWindow{opened, Clock::time_point::max()};
    };
    const auto fault = play(player, {m_dir + "half.wav"}, options);
    const Clock::time_point returned = Clock::now();
    s_sink->suspend(false);
    ASSERT_NE(opened, Clock::time_point{}) << "the device was never ready";
    const double margin = seconds(tavrix::AlsaPlayer::kMargin);
    EXPECT_LT(seconds(returned - opened), 0.5 + margin + 0.5);
    // The sound did not all go out: that is a failure, said as one.
    ASSERT_TRUE(fault.has_value());
    EXPECT_TRUE(fault->starts_with("The sound device \"default\" ")) << *fault;
}

} // namespace
