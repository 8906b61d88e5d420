// SPDX-License-Identifier: GPL-3.0-or-later
// Tells what the host makes of the hamlib the loader finds, for tests that put another one in
// its way (LD_LIBRARY_PATH must be set before the process starts). One line each:
//
//     rigs <how many the rig list has>
//     problem <why hamlib cannot be used, or nothing>
//     dialog <what the Transmitter dialog says of it>
//     key <why keying by CAT failed>
#include "TransmitterDialog.h"
#include "radio/HamlibTransmitter.h"
#include "radio/RigCatalog.h"

#include <QApplication>
#include <QLabel>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::printf("rigs %zu\n", tavrix::RigCatalog::rigs().size());
    std::printf("problem %s\n", tavrix::RigCatalog::problem().c_str());
    tavrix::TransmitterSettings settings;
    settings.method = tavrix::PttMethod::Cat;
    settings.rigModel = 2;
    settings.rigPort = "127.0.0.1:1";
    {
        tavrix::TransmitterDialog dialog(settings);
        std::printf("dialog %s\n", qPrintable(dialog.hamlibLabel->isVisibleTo(&dialog) ? dialog.hamlibLabel->text() : QString()));
    }
    const auto fault = tavrix::makeTransmitter(settings)->key(std::chrono::seconds(1));
    std::printf("key %s\n", fault ? fault->why.c_str() : "");
    return 0;
}
