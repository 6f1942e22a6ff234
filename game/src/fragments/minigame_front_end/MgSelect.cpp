// The mini-game front end. Sections: 1. the state block, data and the screens' table; 2. the
// entry; 3. the scene and the start phase; 4. the loop and the phase machine; 5. assets and phase
// entries; 6. drawing and backgrounds; 7. small services of the screens.

#include "game/fragments/minigame_front_end/MgSelect.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/cartlink/Cartlink.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_front_end/MgFrontEnd.h"
#include "game/fragments/minigame_front_end/MgUnlock.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/fragments/minigame_maths/MgMaths.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/SaveBanks.h"

#include "port/runtime/CrossCheck.h"
#include "port/runtime/Timers.h"

#include "../minigame_library/MgDrawWords.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

// ---- 1. the state block, data and the screens' table ----------------------------------------------

MgSelectState gMgSelectState;
// Set while the front end runs and null otherwise. MgSelect_WriteSnapshot uses it to tell live
// state from leftovers, since the block itself is static storage.
MgSelectState* gMgSelect;
SceneNode gMgSelectGroups[MG_SELECT_SCENE_GROUPS];
uint32_t gMgSelectSceneList;

const FragmentRegistryEntry gMgFrontEndFragment = {0, MG_FRONT_END_CONSOLE_BASE, func_87E01424,
                                                   MG_FRONT_END_NAME, 0};

// The entries are matched to the table's fields by position, so their order must follow the
// declaration of MgFrontEndScreens.
const MgFrontEndScreens gMgFrontEndScreens = {
    MgModeMenu_Init,     MgModeMenu_Enter,    MgModeMenu_Update,    MgModeMenu_Draw,    MgPlayerEntry_Init,
    MgPlayerEntry_Enter, MgPlayerEntry_Leave, MgPlayerEntry_Update, MgPlayerEntry_Draw, MgLevelMenu_Init,
    MgLevelMenu_Enter,   MgLevelMenu_Leave,   MgLevelMenu_Update,   MgLevelMenu_Draw,   MgGameSelect_Init,
    MgGameSelect_Start,  MgGameSelect_Update, MgGameSelect_End,     MgGameSelect_Draw,  MgSeries_Init,
    MgSeries_Update,     MgSeries_Draw,       MgQuizSetup_Init,     MgQuizSetup_Update, MgQuizSetup_Draw,
    MgQuizSetup_End,
};

namespace {

constexpr std::int32_t kFrontEndTag = GAME_TAG('M', 'G', 'S', 'E');
// Covers the three menus of the picture background. It nests inside the front end's own tag and is
// popped before the game choice, the series or the quiz set-up builds its own data.
constexpr std::int32_t kMenuTag = GAME_TAG('M', 'F', 'M', 'S');
constexpr std::int32_t kSettingsBank = 3;
constexpr std::uint32_t kTextRomStart = 0x446E30;
constexpr std::uint32_t kTextRomEnd = 0x447D00;
constexpr std::uint16_t kAssetFlags = 0x127;
constexpr std::int32_t kBackgroundEntry = 18;
// 153600 bytes: two for each pixel of a full screen.
constexpr std::uint32_t kPictureBytes = 320 * 240 * 2;
constexpr std::int32_t kMenuImageGroups[] = {260, 424};
constexpr std::int32_t kQuitFrames = 15;
constexpr std::int32_t kChoiceFrames = 5;
constexpr std::uint32_t kResultQuit = MG_NUMBER_END;
constexpr std::uint32_t kResultQuiz = MG_NUMBER_QUIZ;
constexpr std::int32_t kRosterWaitUpdates = 4;
constexpr std::uint8_t kAllHumans = 0x0F;
// The guide's panel and frame of the notice that a cartridge's creatures are being read.
constexpr std::int32_t kNoticePanel = 6;
constexpr std::int32_t kNoticeFrame = 0;

// Not null at any time, because MgSelect_UseScreens puts the default table back when handed null.
// Callers need no check.
const MgFrontEndScreens* sScreens = &gMgFrontEndScreens;

MgSelectState& S() {
    return gMgSelectState;
}

MgSession& Session() {
    return *S().session;
}

const MgFrontEndScreens& Screens() {
    return *sScreens;
}

// The ROM's background picture: 320 x 240 in 16 x 16 tiles. An entry too short for that is not
// drawn from.
void* Picture() {
    void* picture = Assets_GetEntry8(kBackgroundEntry);
    return picture != nullptr && Heap_GetBlockSizeChecked(picture) >= kPictureBytes ? picture : nullptr;
}

// Changing the step stops MgSelect_Update from being called, so no further input can alter the
// result while the screen fades.
void ChooseAndFadeOut(std::int32_t* step, std::uint32_t result) {
    S().result = static_cast<std::int32_t>(result);
    *step = MG_SELECT_STEP_FADE_OUT;
    Screen_StartFadeOut(kChoiceFrames);
}

} // namespace

