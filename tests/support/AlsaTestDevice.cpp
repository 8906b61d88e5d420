// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlsaTestDevice.h"

#include "Files.h"

#include <alsa/asoundlib.h>
#include <filesystem>
#include <sndfile.h>

namespace tavrix::test {

// Writes an ALSA configuration into a temporary home folder, points the environment there, and
// reads back the wave file the device leaves. The order matters: ALSA's copy of its configuration
// is dropped only after the file and both variables are in place, and on destruction only after
// the variables are reset. Without a folder, the constructor stops before it writes or changes
// anything.
AlsaTestDevice::AlsaTestDevice(const std::string& moreConfig)
{
    m_home = makeTempFolder("tavrix-alsa");
    if (m_home.empty())
        return;
    m_outputPath = m_home + "played.wav";
    // The null slave takes the sound at once; the file plugin writes it with a wave header
    // that it completes when the stream closes.
    std::string config = "pcm." + m_deviceName + " {\n";
    config += "    type file\n    slave.pcm \"null\"\n";
    config += "    file \"" + m_outputPath + "\"\n    format \"wav\"\n";
    config += "    hint { show on description \"" + std::string(kDescription) + "\" }\n}\n";
    writeFile(m_home + ".asoundrc", config + moreConfig + "\n");
    m_homeVariable.emplace("HOME", m_home);
    m_configVariable.emplace("XDG_CONFIG_HOME", m_home + ".config");
    snd_config_update_free_global();
}

AlsaTestDevice::~AlsaTestDevice()
{
    m_configVariable.reset();
    m_homeVariable.reset();
    snd_config_update_free_global();
    if (!m_home.empty()) {
        // With an error code remove_all reports failure instead of throwing, which would end the
        // program in a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }
}

std::optional<PlayedSound> AlsaTestDevice::readPlayed() const
{
    SF_INFO info{};
    SNDFILE* file = sf_open(m_outputPath.c_str(), SFM_READ, &info);
    if (!file)
        return std::nullopt;
    std::optional<PlayedSound> played;
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV &&
        (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16 && info.channels > 0) {
        played.emplace();
        played->rate = info.samplerate;
        played->channels = info.channels;
        // A frame holds one sample for each channel: 1000 stereo frames need room for 2000 shorts.
        played->samples.resize(static_cast<std::size_t>(info.frames) *
                               static_cast<std::size_t>(info.channels));
        const sf_count_t frames = sf_readf_short(file, played->samples.data(), info.frames);
        // Cut to what was really read, which may be less than the header promised; an error counts
        // as no frames.
        played->samples.resize(static_cast<std::size_t>(frames > 0 ? frames : 0) *
                               static_cast<std::size_t>(info.channels));
    }
    sf_close(file);
    return played;
}

void AlsaTestDevice::forgetPlayed() const
{
    std::error_code ignored;
    std::filesystem::remove(m_outputPath, ignored);
}

} // namespace tavrix::test
