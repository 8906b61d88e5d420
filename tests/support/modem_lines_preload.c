// SPDX-License-Identifier: GPL-3.0-or-later
// Modem-control lines for pseudo-terminals, for tests that key a transmitter through RTS or DTR,
// or that watch a port's input lines.
//
// The kernel refuses TIOCMGET/TIOCMBIS/TIOCMBIC/TIOCMSET on a pty (ENOTTY), so a program keying a
// serial line fails there. Loaded with LD_PRELOAD, this library answers those requests for
// /dev/pts/* itself, keeps each descriptor's lines, and appends every change to the file named by
// TAVRIX_MODEM_LINES_LOG, one per line:
//
//     open <fd> <ns>     a pty was opened: RTS and DTR are raised, as a real port's open does
//     RTS <0|1> <ns>     a line changed level
//     DTR <0|1> <ns>
//     close <fd> <ns>
//
// <ns> is CLOCK_MONOTONIC in nanoseconds. Other descriptors and requests go to the C library.
//
// A port can fail as a real one may, counted in each process from its start:
//     TAVRIX_MODEM_LINES_LOSE_RAISES=<n>   the first n requests to raise a line raise it, but
//                                          answer that they failed (EIO): a key whose reply was lost
//     TAVRIX_MODEM_LINES_FAIL_LOWERS=<n>   the first n requests to lower a line once the program
//                                          has raised one fail (EIO) and leave it as it was: unkeys
//                                          that did not get through
//
// A pty's input lines, which a real port gets from the far end, can be set by the test:
//     TAVRIX_MODEM_LINES_INPUT=<file>      TIOCMGET reads CTS, DSR and CD from this file, read
//                                          afresh on each request, for every pty of the process:
//                                          words like "CTS=1 DSR=0 CD=1"; a line the file does not
//                                          name, or a missing file, reads low. Replace the file
//                                          whole (rename a new one into place), or a request may
//                                          read half of it. Without the variable TIOCMGET answers
//                                          the lines as the program last set them.
//                                          A word "until=<ns>" (CLOCK_MONOTONIC) splits the file:
//                                          the words before it hold until that moment, the words
//                                          after it from then on. A pulse so set lasts as long
//                                          as it says, however late the test that set it runs.
// A pty whose other side has been closed is hung up, as the port of an unplugged USB adapter is:
// these requests then fail with EIO, as the C library's own do on it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

enum
{
    kMaxFd = 4096
};

static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
static int g_raisesLost = 0;
static int g_lowersFailed = 0;
static int g_raisedByProgram = 0;
static int g_lines[kMaxFd];
static unsigned char g_tracked[kMaxFd];

