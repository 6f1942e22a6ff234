// The team entry's entry: its heap regions, its own screen or the caller's, archives, texts and
// the asset segment around the frame loop; the set-up of the state from the entry record; the
// captions; the frame loop with its background rectangles and the exit phases.
//
//   1. the registry row and the state / 2. entry / 3. set-up / 4. captions / 5. frame loop

#include "game/fragments/team_entry/TeamEntry.h"

#include "../main_menu/MainMenuArena.h"

#include "game/audio/Sound.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/AssetArchive.h"
#include "game/core/BattleMode.h"
#include "game/core/BattleRules.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/caption_library/CaptionLib.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/Text.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveTeams.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// ---- 1. The registry row and the state ----------------------------------------------------------

extern "C" {
const FragmentRegistryEntry gTeamEntryFragment = {TEAM_ENTRY_ROM_START, 0, TeamEntry_Main, TEAM_ENTRY_NAME,
                                                  TEAM_ENTRY_ROM_END};
// One static instance serves each entry, and TeamEntry_Main zeroes it first, so nothing carries
// over from an earlier run.
TeamEntryState gTeamEntryState;
// Three colour sets of two colours with three components each. TeamEntry_InitState picks the set
// from the mode group.
uint8_t gTeamEntryCaptionColours[3][2][3];
}

namespace {

constexpr std::int32_t kTag = GAME_TAG('P', 'P', 'K', 'P');
constexpr std::int32_t kCartridgeTag = GAME_TAG('P', 'P', 'C', 'T');
constexpr std::uint32_t kDisplayListBytes = 0x1D800;
constexpr std::uint16_t kAssets = 15;
constexpr std::int32_t kFonts = 28;
constexpr std::int32_t kMessageGroups[] = {15, 7, 23};
constexpr std::int32_t kImageGroups[] = {48, 57, 283, 159};
constexpr std::uint32_t kSegment = 1;
constexpr std::uint32_t kSegmentRomStart = 0x446E30u;
constexpr std::uint32_t kSegmentRomEnd = 0x447D00u;
constexpr std::int32_t kDirtyRects = 28;
constexpr std::int32_t kSong = 27;
constexpr std::uint32_t kRentalAsset = 11;
constexpr std::int32_t kModelSpecies = 132;
constexpr std::int32_t kSummaryViewSize = 56;
constexpr std::int32_t kMessages = 15;
constexpr std::uint32_t kHeldItems = 1u << 26;
constexpr std::int32_t kStartLayout = 7;

// Set in TeamEntry_Init and null again once TeamEntry_Main ends. A null list after set-up means
// the frame loop is not run.
UiDirtyRectList* sList = nullptr;

// The mode group is what lies above the low byte of the mode: 0x0203 gives 2.
std::int32_t Group(const EntryRecord* b) {
    return b->mode >> 8;
}

// Adding 0, 1 or 2 to one address gives the three background areas distinct keys in the dirty
// list. The state's own address stands in when there is no background image, so the keys stay
// distinct and non-null.
std::uintptr_t BackgroundKey(const TeamEntryState* s, std::uintptr_t plus) {
    const void* key =
        s->background != nullptr ? static_cast<const void*>(s->background) : static_cast<const void*>(s);
    return reinterpret_cast<std::uintptr_t>(key) + plus;
}

const char* RulesName(const EntryRecord* b) {
    return TeamEntry_GetRulesName(b);
}

const char* Text(std::int32_t index) {
    const char* text = Message_Get(kMessages, index);
    return text != nullptr ? text : "";
}

} // namespace

// Bit 15 of nameIndex chooses the source: when it is set, as in 0x8005, the name comes from the
// rules record itself; 0x0005 is looked up as message 5. Missing rules or a missing message give
// an empty string, never null.
extern "C" const char* TeamEntry_GetRulesName(const EntryRecord* b) {
    const BattleRules* rules = b->rules;
    if (rules == nullptr) {
        return "";
    }
    if ((rules->nameIndex & 0x8000u) != 0) {
        return reinterpret_cast<const char*>(rules->name);
    }
    const char* text = Message_Get(kMessages, rules->nameIndex);
    return text != nullptr ? text : "";
}

namespace {} // namespace

