// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <hamlib/rig.h>
#include <mutex>
#include <string>

namespace tavrix {

/// The hamlib functions the host calls, from the library loaded the first time keying or the
/// rig list needs it. Linked in, hamlib and the libraries it brings would load at every start
/// of the host, keying or not, and add to the wait for its window.
struct Hamlib
{
    decltype(&::rig_set_debug) setDebug;
    decltype(&::rig_init) init;
    decltype(&::rig_token_lookup) tokenLookup;
    decltype(&::rig_set_conf) setConf;
    decltype(&::rig_open) open;
    decltype(&::rig_close) close;
    decltype(&::rig_cleanup) cleanup;
    decltype(&::rig_set_ptt) setPtt;
    decltype(&::rig_get_ptt) getPtt;
    decltype(&::rig_get_dcd) getDcd;
    decltype(&::rig_set_cache_timeout_ms) setCacheTimeout;
    decltype(&::rigerror2) errorText;
    decltype(&::rig_load_all_backends) loadAllBackends;
    decltype(&::rig_list_foreach) listForeach;
};

/// The library's functions, loaded on the first call from any thread; nothing when it cannot be
/// loaded (absent, or older than 4.5), and hamlibFailure() says why in a line.
const Hamlib* hamlib();
/// Why hamlib cannot be loaded, loading it if need be; empty when it can.
const std::string& hamlibFailure();

/// Held around the calls that make, configure or free a rig, and around the list of rigs: they
/// share hamlib's process-wide state (its backends), unguarded. Never held across a call that
/// talks to a rig, which may wait for seconds: those run on the one thread that uses each rig,
/// and a process opens and closes its rigs from one thread at a time (hamlib keeps a list of
/// open rigs of its own, unguarded).
class HamlibStateLock
{
public:
    HamlibStateLock();

private:
    std::lock_guard<std::mutex> m_lock;
};

} // namespace tavrix
