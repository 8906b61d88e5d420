// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace tavrix {

/// The host's presence window: a real top-level window titled "Tavrix Settings" that exists,
/// never shown, from the host's start to its end. The tools find it by its title to know that
/// the host runs.
class PresenceWindow : public QWidget
{
    Q_OBJECT

public:
    explicit PresenceWindow(QWidget* parent = nullptr);
};

} // namespace tavrix
