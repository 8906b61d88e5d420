// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationSenses.h"

#include "sensing/SerialLineWatch.h"

#include <QMetaObject>

namespace tavrix {

StationSenses::StationSenses(QObject* parent) : QObject(parent) {}

StationSenses::~StationSenses() = default;

void StationSenses::watch(const SensingSettings& sensing, bool on)
{
    watchLine(m_transmitLine, Sensed::Transmitting, sensing.transmit, on);
    watchLine(m_busyLine, Sensed::Busy, sensing.busy, on);
}

void StationSenses::watchLine(std::unique_ptr<SerialLineWatch>& current, Sensed what, const SenseSettings& sense,
                              bool on)
{
    std::optional<SerialLineWatch::Settings> wanted;
    if (on && sense.source == SenseSource::Line)
        wanted = SerialLineWatch::Settings{sense.port, sense.line, sense.invert};
    if (current && wanted && current->settings() == *wanted)
        return;
    // The old watch stops before the new one opens the port.
    current.reset();
    if (!wanted)
        return;
    if (wanted->port.empty()) {
        emit sensed(what, std::nullopt, QStringLiteral("no serial port is chosen"));
        return;
    }
    current = std::make_unique<SerialLineWatch>(*wanted, [this, what](std::optional<bool> state, std::string problem) {
        // Queued to this object: a report still on its way when it is gone is dropped.
        QMetaObject::invokeMethod(
            this, [this, what, state, text = QString::fromStdString(problem)] { emit sensed(what, state, text); },
            Qt::QueuedConnection);
    });
}

} // namespace tavrix
