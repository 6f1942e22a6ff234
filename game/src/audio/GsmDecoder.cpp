// The GSM 06.10 full-rate decoder. Sections: the fixed-point operations; the RPE excitation; the
// long-term synthesis; the log-area ratios; the short-term synthesis and postprocessing; whole
// frames; the standard's byte layout.

#include "game/audio/GsmDecoder.h"

#include <cstdint>
#include <cstring>

namespace {

// ---- The fixed-point operations ----
// The standard's 16-bit operations: every sum saturates, every product is a Q15 product.

constexpr std::int32_t kMax = 32767;
constexpr std::int32_t kMin = -32768;

inline std::int16_t Saturate(std::int32_t v) {
    return static_cast<std::int16_t>(v > kMax ? kMax : (v < kMin ? kMin : v));
}

inline std::int16_t Add(std::int32_t a, std::int32_t b) {
    return Saturate(a + b);
}

inline std::int16_t Sub(std::int32_t a, std::int32_t b) {
    return Saturate(a - b);
}

// The product rounded; -1 x -1 is the one product that does not fit and gives the largest value.
inline std::int16_t MultR(std::int32_t a, std::int32_t b) {
    if (a == kMin && b == kMin) {
        return static_cast<std::int16_t>(kMax);
    }
    return static_cast<std::int16_t>((a * b + 16384) >> 15);
}

inline std::int16_t Abs(std::int32_t a) {
    return static_cast<std::int16_t>(a == kMin ? kMax : (a < 0 ? -a : a));
}

// Arithmetic shifts that accept negative and large counts, as the standard defines them.
inline std::int32_t ShiftRight(std::int32_t a, std::int32_t n) {
    if (n >= 16) {
        return a < 0 ? -1 : 0;
    }
    if (n <= -16) {
        return 0;
    }
    return n < 0 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << -n) : a >> n;
}

inline std::int32_t ShiftLeft(std::int32_t a, std::int32_t n) {
    if (n >= 16) {
        return 0;
    }
    if (n <= -16) {
        return a < 0 ? -1 : 0;
    }
    return n < 0 ? a >> -n : static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << n);
}

// ---- Tables ----

// Normalised inverse mantissas of the APCM block maximum.
constexpr std::int16_t kFactor[8] = {18431, 20479, 22527, 24575, 26623, 28671, 30719, 32767};
constexpr std::int16_t kGain[4] = {3277, 11469, 21299, 32767};
// The log-area ratio coding: the smallest code, the offset B and 1 / A.
constexpr std::int16_t kLarMin[GSM_LAR_COUNT] = {-32, -32, -16, -16, -8, -8, -4, -4};
constexpr std::int16_t kLarB[GSM_LAR_COUNT] = {0, 0, 2048, -2560, 94, -1792, -341, -1144};
constexpr std::int16_t kLarInverseA[GSM_LAR_COUNT] = {13107, 13107, 13107, 13107, 19223, 17476, 31454, 29708};
constexpr std::int16_t kDeemphasis = 28180;

} // namespace

