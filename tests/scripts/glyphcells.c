/* glyphcells: checks that a picture of a line of text shows, pixel for
 * pixel, the glyph bitmaps of BDF files.
 *
 *   glyphcells (-w WINDOW-ID | -p FILE.png) OUT.ppm GLYPH...
 *   GLYPH: BDF-FILE:CODE (CODE in hexadecimal, the file's ENCODING)
 *
 * The picture comes from an X window (XGetImage) or a PNG file; it is
 * written as OUT.ppm. The glyphs are laid out left to right, each exactly
 * at the advance (DWIDTH) of its file, on one baseline; the line's place in
 * the picture is searched (origin within 64 pixels of the top left corner).
 * Ink is a dark pixel, background a light one. Exit 0 when some place
 * shows every glyph exactly, every glyph has ink, and the picture holds
 * two colours only; 1 otherwise, naming what differs. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_GLYPHS 64
#define MAX_ROWS 128
#define MAX_BYTES 16

struct glyph {
    int w, h, xoff, yoff, advance, ascent;
    unsigned char rows[MAX_ROWS][MAX_BYTES];
};

static int width, height;
static unsigned char *rgb; /* width * height * 3 */

static int load_glyph(const char *path, unsigned code, struct glyph *g) {
    FILE *fp = fopen(path, "r");
    char line[1024];
    int found = 0, in_bitmap = 0, row = 0, ascent = 0;
    if (!fp) return 0;
    memset(g, 0, sizeof *g);
    while (fgets(line, sizeof line, fp)) {
        unsigned enc;
        if (sscanf(line, "FONT_ASCENT %d", &ascent) == 1) continue;
        if (sscanf(line, "ENCODING %u", &enc) == 1) { found = enc == code; continue; }
        if (!found) continue;
        if (sscanf(line, "DWIDTH %d", &g->advance) == 1) continue;
        if (sscanf(line, "BBX %d %d %d %d", &g->w, &g->h, &g->xoff, &g->yoff) == 4) continue;
        if (strncmp(line, "BITMAP", 6) == 0) { in_bitmap = 1; row = 0; continue; }
        if (strncmp(line, "ENDCHAR", 7) == 0) { fclose(fp); g->ascent = ascent; return in_bitmap && g->h <= MAX_ROWS; }
        if (in_bitmap && row < MAX_ROWS) {
            int i;
            for (i = 0; i < MAX_BYTES && line[2 * i] && line[2 * i] != '\r' && line[2 * i] != '\n'; i++) {
                unsigned v;
                sscanf(line + 2 * i, "%2x", &v);
                g->rows[row][i] = (unsigned char)v;
            }
            row++;
        }
    }
    fclose(fp);
    return 0;
}

static int ink_of(const struct glyph *g, int x, int y) {
    if (x < 0 || y < 0 || x >= g->w || y >= g->h) return 0;
    return (g->rows[y][x / 8] >> (7 - x % 8)) & 1;
}

static int dark(int x, int y) {
    const unsigned char *p;
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    p = rgb + ((size_t)y * width + x) * 3;
    return p[0] * 30 + p[1] * 59 + p[2] * 11 < 128 * 100;
}

static int read_window(const char *id) {
    Display *dpy = XOpenDisplay(NULL);
    XWindowAttributes wa;
    XImage *img;
    int x, y;
    Window win = (Window)strtoul(id, NULL, 0);
    if (!dpy || !XGetWindowAttributes(dpy, win, &wa)) return 0;
    img = XGetImage(dpy, win, 0, 0, wa.width, wa.height, AllPlanes, ZPixmap);
    if (!img) return 0;
    width = wa.width, height = wa.height;
    rgb = malloc((size_t)width * height * 3);
    for (y = 0; y < height; y++)
        for (x = 0; x < width; x++) {
            unsigned long px = XGetPixel(img, x, y);
            unsigned char *p = rgb + ((size_t)y * width + x) * 3;
            p[0] = (px >> 16) & 0xFF, p[1] = (px >> 8) & 0xFF, p[2] = px & 0xFF;
        }
    XDestroyImage(img);
    XCloseDisplay(dpy);
    return 1;
}

static int read_png(const char *path) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return 0;
    image.format = PNG_FORMAT_RGB;
    width = (int)image.width, height = (int)image.height;
    rgb = malloc(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, NULL, rgb, 0, NULL) != 0;
}

