// The crash screen: its thread, the unlock sequence, and the register dump drawn with the crash
// font straight into the frame buffer.
//
// Sections: 1. frame buffer and pixels, 2. text, 3. the dump, 4. the thread.

#include "game/core/CrashScreen.h"

#include "FormatCheck.h"
#include "game/core/Pads.h"
#include "game/core/Segments.h"
#include "game/core/Video.h"

#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/Threads.h"
#include "port/runtime/Timers.h"
#include "port/runtime/VideoInterface.h"

#include <bit>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

uint32_t gCrashFont[CRASH_FONT_WORDS];
uint8_t gCrashGlyphTable[128];
const char* gCrashFormats[CRASH_FORMAT_COUNT];
const char* gCrashExceptionNames[CRASH_EXCEPTION_NAMES];
const char* gCrashFpuCauseNames[CRASH_FPU_CAUSE_NAMES];
// A step left at zero can't be matched, because Crash_WaitUnlock compares only non-zero presses;
// the sequence must be loaded for the dump to appear.
uint16_t gCrashUnlockSequence[CRASH_UNLOCK_STEPS];

namespace {

constexpr std::int32_t kDefaultWidth = 320;
constexpr std::int32_t kDefaultHeight = 240;
constexpr std::int32_t kGlyphWidth = 6;
constexpr std::int32_t kGlyphHeight = 7;
constexpr std::uint32_t kBreakEvent = 10;
constexpr std::uint32_t kFaultEvent = 12;
// Must differ from 1 and 2, the messages the two events post to the same queue.
constexpr std::uint64_t kStopForTests = 0x53544F50u;
// The waits assume 46,875,000 ticks a second, so 10 ms is 468,750.
constexpr std::uint64_t kPictureWait = 93750000;  // 2 s
constexpr std::uint64_t kInstructionWait = 23437500; // 0.5 s
constexpr std::uint64_t kUnlockReadWait = 468750;    // 10 ms

// What the crash screen draws into; the last 153,600 bytes of the console's memory on the console.
alignas(16) std::uint16_t sOwnBuffer[kDefaultWidth * kDefaultHeight];

struct CrashState {
    std::uint16_t* pixels = nullptr;
    std::int32_t width = kDefaultWidth;
    std::int32_t value = 16;
    MessageQueue queue{};
    // Storage for the queue's single message; it has to live as long as the queue does.
    std::uint64_t cell = 0;
    ThreadRecord thread{};
    bool started = false;
};

CrashState sCrash;

// ---- 1. frame buffer and pixels ----------------------------------------------------------------

std::int32_t Scale() {
    return sCrash.width >= 640 ? 2 : 1;
}

// Assumes a 4:3 picture: 320 gives 240 lines and 640 gives 480. The buffer passed to
// Crash_SetFrameBuffer must hold that many lines.
std::int32_t Height() {
    return sCrash.width * 3 / 4;
}

// Pixels are 16-bit words in the console's byte order.
std::uint16_t LoadPixel(const std::uint16_t* p) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(p);
    return static_cast<std::uint16_t>(b[0] << 8 | b[1]);
}

void StorePixel(std::uint16_t* p, std::uint16_t v) {
    auto* b = reinterpret_cast<std::uint8_t*>(p);
    b[0] = static_cast<std::uint8_t>(v >> 8);
    b[1] = static_cast<std::uint8_t>(v);
}

// Gives null outside the picture or without a buffer, and the callers then skip the pixel. Text
// that runs over an edge is cut off there.
std::uint16_t* PixelAt(std::int32_t x, std::int32_t y) {
    if (sCrash.pixels == nullptr || x < 0 || y < 0 || x >= sCrash.width || y >= Height()) {
        return nullptr;
    }
    return sCrash.pixels + static_cast<std::ptrdiff_t>(y) * sCrash.width + x;
}

// One pixel of a 320-wide picture: a 2 x 2 block at 640 wide.
void PutDot(std::int32_t x, std::int32_t y, std::uint16_t colour) {
    const std::int32_t s = Scale();
    for (std::int32_t dy = 0; dy < s; ++dy) {
        for (std::int32_t dx = 0; dx < s; ++dx) {
            if (std::uint16_t* p = PixelAt(x * s + dx, y * s + dy)) {
                StorePixel(p, colour);
            }
        }
    }
}

