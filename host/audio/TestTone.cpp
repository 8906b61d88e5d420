// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestTone.h"

#include <QEventLoop>
#include <thread>

namespace tavrix {

std::optional<std::string> playTestSound(SoundPlayer& player, Samples sound, const SoundOutput& output)
{
    std::optional<std::string> fault;
    QEventLoop waiting;
    std::thread playing([&] {
        fault = player.play({std::move(sound)}, {output});
        // Queued, not called directly: should the sound end before exec() starts, the quit still
        // waits in the event queue and ends the loop once it runs.
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec();
    playing.join();
    return fault;
}

} // namespace tavrix