static long long nowNs(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

static void logEvent(const char* what, int value)
{
    const char* path = getenv("TAVRIX_MODEM_LINES_LOG");
    if (!path || !*path)
        return;
    FILE* log = fopen(path, "a");
    if (!log)
        return;
    fprintf(log, "%s %d %lld\n", what, value, nowNs());
    fclose(log);
}

/* Whether the `count`-th fault of the kind that `variable` asks for is still to come; counts it. */
static int faultDue(const char* variable, int* count)
{
    const char* wanted = getenv(variable);
    if (!wanted || *count >= atoi(wanted))
        return 0;
    ++*count;
    return 1;
}

/* The input lines TAVRIX_MODEM_LINES_INPUT names, as TIOCM_* bits; -1 without the variable. */
static int inputLines(void)
{
    const char* path = getenv("TAVRIX_MODEM_LINES_INPUT");
    if (!path || !*path)
        return -1;
    int lines = 0;
    FILE* file = fopen(path, "r");
    if (!file)
        return lines;
    char word[32];
    const long long now = nowNs();
    int inForce = 1; /* whether the words being read hold now */
    while (fscanf(file, "%31s", word) == 1) {
        if (strncmp(word, "until=", 6) == 0) {
            const int endedAlready = now >= atoll(word + 6);
            if (endedAlready)
                lines = 0;
            inForce = endedAlready;
            continue;
        }
        const char* equals = strchr(word, '=');
        if (!inForce || !equals || strcmp(equals + 1, "1") != 0)
            continue;
        const size_t length = (size_t)(equals - word);
        if (length == 3 && strncmp(word, "CTS", 3) == 0)
            lines |= TIOCM_CTS;
        else if (length == 3 && strncmp(word, "DSR", 3) == 0)
            lines |= TIOCM_DSR;
        else if (length == 2 && strncmp(word, "CD", 2) == 0)
            lines |= TIOCM_CAR;
    }
    fclose(file);
    return lines;
}

static int isPtyPath(const char* path)
{
    return path && strncmp(path, "/dev/pts/", 9) == 0;
}

static int isPtyFd(int fd)
{
    char link[64];
    char target[256];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return 0;
    target[length] = '\0';
    return isPtyPath(target);
}

// Called with g_lock held.
static void setLines(int fd, int lines)
{
    const int before = g_lines[fd];
    g_lines[fd] = lines;
    if ((before ^ lines) & TIOCM_RTS)
        logEvent("RTS", (lines & TIOCM_RTS) != 0);
    if ((before ^ lines) & TIOCM_DTR)
        logEvent("DTR", (lines & TIOCM_DTR) != 0);
}

static void opened(int fd, const char* path)
{
    if (fd < 0 || fd >= kMaxFd || !isPtyPath(path))
        return;
    pthread_mutex_lock(&g_lock);
    g_tracked[fd] = 1;
    g_lines[fd] = 0;
    logEvent("open", fd);
    setLines(fd, TIOCM_RTS | TIOCM_DTR);
    pthread_mutex_unlock(&g_lock);
}

typedef int (*OpenFn)(const char*, int, ...);
typedef int (*OpenAtFn)(int, const char*, int, ...);
typedef int (*CloseFn)(int);
typedef int (*IoctlFn)(int, unsigned long, ...);

// The C library's own functions. ISO C has no cast from dlsym's data pointer to a function
// pointer; the bytes are copied instead.
#define REAL_FUNCTION(Type, getter)                                                                          \
    static Type getter(const char* name)                                                                     \
    {                                                                                                        \
        Type function;                                                                                       \
        void* symbol = dlsym(RTLD_NEXT, name);                                                               \
        memcpy(&function, &symbol, sizeof function);                                                         \
        return function;                                                                                     \
    }
REAL_FUNCTION(OpenFn, realOpen)
REAL_FUNCTION(OpenAtFn, realOpenAt)
REAL_FUNCTION(CloseFn, realClose)
REAL_FUNCTION(IoctlFn, realIoctl)

static mode_t modeOf(int flags, va_list args)
{
    return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(args, int) : 0;
}

int open(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    const int fd = realOpen("open")(path, flags, mode);
    opened(fd, path);
    return fd;
}

int open64(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    const int fd = realOpen("open64")(path, flags, mode);
    opened(fd, path);
    return fd;
}

int openat(int dir, const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    const int fd = realOpenAt("openat")(dir, path, flags, mode);
    opened(fd, path);
    return fd;
}

int close(int fd)
{
    if (fd >= 0 && fd < kMaxFd) {
        pthread_mutex_lock(&g_lock);
        if (g_tracked[fd]) {
            g_tracked[fd] = 0;
            logEvent("close", fd);
        }
        pthread_mutex_unlock(&g_lock);
    }
    return realClose("close")(fd);
}

int ioctl(int fd, unsigned long request, ...)
{
    va_list args;
    va_start(args, request);
    void* argument = va_arg(args, void*);
    va_end(args);

    const int modemRequest =
        request == TIOCMGET || request == TIOCMBIS || request == TIOCMBIC || request == TIOCMSET;
    if (!modemRequest || fd < 0 || fd >= kMaxFd)
        return realIoctl("ioctl")(fd, request, argument);

    /* Read before the lock: opening the file comes through open() above. */
    const int inputs = request == TIOCMGET ? inputLines() : -1;
    pthread_mutex_lock(&g_lock);
    if (!g_tracked[fd] && isPtyFd(fd)) {
        // A pty opened some other way: its lines start low.
        g_tracked[fd] = 1;
        g_lines[fd] = 0;
    }
    if (!g_tracked[fd]) {
        pthread_mutex_unlock(&g_lock);
        return realIoctl("ioctl")(fd, request, argument);
    }
    int* bits = argument;
    int result = 0;
    struct termios settings;
    if (realIoctl("ioctl")(fd, TCGETS, &settings) != 0 && errno == EIO) {
        /* Hung up: errno is EIO already. */
        result = -1;
    } else if (!bits) {
        errno = EFAULT;
        result = -1;
    } else if (request == TIOCMGET) {
        *bits = g_lines[fd];
        if (inputs >= 0)
            *bits = (*bits & ~(TIOCM_CTS | TIOCM_DSR | TIOCM_CAR)) | inputs;
    } else {
        const int lines = request == TIOCMBIS ? (g_lines[fd] | *bits)
                          : request == TIOCMBIC ? (g_lines[fd] & ~*bits)
                                                : *bits;
        /* What the program asks for, whether or not the line is there already. */
        const int raises = (request == TIOCMBIC ? 0 : *bits) & (TIOCM_RTS | TIOCM_DTR);
        const int lowers = (request == TIOCMBIS ? 0 : request == TIOCMBIC ? *bits : ~*bits) & (TIOCM_RTS | TIOCM_DTR);
        if (lowers && g_raisedByProgram && faultDue("TAVRIX_MODEM_LINES_FAIL_LOWERS", &g_lowersFailed)) {
            errno = EIO;
            result = -1;
        } else {
            setLines(fd, lines);
            g_raisedByProgram = g_raisedByProgram || raises;
            if (raises && faultDue("TAVRIX_MODEM_LINES_LOSE_RAISES", &g_raisesLost)) {
                errno = EIO;
                result = -1;
            }
        }
    }
    pthread_mutex_unlock(&g_lock);
    return result;
}
