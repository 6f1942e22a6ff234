/*
 * Supplies host versions of the console library's routines: memory helpers, sine and cosine,
 * formatted printing, rounding control, and empty or constant answers for hardware calls. Sine and
 * cosine share one reduction and one polynomial whose order of operations fixes the result to the
 * last bit. State that outlives a call is the register shadow, the control word of each thread and
 * the cached audio switch.
 */
#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/BlockExpander.h"
#include "port/runtime/RomImage.h"

#include "libtessaro/bridge/consolevariablebridge.h"

#include <atomic>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The library's constants, given by their bit patterns so no decimal conversion can move them.
const double kInvPi = std::bit_cast<double>(0x3FD45F306DC9C883ull);
// Pi in two parts. The low 28 bits of the high part are zero, so its product with a whole number
// below 2^28 is exact, and the low part then supplies the missing digits.
const double kPiHigh = std::bit_cast<double>(0x400921FB50000000ull);
const double kPiLow = std::bit_cast<double>(0x3E6110B4611A6263ull);
const double kK1 = std::bit_cast<double>(0xBFC55554BC83656Dull);
const double kK2 = std::bit_cast<double>(0x3F8110ED3804C2A0ull);
const double kK3 = std::bit_cast<double>(0xBF29F6FFEEA56814ull);
const double kK4 = std::bit_cast<double>(0x3EC5DBDF0E314BFEull);

// Every step rounds on its own (this file is built without multiply-add contraction).
double Polynomial(double u) {
    double p = kK4 * u;
    p = p + kK3;
    p = p * u;
    p = p + kK2;
    p = p * u;
    p = p + kK1;
    return p;
}

// r reduced by n half-turns, then the odd polynomial; negated for odd n.
float ReducedSine(double r, double n, long whole) {
    r = r - kPiHigh * n;
    r = r - n * kPiLow;
    const double u = r * r;
    const double p = Polynomial(u);
    const float s = static_cast<float>((u * r) * p + r);
    return (whole & 1) ? -s : s;
}

// Rounds halves away from zero by adding before the cut: 2.5 gives 3 and -2.5 gives -3.
long RoundAway(double q) {
    return static_cast<long>(q >= 0.0 ? q + 0.5 : q - 0.5);
}

constexpr std::size_t kRegisterShadowSize = 16u * 1024u * 1024u;

std::uint8_t* RegisterShadow() {
    // Zeroed, made on first use, never freed: it stands for the hardware for the whole run.
    static std::uint8_t* shadow = static_cast<std::uint8_t*>(std::calloc(kRegisterShadowSize, 1));
    return shadow;
}

// Kept per thread because the host's rounding mode is per thread as well.
thread_local std::uint32_t tFpuControl = 0;

std::atomic<int> sAudioEnabled{-1};

} // namespace

