// The round flow's entry: its heap region, display lists, screen, archives, texts and asset
// segment around the state loop; the state taken from the round record; the two screen loops, the
// debug round select, the faces written back, the frame's clear and the wide 2D bracket.
//
//   1. the registry row and the state / 2. Round_InitState / 3. frames and screen loops /
//   4. the debug round select / 5. faces / 6. the entry

#include "game/fragments/round_flow/RoundFlow.h"

#include "RoundInternal.h"

#include "game/audio/Sound.h"
#include "game/audio/SoundCues.h"
#include "game/core/Application.h"
#include "game/core/AssetArchive.h"
#include "game/core/BattleMode.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/RomAssetTable.h"
#include "game/core/Screens.h"
#include "game/fragments/round_flow/RoundScreen.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/WindowBoxes.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveTeams.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

using namespace Game::Round;

// ---- 1. The registry row and the state ----------------------------------------------------------

extern "C" {
const FragmentRegistryEntry gRoundFlowFragment = {ROUND_FLOW_ROM_START, 0, Round_Entry, ROUND_FLOW_NAME,
                                                  ROUND_FLOW_ROM_END};
RoundState gRoundState;
}

static_assert(ROUND_CONTINUE_HEADER_BYTES == SAVE_CONTINUE_STATE_SIZE, "the save's state block");

