// The castle overlay's entry: its heap region, screen, texts and segment around the loop over
// areas, the rules viewer, the room list, the cursor kept in the session and the castle result.
//
//   1. the registry row, records and tables / 2. state / 3. the area run / 4. the room list /
//   5. the entry

#include "CastleInternal.h"

#include "game/audio/Sound.h"
#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/AssetArchive.h"
#include "game/core/BattleMode.h"
#include "game/core/BattleRules.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/RomAssetTable.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/caption_library/CaptionLib.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace Game::Castle;

// ---- 1. The registry row, records and tables ----------------------------------------------------

extern "C" {
// The row names Castle_Main as the entry to the ROM range it gives; Castle_Main takes its second
// parameter as the CastleArgs session.
const FragmentRegistryEntry gCastleFragment = {CASTLE_ROM_START, CASTLE_CONSOLE_BASE, Castle_Main,
                                               CASTLE_NAME, CASTLE_ROM_END};
CastleState gCastleState;
CastleLeaderSlot gCastleSlots[CASTLE_MAX_LEADERS];
CastleScreen gCastleScreen;
// Borrowed from the caller of Castle_Main and allowed to be null, so test it before use as the
// functions below do.
CastleArgs* gCastleSession;
CastleAreaTable gCastleAreaTables[CASTLE_AREAS];
uint8_t gCastleCaptionColours[2][3];
}

namespace {

constexpr std::int32_t kOverlayTag = GAME_TAG('W', 'R', 'D', 'L');
constexpr std::int32_t kLoopTag = GAME_TAG('l', 'o', 'o', 'p');
constexpr std::uint32_t kDisplayListBytes = 0x10000;
constexpr std::int32_t kFonts = 28;
constexpr std::uint32_t kSegment = 1;
constexpr std::uint32_t kSegmentRomStart = 0x446E30u;
constexpr std::uint32_t kSegmentRomEnd = 0x447D00u;
constexpr std::uint32_t kTrainerAsset = 11;
constexpr std::int32_t kRoomListVariant = 0x301;
constexpr std::uint16_t kAreaAssets = 327;
constexpr std::int32_t kAreaMessages[] = {49, 41, 42};
constexpr std::int32_t kCloseCue = 290;
constexpr std::int32_t kRulesViewerArgument = 0x300;
constexpr std::int32_t kRulesViewerRules = 6;
constexpr const char* kRulesViewerName = "fragment83";
constexpr std::int32_t kRoomListSong = 62;
constexpr std::uint16_t kRoomListAssets = 263;
constexpr std::int32_t kRoomListBackground = 13;
constexpr std::int32_t kRoomListFirstText = 16;
constexpr std::int32_t kRoomListFont = 8;
constexpr std::int32_t kRoomRows = 11;
constexpr std::int32_t kSoundFadeFrames = 15;

enum : std::int32_t { kFadeClear = 0, kFadeCovered = 1 };

// The word is copied byte by byte, so the offset need not be aligned; it is read in the machine's
// own byte order.
std::uint16_t ReadWord(const CastleProgress& p, std::size_t at) {
    std::uint16_t w = 0;
    std::memcpy(&w, p.entry + at, 2);
    return w;
}

} // namespace

namespace Game::Castle {

// Rows past CASTLE_FACES are left out of the count, and a missing table counts as empty.
std::int32_t TrainerCount(const RoundTable* table) {
    return table != nullptr ? std::min<std::int32_t>(table->rowCount, CASTLE_FACES) : 0;
}

// This is the last row within the clamped count, which in a table longer than CASTLE_FACES is not
// its final row. An empty or missing table gives null, so callers must test the result.
const RoundTrainer* LastTrainer(const RoundTable* table) {
    const std::int32_t n = TrainerCount(table);
    return n > 0 ? &table->rows[n - 1] : nullptr;
}

} // namespace Game::Castle

