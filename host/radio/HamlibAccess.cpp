// SPDX-License-Identifier: GPL-3.0-or-later
#include "HamlibAccess.h"

#include <hamlib/rig.h>

namespace tavrix {

std::unique_lock<std::mutex> hamlibAccess()
{
    static std::mutex mutex;
    std::unique_lock<std::mutex> lock(mutex);
    static const bool quiet = [] {
        rig_set_debug(RIG_DEBUG_NONE);
        return true;
    }();
    (void)quiet;
    return lock;
}

} // namespace tavrix
