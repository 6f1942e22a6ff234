// The two display-list buffers, the write cursor, dynamic data from the top, and the default state
// every list starts from.

#include "game/core/DisplayBuffers.h"

#include "game/core/Application.h"
#include "game/core/Heap.h"

#include <cstdint>
#include <cstdio>
#include <iterator>

DlBufferPair gDlBuffers;
DlCursor gDlCursor;
uint32_t gDlSwapCount;

namespace {

constexpr std::int32_t kTagFirst = GAME_TAG('D', 'Y', 'N', '0');
constexpr std::int32_t kTagSecond = GAME_TAG('D', 'Y', 'N', '1');
// The full sync and end command that close every frame's list.
constexpr std::uintptr_t kClosingBytes = 2 * sizeof(DisplayCommand);

std::uintptr_t Address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// One line for the first refused write since the buffers were made: a mode that keeps drawing past
// the end would otherwise print it every frame.
bool sRefusalReported = false;

void ReportRefusal(const char* line) {
    if (!sRefusalReported) {
        sRefusalReported = true;
        std::fputs(line, stderr);
    }
}

// The start and end of the buffer being written; both 0 without buffers.
std::uintptr_t WrittenStart() {
    return Address(gDlBuffers.buffers[gDlBuffers.index]);
}

std::uintptr_t WrittenEnd() {
    const std::uintptr_t start = WrittenStart();
    return start != 0 ? start + gDlBuffers.size : 0;
}

// The list's commands grow below the top and stay strictly below it, so that a cursor at the top or
// above always writes a list of its own into the dynamic data a caller took (which ends with the
// buffer); a cursor outside the buffer writes a list the caller bounds.
bool Fits(const DisplayCommand* c, std::uint64_t bytes) {
    const std::uintptr_t start = WrittenStart();
    const std::uintptr_t at = Address(c);
    if (start == 0 || at < start || at > WrittenEnd()) {
        return true;
    }
    return at < Address(gDlBuffers.top) ? at + bytes < Address(gDlBuffers.top) : at + bytes <= WrittenEnd();
}

// Bytes between the cursor and the top; 0 once commands have run into the dynamic data.
std::uint64_t FreeBytes() {
    const std::uintptr_t top = Address(gDlBuffers.top);
    const std::uintptr_t cursor = Address(gDlCursor);
    return top > cursor ? top - cursor : 0;
}

} // namespace

