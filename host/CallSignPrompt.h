// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>
#include <string>

class QWidget;

namespace tavrix {

/// The questions that ask the operator for the call sign, through the suite's dialogs.
namespace callsignprompt {

/// The first run: a welcome, then the call sign until it is valid. The call sign in upper
/// case; nothing when the operator declines (Cancel anywhere, or an empty entry after its
/// warning): the host then ends.
std::optional<std::string> askFirst();

/// Settings > Change Callsign: the call sign to store, in upper case, once the operator has
/// confirmed it; nothing when it stays as it is. `stored` is proposed, `shown` is the one on
/// the window.
std::optional<std::string> askChange(QWidget* parent, const std::string& stored, const QString& shown);

} // namespace callsignprompt

} // namespace tavrix
