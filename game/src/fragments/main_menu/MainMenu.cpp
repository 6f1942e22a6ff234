// The main menu's entry, scene set-up, menu set-up and frame loop.
//
// Index: 1. entry codes and result codes / 2. items / 3. scene / 4. menu set-up / 5. loop / 6. entry

#include "game/fragments/main_menu/MainMenu.h"

#include "MainMenuArena.h"
#include "MainMenuNodes.h"

#include "game/fragments/main_menu/MainMenuDialogs.h"
#include "game/fragments/main_menu/MenuFigure.h"

#include "game/audio/Sound.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Objects.h"
#include "game/graphics/Text.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveTeams.h"

#include <cstdint>
#include <cstring>

// Carries one visit to the menu from entry code to result code. The entry opens the screen and the
// assets, clears the scene and the caller's result, runs the check screen first when asked, and
// then sets up the menu and loops. The scene, the menu state and the result are shared between
// these steps: set-up reads the save into them, and the end of the loop writes a changed switch
// back. Heap tags and save calls depend on their order, since set-up takes heap that the tag pops
// give back and the bank is written last.
MainMenuScene gMainMenuScene;
MainMenuState gMainMenu;
MainMenuItem gMainMenuItems[MAIN_MENU_ITEMS];

namespace {

using MainMenuDetail::BindNode;
using MainMenuDetail::FindNode;
using MainMenuDetail::FreeHeapArena;

constexpr std::int32_t kMenuTag = GAME_TAG('Q', 'X', 'C', 'H');
constexpr std::int32_t kPassTag = GAME_TAG('m', 'p', 'r', 'c');
constexpr std::uint16_t kAssetFlags = 0x107;
constexpr std::int32_t kSaveBank = 3;
constexpr std::uint32_t kSegment = 1;
constexpr std::uint32_t kSegmentRomStart = 0x446E30;
constexpr std::uint32_t kSegmentRomEnd = 0x447D00;
constexpr std::int32_t kFramePicture = 6;
constexpr std::int32_t kBackgroundPicture = 7;
constexpr std::int32_t kLayouts[MAIN_MENU_LAYOUTS] = {13, 20, 26, 170, 189};
constexpr std::int32_t kFrameImageGroup = 14;
constexpr std::int32_t kMenuImageGroups[] = {1, 0, 8, 9, 2, 3, 197, 198, 147};
constexpr std::int32_t kFadeFrames = 5;
// The unlock flag word holding the alternative switch in bit 0.
constexpr std::size_t kSwitchWord = 2;

static_assert(sizeof(MainMenuResult::continueHeader) == SAVE_CONTINUE_STATE_SIZE, "the save's state block");

// Entry codes 0..7 to the item the figure starts on.
constexpr std::int16_t kEntryItems[] = {-1, 0, 1, 2, 3, 4, 5, 1};

// Host byte order, unlike the item bytes, which MainMenuItem_Read16 reads with the high byte
// first.
std::uint16_t HostWord(const std::uint8_t* bytes) {
    std::uint16_t v;
    std::memcpy(&v, bytes, 2);
    return v;
}

void PutHostWord(std::uint8_t* bytes, std::uint16_t v) {
    std::memcpy(bytes, &v, 2);
}

} // namespace

