// The host's audio task interpreter.
//
//   1. State        the interpreter's process-wide state
//   2. Memory       working memory (wrapping, samples in host order) and registered host records
//   2b. Block access eight (or, with AVX2, sixteen) samples at a time, for the block forms
//   3. Diagnostics  trace switch, error lines, resampler-table search
//   4. Decoders     ADPCMDEC, PCM8DEC
//   5. Resamplers   POLYRESAMPLE, HOLDRESAMPLE, DOWNSAMPLE2
//   6. Filter       FIR8
//   7. Mixing       SATADD, GAINMIX, GAINSHIFT, RAMPMIX and its parameters, STEREOPACK
//   8. Moves        ZEROBUF, COPYBUF, LOADBUFF, SAVEBUFF, LOADBOOK
//   9. Dispatch     registrations looked up a batch at a time, Port_RunAudioTask
//
// Nothing here allocates or prints per command unless the trace is on or a command is faulty.

#include "port/runtime/AudioTaskInterpreter.h"

#include "port/runtime/AudioAddressRegistry.h"
#include "port/runtime/RomImage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#define KORVANE_AUDIO_SSE2 1
#else
#define KORVANE_AUDIO_SSE2 0
#endif
// 256-bit forms of the busiest commands, chosen at run time on processors that have them.
#if KORVANE_AUDIO_SSE2 && defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define KORVANE_AUDIO_AVX2 1
#define KORVANE_AVX2 __attribute__((target("avx2")))
#else
#define KORVANE_AUDIO_AVX2 0
#endif

namespace {

// ---------------------------------------------------------------------------------------------
// 1. State

constexpr uint32_t kMemSize = AUDIO_WORK_MEMORY_SIZE;
constexpr uint32_t kByteMask = kMemSize - 1;
constexpr uint32_t kSampleMask = kMemSize - 2;
constexpr uint32_t kMaxErrorLines = 16;
// Commands whose registrations are looked up together.
constexpr uint32_t kBatch = 64;
// STEREOPACK reads at most 255 x 8 samples a side before it writes.
constexpr uint32_t kMaxPackSamples = 255 * 8;

struct InterpreterState {
    // Working memory (see section 2).
    alignas(16) int16_t mem[kMemSize / 2];
    uint16_t ioIn;
    uint16_t ioOut;
    uint16_t ioCount;
    int16_t book[256];
    int16_t resampleTable[256];
    // Every phase's four coefficients add up, in magnitude, to at most 65535: a filtered sample
    // then fits 32 bits.
    bool resampleSumsFit32 = true;
    // No loop state until LOOPSTATE sets one.
    AudioAddressEntry loopState{nullptr, 1};
    uint16_t firBytes;
    AudioAddressEntry firTable{nullptr, 0};
    uint16_t rampLeft;
    uint16_t rampRight;
    uint16_t rampWet;
    uint16_t stepLeft;
    uint16_t stepRight;
    uint16_t stepWet;
    uint64_t tasksRun;
    uint32_t errorLines;
    bool tableSearched;
    bool traceRead;
    int64_t traceFirstTask = -1;
    // Scratch for the commands that read everything before they write.
    uint8_t copyScratch[kMemSize];
    int16_t packLeft[kMaxPackSamples];
    int16_t packRight[kMaxPackSamples];

    // Block forms (see section 2b); scalarOnly runs the per-sample forms they must match. wide: the
    // 256-bit forms run (the processor has them, and tests have not turned them off), decided on the
    // first task.
    bool scalarOnly;
    bool wideChecked;
    bool wide;
    // Per predictor, the ADPCM group decode as a matrix over the pairs (s-2, s-1), (r0, r1) ...
    // (r6, r7): [pair][lanes 0-3 or 4-7][lane, then pair member]. Bit p of adpcmMatrixValid says
    // whether predictor p's is up to date with the codebook.
    alignas(16) int16_t adpcmMatrix[16][5][2][8];
    uint16_t adpcmMatrixValid;

    // The registrations of the batch of commands being run (section 9): per command that names host
    // memory, its registration, and its key, its place in the batch and what it found.
    AudioAddressEntry hosts[kBatch];
    const void* hostKeys[kBatch];
    uint8_t hostOf[kBatch];
    AudioAddressEntry hostFound[kBatch];
};

InterpreterState gState{};

struct Fields {
    uint32_t w0;
    uint32_t w1;
    uint32_t b;
    uint32_t lo0;
    uint32_t hi1;
    uint32_t lo1;
};

Fields Decode(const AudioListCmd& cmd) {
    return Fields{cmd.w0, cmd.w1, (cmd.w0 >> 16) & 0xFF, cmd.w0 & 0xFFFF, cmd.w1 >> 16, cmd.w1 & 0xFFFF};
}

// ---------------------------------------------------------------------------------------------
// 2. Memory

inline int16_t Sat(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767));
}

inline int16_t Sat64(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767));
}

// Working memory keeps each 16-bit sample in the host's byte order, so the commands that work on
// samples load and store them as they are. The console's order (the high byte of a sample first)
// shows only where single bytes are addressed, as the decoders' input and the byte copies are, and
// at the edges, where big-endian host memory is loaded or saved: the console's byte a is byte a ^ 1
// of the host's memory.
static_assert(std::endian::native == std::endian::little, "working memory swaps bytes for a little-endian host");

inline uint8_t* MemBytes() {
    return reinterpret_cast<uint8_t*>(gState.mem);
}

inline int16_t Ld(uint32_t address) {
    return gState.mem[(address & kSampleMask) / 2];
}

inline void St(uint32_t address, int32_t value) {
    gState.mem[(address & kSampleMask) / 2] = static_cast<int16_t>(value);
}

inline uint8_t LdByte(uint32_t address) {
    return MemBytes()[(address & kByteMask) ^ 1];
}

inline void StByte(uint32_t address, uint8_t value) {
    MemBytes()[(address & kByteMask) ^ 1] = value;
}

// Registered host records are arrays of 16-bit values in the registration's byte order. They may
// be unaligned, so they are accessed byte by byte.
int16_t HostLoad(const AudioAddressEntry& e, size_t index) {
    const uint8_t* p = static_cast<const uint8_t*>(e.pointer) + 2 * index;
    uint16_t v;
    if (e.bigEndian != 0) {
        v = static_cast<uint16_t>((p[0] << 8) | p[1]);
    } else {
        std::memcpy(&v, p, sizeof v);
    }
    return static_cast<int16_t>(v);
}

void HostStore(const AudioAddressEntry& e, size_t index, int32_t value) {
    uint8_t* p = static_cast<uint8_t*>(e.pointer) + 2 * index;
    const auto v = static_cast<uint16_t>(value);
    if (e.bigEndian != 0) {
        p[0] = static_cast<uint8_t>(v >> 8);
        p[1] = static_cast<uint8_t>(v);
    } else {
        std::memcpy(p, &v, sizeof v);
    }
}

// ---------------------------------------------------------------------------------------------
// 2b. Block access
//
// The block forms of the busiest commands work on eight samples at a time in vector registers, and
// some on sixteen where the processor has 256-bit vectors (chosen on the first task). They take
// only ranges whose reads and writes meet in the per-sample order, so they give exactly what the
// per-sample forms give; anything else goes the per-sample way.

inline uint32_t Offset(uint32_t address) {
    return address & kSampleMask;
}

// [address, address + bytes) lies in working memory without wrapping.
inline bool Flat(uint32_t address, uint32_t bytes) {
    return Offset(address) + bytes <= kMemSize;
}

// Two flat ranges of these lengths share no byte.
inline bool Apart(uint32_t a, uint32_t aBytes, uint32_t b, uint32_t bBytes) {
    return Offset(a) + aBytes <= Offset(b) || Offset(b) + bBytes <= Offset(a);
}

// Apart, or the very same range (element i read and written together only).
inline bool ApartOrSame(uint32_t a, uint32_t b, uint32_t bytes) {
    return Offset(a) == Offset(b) || Apart(a, bytes, b, bytes);
}

// Samples in place: a flat range of working memory as native 16-bit values.
inline int16_t* Samples(uint32_t address) {
    return gState.mem + Offset(address) / 2;
}

#if KORVANE_AUDIO_SSE2
// Exchanges the two bytes of every 16-bit lane: big-endian samples to native ones and back.
inline __m128i Swap16(__m128i v) {
    return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}

// Eight samples whose 16 bytes do not run past the end of working memory, and back.
inline __m128i Load8(uint32_t address) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(Samples(address)));
}

inline void Store8(uint32_t address, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Samples(address)), v);
}

// High half of signed x times unsigned u per lane: (x * u) >> 16, which always fits 16 bits.
// u: the unsigned multiplier in every lane.
inline __m128i MulHiSignedUnsigned(__m128i x, __m128i u) {
    const __m128i hi = _mm_mulhi_epi16(x, u);
    // u read as signed is u - 65536 when its top bit is set: add x back (without a branch, which
    // a ramp crossing the top bit would keep mispredicting).
    return _mm_add_epi16(hi, _mm_and_si128(x, _mm_srai_epi16(u, 15)));
}
#endif

