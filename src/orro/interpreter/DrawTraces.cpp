// Per-draw diagnostic lines of triangle assembly. Nothing here runs unless the frame's draw log or
// PORT_TILE1LOG is on.

#include "orro/interpreter/DrawTraces.h"

#include "orro/interpreter/CommandMarks.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/TextureMemory.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <tuple>

namespace Orro {
namespace {

EnvSwitch sDrawTracesTile1Log("PORT_TILE1LOG");

// The two combine words of the floor draws these lines follow.
constexpr std::uint64_t kFloorCombineA = 0x1FFE3507FF8CF1ull;
constexpr std::uint64_t kFloorCombineB = 0x1FFE35034A8C21ull;

using DrawKey = std::tuple<std::uint32_t, const std::uint8_t*, std::uint32_t, std::uint32_t, std::uint64_t>;
using Texture1Key = std::tuple<const std::uint8_t*, std::uint32_t, std::uint64_t>;

// Remembers what has been printed. The two sets hold the draw states already seen in the current
// frame, so a state repeated by hundreds of triangles gives one block of lines; a new frame
// empties them.
struct TraceState {
    std::int32_t frame = -1;
    std::set<DrawKey> draws;
    std::set<Texture1Key> textures1;
    // Runs on across frames, unlike the sets, and caps the [tile1] lines at 100000.
    int tile1Lines = 0;
};
TraceState sTraces;

// Up to count bytes of the record from a TMEM byte address; never past what the record holds.
void PrintRecordBytes(const TmemLoadRecord& record, std::uint32_t address, std::size_t count) {
    // The address must lie within the record, since both subtractions are unsigned and would wrap.
    // With start 256, length 64 and address 304, offset is 48 and 16 bytes are left, so a count of
    // 24 prints 16. A record without bytes prints nothing.
    const std::size_t offset = address - record.start;
    const std::size_t available = record.bytes != nullptr ? record.length - offset : 0;
    for (std::size_t i = 0; i < std::min(count, available); ++i) {
        std::fprintf(stderr, " %02x", record.bytes[offset + i]);
    }
}

bool IsFloorDraw(std::uint64_t cc) {
    return cc == kFloorCombineA || cc == kFloorCombineB;
}

// Prints a line for each floor draw with no check for repeats, so the lines follow the order of
// the draws.
void TraceFloor(const Interpreter& in, const TransformedVertex& v0) {
    const DisplayProcessorState& dp = *in.mDisplay;
    const TileDescriptor& tile = dp.tiles[1];
    // A tile counts texture memory in 8-byte words and the records in bytes: tmem 256 looks up
    // byte 2048.
    const TmemLoadRecord* r = NewestRecordAt(in.mTmemRecords, static_cast<std::uint32_t>(tile.tmem) * 8);
    // A vertex with a w of 0 has no projected position and is printed as 0,0 in place of a
    // division by zero.
    std::fprintf(stderr,
                 "[seq] FLOOR draw cc=%llx tile1 tmem=%u fmt=%u siz=%u line=%u region=%s start=%u len=%u "
                 "raw=%p v=(%.0f,%.0f)\n",
                 static_cast<unsigned long long>(dp.combineWord), tile.tmem, tile.format, tile.size, tile.line,
                 r != nullptr ? "yes" : "no", r != nullptr ? r->start : 0u, r != nullptr ? r->length : 0u,
                 static_cast<const void*>(r != nullptr ? r->source : nullptr),
                 static_cast<double>(v0.w != 0.0f ? v0.x / v0.w : 0.0f),
                 static_cast<double>(v0.w != 0.0f ? v0.y / v0.w : 0.0f));
}

// Prints the state of a draw once per frame and key: the colours and modes, the two tiles from
// firstTile on, the load records behind them, then the first bytes of both texture slots.
void TraceDraw(const Interpreter& in, const TransformedVertex& v0) {
    const DisplayProcessorState& dp = *in.mDisplay;
    const std::uint8_t first = dp.firstTile & 7;
    const TileDescriptor& t0 = dp.tiles[first];
    const TmemSlot& s0 = dp.tmem[t0.slot & 1];
    // Only primitive red, green and blue and environment red go into the packed word: 12, 34, 56
    // and 78 in hex give 0x12345678. A draw that differs from an earlier one just in alpha, fog or
    // another environment channel is not printed.
    const DrawKey key{static_cast<std::uint32_t>(dp.primColour.r) << 24 | dp.primColour.g << 16 |
                          dp.primColour.b << 8 | dp.envColour.r,
                      s0.data, dp.otherModeH, dp.otherModeL, dp.combineWord};
    if (!sTraces.draws.insert(key).second) {
        return;
    }
    // Wraps within the eight tiles: after tile 7 comes tile 0.
    const std::uint8_t next = (first + 1) & 7;
    const TileDescriptor& t1 = dp.tiles[next];
    const TmemSlot& s1 = dp.tmem[t1.slot & 1];
    const ColourRGBA &p = dp.primColour, &e = dp.envColour, &f = dp.fogColour;
    // dec is 1 only when both bits of 0xC00 are set; 0x800 alone prints 0.
    std::fprintf(stderr,
                 "[draw] cc=%016llx oml=%08x omh=%08x geo=%08x dec=%d tex=%p fmt=%d siz=%d "
                 "prim=%02x%02x%02x%02x env=%02x%02x%02x%02x fog=%02x%02x%02x%02x v1=%02x%02x%02x%02x\n",
                 static_cast<unsigned long long>(dp.combineWord), dp.otherModeL, dp.otherModeH,
                 in.mGeometry->geometryMode, (dp.otherModeL & 0xC00u) == 0xC00u ? 1 : 0,
                 static_cast<const void*>(s0.data), t0.format, t0.size, p.r, p.g, p.b, p.a, e.r, e.g, e.b, e.a,
                 f.r, f.g, f.b, f.a, v0.r, v0.g, v0.b, v0.a);
    std::fprintf(stderr,
                 "        tile0 %d tmem=%u idx=%d size=%u | tile1 %d tmem=%u idx=%d fmt=%d siz=%d tex=%p size=%u\n",
                 first, t0.tmem, t0.slot, s0.loadedSize, next, t1.tmem, t1.slot, t1.format, t1.size,
                 static_cast<const void*>(s1.data), s1.loadedSize);
    for (const std::uint8_t index : {first, next}) {
        const TileDescriptor& tile = dp.tiles[index];
        const std::uint32_t address = static_cast<std::uint32_t>(tile.tmem) * 8;
        const TmemLoadRecord* r = NewestRecordAt(in.mTmemRecords, address);
        std::fprintf(stderr, "        tile%d tmem=%u region: %s start=%u len=%u raw=%p\n", index, tile.tmem,
                     r != nullptr ? "yes" : "none", r != nullptr ? r->start : 0u, r != nullptr ? r->length : 0u,
                     static_cast<const void*>(r != nullptr ? r->source : nullptr));
        if (r != nullptr) {
            std::fputs("          region bytes:", stderr);
            PrintRecordBytes(*r, address, 16);
            std::fputc('\n', stderr);
        }
    }
    for (int i = 0; i < 2; ++i) {
        const TmemSlot& slot = dp.tmem[i];
        // Null, or a value that fits in 32 bits, is not taken for a host pointer and its bytes are
        // not read.
        if (reinterpret_cast<std::uintptr_t>(slot.data) <= 0xFFFFFFFFull) {
            continue;
        }
        std::fprintf(stderr, "        tex%d bytes:", i);
        // A slot in the game's own memory has no known extent; the 24 bytes of a shorter copy stop
        // at its end.
        for (std::size_t b = 0; b < std::min<std::size_t>(24, slot.readableBytes); ++b) {
            std::fprintf(stderr, " %02x", slot.data[b]);
        }
        std::fputc('\n', stderr);
    }
}

// Prints the second texture's tile in detail, once per frame for each mix of load source, texture
// memory address and combine word.
void TraceTexture1(const Interpreter& in, const CombinerRecord& record, const TransformedVertex& v0) {
    const DisplayProcessorState& dp = *in.mDisplay;
    const std::uint8_t first = dp.firstTile & 7;
    // The second texture takes the tile after the first only when the first is 0 or 1: 0 gives 1,
    // 1 gives 2, while 5 stays 5.
    const std::uint8_t index = first <= 1 ? static_cast<std::uint8_t>(first + 1) : first;
    const TileDescriptor& tile = dp.tiles[index];
    const std::uint32_t address = static_cast<std::uint32_t>(tile.tmem) * 8;
    const TmemLoadRecord* r = NewestRecordAt(in.mTmemRecords, address);
    const Texture1Key key{r != nullptr ? r->source : nullptr, tile.tmem, dp.combineWord};
    if (!sTraces.textures1.insert(key).second) {
        return;
    }
    std::fprintf(stderr,
                 "[tex1] cc=%016llx comb=%08x%08x tile%u tmem=%u fmt=%u siz=%u line=%u region=%s start=%u len=%u "
                 "raw=%p tile0 tmem=%u v=(%.0f,%.0f)\n",
                 static_cast<unsigned long long>(dp.combineWord), static_cast<std::uint32_t>(record.id0 >> 32),
                 static_cast<std::uint32_t>(record.id0), index, tile.tmem, tile.format, tile.size, tile.line,
                 r != nullptr ? "yes" : "no", r != nullptr ? r->start : 0u, r != nullptr ? r->length : 0u,
                 static_cast<const void*>(r != nullptr ? r->source : nullptr), dp.tiles[first].tmem,
                 static_cast<double>(v0.w != 0.0f ? v0.x / v0.w : 0.0f),
                 static_cast<double>(v0.w != 0.0f ? v0.y / v0.w : 0.0f));
    std::fprintf(stderr,
                 "       tile1 uls=%.0f ult=%.0f lrs=%.0f lrt=%.0f cms=%u cmt=%u masks=%u maskt=%u shifts=%u "
                 "shiftt=%u\n",
                 static_cast<double>(tile.uls), static_cast<double>(tile.ult), static_cast<double>(tile.lrs),
                 static_cast<double>(tile.lrt), tile.cmS, tile.cmT, tile.maskS, tile.maskT, tile.shiftS,
                 tile.shiftT);
    if (r != nullptr) {
        for (std::uint32_t line = 0; line < 4; ++line) {
            const std::uint32_t at = address + line * 16;
            // Stops before a row that would start past the record's end, which keeps the address
            // rule of PrintRecordBytes. From the start of a 40-byte record the rows hold 16, 16
            // and 8 bytes, and the fourth, at 48, is not printed.
            if (at - r->start >= r->length) {
                break;
            }
            std::fputs("       ", stderr);
            PrintRecordBytes(*r, at, 16);
            std::fputc('\n', stderr);
        }
    }
}

} // namespace

void TraceTriangleDraw(Interpreter& interpreter, const TransformedVertex* const (&v)[3],
                       const CombinerRecord& record) {
    const std::uint64_t cc = interpreter.mDisplay->combineWord;
    // Needs the variable but not the frame's draw log, so it comes before that test.
    if (sDrawTracesTile1Log.IsSet() && IsFloorDraw(cc) && sTraces.tile1Lines < 100000) {
        ++sTraces.tile1Lines;
        const std::uint32_t address = static_cast<std::uint32_t>(interpreter.mDisplay->tiles[1].tmem) * 8;
        std::fprintf(stderr, "[tile1] FLOOR region=%d\n",
                     NewestRecordAt(interpreter.mTmemRecords, address) != nullptr ? 1 : 0);
    }
    if (!IsFrameDrawLogOn()) {
        return;
    }
    // Must come before the traces below, which would otherwise skip draws already printed in an
    // earlier frame.
    if (interpreter.mFramesStarted != sTraces.frame) {
        sTraces.frame = interpreter.mFramesStarted;
        sTraces.draws.clear();
        sTraces.textures1.clear();
    }
    if (IsFloorDraw(cc)) {
        TraceFloor(interpreter, *v[0]);
    }
    TraceDraw(interpreter, *v[0]);
    if (record.textureUsed[1]) {
        TraceTexture1(interpreter, record, *v[0]);
    }
}

void ResetDrawTracesForTests() {
    sTraces = TraceState{};
}

} // namespace Orro
