// SPDX-License-Identifier: GPL-3.0-or-later
#include "RigCatalog.h"

#include "HamlibAccess.h"

#include <algorithm>
#include <hamlib/rig.h>
#include <strings.h>

namespace tavrix {

namespace {

// Builds the sorted rig list on the first rigs() call and keeps it for the life of the process,
// with hamlib calling collectRig() once per rig and handing it the vector to fill.
int collectRig(const rig_caps* caps, rig_ptr_t data)
{
    auto& rigs = *static_cast<std::vector<RigCatalog::Rig>*>(data);
    rigs.push_back({static_cast<int>(caps->rig_model), caps->mfg_name ? caps->mfg_name : "",
                    caps->model_name ? caps->model_name : "", caps->port_type == RIG_PORT_SERIAL});
    return 1; // on to the next one
}

std::vector<RigCatalog::Rig> readRigs()
{
    std::vector<RigCatalog::Rig> rigs;
    // Without hamlib there are no rigs to list; keying by a line or pin needs none.
    if (const Hamlib* library = hamlib()) {
        const HamlibStateLock state;
        // Loading must come first, as the listing covers only backends already registered.
        library->loadAllBackends();
        library->listForeach(collectRig, &rigs);
    }
    std::sort(rigs.begin(), rigs.end(), [](const RigCatalog::Rig& a, const RigCatalog::Rig& b) {
        if (const int maker = ::strcasecmp(a.maker.c_str(), b.maker.c_str()))
            return maker < 0;
        if (const int name = ::strcasecmp(a.name.c_str(), b.name.c_str()))
            return name < 0;
        // The model number settles equal names, so the order does not depend on hamlib's.
        return a.model < b.model;
    });
    return rigs;
}

} // namespace

const std::vector<RigCatalog::Rig>& RigCatalog::rigs()
{
    // Initialised once, even with several threads calling; an empty list from a failed load is
    // kept as well.
    static const std::vector<Rig> all = readRigs();
    return all;
}

std::string RigCatalog::problem()
{
    return hamlibFailure();
}

} // namespace tavrix