extern "C" {

// The word comes from the copy in gCastleState, so it is meaningful only after Castle_InitState
// has filled that copy. An area outside 1 to 3 reads as nothing cleared.
uint16_t Castle_GetClearedWord(int32_t area) {
    const CastleProgress& p = gCastleState.progress;
    switch (area) {
    case 1:
        return ReadWord(p, CASTLE_PROGRESS_AREA1);
    case 2:
        return ReadWord(p, CASTLE_PROGRESS_AREA2);
    case 3:
        return ReadWord(p, CASTLE_PROGRESS_AREA3);
    default:
        return 0;
    }
}

uint8_t Castle_GetSeen(void) {
    return gCastleState.progress.entry[CASTLE_PROGRESS_SEEN];
}

// Changes the copy in gCastleState only; nothing is written to the save here.
void Castle_SetSeen(uint8_t seen) {
    gCastleState.progress.entry[CASTLE_PROGRESS_SEEN] = seen;
}

// ---- 2. State -----------------------------------------------------------------------------------

void Castle_InitState(void) {
    const std::uint32_t offset = RomAssetTable_GetOffset(kTrainerAsset);
    // A zero offset leaves the archive null instead of opening one.
    gCastleScreen.trainerArchive = offset != 0 ? AssetArchive_Open(offset, 0, 1, 1) : nullptr;
    gCastleScreen.listCursor = 0;
    // -1 stands for no choice made, which Castle_GetResult reports as 0.
    gCastleScreen.result = -1;
    // Clearing the state wipes the progress entry too, so this has to come before the save entry
    // is read into it.
    gCastleState = CastleState{};
    // -1 lies outside the range Castle_RunArea accepts, so an area that ends without setting a
    // destination leaves the castle.
    gCastleState.next = -1;
    // Series 1 needs a session with flag0 set; without a session it is series 0. The same number
    // picks the save entry and, in cup mode, the unlocks.
    const std::int32_t series = gCastleSession != nullptr && gCastleSession->flag0 != 0 ? 1 : 0;
    Save_GetPlayerEntry(gCastleState.progress.entry, series);
    if (CupMode() && Game_Application()->Enh_WdcCupLoadUnlocks != nullptr) {
        // The cup's room mask opens area 1's leaders, its floor mask area 3's, its stage is area 2's
        // word and its flags the seen byte.
        CastleProgress& p = gCastleState.progress;
        // The order is area 1, area 3, area 2, and the offsets used for writing back below must
        // keep it. The values start from the save's words, so one the hook leaves alone goes back
        // unchanged.
        std::int32_t values[3] = {ReadWord(p, CASTLE_PROGRESS_AREA1), ReadWord(p, CASTLE_PROGRESS_AREA3),
                                  ReadWord(p, CASTLE_PROGRESS_AREA2)};
        std::int32_t seen = Castle_GetSeen();
        Game_Application()->Enh_WdcCupLoadUnlocks(series, &values[0], &values[1], &values[2], &seen);
        const std::size_t at[3] = {CASTLE_PROGRESS_AREA1, CASTLE_PROGRESS_AREA3, CASTLE_PROGRESS_AREA2};
        for (int k = 0; k < 3; ++k) {
            // Only the low 16 bits fit the entry: 0x12345 would be stored as 0x2345.
            const auto word = static_cast<std::uint16_t>(values[k]);
            std::memcpy(p.entry + at[k], &word, 2);
        }
        Castle_SetSeen(static_cast<std::uint8_t>(seen));
    }
}

// Castle_Main calls this right after each area run, while gCastleState still holds that area's
// number and cursor.
void Castle_StoreCursor(void) {
    CastleArgs* session = gCastleSession;
    const CastleState& s = gCastleState;
    if (session == nullptr) {
        return;
    }
    // Castle_Main reads this field to choose its first screen, so a session handed in again opens
    // on the area last visited.
    session->groupClass = static_cast<std::uint16_t>(s.area);
    switch (s.area) {
    case 3:
        // The numbering is crossed: area 3 keeps its cursor in k2 and area 2 in k3.
        session->k2 = s.cursor;
        break;
    case 2:
        session->k3 = s.cursor;
        break;
    case 1: {
        // Back from a door, the cursor rests on the entry before it.
        const CastleLeader* leader = CursorLeader();
        // With the cursor at 4 on a door, 3 is stored; at 0 it stays 0 rather than going negative.
        session->k1 = leader != nullptr && leader->door != -1
                          ? static_cast<std::int16_t>(std::max(s.cursor - 1, 0))
                          : s.cursor;
        break;
    }
    default:
        break;
    }
}

// Choices are shifted up by one so that 0 can mean none: row 0 returns 1 and row 5 returns 6. A
// stored -2 is the cleared result, and any other negative value returns 0.
int32_t Castle_GetResult(void) {
    const std::int16_t r = gCastleScreen.result;
    if (r >= 0) {
        return r + 1;
    }
    return r == -2 ? CASTLE_RESULT_CLEARED : 0;
}

// Nothing is returned about where to go next; the loop in Castle_Main goes back to the screen that
// was open before.
void Castle_RunRulesViewer(void) {
    Fragment_RunNamed(kRulesViewerName, kRulesViewerArgument, BattleRules_Get(kRulesViewerRules));
}

// ---- 3. The area run ----------------------------------------------------------------------------

int32_t Castle_RunArea(int32_t area, int32_t backFromRules) {
    Assets_Init(kAreaAssets);
    for (const std::int32_t group : kAreaMessages) {
        Message_LoadGroup(group);
    }
    Castle_SetupArea(area, backFromRules);
    Gfx_WriteSegments();
    // A screen that is already clear skips the blank frames and the fade.
    if (Screen_GetFadeState() != kFadeClear) {
        Screen_ShowBlankFrames(2);
        Screen_StartFadeIn(kFadeFrames);
    }
    std::int32_t state = CASTLE_STATE_FADE_IN;
    while (state != CASTLE_STATE_DONE) {
        Pad_Update();
        Castle_UpdatePanels();
        CaptionLib_Update();
        Castle_UpdateEvent();
        Screen_BeginFrame();
        Castle_DrawArea();
        Screen_EndFrame();
        // The step comes after drawing, so a state it returns first affects the following frame.
        // The input it sees was refreshed at the top of this same pass.
        state = Castle_StepArea(state, backFromRules);
    }
    Video_WaitUntilReady();
    const std::int32_t next = gCastleState.next;
    Assets_Forget();
    Sound_PlayCue(kCloseCue);
    // Anything outside 1 to CASTLE_NEXT_RULES becomes the end, including the initial -1 and also
    // 0, so an area cannot lead to the room list.
    return next >= 1 && next <= CASTLE_NEXT_RULES ? next : CASTLE_NEXT_END;
}

// ---- 4. The room list ---------------------------------------------------------------------------

int32_t Castle_RunRoomList(CastleScreen* screen) {
    Assets_Init(kRoomListAssets);
    Message_LoadGroup(kMessages);
    void* background = Assets_GetEntry8(kRoomListBackground);
    std::int32_t cursor = 0;
    // State 0 waits for a clear screen, 1 takes input, 3 waits for the fade to cover the screen
    // and 4 ends the loop. Drawing goes on in every pass, so the list stays visible during the
    // fade.
    std::int32_t state = 0;
    while (state != 4) {
        Pad_Update();
        if (state == 0) {
            state = Screen_GetFadeState() == kFadeClear ? 1 : 0;
        } else if (state == 1) {
            const std::uint16_t keys = Repeated();
            const auto has = [keys](std::uint16_t b) { return (keys & b) != 0 ? 1 : 0; };
            // The sum is held to column 0 or 1: right in the second column and left in the first
            // change nothing.
            const std::int32_t column =
                cursor / kRoomRows - has(PAD_BUTTON_D_LEFT) + has(PAD_BUTTON_D_RIGHT) < 1 ? 0 : 1;
            const std::int32_t row = std::clamp(
                cursor % kRoomRows - has(PAD_BUTTON_D_UP) + has(PAD_BUTTON_D_DOWN), 0, kRoomRows - 1);
            // The first column has 11 rows and the second 9, so the row is capped at 8 there.
            // Right from entry 10 gives 11 + 8 = 19, and left from 19 gives entry 8, not 10.
            cursor = column == 0 ? row : kRoomRows + std::min(row, 8);
            const std::uint16_t pressed = Pressed();
            if ((pressed & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0) {
                // A wins when both buttons go down together. The cursor has already moved in this
                // pass, so the entry stored is the one about to be highlighted.
                screen->result = static_cast<std::int16_t>((pressed & PAD_BUTTON_A) != 0 ? cursor : -1);
                Screen_StartFadeOut(kFadeFrames);
                Sound_FadeOutAllScaled(kSoundFadeFrames);
                state = 3;
            }
        } else if (state == 3 && Screen_GetFadeState() == kFadeCovered) {
            state = 4;
        }
        Screen_BeginFrame();
        if (background != nullptr) {
            Gfx_DrawScreenTiles(background);
        }
        Text_Begin();
        Text_SetFont(kRoomListFont, 0);
        for (std::int32_t i = 0; i < 20; ++i) {
            if (i == cursor) {
                Text_SetColor(255, 255, 0, 255);
            } else {
                Text_SetColor(255, 255, 255, 255);
            }
            const char* text = Message_Get(kMessages, kRoomListFirstText + i);
            // Entry 14 is column 1, row 3, and lands at x 260, y 160. The text goes through "%s"
            // so that a percent sign in a message is not read as a format.
            Text_Print(100 + 160 * (i / kRoomRows), 100 + 20 * (i % kRoomRows), "%s",
                       text != nullptr ? text : "");
        }
        Text_End();
        Screen_EndFrame();
    }
    screen->listCursor = static_cast<std::int16_t>(cursor);
    Assets_Forget();
    // Whether a room was chosen or not, the list ends the castle; the choice travels in the
    // screen's result.
    return CASTLE_NEXT_END;
}

// ---- 5. The entry -------------------------------------------------------------------------------

uint32_t Castle_Main(uint32_t /*argument*/, void* pointer) {
    gCastleSession = static_cast<CastleArgs*>(pointer);
    Heap_PushTag(kOverlayTag);
    // The rooms open follow the save's progress, and the events seen go into it: read before the
    // screen takes the room, so that the castle is never shown without it.
    const bool saveRead = Save_EnsureBankLoaded(SAVE_BANK_OPTIONS) != 0;
    GameScreen* screen = saveRead ? Screen_OpenWithBuffers(kDisplayListBytes, 1, 0, 2, 0, 2) : nullptr;
    Text_Init(kFonts, 0);
    Segment_LoadRom(kSegment, kSegmentRomStart, kSegmentRomEnd, 0);
    Castle_InitState();
    if (screen != nullptr) {
        Screen_Activate(screen);
    }
    Video_WaitUntilReady();
    // The signed cast lets a stored 0xFFFF arrive as -1. Without a session the start is 0, the
    // room list.
    const std::int32_t first =
        gCastleSession != nullptr ? static_cast<std::int16_t>(gCastleSession->groupClass) : 0;
    std::int32_t code = first;
    if (BattleMode_IsVariantEnabled(kRoomListVariant) != 0) {
        Pad_Update();
        // With the variant enabled, holding Z on entry opens the room list in place of the
        // session's area. The pad is updated just before so that the held buttons are current.
        if ((Pad() != nullptr ? Pad()->held : 0) & PAD_BUTTON_Z) {
            code = 0;
        }
    }
    std::int32_t previous = first;
    // Without a screen nothing could be shown, without the save the castle would show no room
    // cleared: the castle is left.
    if (!saveRead) {
        std::fputs("[castle] the save could not be read: back to the hub\n", stderr);
    } else if (screen == nullptr) {
        std::fputs("[castle] no room for its screen: back to the hub\n", stderr);
    }
    // With no screen the loop is skipped, but the clean-up below still runs and the result is 0.
    std::int32_t next = screen != nullptr ? code : CASTLE_NEXT_END;
    code = next;
    while (code != CASTLE_NEXT_END) {
        // Each pass pairs this push with the pop at its end, so a branch must not leave the loop
        // body early.
        Heap_PushTag(kLoopTag);
        if (code == CASTLE_NEXT_RULES) {
            Castle_RunRulesViewer();
            // When area 2 asks for the rules, previous is 2, so 2 runs next; by then previous is
            // CASTLE_NEXT_RULES, which tells Castle_RunArea it is back from the viewer.
            next = previous;
        } else if (code == 0) {
            Sound_ChangeMusic(kRoomListSong);
            next = Castle_RunRoomList(&gCastleScreen);
        } else if (code >= 1 && code <= 3) {
            next = Castle_RunArea(code, previous == CASTLE_NEXT_RULES ? 1 : 0);
            Castle_StoreCursor();
        } else {
            // An unknown code ends the castle instead of looping.
            next = CASTLE_NEXT_END;
        }
        Heap_PopTag(kLoopTag);
        previous = code;
        code = next;
    }
    if (screen != nullptr) {
        Screen_Close();
    }
    Text_Free();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(kOverlayTag);
    // The result sits in the global gCastleScreen, so it can still be read after the overlay's
    // heap tag is popped.
    return static_cast<std::uint32_t>(Castle_GetResult());
}

void Castle_ResetForTests(void) {
    gCastleState = CastleState{};
    std::memset(gCastleSlots, 0, sizeof gCastleSlots);
    gCastleScreen = CastleScreen{};
    // With the session dropped, Castle_StoreCursor returns without writing to an earlier test's
    // data.
    gCastleSession = nullptr;
    // A blot left covering the map would keep the next castle's tree from being drawn.
    Blot_Reset();
}

} // extern "C"