namespace {

constexpr std::int32_t kOverlayTag = GAME_TAG('E', 'Y', 'E', 'C');
constexpr std::int32_t kPassTag = GAME_TAG('m', 'p', 'r', 'c');
constexpr std::uint32_t kDisplayListBytes = 0x10000;
constexpr std::uint16_t kAssetFlags = 0x43;
constexpr std::int32_t kMessageGroups[] = {41, 72, 42, 18, 70, 71};
constexpr std::int32_t kFonts = 12;
constexpr std::uint32_t kSegment = 1;
constexpr std::uint32_t kSegmentRomStart = 0x446E30u;
constexpr std::uint32_t kSegmentRomEnd = 0x447D00u;
constexpr std::uint32_t kRoundTableAsset = 11;
constexpr std::uint32_t kSecondTableEntry = 5;
constexpr std::int32_t kSecondTableVariant = 3;
constexpr std::int32_t kDebugSelectMode = 0x101;
constexpr std::uint16_t kSeedSelectMode = 0x500;
constexpr std::int32_t kFadeFrames = 5;
constexpr std::int32_t kBlankFrames = 2;
constexpr std::uint16_t kBlack = 1;
constexpr std::int32_t kSongBefore = 40;
constexpr std::int32_t kSongLost = 78;
constexpr std::int32_t kSongAfter = 39;
constexpr std::int32_t kLeaveCue = 101;
constexpr std::int32_t kSoundFadeFrames = 10;
constexpr std::int32_t kScreenWidth = 640;
constexpr std::int32_t kScreenHeight = 480;
// The port's commands around wide 2D drawing (no-ops to the console).
constexpr std::uint32_t kBeginWide2d = 0x520003u;
constexpr std::uint32_t kEndWide2d = 0x520000u;
// A lone player's face and a shared side's.
constexpr std::int16_t kPlayerFace = 64;
constexpr std::int16_t kPairFace = 65;

// The fade states.
enum : std::int32_t { kFadeClear = 0, kFadeCovered = 1 };

bool sWideOn = false;

// ---- 2. Round_InitState helpers -----------------------------------------------------------------

// A side's players and their positions: a second player only in a double battle with someone there.
void InitSide(RoundSide& side, const RoundRecord* block, std::int32_t first, std::int32_t bit) {
    const bool pair = DoubleBattle(block) && block->slot[first + 1] != kNobody;
    side.players = pair ? 2 : 1;
    side.slot[0] = block->slot[first];
    side.slot[1] = pair ? block->slot[first + 1] : kNobody;
    if (!pair) {
        side.faceVariantBit = static_cast<std::uint8_t>((block->variantBits >> bit) & 1);
    }
}

RoundTable* LoadTable(AssetArchive* archive, std::int32_t entry) {
    if (const auto load = Game_Application()->PortDebug_LoadTrainerTable) {
        return load(archive, entry);
    }
    return static_cast<RoundTable*>(AssetArchive_LoadEntry(archive, static_cast<std::uint32_t>(entry)));
}

// ---- 3. Frames and screen loops -----------------------------------------------------------------

void DrawFrame(RoundState& state) {
    Screen_BeginFrame();
    Round_ClearOutsideRect(&state);
    RoundTrails_Draw();
    RoundScreen_Draw();
    Screen_EndFrame();
}

void UpdateFrame(RoundState& state) {
    Pad_Update();
    RoundTrails_Update();
    RoundSeq_Step();
    if (state.portraits != nullptr) {
        PortraitSet_Update(state.portraits, 0);
    }
}

bool AnyComputer(const RoundRecord* block) {
    return std::any_of(std::begin(block->slot), std::end(block->slot),
                       [](std::uint8_t slot) { return slot == MATCH_PLAYER_COMPUTER; });
}

// The screen's loop until it has faded out. A screen that never became active (a face that did not
// load) counts as idle, or the loop would wait for it for good.
void RunScreenLoop(RoundState& state, bool after, bool active) {
    if (Screen_GetFadeState() != kFadeClear) {
        Screen_ShowBlankFrames(kBlankFrames);
        Screen_StartFadeIn(kFadeFrames);
    }
    for (std::int32_t step = 0; step <= 3;) {
        UpdateFrame(state);
        DrawFrame(state);
        switch (step) {
        case 0:
            step = Screen_GetFadeState() == kFadeClear ? 1 : 0;
            break;
        case 1:
            if (state.portraits == nullptr || PortraitSet_IsIdle(state.portraits)) {
                if (active) {
                    RoundScreen_Start();
                }
                const bool lost = AnyComputer(state.block) && Round_GetWinner(state.block->outcome) != 0;
                Sound_ChangeMusic(!after ? kSongBefore : lost ? kSongLost : kSongAfter);
                step = 2;
            }
            break;
        case 2:
            if (!active || RoundScreen_IsIdle() != 0) {
                if (after) {
                    Sound_FadeOutAllScaled(kSoundFadeFrames);
                }
                Screen_SetFillColor(kBlack);
                Screen_StartFadeOut(kFadeFrames);
                Sound_PlayCue(kLeaveCue);
                step = 3;
            }
            break;
        default:
            step = Screen_GetFadeState() == kFadeCovered ? 4 : 3;
            break;
        }
    }
}

// What the line-up screen records once passed: in mode groups 3 and 6 the arena of the battle,
// unless the save read holds it already.
void RecordBefore(const RoundRecord* block) {
    const std::int32_t group = Group(block);
    if (group == 3 || group == 6) {
        const std::int32_t category = BattleMode_GetCategory(block->modeCode, block->room, block->round);
        if (category >= 0 && Save_TestProgressBit(category) == 0) {
            RecordProgressBit(category);
        }
    }
}

// What the result screen records once passed: the room cleared or the single battle won by side 0.
void RecordAfter(RoundRecord* block) {
    if (Round_GetWinner(block->outcome) != 0 || BattleDebugActive()) {
        return;
    }
    if (Group(block) == 3 && !CastleCupFormat()) {
        Round_MarkRoomCleared(block);
    } else if (Group(block) == 6) {
        Round_MarkSingleWon(block);
    }
}

void RunBefore(RoundState& state) {
    const bool active = Round_PrepareBefore(&state) != 0;
    RunScreenLoop(state, false, active);
    RecordBefore(state.block);
}

void RunAfter(RoundState& state) {
    const bool active = Round_PrepareAfter(&state) != 0;
    RunScreenLoop(state, true, active);
    Screen_ShowBlankFrames(kBlankFrames);
    RecordAfter(state.block);
}

// ---- 4. The debug round select ------------------------------------------------------------------

void DrawSelect(const RoundState& state) {
    Window_Draw(100, 120, 320, 280, gRoundSelectWindowColors[0], gRoundSelectWindowColors[1]);
    Text_Begin();
    Text_SetFont(8, 0);
    if (state.block->modeCode == kSeedSelectMode) {
        Text_SetColor(255, 255, 0, 255);
        Text_Print(120, 220, "%d", state.seed);
    } else {
        for (std::int32_t j = 0; j < state.lineupCount; ++j) {
            const RoundTrainer* row = Row(state.table, state.lineup[j]);
            const char* trainerClass =
                row != nullptr ? Message_Get(kClassGroup, row->classText - 1) : nullptr;
            const char* name = row != nullptr ? Message_Get(kNameGroup, row->nameText - 1) : nullptr;
            const std::uint8_t shade = j == state.selectRow ? 0 : 255;
            Text_SetColor(255, 255, shade, 255);
            Text_Print(120, 220 + 20 * j, "%s %s", trainerClass != nullptr ? trainerClass : "",
                       name != nullptr ? name : "");
        }
    }
    Text_End();
}

void RunSelect(RoundState& state) {
    if (Screen_GetFadeState() != kFadeClear) {
        Screen_StartFadeIn(kFadeFrames);
    }
    for (;;) {
        Pad_Update();
        const PadState* pad = PadStatePtrs[0];
        if ((pad->pressed & PAD_BUTTON_A) != 0) {
            break;
        }
        const std::int32_t move = (pad->repeated & PAD_BUTTON_D_DOWN) != 0 ? 1
                                  : (pad->repeated & PAD_BUTTON_D_UP) != 0 ? -1
                                                                           : 0;
        if (state.block->modeCode == kSeedSelectMode) {
            state.seed += move;
        } else if (move != 0 && state.lineupCount > 0) {
            state.selectRow =
                static_cast<std::int16_t>((state.selectRow + move + state.lineupCount) % state.lineupCount);
        }
        Screen_BeginFrame();
        Round_ClearOutsideRect(&state);
        DrawSelect(state);
        Screen_EndFrame();
    }
    if (state.selectRow != state.block->round) {
        state.block->round = state.selectRow;
        state.block->retry = 0;
    }
}

// ---- 5. Faces -----------------------------------------------------------------------------------

// A forced face first; the computer (or nobody) shows the round's trainer; a lone player face 64
// in the variant its bit does not say, two players face 65.
RoundFace SideFace(const RoundState& state, std::int32_t side) {
    const RoundRecord* block = state.block;
    const auto forced = static_cast<std::int8_t>(block->faceOverride[side]);
    if (forced != -1) {
        return {forced, static_cast<std::int8_t>(block->variantOverride[side])};
    }
    const RoundSide& s = state.side[side];
    if ((s.slot[0] & 0x80) != 0) {
        const std::int32_t round = block->round;
        return round >= 0 && round < ROUND_LINEUP_CAPACITY ? state.faceOf[round] : RoundFace{-1, -1};
    }
    if (s.players == 1) {
        return {kPlayerFace, static_cast<std::int16_t>(s.faceVariantBit != 0 ? 0 : 1)};
    }
    return {kPairFace, 0};
}

void WriteFaces(const RoundState& state) {
    for (std::int32_t side = 0; side < 2; ++side) {
        state.block->face[side] = SideFace(state, side);
    }
}

// The round has a table (or, in mode group 7 with table variant 3, a second one) that did not load.
bool TableMissing(const RoundState& state) {
    const RoundRecord* block = state.block;
    return (block->tableIndex >= 0 && state.table == nullptr) ||
           (Group(block) == 7 && block->tableVariant == kSecondTableVariant && state.table2 == nullptr);
}

bool OpenScreen() {
    GameScreen* screen = Screen_OpenWithBuffers(kDisplayListBytes, 1, 0, 2, 0, 2);
    if (screen == nullptr) {
        return false;
    }
    Screen_Activate(screen);
    return true;
}

} // namespace