#if KORVANE_AUDIO_AVX2
// The same for sixteen samples, in the 256-bit forms that run where the processor has them.
KORVANE_AVX2 inline __m256i Load16(uint32_t address) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Samples(address)));
}

KORVANE_AVX2 inline void Store16(uint32_t address, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Samples(address)), v);
}

KORVANE_AVX2 inline __m256i MulHiSignedUnsigned16(__m256i x, __m256i u) {
    return _mm256_add_epi16(_mm256_mulhi_epi16(x, u), _mm256_and_si256(x, _mm256_srai_epi16(u, 15)));
}
#endif

// Stores n samples, wrapping when the range does.
void StoreSamples(uint32_t address, const int16_t* in, uint32_t n) {
    if (Flat(address, 2 * n)) {
        std::memcpy(Samples(address), in, 2 * size_t{n});
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        St(address + 2 * i, in[i]);
    }
}

// ---------------------------------------------------------------------------------------------
// 3. Diagnostics

void ReadTraceSwitch() {
    gState.traceRead = true;
    gState.traceFirstTask = -1;
    const char* value = std::getenv("PORT_TRACE_ACMD");
    if (value == nullptr || *value == '\0') {
        return;
    }
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(value, &end, 10);
    if (end != value && errno == 0) {
        gState.traceFirstTask = n;
    }
}

bool TaskTraced(uint64_t task) {
    const int64_t first = gState.traceFirstTask;
    return first >= 0 && task >= static_cast<uint64_t>(first) && task - static_cast<uint64_t>(first) < 3;
}

void TraceCommand(const AudioListCmd* cmd) {
    AudioAddressEntry e{nullptr, 0};
    const unsigned op = cmd->w0 >> 24;
    if (Port_LookupAudioAddress(cmd, &e)) {
        std::fprintf(stderr, "[acmd] %02x %08x %08x  @%p%s\n", op, static_cast<unsigned>(cmd->w0),
                     static_cast<unsigned>(cmd->w1), e.pointer, e.bigEndian != 0 ? " be" : "");
    } else {
        std::fprintf(stderr, "[acmd] %02x %08x %08x\n", op, static_cast<unsigned>(cmd->w0),
                     static_cast<unsigned>(cmd->w1));
    }
}

void ReportError(const char* message, const Fields& f) {
    if (gState.errorLines >= kMaxErrorLines) {
        return;
    }
    ++gState.errorLines;
    std::fprintf(stderr, "[audio] %s: %08x %08x\n", message, static_cast<unsigned>(f.w0),
                 static_cast<unsigned>(f.w1));
}

// The table's first eight entries, big-endian as in the image.
constexpr uint8_t kTableSignature[16] = {0x0C, 0x39, 0x66, 0xAD, 0x0D, 0x46, 0xFF, 0xDF,
                                         0x0B, 0x39, 0x66, 0x96, 0x0E, 0x5F, 0xFF, 0xD8};
constexpr uint64_t kTableBytes = 512;

bool ResamplerSumsFit32() {
    for (uint32_t phase = 0; phase < 64; ++phase) {
        int32_t sum = 0;
        for (uint32_t k = 0; k < 4; ++k) {
            sum += std::abs(int32_t{gState.resampleTable[4 * phase + k]});
        }
        if (sum > 65535) {
            return false;
        }
    }
    return true;
}

void SearchResamplerTable() {
    gState.tableSearched = true;
    const uint8_t* rom = Port_RomData();
    const uint64_t size = rom != nullptr ? Port_RomSize() : 0;
    if (size >= kTableBytes) {
        const uint8_t* at = rom;
        const uint8_t* const end = rom + size;
        while (at < end) {
            const void* hit =
                memmem(at, static_cast<size_t>(end - at), kTableSignature, sizeof kTableSignature);
            if (hit == nullptr) {
                break;
            }
            const auto* match = static_cast<const uint8_t*>(hit);
            const auto offset = static_cast<uint64_t>(match - rom);
            if (offset + kTableBytes > size) {
                break; // every later match would run past the end too
            }
            if (offset % 2 == 0) {
                for (size_t i = 0; i < 256; ++i) {
                    gState.resampleTable[i] =
                        static_cast<int16_t>(static_cast<uint16_t>((match[2 * i] << 8) | match[2 * i + 1]));
                }
                gState.resampleSumsFit32 = ResamplerSumsFit32();
                std::fprintf(stderr, "[audio] resampler table at ROM 0x%zX\n", static_cast<size_t>(offset));
                return;
            }
            at = match + 1;
        }
    }
    std::fprintf(stderr, "[audio] resampler table not found in the ROM\n");
}

// ---------------------------------------------------------------------------------------------
// 4. Decoders

// The 16 samples a decode starts from: silence on init, else the loop state or the command's own
// state (silence for a null pointer).
void LoadHistory(uint32_t b, const AudioAddressEntry& own, int16_t history[16]) {
    const AudioAddressEntry& source = (b & 2) != 0 ? gState.loopState : own;
    if ((b & 1) != 0 || source.pointer == nullptr) {
        std::fill_n(history, 16, int16_t{0});
        return;
    }
    if (source.bigEndian == 0) {
        std::memcpy(history, source.pointer, 16 * sizeof(int16_t));
        return;
    }
    for (size_t i = 0; i < 16; ++i) {
        history[i] = HostLoad(source, i);
    }
}

void StoreLast16(const AudioAddressEntry& own, const int16_t last[16]) {
    if (own.pointer == nullptr) {
        return;
    }
    if (own.bigEndian == 0) {
        std::memcpy(own.pointer, last, 16 * sizeof(int16_t));
        return;
    }
    for (size_t i = 0; i < 16; ++i) {
        HostStore(own, i, last[i]);
    }
}

inline int32_t SignExtend4(uint32_t code) {
    return static_cast<int32_t>(code ^ 8u) - 8;
}

inline int32_t SignExtend2(uint32_t code) {
    return static_cast<int32_t>(code ^ 2u) - 2;
}

// out[i] = sat((2048 r[i] + A[i] s-2 + B[i] s-1 + sum over j < i of B[i-1-j] r[j]) >> 11). The sum is
// a 32-bit one and may wrap; every product fits in 32 bits.
// The 16 residuals of the frame whose header is at in: each code << min(scale, 12) for 4-bit codes
// (high nibble first), << min(scale, 14) for 2-bit ones (most significant first).
void Residuals(uint32_t in, uint32_t scale, bool twoBit, int32_t residual[16]) {
    if (!twoBit) {
        const int32_t step = 1 << std::min<uint32_t>(scale, 12);
        for (uint32_t k = 0; k < 8; ++k) {
            const uint32_t byte = LdByte(in + 1 + k);
            residual[2 * k] = SignExtend4(byte >> 4) * step;
            residual[2 * k + 1] = SignExtend4(byte & 15) * step;
        }
    } else {
        const int32_t step = 1 << std::min<uint32_t>(scale, 14);
        for (uint32_t k = 0; k < 4; ++k) {
            const uint32_t byte = LdByte(in + 1 + k);
            residual[4 * k] = SignExtend2(byte >> 6) * step;
            residual[4 * k + 1] = SignExtend2((byte >> 4) & 3) * step;
            residual[4 * k + 2] = SignExtend2((byte >> 2) & 3) * step;
            residual[4 * k + 3] = SignExtend2(byte & 3) * step;
        }
    }
}

void DecodeGroup(const int16_t* rowA, const int16_t* rowB, const int32_t* r, int32_t older, int32_t newer,
                 int16_t* y) {
    for (uint32_t i = 0; i < 8; ++i) {
        uint32_t sum = 2048u * static_cast<uint32_t>(r[i]) + static_cast<uint32_t>(rowA[i] * older) +
                       static_cast<uint32_t>(rowB[i] * newer);
        for (uint32_t j = 0; j < i; ++j) {
            sum += static_cast<uint32_t>(rowB[i - 1 - j] * r[j]);
        }
        y[i] = Sat(static_cast<int32_t>(sum) >> 11);
    }
}

// The same sums as one matrix product over the pairs (s-2, s-1), (r0, r1) ... (r6, r7). Sums modulo
// 2^32 do not depend on their order (nor does the one pair product that wraps), so the results are
// the same.
using AdpcmMatrixPairs = int16_t[5][2][8];

const AdpcmMatrixPairs& AdpcmMatrix(uint32_t predictor) {
    AdpcmMatrixPairs& m = gState.adpcmMatrix[predictor];
    if ((gState.adpcmMatrixValid & (1u << predictor)) == 0) {
        const int16_t* rowA = gState.book + 16 * predictor;
        const int16_t* rowB = rowA + 8;
        // Coefficient of term k (s-2, s-1, r0..r7) in output i: rowA[i] and rowB[i] for the history,
        // 2048 for r[i] itself, rowB[i - 1 - j] for an earlier r[j], 0 for a later one.
        int16_t coefficient[10][8];
        for (uint32_t i = 0; i < 8; ++i) {
            coefficient[0][i] = rowA[i];
            coefficient[1][i] = rowB[i];
            for (uint32_t j = 0; j < 8; ++j) {
                coefficient[2 + j][i] = i == j ? int16_t{2048} : i > j ? rowB[i - 1 - j] : int16_t{0};
            }
        }
        for (uint32_t pair = 0; pair < 5; ++pair) {
            for (uint32_t i = 0; i < 8; ++i) {
                m[pair][i / 4][2 * (i % 4)] = coefficient[2 * pair][i];
                m[pair][i / 4][2 * (i % 4) + 1] = coefficient[2 * pair + 1][i];
            }
        }
        gState.adpcmMatrixValid = static_cast<uint16_t>(gState.adpcmMatrixValid | (1u << predictor));
    }
    return m;
}