extern "C" {

void MgSelect_UseScreens(const MgFrontEndScreens* screens) {
    sScreens = screens != nullptr ? screens : &gMgFrontEndScreens;
}

const MgFrontEndScreens* MgSelect_Screens(void) {
    return sScreens;
}

// ---- 2. the entry ---------------------------------------------------------------------------------

uint32_t func_87E01424(uint32_t /*argument*/, void* session) {
    // The whole mode runs inside this call: it sets up, loops until the fade-out has covered the
    // screen, tears down and returns the choice stored in result.
    MgSelectState& s = S();
    Heap_PushTag(kFrontEndTag);
    Save_EnsureBankLoaded(kSettingsBank);
    Sound_StopEffect(SOUND_EFFECT_ENABLE);
    Random_SetSeed(Port_XcheckRandom(4, "func_87E01424", static_cast<std::uint32_t>(port_osGetTime())));
    for (PadState* pad : PadStatePtrs) {
        Pad_EnableStickAsDpad(pad);
    }
    GameScreen* screen = Screen_OpenWithBuffers(0x20000, 0, 0, 2, 1, 2);
    // The overlay's data comes fresh with every load of the overlay.
    std::memset(&s, 0, sizeof s);
    MgUnlock_ResetCodes();
    gMgSelect = &s;
    s.session = static_cast<MgSession*>(session);
    // Preset to quit, so the path without a screen or session returns a result the caller can act
    // on.
    s.result = static_cast<std::int32_t>(kResultQuit);
    if (screen != nullptr && s.session != nullptr) {
        MgBackdrop_Init(&s.cover, screen);
        Assets_Init(kAssetFlags);
        Segment_LoadRom(1, kTextRomStart, kTextRomEnd, 0);
        // Has to come before Text_Init, which reads the guide's font flags.
        MgGuide_Init(&s.guide, s.session);
        Text_Init(static_cast<std::int32_t>(s.guide.fontFlags | 1), 0);
        MgSession_InitSaveBox();
        MgGuide_InitInlineImages(&s.guide);
        MgSelect_InitScene();
        Screen_Activate(screen);
        MgSelect_RunLoop();
        Screen_Close();
        Text_Free();
        Assets_Forget();
    } else {
        // Without a screen there is no fade to wait for: the mode ends rather than hang.
        std::fprintf(stderr, "[minigame] the front end found no room for its screen\n");
    }
    // From here on the steps run on both paths, since the stick setting and the heap tag were made
    // before the screen was checked.
    Pad_ResetInputModes();
    Gfx_FreeDynamicBuffers();
    // These globals point into the state block, whose resources go with the heap tag below. Null
    // makes the pointer calls and the snapshot do nothing afterwards.
    gMgSelect = nullptr;
    gMgGuide = nullptr;
    gMgPointer = nullptr;
    Heap_PopTag(kFrontEndTag);
    // An unlock the save could not take inside the front end has its room now.
    MgUnlock_WriteOwed();
    return static_cast<std::uint32_t>(s.result);
}

// ---- 3. the scene and the start phase -------------------------------------------------------------

void MgSelect_InitScene(void) {
    MgSelectState& s = S();
    s.scene = MgScene_BuildList(gMgSelectSceneList);
    s.waitFrames = 0;
    MgInput_Init(&s.input, s.session);
    Image_LoadGroup(MG_SELECT_PANEL_GROUP);
    // May be null. The drawing code tests the first slot and falls back to black.
    void* picture = Picture();
    for (void*& p : s.bgPicture) {
        p = picture;
    }
    s.bgKind = MG_SELECT_BG_PICTURE;
    s.bgPrev = MG_SELECT_BG_PICTURE;
    s.bgFade = 0;
    Scene_InitRoots();
    for (SceneNode& group : gMgSelectGroups) {
        SceneGroup_Create(nullptr, &group);
    }
    MgGuide_InitIcons(&s.guide);
    s.guideOnTop = 1;
    MgPointer_Init(&s.pointer);
    // The mode left in the session decides where the player comes back in. 0, 3 and 4 open the
    // mode menu, 1 the game choice, 2 the series, and 5 and 6 the quiz set-up at its resume point.
    switch (Session().seriesMode) {
    case 0:
        MgSelect_LoadMenuAssets();
        MgSelect_EnterModeMenu();
        // A first entry starts the song outright; the other entries that ask for music leave it
        // alone if it is already playing.
        Sound_PlayMusic(MG_SELECT_SONG);
        break;
    case 1:
        s.bgKind = MG_SELECT_BG_PANEL;
        // Starting settled on the panel avoids a fade from the picture. The later
        // MgSelect_SetBackground in MgSelect_EnterGameSelect finds the kind unchanged and does
        // nothing.
        s.bgFade = MG_SELECT_BG_SETTLED;
        MgSelect_EnterGameSelect();
        MgSelect_EnsureMusic();
        break;
    case 2:
        s.bgKind = MG_SELECT_BG_PANEL;
        s.bgFade = MG_SELECT_BG_SETTLED;
        MgSelect_EnterSeries();
        break;
    case 3:
    case 4:
        MgSelect_LoadMenuAssets();
        MgSelect_EnterModeMenu();
        MgSelect_EnsureMusic();
        break;
    case 5:
    case 6:
        // The phase is set directly here because MgSelect_EnterQuizSetup would overwrite
        // placing[0], which holds the resume point that MgQuizSetup_Init reads.
        s.phase = MG_SELECT_QUIZ_SETUP;
        Screens().quizSetupInit(&s.quizSetup, s.session);
        MgSelect_EnsureMusic();
        break;
    default:
        break;
    }
}

// ---- 4. the loop and the phase machine ------------------------------------------------------------

void MgSelect_RunLoop(void) {
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(5);
    std::int32_t step = MG_SELECT_STEP_FADE_IN;
    do {
        // While the save dialog shows a message it owns the controllers.
        if (MgSession_GetSaveBoxMessage() == -1) {
            Pad_Update();
        }
        step = MgSelect_Step(step);
        // Drawing goes on in every step, fades included, while the screens are updated in the run
        // step alone.
        MgSelect_Draw();
    } while (step != MG_SELECT_STEP_DONE);
}

// The steps go fade in, run, fade out, done. The run step is left when a screen's result changes
// step through the pointer given to MgSelect_Update.
int32_t MgSelect_Step(int32_t step) {
    switch (step) {
    case MG_SELECT_STEP_FADE_IN:
        return Screen_GetFadeState() == SCREEN_FADE_CLEAR ? MG_SELECT_STEP_RUN : step;
    case MG_SELECT_STEP_RUN:
        MgSelect_Update(&step);
        return step;
    case MG_SELECT_STEP_FADE_OUT:
        return Screen_GetFadeState() == SCREEN_FADE_COVERED ? MG_SELECT_STEP_DONE : step;
    default:
        return step;
    }
}

} // extern "C"

