#pragma once

/* The frame every debug tool overlay runs in: its heap tag around its whole life, its display-list
 * buffers and screen, its archives, messages, images and fonts, segment 1 bound to the shared
 * picture file; then, after the tool's own screen close and write-back, all of it given back in
 * the reverse order. A tool that needs a cartridge reserves its port for as long as it runs. Tools
 * that are not in this build answer at once with a notice the debug select shows. Game main thread
 * only. */

#include "game/core/Screens.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DEBUG_TOOL_MAX_GROUPS 8

typedef struct DebugToolFrame {
    int32_t tag;
    uint32_t displayListBytes;
    /* Screen_Create's arguments. */
    uint8_t resolutionMode;
    uint8_t displayOption;
    uint8_t framebuffers;
    uint8_t depthFlag;
    uint8_t option;
    /* 0: no archives (nothing to forget either). */
    uint16_t assetFlags;
    /* 0 ends each list. */
    int16_t messageGroups[DEBUG_TOOL_MAX_GROUPS];
    int16_t imageGroups[DEBUG_TOOL_MAX_GROUPS];
    int32_t fonts;
    uint8_t bindSegment1;
    /* The controller port whose cartridge the tool needs, or -1. */
    int8_t cartridgePort;
} DebugToolFrame;

/* The tool's screen (null when the heap has no room for it; the tool then ends at once through
 * DebugTool_Close). */
GameScreen* DebugTool_Open(const DebugToolFrame* frame);
/* DebugTool_Open for a tool that shows and edits the save: the banks of the mask (bit n for bank n)
 * read first, before the screen takes the room. Null, after one line ("[debug] the save could not
 * be read: the tool is left"), when one of them cannot be read; the tool then ends at once through
 * DebugTool_Close. */
GameScreen* DebugTool_OpenWithSave(const DebugToolFrame* frame, uint32_t banks);
/* The same without a screen, for a tool that makes its screens itself (one for each resolution it
 * switches to); the frame's screen fields are not used. 0 when the buffers found no room (the tool
 * then ends at once through DebugTool_Close), else 1. */
int32_t DebugTool_OpenWithoutScreen(const DebugToolFrame* frame);
/* After Screen_Close and the tool's write-back. */
void DebugTool_Close(const DebugToolFrame* frame);

/* The colours of the tools' lists: the highlighted entry yellow, the others white. */
void DebugTool_SetEntryColor(int32_t highlighted);

/* The bars of the tools' cursors: a fill rectangle of a 32-bit fill word (two 16-bit pixels, which
 * may differ) on the render target, which must have no depth image. */
void DebugTool_FillBar(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t fillWord);

/* A tool this build does not have: the line for the debug select's next visit, also on standard
 * error; the tool's entry then answers 0 at once. */
void DebugTool_ReportUnavailable(const char* tool);
/* The last such line, taken once (null when none). */
const char* DebugTool_TakeNotice(void);

#ifdef __cplusplus
}
#endif