extern "C" {

void Gfx_CreateDynamicBuffers(uint32_t consoleSize, int32_t side) {
    sRefusalReported = false;
    const std::uint32_t size = static_cast<std::uint32_t>((2 * std::uint64_t{consoleSize}) & 0xFFFFFFF0u);
    auto* first = static_cast<DisplayCommand*>(
        Heap_AllocTagged(size, side, static_cast<std::uint32_t>(kTagFirst), nullptr));
    auto* second = first != nullptr ? static_cast<DisplayCommand*>(Heap_AllocTagged(
                                          size, side, static_cast<std::uint32_t>(kTagSecond), nullptr))
                                    : nullptr;
    if (second == nullptr) {
        Heap_Free(first);
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        std::fprintf(stderr, "[gfx] no room for the display-list buffers\n");
        return;
    }
    gDlBuffers = DlBufferPair{{first, second}, nullptr, size, 0};
    Gfx_SwapDynamicBuffers();
}

void Gfx_SwapDynamicBuffers(void) {
    DlBufferPair& b = gDlBuffers;
    b.index ^= 1;
    ++gDlSwapCount;
    Gfx_RestartDisplayList();
    if (const auto end = Game_Application()->Port_InterpEndGameFrame) {
        end(b.buffers[b.index]);
    }
}

void Gfx_RestartDisplayList(void) {
    DlBufferPair& b = gDlBuffers;
    DisplayCommand* start = b.buffers[b.index];
    gDlCursor = start;
    b.top = reinterpret_cast<std::uint8_t*>(start) + (start != nullptr ? b.size : 0);
}

void Gfx_FreeDynamicBuffers(void) {
    Heap_Free(gDlBuffers.buffers[1]);
    Heap_Free(gDlBuffers.buffers[0]);
    gDlBuffers = DlBufferPair{};
    gDlCursor = nullptr;
    sRefusalReported = false;
}

void Gfx_GetDisplayListSpan(DisplayCommand** start, uint32_t* length) {
    DisplayCommand* first = gDlBuffers.buffers[gDlBuffers.index];
    *start = first;
    *length = first != nullptr ? static_cast<std::uint32_t>(Address(gDlCursor) - Address(first)) : 0;
}

void* Gfx_AllocDynamic(uint32_t n) {
    const std::uint64_t rounded = (std::uint64_t{n} + 7) & ~std::uint64_t{7};
    // Never down to the cursor: a cursor at the top writes a list into the dynamic data, so the
    // frame's own list would run over what was just handed out. Nor into the buffer's first two
    // slots, where a full frame still closes its list.
    const std::uintptr_t top = Address(gDlBuffers.top);
    if (top == 0 || rounded >= FreeBytes() || rounded + kClosingBytes >= top - WrittenStart()) {
        return nullptr;
    }
    gDlBuffers.top -= rounded;
    return gDlBuffers.top;
}

uint32_t Gfx_GetDynamicFree(void) {
    return static_cast<std::uint32_t>(FreeBytes());
}

uint32_t Gfx_DisplayListSpaceLeft(void) {
    return Gfx_GetDynamicFree();
}

int32_t Gfx_CursorHasRoom(const DisplayCommand* c, uint32_t n) {
    if (c == nullptr) {
        ReportRefusal("[gfx] no display-list buffer to draw into: nothing is drawn\n");
        return 0;
    }
    if (!Fits(c, std::uint64_t{n} * sizeof(DisplayCommand))) {
        ReportRefusal("[gfx] the display list is full: the rest of the frame is not drawn\n");
        return 0;
    }
    return 1;
}

void Gfx_KeepRoomForEnd(DisplayCommand** cursor, uint32_t n) {
    DisplayCommand* c = *cursor;
    const std::uintptr_t start = WrittenStart();
    const std::uintptr_t top = Address(gDlBuffers.top);
    const std::uint64_t need = std::uint64_t{n} * sizeof(DisplayCommand);
    if (c == nullptr || Address(c) < start || Address(c) >= top || Fits(c, need) || top < start + need + 1) {
        return;
    }
    ReportRefusal("[gfx] the display list is full: the rest of the frame is not drawn\n");
    // The last whole command slot from which n commands still end below the top.
    const std::uintptr_t last = (top - 1 - need - start) / sizeof(DisplayCommand) * sizeof(DisplayCommand);
    *cursor = reinterpret_cast<DisplayCommand*>(start + last);
}

void Gfx_WriteRenderDefaults(DisplayCommand** cursor) {
    static constexpr DisplayCommand kDefaults[] = {
        {0xE7000000, 0}, {0xE3000800, 0x00800000}, {0xE3000F00, 0},          {0xE3001001, 0},
        {0xE3000D01, 0}, {0xE3000C00, 0x00080000}, {0xE3001201, 0x2000},     {0xE3001402, 0x0C00},
        {0xE3001700, 0}, {0xE2001E01, 0},          {0xE3001801, 0},          {0xE3001A01, 0},
        {0xE3000A01, 0}, {0xE200001C, 0x0F0A4000}, {0xFCFFFFFF, 0xFFFE793C}, {0xE7000000, 0},
    };
    if (Gfx_CursorHasRoom(*cursor, std::size(kDefaults)) == 0) {
        return;
    }
    for (const DisplayCommand& c : kDefaults) {
        *(*cursor)++ = c;
    }
}

void Gfx_WriteGeometryDefaults(DisplayCommand** cursor) {
    if (Gfx_CursorHasRoom(*cursor, 3) == 0) {
        return;
    }
    Gfx_Put(cursor, 0xD9C0F9FB, 0);
    Gfx_Put(cursor, 0xD9FFFFFF, 0x00200404);
    Gfx_Put(cursor, 0xD7000000, 0);
}

} // extern "C"
