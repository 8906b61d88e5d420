// SPDX-License-Identifier: GPL-3.0-or-later
// The playback device list, from hints as ALSA words them and from a ~/.asoundrc of the test's
// own; and that test device itself, which later tests of the host play on.
#include "audio/SoundDevices.h"

#include "tests/support/AlsaTestDevice.h"
#include "tests/support/ScopedChanges.h"
#include "tests/support/ToneAnalysis.h"
#include "tests/support/XvfbServer.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <sndfile.h>

using tavrix::DeviceHint;
using tavrix::SoundDevice;
using tavrix::test::AlsaTestDevice;

namespace tavrix {
// A failure shows the devices, not their bytes.
void PrintTo(const SoundDevice& device, std::ostream* out)
{
    *out << '{' << device.name << ", \"" << device.description << "\"}";
}
} // namespace tavrix

namespace {

const std::string kOurDefault(tavrix::kDefaultDeviceDescription);

TEST(PlaybackDevicesTest, KeepsWhatCanPlayWithTheDefaultFirst)
{
    struct Row
    {
        const char* name;
        std::vector<DeviceHint> hints;
        std::vector<SoundDevice> expected;
    };
    const Row rows[] = {
        {"no hints at all", {}, {{"default", kOurDefault}}},
        {"inputs go, outputs and two-way devices stay",
         {{"mic", "Microphone", "Input"}, {"speaker", "Speaker", "Output"}, {"card", "Card", std::nullopt}},
         {{"default", kOurDefault}, {"speaker", "Speaker"}, {"card", "Card"}}},
        {"a hinted default moves first with ALSA's words",
         {{"null", "Discard all samples", std::nullopt},
          {"default", "Default ALSA Output\n(PulseAudio)", std::nullopt}},
         {{"default", "Default ALSA Output - (PulseAudio)"}, {"null", "Discard all samples"}}},
        {"a default without words keeps ours",
         {{"default", std::nullopt, std::nullopt}},
         {{"default", kOurDefault}}},
        {"an input-only default leaves ours",
         {{"default", "Capture only", "Input"}},
         {{"default", kOurDefault}}},
        {"a name listed again keeps its first place and words",
         {{"a", "First", std::nullopt},
          {"b", "Second", std::nullopt},
          {"a", "First again", "Output"},
          {"default", "Desktop", std::nullopt},
          {"default", "Desktop again", std::nullopt}},
         {{"default", "Desktop"}, {"a", "First"}, {"b", "Second"}}},
        {"card lines joined, blank lines and edges trimmed",
         {{"front:CARD=PCH,DEV=0", "HDA Intel PCH, ALC892 Analog\n  Front output / input  \n\n",
           std::nullopt}},
         {{"default", kOurDefault},
          {"front:CARD=PCH,DEV=0", "HDA Intel PCH, ALC892 Analog - Front output / input"}}},
        {"no words at all, and an empty name skipped",
         {{"plain", std::nullopt, std::nullopt},
          {"", "Nameless", std::nullopt},
          {"blank", " \n ", std::nullopt}},
         {{"default", kOurDefault}, {"plain", ""}, {"blank", ""}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tavrix::playbackDevices(row.hints), row.expected);
    }
}

std::vector<std::string> names(const std::vector<SoundDevice>& devices)
{
    std::vector<std::string> result;
    for (const SoundDevice& device : devices)
        result.push_back(device.name);
    return result;
}

TEST(SoundDevicesTest, ListsTheDevicesOfAnAsoundrcThatCanPlay)
{
    // A literal line break inside a description, as card devices have; hints of ~/.asoundrc's
    // namehint list carry their direction after a "|IOID", the only way such a device can be
    // marked as an input.
    const AlsaTestDevice device("pcm.tavrix_speaker { type null hint { show on description \"Test speaker\n"
                                "Left and right\" } }\n"
                                "namehint.pcm {\n"
                                "    mic \"tavrix_mic|Test microphone|IOIDInput\"\n"
                                "    again \"tavrix_test|The test device, hinted twice\"\n"
                                "    monitor \"tavrix_monitor|Test monitor|IOIDOutput\"\n"
                                "}\n");
    ASSERT_TRUE(device.ready());

    const std::vector<SoundDevice> devices = tavrix::soundDevices();
    const std::vector<std::string> listed = names(devices);
    ASSERT_FALSE(devices.empty());
    EXPECT_EQ(devices.front().name, "default");
    EXPECT_FALSE(devices.front().description.empty());
    for (const std::string& name : listed)
        EXPECT_EQ(std::count(listed.begin(), listed.end(), name), 1) << name << " listed more than once";

    const auto find = [&](const std::string& name) {
        return std::find(listed.begin(), listed.end(), name) - listed.begin();
    };
    const auto test = find(device.deviceName());
    const auto speaker = find("tavrix_speaker");
    const auto monitor = find("tavrix_monitor");
    ASSERT_LT(test, std::ssize(devices));
    ASSERT_LT(speaker, std::ssize(devices));
    ASSERT_LT(monitor, std::ssize(devices));
    EXPECT_EQ(devices[test].description, AlsaTestDevice::kDescription);
    EXPECT_EQ(devices[speaker].description, "Test speaker - Left and right");
    EXPECT_EQ(devices[monitor].description, "Test monitor");
    EXPECT_LT(test, speaker) << "not in the order of ~/.asoundrc";
    EXPECT_LT(speaker, monitor) << "namehint entries come after the devices";
    EXPECT_EQ(find("tavrix_mic"), std::ssize(devices)) << "an input-only device is listed";
}

TEST(SoundDevicesTest, ADefaultOfAnAsoundrcKeepsItsWords)
{
    const AlsaTestDevice device("pcm.!default { type plug slave.pcm \"null\" hint { show on description "
                                "\"Test desktop\" } }\n");
    ASSERT_TRUE(device.ready());
    // A sound server that answers makes itself the default, over ~/.asoundrc's (the pulse
    // plugin's hook), as on a desktop with its session's server: here none answers.
    const tavrix::test::ScopedVariable noServer("PULSE_SERVER", "unix:" + device.home() + "no-server");
    const std::vector<SoundDevice> devices = tavrix::soundDevices();
    ASSERT_FALSE(devices.empty());
    EXPECT_EQ(devices.front(), (SoundDevice{"default", "Test desktop"}));
    const std::vector<std::string> listed = names(devices);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "default"), 1);
}

