/* xdraw: draws JIS X 0208 characters with an X server font and checks the
 * pixels against the glyphs of the BDF file the font was made from.
 *
 *   xdraw FONTNAME BDF-FILE SHOT.ppm CODE...   (CODE: JIS row/column, hex)
 *
 * Opens a window, draws each character with XDrawString16 at its own
 * origin, reads the window back with XGetImage, writes it as SHOT.ppm and
 * compares every pixel of each character's cell with the BDF bitmap.
 * Exit 0 when all match and the characters have ink, 1 otherwise. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_CODES 16
#define CELL 48
#define BASELINE 36

struct glyph {
    int w, h, xoff, yoff;
    unsigned char rows[64][8];
};

static int load_glyph(const char *path, unsigned code, struct glyph *g) {
    FILE *fp = fopen(path, "r");
    char line[512];
    int found = 0, in_bitmap = 0, row = 0;
    if (!fp) return 0;
    while (fgets(line, sizeof line, fp)) {
        unsigned enc;
        if (sscanf(line, "ENCODING %u", &enc) == 1) { found = enc == code; continue; }
        if (!found) continue;
        if (sscanf(line, "BBX %d %d %d %d", &g->w, &g->h, &g->xoff, &g->yoff) == 4) continue;
        if (strncmp(line, "BITMAP", 6) == 0) { in_bitmap = 1; row = 0; continue; }
        if (strncmp(line, "ENDCHAR", 7) == 0) { fclose(fp); return in_bitmap; }
        if (in_bitmap && row < 64) {
            int i;
            for (i = 0; i < 8 && line[2 * i] && line[2 * i] != '\r' && line[2 * i] != '\n'; i++) {
                unsigned v;
                char hex[3] = {line[2 * i], line[2 * i + 1], 0};
                sscanf(hex, "%x", &v);
                g->rows[row][i] = (unsigned char)v;
            }
            row++;
        }
    }
    fclose(fp);
    return 0;
}

static int expected_ink(const struct glyph *g, int dx, int dy) {
    /* dx, dy relative to the origin (x right, y down from the baseline) */
    int c = dx - g->xoff;
    int r = dy + g->yoff + g->h;   /* row 0 is the top of the bounding box */
    if (c < 0 || c >= g->w || r < 0 || r >= g->h) return 0;
    return (g->rows[r][c / 8] >> (7 - c % 8)) & 1;
}

int main(int argc, char **argv) {
    Display *dpy;
    XFontStruct *font;
    Window win;
    GC gc;
    XEvent ev;
    XImage *img;
    struct glyph glyphs[MAX_CODES];
    XChar2b chars[MAX_CODES];
    int n = argc - 4, i, x, y, bad = 0, ink = 0, width;
    FILE *shot;
    if (argc < 5 || n > MAX_CODES) {
        fprintf(stderr, "usage: xdraw FONTNAME BDF SHOT.ppm CODE...\n");
        return 2;
    }
    if (!(dpy = XOpenDisplay(NULL))) { fprintf(stderr, "xdraw: no display\n"); return 1; }
    if (!(font = XLoadQueryFont(dpy, argv[1]))) { fprintf(stderr, "xdraw: cannot load %s\n", argv[1]); return 1; }
    for (i = 0; i < n; i++) {
        unsigned code = (unsigned)strtoul(argv[4 + i], NULL, 16);
        memset(&glyphs[i], 0, sizeof glyphs[i]);
        if (!load_glyph(argv[2], code, &glyphs[i])) {
            fprintf(stderr, "xdraw: code %04X not in %s\n", code, argv[2]);
            return 1;
        }
        chars[i].byte1 = (unsigned char)(code >> 8);
        chars[i].byte2 = (unsigned char)(code & 0xFF);
    }
    width = CELL * n + 16;
    win = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, (unsigned)width, CELL + 16, 0,
                              BlackPixel(dpy, 0), WhitePixel(dpy, 0));
    XSelectInput(dpy, win, ExposureMask);
    XMapWindow(dpy, win);
    do XNextEvent(dpy, &ev); while (ev.type != Expose);
    gc = XCreateGC(dpy, win, 0, NULL);
    XSetFont(dpy, gc, font->fid);
    XSetForeground(dpy, gc, BlackPixel(dpy, 0));
    for (i = 0; i < n; i++) XDrawString16(dpy, win, gc, 8 + CELL * i, 8 + BASELINE, &chars[i], 1);
    XSync(dpy, False);
    img = XGetImage(dpy, win, 0, 0, (unsigned)width, CELL + 16, AllPlanes, ZPixmap);
    if (!img) { fprintf(stderr, "xdraw: XGetImage failed\n"); return 1; }
    shot = fopen(argv[3], "wb");
    if (shot) fprintf(shot, "P6\n%d %d\n255\n", width, CELL + 16);
    for (y = 0; y < CELL + 16; y++) {
        for (x = 0; x < width; x++) {
            unsigned long p = XGetPixel(img, x, y);
            int is_ink = p == BlackPixel(dpy, 0);
            int cell = (x - 8) / CELL;
            if (shot) { unsigned char v = is_ink ? 0 : 255; fputc(v, shot); fputc(v, shot); fputc(v, shot); }
            if (x >= 8 && cell < n) {
                int want = expected_ink(&glyphs[cell], x - 8 - CELL * cell, y - 8 - BASELINE);
                ink += is_ink;
                if (want != is_ink && bad++ < 5)
                    fprintf(stderr, "xdraw: pixel (%d, %d) of %02X%02X is %s, the BDF says %s\n", x, y,
                            chars[cell].byte1, chars[cell].byte2, is_ink ? "ink" : "paper", want ? "ink" : "paper");
            }
        }
    }
    if (shot) fclose(shot);
    if (ink == 0) { fprintf(stderr, "xdraw: nothing was drawn\n"); return 1; }
    if (bad) { fprintf(stderr, "xdraw: %d pixels differ\n", bad); return 1; }
    printf("xdraw: %d characters drawn as in the BDF file (%d ink pixels)\n", n, ink);
    XCloseDisplay(dpy);
    return 0;
}
