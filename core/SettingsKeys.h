// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SettingsFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

/// Every key of the suite's settings file, named once with its owner and its default.
/// Window code reads and writes keys through these, never through key strings of its own.
namespace tavrix::settings {

inline constexpr std::string_view kFileName = "tavrix.ini";
inline constexpr std::string_view kSection = "Settings";

/// The program that writes a key; the others at most read it.
enum class Owner { Host, Quellor, Mivune, Sorpeli, Swr, Pomarit };

struct TextKey
{
    std::string_view name;
    Owner owner;
    std::string_view defaultValue;
};

struct IntegerKey
{
    std::string_view name;
    Owner owner;
    std::int32_t defaultValue;
};

/// The top and left of one program's main window, in screen pixels.
struct PositionKeys
{
    IntegerKey top;
    IntegerKey left;
};

/// How the station senses one thing without CAT: the source, and what each source needs.
struct SenseKeys
{
    TextKey source;       ///< "None", "Rig", "Audio" or "Line", in any case
    TextKey device;       ///< an ALSA capture device; empty: "default"
    IntegerKey threshold; ///< dBFS
    IntegerKey hang;      ///< milliseconds
    TextKey port;         ///< a serial device
    TextKey line;         ///< "CTS", "DSR" or "CD"
    TextKey invert;       ///< "On": the line is active low
};

// The host's keys. The switch words are compared exactly: "on" is not "On".
inline constexpr TextKey CallSign{"CallSign", Owner::Host, ""};
inline constexpr TextKey Timer{"Timer", Owner::Host, "Off"};
inline constexpr TextKey Beacon{"Beacon", Owner::Host, ""};
/// Seconds of the user-defined interval. The running interval falls back to 25 ...
inline constexpr IntegerKey BeaconTime{"Beacon-Time", Owner::Host, 25};
/// ... while the beacon dialog proposes 20 when nothing is stored.
inline constexpr std::int32_t kBeaconTimeDialogDefault = 20;
inline constexpr TextKey SoundType{"Sound_Type", Owner::Host, ""};
inline constexpr TextKey WavFile{"WavFile", Owner::Host, ""};
/// Colour of the call sign packed as 0x00BBGGRR, written in decimal.
inline constexpr IntegerKey FontColor{"Font_Color", Owner::Host, 0};
inline constexpr IntegerKey FontSize{"Font_Size", Owner::Host, 36};
inline constexpr TextKey FontName{"Font_Name", Owner::Host, "Arial"};
inline constexpr TextKey FontStyle{"Font_Style", Owner::Host, ""};

// The station's sound output and keying. Each is absent from files written before the host
// could key a transmitter; absent means what those files got: the default device at full level,
// no keying.
inline constexpr TextKey SoundDevice{"Sound_Device", Owner::Host, ""};
inline constexpr IntegerKey SoundLevel{"Sound_Level", Owner::Host, 100};
inline constexpr TextKey PttMethod{"PTT_Method", Owner::Host, "None"};
inline constexpr IntegerKey RigModel{"Rig_Model", Owner::Host, 0};
inline constexpr TextKey RigPort{"Rig_Port", Owner::Host, ""};
inline constexpr TextKey RigBaud{"Rig_Baud", Owner::Host, ""};
inline constexpr TextKey PttPort{"PTT_Port", Owner::Host, ""};
inline constexpr IntegerKey PttLead{"PTT_Lead", Owner::Host, 200};
inline constexpr IntegerKey PttTail{"PTT_Tail", Owner::Host, 100};

// When the station identifies; each absent means as before: every interval, no warning.
inline constexpr TextKey IdMode{"ID_Mode", Owner::Host, "Interval"};
inline constexpr IntegerKey QuietTime{"Quiet_Time", Owner::Host, 120};
inline constexpr IntegerKey PoliteWait{"Polite_Wait", Owner::Host, 30};
inline constexpr TextKey IdAlign{"ID_Align", Owner::Host, ""};
inline constexpr IntegerKey IdWarning{"ID_Warning", Owner::Host, 0};
inline constexpr IntegerKey IdEarly{"ID_Early", Owner::Host, 60};
// Whose rules the ID follows, and what they set: Activity mode's interval (absent: the menu's),
// an ID at the start of a communication, the CW speed above which the CW dialog warns (0: never).
inline constexpr TextKey IdRules{"ID_Rules", Owner::Host, ""};
inline constexpr IntegerKey IdInterval{"ID_Interval", Owner::Host, 0};
inline constexpr TextKey IdAtStart{"ID_At_Start", Owner::Host, "Off"};
inline constexpr IntegerKey CwWarnWpm{"CW_Warn_WPM", Owner::Host, 20};
// Designators sent with the call: a visited country's prefix ("DL/") and a suffix ("/P").
inline constexpr TextKey IdPrefix{"ID_Prefix", Owner::Host, ""};
inline constexpr TextKey IdSuffix{"ID_Suffix", Owner::Host, ""};

// Morse made by the host; absent speed: the recorded letter files play, as before.
inline constexpr IntegerKey CwWpm{"CW_WPM", Owner::Host, 0};
inline constexpr IntegerKey CwPitch{"CW_Pitch", Owner::Host, 700};
inline constexpr IntegerKey CwFarnsworth{"CW_Farnsworth", Owner::Host, 0};

// How the station knows that the channel is busy and that the operator transmits. Each is absent
// from files written before the host could sense either; an absent source means what those files
// got: the rig when one is named, else nothing.
inline constexpr SenseKeys BusySense{
    {"Busy_Sense", Owner::Host, ""},
    {"Busy_Device", Owner::Host, ""},
    {"Busy_Threshold", Owner::Host, -40},
    {"Busy_Hang", Owner::Host, 1000},
    {"Busy_Port", Owner::Host, ""},
    {"Busy_Line", Owner::Host, "CD"},
    {"Busy_Invert", Owner::Host, "Off"},
};
inline constexpr SenseKeys TxSense{
    {"TX_Sense", Owner::Host, ""},
    {"TX_Device", Owner::Host, ""},
    {"TX_Threshold", Owner::Host, -40},
    {"TX_Hang", Owner::Host, 1000},
    {"TX_Port", Owner::Host, ""},
    {"TX_Line", Owner::Host, "CTS"},
    {"TX_Invert", Owner::Host, "Off"},
};

inline constexpr std::string_view kOn = "On";
inline constexpr std::string_view kOff = "Off";

inline constexpr PositionKeys HostPosition{{"IDTop", Owner::Host, 100}, {"IDLeft", Owner::Host, 100}};
inline constexpr PositionKeys QuellorPosition{{"OhmTop", Owner::Quellor, 100}, {"OhmLeft", Owner::Quellor, 100}};
inline constexpr PositionKeys MivunePosition{{"HarTop", Owner::Mivune, 100}, {"HarLeft", Owner::Mivune, 100}};
inline constexpr PositionKeys SorpeliPosition{{"BPTop", Owner::Sorpeli, 100}, {"BPLeft", Owner::Sorpeli, 100}};
inline constexpr PositionKeys SwrPosition{{"SWRTop", Owner::Swr, 100}, {"SWRLeft", Owner::Swr, 100}};
inline constexpr PositionKeys PomaritPosition{{"RHTop", Owner::Pomarit, 100}, {"RHLeft", Owner::Pomarit, 100}};

/// Every key name, for checks that span the table.
inline constexpr std::array kAllKeyNames{
    CallSign.name, Timer.name, Beacon.name, BeaconTime.name, SoundType.name, WavFile.name,
    FontColor.name, FontSize.name, FontName.name, FontStyle.name,
    SoundDevice.name, SoundLevel.name, PttMethod.name, RigModel.name, RigPort.name, RigBaud.name,
    PttPort.name, PttLead.name, PttTail.name, CwWpm.name, CwPitch.name, CwFarnsworth.name,
    IdMode.name, QuietTime.name, PoliteWait.name, IdAlign.name, IdWarning.name, IdEarly.name,
    IdRules.name, IdInterval.name, IdAtStart.name, CwWarnWpm.name, IdPrefix.name, IdSuffix.name,
    BusySense.source.name, BusySense.device.name, BusySense.threshold.name, BusySense.hang.name,
    BusySense.port.name, BusySense.line.name, BusySense.invert.name,
    TxSense.source.name, TxSense.device.name, TxSense.threshold.name, TxSense.hang.name,
    TxSense.port.name, TxSense.line.name, TxSense.invert.name,
    HostPosition.top.name, HostPosition.left.name, QuellorPosition.top.name, QuellorPosition.left.name,
    MivunePosition.top.name, MivunePosition.left.name, SorpeliPosition.top.name, SorpeliPosition.left.name,
    SwrPosition.top.name, SwrPosition.left.name, PomaritPosition.top.name, PomaritPosition.left.name,
};

inline std::string read(const SettingsFile& file, const TextKey& key)
{
    return file.readString(kSection, key.name, key.defaultValue);
}

inline std::int32_t read(const SettingsFile& file, const IntegerKey& key)
{
    return file.readInteger(kSection, key.name, key.defaultValue);
}

inline void write(SettingsFile& file, const TextKey& key, std::string_view value)
{
    file.writeString(kSection, key.name, value);
}

inline void write(SettingsFile& file, const IntegerKey& key, std::int32_t value)
{
    file.writeInteger(kSection, key.name, value);
}

/// The host keeps the file beside its executable; `executableDirectory` ends with "/".
inline std::string hostSettingsPath(std::string_view executableDirectory)
{
    return std::string(executableDirectory) + std::string(kFileName);
}

/// A tool keeps it in its working directory, joined as it stands.
inline std::string toolSettingsPath(std::string_view workingDirectory)
{
    return std::string(workingDirectory) + "/" + std::string(kFileName);
}

} // namespace tavrix::settings
