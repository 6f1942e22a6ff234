// The cup selection's entry, screen run, set-up, state machine and input.

#include "game/fragments/cup_select/CupSelect.h"

#include "../main_menu/MainMenuArena.h"

#include "game/audio/Sound.h"
#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Application.h"
#include "game/core/BattleMode.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/caption_library/CaptionLib.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" {

CupSelectData gCupSelectData = CupSelect_EmptyData();
// Main wipes this once on entry, and Init then resets just part of it for each screen run. What
// survives between runs (args, entry, cupCursor, rules) lets Main open the rules viewer and come
// back to the same cup.
CupSelectState gCupSelect;

const FragmentRegistryEntry gCupSelectFragment = {CUP_SELECT_ROM_START, CUP_SELECT_CONSOLE_BASE, CupSelect_Main,
                                                  CUP_SELECT_NAME, 0};

} // extern "C"

namespace {

constexpr std::int32_t kTag = GAME_TAG('C', 'P', 'S', 'L');
constexpr std::int32_t kLoopTag = GAME_TAG('l', 'o', 'o', 'p');
constexpr std::int32_t kPictureTag = GAME_TAG('c', 'w', 'l', 'p');
constexpr std::uint32_t kSegmentRomStart = 0x446E30u;
constexpr std::uint32_t kSegmentRomEnd = 0x447D00u;
constexpr std::int32_t kSaveBank = 3;
constexpr std::int32_t kAssets = 263;
constexpr std::int32_t kBackgroundEntry = 12;
constexpr std::int32_t kLayout = 114;
constexpr std::int32_t kMessageGroup = 46;
constexpr std::int32_t kTitleMessage = 13;
constexpr std::int32_t kImageGroups[] = {73, 77, 75, 44, 147};
// Where the player entry keeps each cup's clear bits, in cup order.
constexpr std::int32_t kClearByte[CUP_SELECT_CUPS] = {6, 7, 9, 8};
constexpr std::int32_t kExitWaitFrames = 20;

CupSelectState& S() { return gCupSelect; }

// Null args read as 0, so the screen also works when it is entered without arguments.
std::int32_t RoundFlag() { return S().args != nullptr ? S().args->flag0 : 0; }

// Just the low byte counts: 0x0001 means returning, 0x0100 does not. Step clears that byte once
// the return wipe has finished.
bool Returning() { return S().args != nullptr && (S().args->cameBack & 0xFF) != 0; }

// Reads four characters of the name, so it must have at least four. A missing tree or node gives
// 0, which puts a caption at the top instead of failing.
std::int32_t NodeY(const char* name) {
    if (S().uiRoot == nullptr) return 0;
    const UiNode* node = UiNode_FindByName(S().uiRoot, UI_NAME(name[0], name[1], name[2], name[3]));
    return node != nullptr ? node->y : 0;
}

// Back from the rules viewer the title is already shown; the banners and windows open every time.
void OpenScreen(std::int32_t firstRun) {
    if (firstRun != 0) CaptionLib_Open(0);
    CupBanners_StartOpening(&gCupBanners);
    UiFade_StartIn(&gCupFade);
}

// Starts the fade and returns at once. The caller must move on to state 7, which waits for the
// fade to end.
void FadeToBlack() {
    Screen_SetFillColor(1);
    Screen_StartFadeOut(5);
}

// Prepares state 5. ShowCupPicture loads a picture when cupPicture is null and counts its delay
// from zero, so both must be cleared here.
void Leave() {
    S().cupPicture = nullptr;
    S().flags |= CUP_FLAG_FROZEN;
    S().frameCounter = 0;
}

// Turns the selection that HandleCupInput stored into the next state: 4 for the rules, 7 for
// backing out, 6 or 5 for a cup that needs no division choice, 3 for the division panels. The two
// special selections are sorted out first because the code below uses the value as a cup index.
std::int32_t DecideCup() {
    CupSelectState& s = S();
    s.divisionCursor = 0;
    s.chosenDivision = -1;
    if (s.selection == CUP_SELECTION_RULES) {
        s.frameCounter = 0;
        if (gCupBanners.state == CUP_BANNERS_SHOWN) CupBanners_StartClosing(&gCupBanners);
        UiFade_StartOut(&gCupFade);
        return 4;
    }
    if (s.selection == CUP_SELECTION_NONE) {
        FadeToBlack();
        Sound_FadeOutAllScaled(15);
        return 7;
    }
    const std::int32_t cup = s.selection;
    // With fewer than two divisions there is nothing to choose. chosenDivision stays -1, so
    // PackResult leaves the upper half of the result at 0.
    if (CupSelect_DivisionCount(cup) < 2) {
        // A non-zero exit field leaves through a short wait and a fade (states 6 and 7). Zero
        // leaves through the tile wipe over the cup's picture (state 5).
        if (CupSelect_CupField(cup, CUP_FIELD_EXIT) != 0) {
            s.frameCounter = 0;
            Sound_FadeOutAllScaled(15);
            return 6;
        }
        Leave();
        return 5;
    }
    // The cursor starts on the highest unlocked division: with 3 unlocked it is 2.
    s.divisionCursor = static_cast<std::int16_t>(s.unlockedDivisions[cup] - 1);
    CaptionLib_SetText(2, Message_Get(s.nameGroup[cup], s.nameId[cup]));
    CaptionLib_Open(2);
    CupPanels_SetStyle(CupSelect_CupField(cup, CUP_FIELD_MODE), s.unlockedDivisions[cup]);
    CupPanels_StartAppearing();
    if (gCupBanners.state == CUP_BANNERS_SHOWN) CupBanners_StartClosing(&gCupBanners);
    s.flags &= static_cast<std::uint16_t>(~CUP_FLAG_PROMPT);
    UiFade_StartOut(&gCupFade);
    return 3;
}

// A negative chosenDivision means B was pressed. That path undoes what DecideCup set up (caption,
// panels, banners, prompt, fade) and returns to state 2, where input stays ignored until the
// banners are shown and the panels are idle again.
std::int32_t DecideDivision() {
    CupSelectState& s = S();
    if (s.chosenDivision < 0) {
        CaptionLib_Close(2);
        CupPanels_StartRetreating();
        if (gCupBanners.state == CUP_BANNERS_IDLE) CupBanners_StartOpening(&gCupBanners);
        s.flags |= CUP_FLAG_PROMPT;
        UiFade_StartIn(&gCupFade);
        return 2;
    }
    if (CupSelect_CupField(s.selection, CUP_FIELD_EXIT) != 0) {
        s.frameCounter = 0;
        Sound_FadeOutAllScaled(15);
        CupPanels_StartLeaving();
        return 6;
    }
    Leave();
    CupPanels_StartLeaving();
    return 5;
}

} // namespace

