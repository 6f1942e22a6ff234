#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Runs a small leaf function of a data-only overlay (a prepared blob) with the console processor's
 * integer subset such getters use, and returns its result register; 0 for a null blob or any
 * failure, which prints "[blob-entry] cannot run fragment code ...". */
uint32_t Port_RunBlobCode(const uint8_t* blob, uint32_t firstValue, uint32_t secondValue);

#ifdef __cplusplus
}

namespace Port {
void ResetBlobInterpreterForTests();
} // namespace Port
#endif