#if KORVANE_AUDIO_SSE2
// One predictor's matrix in registers. Outputs 0-3 take nothing from r4..r7, so the pairs (r4, r5)
// and (r6, r7) have columns for outputs 4-7 only.
struct AdpcmColumns {
    __m128i historyLow;
    __m128i historyHigh;
    __m128i pairLow[2];
    __m128i pairHigh[4];
};

AdpcmColumns LoadAdpcmColumns(const AdpcmMatrixPairs& m) {
    auto column = [&](uint32_t pair, uint32_t half) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(m[pair][half]));
    };
    return AdpcmColumns{column(0, 0),
                        column(0, 1),
                        {column(1, 0), column(2, 0)},
                        {column(1, 1), column(2, 1), column(3, 1), column(4, 1)}};
}

// A group of eight from the residuals' part of its sums (outputs 0-3 in low, 4-7 in high). history
// holds the pair (s-2, s-1) in every 32-bit lane; only it is on the chain from group to group, and it
// becomes samples 6 and 7 of this group.
inline __m128i FinishGroup(const AdpcmColumns& c, __m128i low, __m128i high, __m128i& history) {
    const __m128i sumLow = _mm_add_epi32(low, _mm_madd_epi16(c.historyLow, history));
    const __m128i sumHigh = _mm_add_epi32(high, _mm_madd_epi16(c.historyHigh, history));
    // Arithmetic shift, then the saturating pack clamps to 16 bits.
    const __m128i out = _mm_packs_epi32(_mm_srai_epi32(sumLow, 11), _mm_srai_epi32(sumHigh, 11));
    history = _mm_shuffle_epi32(out, _MM_SHUFFLE(3, 3, 3, 3));
    return out;
}

// One group of eight.
inline __m128i DecodeGroupBlock(const AdpcmColumns& c, __m128i residual, __m128i& history) {
    // Lane k of the residuals is the pair (r[2k], r[2k+1]).
    const __m128i t1 = _mm_shuffle_epi32(residual, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128i t2 = _mm_shuffle_epi32(residual, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128i t3 = _mm_shuffle_epi32(residual, _MM_SHUFFLE(2, 2, 2, 2));
    const __m128i t4 = _mm_shuffle_epi32(residual, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i low = _mm_add_epi32(_mm_madd_epi16(c.pairLow[0], t1), _mm_madd_epi16(c.pairLow[1], t2));
    const __m128i high =
        _mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(c.pairHigh[0], t1), _mm_madd_epi16(c.pairHigh[1], t2)),
                      _mm_add_epi32(_mm_madd_epi16(c.pairHigh[2], t3), _mm_madd_epi16(c.pairHigh[3], t4)));
    return FinishGroup(c, low, high, history);
}

// The 16 residuals of a 4-bit frame's code bytes (the low 8 bytes of codes, in the console's order):
// each code at the top of a 16-bit lane, shifted right arithmetically by 12 - shift.
void FourBitResiduals(__m128i bytes, uint32_t shift, __m128i residual[2]) {
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i high = _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble);
    const __m128i low = _mm_and_si128(bytes, nibble);
    const __m128i inOrder = _mm_unpacklo_epi8(high, low); // high nibble first
    const __m128i zero = _mm_setzero_si128();
    const __m128i count = _mm_cvtsi32_si128(static_cast<int>(12 - shift));
    residual[0] = _mm_sra_epi16(_mm_slli_epi16(_mm_unpacklo_epi8(zero, inOrder), 4), count);
    residual[1] = _mm_sra_epi16(_mm_slli_epi16(_mm_unpackhi_epi8(zero, inOrder), 4), count);
}

// The residuals of a frame worked out one by one (2-bit frames, or code bytes at the end of working
// memory), in two groups of eight 16-bit lanes.
void PackedResiduals(uint32_t in, uint32_t scale, bool twoBit, __m128i residual[2]) {
    int32_t r[16];
    Residuals(in, scale, twoBit, r);
    for (uint32_t g = 0; g < 2; ++g) {
        const int32_t* q = r + 8 * g;
        residual[g] =
            _mm_packs_epi32(_mm_setr_epi32(q[0], q[1], q[2], q[3]), _mm_setr_epi32(q[4], q[5], q[6], q[7]));
    }
}

// The pair (s-2, s-1) = the last two of 16 samples, in every 32-bit lane.
inline __m128i HistoryPair(const int16_t last[16]) {
    return _mm_set1_epi32(static_cast<int32_t>(static_cast<uint16_t>(last[14]) |
                                               (static_cast<uint32_t>(static_cast<uint16_t>(last[15])) << 16)));
}

// A frame's 16 samples into working memory at out, wrapping when they do.
inline void StoreFrame(uint32_t out, __m128i first, __m128i second) {
    if (Flat(out, 32)) {
        Store8(out, first);
        Store8(out + 16, second);
        return;
    }
    int16_t y[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(y), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(y + 8), second);
    StoreSamples(out, y, 16);
}

// The frames of an ADPCMDEC, each read, decoded and written before the next is read, as the
// per-sample form does (a list may decode into the input still to come). last receives the last 16
// samples.
void AdpcmDecodeBlock(uint32_t in, uint32_t out, uint32_t frames, bool twoBit, int16_t last[16]) {
    __m128i history = HistoryPair(last);
    __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
    __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last + 8));
    uint32_t predictor = LdByte(in) & 15;
    AdpcmColumns columns = LoadAdpcmColumns(AdpcmMatrix(predictor));
    for (uint32_t frame = 0; frame < frames; ++frame) {
        const uint32_t header = LdByte(in);
        const uint32_t scale = header >> 4;
        if ((header & 15) != predictor) {
            predictor = header & 15;
            columns = LoadAdpcmColumns(AdpcmMatrix(predictor));
        }
        __m128i residual[2];
        // The code bytes, from the whole samples around them put back in the console's order.
        const uint32_t codes = (in + 1) & kByteMask;
        const uint32_t around = codes & ~1u;
        if (!twoBit && around + 16 <= kMemSize) {
            __m128i bytes = Swap16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(MemBytes() + around)));
            if ((codes & 1) != 0) {
                bytes = _mm_srli_si128(bytes, 1);
            }
            FourBitResiduals(bytes, std::min<uint32_t>(scale, 12), residual);
        } else {
            PackedResiduals(in, scale, twoBit, residual);
        }
        in += twoBit ? 5 : 9;
        first = DecodeGroupBlock(columns, residual[0], history);
        second = DecodeGroupBlock(columns, residual[1], history);
        StoreFrame(out, first, second);
        out += 32;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(last), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(last + 8), second);
}
#endif

#if KORVANE_AUDIO_AVX2
// Where the 16 residuals of a 4-bit frame come from in the 16 bytes of whole samples around its
// code bytes, for code bytes at an even or an odd address: lane k (group k / 8) takes code byte
// k / 2 into its high byte (the console's byte a being the host's byte a ^ 1), and zero below.
constexpr std::array<std::array<uint8_t, 32>, 2> kResidualBytes = [] {
    std::array<std::array<uint8_t, 32>, 2> table{};
    for (uint32_t odd = 0; odd < 2; ++odd) {
        for (uint32_t k = 0; k < 16; ++k) {
            table[odd][2 * k] = 0x80;
            table[odd][2 * k + 1] = static_cast<uint8_t>((k / 2 + odd) ^ 1);
        }
    }
    return table;
}();

// The residuals' columns of a predictor in both halves, for both groups at once.
struct WideColumns {
    __m256i low1;
    __m256i low2;
    __m256i high1;
    __m256i high2;
    __m256i high3;
    __m256i high4;
};

KORVANE_AVX2 inline WideColumns Widen(const AdpcmColumns& c) {
    return WideColumns{_mm256_broadcastsi128_si256(c.pairLow[0]),  _mm256_broadcastsi128_si256(c.pairLow[1]),
                       _mm256_broadcastsi128_si256(c.pairHigh[0]), _mm256_broadcastsi128_si256(c.pairHigh[1]),
                       _mm256_broadcastsi128_si256(c.pairHigh[2]), _mm256_broadcastsi128_si256(c.pairHigh[3])};
}

