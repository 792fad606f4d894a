/* mapwatch: starts a program and times, from its start, the moments its menu windows are
 * mapped on the X display; optionally presses keys and times from each press to the next
 * menu window mapped. Event-driven: it listens to the root window's structure events,
 * nothing is polled.
 *
 *   mapwatch [-c CLASS] [-t SECONDS] [-s STEP]... -- PROGRAM [ARGS...]
 *     -c CLASS    a window counts when its WM_CLASS (name or class) contains CLASS and it
 *                 is override-redirect (a popup menu; a program's ordinary windows are
 *                 not); default: any override-redirect window
 *     -t SECONDS  give up waiting for one map after this long (default 120)
 *     -s STEP     after the menu (or the previous step's window) is mapped, wait 0.3 s,
 *                 then press the keys of STEP (X key names separated by "+", e.g.
 *                 "Down+Right"), timing from the last press to the next window mapped;
 *                 a key name prefixed by "-" is pressed without waiting for a map
 *                 (e.g. "-Left+Right": close a submenu, then open it again)
 *
 * Prints "start_realtime SECONDS" (the wall clock at the start, for matching trace files
 * written with the system time), then one line per timed map: "map 0 SECONDS" from the start, "map K SECONDS"
 * from step K's last key; then "peak_kb KB": the highest resident set of the started process so far (VmHWM in
 * /proc/PID/status; the process started by `wine64 prog.exe` is the Windows program itself). Then it presses
 * Escape a few times, waits up to 1 s for the program to end, then ends it (SIGTERM, and SIGKILL 2 s later).
 * Exit code 0 when every map came, 1 otherwise.
 *
 * Keys are sent with the XTest extension to the window under the pointer (no window
 * manager: the menu pops up at the pointer, so the pointer is on it).
 *
 * Build (needs libx11-dev and libxtst-dev): cc -O2 -o mapwatch mapwatch.c -lXtst -lX11
 */
#include "xwatch.h"
/* The watcher's own headers come after the shared ones, which set the POSIX level. */
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

static int class_matches(Display* display, Window window, const char* wanted) {
    if (wanted == NULL || wanted[0] == '\0') return 1;
    XClassHint hint = {NULL, NULL};
    int found = 0;
    if (XGetClassHint(display, window, &hint)) {
        found = (hint.res_name != NULL && strstr(hint.res_name, wanted) != NULL) ||
                (hint.res_class != NULL && strstr(hint.res_class, wanted) != NULL);
        if (hint.res_name != NULL) XFree(hint.res_name);
        if (hint.res_class != NULL) XFree(hint.res_class);
    }
    return found;
}

/* Waits for the next map of a matching override-redirect window; its time, or -1 when
 * none came before the deadline or the program ended. */
static double wait_map(Display* display, const char* wanted, double deadline, pid_t child) {
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify) continue;
            const double when = now();
            if (!event.xmap.override_redirect) continue;
            if (class_matches(display, event.xmap.window, wanted)) return when;
        }
        if (wait_events(display, deadline, child) < 0) return -1;
    }
}

static void press(Display* display, const char* name) {
    const KeySym sym = XStringToKeysym(name);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
    if (code == 0) {
        fprintf(stderr, "mapwatch: unknown key %s\n", name);
        return;
    }
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

int main(int argc, char** argv) {
    const char* wanted = NULL;
    double timeout = 120;
    char* steps[16];
    int step_count = 0;
    int i = 1;
    for (; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        }
        if (strcmp(argv[i], "-c") == 0 && i + 1 < argc) {
            wanted = argv[++i];
        } else if (strcmp(argv[i], "-t") == 0 && i + 1 < argc) {
            timeout = atof(argv[++i]);
        } else if (strcmp(argv[i], "-s") == 0 && i + 1 < argc && step_count < 16) {
            steps[step_count++] = argv[++i];
        } else {
            i = argc;
        }
    }
    if (i >= argc) {
        fprintf(stderr, "usage: mapwatch [-c CLASS] [-t SECONDS] [-s KEY+KEY]... -- PROGRAM [ARGS...]\n");
        return 2;
    }

    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "mapwatch: cannot open display %s\n", getenv("DISPLAY") ? getenv("DISPLAY") : "");
        return 2;
    }
    int event_base, error_base, major, minor;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        fprintf(stderr, "mapwatch: the X server has no XTest extension\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    struct timespec wall;
    clock_gettime(CLOCK_REALTIME, &wall);
    const double start = now();
    const pid_t child = start_program(display, argv + i);
    if (child < 0) return 2;

    printf("start_realtime %ld.%06ld\n", (long)wall.tv_sec, wall.tv_nsec / 1000);
    int ok = 1;
    double mapped = wait_map(display, wanted, start + timeout, child);
    if (mapped < 0) {
        ok = 0;
        printf("map 0 none\n");
    } else {
        printf("map 0 %.4f\n", mapped - start);
    }
    for (int k = 0; ok && k < step_count; ++k) {
        pause_seconds(0.3);
        char keys[256];
        snprintf(keys, sizeof(keys), "%s", steps[k]);
        double pressed = 0;
        for (char* key = strtok(keys, "+"); key != NULL; key = strtok(NULL, "+")) {
            if (key[0] == '-') {
                press(display, key + 1);
                pause_seconds(0.3);
                continue;
            }
            pressed = now();
            press(display, key);
        }
        mapped = wait_map(display, wanted, now() + timeout, child);
        if (mapped < 0) {
            ok = 0;
            printf("map %d none\n", k + 1);
        } else {
            printf("map %d %.4f\n", k + 1, mapped - pressed);
        }
    }
    printf("peak_kb %ld\n", peak_kb(child));
    fflush(stdout);

    for (int k = 0; k < 4 && waitpid(child, NULL, WNOHANG) == 0; ++k) {
        press(display, "Escape");
        pause_seconds(0.15);
    }
    /* A program that stays up once its menu is closed is ended: its figures are taken. */
    end_program(child, 1);
    XCloseDisplay(display);
    return ok ? 0 : 1;
}
