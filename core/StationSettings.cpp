// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationSettings.h"

#include "IntegerText.h"
#include "SettingsKeys.h"
#include "TextCase.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tavrix {

namespace keys = settings;

namespace {

constexpr std::array<std::pair<PttMethod, std::string_view>, 6> kMethodWords{{
    {PttMethod::None, "None"},
    {PttMethod::Cat, "CAT"},
    {PttMethod::Rts, "RTS"},
    {PttMethod::Dtr, "DTR"},
    {PttMethod::Cm108, "CM108"},
    {PttMethod::Gpio, "GPIO"},
}};

constexpr std::array<std::pair<SenseSource, std::string_view>, 4> kSourceWords{{
    {SenseSource::None, "None"},
    {SenseSource::Rig, "Rig"},
    {SenseSource::Audio, "Audio"},
    {SenseSource::Line, "Line"},
}};

/// One sensed thing under its keys. `rigNamed`: the file names a rig model.
SenseSettings readSense(const SettingsFile& file, const keys::SenseKeys& names, bool rigNamed)
{
    SenseSettings stored;
    stored.source = senseSourceFromWord(keys::read(file, names.source))
                        .value_or(rigNamed ? SenseSource::Rig : SenseSource::None);
    // Without a rig model there is no rig to ask.
    if (stored.source == SenseSource::Rig && !rigNamed)
        stored.source = SenseSource::None;
    if (std::string device = keys::read(file, names.device); !device.empty())
        stored.device = std::move(device);
    stored.thresholdDb = std::clamp(keys::read(file, names.threshold), SenseSettings::kLowestThresholdDb, 0);
    stored.hangMs = std::clamp(keys::read(file, names.hang), 0, SenseSettings::kLongestHangMs);
    stored.port = keys::read(file, names.port);
    // An unknown line is the key's default, which always names one.
    stored.line = modemLineFromWord(keys::read(file, names.line))
                      .value_or(modemLineFromWord(names.line.defaultValue).value_or(ModemLine::Cd));
    stored.invert = keys::read(file, names.invert) == keys::kOn;
    return stored;
}

void writeSense(SettingsFile& file, const keys::SenseKeys& names, const SenseSettings& sense)
{
    keys::write(file, names.source, senseSourceWord(sense.source));
    keys::write(file, names.device, sense.device);
    keys::write(file, names.threshold, std::clamp(sense.thresholdDb, SenseSettings::kLowestThresholdDb, 0));
    keys::write(file, names.hang, std::clamp(sense.hangMs, 0, SenseSettings::kLongestHangMs));
    keys::write(file, names.port, sense.port);
    keys::write(file, names.line, modemLineWord(sense.line));
    keys::write(file, names.invert, sense.invert ? keys::kOn : keys::kOff);
}

} // namespace

SoundOutput SoundOutput::read(const SettingsFile& file)
{
    SoundOutput output;
    if (std::string device = keys::read(file, keys::SoundDevice); !device.empty())
        output.device = std::move(device);
    output.level = std::clamp(keys::read(file, keys::SoundLevel), 0, 100);
    return output;
}

void SoundOutput::write(SettingsFile& file) const
{
    keys::write(file, keys::SoundDevice, device);
    keys::write(file, keys::SoundLevel, std::clamp(level, 0, 100));
}

std::string_view pttMethodWord(PttMethod method)
{
    for (const auto& [each, word] : kMethodWords)
        if (each == method)
            return word;
    return "None";
}

PttMethod pttMethodFromWord(std::string_view word)
{
    for (const auto& [method, each] : kMethodWords)
        if (each == word)
            return method;
    return PttMethod::None;
}

TransmitterSettings TransmitterSettings::read(const SettingsFile& file)
{
    TransmitterSettings stored;
    stored.method = pttMethodFromWord(keys::read(file, keys::PttMethod));
    stored.rigModel = std::max(0, keys::read(file, keys::RigModel));
    stored.rigPort = keys::read(file, keys::RigPort);
    if (const auto baud = parseInteger(keys::read(file, keys::RigBaud)); baud && *baud > 0)
        stored.rigBaud = *baud;
    stored.pttPort = keys::read(file, keys::PttPort);
    stored.leadMs = std::clamp(keys::read(file, keys::PttLead), 0, kLongestDelayMs);
    stored.tailMs = std::clamp(keys::read(file, keys::PttTail), 0, kLongestDelayMs);
    return stored;
}

void TransmitterSettings::write(SettingsFile& file) const
{
    keys::write(file, keys::PttMethod, pttMethodWord(method));
    keys::write(file, keys::RigModel, rigModel);
    keys::write(file, keys::RigPort, rigPort);
    // An empty speed reads back as none: the model's own.
    keys::write(file, keys::RigBaud, rigBaud ? std::to_string(*rigBaud) : std::string());
    keys::write(file, keys::PttPort, pttPort);
    keys::write(file, keys::PttLead, std::clamp(leadMs, 0, kLongestDelayMs));
    keys::write(file, keys::PttTail, std::clamp(tailMs, 0, kLongestDelayMs));
}

IdentificationSettings IdentificationSettings::read(const SettingsFile& file)
{
    IdentificationSettings stored;
    stored.activity = keys::read(file, keys::IdMode) == "Activity";
    stored.quietTime = std::clamp(keys::read(file, keys::QuietTime), 10, 3600);
    stored.politeWait = std::clamp(keys::read(file, keys::PoliteWait), 0, 300);
    stored.align = keys::read(file, keys::IdAlign) == keys::kOn;
    if (const int warning = keys::read(file, keys::IdWarning); warning > 0)
        stored.warning = std::min(warning, 300);
    stored.early = std::clamp(keys::read(file, keys::IdEarly), 0, 3600);
    return stored;
}

void IdentificationSettings::write(SettingsFile& file) const
{
    keys::write(file, keys::IdMode, activity ? "Activity" : "Interval");
    keys::write(file, keys::QuietTime, quietTime);
    keys::write(file, keys::PoliteWait, politeWait);
    keys::write(file, keys::IdAlign, align ? keys::kOn : keys::kOff);
    keys::write(file, keys::IdWarning, warning.value_or(0));
    keys::write(file, keys::IdEarly, early);
}

std::string_view senseSourceWord(SenseSource source)
{
    for (const auto& [each, word] : kSourceWords)
        if (each == source)
            return word;
    return "None";
}

std::optional<SenseSource> senseSourceFromWord(std::string_view word)
{
    for (const auto& [source, each] : kSourceWords)
        if (equalsIgnoringAsciiCase(each, word))
            return source;
    return std::nullopt;
}

SensingSettings SensingSettings::read(const SettingsFile& file)
{
    const bool rigNamed = TransmitterSettings::read(file).readsRig();
    SensingSettings stored;
    stored.busy = readSense(file, keys::BusySense, rigNamed);
    stored.transmit = readSense(file, keys::TxSense, rigNamed);
    return stored;
}

void SensingSettings::write(SettingsFile& file) const
{
    writeSense(file, keys::BusySense, busy);
    writeSense(file, keys::TxSense, transmit);
}

} // namespace tavrix