static int count_colours(void) {
    unsigned long seen[3];
    int n = 0, i, k;
    for (i = 0; i < width * height; i++) {
        unsigned long c = (unsigned long)rgb[i * 3] << 16 | rgb[i * 3 + 1] << 8 | rgb[i * 3 + 2];
        for (k = 0; k < n && seen[k] != c; k++) {}
        if (k == n) {
            if (n == 3) return 3;
            seen[n++] = c;
        }
    }
    return n;
}

/* Mismatching pixels of one glyph with its cell's top-left corner at (x, y0). */
static long glyph_mismatches(const struct glyph *g, int x, int y0, int top, int first_only) {
    long nbad = 0;
    int gx, gy;
    int row0 = y0 + top - (g->h + g->yoff); /* picture row of the bitmap's row 0 */
    int cellw = g->advance > g->w ? g->advance : g->w;
    for (gy = 0; gy < g->h; gy++)
        for (gx = 0; gx < cellw; gx++)
            if (dark(x + gx, row0 + gy) != ink_of(g, gx - g->xoff, gy)) {
                nbad++;
                if (first_only) return nbad;
            }
    return nbad;
}

/* Mismatching pixels of the line with its top-left corner at (x0, y0). */
static long mismatches(struct glyph *g, int n, int x0, int y0, int first_only, int *bad) {
    long nbad = 0;
    int i, x = x0, top = 0;
    for (i = 0; i < n; i++) top = g[i].ascent > top ? g[i].ascent : top;
    for (i = 0; i < n; i++) {
        long nglyph = glyph_mismatches(&g[i], x, y0, top, first_only);
        if (nglyph && nbad == 0 && bad) *bad = i;
        nbad += nglyph;
        if (nbad && first_only) return nbad;
        x += g[i].advance;
    }
    return nbad;
}

int main(int argc, char **argv) {
    struct glyph g[MAX_GLYPHS];
    int n = 0, i, x0, y0, bad = -1;
    FILE *out;
    if (argc < 5 || (strcmp(argv[1], "-w") != 0 && strcmp(argv[1], "-p") != 0)) {
        fprintf(stderr, "usage: glyphcells (-w WINDOW | -p FILE.png) OUT.ppm BDF:CODE...\n");
        return 2;
    }
    if (!(argv[1][1] == 'w' ? read_window(argv[2]) : read_png(argv[2]))) {
        fprintf(stderr, "FAIL: can't read the picture %s\n", argv[2]);
        return 1;
    }
    out = fopen(argv[3], "wb");
    if (out) {
        fprintf(out, "P6\n%d %d\n255\n", width, height);
        fwrite(rgb, 3, (size_t)width * height, out);
        fclose(out);
    }
    for (i = 4; i < argc && n < MAX_GLYPHS; i++, n++) {
        char path[1024];
        const char *colon = strrchr(argv[i], ':');
        unsigned code;
        int k, ink = 0;
        if (!colon || (size_t)(colon - argv[i]) >= sizeof path) return 2;
        memcpy(path, argv[i], colon - argv[i]);
        path[colon - argv[i]] = '\0';
        code = (unsigned)strtoul(colon + 1, NULL, 16);
        if (!load_glyph(path, code, &g[n])) {
            fprintf(stderr, "FAIL: %s has no glyph %X\n", path, code);
            return 1;
        }
        for (k = 0; k < g[n].h; k++) ink |= ink_of(&g[n], 0, k) || g[n].rows[k][0] || g[n].rows[k][1] || g[n].rows[k][2];
        if (!ink) {
            fprintf(stderr, "FAIL: glyph %X of %s has no ink\n", code, path);
            return 1;
        }
    }
    if (count_colours() > 2) {
        fprintf(stderr, "FAIL: the picture holds more than two colours\n");
        return 1;
    }
    for (y0 = 0; y0 < 64; y0++)
        for (x0 = 0; x0 < 64; x0++)
            if (mismatches(g, n, x0, y0, 1, NULL) == 0) {
                printf("all %d glyphs match at %d,%d\n", n, x0, y0);
                return 0;
            }
    {
        long nbad = mismatches(g, n, 0, 0, 0, &bad);
        fprintf(stderr, "FAIL: no place shows the glyphs; at 0,0 %ld pixels differ, first in glyph %d (%s)\n",
                nbad, bad, bad >= 0 ? argv[4 + bad] : "-");
    }
    return 1;
}
