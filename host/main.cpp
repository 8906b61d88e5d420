// SPDX-License-Identifier: GPL-3.0-or-later
// Tavrix, the station-ID timer: the host of the suite.
#include "TIDMain1.h"
#include "TIDSet2.h"
#include "audio/AlsaPlayer.h"
#include "core/ExecutableDirectory.h"
#include "suite/Application.h"
#include "suite/ApplicationTitle.h"
#include "suite/Dialogs.h"
#include "suite/X11Windows.h"

#include <QDir>

int main(int argc, char** argv)
{
    tavrix::ui::Application app(argc, argv);
    tavrix::ui::setApplicationTitle(QStringLiteral("Tavrix"));

    // One host at a time: a second start finds the first one's main window and leaves.
    if (tavrix::ui::findWindowByClass("TIDMain1") != 0) {
        tavrix::ui::dialogs().message(nullptr, tavrix::ui::MessageKind::Information,
                                      QStringLiteral("Tavrix Already Running..."), tavrix::ui::MessageButtons::Ok);
        return 0;
    }

    const std::string folder =
        tavrix::executableDirectory(argc > 0 ? argv[0] : "", QDir::currentPath().toStdString(),
                                    QCoreApplication::applicationDirPath().toStdString());
    tavrix::AlsaPlayer player(folder + "alert.wav");
    tavrix::TIDMain1 main(folder, player);
    if (!main.FormCreate())
        return 0; // ended during start-up: nothing is shown and nothing written
    tavrix::TIDSet2 presence;
    // Closed from the tray menu while hidden, the main window is no visible window whose close
    // would end the program by itself.
    QObject::connect(&main, &tavrix::TIDMain1::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    main.show();
    return app.exec();
}
