// The castle's announcements: when one is due, the blot covering the map, the window fading in and
// growing, waiting for A, shrinking and fading out, the seen bits saved; and the two window trees.
//
//   1. checks and start / 2. opening / 3. closing / 4. seen bits / 5. the windows

#include "CastleInternal.h"

#include "game/audio/Sound.h"
#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Video.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/UiNodes.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Game::Castle;

namespace {

constexpr std::int16_t kStartSize = 48;
constexpr std::int32_t kOpenCue = 281;
constexpr std::int32_t kCrossCue = 280;
constexpr std::int32_t kGrowCue = 282;
constexpr std::int32_t kShrinkCue = 284;
// Played for a code that has no row in kEvents.
constexpr std::int32_t kOtherSong = 69;
constexpr std::int32_t kLastLeader = 8;
constexpr const char* kSourceFile = "game/src/fragments/warden_castle/fragment21_140B40";

struct EventRow {
    std::int32_t code;
    std::int32_t song;
    std::uint8_t flags;
};
// The high byte of a code is its area and the low byte picks the window: 769 is 3 * 256 + 1, so
// area 3 and window 1. The codes must match those that Castle_CheckEvent returns.
constexpr EventRow kEvents[] = {
    {256, 69, CASTLE_EVENT_REFRESH},
    {257, 85, CASTLE_EVENT_STOP_MUSIC},
    {512, 91, CASTLE_EVENT_REFRESH | CASTLE_EVENT_ADVANCE},
    {513, 92, CASTLE_EVENT_REFRESH},
    {768, 84, CASTLE_EVENT_REFRESH | CASTLE_EVENT_STOP_MUSIC | CASTLE_EVENT_RESTORE_SONG},
    {769, 93, CASTLE_EVENT_REFRESH | CASTLE_EVENT_ADVANCE},
};

// Nearest, halves away from zero.
std::int32_t Round(double v) {
    return static_cast<std::int32_t>(std::lround(v));
}

// Any non-zero low byte selects window 1, so 512 uses window 0 and 513 uses window 1.
std::int32_t Window() {
    return gCastleState.event.code & 0xFF ? 1 : 0;
}

void NodeCallback(int32_t event, UiNode* node);

// Runs one frame of the opening: wait for the cover, fade the pictures in, grow the window, then
// hand over to waiting. It only changes numbers and flags in the event; NodeCallback carries them
// to the nodes.
void StepOpen(CastleEvent& e) {
    CastleState& s = gCastleState;
    const std::int32_t w = Window();
    switch (e.step) {
    case 0:
        // Everything below changes the map, so it waits until the blot hides it.
        if (Blot_IsCovered() == 0) {
            return;
        }
        if ((e.flags & CASTLE_EVENT_ADVANCE) != 0) {
            // Code 769 puts the cursor on leader 8, the other advancing codes move it one on, and
            // the clamp keeps it in the table.
            s.cursor = static_cast<std::int16_t>(e.code == 769 ? kLastLeader : s.cursor + 1);
            s.cursor = static_cast<std::int16_t>(std::clamp<std::int32_t>(s.cursor, 0, std::max(s.count - 1, 0)));
        }
        e.timer = 0;
        e.step = 1;
        Sound_PlayCue(kOpenCue);
        Castle_MarkEventSeen(&e);
        Castle_RefreshLeaderSlots();
        if ((e.flags & CASTLE_EVENT_REFRESH) != 0) {
            // Comes after the cursor move and the slot refresh, so the panel shows the new leader
            // once the blot lifts.
            GiveCursorContent();
        }
        return;
    case 1: {
        const std::int32_t t = ++e.timer;
        if (t <= 29) {
            // The first picture fades in over 30 frames, with 128 at frame 15 because 127.5 rounds
            // up. It then holds at 255 for ten frames.
            e.alpha0 = static_cast<std::uint8_t>(Round(255.0 * t / 30));
        } else if (t <= 39) {
            e.alpha0 = 255;
        } else if (t <= 69) {
            // Cross-fade: alpha0 is what alpha1 leaves of 255, so the two add up to 255. At frame
            // 55, where the cue plays, they are 128 and 127.
            e.alpha1 = static_cast<std::uint16_t>(Round(255.0 * (t - 40) / 30));
            e.alpha0 = static_cast<std::uint8_t>(255 - e.alpha1);
            if (t == 55) {
                Sound_PlayCue(kCrossCue);
            }
        } else {
            e.timer = 0;
            e.step = 2;
            e.alpha0 = 0;
            e.alpha1 = 255;
            // From here on NodeCallback shows the window box and applies the size to it.
            e.flags |= CASTLE_EVENT_SHOWN;
        }
        return;
    }
    case 2: {
        const std::int32_t t = ++e.timer;
        const std::int32_t width = e.layoutWidth[w];
        const std::int32_t height = e.layoutHeight[w];
        if (t == 1) {
            Sound_PlayCue(kGrowCue);
        }
        // Width grows first, in quarters, then height. A layout width of 248 gives 98, 148 and
        // 198, then 248 at frame 4, while the height still stands at 48 and begins to grow at
        // frame 5.
        if (t <= 3) {
            e.width = static_cast<std::int16_t>(kStartSize + Round((width - kStartSize) * t / 4.0));
        } else if (t <= 7) {
            e.width = static_cast<std::int16_t>(width);
            e.height = static_cast<std::int16_t>(kStartSize + Round((height - kStartSize) * (t - 4) / 4.0));
        } else {
            e.width = static_cast<std::int16_t>(width);
            e.height = static_cast<std::int16_t>(height);
            // Step 100 has no case of its own, so the next call takes the default branch and
            // starts the wait.
            e.step = 100;
        }
        return;
    }
    default:
        e.alpha1 = 255;
        e.kind = CASTLE_EVENT_WAITING;
        e.timer = 0;
        e.step = 0;
        return;
    }
}

// Plays the opening backwards: height before width, then the fade, then the blot. The cursor and
// the seen bits were settled during the opening and are not touched here.
void StepClose(CastleEvent& e) {
    const std::int32_t w = Window();
    const std::int32_t width = e.layoutWidth[w];
    const std::int32_t height = e.layoutHeight[w];
    switch (e.step) {
    case 0: {
        const std::int32_t t = ++e.timer;
        if (t == 1) {
            Sound_PlayCue(kShrinkCue);
        }
        if (t <= 3) {
            // Height shrinks in quarters: 148 gives 123, 98 and 73, then 48 at frame 4, after
            // which the width follows.
            e.height = static_cast<std::int16_t>(height + Round((kStartSize - height) * t / 4.0));
        } else if (t <= 7) {
            e.height = kStartSize;
            e.width = static_cast<std::int16_t>(width + Round((kStartSize - width) * (t - 4) / 4.0));
        } else {
            e.timer = 0;
            e.step = 1;
            // NodeCallback stops driving the window box once this flag is gone, so the box
            // disappears before the pictures fade.
            e.flags &= static_cast<std::uint8_t>(~CASTLE_EVENT_SHOWN);
            e.width = kStartSize;
            e.height = kStartSize;
            if (gCastleState.areaTable != nullptr) {
                Sound_PlayCue(static_cast<std::int32_t>(gCastleState.areaTable->openCue));
            }
        }
        return;
    }
    case 1: {
        const std::int32_t t = ++e.timer;
        if (t <= 9) {
            // Ten frames from 255 to 0, with 127 at frame 5. The last value is set outright in the
            // branch below.
            e.alpha1 = static_cast<std::uint16_t>(255 - Round(255.0 * t / 10));
        } else {
            e.timer = 0;
            e.step = 2;
            e.alpha1 = 0;
            // The blot lifts only after the pictures are gone. A music stop begins with it and
            // runs over two seconds.
            Blot_StartUncover();
            if ((e.flags & CASTLE_EVENT_STOP_MUSIC) != 0) {
                Sound_StopMusic(2 * Video_GetFramesPerSecond());
            }
        }
        return;
    }
    case 2:
        if (Blot_IsIdle() != 0) {
            e.timer = 0;
            e.step = 100;
        }
        return;
    default:
        // Ends the event but leaves its code, which Castle_StepArea reads afterwards to recognise
        // 513.
        e.kind = CASTLE_EVENT_NONE;
        e.step = 0;
        // Done last, after the stop begun in step 1, so the area's song comes in once the map is
        // uncovered.
        if ((e.flags & CASTLE_EVENT_RESTORE_SONG) != 0 && gCastleState.areaTable != nullptr) {
            Sound_ChangeMusic(static_cast<std::int32_t>(gCastleState.areaTable->music));
        }
        return;
    }
}

// The clamp's picture stretched as a band at the band picture's height, from the screen's left edge
// to the band and from the band's right edge to the screen's right, its first texel column
// repeated. The band lies in the clamp's own group, so both share the origin being drawn.
void DrawClampBand(const UiNode* node, std::size_t i) {
    const UiNode* band = gCastleState.event.bandNodes[i];
    // The band node is recorded when the window is bound. Without it there are no edges to stretch
    // to, so nothing is drawn.
    if (band == nullptr || node->type != UI_NODE_IMAGE || band->type != UI_NODE_IMAGE) {
        if (node->type != UI_NODE_IMAGE) {
            UiNode_ReportTypeMismatch(node, UI_NODE_IMAGE, kSourceFile, __LINE__);
        }
        return;
    }
    const auto* clamp = reinterpret_cast<const UiImageNode*>(node);
    const auto* bandImage = reinterpret_cast<const UiImageNode*>(band);
    const ImageRecord* picture = Image_Get(clamp->group, clamp->index);
    if (picture == nullptr) {
        return;
    }
    const ImageRecord* bandPicture = Image_Get(bandImage->group, bandImage->index);
    std::int32_t origin[2];
    UiNode_GetDrawPos(origin);
    const std::int32_t left = origin[0] + band->x;
    // The band's picture gives the true right edge; the node's width serves when that picture is
    // missing.
    const std::int32_t right = left + (bandPicture != nullptr ? Image_GetWidth(bandPicture) : band->width);
    const std::int32_t y = origin[1] + band->y;
    // The height is the clamp picture's own. Only the width is stretched.
    const std::int32_t h = Image_GetHeight(picture);
    Gfx_CallList(gTexRectSetupList);
    // Packs white with the second alpha in the low byte, so 128 gives 0xFFFFFF80. alpha1 is a
    // 16-bit field, and the limit of 255 keeps it out of the colour bits.
    Gfx_Put(&gDlCursor, 0xFB000000u, 0xFFFFFF00u | static_cast<std::uint32_t>(std::min<int>(gCastleState.event.alpha1, 255)));
    if (Image_LoadTexture(picture) == 0) {
        return;
    }
    constexpr std::int32_t kOneTexel = 1024;
    // A side is drawn only if there is a gap. On the 640-wide screen, a band from 40 to 600 gets
    // 40 pixels on either side.
    if (left > 0) {
        Gfx_DrawTexRect(0, y, left, h, 0, 0, 0, kOneTexel, 0);
    }
    if (right < 640) {
        Gfx_DrawTexRect(right, y, 640 - right, h, 0, 0, 0, kOneTexel, 0);
    }
}

// Serves all named nodes of both windows, and node->value says which window. When bound it records
// node pointers and the layout's sizes; on other events it writes the current alphas and size into
// the nodes. The sizes have to be recorded before the first resize overwrites them.
void NodeCallback(int32_t event, UiNode* node) {
    if (node == nullptr || node->value > 1) {
        return;
    }
    CastleEvent& e = gCastleState.event;
    const auto i = static_cast<std::size_t>(node->value);
    const std::uint32_t name = node->name;
    if (event == UI_EVENT_BOUND) {
        if (name == UI_NAME('r', '_', 'c', 'l')) {
            e.labelNodes[i] = node;
        } else if (name == UI_NAME('r', '_', 'r', 'g')) {
            e.bandNodes[i] = node;
        } else if (name == UI_NAME('c', 'l', 'm', 'p')) {
            // The clamp's own picture is hidden, since DrawClampBand paints with its texture
            // instead.
            node->flags &= static_cast<std::uint16_t>(~UI_NODE_SHOWN);
        } else if (name == UI_NAME('r', '_', 'l', 'i')) {
            if (node->type == UI_NODE_IMAGE) {
                auto* image = reinterpret_cast<UiImageNode*>(node);
                // Replaces the low four bits of the combine setting and keeps the high four.
                image->combine = static_cast<std::uint8_t>((image->combine & 0xF0) | 2);
            } else {
                UiNode_ReportTypeMismatch(node, UI_NODE_IMAGE, kSourceFile, __LINE__);
            }
        } else if (name == UI_NAME('w', 'i', 'n', 'd')) {
            // The layout's size is the full size that StepOpen grows to and StepClose shrinks
            // from.
            e.layoutPos[i][0] = node->x;
            e.layoutPos[i][1] = node->y;
            e.layoutWidth[i] = node->width;
            e.layoutHeight[i] = node->height;
            if (node->type == UI_NODE_BOX) {
                const auto* box = reinterpret_cast<const UiBoxNode*>(node);
                e.layoutInnerWidth[i] = box->innerWidth;
                e.layoutInnerHeight[i] = box->innerHeight;
            } else {
                UiNode_ReportTypeMismatch(node, UI_NODE_BOX, kSourceFile, __LINE__);
            }
        }
        return;
    }
    if (name == UI_NAME('r', '_', 'r', 'g')) {
        if (node->type == UI_NODE_IMAGE) {
            auto* image = reinterpret_cast<UiImageNode*>(node);
            image->prim[3] = image->env[3] = static_cast<std::uint8_t>(std::min<int>(e.alpha1, 255));
        } else {
            UiNode_ReportTypeMismatch(node, UI_NODE_IMAGE, kSourceFile, __LINE__);
        }
    } else if (name == UI_NAME('c', 'l', 'm', 'p')) {
        DrawClampBand(node, i);
    } else if (name == UI_NAME('r', '_', 'l', 'i')) {
        if (node->type == UI_NODE_IMAGE && e.labelNodes[i] != nullptr && e.labelNodes[i]->type == UI_NODE_TEXT) {
            auto* image = reinterpret_cast<UiImageNode*>(node);
            const auto* label = reinterpret_cast<const UiTextNode*>(e.labelNodes[i]);
            std::memcpy(image->prim, label->colour1, 4);
            std::memcpy(image->env, label->colour2, 4);
            // Set after the copies, because each copies four bytes and so brings the label's own
            // alpha along.
            image->prim[3] = image->env[3] = e.alpha0;
        }
    } else if (name == UI_NAME('w', 'i', 'n', 'd')) {
        if ((e.flags & CASTLE_EVENT_SHOWN) != 0 && node->type == UI_NODE_BOX) {
            auto* box = reinterpret_cast<UiBoxNode*>(node);
            node->flags |= UI_NODE_ACTIVE | UI_NODE_SHOWN;
            node->width = e.width;
            node->height = e.height;
            // Keeps the layout's border while the box changes size. With a layout width of 300 and
            // an inner width of 284, a box of 148 has an inner width of 132. The result cannot go
            // below 0.
            box->innerWidth = static_cast<std::int16_t>(std::max(e.width + e.layoutInnerWidth[i] - e.layoutWidth[i], 0));
            box->innerHeight =
                static_cast<std::int16_t>(std::max(e.height + e.layoutInnerHeight[i] - e.layoutHeight[i], 0));
            // Keeps the box centred across: x 100 and width 300 in the layout give x 200 at width
            // 100. The y position is not changed, so the height grows downwards.
            node->x = static_cast<std::int16_t>(e.layoutPos[i][0] + (e.layoutWidth[i] - e.width) / 2);
        } else {
            node->flags &= static_cast<std::uint16_t>(~UI_NODE_ACTIVE);
        }
    } else if (name == UI_NAME('s', 'l', 'i', 'f')) {
        // This node is active only at the window's full size, so it is off during growing and
        // shrinking.
        const bool full = e.width == e.layoutWidth[i] && e.height == e.layoutHeight[i];
        if (full) {
            node->flags |= UI_NODE_ACTIVE;
        } else {
            node->flags &= static_cast<std::uint16_t>(~UI_NODE_ACTIVE);
        }
    }
}

} // namespace

