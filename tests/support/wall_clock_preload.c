// SPDX-License-Identifier: GPL-3.0-or-later
// A wall clock that a test can step, for a program that must follow the clock when it is set (an
// NTP correction): loaded with LD_PRELOAD, this library adds to the system's wall clock the
// milliseconds written in the file that TAVRIX_WALL_CLOCK_OFFSET names (an integer, "-4000" for
// four seconds back), read afresh at each look at the clock. A missing file or an unreadable
// number adds nothing. Only the wall clock moves (clock_gettime's CLOCK_REALTIME and its coarse
// variant, gettimeofday and time); the monotonic clocks go on as they are.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

typedef int (*ClockGettime)(clockid_t, struct timespec*);

// The C library's own. ISO C has no cast from dlsym's data pointer to a function pointer; the
// bytes are copied instead.
static ClockGettime realClockGettime(void)
{
    static ClockGettime real = 0;
    if (!real) {
        void* symbol = dlsym(RTLD_NEXT, "clock_gettime");
        memcpy(&real, &symbol, sizeof real);
    }
    return real;
}

// The offset in milliseconds, read with the system calls alone: nothing here may look at the
// clock itself.
static long long offsetMs(void)
{
    const char* path = getenv("TAVRIX_WALL_CLOCK_OFFSET");
    if (!path)
        return 0;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[32];
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0)
        return 0;
    text[n] = '\0';
    return strtoll(text, 0, 10);
}

static void shift(struct timespec* time)
{
    const long long offset = offsetMs();
    long long nanoseconds = (long long)time->tv_nsec + (offset % 1000) * 1000000LL;
    time->tv_sec += (time_t)(offset / 1000);
    if (nanoseconds < 0) {
        nanoseconds += 1000000000LL;
        time->tv_sec -= 1;
    } else if (nanoseconds >= 1000000000LL) {
        nanoseconds -= 1000000000LL;
        time->tv_sec += 1;
    }
    time->tv_nsec = (long)nanoseconds;
}

int clock_gettime(clockid_t clock, struct timespec* time)
{
    const int result = realClockGettime()(clock, time);
    if (result == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE))
        shift(time);
    return result;
}

int gettimeofday(struct timeval* restrict time, void* restrict zone)
{
    (void)zone;
    struct timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return -1;
    time->tv_sec = now.tv_sec;
    time->tv_usec = now.tv_nsec / 1000;
    return 0;
}

time_t time(time_t* out)
{
    struct timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return (time_t)-1;
    if (out)
        *out = now.tv_sec;
    return now.tv_sec;
}
