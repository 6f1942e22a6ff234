#pragma once

/* The two display-list buffers every mode draws into, one written while the other is drawn, and
 * the one global write cursor. Commands are the host's 16-byte form, appended at the cursor;
 * dynamic data (matrices, vertices, viewports the frame needs) is taken downward from the top end
 * of the buffer being written, so commands and data meet in the middle and never overlap. */

#include "port/runtime/DisplayListTranslation.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct DlBufferPair {
    /* Heap blocks tagged "DYN0" and "DYN1", of equal size. */
    DisplayCommand* buffers[2];
    /* The lowest byte taken for dynamic data in the buffer being written (its end when none). */
    uint8_t* top;
    /* Bytes of each buffer. */
    uint32_t size;
    /* The buffer being written: 0 or 1. */
    uint32_t index;
} DlBufferPair;

/* The next free command slot of the buffer being written. */
typedef DisplayCommand* DlCursor;

extern DlBufferPair gDlBuffers;
extern DlCursor gDlCursor;
/* Buffer swaps so far: it tells one frame from the next. */
extern uint32_t gDlSwapCount;

/* Two buffers of twice the console size each (commands are twice the console's), rounded down to
 * 16 bytes, on the heap side; writing starts in buffer 1. Without room for both, none is kept and
 * "[gfx] no room for the display-list buffers" is printed. */
void Gfx_CreateDynamicBuffers(uint32_t consoleSize, int32_t side);
/* The other buffer becomes the one written, from its start; the application hears that a game
 * frame ended. */
void Gfx_SwapDynamicBuffers(void);
/* The buffer being written starts again from its start, its commands and dynamic data dropped: a
 * frame that nothing shows. */
void Gfx_RestartDisplayList(void);
/* Frees buffer 1, then buffer 0. */
void Gfx_FreeDynamicBuffers(void);
/* The start of the buffer being written and the bytes written to it so far. */
void Gfx_GetDisplayListSpan(DisplayCommand** start, uint32_t* length);
/* n bytes rounded up to 8, taken below the top; null (the top unchanged) when they would reach
 * down to the cursor, or into the buffer's first two command slots: the frame's own commands stay
 * strictly below the top, and a full frame can still close its list. */
void* Gfx_AllocDynamic(uint32_t n);
/* Bytes between the cursor and the top. */
uint32_t Gfx_GetDynamicFree(void);
/* The same: what a drawing that needs room for its commands and data asks before it starts. */
uint32_t Gfx_DisplayListSpaceLeft(void);

/* Nonzero when n commands can be written at c. The list grows from the start of the buffer being
 * written and its commands end strictly below the top (where the dynamic data begins); a cursor at
 * the top or above writes a list into dynamic data its caller took, bounded by the buffer's end; a
 * cursor outside that buffer writes a list of its caller's own, which the caller bounds. A refusal
 * writes nothing; the first since the buffers were made or freed prints one line, "[gfx] no
 * display-list buffer to draw into: nothing is drawn" or "[gfx] the display list is full: the rest
 * of the frame is not drawn". */
int32_t Gfx_CursorHasRoom(const DisplayCommand* c, uint32_t n);
/* A frame that ran into the top still closes its list: when n commands no longer fit at a cursor in
 * the list, it steps back over the last commands until they do. */
void Gfx_KeepRoomForEnd(DisplayCommand** cursor, uint32_t n);

/* The slot of one command that a builder fills in, the cursor moved past it; null, with nothing
 * moved, when Gfx_CursorHasRoom refuses it. The common case inline: a command that ends below the
 * top (a cursor outside the buffer being written is its caller's own list, which that answers). */
static inline DisplayCommand* Gfx_TakeSlot(DisplayCommand** cursor) {
    DisplayCommand* c = *cursor;
    if (!(c != 0 && (uintptr_t)(c + 1) < (uintptr_t)gDlBuffers.top) && Gfx_CursorHasRoom(c, 1) == 0) {
        return 0;
    }
    *cursor = c + 1;
    return c;
}

/* Appends one command at the cursor, which moves on; nothing when Gfx_CursorHasRoom refuses it. */
static inline void Gfx_Put(DisplayCommand** cursor, uint64_t w0, uint64_t w1) {
    DisplayCommand* c = Gfx_TakeSlot(cursor);
    if (c != 0) {
        c->w0 = w0;
        c->w1 = w1;
    }
}

/* The pipeline and geometry state every list starts from: 16 and 3 commands. */
void Gfx_WriteRenderDefaults(DisplayCommand** cursor);
void Gfx_WriteGeometryDefaults(DisplayCommand** cursor);

#ifdef __cplusplus
}
#endif
