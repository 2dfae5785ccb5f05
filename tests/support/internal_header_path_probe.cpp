// As internal_header_probe.cpp, with the header named by its path from the
// source tree's root: it must not compile either.
#include "platform/user/controls/combo.h"
