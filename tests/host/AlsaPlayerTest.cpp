// SPDX-License-Identifier: GPL-3.0-or-later
// The real player on a device that plays in real time: a private PulseAudio null sink.
#include "audio/AlsaPlayer.h"

#include "tests/support/Files.h"
#include "tests/support/PulseNullSink.h"
#include "tests/support/ToneAnalysis.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;
using tavrix::test::writeTone;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = 22050;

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
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double rms(const std::vector<short>& samples)
{
    double energy = 0;
    for (const short sample : samples)
        energy += double(sample) * sample;
    return samples.empty() ? 0 : std::sqrt(energy / double(samples.size()));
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
    const double seconds = secondsToPlay(player, {m_dir + "one.wav"});
    EXPECT_GT(seconds, 0.95);
    EXPECT_LT(seconds, 1.6);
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
    const double seconds = secondsToPlay(player, files, options);
    EXPECT_GT(seconds, 6 * 0.4 - 0.05);
    EXPECT_LT(seconds, 6 * 0.4 + 0.6);
    EXPECT_EQ(missing, (std::vector<std::string>{m_dir + "corrupt.wav cannot be played", m_dir + "empty.wav cannot be played",
                                                 m_dir + "not-a-wave.wav cannot be played",
                                                 m_dir + "folder.wav cannot be played", m_dir + "missing.wav not found",
                                                 "no wave file is chosen"}));
}

TEST_F(AlsaPlayerTest, TheSilenceAtTheEndIsLeftOutAndTheSilenceBetweenKept)
{
    // A letter as recorded: 0.3 s of tone, then 0.4 s of silence before the next would begin.
    const auto letter = [&](const std::string& name) {
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open((m_dir + name).c_str(), SFM_WRITE, &info);
        std::vector<short> samples(std::size_t(kRate * 0.7), 0);
        for (std::size_t i = 0; i < std::size_t(kRate * 0.3); ++i)
            samples[i] = short(8000 * std::sin(2 * M_PI * 600 * double(i) / kRate));
        sf_write_short(file, samples.data(), sf_count_t(samples.size()));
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
        Clock::time_point started{}, ended{};
        tavrix::SoundPlayer::Options options;
        options.ended = &ended;
        options.ready = [&]() -> std::optional<tavrix::PlayWindow> {
            started = Clock::now() + std::chrono::milliseconds(50);
            return tavrix::PlayWindow{started, Clock::time_point::max()};
        };
        EXPECT_EQ(play(player, c.files, options), std::nullopt);
        // Give or take the sound server's own latency; the silence left out is 0.4 s.
        EXPECT_NEAR(std::chrono::duration<double>(ended - started).count(), c.sounding, 0.1);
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
    // Nothing to play, once ready: nothing plays.
    tavrix::SoundPlayer::Options options;
    options.ready = [] { return std::optional<tavrix::PlayWindow>(); };
    EXPECT_LT(secondsToPlay(player, {m_dir + "one.wav"}, options), 0.1);
}

TEST_F(AlsaPlayerTest, WithoutAnAlertFileABuiltInToneStillSounds)
{
    tavrix::AlsaPlayer player(m_dir + "no-alert.wav");
    const double seconds = secondsToPlay(player, {m_dir + "missing.wav"});
    EXPECT_GT(seconds, 0.25);
    EXPECT_LT(seconds, 1.0);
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
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 0.2);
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
        heard.push_back(rms(tavrix::test::readSamples(capture)));
    }
    ASSERT_GT(heard[0], 1000);
    EXPECT_NEAR(heard[1] / heard[0], 0.25, 0.03);
    EXPECT_LT(heard[2], 20);
}

TEST_F(AlsaPlayerTest, ASoundShorterThanTheDeviceBufferPlaysWhole)
{
    tavrix::AlsaPlayer player(m_dir + "alert.wav");
    const std::string capture = m_dir + "short.raw";
    s_sink->startRecording(capture, kRate);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(player.play({tavrix::makeTone(1000, std::chrono::milliseconds(100), 0.5, kRate)}, {}), std::nullopt);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    s_sink->stopRecording();
    const std::vector<short> samples = tavrix::test::readSamples(capture);
    std::size_t first = samples.size(), last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::abs(samples[i]) > 1000) {
            first = std::min(first, i);
            last = i;
        }
    ASSERT_LT(first, samples.size()) << "nothing was heard";
    EXPECT_NEAR(double(last - first) / kRate, 0.1, 0.01);
}

TEST_F(AlsaPlayerTest, AStopFromAnotherThreadCutsTheSoundShort)
{
    ASSERT_TRUE(writeTone(m_dir + "long.wav", 3.0, 440));
    tavrix::AlsaPlayer player(m_dir + "alert.wav");
    std::atomic<bool> stop{false};
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        stop = true;
    });
    const double seconds = secondsToPlay(player, {m_dir + "long.wav", m_dir + "long.wav"}, {{}, Clock::time_point::min(), Clock::time_point::max(), &stop});
    stopper.join();
    EXPECT_GT(seconds, 0.35);
    EXPECT_LT(seconds, 0.6);
}

TEST_F(AlsaPlayerTest, SoundTheHostMadePlaysAndADeadlineCutsIt)
{
    tavrix::AlsaPlayer player(m_dir + "alert.wav");
    const tavrix::Samples tone = tavrix::makeTone(700, std::chrono::milliseconds(2000));
    auto start = Clock::now();
    EXPECT_EQ(player.play({tone}, {}), std::nullopt);
    EXPECT_NEAR(std::chrono::duration<double>(Clock::now() - start).count(), 2.0, 0.3);
    EXPECT_EQ(player.lengthOf({tone, std::string(m_dir + "alert.wav")}), std::chrono::milliseconds(2400));

    start = Clock::now();
    player.play({tone}, {{}, Clock::time_point::min(), start + std::chrono::milliseconds(500)});
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 0.75);
}

TEST_F(AlsaPlayerTest, AStalledDeviceHoldsNoLongerThanTheLengthAndTheMargin)
{
    ASSERT_TRUE(writeTone(m_dir + "half.wav", 0.5, 440));
    s_sink->suspend(true);
    tavrix::AlsaPlayer player(m_dir + "alert.wav");
    const auto start = Clock::now();
    const auto fault = play(player, {m_dir + "half.wav"});
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    s_sink->suspend(false);
    const double margin = std::chrono::duration<double>(tavrix::AlsaPlayer::kMargin).count();
    EXPECT_LT(seconds, 0.5 + margin + 0.3);
    // The sound did not all go out: that is a failure, said as one.
    ASSERT_TRUE(fault.has_value());
    EXPECT_TRUE(fault->starts_with("The sound device \"default\" ")) << *fault;
}

} // namespace
