// The storage PC's entry, its frame loop and the select screen.
//
//   1. Entry and loop
//   2. The select screen's state machine
//   3. Drawing

#include "game/fragments/storage_pc/LabPcScreen.h"

#include "../../graphics/DisplayWords.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/CartlinkData.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabBoxScreen.h"
#include "game/fragments/storage_pc/LabItemScreen.h"
#include "game/fragments/storage_pc/LabListScreen.h"
#include "game/fragments/storage_pc/LabMailScreen.h"
#include "game/fragments/storage_pc/LabMonScreen.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/graphics/Animation.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/SceneGraph.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Two nested heap lifetimes. The whole tag spans LabPc_Main; the select tag is pushed in
// LabPc_SelectEnter and popped in LeaveSelect, so what is loaded under it, such as the arrow
// images, must be loaded again on each return to the select screen.
constexpr std::int32_t kWholeTag = GAME_TAG('P', 'C', 'T', 'E');
constexpr std::int32_t kSelectTag = GAME_TAG('P', 'C', 'S', 'E');
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::int32_t kTexts = 31;
constexpr std::int32_t kMailOption = 4;
constexpr std::int32_t kArrowGroup = 251;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::int32_t kImageGroups[] = {239, 27, 16, 17, 50, 51, 191, 293, 56, 337, 55};
constexpr std::int32_t kMessageGroups[] = {13, 31, 6, 12, 39, 8, 10};
// Indexed like the sub-screens; the 1 falls on kMailOption, so the two must move together if the
// order changes.
constexpr std::uint8_t kGen1Disabled[LAB_PC_SUB_SCREENS] = {0, 0, 0, 0, 1};
constexpr std::uint8_t kSideColor[3] = {220, 150, 255};
constexpr std::uint8_t kHelpColor[3] = {220, 220, 180};

// Turns a speed in pixels per second into whole pixels per frame, so slides take about the same
// time at any video rate: 3000 gives 50 at 60 frames a second and 60 at 50. The result is used as
// a divisor in LabPc_SelectUpdate, so it must not round to zero.
std::int16_t PerFrame(std::int32_t pixelsPerSecond) {
    return static_cast<std::int16_t>(
        std::lround(static_cast<double>(pixelsPerSecond) / Video_GetFramesPerSecond()));
}

bool Gen1() {
    return LabLib_IsGen1Cartridge() != 0;
}

// The position in this table is the screen's number throughout: it is the cursor value, the value
// of gLabPcScreen while that screen runs, and the index of its label, help text and disabled flag.
// Reordering it means reordering the messages and kGen1Disabled too.
constexpr LabPcSubScreen kSubScreens[LAB_PC_SUB_SCREENS] = {
    {LabListScreen_Init, LabListScreen_Update, LabListScreen_Draw}, {LabMonScreen_Init, LabMonScreen_Update, LabMonScreen_Draw},
    {LabBoxScreen_Init, LabBoxScreen_Update, LabBoxScreen_Draw}, {LabItemScreen_Init, LabItemScreen_Update, LabItemScreen_Draw},
    {LabMailScreen_Init, LabMailScreen_Update, LabMailScreen_Draw},
};

// Kept at file scope because gLabPcDisabled holds a pointer to it long after LabPc_SelectInit has
// returned.
std::uint8_t sDisabled[LAB_PC_SUB_SCREENS];
// Off in tests that run no model loader thread.
bool sModelViews = true;

bool HelpPanelOpen() {
    return gLabPcPanels != nullptr && gLabPcPanels[0].state == LAB_WIDGET_OPEN;
}

// Hands control from the select screen to gLabPcChosen. The panel set was allocated before the
// select tag was pushed, so it is released by its own call and not left to the pop. gLabPcScreen
// changes before the enter function runs, so that function already sees the new screen as current.
void LeaveSelect() {
    LabPanel_FreeSet();
    Heap_PopTag(kSelectTag);
    gLabPcScreen = gLabPcChosen;
    if (gLabPcEnterFn != nullptr) {
        gLabPcEnterFn();
    }
}

