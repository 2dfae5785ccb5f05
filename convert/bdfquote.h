// bdfquote.h: the text of a BDF string property.
#pragma once
#include "win16.h"

// Copies pszText into pszOut (capacity cbOut - 1) with each double-quote
// doubled, so that a BDF string property stays one string. A quote that
// would not fit doubled is left out with everything after it.
void QuoteBdfString(char* pszOut, size_t cbOut, const char* pszText);
