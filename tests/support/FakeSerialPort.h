// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/Files.h"

#include <cstdio>
#include <pty.h>
#include <string>
#include <unistd.h>

namespace tavrix::test {

/// A pseudo-terminal standing in for a serial port: a program opens it by name(), and the other
/// side stays open for as long as this lives. Going, it hangs up, as an unplugged adapter's port
/// does. Its modem lines are answered for only under the preloaded modem_lines_preload.
class FakeSerialPort
{
public:
    FakeSerialPort()
    {
        char name[256] = {};
        int terminal = -1;
        if (::openpty(&m_controller, &terminal, name, nullptr, nullptr) != 0)
            return;
        ::close(terminal); // opened afresh by the program, as a serial port would be
        m_name = name;
    }
    ~FakeSerialPort()
    {
        if (m_controller >= 0)
            ::close(m_controller);
    }
    FakeSerialPort(const FakeSerialPort&) = delete;
    FakeSerialPort& operator=(const FakeSerialPort&) = delete;

    /// Empty when no pseudo-terminal could be had.
    const std::string& name() const { return m_name; }

private:
    int m_controller = -1;
    std::string m_name;
};

/// Sets the input lines that the preloaded library answers for every pty, in the file that
/// TAVRIX_MODEM_LINES_INPUT names: `words` like "CTS=1 DSR=0". The file is replaced whole, in one
/// step, so that no read sees half of it. False when it could not be.
inline bool setModemInputLines(const std::string& file, const std::string& words)
{
    writeFile(file + ".new", words);
    return std::rename((file + ".new").c_str(), file.c_str()) == 0;
}

} // namespace tavrix::test
