// dlgwork.cpp: the one dialog work record. Zero-initialised at start, like
// every global; the embedded rasterizer's constructor sets its handles to 0.
#include "dialog/dlgwork.h"

DLGWORK dlgwork;
