// The debug print lists: formatting into system-pool entries, and drawing them as textured
// rectangles of the debug font at the frame end.

#include "game/core/Debug.h"

#include "../graphics/DisplayWords.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Pools.h"

#include "port/runtime/ConsoleLibrary.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Print calls format their text at once into a pool entry and link it into one of two lists;
// nothing is drawn until a flush. The flush loads the font, draws both lists through the global
// display cursor, frees the one-shot entries and counts the flushes that age the kept ones. The
// lists and the counter sit in one static record, which is how printing and flushing meet. Strings
// have to be drawn between DebugPrint_Begin and DebugPrint_End, because the character code emits
// rectangles alone and relies on the font tile being set up.
uint8_t gDebugFontTexture[DEBUG_FONT_TEXTURE_BYTES];

namespace {

// Next, x, y, then the text: 13 bytes beside the text's length.
struct PrintEntry {
    PrintEntry* next;
    std::int16_t x;
    std::int16_t y;
    // The declared byte is the terminator's; the characters run on into the rest of the
    // allocation, so sizeof does not give an entry's real size.
    char text[1];
};
static_assert(offsetof(PrintEntry, text) + 1 == 13, "an entry takes the text's length + 13 bytes");

struct PrintLists {
    PrintEntry* once = nullptr;
    PrintEntry* kept = nullptr;
    // One counter serves the whole kept list: a DebugPrint_Keep sets it to 0, so a new entry also
    // renews the older ones.
    std::int32_t flushesSinceKeep = 0;
};

PrintLists sLists;

constexpr std::int32_t kAdvance = 6;
constexpr std::int32_t kCell = 8;
constexpr std::int32_t kColumns = DEBUG_FONT_WIDTH / kCell;
constexpr std::int32_t kGlyphs = kColumns * (DEBUG_FONT_HEIGHT / kCell);

// Texture steps in 5.10 fixed point: one texel a pixel, half a texel a pixel at 640 wide.
constexpr std::uint64_t kStep320 = 1 << 10;
constexpr std::uint64_t kStep640 = 1 << 9;

// The font in texture memory: loaded as 16-bit units, drawn as 4-bit intensity from tile 0.
constexpr std::uint64_t kFontLoadImage = 0xFD900000u;       // I, 16-bit units, width 1
constexpr std::uint64_t kFontLoadTile = 0xF5900000u;        // tile 7: I, 16-bit
constexpr std::uint64_t kFontLoadBlock = 0xF3000000u;
constexpr std::uint64_t kFontRenderTile = 0xF5801000u;      // tile 0: I, 4-bit, 8 words a line
constexpr std::uint64_t kFontTileSize = 0xF2000000u;
constexpr std::uint64_t kCombineTexture = 0xFC121824FF33FFFFull;
constexpr std::uint64_t kCopyCycle = 0x00200000u;
constexpr std::uint64_t kAlphaCompare = 0xE2001E01u;
constexpr std::uint64_t kTextureFilter = 0xE3000C02u;
constexpr std::uint64_t kBilinear = 0x00002000u;

struct Sink {
    char* text;
    std::size_t used;
};

void* Collect(void* destination, const char* text, uint64_t length) {
    auto* sink = static_cast<Sink*>(destination);
    // One byte is held back for the terminator and text past the limit is dropped, so used never
    // passes DEBUG_PRINT_TEXT_BYTES - 1 and the subtraction cannot wrap.
    const std::size_t n = std::min<std::size_t>(length, DEBUG_PRINT_TEXT_BYTES - 1 - sink->used);
    std::memcpy(sink->text + sink->used, text, n);
    sink->used += n;
    return destination;
}

// The count returned is port_Printf's own, so it does not tell whether the text was cut or whether
// the pool had room for an entry. A count of 0 or less links nothing.
std::int32_t Push(PrintEntry** list, std::int32_t x, std::int32_t y, const char* format, va_list arguments) {
    char text[DEBUG_PRINT_TEXT_BYTES];
    Sink sink{text, 0};
    const std::int32_t produced = port_Printf(Collect, &sink, format, arguments);
    if (produced <= 0) {
        return produced;
    }
    text[sink.used] = '\0';
    // 12 bytes of header, the characters and the terminator: "HP 12" has 5 characters and takes 18
    // bytes.
    auto* entry = static_cast<PrintEntry*>(Pool_AllocSystem(static_cast<std::uint32_t>(sink.used + 13)));
    if (entry == nullptr) {
        return produced;
    }
    // Entries go in at the head, so a flush draws the newest text first and the oldest last.
    entry->next = *list;
    entry->x = static_cast<std::int16_t>(x);
    entry->y = static_cast<std::int16_t>(y);
    std::memcpy(entry->text, text, sink.used + 1);
    *list = entry;
    return produced;
}

void FreeList(PrintEntry*& list) {
    while (list != nullptr) {
        // The link has to be read before the entry goes back to the pool.
        PrintEntry* next = list->next;
        Pool_FreeSystem(list);
        list = next;
    }
}

// One character's rectangle; coordinates in quarter pixels (320 wide) or eighths (640 wide).
void PutChar(std::int32_t x, std::int32_t y, std::int32_t glyph, std::int32_t scale, std::uint64_t step) {
    // Glyph 0 is the space and needs no rectangle; control characters give negative glyphs.
    // Negative coordinates must stop here, as the 12-bit mask below would turn x -1 at scale 4
    // into 4092.
    if (glyph <= 0 || glyph >= kGlyphs || x < 0 || y < 0) {
        return;
    }
    // x 10 spans 40 to 72 at scale 4 and 80 to 144 at scale 8: callers use 320-wide positions in
    // both modes, and the 640-wide cell covers 16 pixels.
    const auto ulx = static_cast<std::uint64_t>(x * scale) & 0xFFF;
    const auto uly = static_cast<std::uint64_t>(y * scale) & 0xFFF;
    const auto lrx = static_cast<std::uint64_t>((x + kCell) * scale) & 0xFFF;
    const auto lry = static_cast<std::uint64_t>((y + kCell) * scale) & 0xFFF;
    // Texture coordinates carry 5 fraction bits, so a cell 8 texels in starts at 8 << 5 = 256.
    const auto s = static_cast<std::uint64_t>(glyph % kColumns * kCell) << 5;
    const auto t = static_cast<std::uint64_t>(glyph / kColumns * kCell) << 5;
    // One rectangle takes these three commands in a row: corners, texture start, steps. Nothing
    // may be put between them.
    Game::Put(0xE4000000u | lrx << 12 | lry, ulx << 12 | uly);
    Game::Put(0xE1000000u, s << 16 | t);
    Game::Put(0xF1000000u, step << 16 | step);
}

} // namespace