// Spins on the clock instead of blocking. The unsigned difference stays right if the counter
// wraps.
void WaitTicks(std::uint64_t ticks) {
    const std::uint64_t start = port_osGetTime();
    while (port_osGetTime() - start < ticks) {
    }
}

// ---- 2. text -----------------------------------------------------------------------------------

void DrawText(std::int32_t x, std::int32_t y, const char* text) {
    // The position moves on even for a character without a glyph, so blanks keep the columns
    // aligned.
    for (const char* c = text; *c != '\0'; ++c, x += kGlyphWidth) {
        const std::uint8_t glyph = gCrashGlyphTable[static_cast<unsigned char>(*c) & 0x7F];
        if (glyph != CRASH_GLYPH_NONE) {
            Crash_DrawGlyph(x, y, glyph);
        }
    }
}

void PrintTo(std::int32_t x, std::int32_t y, bool dimmed, const char* format, va_list arguments) {
    char text[256];
    std::vsnprintf(text, sizeof text, format, arguments);
    if (dimmed) {
        const auto length = static_cast<std::int32_t>(std::strlen(text));
        // The box reaches 6 beyond the text on each side: ten characters give a width of 72, and a
        // glyph height of 7 gives 19.
        Crash_DimRect(x - 6, y - 6, kGlyphWidth * length + 12, 19);
    }
    DrawText(x, y, text);
}

// A line of the dump with the image's format text, when that text takes what the line passes.
template <typename... Arguments>
void PrintLine(std::int32_t x, std::int32_t y, int format, const char* kinds, Arguments... arguments) {
    const char* text = gCrashFormats[format];
    // The format texts are filled in at run time, so the compiler can't check them against the
    // arguments. The kinds string has one letter per argument, i for an integer, f for a double
    // and s for a string; a text that doesn't fit them drops the line instead of reading arguments
    // that were not passed.
    if (Game::FormatTakes(text, kinds)) {
        Crash_Printf(x, y, text, arguments...);
    }
}

// Gives an empty string for a bad index or a name not loaded, so a string format gets no null
// pointer.
const char* NameOr(const char* const* names, std::int32_t count, std::int32_t index) {
    return index >= 0 && index < count && names[index] != nullptr ? names[index] : "";
}

const char* ExceptionName(std::uint32_t cause) {
    const std::int32_t code = static_cast<std::int32_t>(cause >> 2 & 0x1F);
    // The names are packed: codes 0..15 keep their number, 23 is stored at 16 and 31 at 17. A
    // cause of 0x5C holds code 23 and so takes name 16; other codes print as empty.
    const std::int32_t index = code < 16 ? code : code == 23 ? 16 : code == 31 ? 17 : -1;
    return NameOr(gCrashExceptionNames, CRASH_EXCEPTION_NAMES, index);
}

std::uint32_t Low(std::uint64_t value) {
    return static_cast<std::uint32_t>(value);
}

} // namespace

extern "C" {

void Crash_SetFrameBuffer(void* pixels, int32_t width, int32_t value) {
    sCrash.pixels = static_cast<std::uint16_t*>(pixels);
    sCrash.width = width;
    sCrash.value = value;
}

// Takes its rectangle in units of the 320-wide picture, like the text functions.
void Crash_DimRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    const std::int32_t s = Scale();
    for (std::int32_t py = y * s; py < (y + height) * s; ++py) {
        for (std::int32_t px = x * s; px < (x + width) * s; ++px) {
            if (std::uint16_t* p = PixelAt(px, py)) {
                // Divides the three colour channels by four. The mask drops the bits that the
                // shift pushed into the neighbouring channel, and the last bit is set again as
                // alpha: white 0xFFFF becomes 0x39CF, with 7 in place of 31.
                StorePixel(p, static_cast<std::uint16_t>((LoadPixel(p) >> 2 & 0x39CE) | 1));
            }
        }
    }
}

// A font word holds one row of five glyphs, six bits apiece from bit 31 down, and seven words make
// a group. Glyph 7 is the third of group 1: words 7..13, bits 19..14. Clear bits are drawn black,
// so a glyph covers what was under it.
void Crash_DrawGlyph(int32_t x, int32_t y, int32_t glyph) {
    if (glyph < 0 || glyph >= CRASH_FONT_GLYPHS) {
        return;
    }
    const std::int32_t group = glyph / 5;
    const std::int32_t shift = 31 - glyph % 5 * kGlyphWidth;
    for (std::int32_t row = 0; row < kGlyphHeight; ++row) {
        const std::uint32_t word = gCrashFont[group * kGlyphHeight + row];
        for (std::int32_t column = 0; column < kGlyphWidth; ++column) {
            const bool set = (word >> (shift - column) & 1) != 0;
            PutDot(x + column, y + row, set ? 0xFFFF : 0x0001);
        }
    }
}

