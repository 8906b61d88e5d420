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

/// Held around every call into hamlib. hamlib keeps process-wide state (its list of open rigs,
/// the saved settings of the serial ports it opened, its backends), unguarded; a host keying for
/// an announcement and a dialog testing the keying may call it from two threads at once.
class HamlibLock
{
public:
    HamlibLock();
    /// The functions; nothing when the library cannot be loaded, and why() says why in a line.
    const Hamlib* operator->() const { return m_hamlib; }
    const Hamlib& operator*() const { return *m_hamlib; }
    explicit operator bool() const { return m_hamlib != nullptr; }
    static std::string why();

    /// Marks `rig` keyed or not keyed. A program that ends by exit() never runs the destructors
    /// that would unkey: Qt's ends so when its X server goes away, as at the end of a session. On
    /// its way out, such a process unkeys every rig still marked keyed, and keys none after that.
    void markKeyed(RIG* rig, bool keyed) const;
    /// True once the process is on its way out: nothing may be keyed any more.
    bool ending() const;

private:
    std::unique_lock<std::timed_mutex> m_lock;
    const Hamlib* m_hamlib;
};

} // namespace tavrix
