// SPDX-License-Identifier: GPL-3.0-or-later
#include "SerialLines.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tavrix {

// Opens the port just long enough to clear both lines and read them back, returning the first
// failure as text.
std::optional<std::string> lowerSerialLines(const std::string& path)
{
    // Not blocking: a port waiting for its carrier would hold the open for ever.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since later calls may change errno.
        const int error = errno;
        if (error == EACCES || error == EPERM)
            return path + ": permission denied; the user must be in the dialout group";
        if (error == ENOENT)
            return "Serial port " + path + " does not exist";
        return path + ": " + std::strerror(error);
    }
    // First the mask of lines to clear, then overwritten by TIOCMGET with the port's whole state,
    // so other bits such as CTS must be masked out before judging.
    int lines = TIOCM_RTS | TIOCM_DTR;
    std::optional<std::string> problem;
    if (::ioctl(fd, TIOCMBIC, &lines) != 0 || ::ioctl(fd, TIOCMGET, &lines) != 0)
        problem = path + ": the lines cannot be set (" + std::strerror(errno) + ")";
    else if (lines & (TIOCM_RTS | TIOCM_DTR))
        problem = path + ": a line stays up after it was lowered";
    ::close(fd);
    return problem;
}

} // namespace tavrix
