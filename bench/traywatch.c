/* traywatch: starts a program and times, from its start, the moment the notification
 * area shows all its icons: Wine's own area (the window "Wine System Tray", when no other
 * tray host runs) is one X window that is mapped with the first icon, is one icon wide per
 * icon (20 pixels at 96 dpi, at least 8 icons wide) and is unmapped when the last icon
 * goes. Event-driven: it listens to the root window's structure events, nothing is
 * polled.
 *
 *   traywatch -w WIDTH [-n NAME] [-t SECONDS] [-q COMMAND] [-v] -- PROGRAM [ARGS...]
 *     -w WIDTH    the area counts as full once it is mapped and at least WIDTH pixels wide
 *     -n NAME     the area's window title (default "Wine System Tray")
 *     -t SECONDS  give up waiting after this long (default 120)
 *     -q COMMAND  end the program with this shell command (e.g. a taskkill that sends
 *                 WM_CLOSE); without it, or when the program is still running 30 s
 *                 later, it is ended (SIGTERM, and SIGKILL 2 s later)
 *     -v          print every map, unmap and resize of the area ("event SECONDS KIND WIDTH")
 *
 * Prints "shown SECONDS" (or "shown none") from the start, "peak_kb KB" (the started
 * process's highest resident set: the process of `wine64 prog.exe` is the Windows program
 * itself), then, once the program has ended, "unmapped SECONDS" from the start to the
 * area's window unmapped (or "unmapped none" when that did not come within 10 s of the
 * program's end): the next run then starts from an empty area. Exit code 0 when the area was full and empty
 * again, 1 otherwise.
 *
 * Build (needs libx11-dev): cc -O2 -o traywatch traywatch.c -lX11
 */
#include "xwatch.h"

static const char* gName = "Wine System Tray";
static int gVerbose = 0;

static int is_area(Display* display, Window window) {
    char* name = NULL;
    int found = 0;
    if (XFetchName(display, window, &name) && name != NULL) {
        found = strcmp(name, gName) == 0;
        XFree(name);
    }
    return found;
}

/* What an event says of the area: 1 mapped at a width (into *width), 0 unmapped, -1 not
 * about the area or not about its map or width. A resize of an unmapped area does not
 * count: Wine resizes it while it is hidden too. */
static int area_state(Display* display, const XEvent* event, int* width) {
    XWindowAttributes attributes;
    switch (event->type) {
        case MapNotify:
            if (!is_area(display, event->xmap.window)) return -1;
            if (!XGetWindowAttributes(display, event->xmap.window, &attributes)) return -1;
            *width = attributes.width;
            return 1;
        case ConfigureNotify:
            if (!is_area(display, event->xconfigure.window)) return -1;
            if (!XGetWindowAttributes(display, event->xconfigure.window, &attributes)) return -1;
            if (attributes.map_state != IsViewable) return -1;
            *width = event->xconfigure.width;
            return 1;
        case UnmapNotify:
            if (!is_area(display, event->xunmap.window)) return -1;
            *width = 0;
            return 0;
        default:
            return -1;
    }
}

/* Waits until the area is mapped at least min_width wide (min_width > 0) or unmapped
 * (min_width 0); the moment, or -1 when it did not come before the deadline or the program
 * (child, when not 0) ended first. */
static double wait_area(Display* display, int min_width, double deadline, double start, pid_t child) {
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            const double when = now();
            int width = 0;
            const int state = area_state(display, &event, &width);
            if (state < 0) continue;
            if (gVerbose) printf("event %.4f %s %d\n", when - start, state ? "mapped" : "unmapped", width);
            if (min_width > 0 ? state == 1 && width >= min_width : state == 0) return when;
        }
        if (wait_events(display, deadline, child) < 0) return -1;
    }
}

int main(int argc, char** argv) {
    int min_width = 0;
    double timeout = 120;
    const char* quit = NULL;
    int i = 1;
    for (; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        }
        if (strcmp(argv[i], "-w") == 0 && i + 1 < argc) {
            min_width = atoi(argv[++i]);
        } else if (strcmp(argv[i], "-n") == 0 && i + 1 < argc) {
            gName = argv[++i];
        } else if (strcmp(argv[i], "-t") == 0 && i + 1 < argc) {
            timeout = atof(argv[++i]);
        } else if (strcmp(argv[i], "-q") == 0 && i + 1 < argc) {
            quit = argv[++i];
        } else if (strcmp(argv[i], "-v") == 0) {
            gVerbose = 1;
        } else {
            i = argc;
        }
    }
    if (i >= argc || min_width <= 0) {
        fprintf(stderr,
                "usage: traywatch -w WIDTH [-n NAME] [-t SECONDS] [-q COMMAND] [-v] -- PROGRAM [ARGS...]\n");
        return 2;
    }

    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "traywatch: cannot open display %s\n", getenv("DISPLAY") ? getenv("DISPLAY") : "");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = now();
    const pid_t child = start_program(display, argv + i);
    if (child < 0) return 2;
    const double shown = wait_area(display, min_width, start + timeout, start, child);
    if (shown < 0) {
        printf("shown none\n");
    } else {
        printf("shown %.4f\n", shown - start);
    }
    printf("peak_kb %ld\n", peak_kb(child));
    fflush(stdout);

    if (quit != NULL && system(quit) != 0) fprintf(stderr, "traywatch: %s failed\n", quit);
    end_program(child, quit != NULL ? 30 : 0);
    /* The events that came meanwhile are still queued: an unmap is not missed. */
    const double unmapped = wait_area(display, 0, now() + 10, start, 0);
    if (unmapped < 0) {
        printf("unmapped none\n");
    } else {
        printf("unmapped %.4f\n", unmapped - start);
    }
    XCloseDisplay(display);
    return shown >= 0 && unmapped >= 0 ? 0 : 1;
}
