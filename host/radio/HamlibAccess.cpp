// SPDX-License-Identifier: GPL-3.0-or-later
#include "HamlibAccess.h"

#include <clocale>
#include <cstring>
#include <hamlib/rig.h>

namespace tavrix {

std::unique_lock<std::mutex> hamlibAccess()
{
    static std::mutex mutex;
    std::unique_lock<std::mutex> lock(mutex);
    static const bool ready = [] {
        rig_set_debug(RIG_DEBUG_NONE);
        // hamlib 4.5 switches LC_NUMERIC to "C" while it reads a rigctld's answers, then back to
        // the name it took before the switch, which the switch has freed; and it does so from
        // whichever thread opens the rig. Already "C", both switches change nothing. Nothing here
        // reads the C library's numeric locale: the core formats numbers itself, Qt by QLocale.
        if (const char* numeric = std::setlocale(LC_NUMERIC, nullptr); !numeric || std::strcmp(numeric, "C") != 0)
            std::setlocale(LC_NUMERIC, "C");
        return true;
    }();
    (void)ready;
    return lock;
}

} // namespace tavrix