// ADPCMDEC's frames as AdpcmDecodeBlock decodes them, with both groups' residual parts in one
// 256-bit register: half the multiplies off the chain, which alone stays 128 bits wide.
KORVANE_AVX2 void AdpcmDecodeBlockWide(uint32_t in, uint32_t out, uint32_t frames, int16_t last[16]) {
    __m128i history = HistoryPair(last);
    __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
    __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last + 8));
    // High nibbles are in place at the top of the lane; low ones go up by 4.
    const __m256i nibbleUp = _mm256_setr_epi16(1, 16, 1, 16, 1, 16, 1, 16, 1, 16, 1, 16, 1, 16, 1, 16);
    const __m256i top = _mm256_set1_epi16(static_cast<int16_t>(0xF000));
    uint32_t predictor = LdByte(in) & 15;
    AdpcmColumns columns = LoadAdpcmColumns(AdpcmMatrix(predictor));
    WideColumns wide = Widen(columns);
    for (uint32_t frame = 0; frame < frames; ++frame) {
        const uint32_t header = LdByte(in);
        const uint32_t scale = header >> 4;
        if ((header & 15) != predictor) {
            predictor = header & 15;
            columns = LoadAdpcmColumns(AdpcmMatrix(predictor));
            wide = Widen(columns);
        }
        const uint32_t codes = (in + 1) & kByteMask;
        const uint32_t around = codes & ~1u;
        __m256i residual;
        if (around + 16 <= kMemSize) {
            const __m256i bytes =
                _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(MemBytes() + around)));
            const __m256i order = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kResidualBytes[codes & 1].data()));
            const __m256i placed = _mm256_and_si256(_mm256_mullo_epi16(_mm256_shuffle_epi8(bytes, order), nibbleUp), top);
            residual = _mm256_sra_epi16(placed, _mm_cvtsi32_si128(static_cast<int>(12 - std::min<uint32_t>(scale, 12))));
        } else {
            __m128i groups[2];
            PackedResiduals(in, scale, false, groups);
            residual = _mm256_setr_m128i(groups[0], groups[1]);
        }
        in += 9;
        // Lane k of each half is the pair (r[2k], r[2k+1]) of its group.
        const __m256i t1 = _mm256_shuffle_epi32(residual, _MM_SHUFFLE(0, 0, 0, 0));
        const __m256i t2 = _mm256_shuffle_epi32(residual, _MM_SHUFFLE(1, 1, 1, 1));
        const __m256i t3 = _mm256_shuffle_epi32(residual, _MM_SHUFFLE(2, 2, 2, 2));
        const __m256i t4 = _mm256_shuffle_epi32(residual, _MM_SHUFFLE(3, 3, 3, 3));
        const __m256i low = _mm256_add_epi32(_mm256_madd_epi16(wide.low1, t1), _mm256_madd_epi16(wide.low2, t2));
        const __m256i high =
            _mm256_add_epi32(_mm256_add_epi32(_mm256_madd_epi16(wide.high1, t1), _mm256_madd_epi16(wide.high2, t2)),
                             _mm256_add_epi32(_mm256_madd_epi16(wide.high3, t3), _mm256_madd_epi16(wide.high4, t4)));
        first = FinishGroup(columns, _mm256_castsi256_si128(low), _mm256_castsi256_si128(high), history);
        second = FinishGroup(columns, _mm256_extracti128_si256(low, 1), _mm256_extracti128_si256(high, 1), history);
        StoreFrame(out, first, second);
        out += 32;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(last), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(last + 8), second);
}
#endif

void AdpcmDecode(const AudioAddressEntry& own, const Fields& f) {
    int16_t last[16];
    LoadHistory(f.b, own, last);

    uint32_t out = gState.ioOut;
    StoreSamples(out, last, 16);
    out += 32;

    const bool twoBit = (f.b & 4) != 0;
    const uint32_t frames = (gState.ioCount + 31u) / 32u;
    uint32_t in = gState.ioIn;
#if KORVANE_AUDIO_SSE2
    if (!gState.scalarOnly) {
#if KORVANE_AUDIO_AVX2
        if (gState.wide && !twoBit) {
            AdpcmDecodeBlockWide(in, out, frames, last);
            StoreLast16(own, last);
            return;
        }
#endif
        AdpcmDecodeBlock(in, out, frames, twoBit, last);
        StoreLast16(own, last);
        return;
    }
#endif
    int32_t older = last[14];
    int32_t newer = last[15];
    for (uint32_t frame = 0; frame < frames; ++frame) {
        const uint32_t header = LdByte(in);
        const uint32_t scale = header >> 4;
        const int16_t* rowA = gState.book + 16 * (header & 15);
        const int16_t* rowB = rowA + 8;
        int32_t residual[16];
        Residuals(in, scale, twoBit, residual);
        in += twoBit ? 5 : 9;
        for (uint32_t group = 0; group < 2; ++group) {
            DecodeGroup(rowA, rowB, residual + 8 * group, older, newer, last + 8 * group);
            older = last[8 * group + 6];
            newer = last[8 * group + 7];
        }
        for (uint32_t i = 0; i < 16; ++i) {
            St(out + 2 * i, last[i]);
        }
        out += 32;
    }
    StoreLast16(own, last);
}

void Pcm8Decode(const AudioAddressEntry& own, const Fields& f) {
    int16_t last[16];
    LoadHistory(f.b, own, last);

    uint32_t out = gState.ioOut;
    for (uint32_t i = 0; i < 16; ++i) {
        St(out + 2 * i, last[i]);
    }
    out += 32;

    const uint32_t blocks = (gState.ioCount + 31u) / 32u;
    uint32_t in = gState.ioIn;
    for (uint32_t block = 0; block < blocks; ++block) {
        for (uint32_t i = 0; i < 16; ++i) {
            last[i] = static_cast<int16_t>(static_cast<uint16_t>(LdByte(in + i) << 8));
            St(out + 2 * i, last[i]);
        }
        in += 16;
        out += 32;
    }
    StoreLast16(own, last);
}

// ---------------------------------------------------------------------------------------------
// 5. Resamplers

#if KORVANE_AUDIO_SSE2
// Four output samples of the resampler loop from the native taps x, the first at position (16.16),
// the others step after step, found independently of each other: their sums, >> 15, in 32 bits.
// Each tap pair multiplies and adds in one step, in 32 bits, which the table's bound makes exact.
inline __m128i ResampleFour(const int16_t* x, uint32_t position, uint32_t step) {
    const int16_t* const table = gState.resampleTable;
    // Four 16-bit values from a and four from b, in one register.
    auto halves = [](const int16_t* a, const int16_t* b) {
        return _mm_castps_si128(_mm_loadh_pi(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a))),
                                             reinterpret_cast<const __m64*>(b)));
    };
    // A sample at position p starts at tap p >> 16 with the coefficients of phase (p >> 10) & 63.
    auto pair = [&](uint32_t p, uint32_t q) {
        const __m128i taps = halves(x + (p >> 16), x + (q >> 16));
        const __m128i coefficients = halves(table + 4 * ((p >> 10) & 63), table + 4 * ((q >> 10) & 63));
        return _mm_castsi128_ps(_mm_madd_epi16(taps, coefficients));
    };
    const __m128 first = pair(position, position + step);
    const __m128 second = pair(position + 2 * step, position + 3 * step);
    // Taps 0+1 of each sample, then taps 2+3.
    const __m128i front = _mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i back = _mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
    return _mm_srai_epi32(_mm_add_epi32(front, back), 15);
}

// Output samples [from, to) (to - from a multiple of 4), none reading what another writes; returns
// the position after them.
uint32_t ResampleRun(const int16_t* x, int16_t* y, int32_t from, int32_t to, uint32_t position, uint32_t step) {
    int32_t n = from;
    for (; n + 8 <= to; n += 8) {
        const __m128i low = ResampleFour(x, position, step);
        const __m128i high = ResampleFour(x, position + 4 * step, step);
        position += 8 * step;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(y + n), _mm_packs_epi32(low, high));
    }
    if (n < to) {
        const __m128i low = ResampleFour(x, position, step);
        position += 4 * step;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(y + n), _mm_packs_epi32(low, low));
    }
    return position;
}
#endif