extern "C" {

// Reads a signed 16-bit value, high byte first, so the bytes FF FE give -2. A bad cup or offset
// gives 0 instead of reading outside the table. Callers can therefore pass a selection that is not
// a cup, but cannot tell a refused read from a stored 0.
int32_t CupSelect_CupField(int32_t cup, int32_t offset) {
    if (cup < 0 || cup >= CUP_SELECT_CUPS || offset < 0 || offset + 2 > CUP_RECORD_BYTES) return 0;
    const std::uint8_t* row = gCupSelectData.cupTable + cup * CUP_RECORD_BYTES;
    return static_cast<std::int16_t>(row[offset] << 8 | row[offset + 1]);
}

int32_t CupSelect_DivisionCount(int32_t cup) {
    // The table is the cartridge's: four panels and four sparkle phases are all there are.
    return std::min(CupSelect_CupField(cup, CUP_FIELD_DIVISIONS), CUP_SELECT_DIVISIONS);
}

// The highest set bit of the low four decides, and gaps below it don't matter. With count 4, bits
// 0101 give 2 at k = 0 and then 4 at k = 2. Bits 1000 would ask for 5 and are held to count. With
// no bits set the first division is still open.
int32_t CupSelect_UnlockedDivisions(int32_t count, int32_t bits) {
    std::int32_t unlocked = 1;
    for (std::int32_t k = 0; k < 4; ++k) {
        if ((bits >> k & 1) != 0) unlocked = std::min(count, k + 2);
    }
    return unlocked;
}

// Both halves are stored one higher so that 0 can mean "none". Cup 2 with division 1 packs to
// 0x00020003, and a negative selection makes the whole result 0.
uint32_t CupSelect_PackResult(int32_t selection, int32_t division) {
    if (selection < 0) return 0;
    const std::uint32_t low = static_cast<std::uint32_t>(selection + 1) & 0xFFFFu;
    const std::uint32_t high = division >= 0 ? static_cast<std::uint32_t>(division + 1) & 0xFFFFu : 0;
    return low | high << 16;
}

uint32_t CupSelect_Main(uint32_t previous, void* args) {
    // The wipe must come before args is stored, and args before the save entry is read, since
    // RoundFlag looks at it.
    std::memset(&gCupSelect, 0, sizeof gCupSelect);
    S().args = static_cast<CupSelectArgs*>(args);
    Game::Tell(&GameApplication::Enh_SeededCupEndDivision);
    Heap_PushTag(kTag);
    Text_Init(28, 0);
    Segment_LoadRom(1, kSegmentRomStart, kSegmentRomEnd, 0);
    Save_EnsureBankLoaded(kSaveBank);
    Save_GetPlayerEntry(S().entry, RoundFlag() != 0);
    Gfx_WriteSegments();
    std::int32_t request = 1;
    std::int32_t firstRun = 1;
    // The low half is a cup number counted from 1, the same form PackResult produces: 0x00020003
    // gives 3, which Init turns into cursor 2.
    auto last = static_cast<std::int32_t>(previous & 0xFFFFu);
    // Request 1 runs the screen, 2 opens the rules viewer and then asks for the screen again, and
    // 0 ends. Each pass has its own heap tag, so the push and pop must stay paired on both
    // branches.
    while (request != 0) {
        Heap_PushTag(kLoopTag);
        if (request == 1) {
            request = CupSelect_RunScreen(last, firstRun);
            Assets_Forget();
            firstRun = 0;
        } else {
            if (S().rules != nullptr) Fragment_RunNamed("fragment83", 0, S().rules);
            // The cursor is used here because selection holds the rules marker, not a cup. Adding
            // 1 matches the numbering Init expects.
            last = S().cupCursor + 1;
            request = 1;
        }
        Heap_PopTag(kLoopTag);
    }
    Video_WaitUntilReady();
    Text_Free();
    Heap_PopTag(kTag);
    return CupSelect_PackResult(S().selection, S().chosenDivision);
}

// Runs one visit to the screen until Step reports the leaving state. Returns 2 when the rules were
// asked for and 0 otherwise, which Main takes as its next request.
int32_t CupSelect_RunScreen(int32_t previous, int32_t firstRun) {
    CupSelectState& s = S();
    const bool returning = Returning();
    Assets_Init(kAssets);
    s.background = Assets_GetEntry8(kBackgroundEntry);
    CupSelect_Init(previous, firstRun);
    Heap_PushTag(kPictureTag);
    s.cupPicture = Assets_GetEntry8(CupSelect_CupField(s.cupCursor, CUP_FIELD_PICTURE));
    Gfx_WriteSegments();
    // When the screen is still faded, the fade-in starts here and state 0 holds the opening back
    // until it has ended.
    if (Screen_GetFadeState() != 0) {
        Screen_ShowBlankFrames(2);
        Screen_StartFadeIn(5);
    }
    // On a return from the rounds the screen starts in state 1, which waits for the uncovering
    // wipe that Init started, instead of in state 0.
    s.state = static_cast<std::int16_t>(returning ? 1 : 0);
    while (s.state != CUP_STATE_LEAVE) {
        // The pad is read first so Step sees this frame's buttons. Step runs after the drawing, so
        // a new state first shows in the next frame.
        Pad_Update();
        if (gCupWipe.state == CUP_WIPE_RUNNING) TileWipe_Step(&gCupWipe);
        CaptionLib_Update();
        CupBanners_Step(&gCupBanners);
        UiFade_Step(&gCupFade);
        CupPanels_Step();
        CupSelect_Draw();
        s.state = static_cast<std::int16_t>(CupSelect_Step(s.state, firstRun));
    }
    Video_WaitUntilReady();
    Heap_PopTag(kPictureTag);
    return s.selection == CUP_SELECTION_RULES ? 2 : 0;
}

void CupSelect_Init(int32_t previous, int32_t firstRun) {
    CupSelectState& s = S();
    // previous counts cups from 1, so 1 to 4 give cursors 0 to 3. Any other value, 0 included,
    // falls back to cursor 1.
    s.cupCursor = static_cast<std::int16_t>(previous - 1 >= 0 && previous - 1 <= 3 ? previous - 1 : 1);
    s.selection = CUP_SELECTION_NONE;
    s.divisionCursor = 0;
    s.chosenDivision = -1;
    s.flags = CUP_FLAG_PROMPT | CUP_FLAG_EMBLEMS;
    s.rules = nullptr;
    s.cupPicture = nullptr;
    s.firstRun = static_cast<std::int16_t>(firstRun);
    CupBanners_Reset(&gCupBanners);
    gCupFade = UiFade{};
    std::memset(gCupSparkles, 0, sizeof gCupSparkles);
    std::memset(&gCupWipe, 0, sizeof gCupWipe);

    s.layout = UiLayout_Get(kLayout);
    if (s.layout != nullptr) UiLayout_Prepare(s.layout, nullptr);
    for (const std::int32_t group : kImageGroups) Image_LoadGroup(group);
    Message_LoadGroup(kMessageGroup);
    s.uiRoot = nullptr;
    s.sceneRoot = nullptr;
    // The layout is prepared and the images and messages loaded before the arena is taken from the
    // free heap. Both trees are built in it, and it is shrunk once they are complete. Without an
    // arena both roots stay null.
    if (Arena* arena = MainMenuDetail::FreeHeapArena()) {
        if (s.layout != nullptr) s.uiRoot = UiNode_BuildTree(arena, s.layout);
        if (gCupSelectData.sceneList != 0) s.sceneRoot = Geo_Build(arena, gCupSelectData.sceneList);
        Arena_ShrinkToFit(arena);
    }
    for (std::int32_t c = 0; c < CUP_SELECT_CUPS; ++c) {
        // Cups 2 and 3 are stored in swapped order: cup 2 reads byte 9 and cup 3 reads byte 8.
        s.progressBits[c] = s.entry[kClearByte[c]];
        s.unlockedDivisions[c] =
            static_cast<std::int16_t>(CupSelect_UnlockedDivisions(CupSelect_DivisionCount(c), s.progressBits[c]));
    }
    CupSelect_BindNodes();
    Scene_InitRoots();
    CupSelect_SetupPanels();
    if (Returning()) {
        // Back from the rounds: the last cup's picture is what the screen shows first.
        TileWipe_StartUncovering(&gCupWipe);
    }
    CaptionLib_Init();
    const std::uint8_t* edge = gCupSelectData.edgeColour;
    const std::uint8_t* body = gCupSelectData.bodyColour;
    // The captions take their heights from the bar nodes, so this must follow the building of the
    // layout tree.
    CaptionLib_Setup(0, 0, NodeY("bar0"), 16, Message_Get(kMessageGroup, kTitleMessage), edge, body, RoundFlag());
    CaptionLib_Setup(2, 0, NodeY("bar1"), 8, nullptr, edge, body, 0);
    // On later runs OpenScreen does not open the title, so it has to be put up here.
    if (firstRun == 0) CaptionLib_ShowNow(0);
    gCupFade = UiFade{};
}

// Does one frame's work for a state and returns the next one, which may be the same. An unknown
// state leaves the screen, so a bad value cannot trap the loop.
int32_t CupSelect_Step(int32_t state, int32_t firstRun) {
    CupSelectState& s = S();
    switch (state) {
    case 0:
        if (Screen_GetFadeState() != 0) return 0;
        OpenScreen(firstRun);
        return 2;
    case 1:
        if (gCupWipe.state == CUP_WIPE_RUNNING) return 1;
        OpenScreen(firstRun);
        // Clearing the low byte makes Returning false from here on, so a later run after the rules
        // viewer does not play the return wipe again.
        if (s.args != nullptr) s.args->cameBack = static_cast<std::int16_t>(s.args->cameBack & ~0xFF);
        return 2;
    case 2:
        return CupSelect_HandleCupInput() != 0 ? DecideCup() : 2;
    case 3:
        return CupSelect_HandleDivisionInput() != 0 ? DecideDivision() : 3;
    case 4:
        // Waits for both the fade and the banners to finish, then lets two more frames pass before
        // leaving.
        if (gCupFade.mode != 0 || gCupBanners.state != CUP_BANNERS_IDLE) return 4;
        return ++s.frameCounter >= 2 ? CUP_STATE_LEAVE : 4;
    case 5:
        return CupSelect_ShowCupPicture() != 0 ? CUP_STATE_LEAVE : 5;
    case 6:
        // frameCounter was set to 0 by whoever chose state 6, so the fade starts on the 20th call.
        if (++s.frameCounter < kExitWaitFrames) return 6;
        FadeToBlack();
        return 7;
    case 7:
        return Screen_GetFadeState() == 1 ? CUP_STATE_LEAVE : 7;
    default:
        return CUP_STATE_LEAVE;
    }
}

// Returns 1 once a decision is stored in selection, and 0 while the screen is still moving or
// nothing was decided. When several buttons are pressed together, A goes before B and B before R.
int32_t CupSelect_HandleCupInput(void) {
    CupSelectState& s = S();
    if (gCupBanners.state != CUP_BANNERS_SHOWN || CupPanels_IsIdle() == 0) return 0;
    const std::uint16_t pressed = PadStatePtrs[0]->pressed;
    const std::int16_t before = s.cupCursor;
    struct Move {
        std::uint16_t button;
        std::int32_t field;
    };
    for (const Move m : {Move{PAD_BUTTON_D_UP, CUP_FIELD_UP}, Move{PAD_BUTTON_D_DOWN, CUP_FIELD_DOWN},
                         Move{PAD_BUTTON_D_LEFT, CUP_FIELD_LEFT}, Move{PAD_BUTTON_D_RIGHT, CUP_FIELD_RIGHT}}) {
        // Read again for each direction from the current cursor, so up and left pressed together
        // first move up and then left from the new cup.
        const std::int32_t to = CupSelect_CupField(s.cupCursor, m.field);
        // A neighbour off the table is no move.
        if ((pressed & m.button) != 0 && to >= 0 && to < CUP_SELECT_CUPS) s.cupCursor = static_cast<std::int16_t>(to);
    }
    if (s.cupCursor != before) Sound_PlayCue(1);
    if ((pressed & PAD_BUTTON_A) != 0) {
        s.selection = s.cupCursor;
        Sound_PlayCue(140);
    } else if ((pressed & PAD_BUTTON_B) != 0) {
        s.selection = CUP_SELECTION_NONE;
        Sound_PlayCue(3);
    } else if ((pressed & PAD_BUTTON_R) != 0) {
        const auto mode = static_cast<std::uint16_t>(CupSelect_CupField(s.cupCursor, CUP_FIELD_MODE));
        s.rules = BattleRules_Get(BattleMode_GetKind(mode, 1, RoundFlag()));
        s.selection = CUP_SELECTION_RULES;
        Sound_PlayCue(210);
    } else {
        return 0;
    }
    return 1;
}

int32_t CupSelect_HandleDivisionInput(void) {
    CupSelectState& s = S();
    if (gCupFade.mode != 0 || CupPanels_IsShown() == 0) return 0;
    const PadState& pad = *PadStatePtrs[0];
    const std::int32_t cup = s.selection;
    const std::int32_t seeded = cup == 3 ? 1 : 0;
    // Cup 3 is passed on as the seeded one. A non-zero answer means the press was used up there,
    // so the cursor, A and B are skipped for this frame.
    const std::int32_t took = Game::Ask(&GameApplication::Enh_SeededCupTyped, 0, seeded,
                                        static_cast<std::uint32_t>(pad.pressed), static_cast<std::uint32_t>(pad.repeated));
    Game::Tell(&GameApplication::Enh_PublishSeedEntryState);
    if (took != 0) return 0;
    const std::int16_t before = s.divisionCursor;
    if ((pad.pressed & PAD_BUTTON_D_LEFT) != 0 && s.divisionCursor > 0) --s.divisionCursor;
    // With 3 divisions unlocked the cursor stops at 2, so a locked division cannot be chosen.
    if ((pad.pressed & PAD_BUTTON_D_RIGHT) != 0 && s.divisionCursor < s.unlockedDivisions[cup] - 1) {
        ++s.divisionCursor;
    }
    if (s.divisionCursor != before) Sound_PlayCue(1);
    if ((pad.pressed & PAD_BUTTON_A) != 0) {
        s.chosenDivision = s.divisionCursor;
        Sound_PlayCue(141);
        Game::Tell(&GameApplication::Enh_SeededCupStartDivision, seeded);
    } else if ((pad.pressed & PAD_BUTTON_B) != 0) {
        s.chosenDivision = -1;
        Sound_PlayCue(3);
    } else {
        return 0;
    }
    return 1;
}

// Waits for the panels to go idle, loads the picture on the second frame, starts the covering
// wipe, and returns 1 on the second frame after the picture is fully covered.
int32_t CupSelect_ShowCupPicture(void) {
    CupSelectState& s = S();
    if (CupPanels_IsIdle() == 0) return 0;
    // Loaded once: a picture missing from the cartridge image must not restart the wipe forever.
    if (s.cupPicture == nullptr && gCupWipe.state == CUP_WIPE_NONE) {
        if (++s.frameCounter >= 2) {
            Video_WaitUntilReady();
            // The pop releases the tag RunScreen pushed, and the push below replaces it, so
            // RunScreen's last pop still finds its match.
            Heap_PopTag(kPictureTag);
            s.cupPicture = Assets_GetEntry8(CupSelect_CupField(s.selection, CUP_FIELD_PICTURE));
            Heap_PushTag(kPictureTag);
            Gfx_WriteSegments();
            TileWipe_StartCovering(&gCupWipe);
            s.frameCounter = 0;
        }
        return 0;
    }
    if (gCupWipe.state != CUP_WIPE_COVERED) return 0;
    if (++s.frameCounter < 2) return 0;
    Sound_StopMusic(Video_GetFramesPerSecond());
    return 1;
}

CupSelectData CupSelect_EmptyData(void) {
    CupSelectData data{};
    // Ended before anything until lifted, and after the lifted commands always.
    for (auto& list : data.lists) list[0] = list[CUP_PANEL_LIST_COMMANDS] = {0xDF000000u, 0};
    return data;
}

void CupSelect_ResetForTests(void) {
    // The data must be reset before the banners, because CupBanners_Reset reads its start offsets
    // from the cup table.
    gCupSelectData = CupSelect_EmptyData();
    std::memset(&gCupSelect, 0, sizeof gCupSelect);
    gCupFade = UiFade{};
    CupBanners_Reset(&gCupBanners);
    std::memset(gCupSparkles, 0, sizeof gCupSparkles);
    std::memset(&gCupWipe, 0, sizeof gCupWipe);
    std::memset(&gCupPanels, 0, sizeof gCupPanels);
}

} // extern "C"
