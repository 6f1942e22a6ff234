// The battle and move debuggers' screens: drawn with the game's screen and text functions on the
// game's main thread, each leaving through a fade and coming back after its battle.
//
//   1. Battle Debug input   2. Move Debug input   3. Drawing   4. The screens

#include "port/enhancements/PortDebug.h"

#include "game/audio/Sound.h"
#include "game/audio/SoundCues.h"
#include "game/core/AssetArchive.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/RomAssetTable.h"
#include "game/core/Screens.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

// Runs the battle and move debuggers' screens and turns pad presses into changes of gPortDebug,
// the state they share. RunBattleDebugScreen and RunMoveDebugScreen loop over Visit, which opens a
// screen under its own heap tag, runs a frame callback and frees everything again before a battle
// starts. A frame callback updates the pad, hands presses to the matching input function, draws,
// and returns the answer. Cursor, scroll position, round and move values live in gPortDebug, so a
// screen opened again after a battle finds them there.
constexpr std::int32_t kCueMove = 1;
constexpr std::int32_t kCueChoose = 2;
constexpr std::int32_t kCueBack = 3;
// Both the number of rows drawn and the distance Left and Right jump, so a jump moves by one full
// page.
constexpr std::int32_t kPage = PORT_DEBUG_ROWS_SHOWN;
constexpr std::uint16_t kCastleMode = 0x0300;

// ---- 1. Battle Debug input ---------------------------------------------------------------------

// Castle trainers, extra trainers, then one group per other mode code.
std::int32_t GroupOf(const DebugBattleSpec& spec) {
    // Tested before the mode, so an extra trainer stays in its own group whatever its mode says.
    // The modes named in this file end at 0x0600, well below the two special group numbers.
    if (spec.extra >= 0) {
        return 0x10001;
    }
    return spec.mode == kCastleMode ? 0x10000 : spec.mode;
}

// Only neighbouring rows are compared: rows of one group that are split by another count as
// separate runs. The index must be valid, since its row is read before any check.
std::int32_t FirstOfGroup(std::int32_t index) {
    const PortDebugState& s = gPortDebug;
    const std::int32_t group = GroupOf(s.list[index]);
    while (index > 0 && GroupOf(s.list[index - 1]) == group) {
        --index;
    }
    return index;
}

// The first later row with a different group, or row 0 when the cursor is already in the last
// group. It reads the cursor's row at once, so the list must not be empty; PortDebug_BattleInput
// returns earlier in that case.
std::int32_t NextGroup(std::int32_t cursor) {
    const PortDebugState& s = gPortDebug;
    const std::int32_t group = GroupOf(s.list[cursor]);
    for (std::int32_t i = cursor + 1; i < s.count; ++i) {
        if (GroupOf(s.list[i]) != group) {
            return i;
        }
    }
    return 0;
}

// From inside a group this goes to the group's first row, and from a first row to the start of the
// group before, wrapping at the top. With groups at rows 0-4, 5-9 and 10-11, row 7 gives 5, row 5
// gives 0 and row 0 gives 10.
std::int32_t PreviousGroup(std::int32_t cursor) {
    const std::int32_t first = FirstOfGroup(cursor);
    if (first < cursor) {
        return first;
    }
    return FirstOfGroup(first > 0 ? first - 1 : gPortDebug.count - 1);
}

void KeepCursorShown() {
    PortDebugState& s = gPortDebug;
    if (s.cursor < s.top) {
        s.top = s.cursor;
    } else if (s.cursor >= s.top + kPage) {
        // Scrolls just far enough to make the cursor the last visible row.
        s.top = s.cursor - kPage + 1;
    }
    // Pulls the view back when a rebuilt list is shorter than the old scroll position. The max
    // keeps the upper bound from going below 0, which std::clamp does not allow; a list shorter
    // than a page therefore starts at row 0.
    s.top = std::clamp(s.top, 0, std::max(s.count - kPage, 0));
}

// ---- 3. Drawing --------------------------------------------------------------------------------

constexpr std::uint16_t kClearColour = 0x10D1;
constexpr std::uint16_t kBarColour = 0x3265;

// Gives an empty string for a negative entry or a missing message, because callers pass the result
// to a %s format. Callers that subtract 1 from a number starting at 1 thus print nothing for 0.
const char* MessageOr(std::int32_t group, std::int32_t entry) {
    const char* text = entry >= 0 ? Message_Get(group, entry) : nullptr;
    return text != nullptr ? text : "";
}

void Colour(bool selected) {
    if (selected) {
        Text_SetColor(255, 255, 0, 255);
    } else {
        Text_SetColor(255, 255, 255, 255);
    }
}

void Grey() {
    Text_SetColor(192, 192, 192, 255);
}

