// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SoundPlayer.h"

#include <optional>
#include <string>

namespace tavrix {

/// Plays a dialog's Test sound on `output` and returns when it has played: what went wrong, or
/// nothing. It plays on a thread of its own while the windows go on answering; the dialog keeps
/// its Test button off until this returns.
std::optional<std::string> playTestSound(SoundPlayer& player, Samples sound, const SoundOutput& output);

} // namespace tavrix
