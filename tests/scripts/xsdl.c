/* xsdl: drives and inspects a top-level X window by its title, for the test
 * of the SDL host (sdl.sh). Input goes through the XTEST extension, as from
 * a real mouse and keyboard.
 *
 *   xsdl wait TITLE MS                 wait until the window is mapped
 *   xsdl match TITLE REF.png MS OUT.png [SCALE]
 *                                      wait until the window's client area
 *                                      equals REF.png pixel for pixel (each
 *                                      pixel SCALE x SCALE on the screen); on
 *                                      a timeout write what it shows to
 *                                      OUT.png, name the first difference,
 *                                      exit 1
 *   xsdl changes TITLE REF.png MS      wait until the window's client area
 *                                      no longer equals REF.png (what it
 *                                      showed before an input); exit 1 on a
 *                                      timeout
 *   xsdl click TITLE X Y               left click at client coordinates
 *   xsdl keys TITLE KEYSYM...          focus the window, press and release
 *                                      each key (X keysym names: End, 1, ...;
 *                                      a chord as Alt_L+space)
 *   xsdl gone TITLE MS                 wait until no such window is mapped
 *
 * With XSDL_POINTER_FOCUS=1 in the environment, keys leaves the focus with
 * the window under the pointer (PointerRoot), as an X server without a
 * window manager does, instead of giving it to the window. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static Display *dpy;

/* How long click and keys look for a window that should be there: only a
 * failing test waits so long. */
#define WINDOW_MS 60000L

static long now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

static Window find(Window w, const char *title) {
    char *name = NULL;
    Window root, parent, *kids = NULL, found = 0;
    unsigned n = 0, i;
    XWindowAttributes wa;
    if (XFetchName(dpy, w, &name) && name) {
        int same = strcmp(name, title) == 0;
        XFree(name);
        if (same && XGetWindowAttributes(dpy, w, &wa) && wa.map_state == IsViewable) return w;
    }
    if (!XQueryTree(dpy, w, &root, &parent, &kids, &n)) return 0;
    for (i = 0; i < n && !found; i++) found = find(kids[i], title);
    if (kids) XFree(kids);
    return found;
}

static Window wait_window(const char *title, long ms) {
    long end = now_ms() + ms;
    Window w;
    while (!(w = find(DefaultRootWindow(dpy), title))) {
        if (now_ms() > end) {
            fprintf(stderr, "xsdl: no window '%s'\n", title);
            exit(1);
        }
        usleep(50000);
    }
    return w;
}

static int load_png(const char *path, unsigned **pixels, int *w, int *h) {
    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path)) return 0;
    img.format = PNG_FORMAT_BGRA;
    *w = (int)img.width;
    *h = (int)img.height;
    *pixels = malloc(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, NULL, *pixels, 0, NULL)) return 0;
    return 1;
}

static void save_png(const char *path, const unsigned *pixels, int w, int h) {
    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = (unsigned)w;
    img.height = (unsigned)h;
    img.format = PNG_FORMAT_BGRA;
    png_image_write_to_file(&img, path, 0, pixels, 0, NULL);
}

/* The window's pixels as 0xFFRRGGBB (BGRA bytes in memory). */
static unsigned *grab(Window win, int *w, int *h) {
    XWindowAttributes wa;
    XImage *img;
    unsigned *out;
    int x, y;
    XGetWindowAttributes(dpy, win, &wa);
    img = XGetImage(dpy, win, 0, 0, (unsigned)wa.width, (unsigned)wa.height, AllPlanes, ZPixmap);
    if (!img) return NULL;
    *w = wa.width;
    *h = wa.height;
    out = malloc(sizeof(unsigned) * (size_t)(wa.width * wa.height));
    for (y = 0; y < wa.height; y++)
        for (x = 0; x < wa.width; x++) out[y * wa.width + x] = 0xFF000000u | (unsigned)(XGetPixel(img, x, y) & 0xFFFFFF);
    XDestroyImage(img);
    return out;
}

/* REF.png as the window shows it, each pixel SCALE x SCALE. */
static unsigned *load_ref(const char *path, int scale, int *rw, int *rh) {
    unsigned *ref = NULL, *scaled;
    int x, y;
    if (!load_png(path, &ref, rw, rh)) {
        fprintf(stderr, "xsdl: cannot read %s\n", path);
        exit(1);
    }
    if (scale <= 1) return ref;
    scaled = malloc(sizeof(unsigned) * (size_t)(*rw * *rh * scale * scale));
    for (y = 0; y < *rh * scale; y++)
        for (x = 0; x < *rw * scale; x++) scaled[y * *rw * scale + x] = ref[(y / scale) * *rw + x / scale];
    free(ref);
    *rw *= scale;
    *rh *= scale;
    return scaled;
}

/* The index of the first pixel in which the two differ, n when none does. */
static int first_difference(const unsigned *a, const unsigned *b, int n) {
    int i;
    for (i = 0; i < n && (a[i] & 0xFFFFFF) == (b[i] & 0xFFFFFF); i++) {}
    return i;
}