extern "C" {

const FragmentEntryFunction gMainMenuFragment = MainMenu_Run;

// ---- 1. Entry codes and result codes ------------------------------------------------------------

int32_t MainMenu_EntryItem(uint32_t entryCode, int32_t* runCheckScreen) {
    if (runCheckScreen != nullptr) {
        *runCheckScreen = entryCode == 0 ? 1 : 0;
    }
    // The table undoes MainMenu_ResultCode: item 3 returns 4, and code 4 starts on item 3; codes 2
    // and 7 both lead to item 1. A code of 8 or more gives -1, without the check screen.
    return entryCode < sizeof kEntryItems / sizeof kEntryItems[0] ? kEntryItems[entryCode] : -1;
}

uint32_t MainMenu_ResultCode(int32_t selectedItem, int32_t continueChosen) {
    switch (selectedItem) {
    case 0:
        return 1;
    case 1:
        return continueChosen != 0 ? 7 : 2;
    case 2:
    case 3:
    case 4:
    case 5:
        return static_cast<uint32_t>(selectedItem) + 1;
    default:
        return 0;
    }
}

// ---- 2. Items ------------------------------------------------------------------------------------

uint16_t MainMenuItem_Read16(int32_t item, int32_t offset) {
    // Out of range reads as 0, so MainMenuItem_PlayLeaveSound does nothing for the item -1 that
    // stands for no choice.
    if (item < 0 || item >= MAIN_MENU_ITEMS || offset < 0 || offset + 2 > MAIN_MENU_ITEM_BYTES) {
        return 0;
    }
    const std::uint8_t* b = gMainMenuItems[item].bytes + offset;
    // High byte first: 0x01 and 0x2C give 300.
    return static_cast<std::uint16_t>(b[0] << 8 | b[1]);
}

int32_t MainMenuItem_HasBurst(int32_t item) {
    if (item < 0 || item >= MAIN_MENU_ITEMS) {
        return 0;
    }
    return gMainMenuItems[item].bytes[4] != 0 || gMainMenuItems[item].bytes[5] != 0 ? 1 : 0;
}

void MainMenuItem_PlayLeaveSound(int32_t item) {
    switch (MainMenuItem_Read16(item, 0)) {
    case 1:
        Sound_FadeOutAllScaled(5);
        break;
    case 2:
        Sound_StopMusic(10);
        break;
    default:
        break;
    }
}

// ---- 3. Scene -----------------------------------------------------------------------------------

void MainMenu_InitScene(MainMenuScene* scene, MainMenuResult* result) {
    *scene = MainMenuScene{};
    scene->selectedItem = -1;
    scene->framePicture = Assets_GetEntry8(kFramePicture);
    std::uint32_t fonts = 0;
    for (std::int32_t i = 0; i < MAIN_MENU_LAYOUTS; ++i) {
        scene->layouts[i] = UiLayout_Get(kLayouts[i]);
        if (scene->layouts[i] != nullptr) {
            std::uint32_t mask = 0;
            UiLayout_Prepare(scene->layouts[i], &mask);
            // The masks of the layouts have to be joined before Text_Init, which is called once
            // for them together; bit 3 is added even when no layout asks for it.
            fonts |= mask;
        }
    }
    Image_LoadGroup(kFrameImageGroup);
    Text_Init(static_cast<std::int32_t>(fonts | 8), 0);
    // This arena spans the free heap, so it comes after the image group and the text set-up, and
    // is shrunk before anything else needs room.
    if (Arena* arena = FreeHeapArena()) {
        if (scene->layouts[MAIN_MENU_LAYOUT_FRAME] != nullptr) {
            scene->frameTree = UiNode_BuildTree(arena, scene->layouts[MAIN_MENU_LAYOUT_FRAME]);
        }
        Arena_ShrinkToFit(arena);
    }
    UiNode* tree = scene->frameTree;
    BindNode(tree, "maik", MainMenu_OnPictureNode, 0);
    BindNode(tree, "EYES", MainMenu_OnEyesNode, 0);
    BindNode(tree, "MAYU", MainMenu_OnEyesNode, 1);
    // MainMenu_Setup dereferences this pointer, and the continue dialog later keeps one into the
    // same result, so the result has to last for the whole visit.
    scene->result = result;
    *result = MainMenuResult{};
    scene->continueChosen = 0;
}

// ---- 4. Menu set-up -----------------------------------------------------------------------------

void MainMenu_Setup(MainMenuScene* scene, int32_t entryItem) {
    MainMenuState& m = gMainMenu;
    MainMenuResult& result = *scene->result;
    Save_GetUnlockFlags(m.unlockFlags);
    const std::int32_t mobile = Game::Ask(&GameApplication::Enh_GetMobileVelodra, 0) != 0 ? 1 : 0;

    m.entryItem = static_cast<std::int16_t>(entryItem);
    m.active = 0;
    m.leaveCounter = 0;
    m.promptNode = nullptr;
    m.mobileItemShown = mobile;
    // Unread, the save shows no continue: the cleared record would read as a cup's.
    Save_ReadContinueState(result.continueHeader);

    m.subChoiceLevel = 0;
    m.switchAvailable = Save_IsPlayerEntryFlagSet(0);

    // Remembered so that the end of the loop can tell whether the player changed the switch, and
    // writes the flags only then.
    m.savedSwitch = HostWord(m.unlockFlags + kSwitchWord) & 1;
    result.alternativeSwitch = static_cast<std::int16_t>(m.savedSwitch);
    result.players = 0;
    result.difficulty = 0;
    // A choice made on the check screen is cleared here, so leaving the menu without one returns
    // 0.
    scene->selectedItem = -1;

    m.backgroundPicture = Assets_GetEntry8(kBackgroundPicture);
    // MainMenu_DrawBackground doesn't count -1 down, so the whole background is drawn each frame
    // until another value is set.
    m.redrawMode = -1;
    m.redrawList = 0;
    // With no fade running, the menu appears from under the frame picture, which DrawOpening lays
    // over it at alpha 255; otherwise the fade-in does the revealing and the overlay starts at
    // alpha 0.
    const bool clear = Screen_GetFadeState() == 0;
    m.openingAlpha = clear ? 255 : 0;
    m.openingCount = clear ? 5 : 0;

    // Made before the arena below claims the free heap. A null entry is allowed: the panel's
    // drawing tests for it.
    for (void*& image : m.panelImages) {
        image = FrameImage_Create(0, 2, 32, 32, 1);
    }

    m.pageTree = m.messageTree = m.playersTree = nullptr;
    if (Arena* arena = FreeHeapArena()) {
        const auto build = [arena](void* layout) {
            return layout != nullptr ? UiNode_BuildTree(arena, layout) : nullptr;
        };
        m.pageTree = build(scene->layouts[MAIN_MENU_LAYOUT_PAGE]);
        m.messageTree = build(scene->layouts[MAIN_MENU_LAYOUT_MESSAGE]);
        m.playersTree = build(scene->layouts[MAIN_MENU_LAYOUT_PLAYERS]);
        // Has to come before the image groups are loaded, as they need the heap that the arena
        // held.
        Arena_ShrinkToFit(arena);
    }
    MainMenu_BindPageNodes(m.pageTree);
    MainMenu_BindDialogNodes(m.messageTree, m.playersTree);

    MainMenu_CollectRedrawRects(m.pageTree);

    for (const std::int32_t group : kMenuImageGroups) {
        Image_LoadGroup(group);
    }

    Scene_InitRoots();
    MainMenu_BuildScenery();
    MenuFigure_Setup(entryItem, mobile);

    MenuFigure_PlaceSpots(m.pageTree);

    MenuWindow_Init(FindNode(m.messageTree, "MWIN"));
    MenuEffects_Reset();
    // The dialog reads the first word of the header at once, so this has to follow
    // Save_ReadContinueState above.
    ContinueDialog_Setup(result.continueHeader);
}

// ---- 5. Loop ------------------------------------------------------------------------------------

void MainMenu_Loop(void) {
    std::int32_t state = 1;
    if (Screen_GetFadeState() != 0) {
        Screen_ShowBlankFrames(2);
        Screen_StartFadeIn(kFadeFrames);
        state = 0;
    }
    while (state != MAIN_MENU_STATE_END) {
        // The pad comes first, since the dialog's update reads its presses. The state steps last,
        // after the frame is drawn, so a change of state shows in the next frame.
        Pad_Update();
        MenuSparkle_Update();
        ContinueDialog_Update();
        MenuWindow_Update();
        MainMenu_DrawFrame();
        state = MainMenu_StepState(state);
    }
    MainMenuState& m = gMainMenu;
    const std::int32_t chosen = gMainMenuScene.result->alternativeSwitch & 1;
    if (chosen != m.savedSwitch) {
        std::uint16_t word = HostWord(m.unlockFlags + kSwitchWord);
        // Only bit 0 is replaced: 0x0006 with the switch on becomes 0x0007, and the other flags in
        // the word stay.
        word = static_cast<std::uint16_t>((word & ~1u) | static_cast<std::uint32_t>(chosen));
        PutHostWord(m.unlockFlags + kSwitchWord, word);
        Save_SetUnlockFlags(m.unlockFlags);
    }
    // Sealed after the flags are set and before MainMenu_Run writes the bank, whether or not the
    // switch changed.
    Save_SealRecord(SAVE_KIND_PROGRESS, 0);
}

// ---- 6. Entry -----------------------------------------------------------------------------------

uint32_t MainMenu_Run(uint32_t entryCode, void* pointer) {
    static MainMenuResult sOwnResult;
    // The fallback is static rather than local because gMainMenuScene still points to the result
    // after this function returns.
    auto* result = pointer != nullptr ? static_cast<MainMenuResult*>(pointer) : &sOwnResult;
    std::int32_t checkScreen = 0;
    const std::int32_t entryItem = MainMenu_EntryItem(entryCode, &checkScreen);

    Heap_PushTag(kMenuTag);
    GameScreen* screen = Screen_OpenWithBuffers(MAIN_MENU_DISPLAY_LIST_BYTES, 1, 0, 2, 0, 2);
    if (screen == nullptr || Assets_Init(kAssetFlags) == nullptr) {
        // Nothing can be shown: back to the title with the heap as it was.
        Assets_Forget();
        Gfx_FreeDynamicBuffers();
        Heap_PopTag(kMenuTag);
        *result = MainMenuResult{};
        return 0;
    }
    Save_EnsureBankLoaded(kSaveBank);

    MainMenuScene* scene = &gMainMenuScene;
    MainMenu_InitScene(scene, result);

    Segment_LoadRom(kSegment, kSegmentRomStart, kSegmentRomEnd, 0);
    Screen_Activate(screen);
    Heap_PushTag(kPassTag);

    bool showMenu = true;
    if (checkScreen != 0) {
        CheckScreen_Setup(scene);
        CheckScreen_Run();
        // The check screen's heap use ends with its own tag, and the menu gets a fresh one. With
        // no choice made there, the tag isn't pushed again, which keeps pushes and pops paired.
        Heap_PopTag(kPassTag);
        showMenu = scene->selectedItem != -1;
        if (showMenu) {
            Heap_PushTag(kPassTag);
        }
    }
    if (showMenu) {
        MainMenu_Setup(scene, entryItem);
        MainMenu_Loop();
        Heap_PopTag(kPassTag);
    }

    Screen_Close();
    Save_WriteBankReported(kSaveBank);
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(kMenuTag);
    return MainMenu_ResultCode(scene->selectedItem, scene->continueChosen);
}

void MainMenu_ResetForTests(void) {
    gMainMenuScene = MainMenuScene{};
    gMainMenu = MainMenuState{};
    MenuFigure_ResetForTests();
    MenuWindow_ResetForTests();
    MainMenuDraw_ResetForTests();
    MainMenuScenery_ResetForTests();
    ContinueDialog_ResetForTests();
    CheckScreen_ResetForTests();
}

} // extern "C"