namespace {

void UpdateModeMenu(std::int32_t* step) {
    switch (Screens().modeMenuUpdate(&S().modeMenu)) {
    case MG_MODE_MENU_SINGLE:
        // Both game modes go on to the player entry, which is one of the menus already loaded, so
        // the menu assets stay.
        Session().seriesMode = 1;
        MgSelect_EnterPlayerEntry();
        break;
    case MG_MODE_MENU_SERIES:
        Session().seriesMode = 2;
        MgSelect_EnterPlayerEntry();
        break;
    case MG_MODE_MENU_QUIZ_A:
        // The menu region is popped before the quiz set-up pushes its own tag. The 0 below starts
        // at level menu A, the 2 in the next case at the player entry.
        MgSelect_FreeMenuAssets();
        MgSelect_EnterQuizSetup(0);
        break;
    case MG_MODE_MENU_QUIZ_B:
        MgSelect_FreeMenuAssets();
        MgSelect_EnterQuizSetup(2);
        break;
    case MG_MODE_MENU_BACK:
        MgSelect_Quit(step);
        break;
    default:
        break;
    }
}

void UpdatePlayerEntry() {
    const std::int32_t r = Screens().playerEntryUpdate(&S().playerEntry);
    if (r == MG_PLAYER_ENTRY_BUSY) {
        return;
    }
    // Runs for back and done alike, and before the next phase is entered, because it also sets up
    // the cartridges again.
    MgSelect_LeavePlayerEntry();
    if (r == MG_PLAYER_ENTRY_BACK) {
        MgSelect_EnterModeMenu();
    } else if (r == MG_PLAYER_ENTRY_DONE) {
        MgSelect_CheckCartridgeNotice();
    }
}

// On to the game choice of a single game or of a series.
void EnterChoiceOfKind() {
    // The menus are freed before the next screen allocates, so that its data is not placed in the
    // region about to be popped.
    if (Session().kind == 1) {
        MgSelect_FreeMenuAssets();
        MgSelect_EnterSeries();
    } else if (Session().kind == 0) {
        MgSelect_FreeMenuAssets();
        MgSelect_EnterGameSelect();
    }
}

void UpdateRosters() {
    MgSelectState& s = S();
    // The old count is compared, so 0 to 3 return and the fifth update does the load. A cartridge
    // notice set on entry is thus drawn before loading starts.
    const std::int32_t waited = s.waitFrames++;
    if (waited < kRosterWaitUpdates) {
        return;
    }
    MgSession_LoadRosters(s.session, Session().humans, 1);
    // With four human players there is no computer level to ask for, so the level menu is skipped.
    if (Session().humans != kAllHumans) {
        MgSelect_EnterLevelMenu();
    } else {
        EnterChoiceOfKind();
    }
}

void UpdateLevelMenu() {
    const std::int32_t r = Screens().levelMenuUpdate(&S().levelMenu);
    if (r == MG_LEVEL_MENU_BUSY) {
        return;
    }
    // Leaves the menu before acting on the result, since the forward path frees the region that
    // holds it.
    Screens().levelMenuLeave(&S().levelMenu);
    if (r >= 0 && r <= 3) {
        EnterChoiceOfKind();
    } else if (r == MG_LEVEL_MENU_BACK) {
        MgSelect_EnterPlayerEntry();
    }
}

// Back from a choice to the players, or to the computer level when someone is a computer.
void EnterPlayersOrLevel() {
    if (Session().humans == kAllHumans) {
        MgSelect_EnterPlayerEntry();
    } else {
        MgSelect_EnterLevelMenu();
    }
}

void UpdateGameSelect(std::int32_t* step) {
    MgSelectState& s = S();
    switch (Screens().gameSelectUpdate(&s.gameSelect)) {
    case MG_GAME_SELECT_BACK:
        // The game choice is ended before the menus are loaded again. The background is set
        // afterwards because neither the player entry nor the level menu does so.
        Screens().gameSelectEnd(&s.gameSelect);
        MgSelect_LoadMenuAssets();
        EnterPlayersOrLevel();
        MgSelect_SetBackground(MG_SELECT_BG_PICTURE);
        break;
    case MG_GAME_SELECT_CHOSEN:
        if (Session().kind == 0) {
            // The game number itself becomes the front end's result. The phase does not change, so
            // the menu keeps being drawn while the screen fades.
            ChooseAndFadeOut(step, Session().game);
        } else if (Session().kind == 1) {
            // In a series the choice leads back to the series screen: the menu ends, its objects
            // leave the scene, and the series is set up anew.
            Screens().gameSelectEnd(&s.gameSelect);
            MgSelect_ClearSceneGroups();
            MgSelect_EnterSeries();
        }
        break;
    default:
        break;
    }
}

void UpdateSeries(std::int32_t* step) {
    switch (Screens().seriesUpdate(&S().series)) {
    case MG_SERIES_PLAY:
        ChooseAndFadeOut(step, Session().game);
        break;
    case MG_SERIES_BACK:
        MgSelect_LoadMenuAssets();
        // Back returns to where this kind of play was set up: the players or level for a series,
        // the game choice for a single game, the mode menu for anything else.
        if (Session().kind == 1) {
            EnterPlayersOrLevel();
        } else if (Session().kind == 0) {
            MgSelect_EnterGameSelect();
        } else {
            MgSelect_EnterModeMenu();
        }
        break;
    case MG_SERIES_OVER:
        MgSelect_LoadMenuAssets();
        MgSelect_EnterModeMenu();
        MgPointer_StartClock();
        break;
    default:
        break;
    }
}

void UpdateQuizSetup(std::int32_t* step) {
    const std::int32_t r = Screens().quizSetupUpdate(&S().quizSetup);
    if (r == MG_QUIZ_SETUP_BUSY) {
        return;
    }
    // Runs for start and back alike, popping the tag that MgQuizSetup_Init pushed before the menus
    // can push theirs.
    Screens().quizSetupEnd();
    if (r == MG_QUIZ_SETUP_START) {
        ChooseAndFadeOut(step, kResultQuiz);
    } else if (r == MG_QUIZ_SETUP_BACK) {
        MgSelect_LoadMenuAssets();
        MgSelect_EnterModeMenu();
    }
}

} // namespace

