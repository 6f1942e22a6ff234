#pragma once

/* The GSM 06.10 full-rate speech decoder the announcer's speech streams are coded with: one frame of
 * 260 bits gives 160 samples. The stages keep to the standard decoder's 16-bit fixed-point
 * arithmetic, rounding and saturation, so a frame decodes to the standard's samples bit for bit. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define GSM_FRAME_SAMPLES 160
#define GSM_SUBFRAME_SAMPLES 40
#define GSM_SUBFRAMES 4
#define GSM_PULSES 13
#define GSM_LAR_COUNT 8
/* Bits of one coded frame, and bytes of the standard's own frame (a 4-bit signature first). */
#define GSM_FRAME_BITS 260
#define GSM_STANDARD_FRAME_BYTES 33
#define GSM_HISTORY_SAMPLES 120
/* The lag a decoder starts with, and the range a coded lag must fall in to replace it. */
#define GSM_INITIAL_LAG 40
#define GSM_MIN_LAG 40
#define GSM_MAX_LAG 120

/* A decoder's memory between frames; a zeroed record with previousLag GSM_INITIAL_LAG is a decoder
 * at its start. */
typedef struct GsmState {
    /* The reconstructed short-term residual of the last 120 samples, oldest first. */
    int16_t history[GSM_HISTORY_SAMPLES];
    int16_t previousLag;
    /* The lattice filter's memory. */
    int16_t lattice[GSM_LAR_COUNT + 1];
    /* The de-emphasis filter's last output. */
    int16_t deemphasis;
    /* The decoded log-area ratios of this frame (slot) and the one before (slot ^ 1). */
    int16_t lar[2][GSM_LAR_COUNT];
    uint16_t slot;
    /* The stream's run counters: coded frames and silent frames left in the current run. */
    uint16_t framesInRun;
    uint16_t silentFrames;
} GsmState;

typedef struct GsmSubframe {
    uint8_t lag;
    uint8_t gain;
    uint8_t grid;
    uint8_t blockMax;
    uint8_t pulses[GSM_PULSES];
} GsmSubframe;

/* One unpacked frame: its fields as coded, each within its width. */
typedef struct GsmFrame {
    uint8_t lar[GSM_LAR_COUNT];
    GsmSubframe sub[GSM_SUBFRAMES];
} GsmFrame;

/* The width in bits of each log-area ratio code. */
extern const uint8_t kGsmLarBits[GSM_LAR_COUNT];

void Gsm_InitState(GsmState* state);
/* The 40-sample excitation of a sub-frame: the pulses dequantised with the block maximum, placed
 * on every third sample from the grid position. */
void Gsm_DecodeRpe(int32_t grid, int32_t blockMax, const uint8_t pulses[GSM_PULSES],
                   int16_t excitation[GSM_SUBFRAME_SAMPLES]);
/* The sub-frame's residual from its excitation and the history one lag back; the history moves
 * on by the 40 samples. */
void Gsm_LongTermSynthesis(GsmState* state, int32_t lag, int32_t gain,
                           const int16_t excitation[GSM_SUBFRAME_SAMPLES], int16_t residual[GSM_SUBFRAME_SAMPLES]);
/* The log-area ratio codes into the state's current slot. */
void Gsm_DecodeLar(GsmState* state, const uint8_t codes[GSM_LAR_COUNT]);
/* 160 output samples from the frame's residual, through the lattice filter interpolated between
 * the previous and the current slot, then de-emphasis, doubling and truncation to 13 bits. */
void Gsm_ShortTermSynthesis(GsmState* state, const int16_t residual[GSM_FRAME_SAMPLES],
                            int16_t out[GSM_FRAME_SAMPLES]);
/* Gsm_DecodeLar, Gsm_ShortTermSynthesis, then the slots change places. */
void Gsm_DecodeLarAndSynthesizeState(GsmState* state, const uint8_t codes[GSM_LAR_COUNT],
                                     const int16_t residual[GSM_FRAME_SAMPLES], int16_t out[GSM_FRAME_SAMPLES]);
void Gsm_DecodeFrameState(GsmState* state, const GsmFrame* frame, int16_t out[GSM_FRAME_SAMPLES]);
/* The fields of a frame in the standard's 33-byte layout, most significant bit first. */
void Gsm_UnpackStandardFrame(const uint8_t bytes[GSM_STANDARD_FRAME_BYTES], GsmFrame* frame);

#ifdef __cplusplus
}
#endif
