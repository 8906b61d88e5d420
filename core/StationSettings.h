// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LineDebounce.h"
#include "SettingsFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavrix {

/// Where the host's announcements go: an ALSA playback device, at a level the operator sets to
/// suit the rig's audio input.
struct SoundOutput
{
    static constexpr std::string_view kDefaultDevice = "default";
    std::string device{kDefaultDevice};
    int level = 100; ///< 0 (silent) to 100 (as recorded)
    bool operator==(const SoundOutput&) const = default;

    static SoundOutput read(const SettingsFile& file);
    void write(SettingsFile& file) const;
};

/// How the transmitter is keyed for an announcement.
enum class PttMethod
{
    None,  ///< nothing is keyed: VOX, or sound only
    Cat,   ///< the rig's own command, over its control port or a rigctld
    Rts,   ///< a serial port's RTS line
    Dtr,   ///< a serial port's DTR line
    Cm108, ///< the GPIO pin of a USB sound card's CM108 chip
    Gpio,  ///< a GPIO pin of the computer
};

/// The stored word of a method ("None", "CAT", "RTS", "DTR", "CM108", "GPIO").
std::string_view pttMethodWord(PttMethod method);
/// A stored word's method; an unknown word keys nothing.
PttMethod pttMethodFromWord(std::string_view word);

struct TransmitterSettings
{
    static constexpr int kDefaultLeadMs = 200;
    static constexpr int kDefaultTailMs = 100;
    /// Lead and tail are kept to 0 .. this many milliseconds.
    static constexpr int kLongestDelayMs = 5000;

    PttMethod method = PttMethod::None;
    /// hamlib's model number; 0 when none is stored, which keys a serial line or pin without
    /// any rig behind it. Model 2 reaches a rigctld over the network.
    int rigModel = 0;
    std::string rigPort;         ///< a serial device such as /dev/ttyUSB0, or host:port of a rigctld
    std::optional<int> rigBaud;  ///< nothing: the model's own speed
    std::string pttPort;         ///< the device for RTS, DTR or CM108, or the GPIO pin
    int leadMs = kDefaultLeadMs; ///< from keying to the first sound
    int tailMs = kDefaultTailMs; ///< from the last sound to unkeying

    bool keys() const { return method != PttMethod::None; }
    /// A rig stands behind the connection: the host can read whether it transmits and whether
    /// its squelch is open.
    bool readsRig() const { return rigModel != 0; }
    bool operator==(const TransmitterSettings&) const = default;

    static TransmitterSettings read(const SettingsFile& file);
    void write(SettingsFile& file) const;
};

/// When the station identifies, beyond the interval's own count.
struct IdentificationSettings
{
    bool activity = false;   ///< "ID_Mode=Activity": only around the station's transmissions
    int quietTime = 120;     ///< seconds of quiet before a closing ID (10 .. 3600)
    int politeWait = 30;     ///< the longest wait for a busy channel, seconds (0 .. 300)
    bool align = false;      ///< "ID_Align=On": interval IDs on whole multiples from the hour
    std::optional<int> warning; ///< seconds ahead of an ID that a notification warns (1 .. 300)
    /// Seconds before the interval runs out from which an ID goes at the operator's first break
    /// (0 .. 3600; the scheduler takes at most half the interval).
    int early = 60;

    static IdentificationSettings read(const SettingsFile& file);
    void write(SettingsFile& file) const;
    bool operator==(const IdentificationSettings&) const = default;
};

/// Where the host learns one thing about the station without asking the rig over CAT.
enum class SenseSource
{
    None,  ///< it is not sensed
    Rig,   ///< the rig, read over its control connection
    Audio, ///< the level of a sound card's input
    Line,  ///< an input line of a serial port
};

/// The stored word of a source ("None", "Rig", "Audio", "Line").
std::string_view senseSourceWord(SenseSource source);
/// The source a stored word names, in any case; nothing for any other word.
std::optional<SenseSource> senseSourceFromWord(std::string_view word);

/// One thing sensed: its source, and what the audio and line sources each need.
struct SenseSettings
{
    static constexpr std::string_view kDefaultDevice = "default";
    static constexpr int kDefaultThresholdDb = -40;
    static constexpr int kLowestThresholdDb = -90; ///< the threshold is kept to this .. 0 dBFS
    static constexpr int kDefaultHangMs = 1000;
    static constexpr int kLongestHangMs = 10000; ///< the hang is kept to 0 .. this

    SenseSource source = SenseSource::None;
    std::string device{kDefaultDevice};    ///< the ALSA capture device, for Audio
    int thresholdDb = kDefaultThresholdDb; ///< dBFS that the input must pass to count, for Audio
    int hangMs = kDefaultHangMs;           ///< held this long after the input falls quiet, for Audio
    std::string port;                      ///< the serial device, for Line
    ModemLine line = ModemLine::Cd;        ///< the input line read, for Line
    bool invert = false;                   ///< the line is active low, for Line

    bool senses() const { return source != SenseSource::None; }
    bool operator==(const SenseSettings&) const = default;

    /// The defaults, reading `inputLine` when the source is a line.
    static SenseSettings withLine(ModemLine inputLine)
    {
        SenseSettings settings;
        settings.line = inputLine;
        return settings;
    }
};

/// How the host knows that the channel is busy and that the operator transmits. A file written
/// before these could be chosen senses both from the rig when it names one, and nothing else.
struct SensingSettings
{
    SenseSettings busy = SenseSettings::withLine(ModemLine::Cd);
    SenseSettings transmit = SenseSettings::withLine(ModemLine::Cts);

    bool sensesChannel() const { return busy.senses(); }
    bool sensesOperator() const { return transmit.senses(); }
    bool operator==(const SensingSettings&) const = default;

    /// Reads the rig model too: an absent source is the rig when one is named (as
    /// TransmitterSettings::readsRig()), else none, and a rig chosen without one is none.
    static SensingSettings read(const SettingsFile& file);
    void write(SettingsFile& file) const;
};

} // namespace tavrix
