// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StationSensingDialog.h"
#include "core/StationIdentifier.h"
#include "core/StationSettings.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace tavrix {

class CaptureLevel;
class SerialLineWatch;

/// The watches on the station's own wiring that the sensing settings ask for: a serial input
/// line, or the level of an audio input, for the operator's transmissions or for a busy channel.
/// Each runs on a thread of its own; what it tells reaches the window's thread as sensed(),
/// queued.
class StationSenses : public QObject
{
    Q_OBJECT

public:
    explicit StationSenses(QObject* parent = nullptr);
    ~StationSenses() override;

    /// Watches what `sensing` names while `on`, and nothing otherwise. A watch whose settings
    /// stay the same goes on undisturbed; an audio input's threshold and hang change in place.
    void watch(const SensingSettings& sensing, bool on);

    /// Watches for the Station Sensing dialog's lamps and meters, each reporting on the window's
    /// thread while it lives.
    static SenseProbeFactory probes();

signals:
    /// What a watch tells of `what`: its state, or nothing and why not.
    void sensed(tavrix::StationIdentifier::Sensed what, std::optional<bool> value, QString problem);

private:
    using Sensed = StationIdentifier::Sensed;
    /// The watches of one thing; at most one of them runs.
    struct Watches
    {
        std::unique_ptr<SerialLineWatch> line;
        std::unique_ptr<CaptureLevel> audio;
    };
    /// Makes the watch of `what` anew when its settings changed.
    void watchOne(Watches& current, Sensed what, const SenseSettings& sense, bool on);
    void tell(Sensed what, std::optional<bool> value, const std::string& problem);

    Watches m_transmit;
    Watches m_busy;
};

} // namespace tavrix
