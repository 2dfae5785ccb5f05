// USER's rectangle helpers: the platform's one set (gdi/rect.h), under
// USER's names.
#pragma once
#include "gdi/rect.h"

namespace user {

using gdi::MakePoint;
using gdi::MakeRect;
using gdi::RectEmpty;
using gdi::RectInflate;
using gdi::RectIntersect;
using gdi::RectOffset;
using gdi::RectUnion;

}  // namespace user