extern "C" {

void MgSelect_Update(int32_t* step) {
    MgSelectState& s = S();
    // Refreshed before the phase runs, so a screen that calls MgSelect_ProjectToScreen gets this
    // update's camera. If the scene has no camera, the earlier matrices stay.
    if (const SceneCamera* camera = SceneGroup_FindCamera(s.scene)) {
        MgCam_UpdateMatrices(&s.pointer.camera, camera);
    }
    switch (s.phase) {
    case MG_SELECT_MODE_MENU:
        UpdateModeMenu(step);
        break;
    case MG_SELECT_PLAYER_ENTRY:
        UpdatePlayerEntry();
        break;
    case MG_SELECT_ROSTERS:
        UpdateRosters();
        break;
    case MG_SELECT_LEVEL_MENU:
        UpdateLevelMenu();
        break;
    case MG_SELECT_GAME_SELECT:
        UpdateGameSelect(step);
        break;
    case MG_SELECT_SERIES:
        UpdateSeries(step);
        break;
    case MG_SELECT_QUIZ_SETUP:
        UpdateQuizSetup(step);
        break;
    default:
        break;
    }
    // The guide and pointer follow the screens, so a panel or target chosen in this update takes
    // effect at once.
    MgGuide_Update();
    MgPointer_Update();
    MgBackdrop_Update(&s.cover);
}

void MgSelect_CheckCartridgeNotice(void) {
    MgSelectState& s = S();
    const std::uint32_t present = Cartlink_GetPresentMask();
    bool needed = false;
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        // A player counts when human, present and not yet read. Humans 0b0011 and present 0b0110
        // leave 0b0010, so just player 1's flag can call for the notice.
        needed = needed || (((Session().humans & present) >> p & 1) != 0 &&
                            (Session().players[p].flags & MG_PLAYER_CARTRIDGE_READ) == 0);
    }
    if (needed) {
        MgGuide_SetPanel(kNoticePanel);
        MgGuide_SetFrame(kNoticeFrame);
    }
    // The roster phase follows with or without a notice; the count restarts so that its wait has
    // its full length.
    s.phase = MG_SELECT_ROSTERS;
    s.waitFrames = 0;
}