// The resampler loop on the taps and the output in place. The output may fall inside the taps'
// span (a list may resample into the buffer just before its input), and then later taps read back
// what earlier samples wrote, as in the per-sample loop. Advances at and phase as that loop does.
bool PolyResampleBlock(uint32_t& at, uint32_t& phase, uint32_t samples, uint32_t step) {
    if (samples == 0) {
        return true;
    }
    const uint32_t out = gState.ioOut;
    if (!Flat(out, 2 * samples)) {
        return false;
    }
    // samples <= 2048 here, so these sums stay far below 2^32 (and positions below 2^29).
    const uint32_t lastStart = (phase + (samples - 1) * step) >> 16;
    const uint32_t spanBytes = 2 * lastStart + 8;
    if (!Flat(at, spanBytes)) {
        return false;
    }
    const int16_t* const x = Samples(at);
    int16_t* const y = Samples(out);
    const int16_t* const table = gState.resampleTable;
    auto one = [x, table](uint32_t position) {
        const int16_t* c = table + 4 * ((position >> 10) & 63);
        const int16_t* t = x + (position >> 16);
        // Four products of up to 2^30 each: the sum needs more than 32 bits.
        const int64_t sum =
            int64_t{c[0]} * t[0] + int64_t{c[1]} * t[1] + int64_t{c[2]} * t[2] + int64_t{c[3]} * t[3];
        return Sat64(sum >> 15);
    };
    uint32_t position = phase;
    int32_t n = 0;
    const auto count = static_cast<int32_t>(samples);
#if KORVANE_AUDIO_SSE2
    if (gState.resampleSumsFit32) {
        // Output sample n lands on tap n + shift; those of [echoFrom, echoTo) land inside the span.
        // The groups of four before and after those run straight through.
        const auto span = static_cast<int32_t>(spanBytes / 2);
        const int32_t shift = (static_cast<int32_t>(Offset(out)) - static_cast<int32_t>(Offset(at))) / 2;
        const int32_t echoFrom = std::max(0, -shift);
        const int32_t echoTo = std::min(count, span - shift);
        const int32_t whole = count & ~3;
        int32_t echoStart = whole;
        int32_t echoEnd = whole;
        if (echoFrom < echoTo) {
            echoStart = std::min(whole, echoFrom & ~3);
            echoEnd = std::min(whole, (echoTo + 3) & ~3);
        }
        position = ResampleRun(x, y, 0, echoStart, position, step);
        for (n = echoStart; n < echoEnd; n += 4) {
            // One by one when one of the four reads what an earlier one of them writes.
            const auto firstTap = static_cast<int32_t>((position + step) >> 16);
            const auto lastTap = static_cast<int32_t>((position + 3 * step) >> 16) + 3;
            if (n + 2 + shift >= firstTap && n + shift <= lastTap) {
                for (int32_t k = 0; k < 4; ++k) {
                    y[n + k] = one(position);
                    position += step;
                }
            } else {
                const __m128i sums = ResampleFour(x, position, step);
                position += 4 * step;
                _mm_storel_epi64(reinterpret_cast<__m128i*>(y + n), _mm_packs_epi32(sums, sums));
            }
        }
        position = ResampleRun(x, y, echoEnd, whole, position, step);
        n = whole;
    }
#endif
    for (; n < count; ++n) {
        y[n] = one(position);
        position += step;
    }
    at += 2 * (position >> 16);
    phase = position & 0xFFFF;
    return true;
}

void PolyResample(const AudioAddressEntry& own, const Fields& f) {
    if (!gState.tableSearched) {
        SearchResamplerTable();
    }
    int16_t history[4] = {0, 0, 0, 0};
    uint32_t phase = 0;
    if ((f.b & 1) == 0 && own.pointer != nullptr) {
        for (size_t i = 0; i < 4; ++i) {
            history[i] = HostLoad(own, i);
        }
        phase = static_cast<uint16_t>(HostLoad(own, 4));
    }

    // The history goes just before the input, so the taps run straight on into it.
    uint32_t at = gState.ioIn - 8u;
    for (uint32_t i = 0; i < 4; ++i) {
        St(at + 2 * i, history[i]);
    }

    const uint32_t samples = ((gState.ioCount + 15u) >> 1) & ~7u;
    const uint32_t step = 2 * f.lo0;
    if (gState.scalarOnly || !PolyResampleBlock(at, phase, samples, step)) {
        uint32_t out = gState.ioOut;
        for (uint32_t n = 0; n < samples; ++n) {
            const int16_t* c = gState.resampleTable + 4 * (phase >> 10);
            // Four products of up to 2^30 each: the sum needs more than 32 bits.
            const int64_t sum = int64_t{c[0]} * Ld(at) + int64_t{c[1]} * Ld(at + 2) +
                                int64_t{c[2]} * Ld(at + 4) + int64_t{c[3]} * Ld(at + 6);
            St(out, Sat64(sum >> 15));
            out += 2;
            const uint32_t next = phase + step;
            at += 2 * (next >> 16);
            phase = next & 0xFFFF;
        }
    }

    if (own.pointer != nullptr) {
        for (uint32_t i = 0; i < 4; ++i) {
            HostStore(own, i, Ld(at + 2 * i));
        }
        HostStore(own, 4, static_cast<int32_t>(phase));
    }
}

void HoldResample(const Fields& f) {
    const uint32_t count = gState.ioCount;
    if (count < 2) {
        return;
    }
    const uint32_t step = 2 * f.lo0;
    uint32_t at = gState.ioIn;
    uint32_t out = gState.ioOut;
    uint32_t phase = f.lo1;
    for (uint32_t n = 0; n < count / 2; ++n) {
        St(out, Ld(at));
        out += 2;
        const uint32_t next = phase + step;
        at += 2 * (next >> 16);
        phase = next & 0xFFFF;
    }
}

#if KORVANE_AUDIO_AVX2
// Sixteen of DOWNSAMPLE2's samples at a time, on the ranges its 128-bit form takes; returns how many
// it did. The even samples are the low halves of the 32-bit lanes: masked, they pack exactly.
KORVANE_AVX2 uint32_t Downsample2Wide(uint32_t from, uint32_t to, uint32_t n) {
    const __m256i low = _mm256_set1_epi32(0xFFFF);
    uint32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i a = _mm256_and_si256(Load16(from + 4 * i), low);
        const __m256i b = _mm256_and_si256(Load16(from + 4 * i + 32), low);
        // The pack works within each 128-bit half: put the four quarters back in order.
        Store16(to + 2 * i, _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), _MM_SHUFFLE(3, 1, 2, 0)));
    }
    return i;
}
#endif

void Downsample2(const Fields& f) {
    const uint32_t n = f.lo0;
    uint32_t i = 0;
#if KORVANE_AUDIO_SSE2
    // A destination at or before its source never overwrites a sample still to be read, nor does
    // one apart from it: then eight (or sixteen) at a time, each block read before it is written.
    if (!gState.scalarOnly && Flat(f.hi1, 4 * n) && Flat(f.lo1, 2 * n) &&
        (Offset(f.lo1) <= Offset(f.hi1) || Apart(f.lo1, 2 * n, f.hi1, 4 * n))) {
#if KORVANE_AUDIO_AVX2
        if (gState.wide) {
            i = Downsample2Wide(f.hi1, f.lo1, n);
        }
#endif
        for (; i + 8 <= n; i += 8) {
            // The even samples are the low halves of the 32-bit lanes (the sign extension makes the
            // pack exact).
            const __m128i a = Load8(f.hi1 + 4 * i);
            const __m128i b = Load8(f.hi1 + 4 * i + 16);
            Store8(f.lo1 + 2 * i, _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16),
                                                  _mm_srai_epi32(_mm_slli_epi32(b, 16), 16)));
        }
    }
#endif
    for (; i < n; ++i) {
        St(f.lo1 + 2 * i, Ld(f.hi1 + 4 * i));
    }
}

// ---------------------------------------------------------------------------------------------
// 6. Filter

void Fir8(const AudioAddressEntry& own, const Fields& f) {
    if (f.b >= 2) {
        gState.firBytes = static_cast<uint16_t>(f.lo0);
        gState.firTable = own;
        return;
    }
    const AudioAddressEntry& table = gState.firTable;
    if (table.pointer == nullptr || own.pointer == nullptr) {
        return;
    }

    int16_t coef[8];
    // x[0..7] is the history (oldest first), x[8..15] the block being filtered.
    int16_t x[16] = {};
    if (f.b == 1) {
        for (size_t k = 0; k < 8; ++k) {
            coef[k] = HostLoad(table, k);
        }
    } else {
        // A continuing run eases into new coefficients by averaging them with the last ones.
        for (size_t k = 0; k < 8; ++k) {
            coef[k] = static_cast<int16_t>((HostLoad(table, k) + HostLoad(own, 8 + k)) >> 1);
            x[k] = HostLoad(own, k);
        }
    }

    const uint32_t samples = gState.firBytes / 2u;
    const uint32_t blocks = (samples + 7) / 8;
    uint32_t at = f.lo0;
    for (uint32_t block = 0; block < blocks; ++block) {
        for (uint32_t i = 0; i < 8; ++i) {
            x[8 + i] = Ld(at + 2 * i);
        }
        for (uint32_t n = 0; n < 8; ++n) {
            // Eight products of up to 2^30: the sum needs more than 32 bits.
            int64_t sum = 0;
            for (uint32_t k = 0; k < 8; ++k) {
                sum += int64_t{coef[k]} * x[8 + n - k];
            }
            St(at + 2 * n, Sat64(sum >> 15));
        }
        std::copy_n(x + 8, 8, x);
        at += 16;
    }

    for (size_t i = 0; i < 8; ++i) {
        HostStore(own, i, x[i]);
        HostStore(own, 8 + i, coef[i]);
    }
}

// ---------------------------------------------------------------------------------------------
// 7. Mixing

#if KORVANE_AUDIO_AVX2
// Sixteen samples at a time of SATADD and GAINMIX, on the ranges their 128-bit forms take; return
// the bytes done, a multiple of 32.
KORVANE_AVX2 uint32_t SatAddWide(uint32_t from, uint32_t to, uint32_t bytes) {
    const uint32_t wide = bytes & ~31u;
    for (uint32_t at = 0; at < wide; at += 32) {
        Store16(to + at, _mm256_adds_epi16(Load16(to + at), Load16(from + at)));
    }
    return wide;
}

