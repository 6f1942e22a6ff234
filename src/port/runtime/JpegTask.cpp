/*
 * Turns one macroblock of frequency coefficients into 16-bit pixels, written back over the
 * coefficients. Each 8x8 block is scaled by its table, reordered and put through an inverse cosine
 * transform, rows first and then columns; the luma and chroma blocks are then combined into RGB.
 * The cosine table is built on first use and constant afterwards, while the trace switch and its
 * counter are shared state behind a mutex.
 */
#include "port/runtime/JpegTask.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Entry i is the row-major place of the i-th stored coefficient: entry 2 is 8, so the third one
// lands in row 1, column 0.
constexpr std::array<std::uint8_t, 64> kZigzag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

using CosineTable = std::array<std::array<float, 8>, 8>; // [n][k]

const CosineTable& Cosines() {
    static const CosineTable table = [] {
        CosineTable t{};
        const float step = 3.1415927f * 0.0625f;
        for (int n = 0; n < 8; ++n) {
            for (int k = 0; k < 8; ++k) {
                // The scale applies once per pass, so a lone first coefficient of 1024 gives 1024
                // * 0.35355 * 0.35355 = 128 in all 64 outputs.
                const float c = k == 0 ? 0.35355338f : 0.5f;
                t[n][k] = c * std::cos(static_cast<float>(k * (2 * n + 1)) * step);
            }
        }
        return t;
    }();
    return table;
}

int sTraceSwitch = -1; // -1 unread
int sTracedTasks = 0;
std::mutex sTraceMutex;

bool TraceEnabled() {
    std::lock_guard lock(sTraceMutex);
    if (sTraceSwitch < 0) {
        sTraceSwitch = std::getenv("PORT_TRACE_JPEG") != nullptr ? 1 : 0;
    }
    // The counter moves only while the switch is on, and the first five tasks are traced.
    return sTraceSwitch == 1 && sTracedTasks++ < 5;
}

std::uint16_t Channel5(float value) {
    if (value < 0.0f) {
        return 0;
    }
    if (value > 255.0f) {
        return 31;
    }
    // Rounds to the nearest integer, then drops three bits: 100.6 becomes 101, then 12.
    return static_cast<std::uint16_t>(static_cast<int>(value + 0.5f) >> 3);
}

} // namespace

extern "C" {

void Port_JpegDecodeBlock(const std::int16_t* coefficients, const std::uint16_t* table, float* out) {
    const CosineTable& t = Cosines();
    float block[64];
    for (int i = 0; i < 64; ++i) {
        block[kZigzag[i]] = static_cast<float>(table[i]) * static_cast<float>(coefficients[i]);
    }
    float rows[64];
    for (int r = 0; r < 8; ++r) {
        for (int n = 0; n < 8; ++n) {
            float sum = 0.0f;
            for (int k = 0; k < 8; ++k) {
                sum += t[n][k] * block[r * 8 + k];
            }
            rows[r * 8 + n] = sum;
        }
    }
    for (int c = 0; c < 8; ++c) {
        for (int n = 0; n < 8; ++n) {
            float sum = 0.0f;
            for (int k = 0; k < 8; ++k) {
                sum += t[n][k] * rows[k * 8 + c];
            }
            out[n * 8 + c] = sum;
        }
    }
}

void Port_RunJpegTask(JpegTaskParams* params) {
    if (params == nullptr) {
        return;
    }
    // Tracing comes before the checks below, so a rejected task is printed and counted too.
    if (TraceEnabled()) {
        std::fprintf(stderr, "[jpeg] addr=%p mb=%zu mode=%zu q=%p %p %p\n", static_cast<void*>(params->macroblocks),
                     static_cast<std::size_t>(params->count), static_cast<std::size_t>(params->mode),
                     static_cast<const void*>(params->yTable), static_cast<const void*>(params->cbTable),
                     static_cast<const void*>(params->crTable));
    }
    if (params->macroblocks == nullptr || params->yTable == nullptr || params->cbTable == nullptr ||
        params->crTable == nullptr || params->count == 0) {
        return;
    }
    const bool fourTwoTwo = params->mode == 0;
    const int lumaBlocks = fourTwoTwo ? 2 : 4;
    const int rows = fourTwoTwo ? 8 : 16;

    float luma[4][64];
    float cb[64];
    float cr[64];
    const std::int16_t* coefficients = params->macroblocks;
    for (int b = 0; b < lumaBlocks; ++b) {
        Port_JpegDecodeBlock(coefficients + 64 * b, params->yTable, luma[b]);
    }
    Port_JpegDecodeBlock(coefficients + 64 * lumaBlocks, params->cbTable, cb);
    Port_JpegDecodeBlock(coefficients + 64 * (lumaBlocks + 1), params->crTable, cr);

    std::uint16_t pixels[16 * 16];
    for (int y = 0; y < rows; ++y) {
        for (int j = 0; j < 8; ++j) {
            // Luma blocks lie left to right, then top to bottom. For y = 9, j = 5 this is block 3,
            // and its row 1, columns 2 and 3, supply pixels 10 and 11 of the row.
            const int block = (y >= 8 ? 2 : 0) + (j >= 4 ? 1 : 0);
            const int chromaRow = fourTwoTwo ? y : y / 2;
            const float cbv = cb[chromaRow * 8 + j] - 128.0f;
            const float crv = cr[chromaRow * 8 + j] - 128.0f;
            for (int p = 0; p < 2; ++p) {
                const float yv = luma[block][(y % 8) * 8 + 2 * (j % 4) + p];
                const float r = yv + 1.402f * crv;
                const float g = yv - 0.344136f * cbv - 0.714136f * crv;
                const float b = yv + 1.772f * cbv;
                // Red sits in the top five bits and bit 0 is set in every pixel, so white is
                // 0xFFFF and black 0x0001.
                pixels[y * 16 + 2 * j + p] = static_cast<std::uint16_t>(Channel5(r) << 11 | Channel5(g) << 6 |
                                                                        Channel5(b) << 1 | 1);
            }
        }
    }
    // Writing in place is possible because all blocks were decoded beforehand and the pixels are
    // smaller: 256 bytes over 512 in mode 0, 512 over 768 otherwise.
    std::memcpy(params->macroblocks, pixels, static_cast<std::size_t>(rows) * 16 * sizeof(std::uint16_t));
}

} // extern "C"

namespace Port {
void ResetJpegTaskForTests() {
    std::lock_guard lock(sTraceMutex);
    sTraceSwitch = -1;
    sTracedTasks = 0;
}
} // namespace Port
