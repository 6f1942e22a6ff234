#pragma once

/* The JPEG task: dequantisation, inverse DCT and colour conversion of one macroblock of the game's
 * Huffman-decoded coefficients, in place. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The task's parameter block, as the game writes it. */
typedef struct JpegTaskParams {
    int16_t* macroblocks; /* coefficients in zigzag order; receives the pixels */
    uint64_t count;       /* macroblocks; one is decoded, none when 0 */
    uint64_t mode;        /* 0: 4:2:2, 16 x 8 pixels; else 4:2:0, 16 x 16 */
    const uint16_t* yTable;
    const uint16_t* cbTable;
    const uint16_t* crTable;
} JpegTaskParams;

/* Decodes the block's macroblock into RGBA 5-5-5-1 pixels (bit 0 set), 16 a row, over the start of
 * the buffer: 512 bytes, or 256 in mode 0. Null pointers or a count of 0 do nothing. */
void Port_RunJpegTask(JpegTaskParams* params);
/* One 8 x 8 block: dequantised in zigzag order, inverse DCT of rows then columns, row-major out. */
void Port_JpegDecodeBlock(const int16_t* coefficients, const uint16_t* table, float* out);

#ifdef __cplusplus
}

namespace Port {
/* Forgets the once-read trace switch and the trace count (tests only). */
void ResetJpegTaskForTests();
} // namespace Port
#endif
