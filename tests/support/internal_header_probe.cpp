// Compiled with what the program's and the batch front end's files see, it
// must not compile: the platform's own headers are out of their reach.
#include "user/controls/combo.h"