void Crash_Printf(int32_t x, int32_t y, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    PrintTo(x, y, false, format, arguments);
    va_end(arguments);
}

void Crash_PrintDimmed(int32_t x, int32_t y, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    PrintTo(x, y, true, format, arguments);
    va_end(arguments);
}

void Crash_PrintFloat(int32_t x, int32_t y, int32_t reg, const float* value) {
    const auto bits = std::bit_cast<std::uint32_t>(*value);
    const std::uint32_t exponent = bits >> 23 & 0xFF;
    // Denormals, infinities and NaNs go to the invalid line. Zero of either sign has no other bits
    // set and is printed as a number.
    if ((exponent == 0 || exponent == 0xFF) && (bits & 0x7FFFFFFFu) != 0) {
        PrintLine(x, y, CRASH_FORMAT_FLOAT_INVALID, "i", reg);
    } else {
        PrintLine(x, y, CRASH_FORMAT_FLOAT, "if", reg, static_cast<double>(*value));
    }
}

void Crash_PrintFpcsr(uint32_t status) {
    PrintLine(30, 155, CRASH_FORMAT_FPCSR, "i", status);
    // Bits 17 down to 12: unimplemented, invalid, division by zero, overflow, underflow, inexact.
    for (std::int32_t bit = 17; bit >= 12; --bit) {
        if ((status >> bit & 1) != 0) {
            PrintLine(132, 155, CRASH_FORMAT_FPU_CAUSE, "s",
                      NameOr(gCrashFpuCauseNames, CRASH_FPU_CAUSE_NAMES, 17 - bit));
            return;
        }
    }
}

// ---- 3. the dump -------------------------------------------------------------------------------

void Crash_Draw(const CrashedThread* thread) {
    // Draws the heading first, waits, and then puts the buffer on screen; the rest of the dump is
    // drawn into the picture already showing. The crashed thread should be stopped before, as its
    // saved context is read throughout.
    const CrashContext& c = thread->context;
    port_CacheWritebackAll();
    Crash_DimRect(25, 20, 270, 25);
    PrintLine(30, 25, CRASH_FORMAT_THREAD, "is", thread->thread.id, ExceptionName(c.cause));
    PrintLine(30, 35, CRASH_FORMAT_CONTEXT, "iii", Low(c.programCounter), c.status, c.badAddress);

    WaitTicks(kPictureWait);
    port_osViBlack(0);
    port_osViSetXScale(Video_GetScaleSetting());
    // The host's second video flag is the repeat-line flag.
    port_osViSetRepeatLine(0);
    port_osViSwapBuffer(sCrash.pixels);

    Crash_DimRect(25, 45, 270, 185);
    for (std::int32_t line = 0; line < 9; ++line) {
        // Nine lines of three cover registers 0..26, and the line after them adds 27 and the
        // return address. The nine register formats must follow one another from
        // CRASH_FORMAT_REGISTERS_FIRST.
        const std::uint64_t* r = c.registers + 3 * line;
        PrintLine(30, 50 + 10 * line, CRASH_FORMAT_REGISTERS_FIRST + line, "iii", Low(r[0]), Low(r[1]), Low(r[2]));
    }
    PrintLine(30, 140, CRASH_FORMAT_LAST_REGISTERS, "ii", Low(c.registers[27]), Low(c.returnAddress));
    Crash_PrintFpcsr(c.fpcsr);
    // Shows the even registers in three columns: k = 4 is register 8 at x 120, y 180. The last
    // one, register 30, stands alone at x 30, y 220, which leaves room beside it for the two
    // addresses below.
    for (std::int32_t k = 0; k < 16; ++k) {
        Crash_PrintFloat(30 + 90 * (k % 3), 170 + 10 * (k / 3), 2 * k, &c.fpRegisters[2 * k]);
    }
    // A result of 0 means the address lies in no overlay; the line is then left out and, further
    // down, the instruction is not read.
    const std::uint32_t pc = Fragment_HostToAddr(reinterpret_cast<const void*>(c.programCounter));
    if (pc != 0) {
        PrintLine(120, 220, CRASH_FORMAT_ADDRESS, "i", pc - 32);
    }
    if (const std::uint32_t ra = Fragment_HostToAddr(reinterpret_cast<const void*>(c.returnAddress)); ra != 0) {
        PrintLine(210, 220, CRASH_FORMAT_ADDRESS, "i", ra - 32);
    }

    WaitTicks(kInstructionWait);
    // Console code lies only in the overlays' images: an address elsewhere is not read.
    if (pc != 0) {
        const auto* word = reinterpret_cast<const std::uint8_t*>(c.programCounter);
        const std::uint32_t instruction = static_cast<std::uint32_t>(word[0]) << 24 |
                                          static_cast<std::uint32_t>(word[1]) << 16 |
                                          static_cast<std::uint32_t>(word[2]) << 8 | word[3];
        PrintLine(210, 140, CRASH_FORMAT_INSTRUCTION, "i", instruction);
    }
}