extern "C" {

const std::uint8_t kGsmLarBits[GSM_LAR_COUNT] = {6, 6, 5, 5, 4, 4, 3, 3};

void Gsm_InitState(GsmState* state) {
    std::memset(state, 0, sizeof *state);
    state->previousLag = GSM_INITIAL_LAG;
}

// ---- The RPE excitation ----

void Gsm_DecodeRpe(std::int32_t grid, std::int32_t blockMax, const std::uint8_t pulses[GSM_PULSES],
                   std::int16_t excitation[GSM_SUBFRAME_SAMPLES]) {
    // The block maximum as exponent and mantissa.
    blockMax &= 63;
    std::int32_t exponent = blockMax > 15 ? (blockMax >> 3) - 1 : 0;
    std::int32_t mantissa = blockMax - (exponent << 3);
    if (mantissa == 0) {
        exponent = -4;
        mantissa = 7;
    } else {
        while (mantissa <= 7) {
            mantissa = mantissa << 1 | 1;
            --exponent;
        }
        mantissa -= 8;
    }

    // Inverse APCM quantisation.
    const std::int32_t factor = kFactor[mantissa];
    const std::int32_t shift = 6 - exponent;
    const std::int32_t roundingBit = ShiftLeft(1, shift - 1);
    std::int16_t dequantised[GSM_PULSES];
    for (int i = 0; i < GSM_PULSES; ++i) {
        // Codes 0..7 stand for the odd values -7..7.
        const std::int32_t value = ((pulses[i] & 7) * 2 - 7) << 12;
        dequantised[i] = static_cast<std::int16_t>(ShiftRight(Add(MultR(factor, value), roundingBit), shift));
    }

    // The grid.
    std::memset(excitation, 0, sizeof(std::int16_t) * GSM_SUBFRAME_SAMPLES);
    grid &= 3;
    for (int i = 0; i < GSM_PULSES; ++i) {
        excitation[grid + 3 * i] = dequantised[i];
    }
}

// ---- The long-term synthesis ----

void Gsm_LongTermSynthesis(GsmState* state, std::int32_t lag, std::int32_t gain,
                           const std::int16_t excitation[GSM_SUBFRAME_SAMPLES],
                           std::int16_t residual[GSM_SUBFRAME_SAMPLES]) {
    if (lag >= GSM_MIN_LAG && lag <= GSM_MAX_LAG) {
        state->previousLag = static_cast<std::int16_t>(lag);
    }
    const std::int32_t used = state->previousLag;
    const std::int32_t g = kGain[gain & 3];
    // A lag of at least 40 reaches only into the history, never into this sub-frame.
    const std::int16_t* back = state->history + GSM_HISTORY_SAMPLES - used;
    for (int k = 0; k < GSM_SUBFRAME_SAMPLES; ++k) {
        residual[k] = Add(excitation[k], MultR(g, back[k]));
    }
    std::memmove(state->history, state->history + GSM_SUBFRAME_SAMPLES,
                 sizeof(std::int16_t) * (GSM_HISTORY_SAMPLES - GSM_SUBFRAME_SAMPLES));
    std::memcpy(state->history + GSM_HISTORY_SAMPLES - GSM_SUBFRAME_SAMPLES, residual,
                sizeof(std::int16_t) * GSM_SUBFRAME_SAMPLES);
}

// ---- The log-area ratios ----

void Gsm_DecodeLar(GsmState* state, const std::uint8_t codes[GSM_LAR_COUNT]) {
    std::int16_t* lar = state->lar[state->slot & 1];
    for (int i = 0; i < GSM_LAR_COUNT; ++i) {
        const std::int32_t code = codes[i] & ((1 << kGsmLarBits[i]) - 1);
        std::int32_t v = ShiftLeft(Add(code, kLarMin[i]), 10);
        v = Sub(static_cast<std::int16_t>(v), kLarB[i] * 2);
        v = MultR(kLarInverseA[i], v);
        lar[i] = Add(v, v);
    }
}

// ---- The short-term synthesis and postprocessing ----

namespace {

// The interpolated log-area ratios as reflection coefficients.
void ReflectionCoefficients(const std::int16_t* lar, std::int16_t* r) {
    for (int i = 0; i < GSM_LAR_COUNT; ++i) {
        std::int32_t t = Abs(lar[i]);
        if (t < 11059) {
            t <<= 1;
        } else if (t < 20070) {
            t += 11059;
        } else {
            t = Add(t >> 2, 26112);
        }
        r[i] = static_cast<std::int16_t>(lar[i] < 0 ? -t : t);
    }
}

void Lattice(GsmState* state, const std::int16_t* r, const std::int16_t* in, std::int16_t* out, int count) {
    std::int16_t* v = state->lattice;
    for (int k = 0; k < count; ++k) {
        std::int16_t sri = in[k];
        for (int i = GSM_LAR_COUNT; i >= 1; --i) {
            sri = Sub(sri, MultR(r[i - 1], v[i - 1]));
            v[i] = Add(v[i - 1], MultR(r[i - 1], sri));
        }
        v[0] = sri;
        out[k] = sri;
    }
}

} // namespace

void Gsm_ShortTermSynthesis(GsmState* state, const std::int16_t residual[GSM_FRAME_SAMPLES],
                            std::int16_t out[GSM_FRAME_SAMPLES]) {
    const std::int16_t* current = state->lar[state->slot & 1];
    const std::int16_t* previous = state->lar[(state->slot & 1) ^ 1];
    std::int16_t lar[GSM_LAR_COUNT];
    std::int16_t r[GSM_LAR_COUNT];

    // Samples 0-12: 3/4 of the previous frame's ratios and 1/4 of this one's.
    for (int i = 0; i < GSM_LAR_COUNT; ++i) {
        lar[i] = Add(Add(previous[i] >> 2, current[i] >> 2), previous[i] >> 1);
    }
    ReflectionCoefficients(lar, r);
    Lattice(state, r, residual, out, 13);
    // 13-26: half of each.
    for (int i = 0; i < GSM_LAR_COUNT; ++i) {
        lar[i] = Add(previous[i] >> 1, current[i] >> 1);
    }
    ReflectionCoefficients(lar, r);
    Lattice(state, r, residual + 13, out + 13, 14);
    // 27-39: 1/4 and 3/4.
    for (int i = 0; i < GSM_LAR_COUNT; ++i) {
        lar[i] = Add(Add(previous[i] >> 2, current[i] >> 2), current[i] >> 1);
    }
    ReflectionCoefficients(lar, r);
    Lattice(state, r, residual + 27, out + 27, 13);
    // 40-159: this frame's own.
    ReflectionCoefficients(current, r);
    Lattice(state, r, residual + 40, out + 40, GSM_FRAME_SAMPLES - 40);

    // De-emphasis, doubling with saturation, 13 significant bits.
    std::int16_t msr = state->deemphasis;
    for (int k = 0; k < GSM_FRAME_SAMPLES; ++k) {
        msr = Add(out[k], MultR(msr, kDeemphasis));
        out[k] = static_cast<std::int16_t>(Add(msr, msr) & 0xFFF8);
    }
    state->deemphasis = msr;
}

// ---- Whole frames ----

void Gsm_DecodeLarAndSynthesizeState(GsmState* state, const std::uint8_t codes[GSM_LAR_COUNT],
                                     const std::int16_t residual[GSM_FRAME_SAMPLES],
                                     std::int16_t out[GSM_FRAME_SAMPLES]) {
    Gsm_DecodeLar(state, codes);
    Gsm_ShortTermSynthesis(state, residual, out);
    state->slot ^= 1;
}

void Gsm_DecodeFrameState(GsmState* state, const GsmFrame* frame, std::int16_t out[GSM_FRAME_SAMPLES]) {
    std::int16_t residual[GSM_FRAME_SAMPLES];
    std::int16_t excitation[GSM_SUBFRAME_SAMPLES];
    for (int j = 0; j < GSM_SUBFRAMES; ++j) {
        const GsmSubframe& s = frame->sub[j];
        Gsm_DecodeRpe(s.grid, s.blockMax, s.pulses, excitation);
        Gsm_LongTermSynthesis(state, s.lag, s.gain, excitation, residual + j * GSM_SUBFRAME_SAMPLES);
    }
    Gsm_DecodeLarAndSynthesizeState(state, frame->lar, residual, out);
}

// ---- The standard's byte layout ----

void Gsm_UnpackStandardFrame(const std::uint8_t bytes[GSM_STANDARD_FRAME_BYTES], GsmFrame* frame) {
    std::uint32_t bit = 4; // past the signature
    auto take = [&](int width) {
        std::uint32_t v = 0;
        for (int i = 0; i < width; ++i, ++bit) {
            v = v << 1 | ((bytes[bit >> 3] >> (7 - (bit & 7))) & 1u);
        }
        return static_cast<std::uint8_t>(v);
    };
    for (int i = 0; i < GSM_LAR_COUNT; ++i) {
        frame->lar[i] = take(kGsmLarBits[i]);
    }
    for (GsmSubframe& s : frame->sub) {
        s.lag = take(7);
        s.gain = take(2);
        s.grid = take(2);
        s.blockMax = take(6);
        for (std::uint8_t& p : s.pulses) {
            p = take(3);
        }
    }
}

} // extern "C"
