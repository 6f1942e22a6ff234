#include "port/runtime/CodeAddresses.h"

// Display lists are not translated and cached yet, so there is nothing to drop; the translation
// module takes this over.
extern "C" void Port_InvalidateDisplayListCache(void) {
}
