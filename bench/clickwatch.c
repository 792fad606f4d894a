/* clickwatch: double-clicks at a point of the screen and times, from the second press,
 * the moment a menu window is mapped on the X display; then closes the menu. For a tray
 * icon's double click to the menu it starts. Event-driven: it listens to the root
 * window's structure events, nothing is polled.
 *
 *   clickwatch [-c CLASS] [-t SECONDS] [-p PIDFILE] X Y
 *     -c CLASS    a window counts when its WM_CLASS (name or class) contains CLASS and it
 *                 is override-redirect (a popup menu); default: any override-redirect
 *                 window
 *     -t SECONDS  give up waiting after this long (default 60)
 *     -p PIDFILE  write the process id the menu's window carries (_NET_WM_PID) there
 *
 * Prints "map SECONDS" (or "map none"), then presses Escape until the menu's window is
 * unmapped. Exit code 0 when the menu came, 1 otherwise.
 *
 * Build (needs libx11-dev; the XTest library itself, libXtst.so.6, comes with xdotool):
 *   cc -O2 -o clickwatch clickwatch.c -l:libXtst.so.6 -lX11
 */
#include "xwatch.h"
/* The watcher's own headers come after the shared ones, which set the POSIX level. */
#include <X11/Xatom.h>
#include <X11/Xutil.h>

/* The calls of the XTest library this watcher makes, declared here so that it
 * builds without the library's development files. */
extern Bool XTestQueryExtension(Display*, int*, int*, int*, int*);
extern int XTestFakeMotionEvent(Display*, int, int, int, unsigned long);
extern int XTestFakeButtonEvent(Display*, unsigned int, Bool, unsigned long);
extern int XTestFakeKeyEvent(Display*, unsigned int, Bool, unsigned long);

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

static long window_pid(Display* display, Window window) {
    const Atom property = XInternAtom(display, "_NET_WM_PID", True);
    if (property == None) return -1;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    long pid = -1;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data != NULL) {
        if (count == 1 && format == 32) pid = (long)*(unsigned long*)data;
        XFree(data);
    }
    return pid;
}

static void press_key(Display* display, const char* name) {
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name));
    if (code == 0) return;
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

int main(int argc, char** argv) {
    const char* wanted = NULL;
    const char* pid_file = NULL;
    double timeout = 60;
    int i = 1;
    for (; i + 1 < argc; ++i) {
        if (strcmp(argv[i], "-c") == 0) {
            wanted = argv[++i];
        } else if (strcmp(argv[i], "-t") == 0) {
            timeout = atof(argv[++i]);
        } else if (strcmp(argv[i], "-p") == 0) {
            pid_file = argv[++i];
        } else {
            break;
        }
    }
    if (i + 2 != argc) {
        fprintf(stderr, "usage: clickwatch [-c CLASS] [-t SECONDS] [-p PIDFILE] X Y\n");
        return 2;
    }
    const int x = atoi(argv[i]);
    const int y = atoi(argv[i + 1]);

    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "clickwatch: cannot open display\n");
        return 2;
    }
    int event_base, error_base, major, minor;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        fprintf(stderr, "clickwatch: the X server has no XTest extension\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
    pause_seconds(0.1);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    pause_seconds(0.08);
    const double start = now();
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);

    const double deadline = start + timeout;
    Window menu = 0;
    double mapped = -1;
    while (menu == 0) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify) continue;
            const double when = now();
            if (event.xmap.override_redirect && class_matches(display, event.xmap.window, wanted)) {
                mapped = when;
                menu = event.xmap.window;
                break;
            }
        }
        if (menu == 0 && wait_events(display, deadline, 0) < 0) break;
    }
    if (menu == 0) {
        printf("map none\n");
    } else {
        printf("map %.4f\n", mapped - start);
        if (pid_file != NULL) {
            FILE* out = fopen(pid_file, "w");
            if (out != NULL) {
                fprintf(out, "%ld\n", window_pid(display, menu));
                fclose(out);
            }
        }
        /* Escape until the menu is gone: a menu left open would eat the next double
         * click's first press. */
        int gone = 0;
        for (int tries = 0; tries < 10 && !gone; ++tries) {
            pause_seconds(0.2);
            press_key(display, "Escape");
            const double until = now() + 1;
            while (!gone) {
                while (!gone && XPending(display) > 0) {
                    XEvent event;
                    XNextEvent(display, &event);
                    gone = (event.type == UnmapNotify && event.xunmap.window == menu) ||
                           (event.type == DestroyNotify && event.xdestroywindow.window == menu);
                }
                if (gone || wait_events(display, until, 0) < 0) break;
            }
        }
        if (!gone) fprintf(stderr, "clickwatch: the menu stayed open\n");
    }
    fflush(stdout);
    XCloseDisplay(display);
    return menu != 0 ? 0 : 1;
}