// Takes two corners and converts them to the width and height the fill call expects: 24 and 615
// become a width of 591. The bar is painted before Text_Begin so that text lies on top of it, and
// the caller has to finish with Text_End.
void BeginScreenFrame(std::int32_t barX0, std::int32_t barY0, std::int32_t barX1, std::int32_t barY1) {
    Screen_BeginFrame();
    Gfx_ClearRenderTarget(&gDlCursor, kClearColour);
    Gfx_FillRect(&gDlCursor, barX0, barY0, barX1 - barX0, barY1 - barY0, kBarColour);
    Text_Begin();
}

void DrawBattleDebug() {
    const PortDebugState& s = gPortDebug;
    // The cursor's row on the screen. The bar uses the same 26-pixel spacing as the text below:
    // with cursor 7 and top 3, k is 4, the bar covers 198 to 223 and the text sits at 202.
    const std::int32_t k = s.cursor - s.top;
    BeginScreenFrame(24, 94 + 26 * k, 615, 119 + 26 * k);
    Colour(false);
    Text_PrintAligned(320, 30, 1, "Battle Debug");
    Text_PrintAligned(320, 62, 1, "Round %d   (L/R)", s.round2 != 0 ? 2 : 1);
    for (std::int32_t r = 0; r < kPage && s.top + r < s.count; ++r) {
        const DebugBattleSpec& spec = s.list[s.top + r];
        const std::int32_t y = 98 + 26 * r;
        Colour(s.top + r == s.cursor);
        Text_Print(40, y, "%s", MessageOr(44, PortDebug_GetPlaceEntry(&spec)));
        if (const std::int32_t division = PortDebug_GetDivisionEntry(&spec); division >= 0) {
            Text_Print(200, y, "%s", MessageOr(44, division));
        }
        // Class and name numbers start at 1 while message entries start at 0.
        Text_Print(340, y, "%s", MessageOr(41, spec.trainerClass - 1));
        Text_PrintAligned(610, y, 2, "%s", MessageOr(42, spec.trainerName - 1));
    }
    Grey();
    // The position is shown counting from 1, and an empty list reads 0 / 0.
    Text_PrintAligned(320, 420, 1, "%d / %d    A: Battle   B: Back", s.count > 0 ? s.cursor + 1 : 0, s.count);
    Text_End();
}

void DrawMoveDebug() {
    const PortDebugState& s = gPortDebug;
    const std::int32_t r = s.moveRow;
    // moveRow is 0 or 1, and the 60-pixel step puts the bar behind the text at 164 or 224.
    BeginScreenFrame(64, 156 + 60 * r, 575, 189 + 60 * r);
    Colour(false);
    Text_PrintAligned(320, 30, 1, "Move Debug");
    Colour(r == 0);
    Text_Print(80, 164, "Zantrel");
    Text_Print(260, 164, "%03d", s.species);
    Text_Print(330, 164, "%s", MessageOr(0, s.species - 1));
    Colour(r == 1);
    Text_Print(80, 224, "Move");
    Text_Print(260, 224, "%03d", s.move);
    Text_Print(330, 224, "%s", MessageOr(6, s.move - 1));
    Grey();
    Text_PrintAligned(320, 330, 1, "Left/Right: 1   C-Left/C-Right: 10");
    Text_PrintAligned(320, 360, 1, "In battle, L + R together: back here");
    Text_PrintAligned(320, 420, 1, "A: Battle   B: Back");
    Text_End();
}

// ---- 4. The screens ----------------------------------------------------------------------------

constexpr std::int32_t kFadeFrames = 10;
constexpr std::int32_t kSoundFadeFrames = 15;
constexpr std::uint32_t kTrainerArchiveEntry = 11;

// Open only during a visit that asks for it, and null otherwise. It is kept here because a frame
// callback receives nothing but the fade state.
AssetArchive* sArchive = nullptr;

AssetArchive* OpenTrainerArchive() {
    // An offset of 0 counts as no archive, and the resulting null is passed on to the list
    // building.
    const std::uint32_t offset = RomAssetTable_GetOffset(kTrainerArchiveEntry);
    return offset != 0 ? AssetArchive_Open(offset, 0, 1, 0) : nullptr;
}

// Starts the sound fade when a battle was chosen and passes the action through unchanged; staying
// or going back leaves the sound alone.
std::int32_t Answer(std::int32_t action) {
    if (action == PORT_DEBUG_BATTLE) {
        Sound_FadeOutAllScaled(kSoundFadeFrames);
    }
    return action;
}

std::int32_t BattleDebugFrame(std::int32_t fadeState) {
    Pad_Update();
    std::int32_t action = PORT_DEBUG_STAY;
    // Presses count only once the fade is over, so a second A during the fade out cannot choose
    // again. Without a first pad the action remains PORT_DEBUG_STAY.
    if (fadeState == SCREEN_FADE_CLEAR && PadStatePtrs[0] != nullptr) {
        action = PortDebug_BattleInput(PadStatePtrs[0]->pressed, PadStatePtrs[0]->repeated, sArchive);
    }
    // Drawn after the input, so a cursor move shows in the same frame.
    DrawBattleDebug();
    return Answer(action);
}