KORVANE_AVX2 uint32_t GainMixWide(int16_t gain, uint32_t from, uint32_t to, uint32_t bytes) {
    const uint32_t wide = bytes & ~31u;
    const __m256i g = _mm256_set1_epi16(gain);
    const __m256i overflow = _mm256_set1_epi16(-32768);
    for (uint32_t at = 0; at < wide; at += 32) {
        // (x g + 0x4000) >> 15 exactly; only -32768 x -32768 comes out as -32768, and the rule makes
        // that 32767.
        const __m256i v = _mm256_mulhrs_epi16(Load16(from + at), g);
        const __m256i fixed = _mm256_xor_si256(v, _mm256_cmpeq_epi16(v, overflow));
        Store16(to + at, _mm256_adds_epi16(Load16(to + at), fixed));
    }
    return wide;
}
#endif

void SatAdd(const Fields& f) {
    const uint32_t n = f.b * 8;
    if (!gState.scalarOnly && Flat(f.hi1, 2 * n) && Flat(f.lo1, 2 * n) && ApartOrSame(f.hi1, f.lo1, 2 * n)) {
#if KORVANE_AUDIO_SSE2
        uint32_t done = 0;
#if KORVANE_AUDIO_AVX2
        if (gState.wide) {
            done = SatAddWide(f.hi1, f.lo1, 2 * n);
        }
#endif
        for (uint32_t at = done; at < 2 * n; at += 16) {
            Store8(f.lo1 + at, _mm_adds_epi16(Load8(f.lo1 + at), Load8(f.hi1 + at)));
        }
        return;
#endif
    }
    for (uint32_t i = 0; i < n; ++i) {
        St(f.lo1 + 2 * i, Sat(Ld(f.lo1 + 2 * i) + Ld(f.hi1 + 2 * i)));
    }
}

void GainMix(const Fields& f) {
    const int32_t gain = static_cast<int16_t>(f.lo0);
    const uint32_t n = f.b * 8;
#if KORVANE_AUDIO_SSE2
    if (!gState.scalarOnly && Flat(f.hi1, 2 * n) && Flat(f.lo1, 2 * n) && ApartOrSame(f.hi1, f.lo1, 2 * n)) {
        uint32_t done = 0;
#if KORVANE_AUDIO_AVX2
        if (gState.wide) {
            done = GainMixWide(static_cast<int16_t>(gain), f.hi1, f.lo1, 2 * n);
        }
#endif
        const __m128i g = _mm_set1_epi16(static_cast<int16_t>(gain));
        const __m128i half = _mm_set1_epi32(0x4000);
        for (uint32_t at = done; at < 2 * n; at += 16) {
            const __m128i x = Load8(f.hi1 + at);
            const __m128i low = _mm_mullo_epi16(x, g);
            const __m128i high = _mm_mulhi_epi16(x, g);
            const __m128i first = _mm_srai_epi32(_mm_add_epi32(_mm_unpacklo_epi16(low, high), half), 15);
            const __m128i second = _mm_srai_epi32(_mm_add_epi32(_mm_unpackhi_epi16(low, high), half), 15);
            // Only -32768 x -32768 rounds past the range, to 32768: the pack saturates it to 32767.
            const __m128i v = _mm_packs_epi32(first, second);
            Store8(f.lo1 + at, _mm_adds_epi16(Load8(f.lo1 + at), v));
        }
        return;
    }
#endif
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t p = gain * Ld(f.hi1 + 2 * i);
        // -32768 x -32768 would round to +32768.
        const int32_t v = p >= 0x3FFF4000 ? 0x7FFF : (p + 0x4000) >> 15;
        St(f.lo1 + 2 * i, Sat(Ld(f.lo1 + 2 * i) + v));
    }
}

void GainShift(const Fields& f) {
    const auto gain = static_cast<int32_t>(f.b);
    const uint32_t n = f.lo0 / 2;
    if (!gState.scalarOnly && Flat(f.hi1, 2 * n)) {
        // In place and without wrapping: a loop the compiler vectorises.
        int16_t* y = Samples(f.hi1);
        for (uint32_t i = 0; i < n; ++i) {
            y[i] = Sat((gain * y[i]) >> 4);
        }
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        St(f.hi1 + 2 * i, Sat((gain * Ld(f.hi1 + 2 * i)) >> 4));
    }
}

void RampStep(const Fields& f) {
    gState.rampWet = static_cast<uint16_t>(f.b << 8);
    gState.stepWet = static_cast<uint16_t>(f.lo0);
    gState.stepLeft = static_cast<uint16_t>(f.hi1);
    gState.stepRight = static_cast<uint16_t>(f.lo1);
}

void RampVol(const Fields& f) {
    gState.rampLeft = static_cast<uint16_t>(f.hi1);
    gState.rampRight = static_cast<uint16_t>(f.lo1);
}

struct RampMixJob {
    uint32_t count;
    uint32_t in;
    // Dry left, dry right, wet left, wet right: the order the contributions are added in.
    uint32_t dest[4];
    // All ones where the contribution is complemented.
    int32_t flip[4];
};

void RampMixScalar(const RampMixJob& job, uint16_t& left, uint16_t& right, uint16_t& wet) {
    uint32_t in = job.in;
    uint32_t dryLeft = job.dest[0];
    uint32_t dryRight = job.dest[1];
    uint32_t wetLeft = job.dest[2];
    uint32_t wetRight = job.dest[3];
    for (uint32_t block = 0; block < job.count / 8; ++block) {
        for (uint32_t i = 0; i < 8; ++i) {
            const int32_t x = Ld(in);
            const int32_t dl = ((x * left) >> 16) ^ job.flip[0];
            St(dryLeft, Sat(Ld(dryLeft) + dl));
            const int32_t dr = ((x * right) >> 16) ^ job.flip[1];
            St(dryRight, Sat(Ld(dryRight) + dr));
            const int32_t wl = static_cast<int16_t>(static_cast<uint16_t>((dl * wet) >> 16)) ^ job.flip[2];
            St(wetLeft, Sat(Ld(wetLeft) + wl));
            const int32_t wr = static_cast<int16_t>(static_cast<uint16_t>((dr * wet) >> 16)) ^ job.flip[3];
            St(wetRight, Sat(Ld(wetRight) + wr));
            in += 2;
            dryLeft += 2;
            dryRight += 2;
            wetLeft += 2;
            wetRight += 2;
        }
        left = static_cast<uint16_t>(left + gState.stepLeft);
        right = static_cast<uint16_t>(right + gState.stepRight);
        wet = static_cast<uint16_t>(wet + gState.stepWet);
    }
}

// Eight samples at a time, for any addresses: all five start on a multiple of 8 samples, so every
// sample slot the command touches is touched at the same place j of a block of eight by each range
// (at most once each, a range being shorter than working memory). The block form then meets its
// slots in the per-sample order: block by block, and in a block the input read first, then the four
// destinations in order. Each block wraps on its own, a block never straddling the end.
#if KORVANE_AUDIO_AVX2
// Lanes 0-7 at volume v, lanes 8-15 at v + step: the two blocks of a pair.
KORVANE_AVX2 inline __m256i RampPair(uint16_t v, uint16_t step) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set1_epi16(static_cast<int16_t>(v))),
                                   _mm_set1_epi16(static_cast<int16_t>(v + step)), 1);
}

KORVANE_AVX2 inline void Accumulate16(uint32_t address, __m256i add) {
    Store16(address, _mm256_adds_epi16(Load16(address), add));
}

// Sixteen samples, two blocks, at a time, when all five ranges start at the same place of a 32-byte
// pair of blocks and none wraps: every slot is then touched at the same place of a pair by each
// range, and pair by pair keeps the per-sample order as block by block does. Returns the bytes
// done, a multiple of 32.
KORVANE_AVX2 uint32_t RampMixWide(const RampMixJob& job, uint16_t& left, uint16_t& right, uint16_t& wet) {
    const uint32_t bytes = (2 * job.count) & ~31u;
    if (bytes == 0 || !Flat(job.in, bytes)) {
        return 0;
    }
    for (uint32_t d = 0; d < 4; ++d) {
        if (((job.dest[d] ^ job.in) & 31) != 0 || !Flat(job.dest[d], bytes)) {
            return 0;
        }
    }
    const __m256i flipDryLeft = _mm256_set1_epi16(static_cast<int16_t>(job.flip[0]));
    const __m256i flipDryRight = _mm256_set1_epi16(static_cast<int16_t>(job.flip[1]));
    const __m256i flipWetLeft = _mm256_set1_epi16(static_cast<int16_t>(job.flip[2]));
    const __m256i flipWetRight = _mm256_set1_epi16(static_cast<int16_t>(job.flip[3]));
    __m256i volumeLeft = RampPair(left, gState.stepLeft);
    __m256i volumeRight = RampPair(right, gState.stepRight);
    __m256i volumeWet = RampPair(wet, gState.stepWet);
    const __m256i stepLeft = _mm256_set1_epi16(static_cast<int16_t>(2 * gState.stepLeft));
    const __m256i stepRight = _mm256_set1_epi16(static_cast<int16_t>(2 * gState.stepRight));
    const __m256i stepWet = _mm256_set1_epi16(static_cast<int16_t>(2 * gState.stepWet));
    for (uint32_t at = 0; at < bytes; at += 32) {
        const __m256i x = Load16(job.in + at);
        const __m256i dl = _mm256_xor_si256(MulHiSignedUnsigned16(x, volumeLeft), flipDryLeft);
        const __m256i dr = _mm256_xor_si256(MulHiSignedUnsigned16(x, volumeRight), flipDryRight);
        const __m256i wl = _mm256_xor_si256(MulHiSignedUnsigned16(dl, volumeWet), flipWetLeft);
        const __m256i wr = _mm256_xor_si256(MulHiSignedUnsigned16(dr, volumeWet), flipWetRight);
        Accumulate16(job.dest[0] + at, dl);
        Accumulate16(job.dest[1] + at, dr);
        Accumulate16(job.dest[2] + at, wl);
        Accumulate16(job.dest[3] + at, wr);
        volumeLeft = _mm256_add_epi16(volumeLeft, stepLeft);
        volumeRight = _mm256_add_epi16(volumeRight, stepRight);
        volumeWet = _mm256_add_epi16(volumeWet, stepWet);
    }
    const uint32_t blocks = bytes / 16;
    left = static_cast<uint16_t>(left + blocks * gState.stepLeft);
    right = static_cast<uint16_t>(right + blocks * gState.stepRight);
    wet = static_cast<uint16_t>(wet + blocks * gState.stepWet);
    return bytes;
}
#endif