extern "C" {

// ---- 2. Round_InitState -------------------------------------------------------------------------

void Round_InitState(RoundState* state) {
    RoundRecord* block = state->block;
    const std::uint32_t offset = RomAssetTable_GetOffset(kRoundTableAsset);
    AssetArchive* archive = offset != 0 ? AssetArchive_Open(offset, 0, 1, 0) : nullptr;
    std::memset(state, 0, offsetof(RoundState, continueHeader));
    state->block = block;
    if (block->tableIndex >= 0) {
        state->table = LoadTable(archive, block->tableIndex);
        if (state->table != nullptr) {
            Game::Tell(&GameApplication::Enh_HarderRival, state->table,
                       static_cast<std::int32_t>(block->modeCode), static_cast<std::int32_t>(block->series));
            Game::Tell(&GameApplication::Enh_TestWdcExtraTrainer, state->table,
                       static_cast<std::int32_t>(block->tableIndex));
        }
    }
    if (Group(block) == 7 && block->tableVariant == kSecondTableVariant) {
        state->table2 = static_cast<RoundTable*>(AssetArchive_LoadEntry(archive, kSecondTableEntry));
    }
    state->selectRow = block->round;
    if (state->table != nullptr) {
        // The extra rooms play every other row; the line-up holds at most its capacity.
        const std::int32_t rows = RowCount(state->table);
        const bool odd = BattleMode_IsExtraRoom(block->tableIndex) != 0;
        state->lineupCount =
            static_cast<std::int16_t>(std::min(odd ? rows / 2 : rows, ROUND_LINEUP_CAPACITY));
        for (std::int32_t i = 0; i < state->lineupCount; ++i) {
            state->lineup[i] = static_cast<std::int16_t>(odd ? 2 * i + 1 : i);
        }
    }
    state->result = 0;
    InitSide(state->side[0], block, 0, 0);
    if (DoubleBattle(block)) {
        InitSide(state->side[1], block, 2, 1);
    } else {
        RoundSide& side = state->side[1];
        side.players = 1;
        side.slot[0] = block->slot[1];
        side.slot[1] = kNobody;
        side.faceVariantBit = static_cast<std::uint8_t>((block->variantBits >> 1) & 1);
    }
    Save_ReadContinueState(state->continueHeader);
    RoundTrails_Init();
}

// ---- 3. Frame helpers ---------------------------------------------------------------------------

void Round_SetClearRect(RoundState* state, int32_t x, int32_t y, int32_t w, int32_t h) {
    state->clearRect = RoundClearRect{1, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                      static_cast<std::int16_t>(w), static_cast<std::int16_t>(h)};
}

void Round_ResetClearRect(RoundState* state) {
    state->clearRect.on = 0;
}

// Each band is cut to the target, and left out when nothing of it is inside: a fill's corners
// cannot hold a point off the target, nor one of no width or height.
void Round_ClearOutsideRect(RoundState* state) {
    const RoundClearRect& r = state->clearRect;
    const auto fill = [](std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        const std::int32_t x0 = std::max(x, 0);
        const std::int32_t y0 = std::max(y, 0);
        const std::int32_t x1 = std::min(x + w, kScreenWidth);
        const std::int32_t y1 = std::min(y + h, kScreenHeight);
        if (x1 > x0 && y1 > y0) {
            Gfx_FillRect(&gDlCursor, x0, y0, x1 - x0, y1 - y0, kBlack);
        }
    };
    if (r.on == 0) {
        fill(0, 0, kScreenWidth, kScreenHeight);
        return;
    }
    if (r.y >= 0) {
        fill(0, 0, kScreenWidth, r.y);
    }
    if (r.x >= 0 && r.h >= 0) {
        fill(0, r.y, r.x, r.h);
    }
    if (r.x + r.w <= kScreenWidth && r.h >= 0) {
        fill(r.x + r.w, r.y, kScreenWidth - r.x - r.w, r.h);
    }
    if (r.y + r.h <= kScreenHeight) {
        fill(0, r.y + r.h, kScreenWidth, kScreenHeight - r.y - r.h);
    }
}

int32_t Round_WideMarginX2(void) {
    return 2 * Game::Ask(&GameApplication::Port_WideMarginPixels, 0);
}

void Round_BeginWideDraw(void) {
    const std::int32_t margin = Round_WideMarginX2();
    if (margin > 0) {
        Gfx_Put(&gDlCursor, kBeginWide2d, 0);
        Gfx_SetWideOffset(margin, kScreenWidth);
        sWideOn = true;
    }
}

void Round_EndWideDraw(void) {
    if (sWideOn) {
        Gfx_SetWideOffset(0, kScreenWidth);
        Gfx_Put(&gDlCursor, kEndWide2d, 0);
        sWideOn = false;
    }
}

int32_t Round_GetWinner(int32_t outcome) {
    static constexpr std::int8_t kWinners[] = {0, 1, -1, 1, 0};
    return outcome >= 0 && outcome < 5 ? kWinners[outcome] : -1;
}

int16_t Round_GetWins(const RoundRecord* block, int32_t side) {
    return block->wins[side & 1];
}

void Round_SetWins(RoundRecord* block, int32_t side, int16_t value) {
    block->wins[side & 1] = value;
}

// ---- 6. The entry -------------------------------------------------------------------------------

uint32_t Round_Entry(uint32_t state, void* pointer) {
    auto* block = static_cast<RoundRecord*>(pointer);
    if (block == nullptr) {
        return 0;
    }
    Heap_PushTag(kOverlayTag);
    const std::int32_t group = Group(block);
    auto current = static_cast<std::int32_t>(state);
    if (group != 2 && group != 4 && current == ROUND_STATE_BEFORE &&
        BattleMode_IsVariantEnabled(kDebugSelectMode) != 0) {
        current = ROUND_STATE_SELECT;
    }
    const bool lineup = current == ROUND_STATE_BEFORE || current == ROUND_STATE_SELECT;
    if (!OpenScreen()) {
        Gfx_FreeDynamicBuffers();
        Heap_PopTag(kOverlayTag);
        if (lineup) {
            // Nothing is built: no battle may be fought without the round's teams and count.
            std::fputs("[round] no room for the round screens: the round is not played\n", stderr);
            return ROUND_LINEUP_CANCELLED;
        }
        // The battle was fought: the result goes on as if its screens had been passed, and records
        // what they would have once the heap is back.
        std::fputs("[round] no room for the round screens\n", stderr);
        if (current == ROUND_STATE_AFTER) {
            RecordAfter(block);
        }
        WriteRecords();
        return 0;
    }
    Assets_Init(kAssetFlags);
    for (const std::int32_t messages : kMessageGroups) {
        Message_LoadGroup(messages);
    }
    Text_Init(kFonts, 0);
    Segment_LoadRom(kSegment, kSegmentRomStart, kSegmentRomEnd, 0);
    Save_EnsureBankLoaded(SAVE_BANK_OPTIONS);

    RoundState& s = gRoundState;
    s.block = block;
    Round_InitState(&s);
    // A line-up without its round table would send the battle out without the opponent's team and
    // with no round count.
    const bool cancelled = lineup && TableMissing(s);
    if (cancelled) {
        std::fputs("[round] the round table could not be loaded: the round is not played\n", stderr);
    }
    // States 0 (the debug select, then the build) to 3; the others end the loop too, since nothing
    // would ever change them.
    bool running = !cancelled;
    while (running) {
        Heap_PushTag(kPassTag);
        switch (current) {
        case ROUND_STATE_SELECT:
            if (s.table != nullptr) {
                RunSelect(s);
            }
            current = ROUND_STATE_BEFORE;
            break;
        case ROUND_STATE_BEFORE:
            RunBefore(s);
            running = false;
            break;
        case ROUND_STATE_AFTER:
            RunAfter(s);
            running = false;
            break;
        default:
            running = false;
            break;
        }
        Heap_PopTag(kPassTag);
    }
    if (!cancelled) {
        WriteFaces(s);
    }

    Screen_Close();
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(kOverlayTag);
    // The save is written once the screens have given the heap back: inside them there may have
    // been no room to read it.
    WriteRecords();
    if (cancelled) {
        return ROUND_LINEUP_CANCELLED;
    }
    return static_cast<std::uint32_t>(state == ROUND_STATE_AFTER ? s.result : 0);
}

} // extern "C"
