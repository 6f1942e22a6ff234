#pragma once

/* The decoder of the game's JPEG pictures (baseline, two quantisation tables, four Huffman tables in
 * one segment). The game's side reads the stream and decodes the Huffman-coded coefficients of one
 * MCU (16 x 16 pixels, 16 x 8 when 2 x 1-sampled) at a time into the output; a coprocessor JPEG task
 * then turns that MCU's coefficients in place into 16-bit pixels. Each MCU has a 512-byte slot, in
 * row-major MCU order. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What the marker scan found. Each segment pointer points past the segment's length word, its end
 * past the segment's last byte; null when the stream has no such segment. */
typedef struct JpegHeader {
    /* 0 when the first component is sampled 2 x 1 (two luma blocks an MCU), else 2 (four). */
    int32_t mode;
    uint16_t width;
    uint16_t height;
    const uint8_t* quantSegment;
    const uint8_t* quantEnd;
    const uint8_t* huffmanSegment;
    const uint8_t* huffmanEnd;
    const uint8_t* frameHeader;
    const uint8_t* frameEnd;
    const uint8_t* scanData;
    /* A restart marker was seen. */
    int32_t restart;
} JpegHeader;

/* One Huffman decoding table; index 0 of the arrays is unused, lengths run from 1 to 16. */
typedef struct HuffTable {
    uint16_t valueIndex[17];
    uint16_t minCode[17];
    /* 0xFFFF when the length has no code. */
    uint16_t maxCode[17];
    const uint8_t* values;
} HuffTable;

/* In the order of the Huffman segment. */
enum {
    JPEG_LUMA_DC = 0,
    JPEG_CHROMA_DC = 1,
    JPEG_LUMA_AC = 2,
    JPEG_CHROMA_AC = 3,
};

/* The scan data's bit reader. Bytes past the end of the stream read as 0; consuming them is an
 * error. */
typedef struct JpegBitReader {
    const uint8_t* data;
    const uint8_t* end;
    uint32_t position;
    /* Bits not yet consumed, from the top. */
    uint32_t buffer;
    int32_t bits;
    /* The last byte taken was 0xFF: a 0x00 after it is stuffing. */
    int32_t lastWasFF;
} JpegBitReader;

/* One decode's state: kept per call, so that two game threads may decode in turn. */
typedef struct JpegDecoder {
    JpegHeader header;
    uint16_t quant[2][64];
    HuffTable tables[4];
    JpegBitReader reader;
    /* Luma, Cb, Cr. */
    int16_t predictors[3];
} JpegDecoder;

/* Coefficient bytes of one MCU before the task converts it: 6 blocks (mode 2) or 4 of 128. */
#define JPEG_MCU_BYTES 512
#define JPEG_MCU_COEFFICIENT_BYTES 768

/* Decodes the stream into 16-bit pixel blocks at out (512 bytes per MCU); the bytes written, or 0
 * when the stream cannot be decoded, out is too small or a JPEG task was refused. */
uint32_t Jpeg_Decode(void* out, uint32_t outSize, const void* stream);
/* The same for a stream of streamSize bytes: nothing past them is read. */
uint32_t Jpeg_DecodeBounded(void* out, uint32_t outSize, const void* stream, uint64_t streamSize);

/* The marker scan over [stream, end); 0, or 1 when the frame header, either table segment or the
 * scan is missing or does not fit. */
int32_t Jpeg_ParseHeader(JpegHeader* result, const uint8_t* stream, const uint8_t* end);
/* count tables of 65 bytes (a header byte and 64 8-bit values in zig-zag order) into 16-bit ones. */
void Jpeg_CopyQuantTables(const uint8_t* source, uint16_t (*tables)[64], int32_t count);
/* count tables one after the other from the segment; 0, or 1 when a table is invalid or does not
 * fit before end. The work areas hold 272 and 528 bytes. */
int32_t Huff_ParseTables(const uint8_t* segment, const uint8_t* end, HuffTable* tables, uint8_t* sizeWork,
                         uint16_t* codeWork, int32_t count);
/* The decoding table of 16 code counts (ISO/IEC 10918-1 Annex C and F.2.2.3); the number of codes,
 * 0 when invalid: no codes, more than 16 (class 0, DC) or 256 (class 1, AC), another class, or
 * codes that overflow their lengths. */
int32_t Huff_BuildTable(const uint8_t* counts, HuffTable* table, uint8_t* sizeWork, uint16_t* codeWork,
                        int32_t tableClass);
/* count MCUs into out, one after another; resume 0 starts at the scan data with the predictors at 0.
 * 0, or 2 on a decoding error. */
int32_t Jpeg_DecodeMcus(JpegDecoder* decoder, int16_t* out, int32_t count, int32_t resume);
/* One 8 x 8 block of 64 coefficients in stream order; 0, or 1 on a decoding error. */
int32_t Jpeg_DecodeBlock(JpegDecoder* decoder, const HuffTable* dcTable, const HuffTable* acTable,
                         int16_t* coefficients, int16_t* predictor);
/* One symbol and its extra bits: the signed value and the run (the symbol's high nibble); 0, or 1
 * when no code matches or the stream ended before it. */
int32_t Jpeg_DecodeSymbol(JpegDecoder* decoder, const HuffTable* table, int32_t* value, int32_t* run);

#ifdef __cplusplus
}
#endif