extern "C" {

int32_t DebugPrint_Once(int32_t x, int32_t y, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::int32_t n = Push(&sLists.once, x, y, format, arguments);
    va_end(arguments);
    return n;
}

int32_t DebugPrint_Keep(int32_t x, int32_t y, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::int32_t n = Push(&sLists.kept, x, y, format, arguments);
    va_end(arguments);
    // The count restarts even when this call added no entry.
    sLists.flushesSinceKeep = 0;
    return n;
}

void DebugPrint_Flush(DisplayCommand** cursor, int32_t highRes) {
    // With both lists empty no font load is emitted and the caller's cursor stays where it was.
    if (sLists.once != nullptr || sLists.kept != nullptr) {
        // The drawing writes at the global cursor; the caller's may be another.
        const DlCursor saved = gDlCursor;
        gDlCursor = *cursor;
        DebugPrint_Begin();
        for (PrintEntry* e = sLists.once; e != nullptr; e = e->next) {
            DebugPrint_DrawString(e->x, e->y, e->text, highRes);
        }
        FreeList(sLists.once);
        for (const PrintEntry* e = sLists.kept; e != nullptr; e = e->next) {
            DebugPrint_DrawString(e->x, e->y, e->text, highRes);
        }
        DebugPrint_End();
        *cursor = gDlCursor;
        // When the caller passed the global cursor itself, restoring it would throw away the
        // commands just written.
        if (cursor != &gDlCursor) {
            gDlCursor = saved;
        }
    }
    // Counted after the drawing, so kept text is still drawn by the flush that reaches the limit
    // and is freed right after. The count stops there and cannot overflow while nothing is kept.
    if (sLists.flushesSinceKeep < DEBUG_PRINT_KEEP_FLUSHES) {
        sLists.flushesSinceKeep += 1;
    }
    if (sLists.flushesSinceKeep >= DEBUG_PRINT_KEEP_FLUSHES) {
        DebugPrint_FreeKept();
    }
}

void DebugPrint_FreeKept(void) {
    FreeList(sLists.kept);
}

void DebugPrint_Begin(void) {
    using namespace Game;
    Put(kPipeSync, 0);
    Put(kCycleType, kCopyCycle);
    Put(kTextureFilter, 0);
    Put(kRenderMode, 0);
    Put(kAlphaCompare, 1);
    // The constant already holds its command byte in the top half, so it is split into the two
    // words of one command.
    Put(kCombineTexture >> 32, kCombineTexture & 0xFFFFFFFFu);
    Put(kFontLoadImage, PointerWord(gDebugFontTexture));
    // The font is loaded through tile 7 and drawn through tile 0; the load sync has to come before
    // the block load.
    Put(kFontLoadTile, 0x07000000u);
    Put(kLoadSync, 0);
    // Texels - 1 in 16-bit units, and the line step of an 8-word line.
    constexpr std::uint64_t kUnits = DEBUG_FONT_TEXTURE_BYTES / 2 - 1;
    // In this 1.11 fixed-point step 2048 stands for a whole line, so 256 a word reaches the next
    // line after 8 words.
    constexpr std::uint64_t kDxt = (2048 + 8 - 1) / 8;
    Put(kFontLoadBlock, 0x07000000u | kUnits << 12 | kDxt);
    Put(kPipeSync, 0);
    Put(kFontRenderTile, 0);
    constexpr std::uint64_t kLastS = (DEBUG_FONT_WIDTH - 1) << 2;
    constexpr std::uint64_t kLastT = (DEBUG_FONT_HEIGHT - 1) << 2;
    Put(kFontTileSize, kLastS << 12 | kLastT);
}

// The cycle type, filter and alpha compare are set again here; the combiner, render mode and tiles
// stay as DebugPrint_Begin left them, so later drawing has to set its own.
void DebugPrint_End(void) {
    using namespace Game;
    Put(kPipeSync, 0);
    Put(kCycleType, 0);
    Put(kTextureFilter, kBilinear);
    Put(kAlphaCompare, 0);
}

void DebugPrint_DrawString(int32_t x, int32_t y, const char* text, int32_t highRes) {
    for (const char* c = text; *c != '\0'; ++c, x += kAdvance) {
        // Bit 7 is dropped, so byte 0xC1 draws as 'A' (0x41), glyph 33. A newline draws nothing
        // and moves x on like any other character.
        const std::int32_t glyph = (static_cast<unsigned char>(*c) & 0x7F) - 32;
        if (highRes != 0) {
            DebugPrint_DrawChar640(x, y, glyph);
        } else {
            DebugPrint_DrawChar320(x, y, glyph);
        }
    }
}

void DebugPrint_DrawChar320(int32_t x, int32_t y, int32_t glyph) {
    PutChar(x, y, glyph, 4, kStep320);
}

void DebugPrint_DrawChar640(int32_t x, int32_t y, int32_t glyph) {
    PutChar(x, y, glyph, 8, kStep640);
}

void DebugPrint_ResetForTests(void) {
    // The entries are forgotten here, not handed back to the system pool.
    sLists = PrintLists{};
}

} // extern "C"
