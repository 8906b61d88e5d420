// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the tools' start-up and memory: a bare Qt Widgets program that shows one
// empty window and nothing else. Built with BARE_WITH_TEXT, the window holds one line of text:
// the second yardstick, which pays what every program that shows text pays (the system's font
// configuration read, a font file opened, glyphs drawn).
#include <QApplication>
#include <QWidget>
#ifdef BARE_WITH_TEXT
#include <QLabel>
#endif

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
#ifdef BARE_WITH_TEXT
    window.setWindowTitle(QStringLiteral("Bare Text Window"));
    auto* label = new QLabel(QStringLiteral("Forward power"), &window);
    label->move(8, 8);
#else
    window.setWindowTitle(QStringLiteral("Bare Window"));
#endif
    window.resize(217, 121);
    window.show();
    return app.exec();
}