// ---- 5. assets and phase entries -----------------------------------------------------------------

void MgSelect_LoadMenuAssets(void) {
    MgSelectState& s = S();
    // Paired with MgSelect_FreeMenuAssets. What the three menus allocate in their init calls falls
    // under this tag.
    Heap_PushTag(kMenuTag);
    MgSelect_LoadMenuImages();
    // All three menus are initialised together, so moving between them later needs just their
    // enter and leave calls.
    Screens().modeMenuInit(&s.modeMenu, s.session);
    Screens().playerEntryInit(&s.playerEntry, s.session);
    Screens().levelMenuInit(&s.levelMenu, s.session);
}

void MgSelect_LoadMenuImages(void) {
    for (std::int32_t group : kMenuImageGroups) {
        Image_LoadGroup(group);
    }
}

void MgSelect_FreeMenuAssets(void) {
    MgSelect_ClearSceneGroups();
    Heap_PopTag(kMenuTag);
}

// Call before popping a region that holds scene objects. The pointer hangs on a group of its own
// that is not cleared here, so it survives a change of screen.
void MgSelect_ClearSceneGroups(void) {
    for (SceneNode& group : gMgSelectGroups) {
        MgObj_ClearGroup(&group);
    }
    MgObj_ClearGroup(&MgSharedGroup);
    // The screens' pools that sit in the main scene root go with their heap regions too: left in
    // its ring, they would be drawn from freed memory and the next set-up would join that ring.
    MgObj_ClearGroup(&gSceneRoot);
}

