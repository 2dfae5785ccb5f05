/* xink: a title bar's caption as ink, for the window-manager test
 * (openbox.sh). Ink is a pixel that differs from its row's first pixel in
 * the region (the title bar's background, a vertical gradient).
 *
 *   xink measure X Y W H       prints the first and the last column with
 *                              ink, relative to X, and a checksum of the
 *                              ink's shape between them ("none" if none)
 *   xink find X Y W H N SUM    prints the column, relative to X, where N
 *                              columns of ink with that checksum begin
 *                              ("none" if nowhere): the caption measured
 *                              in one title bar is shown whole in another
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static XImage *img;
static int w, h;

static int ink(int cx, int cy) {
    unsigned long a = XGetPixel(img, cx, cy), b = XGetPixel(img, 0, cy);
    int d = 0, shift;
    for (shift = 0; shift <= 16; shift += 8) d += abs((int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF));
    return d > 96;
}

static unsigned long shape(int first, int n) {
    unsigned long sum = 5381;
    int cx, cy;
    for (cx = first; cx < first + n; cx++)
        for (cy = 0; cy < h; cy++) sum = (sum * 33 + (unsigned long)ink(cx, cy)) & 0xFFFFFFFFUL;
    return sum;
}

static int blank(int cx) {
    int cy;
    for (cy = 0; cy < h; cy++)
        if (ink(cx, cy)) return 0;
    return 1;
}

int main(int argc, char **argv) {
    Display *dpy;
    int x, y, cx, first = -1, last = -1;
    if (argc < 6 || (strcmp(argv[1], "measure") != 0 && (strcmp(argv[1], "find") != 0 || argc != 8))) {
        fprintf(stderr, "usage: xink measure X Y W H | xink find X Y W H N SUM\n");
        return 2;
    }
    x = atoi(argv[2]), y = atoi(argv[3]), w = atoi(argv[4]), h = atoi(argv[5]);
    if (w <= 0 || h <= 0 || !(dpy = XOpenDisplay(NULL))) return 2;
    img = XGetImage(dpy, DefaultRootWindow(dpy), x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (!img) return 2;
    if (strcmp(argv[1], "measure") == 0) {
        for (cx = 0; cx < w; cx++)
            if (!blank(cx)) {
                if (first < 0) first = cx;
                last = cx;
            }
        if (first < 0) printf("none\n");
        else printf("%d %d %lu\n", first, last, shape(first, last - first + 1));
    } else {
        int n = atoi(argv[6]);
        unsigned long sum = strtoul(argv[7], NULL, 10);
        for (cx = 0; cx + n <= w && first < 0; cx++)
            if (!blank(cx) && (cx == 0 || blank(cx - 1)) && shape(cx, n) == sum) first = cx;
        if (first < 0) printf("none\n");
        else printf("%d\n", first);
    }
    XDestroyImage(img);
    XCloseDisplay(dpy);
    return 0;
}