void LoadSet() {
    for (const std::int32_t group : kImageGroups) {
        Image_LoadGroup(group);
    }
    for (const std::int32_t group : kMessageGroups) {
        Message_LoadGroup(group);
    }
    // Bit 0 of the fourth flag byte picks which image stands in inline slot 0; slot 1 is the same
    // either way.
    std::uint8_t unlocks[SAVE_UNLOCK_FLAGS_SIZE] = {};
    Save_GetUnlockFlags(unlocks);
    ImageRecord* first = (unlocks[3] & 1) != 0 ? Image_Get(55, 1) : Image_Get(323, 0);
    Text_SetInlineImage(0, first, nullptr, 0);
    Text_SetInlineImage(1, Image_Get(55, 0), nullptr, 0);
    // In this message group entry 0 is the prompt, 1 to 5 are the option labels and 6 to 10 their
    // help texts; the help texts are fetched in LabPc_SelectInit.
    for (std::int32_t i = 0; i < LAB_PC_SUB_SCREENS; ++i) {
        gLabPcOptionLabels[i] = LabPc_Message(kTexts, 1 + i);
    }
}

// The images take the environment colour, alpha included.
void PutEnvColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    // The sync lets primitives already queued finish with the old colour before the register
    // changes.
    Game::Put(Game::kPipeSync, 0);
    Game::Put(kSetEnvColor, Game::Rgba(r, g, b, a));
}

} // namespace

int16_t gLabPcArrowPositions[LAB_PC_ARROWS][2];
uint8_t gLabPcArrowColors[LAB_PC_ARROWS][3];
// Below LAB_PC_SUB_SCREENS this is an index into gLabPcSubScreens; the select screen and leaving
// have values of their own.
uint32_t gLabPcScreen;
uint32_t gLabPcSelectState;
int16_t gLabPcCursor;
uint32_t gLabPcChosen;
LabCallback gLabPcEnterFn;
// The state LabPc_OnSelectPanelDone moves to: 6 after A, 7 after B. It keeps its old value after a
// return from a sub-screen, so it means nothing until a button has been pressed again.
uint32_t gLabPcAfterPanel;
uint8_t gLabPcWait;
// Both offsets say how many pixels a piece is still pushed up off the screen: 0 is fully in place,
// and the HIDDEN values are the starting points.
int16_t gLabPcBannerOffset;
int16_t gLabPcSideOffset;
int16_t gLabPcBannerSpeed;
int16_t gLabPcSideSpeed;
const char* gLabPcOptionLabels[LAB_PC_SUB_SCREENS];
const char* gLabPcOptionHelp[LAB_PC_SUB_SCREENS];
LabOptionMask gLabPcDisabled;
uint16_t gLabPcLabelWidth;
int16_t gLabPcHelpX;
uint16_t gLabPcHelpWidth;
LabTween gLabPcPromptPulse;
LabTween gLabPcArrowPulse;
ModelLoader* gLabPcModelLoader;
ModelView* gLabPcModelView;
void* gLabPcModelPicture;
TextState* gLabText;
uint32_t gLabPcPromptOpen;
// A writable copy of kSubScreens, which is what the loop really calls; LabPc_ResetScreenForTests
// restores it.
LabPcSubScreen gLabPcSubScreens[LAB_PC_SUB_SCREENS] = {
    kSubScreens[0], kSubScreens[1], kSubScreens[2], kSubScreens[3], kSubScreens[4],
};

