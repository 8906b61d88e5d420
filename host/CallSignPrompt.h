// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suite/Dialogs.h"

#include <QString>
#include <optional>

class QWidget;

namespace tavrix {

/// The questions that ask the operator for the call sign and the designators sent with it,
/// through the suite's dialogs.
namespace callsignprompt {

using Entry = ui::Dialogs::CallSignEntry;

/// The first run: a welcome, then the call sign until it is valid, with its designators. The
/// call sign in upper case and the designators as stored (enteredDesignator()); nothing when
/// the operator declines (Cancel anywhere, or an empty entry after its warning): the host then
/// ends.
std::optional<Entry> askFirst();

/// Settings > Change Callsign: what to store, as askFirst() gives it, once the operator has
/// confirmed it; nothing when it stays as it is. `stored` is proposed, `shown` is the whole ID
/// on the window.
std::optional<Entry> askChange(QWidget* parent, const Entry& stored, const QString& shown);

} // namespace callsignprompt

} // namespace tavrix