void MgSelect_EnterModeMenu(void) {
    S().phase = MG_SELECT_MODE_MENU;
    Screens().modeMenuEnter(&S().modeMenu);
    // No fade starts if the picture is already the current background.
    MgSelect_SetBackground(MG_SELECT_BG_PICTURE);
}

void MgSelect_EnterPlayerEntry(void) {
    MgSession_PollCartridges(S().session);
    Screens().playerEntryEnter(&S().playerEntry);
    S().phase = MG_SELECT_PLAYER_ENTRY;
}

void MgSelect_LeavePlayerEntry(void) {
    Screens().playerEntryLeave(&S().playerEntry);
    MgSession_InitCartridges(S().session);
}

void MgSelect_EnterLevelMenu(void) {
    S().phase = MG_SELECT_LEVEL_MENU;
    Screens().levelMenuEnter(&S().levelMenu);
}

void MgSelect_EnterGameSelect(void) {
    MgSelectState& s = S();
    s.phase = MG_SELECT_GAME_SELECT;
    Screens().gameSelectInit(&s.gameSelect, s.session);
    // The first human by player number does the choosing; the argument is -1 if the mask has none.
    Screens().gameSelectStart(&s.gameSelect, MgSelect_FirstHumanPlayer(Session().humans));
    MgSelect_SetBackground(MG_SELECT_BG_PANEL);
}

void MgSelect_EnterSeries(void) {
    S().phase = MG_SELECT_SERIES;
    Screens().seriesInit(&S().series, S().session);
}

void MgSelect_EnterQuizSetup(uint32_t value) {
    // Stored before the init call, because the quiz set-up reads this element to pick its first
    // step.
    Session().placing[0] = value;
    S().phase = MG_SELECT_QUIZ_SETUP;
    Screens().quizSetupInit(&S().quizSetup, S().session);
}

void MgSelect_Quit(int32_t* step) {
    S().result = static_cast<std::int32_t>(kResultQuit);
    *step = MG_SELECT_STEP_FADE_OUT;
    // The picture and the music fade over the same 15 frames, where a choice takes 5 and leaves
    // the music alone.
    Screen_StartFadeOut(kQuitFrames);
    Sound_StopMusic(kQuitFrames);
}

void MgSelect_EnsureMusic(void) {
    if (Sound_GetCurrentSong() != MG_SELECT_SONG) {
        Sound_PlayMusic(MG_SELECT_SONG);
    }
}

// ---- 6. drawing and backgrounds ---------------------------------------------------------------------

void MgSelect_Draw(void) {
    // Later calls cover earlier ones: background, screen, scene, pointer, cover, then the save box
    // over everything. The guide goes in near the bottom or above the cover, depending on
    // guideOnTop.
    MgSelectState& s = S();
    Screen_BeginFrame();
    MgSelect_DrawBackground();
    // Cleared after the background so that nothing drawn there can hide the models that follow.
    Gfx_ClearDepthRect(&gDlCursor, 0, 0, 320, 240);
    if (s.guideOnTop == 0) {
        MgGuide_Draw();
    }
    switch (s.phase) {
    case MG_SELECT_MODE_MENU:
        Screens().modeMenuDraw(&s.modeMenu);
        break;
    case MG_SELECT_PLAYER_ENTRY:
        Screens().playerEntryDraw(&s.playerEntry);
        break;
    case MG_SELECT_LEVEL_MENU:
        Screens().levelMenuDraw(&s.levelMenu);
        break;
    case MG_SELECT_GAME_SELECT:
        Screens().gameSelectDraw(&s.gameSelect);
        break;
    case MG_SELECT_QUIZ_SETUP:
        Screens().quizSetupDraw(&s.quizSetup);
        break;
    case MG_SELECT_SERIES:
        Screens().seriesDraw(&s.series);
        break;
    default:
        break;
    }
    if (s.phase != MG_SELECT_ROSTERS && s.phase != MG_SELECT_SERIES) {
        // Comes after the screen's own draw because screens such as the quiz level menu render
        // their panel pictures there, and the models in the scene then show them.
        MgSelect_DrawScene();
    }
    MgPointer_Draw();
    MgBackdrop_Draw(&s.cover);
    if (s.guideOnTop == 1) {
        MgGuide_Draw();
    }
    MgSession_DrawSaveBox();
    Screen_EndFrame();
}