bool RampMixBlock(const RampMixJob& job, uint16_t& left, uint16_t& right, uint16_t& wet) {
#if KORVANE_AUDIO_SSE2
    const uint32_t bytes = 2 * job.count;
    uint32_t done = 0;
#if KORVANE_AUDIO_AVX2
    if (gState.wide) {
        done = RampMixWide(job, left, right, wet);
    }
#endif
    const __m128i flipDryLeft = _mm_set1_epi16(static_cast<int16_t>(job.flip[0]));
    const __m128i flipDryRight = _mm_set1_epi16(static_cast<int16_t>(job.flip[1]));
    const __m128i flipWetLeft = _mm_set1_epi16(static_cast<int16_t>(job.flip[2]));
    const __m128i flipWetRight = _mm_set1_epi16(static_cast<int16_t>(job.flip[3]));
    auto accumulate = [](uint32_t address, __m128i add) { Store8(address, _mm_adds_epi16(Load8(address), add)); };
    // The volumes ramp in the lanes as in 16-bit words: both wrap the same way.
    __m128i volumeLeft = _mm_set1_epi16(static_cast<int16_t>(left));
    __m128i volumeRight = _mm_set1_epi16(static_cast<int16_t>(right));
    __m128i volumeWet = _mm_set1_epi16(static_cast<int16_t>(wet));
    const __m128i stepLeft = _mm_set1_epi16(static_cast<int16_t>(gState.stepLeft));
    const __m128i stepRight = _mm_set1_epi16(static_cast<int16_t>(gState.stepRight));
    const __m128i stepWet = _mm_set1_epi16(static_cast<int16_t>(gState.stepWet));
    for (uint32_t at = done; at < bytes; at += 16) {
        const __m128i x = Load8(job.in + at);
        const __m128i dl = _mm_xor_si128(MulHiSignedUnsigned(x, volumeLeft), flipDryLeft);
        const __m128i dr = _mm_xor_si128(MulHiSignedUnsigned(x, volumeRight), flipDryRight);
        const __m128i wl = _mm_xor_si128(MulHiSignedUnsigned(dl, volumeWet), flipWetLeft);
        const __m128i wr = _mm_xor_si128(MulHiSignedUnsigned(dr, volumeWet), flipWetRight);
        accumulate(job.dest[0] + at, dl);
        accumulate(job.dest[1] + at, dr);
        accumulate(job.dest[2] + at, wl);
        accumulate(job.dest[3] + at, wr);
        volumeLeft = _mm_add_epi16(volumeLeft, stepLeft);
        volumeRight = _mm_add_epi16(volumeRight, stepRight);
        volumeWet = _mm_add_epi16(volumeWet, stepWet);
    }
    const uint32_t blocks = (bytes - done) / 16;
    left = static_cast<uint16_t>(left + blocks * gState.stepLeft);
    right = static_cast<uint16_t>(right + blocks * gState.stepRight);
    wet = static_cast<uint16_t>(wet + blocks * gState.stepWet);
    return true;
#else
    (void)job;
    (void)left;
    (void)right;
    (void)wet;
    return false;
#endif
}

void RampMix(const Fields& f) {
    RampMixJob job{};
    job.count = (((f.w0 >> 8) & 0xFF) + 7u) & ~7u;
    if (job.count == 0) {
        return;
    }
    job.in = f.b * 16;
    job.dest[0] = (f.w1 >> 24) * 16;
    job.dest[1] = ((f.w1 >> 16) & 0xFF) * 16;
    job.dest[2] = ((f.w1 >> 8) & 0xFF) * 16;
    job.dest[3] = (f.w1 & 0xFF) * 16;
    if ((f.w0 & 0x10) != 0) {
        std::swap(job.dest[2], job.dest[3]);
    }
    // Complementing is an exclusive or with all ones.
    job.flip[0] = (f.w0 & 2) != 0 ? -1 : 0;
    job.flip[1] = (f.w0 & 1) != 0 ? -1 : 0;
    job.flip[2] = (f.w0 & 8) != 0 ? -1 : 0;
    job.flip[3] = (f.w0 & 4) != 0 ? -1 : 0;

    uint16_t left = gState.rampLeft;
    uint16_t right = gState.rampRight;
    uint16_t wet = gState.rampWet;
    if (gState.scalarOnly || !RampMixBlock(job, left, right, wet)) {
        RampMixScalar(job, left, right, wet);
    }
    gState.rampLeft = left;
    gState.rampRight = right;
    gState.rampWet = wet;
}

void StereoPack(const Fields& f) {
    const uint32_t pairs = f.b * 8;
#if KORVANE_AUDIO_SSE2
    // Block by block is the same as reading everything first when the output touches no input.
    if (!gState.scalarOnly && Flat(f.hi1, 2 * pairs) && Flat(f.lo1, 2 * pairs) && Flat(f.lo0, 4 * pairs) &&
        Apart(f.lo0, 4 * pairs, f.hi1, 2 * pairs) && Apart(f.lo0, 4 * pairs, f.lo1, 2 * pairs)) {
        for (uint32_t i = 0; i < pairs; i += 8) {
            const __m128i l = Load8(f.hi1 + 2 * i);
            const __m128i r = Load8(f.lo1 + 2 * i);
            Store8(f.lo0 + 4 * i, _mm_unpacklo_epi16(l, r));
            Store8(f.lo0 + 4 * i + 16, _mm_unpackhi_epi16(l, r));
        }
        return;
    }
#endif
    for (uint32_t i = 0; i < pairs; ++i) {
        gState.packLeft[i] = Ld(f.hi1 + 2 * i);
        gState.packRight[i] = Ld(f.lo1 + 2 * i);
    }
    for (uint32_t i = 0; i < pairs; ++i) {
        St(f.lo0 + 4 * i, gState.packLeft[i]);
        St(f.lo0 + 4 * i + 2, gState.packRight[i]);
    }
}

// ---------------------------------------------------------------------------------------------
// 8. Moves

// From an even address a byte range is the same range of the host's bytes (whole samples, each
// with its two bytes exchanged); from an odd one it is taken byte by byte.
void ZeroBuf(const Fields& f) {
    const uint32_t bytes = (f.lo1 + 15u) & ~15u;
    if (bytes >= kMemSize) {
        std::memset(gState.mem, 0, kMemSize);
        return;
    }
    const uint32_t at = f.lo0 & kByteMask;
    if ((at & 1) != 0) {
        for (uint32_t i = 0; i < bytes; ++i) {
            StByte(at + i, 0);
        }
        return;
    }
    const uint32_t first = std::min(bytes, kMemSize - at);
    std::memset(MemBytes() + at, 0, first);
    std::memset(MemBytes(), 0, bytes - first);
}

void CopyBuf(const Fields& f) {
    if (f.lo1 == 0) {
        return;
    }
    const uint32_t bytes = std::min((f.lo1 + 15u) & ~15u, kMemSize);
    uint8_t* scratch = gState.copyScratch;
    if (((f.lo0 | f.hi1) & 1) != 0) {
        for (uint32_t i = 0; i < bytes; ++i) {
            scratch[i] = LdByte(f.lo0 + i);
        }
        for (uint32_t i = 0; i < bytes; ++i) {
            StByte(f.hi1 + i, scratch[i]);
        }
        return;
    }
    const uint32_t from = f.lo0 & kByteMask;
    const uint32_t to = f.hi1 & kByteMask;
    if (from + bytes <= kMemSize && to + bytes <= kMemSize) {
        std::memmove(MemBytes() + to, MemBytes() + from, bytes); // as through a temporary copy
        return;
    }
    // Through the scratch copy, in at most two pieces each way where a range wraps.
    const uint32_t fromFirst = std::min(bytes, kMemSize - from);
    std::memcpy(scratch, MemBytes() + from, fromFirst);
    std::memcpy(scratch + fromFirst, MemBytes(), bytes - fromFirst);
    const uint32_t toFirst = std::min(bytes, kMemSize - to);
    std::memcpy(MemBytes() + to, scratch, toFirst);
    std::memcpy(MemBytes(), scratch + toFirst, bytes - toFirst);
}

