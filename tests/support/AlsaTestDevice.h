// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScopedChanges.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::test {

/// What a program played on an AlsaTestDevice, as it reached the device.
struct PlayedSound
{
    int rate = 0;
    int channels = 0;
    std::vector<short> samples; ///< 16-bit, the channels interleaved

    double seconds() const
    {
        return rate > 0 && channels > 0 ? double(samples.size()) / channels / rate : 0.0;
    }
};

/// An ALSA playback device of the test's own that writes what it is given to a wave file, at
/// once rather than in real time. It lives in a temporary home folder's ~/.asoundrc, and HOME
/// (and XDG_CONFIG_HOME, so that no asoundrc of the machine's user joins in) point at that
/// folder for the object's lifetime; programs the test starts inherit both.
///
/// ALSA keeps its configuration in the process once it has read it, and reads it again only
/// when its top files (alsa.conf) change, not when HOME or ~/.asoundrc do. Construction and
/// destruction therefore drop that copy (snd_config_update_free_global), so that the next
/// device opened in this process finds this device, or no longer does. Do both while no ALSA
/// stream is open in the process. The device list (snd_device_name_hint) reads the
/// configuration afresh each time and needs none of this.
class AlsaTestDevice
{
public:
    /// The device's hint description, as `aplay -L` and the device list show it.
    static constexpr std::string_view kDescription = "Tavrix test output";

    /// `moreConfig` is added to the ~/.asoundrc as it is: more devices or hints of a test's own.
    explicit AlsaTestDevice(const std::string& moreConfig = {});
    ~AlsaTestDevice();
    AlsaTestDevice(const AlsaTestDevice&) = delete;
    AlsaTestDevice& operator=(const AlsaTestDevice&) = delete;

    /// False when the temporary folder could not be made.
    bool ready() const { return !m_home.empty(); }

    /// The name to open the device by.
    const std::string& deviceName() const { return m_deviceName; }
    /// The wave file the device writes. Each stream opened on the device writes it anew: read it
    /// once the program has closed its stream.
    const std::string& outputPath() const { return m_outputPath; }
    /// The temporary home folder, with its closing "/".
    const std::string& home() const { return m_home; }

    /// What the last stream played; nothing when no stream has written the file since the
    /// device was made or forgetPlayed() was called, or when it is no 16-bit wave file.
    std::optional<PlayedSound> readPlayed() const;
    /// Removes the file, so that a later readPlayed() shows only what plays from now on.
    void forgetPlayed() const;

private:
    std::string m_home;
    std::string m_deviceName = "tavrix_test";
    std::string m_outputPath;
    std::optional<ScopedVariable> m_homeVariable;
    std::optional<ScopedVariable> m_configVariable;
};

} // namespace tavrix::test
