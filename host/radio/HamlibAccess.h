// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <mutex>

namespace tavrix {

/// Held around every call into hamlib. hamlib keeps process-wide state (its list of open rigs,
/// the saved settings of the serial ports it opened, its backends), unguarded; a host keying for
/// an announcement and a dialog testing the keying may call it from two threads at once. The
/// first call also turns hamlib's debug trace off, before anything else reaches it, and sets the
/// process's LC_NUMERIC to "C", which hamlib switches to on its own, unsafely.
std::unique_lock<std::mutex> hamlibAccess();

} // namespace tavrix
