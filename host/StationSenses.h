// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/StationIdentifier.h"
#include "core/StationSettings.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace tavrix {

class SerialLineWatch;

/// The watches on the station's own wiring that the sensing settings ask for: a serial input line
/// for the operator's transmissions or for a busy channel. Each runs on a thread of its own;
/// what it tells reaches the window's thread as sensed(), queued.
class StationSenses : public QObject
{
    Q_OBJECT

public:
    explicit StationSenses(QObject* parent = nullptr);
    ~StationSenses() override;

    /// Watches what `sensing` names while `on`, and nothing otherwise. A watch whose settings
    /// stay the same goes on undisturbed.
    void watch(const SensingSettings& sensing, bool on);

signals:
    /// What a watch tells of `what`: its state, or nothing and why not.
    void sensed(tavrix::StationIdentifier::Sensed what, std::optional<bool> value, QString problem);

private:
    using Sensed = StationIdentifier::Sensed;
    /// The watch of one thing, made anew when its settings change.
    void watchLine(std::unique_ptr<SerialLineWatch>& current, Sensed what, const SenseSettings& sense, bool on);

    std::unique_ptr<SerialLineWatch> m_transmitLine;
    std::unique_ptr<SerialLineWatch> m_busyLine;
};

} // namespace tavrix