extern "C" {

// ---- 1. Entry and loop --------------------------------------------------------------------------

int32_t LabPc_ScaleToRate(int32_t n) {
    return static_cast<std::int32_t>(std::lround(static_cast<double>(n) * Video_GetFramesPerSecond() / 60.0));
}

int32_t LabPc_FadeFrames(void) {
    // This is 0.15 seconds, cut down to whole frames: 9 at 60 frames a second, 7 at 50.
    return static_cast<std::int32_t>(Video_GetFramesPerSecond() * 0.3 * 0.5);
}

// No update function runs during a fade, so buttons pressed now have no effect and the select
// screen stays in state 0, where just the background shows. Its pieces start sliding in once
// LabPc_RunLoop begins.
void LabPc_FadeIn(void) {
    const std::int32_t n = LabPc_FadeFrames();
    Screen_StartFadeIn(n);
    for (std::int32_t i = 0; i < n; ++i) {
        Pad_Update();
        LabPc_DrawFrame();
    }
}

void LabPc_FadeOut(void) {
    const std::int32_t n = LabPc_FadeFrames();
    Screen_StartFadeOut(n);
    for (std::int32_t i = 0; i < n; ++i) {
        Pad_Update();
        LabPc_DrawFrame();
    }
}

uint32_t LabPc_Main(uint32_t /*argument*/, void* /*pointer*/) {
    Heap_PushTag(kWholeTag);
    GameScreen* screen = Screen_OpenWithBuffers(0x1A000, 1, 0, 2, 0, 2);
    if (screen == nullptr) {
        // Nothing could be shown: back to the Lab's front as when the PC is left.
        std::fputs("[lab pc] no room for its screen: back to the Lab\n", stderr);
        Heap_PopTag(kWholeTag);
        return LAB_PC_NEXT_SCREEN;
    }
    Assets_Init(11);
    gLabText = Text_Init(28, 0);
    Text_DisableClipping();
    // Passing LEAVE marks a first entry, which loads the shared set; the screen is activated after
    // that, once there is something to draw.
    LabPc_SelectEnter(LAB_PC_SCREEN_LEAVE);
    Screen_Activate(screen);
    LabPc_FadeIn();
    LabPc_RunLoop();
    LabPc_FadeOut();
    Screen_Close();
    Text_Free();
    gLabText = nullptr;
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(kWholeTag);
    // Cleared after the pop so that the null checks in LabPc_SelectEnter and LabPc_DrawFrame do
    // not meet pointers from this run on the next entry.
    gLabPcModelLoader = nullptr;
    gLabPcModelView = nullptr;
    gLabPcModelPicture = nullptr;
    return LAB_PC_NEXT_SCREEN;
}

// Runs one update and one draw per frame until LeaveSelect stores LEAVE. The frame in which that
// happens is still drawn, and so are those of the fade-out, which is why LabPc_DrawFrame accepts
// LEAVE as well.
void LabPc_RunLoop(void) {
    while (gLabPcScreen != LAB_PC_SCREEN_LEAVE) {
        // While a notice is up the controllers are not read.
        if (gLabMessageBox.mode == 255) {
            Pad_Update();
        }
        if (gLabPcScreen < LAB_PC_SUB_SCREENS) {
            if (const LabCallback update = gLabPcSubScreens[gLabPcScreen].update) {
                update();
            }
        } else if (gLabPcScreen == LAB_PC_SCREEN_SELECT) {
            LabPc_SelectUpdate();
        }
        LabLib_UpdateWidgets();
        LabPc_DrawFrame();
    }
}

void LabPc_SetUpModelView(ModelView* view) {
    // Neither turned by the player nor spinning.
    view->viewFlags = static_cast<std::uint8_t>(view->viewFlags & ~(MODEL_VIEW_MANUAL | MODEL_VIEW_SPIN));
    ModelView_SetClearColor(view, 0);
    SceneNode* tree = view->cameraTree;
    // The node's type is checked before the cast because the tree's first child need not be a
    // camera.
    if (tree != nullptr && tree->firstChild != nullptr && tree->firstChild->type == SCENE_CAMERA) {
        auto* camera = reinterpret_cast<SceneCamera*>(tree->firstChild);
        Vec3f_AddPolar(&camera->target, &camera->eye, LAB_PC_MODEL_PITCH, 0, LAB_PC_MODEL_DISTANCE);
    }
    if (view->object != nullptr) {
        Obj_LoadAnimation(view->loader, view->object, LAB_PC_MODEL_ANIMATION);
    }
}

void LabPc_StepModel(ModelView* view) {
    // Loading the animation again at its end makes it loop.
    if (view->object != nullptr && Obj_IsAnimAtEnd(view->object)) {
        Obj_LoadAnimation(view->loader, view->object, LAB_PC_MODEL_ANIMATION);
    }
    // The model grows as the help panel opens.
    const std::int32_t counter = gLabPcPanels != nullptr ? gLabPcPanels[0].counter : 0;
    // A step count of zero would divide by zero, so 1 stands in. With 6 steps and the counter at 3
    // the model has half its normal size; with no panels the counter is 0 and the model shrinks to
    // nothing.
    const std::int32_t steps = gLabWidgetSteps != 0 ? gLabWidgetSteps : 1;
    view->scale =
        Species_GetModelScale(LAB_PC_MODEL_SPECIES) * static_cast<float>(counter) / static_cast<float>(steps);
}

void LabPc_DrawFrame(void) {
    // The model is rendered to its own picture before the frame begins, because
    // LabPc_SelectDrawFrame copies that picture into the same frame. The work is skipped unless
    // the select screen is idle, the one state in which the picture is shown.
    if (gLabPcVeteran != 0 && gLabPcModelView != nullptr && gLabPcScreen == LAB_PC_SCREEN_SELECT &&
        LabPc_IsSelectIdle() != 0) {
        LabPc_StepModel(gLabPcModelView);
        ModelView_Update(gLabPcModelView);
        gLabPcModelPicture = ModelView_Draw(gLabPcModelView);
    }
    Screen_BeginFrame();
    if (gLabPcScreen < LAB_PC_SUB_SCREENS) {
        if (const LabCallback draw = gLabPcSubScreens[gLabPcScreen].draw) {
            draw();
        }
    } else if (gLabPcScreen <= LAB_PC_SCREEN_LEAVE) {
        LabPc_SelectDrawFrame();
    }
    LabLib_DrawWidgets();
    Screen_EndFrame();
}

// ---- 2. The select screen's state machine -------------------------------------------------------

void LabPc_SelectEnter(uint32_t from) {
    if (from == LAB_PC_SCREEN_LEAVE) {
        gLabPcScreen = LAB_PC_SCREEN_SELECT;
        for (std::int32_t bank = 1; bank <= 3; ++bank) {
            Save_EnsureBankLoaded(bank);
        }
        // LoadSet must come before LabPc_SelectInit, which measures the labels fetched there.
        LoadSet();
        gLabPcModelLoader = ModelLoader_Create(1);
        LabPc_SelectInit();
    } else {
        LabPc_ReturnToSelect();
    }
    LabLib_InitWidgets();
    LabPanel_AllocSet(1);
    Heap_PushTag(kSelectTag);
    Image_LoadGroup(kArrowGroup);
    const LabStorageCartlink* cartlink = LabStorage_Cartlink();
    // The storage link may supply its own counting function; otherwise the ordinary one is used.
    const auto owned = cartlink->countDexOwned != nullptr ? cartlink->countDexOwned : &Cartlink_CountDexOwned;
    // The conditional covers the whole "or" expression. A Gen 1 cartridge counts as veteran at
    // once, without its owned species being counted.
    gLabPcVeteran = Gen1() || owned(gLabCartridgeCard.port) >= LAB_PC_VETERAN_SPECIES ? 1 : 0;
    gLabPcModelView = nullptr;
    if (gLabPcVeteran != 0 && gLabPcModelLoader != nullptr && sModelViews) {
        gLabPcModelView = ModelView_Create(gLabPcModelLoader, 100, 60);
        if (gLabPcModelView != nullptr) {
            ModelView_ShowSpecies(gLabPcModelView, LAB_PC_MODEL_SPECIES);
            LabPc_SetUpModelView(gLabPcModelView);
        }
    }
}

void LabPc_SelectInit(void) {
    gLabPcSelectState = 0;
    gLabPcCursor = 0;
    gLabPcBannerOffset = LAB_PC_BANNER_HIDDEN;
    gLabPcSideOffset = LAB_PC_SIDE_HIDDEN;
    gLabPcBannerSpeed = PerFrame(600);
    gLabPcSideSpeed = PerFrame(3000);
    const bool gen1 = Gen1();
    std::copy(std::begin(kGen1Disabled), std::end(kGen1Disabled), sDisabled);
    // On a Gen 1 cartridge the mask has a first member of 1 and the table marks mail; otherwise
    // the first member is 0.
    gLabPcDisabled = LabOptionMask{gen1 ? 1u : 0u, sDisabled};
    // The font arguments here and for the help texts match the Text_SetFont calls in
    // LabPc_SelectDraw; change them together or the highlight and panel no longer fit the text.
    gLabPcLabelWidth = LabLib_MaxTextWidth(gLabPcOptionLabels, LAB_PC_SUB_SCREENS, 16, 1);
    for (std::int32_t i = 0; i < LAB_PC_SUB_SCREENS; ++i) {
        gLabPcOptionHelp[i] = LabPc_Message(kTexts, 6 + i);
    }
    // The mail help is the last one and cannot be chosen on Gen 1, so it does not widen the panel
    // there.
    const std::uint16_t w =
        LabLib_MaxTextWidth(gLabPcOptionHelp, gen1 ? kMailOption : LAB_PC_SUB_SCREENS, 8, 1);
    // Keeps the panel's right edge at 588 whatever the text width: for w = 200 it starts at 355
    // and is 233 wide.
    gLabPcHelpX = static_cast<std::int16_t>(555 - w);
    gLabPcHelpWidth = static_cast<std::uint16_t>(w + 33);
}

// State 2 skips the banner's entrance, so just the side panel slides, from the offset at which
// state 6 left it.
void LabPc_ReturnToSelect(void) {
    gLabPcSelectState = 2;
}

int32_t LabPc_IsSelectIdle(void) {
    return gLabPcSelectState == 3 ? 1 : 0;
}

// Callback given to the help panel in state 2. It carries out the choice that state 3 stored in
// gLabPcAfterPanel.
void LabPc_OnSelectPanelDone(void) {
    gLabPcSelectState = gLabPcAfterPanel;
    Sound_PlayCue(306);
}

// One step per frame. Opening runs 0, 1, 2, 3: banner in, side panel in, idle. Choosing an option
// runs 3, 6, 4, 5 and hands over to the sub-screen; leaving runs 3, 7, 8, 0 and ends the loop. The
// step out of 3 is made by the panel's callback, not by this switch.
void LabPc_SelectUpdate(void) {
    switch (gLabPcSelectState) {
    case 0:
        gLabPcSelectState = 1;
        // Integer division rounds the offset down to a multiple of the speed, so the slide lands
        // on 0 without a shorter last step: 64 at a speed of 10 becomes 60.
        gLabPcBannerOffset =
            static_cast<std::int16_t>(gLabPcBannerOffset / gLabPcBannerSpeed * gLabPcBannerSpeed);
        Sound_PlayCue(303);
        break;
    case 1:
        gLabPcBannerOffset = static_cast<std::int16_t>(gLabPcBannerOffset - gLabPcBannerSpeed);
        if (gLabPcBannerOffset <= 0) {
            gLabPcBannerOffset = 0;
            gLabPcSelectState = 2;
            gLabPcSideOffset =
                static_cast<std::int16_t>(gLabPcSideOffset / gLabPcSideSpeed * gLabPcSideSpeed);
            Sound_PlayCue(304);
        }
        break;
    case 2:
        gLabPcSideOffset = static_cast<std::int16_t>(gLabPcSideOffset - gLabPcSideSpeed);
        if (gLabPcSideOffset <= 0) {
            gLabPcSideOffset = 0;
            gLabPcSelectState = 3;
            Pad_SetRepeatSource(PadStatePtrs[0]);
            // The panel is set up here on each arrival, since LeaveSelect freed the previous set.
            LabPanel_Set(0, gLabPcHelpX, 321, gLabPcHelpWidth, 96, LabLib_NoOp, LabPc_OnSelectPanelDone, 0);
            const auto f = [](std::int32_t n) { return static_cast<std::uint8_t>(LabPc_ScaleToRate(n)); };
            // The total is the sum of the rounded parts, not a rounded sum, so it agrees with
            // them. For the arrow pulse at 50 frames a second, 17 + 13 + 7 is 37, while scaling 43
            // in one go would give 36.
            LabLib_TweenInit(&gLabPcPromptPulse, static_cast<std::int16_t>(f(13) + f(10) + f(5)), 255, 0,
                             f(13), f(10), f(5), f(7));
            LabLib_TweenInit(&gLabPcArrowPulse, static_cast<std::int16_t>(f(20) + f(15) + f(8)), 150, 50,
                             f(20), f(15), f(8), f(11));
        }
        break;
    case 3: {
        const std::uint16_t pressed = PadStatePtrs[0]->pressed;
        // Buttons count just while the panel is fully open, so a second press during closing
        // cannot alter the choice. A wins if both buttons arrive in one frame, and the cursor does
        // not move in a frame with either.
        if (HelpPanelOpen()) {
            if ((pressed & kA) != 0) {
                Sound_PlayCue(307);
                gLabPcChosen = static_cast<std::uint32_t>(gLabPcCursor);
                gLabPcEnterFn = gLabPcSubScreens[gLabPcCursor].init;
                gLabPcAfterPanel = 6;
                LabPanel_Advance(0, 0);
            } else if ((pressed & kB) != 0) {
                Sound_PlayCue(86);
                gLabPcChosen = LAB_PC_SCREEN_LEAVE;
                gLabPcAfterPanel = 7;
                gLabPcEnterFn = LabLib_NoOp;
                LabPanel_Advance(0, 0);
                gLabPcSideSpeed = PerFrame(2880);
            } else {
                LabLib_CycleOption(&gLabPcCursor, LAB_PC_SUB_SCREENS, &gLabPcDisabled);
            }
        }
        // Runs whether or not input was taken, as the panel has to keep opening and closing
        // through this state.
        LabPanel_Step(0);
        break;
    }
    case 6:
        gLabPcSideOffset = static_cast<std::int16_t>(gLabPcSideOffset + gLabPcSideSpeed);
        if (gLabPcSideOffset >= LAB_PC_SIDE_HALF) {
            gLabPcSideOffset = LAB_PC_SIDE_HALF;
            gLabPcSelectState = 4;
            // Gives two drawn frames with the chosen label at its final place: this one and the
            // next, in which the counter drops to 1. The frame after that reaches 0 and leaves.
            // The counter is unsigned, so it must be set before state 4 is entered.
            gLabPcWait = 2;
        }
        break;
    case 4:
        if (--gLabPcWait == 0) {
            LeaveSelect();
            // Set after LeaveSelect, so it replaces a state that the enter function may have
            // stored.
            gLabPcSelectState = 5;
        }
        break;
    case 5:
        gLabPcSelectState = 2;
        break;
    case 7:
        gLabPcSideOffset = static_cast<std::int16_t>(gLabPcSideOffset + gLabPcSideSpeed);
        if (gLabPcSideOffset >= LAB_PC_SIDE_HIDDEN) {
            gLabPcSideOffset = LAB_PC_SIDE_HIDDEN;
            gLabPcSelectState = 8;
            Sound_PlayCue(305);
        }
        break;
    case 8:
        gLabPcBannerOffset = static_cast<std::int16_t>(gLabPcBannerOffset + gLabPcBannerSpeed);
        if (gLabPcBannerOffset >= LAB_PC_BANNER_HIDDEN) {
            gLabPcBannerOffset = LAB_PC_BANNER_HIDDEN;
            // gLabPcChosen is LEAVE here and the enter function does nothing, so this call is what
            // ends LabPc_RunLoop.
            LeaveSelect();
            gLabPcSelectState = 0;
        }
        break;
    default:
        break;
    }
}

// ---- 3. Drawing ---------------------------------------------------------------------------------

void LabPc_DrawBannerEdge(int32_t x, int32_t y) {
    LabLib_FillRectClipped(x, 0, 8, y, 0);
    LabLib_FillRectClipped(0, y, x + 8, 8, 0);
}

void LabPc_DrawSideEdge(int32_t x, int32_t y) {
    LabLib_FillRectClipped(x, 0, 5, y, 0);
    LabLib_FillRectClipped(x, y, 640 - x, 8, 0);
}

void LabPc_SelectDraw(void) {
    const std::uint32_t state = gLabPcSelectState;
    if (state == 0) {
        return;
    }
    const std::int32_t b = gLabPcBannerOffset;
    const std::int32_t s = gLabPcSideOffset;
    const bool idle = state == 3;
    const bool helpOpen = idle && HelpPanelOpen();
    std::uint8_t game[3];
    LabLib_GetGameColor(game, gLabCartridgeCard.gameId);
    // Idle frames skip the banner. It ends at y 68 with its edge, just where the idle scissor in
    // LabPc_SelectDrawFrame begins, so the background drawn in those frames cannot cover it.
    if (!idle) {
        LabLib_SetEnvColorOpaque(game[0], game[1], game[2]);
        LabLib_FillRectClipped(0, 0, 385, 60 - b, 0);
        LabPc_DrawBannerEdge(385, 60 - b);
    }
    LabLib_SetEnvColorOpaque(kSideColor[0], kSideColor[1], kSideColor[2]);
    // The fill spans x 393 to 640, and its 5-pixel edge starts at 388, so the two meet without a
    // gap.
    LabLib_FillRectClipped(393, 0, 247, 304 - s, 0);
    LabPc_DrawSideEdge(388, 304 - s);
    if (helpOpen) {
        const LabPanel& help = gLabPcPanels[0];
        LabLib_SetEnvColorOpaque(kHelpColor[0], kHelpColor[1], kHelpColor[2]);
        LabLib_FillRectClipped(help.drawn.x + 5, 326, help.drawn.w - 13, 83, 0);
        LabPanel_Draw(0);
    }
    Text_Begin();
    if (!idle) {
        LabLib_DrawGameIcon(gLabCartridgeCard.gameId, 54, 34 - b, 0, 0);
        Text_SetFont(8, 2);
        Text_Print(82, 35 - b, "%s", gLabCartridgeCard.trainerName);
        Text_SetFont(4, 1);
        Text_PrintAligned(374, 39 - b, 2, "%s %05d", LabPc_Message(13, 9), gLabCartridgeCard.trainerId);
    }
    if (helpOpen) {
        Text_SetFont(8, 1);
        Text_SetLineHeight(26);
        Text_Print(gLabPcHelpX + 15, 332, "%s", gLabPcOptionHelp[gLabPcCursor]);
        Text_SetColor(255, 255, 255, static_cast<std::uint8_t>(LabLib_TweenValue(&gLabPcPromptPulse)));
        Text_PrintAligned(382, 207, 2, "%s", LabPc_Message(kTexts, 0));
        Text_SetColor(255, 255, 255, 255);
    }
    Text_SetFont(16, 1);
    // True from the moment the panel starts closing after A, so the other labels vanish at once.
    // The closing test matters because gLabPcAfterPanel is still 6 when the panel opens again
    // after a sub-screen.
    const bool chosen =
        state == 6 || (idle && gLabPcAfterPanel == 6 && !HelpPanelOpen() && gLabPcPanels != nullptr &&
                       gLabPcPanels[0].state == LAB_WIDGET_CLOSING);
    if (state == 4 || state == 5) {
        // gLabPcChosen can also hold a screen value that is no label index, hence the fallback to
        // 0.
        Text_Print(403, 35, "%s", gLabPcOptionLabels[gLabPcChosen < LAB_PC_SUB_SCREENS ? gLabPcChosen : 0]);
    } else if ((state == 2 || idle || state == 6 || state == 7) && s <= 244) {
        for (std::int32_t i = 0; i < LAB_PC_SUB_SCREENS; ++i) {
            if (chosen && static_cast<std::uint32_t>(i) != gLabPcChosen) {
                continue;
            }
            const bool grey = i == kMailOption && Gen1();
            Text_SetColor(255, 255, 255, grey ? 100 : 255);
            // Labels ride with the panel but stop at y 35, the place used in states 4 and 5, so
            // the chosen one does not jump. Option 2 starts at 205 and arrives when the offset
            // reaches 170.
            Text_Print(403, std::max(35, 141 - s + 32 * i), "%s", gLabPcOptionLabels[i]);
        }
        // Restores full opacity so that a greyed mail label does not tint later text.
        Text_SetColor(255, 255, 255, 255);
    }
    Text_End();
    if (helpOpen) {
        const std::uint8_t alpha = static_cast<std::uint8_t>(LabLib_TweenValue(&gLabPcArrowPulse));
        for (std::int32_t i = 0; i < LAB_PC_ARROWS; ++i) {
            if (const ImageRecord* arrow = Image_Get(kArrowGroup, i)) {
                const std::int32_t x = gLabPcArrowPositions[i][0];
                const std::int32_t y = gLabPcArrowPositions[i][1];
                const std::uint8_t* rgb = gLabPcArrowColors[i];
                // Each arrow is drawn twice: a black copy two pixels down and right as its shadow,
                // then the coloured one over it, both with the same pulsing alpha.
                PutEnvColor(0, 0, 0, alpha);
                Image_DrawEx(x + 2, y + 2, arrow, 0, 0, 0);
                PutEnvColor(rgb[0], rgb[1], rgb[2], alpha);
                Image_DrawEx(x, y, arrow, 0, 0, 0);
            }
        }
        // Sits 6 pixels above the label and 8 to its left, with 16 added to the width for an equal
        // margin on the right. For cursor 2 at offset 0 it starts at y 199, the label at 205.
        UiHighlight_DrawDefault(395, gLabPcCursor * 32 - s + 135, gLabPcLabelWidth + 16, 36);
    }
}

void LabPc_SelectDrawFrame(void) {
    const bool idle = LabPc_IsSelectIdle() != 0;
    if (idle) {
        // The last two arguments are a width and a height, so the area covers x 50 to 590 and y 68
        // to 349.
        Gfx_SetScissor(&gDlCursor, 50, 68, 590 - 50, 349 - 68);
    }
    LabPc_DrawBackground();
    if (idle) {
        // The full scissor has to be back before the rest is drawn: the side panel starts at y 0
        // and the model picture at y 355, both outside the idle area.
        Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
    }
    LabPc_SelectDraw();
    if (idle && gLabPcVeteran != 0 && gLabPcModelPicture != nullptr) {
        LabLib_DrawImageStrips(50, 355, 100, 60, gLabPcModelPicture, 0, 2, 0);
    }
}

// Read when LabPc_SelectEnter runs, so a change does not affect a view that already exists.
void LabPc_SetModelViewsForTests(int32_t on) {
    sModelViews = on != 0;
}

// Drops the pointers without freeing what they refer to. Screen 0 is the first sub-screen, not the
// select screen; LabPc_SelectEnter with LEAVE sets that. Labels, help texts, tweens and the
// veteran flag are left as they were.
void LabPc_ResetScreenForTests(void) {
    sModelViews = true;
    gLabPcScreen = 0;
    gLabPcSelectState = 0;
    gLabPcCursor = 0;
    gLabPcChosen = 0;
    gLabPcEnterFn = nullptr;
    gLabPcAfterPanel = 0;
    gLabPcWait = 0;
    gLabPcBannerOffset = gLabPcSideOffset = gLabPcBannerSpeed = gLabPcSideSpeed = 0;
    gLabPcDisabled = LabOptionMask{};
    gLabPcModelLoader = nullptr;
    gLabPcModelView = nullptr;
    gLabPcModelPicture = nullptr;
    gLabText = nullptr;
    gLabPcPromptOpen = 0;
    std::copy(std::begin(kSubScreens), std::end(kSubScreens), gLabPcSubScreens);
}

} // extern "C"
