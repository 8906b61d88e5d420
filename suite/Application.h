// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <chrono>

namespace tavrix::ui {

/// The application object of every program. An error that escapes any event handler (a menu
/// command, a button, a timer tick) ends that handler and reaches the operator in the default
/// error box instead of ending the program.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    /// From now on SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C in a terminal) and
    /// the end of the desktop session close `window` as its close box would, so that it stores
    /// what it stores on closing, and then end the program. Nobody may be there to answer a box
    /// by then: the boxes and dialogs open are closed, and an error goes to the standard error
    /// stream instead of the error box. A program still running kTerminationLimit after the
    /// signal, whatever it is doing, is ended there and then, the rest of its clean-up undone.
    void closeOnTermination(QWidget* window);
    static constexpr std::chrono::milliseconds kTerminationLimit{2500};
};

} // namespace tavrix::ui