// ---- 4. the thread -----------------------------------------------------------------------------

CrashedThread* Crash_FindFaultedThread(void) {
    // The list ends at a null link or at the entry with priority -1. The first thread with
    // priority 1..126 and either of the two low flag bits set is taken.
    for (ThreadRecord* t = port_osGetActiveThreads(); t != nullptr && t->priority != -1; t = t->allThreadsNext) {
        if (t->priority >= 1 && t->priority <= 126 && (t->flags & 3) != 0) {
            // The cast needs the ThreadRecord to be the first member of CrashedThread.
            return reinterpret_cast<CrashedThread*>(t);
        }
    }
    return nullptr;
}

// Polls the first controller until the sequence is complete. A poll without a press keeps the
// progress. A wrong press, or two buttons at once where one is wanted, starts over, and that press
// is not tried as a new first step.
void Crash_WaitUnlock(void) {
    std::int32_t next = 0;
    while (next < CRASH_UNLOCK_STEPS) {
        Pad_StartRead();
        Pad_ReadAll();
        WaitTicks(kUnlockReadWait);
        const std::uint16_t pressed = PadStatePtrs[0]->pressed;
        if (pressed != 0) {
            next = pressed == gCrashUnlockSequence[next] ? next + 1 : 0;
        }
    }
}

// Both events wake the same wait, and which one it was makes no difference. If no faulted thread
// is found, the loop goes back to waiting.
void Crash_ThreadMain(void*) {
    port_osSetEventMesg(kBreakEvent, &sCrash.queue, 1);
    port_osSetEventMesg(kFaultEvent, &sCrash.queue, 2);
    for (;;) {
        std::uint64_t message = 0;
        Port_RecvMesg64(&sCrash.queue, &message, 1);
        if (message == kStopForTests) {
            return;
        }
        if (CrashedThread* faulted = Crash_FindFaultedThread()) {
            // Stopped before the wait for the unlock, which may last any length of time, so its
            // record holds still until it is drawn.
            port_osStopThread(&faulted->thread);
            Crash_WaitUnlock();
            Crash_Draw(faulted);
            // The dump stays on screen for good; waiting on a queue nobody posts to, rather than
            // spinning, leaves the host's other threads their share.
            MessageQueue never{};
            std::uint64_t cell = 0;
            port_osCreateMesgQueue(&never, &cell, 1);
            for (;;) {
                Port_RecvMesg64(&never, nullptr, 1);
            }
        }
    }
}

// The queue must exist before the thread starts, because the thread binds the events to it and
// waits on it at once.
void Crash_Init(void) {
    sCrash.pixels = sOwnBuffer;
    sCrash.width = kDefaultWidth;
    sCrash.value = 16;
    port_osCreateMesgQueue(&sCrash.queue, &sCrash.cell, 1);
    port_osCreateThread(&sCrash.thread, CRASH_THREAD_ID, Crash_ThreadMain, nullptr, nullptr, CRASH_THREAD_PRIORITY);
    sCrash.started = true;
    port_osStartThread(&sCrash.thread);
}

void Crash_StopThreadForTests(void) {
    // Before Crash_Init the queue has not been created, so there is nothing to post to.
    if (sCrash.started) {
        Port_SendMesgNoBlock(&sCrash.queue, kStopForTests);
    }
}

// Wipes the queue and the thread record along with the rest, so the thread must have ended first.
// Drawing then does nothing until a buffer is set again.
void Crash_ResetForTests(void) {
    sCrash = CrashState{};
}

} // extern "C"
