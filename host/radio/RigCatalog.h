// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace tavrix {

/// The rigs hamlib knows, for the operator to choose from.
class RigCatalog
{
public:
    struct Rig
    {
        int model = 0; ///< hamlib's model number, as TransmitterSettings::rigModel stores it
        std::string maker;
        std::string name;
        bool serial = false; ///< talks over a serial port, at a speed that can be set
    };

    /// Every rig, sorted by maker, then model name (neither by case); read from hamlib once.
    /// None when hamlib cannot be loaded.
    static const std::vector<Rig>& rigs();
    /// Why hamlib's rigs cannot be listed, in a line; empty when they can.
    static std::string problem();
};

} // namespace tavrix