std::int32_t MoveDebugFrame(std::int32_t fadeState) {
    Pad_Update();
    std::int32_t action = PORT_DEBUG_STAY;
    if (fadeState == SCREEN_FADE_CLEAR && PadStatePtrs[0] != nullptr) {
        action = PortDebug_MoveInput(PadStatePtrs[0]->pressed, PadStatePtrs[0]->repeated);
    }
    DrawMoveDebug();
    return Answer(action);
}

// One visit of a screen under its heap region with the message groups loaded; its answer.
std::int32_t Visit(std::int32_t tag, std::initializer_list<std::int32_t> groups, bool withArchive,
                   ScreenFrameCallback frame) {
    // Pushed before anything is opened, and popped last on both ways out.
    Heap_PushTag(tag);
    GameScreen* screen = Screen_OpenWithBuffers(0x10000, 1, 0, 2, 0, 2);
    if (screen == nullptr) {
        // Nothing more is loaded onto a heap that had no room: the screen is left at once.
        std::fputs("[port debug] no room for its screen: back to the debug menu\n", stderr);
        // Text and messages are not loaded yet, so only the tag is undone. PORT_DEBUG_BACK also
        // ends the caller's loop, which repeats for PORT_DEBUG_BATTLE alone.
        Heap_PopTag(tag);
        return PORT_DEBUG_BACK;
    }
    Text_Init(28, 0);
    for (const std::int32_t group : groups) {
        Message_LoadGroup(group);
    }
    if (withArchive) {
        sArchive = OpenTrainerArchive();
        // The list is built anew on each visit, and the scroll position is fitted afterwards
        // because it depends on the new count.
        PortDebug_BuildBattleList(sArchive);
        KeepCursorShown();
    }
    Screen_Activate(screen);
    const std::int32_t answer = Screen_RunWithFades(frame, kFadeFrames, kFadeFrames);
    Screen_Close();
    // Closed only after the screen has ended, since pressing L or R in any frame may rebuild the
    // list from it. Clearing the pointer keeps a later visit without an archive from closing it
    // twice.
    if (sArchive != nullptr) {
        AssetArchive_Close(sArchive);
        sArchive = nullptr;
    }
    for (const std::int32_t group : groups) {
        Message_FreeGroup(group);
    }
    Text_Free();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(tag);
    return answer;
}

} // namespace

