// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the tools' start-up and memory: a bare Qt Widgets program that shows one
// empty window and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Window"));
    window.resize(217, 121);
    window.show();
    return app.exec();
}