extern "C" {

UiDirtyRectList* TeamEntry_GetDirtyList(void) {
    return sList;
}

// ---- 2. Entry -----------------------------------------------------------------------------------

uint32_t TeamEntry_Main(uint32_t /*argument*/, void* pointer) {
    auto* block = static_cast<EntryRecord*>(pointer);
    TeamEntryState* state = &gTeamEntryState;
    std::memset(state, 0, sizeof *state);
    Heap_PushTag(kTag);
    // Without a current screen the entry opens its own. This flag later decides who closes the
    // screen, whether cancelling fades out, and whether the loop waits for the fade to end.
    state->ownScreen = Screen_GetCurrent() == nullptr ? 1 : 0;
    GameScreen* screen = nullptr;
    if (state->ownScreen != 0) {
        screen = Screen_OpenWithBuffers(kDisplayListBytes, 1, 0, 2, 0, 2);
    }
    Assets_Init(kAssets);
    state->background =
        static_cast<const UiBackgroundImage*>(Assets_GetEntry8(TeamEntry_SelectBackground(block)));
    Text_Init(kFonts, 0);
    for (const std::int32_t group : kMessageGroups) {
        Message_LoadGroup(group);
    }
    for (const std::int32_t group : kImageGroups) {
        Image_LoadGroup(group);
    }
    UiLib_LoadImageSetWithModels();
    Segment_LoadRom(kSegment, kSegmentRomStart, kSegmentRomEnd, 0);
    TeamEntry_Init(state, block);
    // A null screen counts as a failure only when the entry had to open its own; on the caller's
    // screen it is expected.
    if (sList != nullptr && (state->ownScreen == 0 || screen != nullptr)) {
        if (state->ownScreen != 0) {
            Screen_Activate(screen);
        } else {
            Gfx_WriteSegments();
        }
        TeamEntry_RunLoop(state, sList);
    } else {
        // Without the list, or a screen of its own with its buffers, no frame could be drawn: as if
        // the first player had backed out.
        std::fprintf(stderr, "[entry] no room for the team entry's screen\n");
        state->cancelled = 1;
    }
    TeamEntry_ReleaseAllCartridges();
    if (state->ownScreen != 0) {
        Screen_Close();
    } else {
        // The caller's screen stays open, so the code waits for the video here before the texts,
        // assets and heap regions below are given up.
        Video_WaitUntilReady();
    }
    Text_Free();
    Assets_Forget();
    if (state->ownScreen != 0) {
        Gfx_FreeDynamicBuffers();
    }
    // Tags are popped in reverse order of pushing: this one was pushed last, at the end of
    // TeamEntry_InitState.
    Heap_PopTag(kCartridgeTag);
    Heap_PopTag(kTag);
    sList = nullptr;
    // Returns 0 when the player backed out or set-up failed, and 1 when the entry was completed.
    return state->cancelled != 0 ? 0u : 1u;
}

int32_t TeamEntry_SelectBackground(const EntryRecord* block) {
    return BattleRules_SelectBackground(block->rules, block->room, block->mode);
}

// ---- 3. Set-up --------------------------------------------------------------------------------------

void TeamEntry_Init(TeamEntryState* state, EntryRecord* block) {
    Pad_ResetRepeatTiming();
    std::memset(block->names, 0, sizeof block->names);
    state->rentalTable = nullptr;
    const std::uint32_t offset = RomAssetTable_GetOffset(kRentalAsset);
    // A zero offset skips the open. If the archive can't be opened either, rentalTable simply
    // stays null.
    if (AssetArchive* archive = offset != 0 ? AssetArchive_Open(offset, 0, 1, 0) : nullptr;
        archive != nullptr) {
        const std::int32_t row = block->rules != nullptr ? block->rules->value60 : 0;
        state->rentalTable = AssetArchive_LoadEntry(archive, static_cast<std::uint32_t>(row));
    }
    sList = nullptr;
    // The list is made before TeamEntry_InitState creates the model loader and view, and its arena
    // is cut down to the size used so that it does not hold on to the rest.
    if (Arena* arena = MainMenuDetail::FreeHeapArena(); arena != nullptr) {
        sList = UiLib_CreateDirtyRects(arena, 1, kDirtyRects);
        Arena_ShrinkToFit(arena);
    }
    TeamEntry_InitState(state, block);
    Sound_ChangeMusic(kSong);
}

void TeamEntry_InitState(TeamEntryState* state, EntryRecord* block) {
    // The sort mode is a global that outlives this entry. Values outside 1 to 3, such as 0 or 4,
    // fall back to 1.
    if (gEntryPickSortMode < 1 || gEntryPickSortMode > 3) {
        gEntryPickSortMode = 1;
    }
    // The save's team pages before the summary's model loader takes its room: without them a team
    // registered here would have no bank to go to.
    const auto saveMode = static_cast<std::int8_t>(block->teamSizeClass);
    if (saveMode >= 0) {
        Save_EnsureBankLoaded(0);
        Save_EnsureBankLoaded(1);
        Save_SelectTeamMode(saveMode);
        Save_CompactTeamSlots();
    }
    // The summary panel's creature model: its own loader and a small view, on this overlay's heap.
    Model_InitSystem();
    // The view stays null when no loader can be made, and Summary_Init is then given that null.
    ModelView* view = nullptr;
    if (ModelLoader* loader = ModelLoader_Create(MODEL_LOADER_MODELS); loader != nullptr) {
        view = ModelView_Create(loader, kSummaryViewSize, kSummaryViewSize);
    }
    Species_LoadModelData(state->model, kModelSpecies, nullptr);
    state->block = block;
    block->participating = 0;
    Pad_SetRepeatTiming(8, 2);
    state->sourceMenuSeen = 0;
    // Both rectangles start out equal, so the window has no distance to travel at first.
    if (const UiRect* start = UiLib_GetLayoutRect(kStartLayout); start != nullptr) {
        state->windowFrom = *start;
        state->window = *start;
    }
    state->step = state->nextStep = TEAM_STEP_NONE;
    state->windowColour[0] = state->windowColour[1] = state->windowColour[2] = 255;
    // 0xFF means no player yet; the search below replaces it with the first slot present.
    state->player = 0xFF;
    // The summary gets an item chooser only if the rules exist and have the held-items flag set.
    const bool items = block->rules != nullptr && (block->rules->flags & kHeldItems) != 0;
    Summary_Init(&state->summary, items ? &state->itemChooser : nullptr, view);
    for (std::int32_t slot = 3; slot >= 0; --slot) {
        // This is a reference, so the change is written back to the entry record. A port whose
        // load state is not zero becomes NONE, and the second check then clears that slot's team
        // as well.
        std::uint8_t& source = block->sources[slot];
        if (source <= TEAM_SOURCE_PORT_LAST && Cartlink_GetLoadState(source) != 0) {
            source = TEAM_SOURCE_NONE;
        }
        if (source == TEAM_SOURCE_NONE) {
            std::memset(block->teams[slot], 0, sizeof block->teams[slot]);
        }
    }
    // If no slot is present, the first step requested is DONE. Otherwise the lowest present slot
    // decides it through its source.
    std::int32_t first = TEAM_STEP_DONE;
    for (std::int32_t slot = 0; slot < TEAM_ENTRY_PLAYERS; ++slot) {
        if (TeamEntry_IsPresent(block, slot) != 0) {
            state->player = static_cast<std::uint8_t>(slot);
            first = TeamEntry_StepForSource(state, slot);
            break;
        }
    }
    TeamEntry_RequestStep(state, first);
    Popup_Reset(&state->popup);
    // Captions: slot 0 on the left, slot 1 from the right edge, in the mode group's colours.
    const std::int32_t g = Group(block);
    // Group 2 uses set 0, group 3 uses set 1, and every other group uses set 2.
    const std::uint8_t(*colours)[3] = gTeamEntryCaptionColours[g == 2 ? 0 : g == 3 ? 1 : 2];
    // Group 2 shows message 48 on the left and the rules name on the right; other groups show the
    // rules name on the left and message 43 on the right.
    const char* first0 = g == 2 ? Text(48) : RulesName(block);
    const char* first1 = g == 2 ? RulesName(block) : Text(43);
    CaptionLib_Setup(0, 0, 48, 16, first0, colours[0], colours[1], block->flag0 & 1);
    CaptionLib_Setup(1, 640, 48, 8, first1, colours[0], colours[1], 0);
    state->captionText = first1;
    CaptionLib_Open(0);
    CaptionLib_Open(1);
    // Pushed after all set-up allocations, so that this region can be popped on its own before the
    // entry's main one.
    Heap_PushTag(kCartridgeTag);
}

// ---- 4. Captions -------------------------------------------------------------------------------------

void TeamEntry_SetModeCaption(TeamEntryState* state, int32_t registerForm) {
    const EntryRecord* b = state->block;
    const char* text = registerForm != 0 ? Text(93) : Group(b) == 2 ? RulesName(b) : Text(43);
    // The pointers are compared, not the characters. Repeated calls with the same text therefore
    // do not restart the caption.
    if (text != state->captionText) {
        state->captionText = text;
        CaptionLib_SetText(1, text);
        CaptionLib_Restart(1);
    }
}

// ---- 5. Frame loop ------------------------------------------------------------------------------------

void TeamEntry_RunLoop(TeamEntryState* state, UiDirtyRectList* list) {
    // A screen that is already clear, as the caller's may be, is left alone; otherwise blank
    // frames come before the fade-in.
    if (Screen_GetFadeState() != SCREEN_FADE_CLEAR) {
        Screen_ShowBlankFrames(2);
        Screen_StartFadeIn(1);
    }
    state->exitPhase = 0;
    while (state->exitPhase != 4) {
        Pad_Update();
        UiLib_CaptureScreen(1);
        UiLib_BeginDirtyFrame(list);
        // Three areas are registered each frame: the whole screen, the lower half from y 240, and
        // the top 70 lines that hold the captions.
        UiLib_AddDirtyRect(list, BackgroundKey(state, 0), 0, 0, 0, 640, 480);
        UiLib_AddDirtyRect(list, BackgroundKey(state, 1), 0, 0, 240, 640, 240);
        UiLib_AddDirtyRect(list, BackgroundKey(state, 2), 1, 0, 0, 640, 70);
        CaptionLib_Update();
        // The step is given the list before it is resolved, because the dirty checks below rely on
        // the resolved result.
        TeamEntry_UpdateStep(state, list);
        UiLib_ResolveDirtyRects(list);
        Screen_BeginFrame();
        // A full repaint already covers the two smaller areas, so those are checked only in the
        // other branch. Captions are drawn again whenever the background beneath them has been
        // repainted.
        if (UiLib_IsDirty(list, BackgroundKey(state, 0)) != 0) {
            UiLib_DrawBackgroundRect(state->background, 0, 0, 640, 480);
            CaptionLib_Draw();
        } else {
            if (UiLib_IsDirty(list, BackgroundKey(state, 1)) != 0) {
                UiLib_DrawBackgroundRect(state->background, 0, 240, 640, 240);
            }
            if (UiLib_IsDirty(list, BackgroundKey(state, 2)) != 0) {
                UiLib_DrawBackgroundRect(state->background, 0, 0, 640, 70);
                CaptionLib_Draw();
            }
        }
        TeamEntry_DrawStep(state, list);
        Screen_EndFrame();
        // Runs after the frame has ended, so a phase change takes effect from the next frame and
        // the last frame is still drawn in full.
        TeamEntry_StepExitPhase(state);
    }
}

// The phases do not run in numeric order: 0 waits for the fade-in, 1 for an outcome, 3 counts
// down, 2 waits for the fade-out, and 4 ends the loop. On the caller's screen 3 goes straight to
// 4.
void TeamEntry_StepExitPhase(TeamEntryState* state) {
    switch (state->exitPhase) {
    case 0:
        if (Screen_GetFadeState() == SCREEN_FADE_CLEAR) {
            state->exitPhase = 1;
        }
        break;
    case 1: {
        // Zero means the entry is still going on, a positive outcome means it is complete, and a
        // negative one means it was cancelled.
        const std::int32_t outcome = TeamEntry_GetOutcome(state);
        if (outcome == 0) {
            break;
        }
        if (outcome > 0) {
            const BattleRules* rules = state->block->rules;
            if (rules != nullptr && rules->freeBattleRow == 6) {
                const std::int32_t group = BattleMode_GetRoomGroup(state->block->room);
                // The fill colour is set before the fade-out starts, and only for room groups 0 to
                // 2 under rules with battle row 6.
                if (group >= 0 && group <= 2) {
                    Screen_SetFillColor(1);
                }
            }
            Screen_StartFadeOut(5);
        } else {
            state->cancelled = 1;
            // After a cancel the caller's screen is not faded, whereas a completed entry fades out
            // on either kind of screen.
            if (state->ownScreen != 0) {
                Screen_StartFadeOut(5);
            }
        }
        Sound_StopMusic(10);
        CaptionLib_Close(0);
        CaptionLib_Close(1);
        state->countdown = 5;
        state->exitPhase = 3;
        break;
    }
    case 2:
        if (Screen_GetFadeState() == SCREEN_FADE_COVERED) {
            state->exitPhase = 4;
        }
        break;
    case 3:
        // The test reads the value before lowering it: from 5, five calls pass with 5 to 1, and
        // the sixth sees 0 and moves on.
        if (state->countdown-- <= 0) {
            state->exitPhase = state->ownScreen != 0 ? 2 : 4;
        }
        break;
    default:
        break;
    }
}

} // extern "C"