void MgSelect_DrawScene(void) {
    Gfx_TickEffectClock();
    if (S().scene != nullptr) {
        Obj_DrawTree(S().scene);
    }
}

void MgSelect_SetBackground(int32_t kind) {
    MgSelectState& s = S();
    // Asking for the current kind changes nothing, so screens may repeat the call without
    // restarting the fade.
    if (kind != s.bgKind) {
        s.bgPrev = s.bgKind;
        s.bgKind = kind;
        s.bgFade = 0;
    }
}

} // extern "C"

namespace {

using namespace MgDraw;

// The whole screen in the environment colour.
void DrawBlackRect() {
    // The caller sets the colour and its alpha beforehand, which lets the same rectangle work as
    // one stage of the background fade.
    Game::Put(kSetCombine | 0xFFFFFFu, 0xFFFEFB7Du);
    Gfx_DrawTexRect(0, 0, 320, 240, 0, 0, 0, 0, 0);
}

void DrawPanelHalves() {
    const ImageRecord* panel = Image_Get(MG_SELECT_PANEL_GROUP, 0);
    if (panel != nullptr) {
        Image_Draw(0, 0, panel, 0, 0);
        // The one panel image fills the left half and is mirrored from x 160 for the right half.
        Image_DrawEx(160, 0, panel, 0, IMAGE_MIRROR, 0);
    }
}

} // namespace

extern "C" {

void MgSelect_DrawBackground(void) {
    MgSelectState& s = S();
    if (s.bgFade == MG_SELECT_BG_SETTLED) {
        MgSelect_DrawBackgroundKind(s.bgKind);
        return;
    }
    // During a fade the old background is drawn in full and the new one is laid over it with
    // rising alpha.
    MgSelect_DrawBackgroundKind(s.bgPrev);
    // The alpha grows with the counter: 0 gives 0, 1 gives 28 and 9 gives 255.
    const auto alpha = static_cast<std::uint8_t>(static_cast<double>(s.bgFade) / 9.0 * 255.0);
    Game::Put(Game::kPipeSync, 0);
    Game::Put(Game::kCycleType, 0);
    // No texture perspective.
    Game::Put(0xE3001301u, 0);
    Game::Put(Game::kRenderMode, 0x00504240u);
    Game::Put(kSetCombine | 0xFFD3FFu, 0xFFA4FE7Fu);
    Game::Put(kSetEnvColor, Game::Rgba(0, 0, 0, alpha));
    const void* picture = s.bgPicture[0];
    if (s.bgKind == MG_SELECT_BG_PICTURE && picture != nullptr) {
        Gfx_DrawScreenTiles(picture);
    } else if (s.bgKind == MG_SELECT_BG_PANEL) {
        DrawPanelHalves();
    } else {
        // Black, and the picture's place when the cartridge has none.
        DrawBlackRect();
    }
    // Counted per drawn frame, not per update, so a background change goes on during the screen's
    // own fades. The cap keeps it at the settled value.
    s.bgFade = std::min(s.bgFade + 1, MG_SELECT_BG_SETTLED);
}

void MgSelect_DrawBackgroundKind(int32_t kind) {
    const void* picture = S().bgPicture[0];
    if (kind == MG_SELECT_BG_PICTURE && picture != nullptr) {
        Gfx_DrawFullScreenImage(picture);
    } else if (kind == MG_SELECT_BG_PANEL) {
        MgSelect_DrawPanelBackground();
    } else {
        Gfx_CallList(gFillSetupList);
        Game::Put(kSetFillColor, 0x00010001u);
        // The corners are inclusive in fill mode, so 319 and 239 cover the full 320 by 240.
        Game::PutFillRect(0, 0, 319, 239);
    }
}

void MgSelect_DrawPanelBackground(void) {
    // Setup and reset wrap the settled panel alone. The fade calls DrawPanelHalves directly,
    // because it needs the blending it has just set.
    Gfx_CallList(gMgSpriteSetupList);
    DrawPanelHalves();
    Gfx_CallList(gMgSpriteResetList);
}

// ---- 7. small services of the screens ----------------------------------------------------------------

void MgSelect_StartDissolve(int32_t kind, int32_t alpha, int32_t frames) {
    // Only the low 8 bits of alpha are kept, so callers should stay within 0 to 255.
    MgBackdrop_Start(&S().cover, kind, static_cast<std::uint8_t>(alpha), frames);
}

MgInput* MgSelect_GetInput(void) {
    return &S().input;
}

MgMarkerSet* MgSelect_GetMarkers(void) {
    return &S().series.markers;
}

void MgSelect_ProjectToScreen(const Vec3f* point, int8_t out[2]) {
    // Uses the matrices of the last MgSelect_Update that found a camera, so the result belongs to
    // that camera and not to one moved since.
    MgCam_ProjectToScreenBytes(&S().pointer.camera, point, out);
}

// Returns the lowest set bit's number: mask 0b0110 gives 1. An empty mask gives -1, which must not
// be used as an index.
int32_t MgSelect_FirstHumanPlayer(uint32_t mask) {
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        if (((mask >> p) & 1) != 0) {
            return p;
        }
    }
    return -1;
}