/// Plays `samples` (interleaved) on `device` through ALSA in this process; empty when it
/// played, else what failed.
std::string playOn(const std::string& device, int rate, int channels, const std::vector<short>& samples)
{
    snd_pcm_t* pcm = nullptr;
    if (const int error = snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, 0); error < 0)
        return std::string("open: ") + snd_strerror(error);
    std::string fault;
    const auto frames = static_cast<snd_pcm_uframes_t>(samples.size() / static_cast<std::size_t>(channels));
    if (const int error =
            snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                               static_cast<unsigned>(channels), static_cast<unsigned>(rate), 0, 100000);
        error < 0)
        fault = std::string("set_params: ") + snd_strerror(error);
    else if (const snd_pcm_sframes_t written = snd_pcm_writei(pcm, samples.data(), frames);
             written != static_cast<snd_pcm_sframes_t>(frames))
        fault = "writei: " + std::to_string(written);
    else
        snd_pcm_drain(pcm);
    snd_pcm_close(pcm);
    return fault;
}

std::vector<short> tone(int rate, int channels, double seconds, double frequency)
{
    std::vector<short> samples;
    for (int i = 0; i < static_cast<int>(seconds * rate); ++i)
        for (int channel = 0; channel < channels; ++channel)
            samples.push_back(static_cast<short>((8000 + 1000 * channel) *
                                                 std::sin(2 * std::numbers::pi * frequency * i / rate)));
    return samples;
}

TEST(AlsaTestDeviceTest, WhatThisProcessPlaysIsReadBack)
{
    // Two devices one after the other: the second is only found, and the first only gone, if
    // ALSA's copy of its configuration is dropped between them.
    struct Round
    {
        int rate;
        int channels;
    };
    std::string lastName;
    for (const Round round : {Round{22050, 1}, Round{48000, 2}}) {
        SCOPED_TRACE(round.rate);
        {
            const AlsaTestDevice device;
            ASSERT_TRUE(device.ready());
            lastName = device.deviceName();
            EXPECT_FALSE(device.readPlayed()) << "a sound before anything played";

            const std::vector<short> samples = tone(round.rate, round.channels, 0.2, 700);
            ASSERT_EQ(playOn(device.deviceName(), round.rate, round.channels, samples), "");
            const std::optional<tavrix::test::PlayedSound> played = device.readPlayed();
            ASSERT_TRUE(played);
            EXPECT_EQ(played->rate, round.rate);
            EXPECT_EQ(played->channels, round.channels);
            EXPECT_EQ(played->samples, samples);
            EXPECT_NEAR(played->seconds(), 0.2, 0.001);

            device.forgetPlayed();
            EXPECT_FALSE(device.readPlayed());
        }
        EXPECT_NE(playOn(lastName, round.rate, round.channels, tone(round.rate, round.channels, 0.01, 700)),
                  "")
            << "the device outlived its fixture";
    }
}

TEST(AlsaTestDeviceTest, ProgramsStartedByTheTestPlayOnItToo)
{
    const AlsaTestDevice device;
    ASSERT_TRUE(device.ready());
    const std::string file = device.home() + "tone.wav";
    ASSERT_TRUE(tavrix::test::writeTone(file, 0.3, 440, 16000));
    if (!tavrix::test::runProgram({"aplay", "--version"}))
        FAIL() << "no aplay on this machine: install alsa-utils (scripts/setup.sh does)";

    ASSERT_TRUE(tavrix::test::runProgram({"aplay", "-q", "-D", device.deviceName(), file}));
    const std::optional<tavrix::test::PlayedSound> played = device.readPlayed();
    ASSERT_TRUE(played);
    EXPECT_EQ(played->rate, 16000);
    EXPECT_EQ(played->channels, 1);
    // aplay may pad its last period with silence; the tone itself comes through unchanged.
    SF_INFO info{};
    SNDFILE* source = sf_open(file.c_str(), SFM_READ, &info);
    ASSERT_TRUE(source);
    std::vector<short> expected(static_cast<std::size_t>(info.frames));
    sf_readf_short(source, expected.data(), info.frames);
    sf_close(source);
    ASSERT_GE(played->samples.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), played->samples.begin()));
}

} // namespace
