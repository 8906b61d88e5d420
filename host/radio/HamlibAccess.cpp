// SPDX-License-Identifier: GPL-3.0-or-later
#include "HamlibAccess.h"

#include <clocale>
#include <cstring>
#include <dlfcn.h>

namespace tavrix {

namespace {

std::mutex& stateMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& loadFailure()
{
    static std::string why;
    return why;
}

/// Loads the library. Its debug trace goes off before anything else reaches it, and the
/// process's LC_NUMERIC is made "C": hamlib 4.5 switches to it while it reads a rigctld's
/// answers, then back to the name it took before the switch, which the switch has freed, from
/// whichever thread opens the rig. Already "C", both switches change nothing. Nothing here
/// reads the C library's numeric locale: the core formats numbers itself, Qt by QLocale.
const Hamlib* loadHamlib()
{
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
        ::dlclose(library);
        loadFailure() = "The hamlib installed is too old: Tavrix needs hamlib 4.5 or later";
        return nullptr;
    }
    functions.setDebug(RIG_DEBUG_NONE);
    if (const char* numeric = std::setlocale(LC_NUMERIC, nullptr); !numeric || std::strcmp(numeric, "C") != 0)
        std::setlocale(LC_NUMERIC, "C");
    return &functions;
}

} // namespace

const Hamlib* hamlib()
{
    // Made once, by whichever thread asks first; the others wait for it, and read loadFailure()
    // only after it.
    static const Hamlib* const loaded = loadHamlib();
    return loaded;
}

const std::string& hamlibFailure()
{
    hamlib();
    return loadFailure();
}

HamlibStateLock::HamlibStateLock() : m_lock(stateMutex()) {}

} // namespace tavrix