int32_t MgSelect_CountHumans(const MgSession* session) {
    // Bits above the four players are masked off first; humans 0b1011 counts as 3.
    return std::popcount(static_cast<std::uint32_t>(session->humans & kAllHumans));
}

void MgSelect_SetGuideOnTop(void) {
    S().guideOnTop = 1;
}

void MgSelect_SetGuideBelow(void) {
    S().guideOnTop = 0;
}

int32_t MgSelect_WriteSnapshot(SnapshotSink* sink) {
    // Reads the global pointer, not the block, so nothing is written and 0 is returned while the
    // front end is not running.
    const MgSelectState* s = gMgSelect;
    if (s == nullptr) {
        return 0;
    }
    const MgSeries& series = s->series;
    Snapshot_PutInt(sink, "SEL_phase", s->phase);
    Snapshot_PutInt(sink, "SEL_state", series.state);
    Snapshot_PutInt(sink, "SEL_sub", series.sub);
    Snapshot_PutInt(sink, "SEL_mode", series.mode);
    Snapshot_PutInt(sink, "SEL_next", series.next);
    Snapshot_PutInt(sink, "SEL_outcome", series.outcome);
    Snapshot_PutInt(sink, "SEL_frames", series.frames);
    Snapshot_PutInt(sink, "SEL_game", series.game);
    Snapshot_PutInt(sink, "SEL_player", series.player);
    Snapshot_PutInt(sink, "SEL_die", series.die.result);
    Snapshot_PutInt(sink, "SEL_diephase", series.die.state);
    // This is the game choice embedded in the series, not the separate one in the state block that
    // the game choice phase uses.
    const MgGameSelect& menu = series.gameSelect;
    const long long values[7] = {menu.state, menu.cursor, menu.target,
                                 menu.mode,  menu.player, static_cast<std::uint32_t>(menu.roulettePhase),
                                 menu.flags};
    Snapshot_PutIntArray(sink, "SEL_menu", values, 7);
    long long nav[MG_GAME_COUNT * 4];
    for (std::int32_t i = 0; i < MG_GAME_COUNT * 4; ++i) {
        // Flattens the table row by row, four values to a game: index 6 is row 1, column 2.
        nav[i] = gMgSelectNav[i / 4][i % 4];
    }
    Snapshot_PutIntArray(sink, "SEL_nav", nav, MG_GAME_COUNT * 4);
    return 1;
}

} // extern "C"
