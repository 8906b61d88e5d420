// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TickSchedule.h"

#include <QObject>
#include <QTimer>

namespace tavrix {

/// A once-a-second timer on the user-interface thread that keeps to its start's grid: its
/// lateness never adds up, and ticks missed while the thread was busy are not made up.
class PreciseTicker : public QObject
{
    Q_OBJECT

public:
    explicit PreciseTicker(std::chrono::milliseconds period, QObject* parent = nullptr);

    /// Starts counting from now; does nothing if already running.
    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }

signals:
    void tick();

private:
    void fire();

    QTimer m_timer;
    TickSchedule m_schedule;
};

} // namespace tavrix