extern "C" {

int32_t PortDebug_GetPlaceEntry(const DebugBattleSpec* spec) {
    // The result is an entry of message group 44. An extra trainer is decided first, then the
    // modes with a fixed place, and what is left goes by room.
    if (spec->extra >= 0) {
        return spec->extra == 0 ? 32 : 37;
    }
    switch (spec->mode) {
    case 0x0000:
        return 35;
    case 0x0001:
        return 33;
    case 0x0002:
        return 34;
    case 0x0003:
        return 36;
    case 0x0400:
        return 37;
    case 0x0600:
        return 61;
    default:
        break;
    }
    if (spec->room <= 13) {
        return spec->room + 33;
    }
    // Room 14 has four entries, 47 to 50, picked by row, with 47 for a row outside 0 to 3. That is
    // why the offset grows from 33 to 36: room 13 gives 46 and room 15 gives 51.
    if (spec->room == 14) {
        return spec->row >= 0 && spec->row <= 3 ? 47 + spec->row : 47;
    }
    return spec->room + 36;
}

// Only modes 1 and 2 have a division, counted from entry 8 of group 44; -1 tells DrawBattleDebug
// to leave the column blank.
int32_t PortDebug_GetDivisionEntry(const DebugBattleSpec* spec) {
    return spec->extra < 0 && (spec->mode == 1 || spec->mode == 2) ? spec->room + 8 : -1;
}

int32_t PortDebug_BattleInput(uint16_t pressed, uint16_t repeated, struct AssetArchive* archive) {
    PortDebugState& s = gPortDebug;
    // Handled before the checks for an empty list, so a round without rows can still be left.
    if ((pressed & (PAD_BUTTON_L | PAD_BUTTON_R)) != 0) {
        s.round2 = s.round2 != 0 ? 0 : 1;
        PortDebug_BuildBattleList(archive);
        KeepCursorShown();
        Sound_PlayCue(kCueMove);
        return PORT_DEBUG_STAY;
    }
    if ((pressed & PAD_BUTTON_A) != 0 && s.count > 0) {
        Sound_PlayCue(kCueChoose);
        return PORT_DEBUG_BATTLE;
    }
    if ((pressed & PAD_BUTTON_B) != 0) {
        Sound_PlayCue(kCueBack);
        return PORT_DEBUG_BACK;
    }
    // Everything below indexes the list, and last would be -1.
    if (s.count <= 0) {
        return PORT_DEBUG_STAY;
    }
    const std::int32_t was = s.cursor;
    const std::int32_t last = s.count - 1;
    // One direction is taken per call, in this order. Single steps and group jumps wrap around,
    // while page jumps stop at the first or last row.
    if ((repeated & PAD_BUTTON_D_UP) != 0) {
        s.cursor = s.cursor > 0 ? s.cursor - 1 : last;
    } else if ((repeated & PAD_BUTTON_D_DOWN) != 0) {
        s.cursor = s.cursor < last ? s.cursor + 1 : 0;
    } else if ((repeated & PAD_BUTTON_D_LEFT) != 0) {
        s.cursor = std::max(s.cursor - kPage, 0);
    } else if ((repeated & PAD_BUTTON_D_RIGHT) != 0) {
        s.cursor = std::min(s.cursor + kPage, last);
    } else if ((repeated & PAD_BUTTON_C_DOWN) != 0) {
        s.cursor = NextGroup(s.cursor);
    } else if ((repeated & PAD_BUTTON_C_UP) != 0) {
        s.cursor = PreviousGroup(s.cursor);
    }
    // No cue sounds when the cursor could not move, as with Left on row 0.
    if (s.cursor != was) {
        KeepCursorShown();
        Sound_PlayCue(kCueMove);
    }
    return PORT_DEBUG_STAY;
}

int32_t PortDebug_MoveInput(uint16_t pressed, uint16_t repeated) {
    PortDebugState& s = gPortDebug;
    if ((pressed & PAD_BUTTON_A) != 0) {
        Sound_PlayCue(kCueChoose);
        return PORT_DEBUG_BATTLE;
    }
    if ((pressed & PAD_BUTTON_B) != 0) {
        Sound_PlayCue(kCueBack);
        return PORT_DEBUG_BACK;
    }
    // With only two rows, up and down do the same thing.
    if ((repeated & (PAD_BUTTON_D_UP | PAD_BUTTON_D_DOWN)) != 0) {
        s.moveRow = s.moveRow != 0 ? 0 : 1;
        Sound_PlayCue(kCueMove);
        return PORT_DEBUG_STAY;
    }
    std::int32_t step = 0;
    if ((repeated & PAD_BUTTON_D_RIGHT) != 0) {
        step = 1;
    } else if ((repeated & PAD_BUTTON_D_LEFT) != 0) {
        step = -1;
    } else if ((repeated & PAD_BUTTON_C_RIGHT) != 0) {
        step = 10;
    } else if ((repeated & PAD_BUTTON_C_LEFT) != 0) {
        step = -10;
    }
    if (step != 0) {
        // The reference picks the number the current row stands for, so one step routine serves
        // both.
        std::int32_t& value = s.moveRow == 0 ? s.species : s.move;
        value = PortDebug_StepValue(value, step);
        Sound_PlayCue(kCueMove);
    }
    return PORT_DEBUG_STAY;
}

} // extern "C"

namespace Port::Enhancements {

void RunBattleDebugScreen() {
    // Groups 41, 42 and 44 are the ones DrawBattleDebug reads for classes, names and places. Any
    // answer other than a battle ends the loop.
    while (Visit(GAME_TAG('d', 'b', 'b', 't'), {41, 42, 44}, true, BattleDebugFrame) == PORT_DEBUG_BATTLE) {
        const PortDebugState& s = gPortDebug;
        if (s.cursor >= 0 && s.cursor < s.count) {
            // Copied, so the battle's spec does not depend on the list staying unchanged while it
            // runs.
            const DebugBattleSpec spec = s.list[s.cursor];
            PortDebug_RunBattle(&spec);
        }
    }
}

void RunMoveDebugScreen() {
    while (Visit(GAME_TAG('d', 'b', 'm', 'v'), {0, 6}, false, MoveDebugFrame) == PORT_DEBUG_BATTLE) {
        PortDebugState& s = gPortDebug;
        // The round belongs to Battle Debug's choice; it is set to 0 for this battle and put back
        // afterwards.
        const std::int32_t round2 = s.round2;
        s.round2 = 0;
        s.moveDebug = 1;
        DebugBattleSpec spec{};
        spec.mode = 0x0400;
        spec.room = 25;
        spec.row = 0;
        // Must be negative: the zero left by the initialiser would mark the spec as an extra
        // trainer.
        spec.extra = -1;
        PortDebug_RunBattle(&spec);
        s.moveDebug = 0;
        s.round2 = round2;
    }
}

} // namespace Port::Enhancements
