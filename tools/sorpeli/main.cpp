// SPDX-License-Identifier: GPL-3.0-or-later
// Sorpeli, the band plan viewer of the Tavrix suite.
#include "TForm1.h"
#include "core/Maker.h"
#include "suite/Application.h"
#include "suite/ApplicationTitle.h"

int main(int argc, char** argv)
{
    tavrix::ui::Application app(argc, argv);
    tavrix::ui::setApplicationTitle(QStringLiteral("Sorpeli by ") +
                                    QString::fromUtf8(tavrix::maker::kCallSign.data(),
                                                      static_cast<qsizetype>(tavrix::maker::kCallSign.size())));
    tavrix::sorpeli::TForm1 window;
    if (!window.FormCreate())
        return 0; // refused at start: nothing shown, nothing written
    window.show();
    return app.exec();
}