static int cmd_match(const char *title, const char *ref_path, long ms, const char *out_path, int scale) {
    unsigned *ref, *got = NULL;
    int rw, rh, w = 0, h = 0, i;
    long end = now_ms() + ms;
    Window win = wait_window(title, ms);
    ref = load_ref(ref_path, scale, &rw, &rh);
    for (;;) {
        free(got);
        got = grab(win, &w, &h);
        if (got && w == rw && h == rh && first_difference(got, ref, w * h) == w * h) {
            printf("xsdl: '%s' shows %s exactly (%dx%d)\n", title, ref_path, w, h);
            return 0;
        }
        if (now_ms() > end) break;
        usleep(100000);
    }
    if (got) save_png(out_path, got, w, h);
    if (w != rw || h != rh) {
        fprintf(stderr, "xsdl: the window is %dx%d, %s is %dx%d\n", w, h, ref_path, rw, rh);
    } else {
        i = first_difference(got, ref, w * h);
        fprintf(stderr, "xsdl: first difference at (%d, %d): window %06X, %s %06X (window written to %s)\n", i % w,
                i / w, got[i] & 0xFFFFFF, ref_path, ref[i] & 0xFFFFFF, out_path);
    }
    return 1;
}

static int cmd_changes(const char *title, const char *ref_path, long ms) {
    unsigned *ref, *got = NULL;
    int rw, rh, w = 0, h = 0;
    long end = now_ms() + ms;
    Window win = wait_window(title, ms);
    ref = load_ref(ref_path, 1, &rw, &rh);
    for (;;) {
        free(got);
        got = grab(win, &w, &h);
        if (got && (w != rw || h != rh || first_difference(got, ref, w * h) < w * h)) return 0;
        if (now_ms() > end) break;
        usleep(50000);
    }
    fprintf(stderr, "xsdl: '%s' still shows %s\n", title, ref_path);
    return 1;
}

static void to_root(Window win, int x, int y, int *rx, int *ry) {
    Window child;
    XTranslateCoordinates(dpy, win, DefaultRootWindow(dpy), x, y, rx, ry, &child);
}

int main(int argc, char **argv) {
    int ev, err, major, minor;
    if (argc < 3) {
        fprintf(stderr, "usage: see the comment at the top of xsdl.c\n");
        return 2;
    }
    if (!(dpy = XOpenDisplay(NULL))) {
        fprintf(stderr, "xsdl: no display\n");
        return 1;
    }
    if (!XTestQueryExtension(dpy, &ev, &err, &major, &minor)) {
        fprintf(stderr, "xsdl: the X server has no XTEST extension\n");
        return 1;
    }
    if (strcmp(argv[1], "wait") == 0 && argc == 4) {
        wait_window(argv[2], atol(argv[3]));
        return 0;
    }
    if (strcmp(argv[1], "gone") == 0 && argc == 4) {
        long end = now_ms() + atol(argv[3]);
        while (find(DefaultRootWindow(dpy), argv[2])) {
            if (now_ms() > end) {
                fprintf(stderr, "xsdl: '%s' is still there\n", argv[2]);
                return 1;
            }
            usleep(50000);
        }
        return 0;
    }
    if (strcmp(argv[1], "match") == 0 && (argc == 6 || argc == 7))
        return cmd_match(argv[2], argv[3], atol(argv[4]), argv[5], argc == 7 ? atoi(argv[6]) : 1);
    if (strcmp(argv[1], "changes") == 0 && argc == 5) return cmd_changes(argv[2], argv[3], atol(argv[4]));
    if (strcmp(argv[1], "click") == 0 && argc == 5) {
        Window win = wait_window(argv[2], WINDOW_MS);
        int rx, ry;
        to_root(win, atoi(argv[3]), atoi(argv[4]), &rx, &ry);
        XTestFakeMotionEvent(dpy, -1, rx, ry, CurrentTime);
        XSync(dpy, False);
        usleep(100000);
        XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
        XSync(dpy, False);
        usleep(50000);
        XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
        XSync(dpy, False);
        usleep(100000);
        return 0;
    }
    if (strcmp(argv[1], "keys") == 0 && argc >= 4) {
        Window win = wait_window(argv[2], WINDOW_MS);
        int i;
        /* No window manager: give the window the keyboard focus ourselves,
         * or leave it to the pointer as a bare X server does. */
        if (getenv("XSDL_POINTER_FOCUS") && strcmp(getenv("XSDL_POINTER_FOCUS"), "1") == 0)
            XSetInputFocus(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
        else
            XSetInputFocus(dpy, win, RevertToParent, CurrentTime);
        XSync(dpy, False);
        usleep(100000);
        for (i = 3; i < argc; i++) {
            KeyCode codes[4];
            int n = 0, k;
            char chord[64], *part, *save = NULL;
            snprintf(chord, sizeof chord, "%s", argv[i]);
            for (part = strtok_r(chord, "+", &save); part && n < 4; part = strtok_r(NULL, "+", &save)) {
                KeySym sym = XStringToKeysym(part);
                codes[n] = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy, sym);
                if (!codes[n]) {
                    fprintf(stderr, "xsdl: no key for '%s'\n", part);
                    return 1;
                }
                n++;
            }
            for (k = 0; k < n; k++) {
                XTestFakeKeyEvent(dpy, codes[k], True, CurrentTime);
                XSync(dpy, False);
                usleep(30000);
            }
            for (k = n - 1; k >= 0; k--) {
                XTestFakeKeyEvent(dpy, codes[k], False, CurrentTime);
                XSync(dpy, False);
                usleep(30000);
            }
        }
        usleep(100000);
        return 0;
    }
    fprintf(stderr, "xsdl: bad command\n");
    return 2;
}