// Both ends are 8-byte aligned, so 16-bit words never straddle the end of working memory and each
// piece of a copy is whole samples.
bool BufferTarget(const AudioAddressEntry& host, AudioAddressEntry& e, const char* missing, const Fields& f) {
    if (host.pointer == nullptr) {
        ReportError(missing, f);
        return false;
    }
    e = AudioAddressEntry{reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(host.pointer) & ~uintptr_t{7}),
                          host.bigEndian};
    return true;
}

// Copies an even number of bytes between host memory and working memory, the two bytes of every
// 16-bit value exchanged when the host memory is big-endian.
void CopyPairs(uint8_t* to, const uint8_t* from, uint32_t bytes, bool swap) {
    if (!swap) {
        std::memcpy(to, from, bytes);
        return;
    }
    uint32_t i = 0;
#if KORVANE_AUDIO_SSE2
    for (; i + 16 <= bytes; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                         Swap16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i))));
    }
#endif
    for (; i < bytes; i += 2) {
        to[i] = from[i + 1];
        to[i + 1] = from[i];
    }
}

void LoadBuff(const AudioAddressEntry& host, const Fields& f) {
    AudioAddressEntry e{nullptr, 0};
    if (!BufferTarget(host, e, "LOADBUFF without address", f)) {
        return;
    }
    const uint32_t bytes = f.b * 16;
    const auto* src = static_cast<const uint8_t*>(e.pointer);
    uint32_t at = f.lo0 & ~7u & kByteMask;
    uint32_t done = 0;
    while (done < bytes) {
        const uint32_t n = std::min(bytes - done, kMemSize - at);
        CopyPairs(MemBytes() + at, src + done, n, e.bigEndian != 0);
        done += n;
        at = (at + n) & kByteMask;
    }
}

void SaveBuff(const AudioAddressEntry& host, const Fields& f) {
    AudioAddressEntry e{nullptr, 0};
    if (!BufferTarget(host, e, "SAVEBUFF without address", f)) {
        return;
    }
    const uint32_t bytes = f.b * 16;
    auto* dst = static_cast<uint8_t*>(e.pointer);
    uint32_t at = f.lo0 & ~7u & kByteMask;
    uint32_t done = 0;
    while (done < bytes) {
        const uint32_t n = std::min(bytes - done, kMemSize - at);
        CopyPairs(dst + done, MemBytes() + at, n, e.bigEndian != 0);
        done += n;
        at = (at + n) & kByteMask;
    }
}

void LoadBook(const AudioAddressEntry& e, const Fields& f) {
    if (e.pointer == nullptr) {
        return;
    }
    const uint32_t entries = std::min(f.lo0 / 2, 256u);
    // Sound drivers load a book before every voice, mostly the one already there: only the
    // predictors whose entries change need their decode matrix built again.
    uint32_t changed = 0;
    for (uint32_t i = 0; i < entries; ++i) {
        const int16_t value = HostLoad(e, i);
        changed |= static_cast<uint32_t>(value != gState.book[i]) << (i / 16);
        gState.book[i] = value;
    }
    gState.adpcmMatrixValid = static_cast<uint16_t>(gState.adpcmMatrixValid & ~changed);
}

// ---------------------------------------------------------------------------------------------
// 9. Dispatch

// The registration a command gets when it has none: no memory; for the loop state, big-endian like
// the console's data. A registration with a null pointer is still the command's (its flag counts).
constexpr AudioAddressEntry kUnregistered{nullptr, 0};
constexpr AudioAddressEntry kNoLoopState{nullptr, 1};

// Whether op names host memory, and what it gets without a registration.
inline const AudioAddressEntry* HostFallback(uint32_t op) {
    switch (op) {
    case ACMD_ADPCMDEC:
    case ACMD_POLYRESAMPLE:
    case ACMD_FIR8:
    case ACMD_LOADBOOK:
    case ACMD_LOADBUFF:
    case ACMD_SAVEBUFF:
    case ACMD_PCM8DEC:
        return &kUnregistered;
    case ACMD_LOOPSTATE:
        return &kNoLoopState;
    default:
        return nullptr;
    }
}

// Looks up the registrations of the batch's commands that name host memory, in one call to the
// registry. The writer keeps a list's registrations valid until its task has run, so they
// are the same as when each command runs.
void ResolveBatch(const AudioListCmd* first, uint32_t count) {
    uint32_t keys = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const AudioAddressEntry* fallback = HostFallback(first[i].w0 >> 24);
        if (fallback != nullptr) {
            gState.hostKeys[keys] = first + i;
            gState.hostOf[keys] = static_cast<uint8_t>(i);
            gState.hostFound[keys] = *fallback;
            ++keys;
        }
    }
    if (keys == 0) {
        return;
    }
    Port_LookupAudioAddresses(gState.hostKeys, keys, gState.hostFound);
    for (uint32_t k = 0; k < keys; ++k) {
        gState.hosts[gState.hostOf[k]] = gState.hostFound[k];
    }
}

// host: the command's registration when it names host memory (anything otherwise).
void RunCommand(const AudioListCmd* cmd, const AudioAddressEntry& host) {
    const Fields f = Decode(*cmd);
    switch (f.w0 >> 24) {
    case ACMD_NOOP:
        break;
    case ACMD_ADPCMDEC:
        AdpcmDecode(host, f);
        break;
    case ACMD_ZEROBUF:
        ZeroBuf(f);
        break;
    case ACMD_SATADD:
        SatAdd(f);
        break;
    case ACMD_POLYRESAMPLE:
        PolyResample(host, f);
        break;
    case ACMD_HOLDRESAMPLE:
        HoldResample(f);
        break;
    case ACMD_FIR8:
        Fir8(host, f);
        break;
    case ACMD_SETIO:
        gState.ioIn = static_cast<uint16_t>(f.lo0);
        gState.ioOut = static_cast<uint16_t>(f.hi1);
        gState.ioCount = static_cast<uint16_t>(f.lo1);
        break;
    case ACMD_COPYBUF:
        CopyBuf(f);
        break;
    case ACMD_LOADBOOK:
        LoadBook(host, f);
        break;
    case ACMD_GAINMIX:
        GainMix(f);
        break;
    case ACMD_STEREOPACK:
        StereoPack(f);
        break;
    case ACMD_GAINSHIFT:
        GainShift(f);
        break;
    case ACMD_LOOPSTATE:
        gState.loopState = host;
        break;
    case ACMD_DOWNSAMPLE2:
        Downsample2(f);
        break;
    case ACMD_RAMPSTEP:
        RampStep(f);
        break;
    case ACMD_RAMPMIX:
        RampMix(f);
        break;
    case ACMD_LOADBUFF:
        LoadBuff(host, f);
        break;
    case ACMD_SAVEBUFF:
        SaveBuff(host, f);
        break;
    case ACMD_RAMPVOL:
        RampVol(f);
        break;
    case ACMD_PCM8DEC:
        Pcm8Decode(host, f);
        break;
    default:
        ReportError("unknown audio command", f);
        break;
    }
}

bool WideFormsAvailable() {
#if KORVANE_AUDIO_AVX2
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

} // namespace

extern "C" void Port_RunAudioTask(const AudioListCmd* list, uint32_t bytes) {
    if (!gState.traceRead) {
        ReadTraceSwitch();
    }
    if (!gState.wideChecked) {
        gState.wideChecked = true;
        gState.wide = WideFormsAvailable();
    }
    const bool tracing = TaskTraced(gState.tasksRun);
    ++gState.tasksRun;
    if (list == nullptr) {
        return;
    }
    const uint32_t commands = bytes / 8;
    for (uint32_t first = 0; first < commands; first += kBatch) {
        const uint32_t count = std::min(kBatch, commands - first);
        ResolveBatch(list + first, count);
        for (uint32_t i = 0; i < count; ++i) {
            if (tracing) {
                TraceCommand(list + first + i);
            }
            RunCommand(list + first + i, gState.hosts[i]);
        }
    }
}

extern "C" void Port_ResetAudioTaskInterpreterForTests(void) {
    gState = InterpreterState{};
}

extern "C" void Port_SetAudioTaskScalarOnlyForTests(int scalarOnly) {
    gState.scalarOnly = scalarOnly != 0;
}

extern "C" void Port_SetAudioTaskWideFormsForTests(int wide) {
    gState.wideChecked = true;
    gState.wide = wide != 0 && WideFormsAvailable();
}

extern "C" void Port_ReadAudioWorkMemoryForTests(uint8_t* out) {
    for (uint32_t i = 0; i < kMemSize; ++i) {
        out[i] = LdByte(i);
    }
}

extern "C" void Port_WriteAudioWorkMemoryForTests(const uint8_t* in) {
    for (uint32_t i = 0; i < kMemSize; ++i) {
        StByte(i, in[i]);
    }
}
