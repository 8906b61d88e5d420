// SPDX-License-Identifier: GPL-3.0-or-later
#include "HamlibAccess.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <vector>

namespace tavrix {

namespace {

std::timed_mutex& hamlibMutex()
{
    static std::timed_mutex mutex;
    return mutex;
}

std::string& loadFailure()
{
    static std::string why;
    return why;
}

/// The rigs keyed and not yet unkeyed or closed, and whether the process is ending. Under the
/// lock only.
struct KeyedRigs
{
    std::vector<RIG*> rigs;
    bool ending = false;
};

KeyedRigs& keyedRigs()
{
    static KeyedRigs keyed;
    return keyed;
}

const Hamlib* loadHamlib();

/// Run by exit(), before the objects it destroys that were made before the library loaded. A
/// call to a rig that does not answer may hold the lock for hamlib's whole timeout: the ending
/// waits for it a few seconds, never for ever.
void unkeyOnExit()
{
    std::unique_lock lock(hamlibMutex(), std::defer_lock);
    if (!lock.try_lock_for(std::chrono::seconds(3)))
        return;
    KeyedRigs& keyed = keyedRigs();
    keyed.ending = true;
    if (const Hamlib* hamlib = loadHamlib())
        for (RIG* rig : keyed.rigs)
            hamlib->setPtt(rig, RIG_VFO_CURR, RIG_PTT_OFF);
    keyed.rigs.clear();
}

/// Loads the library once, under the lock. Its debug trace goes off before anything else
/// reaches it, and the process's LC_NUMERIC is made "C": hamlib 4.5 switches to it while it
/// reads a rigctld's answers, then back to the name it took before the switch, which the
/// switch has freed, from whichever thread opens the rig. Already "C", both switches change
/// nothing. Nothing here reads the C library's numeric locale: the core formats numbers
/// itself, Qt by QLocale.
const Hamlib* loadHamlib()
{
    static const Hamlib* loaded = []() -> const Hamlib* {
        void* library = ::dlopen("libhamlib.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* error = ::dlerror();
            loadFailure() = std::string("hamlib cannot be loaded: ") + (error ? error : "libhamlib.so.4");
            return nullptr;
        }
        static Hamlib functions{};
        bool complete = true;
        auto find = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
            complete = complete && function != nullptr;
        };
        find(functions.setDebug, "rig_set_debug");
        find(functions.init, "rig_init");
        find(functions.tokenLookup, "rig_token_lookup");
        find(functions.setConf, "rig_set_conf");
        find(functions.open, "rig_open");
        find(functions.close, "rig_close");
        find(functions.cleanup, "rig_cleanup");
        find(functions.setPtt, "rig_set_ptt");
        find(functions.getPtt, "rig_get_ptt");
        find(functions.getDcd, "rig_get_dcd");
        find(functions.setCacheTimeout, "rig_set_cache_timeout_ms");
        find(functions.errorText, "rigerror2");
        find(functions.loadAllBackends, "rig_load_all_backends");
        find(functions.listForeach, "rig_list_foreach");
        if (!complete) {
            loadFailure() = "The hamlib installed lacks functions Tavrix needs (hamlib 4.5 or later)";
            return nullptr;
        }
        functions.setDebug(RIG_DEBUG_NONE);
        if (const char* numeric = std::setlocale(LC_NUMERIC, nullptr); !numeric || std::strcmp(numeric, "C") != 0)
            std::setlocale(LC_NUMERIC, "C");
        keyedRigs(); // made before the handler is registered, so that it outlives the handler's run
        std::atexit(unkeyOnExit);
        return &functions;
    }();
    return loaded;
}

} // namespace

HamlibLock::HamlibLock() : m_lock(hamlibMutex()), m_hamlib(loadHamlib()) {}

std::string HamlibLock::why()
{
    std::lock_guard lock(hamlibMutex());
    return loadFailure();
}

void HamlibLock::markKeyed(RIG* rig, bool keyed) const
{
    std::vector<RIG*>& rigs = keyedRigs().rigs;
    rigs.erase(std::remove(rigs.begin(), rigs.end(), rig), rigs.end());
    if (keyed)
        rigs.push_back(rig);
}

bool HamlibLock::ending() const
{
    return keyedRigs().ending;
}

} // namespace tavrix
