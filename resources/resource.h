// resource.h: identifiers of the dialog templates' controls, of the commands
// that reach the main dialog without a control, and of its refresh timer.
// Shared by the resource script and the program; #define lines only.
#pragma once

#define IDM_ABOUT 100
#define IDM_CONVERT_END 101
#define IDM_UNICODE 102
#define IDM_INSTALL 103
#define IDM_GLYPHTABLE 104
#define IDM_NARROWFONT 110

#define IDT_REFRESH 1

#define IDC_FONT 200
#define IDC_XDOTS 201
#define IDC_YDOTS 202
#define IDC_WEIGHT 203
#define IDC_CHARSET 204
#define IDC_ITALIC 205
#define IDC_PITCH 206
#define IDC_FAMILY 207
#define IDC_OUTPREC 208
#define IDC_QUALITY 209
#define IDC_DEFAULT 210
#define IDC_SAMPLE 211
#define IDC_FONTINFO 212
#define IDC_ALPHA_CHARSET 213
#define IDC_HANKAKU_CHARSET 214
#define IDC_ZENKAKU_CHARSET 215
#define IDC_FIXEDPITCH 216
#define IDC_FIXEDPITCH_WIDTH 217
#define IDC_MYHEIGHT 218
#define IDC_MYTOP 219
#define IDC_MYASCENT 220
#define IDC_MYDESCENT 221
#define IDC_PH 222
#define IDC_CONVERT 223
#define IDC_END 224
#define IDC_FONTNAME 225
#define IDC_OUTDIR 226
#define IDC_RESX 227
#define IDC_RESY 228
#define IDC_XLFD_ALPHA 229
#define IDC_XLFD_HANKAKU 230
#define IDC_XLFD_ZENKAKU 231
#define IDC_VERBOSE 233
#define IDC_FILE_ALPHA 234
#define IDC_FILE_HANKAKU 235
#define IDC_FILE_ZENKAKU 236
#define IDC_BACKSLASH 237
#define IDC_BACKQUOTE 238

// The Glyph table window.
#define IDC_GT_FILE 250
#define IDC_GT_PAGE 251
#define IDC_GT_RANGES 252

// The Narrow font box.
#define IDC_NARROW_LIST 260
