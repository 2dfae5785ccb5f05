// preview.h: the preview layout, computed at the end of each set-up of the
// rasterizer for the sample (DLGWORK::SetupFcwork).
#pragma once
#include "dialog/dlgwork.h"

// Sets nSampleWidth, nSampleHeight, nSampleShift, rcSample, rcMesh, nZoom
// and rcInvalid of pWork from its rasterizer's metrics, its sample and My
// Height settings and the dialog's client area. Sizes are kept within what
// a 16-bit rectangle holds; nZoom is at least 1; nothing divides by zero.
void PreviewLayout(DLGWORK* pWork);
