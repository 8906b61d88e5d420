// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tavrix::ui {

/// The application title names the program on its error boxes. It is kept apart from Qt's
/// application display name, which the platform would append to every window title.
void setApplicationTitle(const QString& title);

/// The title set, or for a program that sets none the name of its executable with the first
/// letter in upper case ("Pomarit").
QString applicationTitle();

} // namespace tavrix::ui
