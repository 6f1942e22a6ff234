// The frame of the debug tool overlays: what each opens at its start and gives back at its end.

#include "game/fragments/debug_select/DebugToolFrame.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/DebugTools.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/SaveBanks.h"

#include <cstdint>
#include <cstdio>

namespace {

// Opens and closes the common surroundings of a debug tool as one DebugToolFrame describes them.
// An open call pushes the frame's heap tag first, then makes a screen or bare display buffers,
// then loads the resources; DebugTool_Close takes the same frame and pops the tag last. The
// failing paths load the resources too, so a close with the same frame balances a failed open as
// well. A single text notice is also kept here for tools that cannot run.
constexpr std::uint32_t kPictureFileStart = 0x446E30;
constexpr std::uint32_t kPictureFileEnd = 0x447D00;

char sNotice[96];
bool sNoticeSet = false;

constexpr std::uint64_t kFillCycleMode = 0x00300000u;
constexpr std::uint64_t kFillColor = 0xF7000000u;

// The archives, messages, images, fonts, segment and cartridge port of the frame.
void OpenResources(const DebugToolFrame* frame) {
    if (frame->assetFlags != 0) {
        Assets_Init(frame->assetFlags);
    }
    for (const std::int16_t group : frame->messageGroups) {
        if (group != 0) {
            Message_LoadGroup(group);
        }
    }
    for (const std::int16_t group : frame->imageGroups) {
        if (group != 0) {
            Image_LoadGroup(group);
        }
    }
    Text_Init(frame->fonts, 0);
    if (frame->bindSegment1 != 0) {
        Segment_LoadRom(1, kPictureFileStart, kPictureFileEnd, 0);
    }
    // Port 0 counts as a port, so a negative number stands for none. DebugTool_Close makes the
    // same test, which keeps require and release paired.
    if (frame->cartridgePort >= 0) {
        DebugTools_Cartlink()->requirePort(frame->cartridgePort);
    }
}

} // namespace

extern "C" {

GameScreen* DebugTool_Open(const DebugToolFrame* frame) {
    return DebugTool_OpenWithSave(frame, 0);
}

GameScreen* DebugTool_OpenWithSave(const DebugToolFrame* frame, uint32_t banks) {
    Heap_PushTag(frame->tag);
    // Read before the screen takes the room: a tool shown over a save it could not read would
    // show it empty and take edits that go nowhere.
    for (std::int32_t bank = 0; bank < SAVE_BANK_COUNT; ++bank) {
        // Each set bit asks for one bank: banks = 5 loads banks 0 and 2. The shift binds tighter
        // than the mask.
        if ((banks >> bank & 1u) != 0 && Save_EnsureBankLoaded(bank) == 0) {
            std::fputs("[debug] the save could not be read: the tool is left\n", stderr);
            OpenResources(frame);
            return nullptr;
        }
    }
    GameScreen* screen =
        Screen_OpenWithBuffers(frame->displayListBytes, frame->resolutionMode, frame->displayOption,
                               frame->framebuffers, frame->depthFlag, frame->option);
    if (screen == nullptr) {
        std::fputs("[debug] no room for the tool's screen: the tool is left\n", stderr);
    }
    OpenResources(frame);
    return screen;
}

int32_t DebugTool_OpenWithoutScreen(const DebugToolFrame* frame) {
    Heap_PushTag(frame->tag);
    Gfx_CreateDynamicBuffers(frame->displayListBytes, 0);
    OpenResources(frame);
    // Tested after the resources are open, so both results leave the same things for
    // DebugTool_Close to give back.
    if (gDlBuffers.buffers[0] == nullptr) {
        std::fputs("[debug] no room for the tool's display lists: the tool is left\n", stderr);
        return 0;
    }
    return 1;
}

void DebugTool_Close(const DebugToolFrame* frame) {
    Text_Free();
    if (frame->assetFlags != 0) {
        Assets_Forget();
    }
    Gfx_FreeDynamicBuffers();
    if (frame->cartridgePort >= 0) {
        DebugTools_Cartlink()->releasePort(frame->cartridgePort);
    }
    Heap_PopTag(frame->tag);
}

void DebugTool_SetEntryColor(int32_t highlighted) {
    Text_SetColor(255, 255, highlighted != 0 ? 0 : 255, 255);
}

void DebugTool_FillBar(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t fillWord) {
    if (w <= 0 || h <= 0) {
        return;
    }
    Game::Put(Game::kPipeSync, 0);
    Game::Put(Game::kCycleType, kFillCycleMode);
    Game::Put(Game::kRenderMode, 0);
    Game::Put(kFillColor, fillWord);
    // The far corner is the last pixel inside the bar: x = 10 with w = 5 passes 14.
    Game::PutFillRect(x, y, x + w - 1, y + h - 1);
}

void DebugTool_ReportUnavailable(const char* tool) {
    // A name too long for the buffer is cut with its ending zero kept, and an unread notice is
    // overwritten.
    std::snprintf(sNotice, sizeof sNotice, "%s: not available in this version", tool);
    sNoticeSet = true;
    std::fprintf(stderr, "[debug] %s\n", sNotice);
}

// Hands a notice out once, then returns null until the next report. The text stays in the static
// buffer, so the pointer shows the new text after another report.
const char* DebugTool_TakeNotice(void) {
    if (!sNoticeSet) {
        return nullptr;
    }
    sNoticeSet = false;
    return sNotice;
}

} // extern "C"