extern "C" {

// The source comes first, unlike memmove, and the two ranges may overlap. A length of zero or less
// copies nothing.
void port_bcopy(const void* source, void* destination, std::int32_t length) {
    if (length > 0) {
        std::memmove(destination, source, static_cast<std::size_t>(length));
    }
}

void port_bzero(void* pointer, std::int32_t length) {
    // The volatile pointer makes the compiler store every byte, so it can neither drop the loop
    // nor turn it into a memset call.
    auto* bytes = static_cast<volatile std::uint8_t*>(pointer);
    for (std::int32_t i = 0; i < length; ++i) {
        bytes[i] = 0;
    }
}

// Tells equal from different only; 1 says nothing about order.
std::int32_t port_bcmp(const void* a, const void* b, std::int32_t length) {
    if (length <= 0) {
        return 0;
    }
    return std::memcmp(a, b, static_cast<std::size_t>(length)) == 0 ? 0 : 1;
}

float port_sinf(float x) {
    // The exponent plus the top fraction bit sorts x by size without its sign: from 255 on |x| is
    // at least 1.5, from 310 on at least 2^28, and below 230 it is under 2^-12, where sine equals
    // x at this precision.
    const std::uint32_t e = (std::bit_cast<std::uint32_t>(x) >> 22) & 0x1FF;
    if (e >= 255) {
        if (e >= 310) {
            return std::isnan(x) ? x : 0.0f;
        }
        const double dx = x;
        const long n = RoundAway(dx * kInvPi);
        return ReducedSine(dx, static_cast<double>(n), n);
    }
    if (e < 230) {
        return x;
    }
    const double dx = x;
    const double u = dx * dx;
    const double p = Polynomial(u);
    return static_cast<float>((u * dx) * p + dx);
}

// Uses cos(a) = sin(a + pi/2), so the reduction takes off n - 0.5 half-turns. For x = 0, q is 0.5,
// n is 1 and r is -pi/2, whose sine of -1 is negated to 1. From 2^28 up the result is 0, or x
// itself for NaN.
float port_cosf(float x) {
    if ((std::bit_cast<std::uint32_t>(x) & 0x7F800000u) > 0x4D7FFFFFu) {
        return std::isnan(x) ? x : 0.0f;
    }
    const double a = std::fabs(static_cast<double>(x));
    const double q = a * kInvPi + 0.5;
    const long n = RoundAway(q);
    const double m = static_cast<double>(n) - 0.5;
    return ReducedSine(a, m, n);
}

std::int32_t port_Printf(PortPrintfSink sink, void* destination, const char* format, va_list arguments) {
    char buffer[1024];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    if (length < 0) {
        return length;
    }
    // Longer text is cut to the 1023 characters that fit, and the return value counts what the
    // sink received, not the full length.
    const int n = length < 1023 ? length : 1023;
    sink(destination, buffer, static_cast<std::uint64_t>(n));
    return n;
}

void port_osSyncPrintf(const char*, ...) {
}

std::uint32_t port_osSetIntMask(std::uint32_t) {
    return 1;
}

std::uint32_t port_MemorySize(void) {
    return 0x800000u;
}

void* Port_IoRegisterPtr(std::uint32_t address) {
    // Keeps the low 24 bits, aligned to a word, which stays inside the 16 MB shadow: 0xA4040010
    // maps to offset 0x40010.
    return RegisterShadow() + (address & 0xFFFFFCu);
}

void port_CacheWritebackAll(void) {
}
void port_CacheInvalidateCode(void*, std::int32_t) {
}
void port_CacheWriteback(void*, std::int32_t) {
}
void port_CacheInvalidate(void*, std::int32_t) {
}

std::uint32_t port_SpStatusRead(void) {
    return 0;
}

void port_DpStatusWrite(std::uint32_t) {
}
void port_PiManagerStart(std::int32_t, void*, void*) {
}
void port_EmptyStub(std::uint32_t) {
}
void Port_BootHook(void*) {
}
void Port_BootHook2(void) {
}

std::int32_t Port_ZeroPair(void* record) {
    std::memset(record, 0, 16);
    return 0;
}

// Audio is on unless the variable starts with 0. Threads that race on the first call read the same
// variable and store the same answer.
std::int32_t Port_AudioEnabled(void) {
    int cached = sAudioEnabled.load(std::memory_order_acquire);
    if (cached < 0) {
        const char* value = std::getenv("PORT_AUDIO");
        cached = (value != nullptr && value[0] == '0') ? 0 : 1;
        sAudioEnabled.store(cached, std::memory_order_release);
    }
    return cached;
}

std::int32_t Port_DebugMenuEnabled(void) {
#ifdef KORVANE_DEBUG_MENU_WORD
    // The word a debug-enabling change of the image puts at this offset, big-endian.
    constexpr std::uint64_t kOffset = 416324;
    constexpr std::uint32_t kWord = KORVANE_DEBUG_MENU_WORD;
    if (Port_RomSize() >= kOffset + 4) {
        const std::uint8_t* p = Port_RomData() + kOffset;
        const std::uint32_t word = static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
                                   static_cast<std::uint32_t>(p[2]) << 8 | p[3];
        if (word == kWord) {
            return 1;
        }
    }
#endif
    return CVarGetInteger("gLauncher.Debug", 0) != 0 || CVarGetInteger("gEnhancements.DebugMenu", 0) != 0 ? 1 : 0;
}

std::uint32_t Port_SetFpuControl(std::uint32_t word) {
    // The index is the two low bits of the MIPS control word: nearest, toward zero, up, down.
    // Other bits are remembered and returned, but change nothing here.
    static constexpr int kModes[4] = {FE_TONEAREST, FE_TOWARDZERO, FE_UPWARD, FE_DOWNWARD};
    const std::uint32_t previous = tFpuControl;
    tFpuControl = word;
    std::fesetround(kModes[word & 3]);
    return previous;
}

std::uint32_t Port_ExpandBlock(const void* source, void* destination) {
    return Port::ExpandBlock(static_cast<const std::uint8_t*>(source), static_cast<std::uint8_t*>(destination));
}

} // extern "C"

namespace Port {
void ResetConsoleLibraryForTests() {
    sAudioEnabled.store(-1, std::memory_order_release);
}
} // namespace Port
