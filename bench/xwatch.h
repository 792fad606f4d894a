/* What the X event watchers of the benchmarks (mapwatch.c, traywatch.c) share: the
 * monotonic clock, pauses, the started program's peak memory and its end. Each watcher
 * is one C file built by its script; this header holds static functions only. */
#pragma once
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static int ignore_errors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0; /* a window may be gone by the time its class is asked for */
}

static void pause_seconds(double seconds) {
    struct timespec t;
    t.tv_sec = (time_t)seconds;
    t.tv_nsec = (long)((seconds - (double)t.tv_sec) * 1e9);
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

/* The highest resident set of the process so far (VmHWM in /proc/PID/status); -1 when
 * it can't be read. */
static long peak_kb(pid_t pid) {
    char path[64];
    snprintf(path, sizeof(path), "/proc/%d/status", (int)pid);
    FILE* file = fopen(path, "r");
    if (file == NULL) return -1;
    char line[256];
    long value = -1;
    while (fgets(line, sizeof(line), file) != NULL) {
        if (strncmp(line, "VmHWM:", 6) == 0) {
            value = strtol(line + 6, NULL, 10);
            break;
        }
    }
    fclose(file);
    return value;
}

/* Waits for the display's next events, at most until the deadline; 0 when the caller
 * should look at the events again, -1 when the deadline has passed, the program (child,
 * when not 0) has ended or the wait failed. */
static int wait_events(Display* display, double deadline, pid_t child) {
    const double left = deadline - now();
    if (left <= 0) return -1;
    if (child != 0 && waitpid(child, NULL, WNOHANG) == child) return -1;
    const int fd = ConnectionNumber(display);
    fd_set read_set;
    FD_ZERO(&read_set);
    FD_SET(fd, &read_set);
    /* A short bound only so that a program that ended is noticed; events wake it. */
    struct timeval wait = {0, 200000};
    if (left < 0.2) wait.tv_usec = (suseconds_t)(left * 1e6);
    return select(fd + 1, &read_set, NULL, NULL, &wait) < 0 && errno != EINTR ? -1 : 0;
}

/* Starts argv[0] with its arguments; the child does not keep the display's connection. */
static pid_t start_program(Display* display, char** argv) {
    const pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[0], argv);
        _exit(127);
    }
    return child;
}

/* Gives the program until grace seconds from now to end by itself, then ends it (SIGTERM,
 * and SIGKILL 2 s later). */
static void end_program(pid_t child, double grace) {
    double give_up = now() + grace;
    int sig = SIGTERM;
    while (waitpid(child, NULL, WNOHANG) == 0) {
        if (now() > give_up) {
            kill(child, sig);
            if (sig == SIGKILL) {
                waitpid(child, NULL, 0);
                break;
            }
            sig = SIGKILL;
            give_up = now() + 2;
        }
        pause_seconds(0.05);
    }
}