extern "C" {

// ---- 1. Checks and start ------------------------------------------------------------------------

int32_t Castle_CheckEvent(int32_t area, int32_t cursor, const CastleLeader* leader, uint8_t seen, int32_t dryRun) {
    // Returns the code of the announcement due at this leader, or 0. With dryRun set it changes
    // nothing, which lets Castle_SetupArea ask ahead of time.
    if (leader == nullptr) {
        return 0;
    }
    const std::int32_t room = leader->room;
    switch (area) {
    case 3:
        if (room == 24) {
            return 0;
        }
        // Code 768 comes before 769, which also needs all eight low bits of the cleared word. With
        // seen = 0x4 and a word of 0xFF the answer is 769.
        if ((seen & 0x4u) == 0) {
            return 768;
        }
        return (seen & 0x8u) == 0 && (Castle_GetClearedWord(3) & 0xFFu) == 0xFFu ? 769 : 0;
    case 2:
        if (room == 15) {
            if (gCastleSession == nullptr || gCastleSession->forcedIndex != 15) {
                return 0;
            }
            // Code 513 has no seen bit. Resetting forcedIndex is what keeps it from coming up
            // again on the next check.
            if (dryRun == 0) {
                gCastleSession->forcedIndex = -1;
            }
            return 513;
        }
        // Code 512 has no seen bit either. Its advance flag moves the cursor from 3 to 4, where
        // this test no longer holds.
        return room == 14 && cursor == 3 ? 512 : 0;
    case 1:
        // In the cup format the last cup's opening is told wherever the cursor rests.
        if (CupMode() && Game::Ask(&GameApplication::Enh_WdcCupDoorDue, 0, Series(), std::int32_t{seen}) != 0) {
            return 257;
        }
        if (room == 14) {
            return (seen & 0x2u) == 0 ? 257 : 0;
        }
        if (room == 11) {
            return (seen & 0x1u) == 0 ? 256 : 0;
        }
        return 0;
    default:
        return 0;
    }
}

// Resets the whole animation before the first frame. A code without a row keeps flags of 0, so it
// neither advances the cursor nor refreshes the panel.
void Castle_StartEvent(int32_t code) {
    CastleEvent& e = gCastleState.event;
    e.code = static_cast<std::uint16_t>(code);
    e.flags = 0;
    e.kind = CASTLE_EVENT_OPENING;
    e.timer = 0;
    e.step = 0;
    e.alpha0 = 0;
    e.alpha1 = 0;
    e.width = kStartSize;
    e.height = kStartSize;
    Blot_StartCover();
    std::int32_t song = kOtherSong;
    for (const EventRow& row : kEvents) {
        if (row.code == code) {
            song = row.song;
            e.flags = row.flags;
        }
    }
    Sound_ChangeMusic(song);
}

// Advances the announcement by one frame. The blot is updated first and even when no event runs,
// so the steps below see its current state.
void Castle_UpdateEvent(void) {
    Blot_Update();
    CastleEvent& e = gCastleState.event;
    switch (e.kind) {
    case CASTLE_EVENT_OPENING:
        StepOpen(e);
        break;
    case CASTLE_EVENT_WAITING:
        // Only A ends the wait. The alphas and the step are set to what StepClose starts from.
        if ((Pressed() & PAD_BUTTON_A) != 0) {
            e.alpha0 = 0;
            e.alpha1 = 255;
            e.kind = CASTLE_EVENT_CLOSING;
            e.timer = 0;
            e.step = 0;
        }
        break;
    case CASTLE_EVENT_CLOSING:
        StepClose(e);
        break;
    default:
        break;
    }
}

// ---- 4. Seen bits -------------------------------------------------------------------------------

void Castle_MarkEventSeen(const CastleEvent* event) {
    std::int32_t bit = -1;
    switch (event->code) {
    case 256:
        bit = 0;
        break;
    case 257:
        bit = 1;
        break;
    case 768:
        bit = 2;
        break;
    case 769:
        bit = 3;
        break;
    default:
        // Codes 512 and 513 end here, with nothing marked and nothing saved.
        return;
    }
    // Adds to the bits already there: 0x1 followed by code 257 gives 0x3.
    Castle_SetSeen(static_cast<std::uint8_t>(Castle_GetSeen() | (1u << bit)));
    // In the cup format a set hook stores the bits itself, and the save below is skipped. Without
    // the hook the normal save is used.
    if (CupMode() && Game_Application()->Enh_WdcCupStoreFlags != nullptr) {
        Game_Application()->Enh_WdcCupStoreFlags(Series(), Castle_GetSeen());
        return;
    }
    // The order matters: the entry is put in place, its record is sealed, and then the bank is
    // written, so the write carries the new bits.
    Save_SetPlayerEntry(gCastleState.progress.entry, Series());
    Save_SealRecord(SAVE_KIND_PROGRESS, 0);
    Save_WriteBankReported(SAVE_BANK_OPTIONS);
}

// ---- 5. The windows -----------------------------------------------------------------------------

void Castle_BuildEventWindows(void) {
    CastleEvent& e = gCastleState.event;
    const CastleAreaTable* table = gCastleState.areaTable;
    for (std::int32_t i = 0; i < 2; ++i) {
        // Defaults for a window that is not built: no tree to draw, and a size of 48 by 48, so the
        // opening and closing steps still run through with nothing to grow.
        e.trees[i] = nullptr;
        e.labelNodes[i] = nullptr;
        e.bandNodes[i] = nullptr;
        e.layoutWidth[i] = kStartSize;
        e.layoutHeight[i] = kStartSize;
        // The top bit in a layout number marks a window this area does not have.
        if (table == nullptr || (table->windowLayouts[i] & 0x8000u) != 0) {
            continue;
        }
        e.trees[i] = BuildTree(UiLayout_Get(table->windowLayouts[i]));
        if (e.trees[i] == nullptr) {
            continue;
        }
        const auto callback = reinterpret_cast<std::uintptr_t>(Castle_GetWindowNodeCallback());
        for (const std::uint32_t name : {UI_NAME('r', '_', 'c', 'l'), UI_NAME('r', '_', 'r', 'g'),
                                         UI_NAME('c', 'l', 'm', 'p'), UI_NAME('r', '_', 'l', 'i'),
                                         UI_NAME('w', 'i', 'n', 'd'), UI_NAME('s', 'l', 'i', 'f')}) {
            // The window's index goes along as the value, which is how NodeCallback finds the
            // right entry in the event's arrays.
            UiNode_SetCallback(UiNode_Find(e.trees[i], name), callback, static_cast<std::uint64_t>(i));
        }
    }
}

UiNodeCallback Castle_GetWindowNodeCallback(void) {
    return NodeCallback;
}

void Castle_DrawEventWindow(void) {
    // The window follows the event's code, which outlasts the event, so a tree is also picked when
    // no announcement runs.
    UiNode* tree = gCastleState.event.trees[Window()];
    if (tree != nullptr) {
        const UiNodeCallback callback = NodeCallback;
        WakeNodes(tree, &callback, 1);
        UiNode_Draw(tree);
    }
}

// True only after StepClose has finished, so the caller also waits for the blot to lift.
int32_t Castle_IsEventIdle(void) {
    return gCastleState.event.kind == CASTLE_EVENT_NONE ? 1 : 0;
}

int32_t Castle_GetEventCode(void) {
    return gCastleState.event.code;
}

} // extern "C"
