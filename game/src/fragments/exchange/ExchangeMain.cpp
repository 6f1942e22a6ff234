// The exchange screen's frame, its shared records and its main state machine: the title, the
// partner chooser, each side's box view, the confirm screen, the swap and the save screen, each
// opened when the scene has come to where the player should see it.

#include "game/fragments/exchange/Exchange.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/Cartlink.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/exchange/ExchangeBoxView.h"
#include "game/fragments/exchange/ExchangeChooser.h"
#include "game/fragments/exchange/ExchangeConfirm.h"
#include "game/fragments/exchange/ExchangeScene.h"
#include "game/fragments/exchange/ExchangeSetAside.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/Objects.h"
#include "game/graphics/Text.h"

#include <cstdint>
#include <cstdio>

namespace {

// The whole tag is pushed first and the partner's above it, so popping the whole tag at the end
// releases both.
constexpr std::int32_t kWholeTag = GAME_TAG('Z', 'T', 'E', 'X');
constexpr std::int32_t kPartnerTag = GAME_TAG('e', 'x', 'c', 'h');
constexpr std::uint16_t kA = 0x8000, kB = 0x4000;

// These groups are loaded before Exchange_Init looks up kImages, and each group named in kImages
// has to be in this list.
constexpr std::int32_t kFirstGroups[] = {239, 27, 121, 56, 16, 17, 50, 51, 191};
constexpr std::int32_t kSecondGroups[] = {327, 328, 326, 330, 329, 325, 324, 57, 260};
constexpr std::int32_t kMessageGroups[] = {52, 39, 13, 6, 12, 8};
struct ImageRef {
    std::int32_t group, index;
};
// The order matters: Exchange_Init takes entry 0 as the Lab's frame tile and entry 2 as its window
// background.
constexpr ImageRef kImages[EXCHANGE_IMAGES] = {{16, 1}, {16, 0}, {17, 0}, {50, 0},  {50, 1}, {51, 6},
                                               {51, 3}, {51, 4}, {51, 5}, {191, 5}, {191, 4}};

// What main state 3 waits on for each cue, and what it does then.
struct CueStep {
    std::uint32_t cue;
    std::int32_t query;
};
// Pairs each cue with the scene query that tells when it has been reached. Cues 4, 8 and 11 share
// query 3 and lead back to the chooser. A cue missing here would never be reached, as
// StepAwaitingScene finds nothing to ask.
constexpr CueStep kCues[] = {{1, 1}, {19, 2}, {4, 3}, {8, 3}, {11, 3}, {20, 6}, {21, 8}, {12, 10}};

InlineImageSlot sInlineImage[1];

std::uint16_t Pressed() {
    return PadStatePtrs[0] != nullptr ? PadStatePtrs[0]->pressed : 0;
}

// Starts a scene step and parks the main state until that step's query answers; CueReached then
// decides what opens.
void AwaitScene(std::uint32_t cue) {
    gExchange.cue = cue;
    gExchange.mainState = EXCHANGE_AWAIT_SCENE;
    Exchange_SetSceneStep(cue);
}

// The state names what happens after the chooser has closed, so it is set before the chooser
// opens. The other screens follow the same pattern.
void OpenChooser() {
    gExchange.mainState = EXCHANGE_CHOOSER_CLOSED;
    Exchange_SetSceneStep(0);
    Exchange_OpenChooser();
}

// About one second of tries at the running rate, and at least one when the rate is not positive.
std::uint32_t SaveOpenTryFrames() {
    const std::int32_t fps = Video_GetFramesPerSecond();
    return fps > 0 ? static_cast<std::uint32_t>(fps) : 1u;
}

// The save screen, when the system pool has room for it; main state 6 follows it.
bool OpenSaveScreen() {
    Exchange_OpenConfirm(1);
    // Exchange_OpenConfirm returns nothing, so a null state is the sign that it found no room. The
    // main state is left as it was for the caller to decide.
    if (gExchangeConfirm == nullptr)
        return false;
    gExchange.mainState = EXCHANGE_SAVE_CLOSED;
    return true;
}

// No save screen could open: A tries once more; B leaves as "leave without saving" does, the swap
// staying in memory only.
void StepSaveNoRoom() {
    // B is tested first and wins when both buttons are pressed in one frame.
    const std::uint16_t pressed = Pressed();
    if ((pressed & kB) != 0) {
        Sound_PlayCue(3);
        gExchange.saveChoice = 0;
        gExchange.mainState = EXCHANGE_SAVE_CLOSED;
    } else if ((pressed & kA) != 0) {
        Sound_PlayCue(2);
        // The result can be ignored: on failure the main state stays where it is, the message
        // remains and A can be pressed again.
        OpenSaveScreen();
    }
}

// The path of one exchange: cue 1 opens side 0's boxes, 19 side 1's, 20 the confirm screen, 21
// makes the swap and 12 opens the save screen. The remaining cues return to the chooser.
void CueReached(std::uint32_t cue) {
    switch (cue) {
    case 1:
    case 19:
        gExchange.mainState = EXCHANGE_BOX_VIEW_CLOSED;
        Exchange_OpenSide();
        break;
    case 20:
        gExchange.mainState = EXCHANGE_CONFIRM_CLOSED;
        Exchange_OpenConfirm(0);
        break;
    case 21:
        // The swap is made here, once, before the wait for cue 12. Retries of the save screen go
        // through cue 12 alone, so they cannot swap the creatures back.
        Exchange_SwapPicked();
        gExchange.saveOpenTries = 0;
        AwaitScene(12);
        break;
    case 12:
        if (OpenSaveScreen())
            break;
        // The swap is made and should be saved: tried again each frame for a second, then the
        // player is told and chooses.
        if (++gExchange.saveOpenTries < SaveOpenTryFrames()) {
            // The cue is still 12 and its scene step is not started again, so the next frame asks
            // the same query and tries once more. At 60 frames per second the 60th failure ends
            // the tries.
            gExchange.mainState = EXCHANGE_AWAIT_SCENE;
        } else {
            std::fprintf(stderr, "[exchange] no room for the save screen: waiting for the player\n");
            gExchange.mainState = EXCHANGE_SAVE_NO_ROOM;
        }
        break;
    default:
        OpenChooser();
        break;
    }
}

// Asks the query of the current cue and does nothing while it answers 0, so the wait has no time
// limit.
void StepAwaitingScene() {
    for (const CueStep& c : kCues) {
        if (c.cue == gExchange.cue) {
            if (Exchange_SceneQuery(c.query) != 0)
                CueReached(c.cue);
            return;
        }
    }
}

void StepBoxViewClosed() {
    const std::uint8_t side = gExchange.currentSide;
    // Picking on side 0 leads to cue 19 and side 1's boxes; picking on side 1 leads to cue 20 and
    // the confirm screen. currentSide flips both times, so it is 0 again for the next exchange.
    if (gExchangeSides[side].picked != 0) {
        AwaitScene(side == 1 ? 20 : 19);
        gExchange.currentSide = static_cast<std::uint8_t>(side ^ 1);
    } else if (side == 1) {
        // Backing out on side 1 has to reset currentSide by hand, or the next round would open the
        // partner's boxes first.
        AwaitScene(8);
        gExchange.currentSide = 0;
    } else {
        AwaitScene(4);
    }
}

} // namespace

ExchangeSide gExchangeSides[2];
// Indexed by controller port, unlike gExchangeSides, which is indexed by side; sidePorts
// translates from one to the other.
ExchangePortInfo gExchangePorts[4];
ExchangeFlow gExchange;
ImageRecord* gExchangeImages[EXCHANGE_IMAGES];
int32_t Exchange_CrossGeneration;

extern "C" {

const FragmentRegistryEntry gExchangeFragment = {0, EXCHANGE_CONSOLE_BASE, Exchange_Main, EXCHANGE_NAME, 0};

uint32_t Exchange_Main(uint32_t /*argument*/, void* /*pointer*/) {
    // Pushed before anything is allocated, so that the single pop on each way out gives back what
    // was taken since.
    Heap_PushTag(kWholeTag);
    GameScreen* screen = Screen_OpenWithBuffers(81920, 1, 0, 2, 0, 2);
    if (screen == nullptr) {
        // Nothing could be shown: back to the Lab's front as when the exchange is left.
        std::fputs("[exchange] no room for its screen: back to the Lab\n", stderr);
        Heap_PopTag(kWholeTag);
        return EXCHANGE_NEXT_SCREEN;
    }
    Assets_Init(11);
    Text_Init(28, 0);
    Text_DisableClipping();
    Exchange_Init();
    Screen_Activate(screen);
    Exchange_Run();
    // Blank frames go up before the screen is closed and its memory released, so the picture no
    // longer depends on them.
    Screen_ShowBlankFrames(2);
    Screen_Close();
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    // Also gives back the partner cartridge's region pushed after it.
    Heap_PopTag(kWholeTag);
    // gExchangeScene is a global and outlives the heap region just released, so its pointer is
    // cleared.
    gExchangeScene.surface = nullptr;
    return EXCHANGE_NEXT_SCREEN;
}

void Exchange_Init(void) {
    for (const std::int32_t group : kFirstGroups)
        Image_LoadGroup(group);
    for (std::int32_t i = 0; i < EXCHANGE_IMAGES; ++i) {
        // Kept as pointers into the groups loaded just above, so the lookup must come after that
        // loop.
        gExchangeImages[i] = Image_Get(kImages[i].group, kImages[i].index);
    }
    gLabImages.frameTile = gExchangeImages[0];
    gLabImages.windowBackground = gExchangeImages[2];
    Text_ClearInlineImages(sInlineImage, 1);
    Text_SetInlineImages(sInlineImage, 1);
    for (const std::int32_t group : kSecondGroups)
        Image_LoadGroup(group);
    for (const std::int32_t group : kMessageGroups)
        Message_LoadGroup(group);
    Scene_InitRoots();
    ModelLoader_Create(1);
    gLabPanelsShown = 1;
    gLabInputEnabled = 1;
    gExchange = ExchangeFlow{};
    // -1 means no partner is loaded, which keeps the first Exchange_OpenSide from popping a tag
    // that was never pushed.
    gExchange.loadedPartner = -1;
    // A chooser closed without a choice leaves side 1 at this value, which Exchange_Step takes as
    // the wish to leave.
    gExchange.sidePorts[0] = gExchange.sidePorts[1] = EXCHANGE_NO_PORT;
    Exchange_ResetScene();
    Exchange_BuildFigures();
    gExchange.confirmState = 0;
    LabLib_InitWidgets();
}

// Half of 0.3 seconds in whole frames, rounded down: 9 at 60 frames per second, 4 at 30.
int32_t Exchange_FadeFrames(void) {
    return static_cast<std::int32_t>(Video_GetFramesPerSecond() * 0.3 * 0.5);
}

// One pass is input, scene, widgets, drawing, then the main step. As the step comes last, a state
// it sets is first drawn in the following frame.
void Exchange_Run(void) {
    Screen_StartFadeIn(Exchange_FadeFrames());
    for (;;) {
        // The cartridge transfers of the save screen are not interleaved with controller reads.
        if (gExchange.confirmState != 3)
            Pad_Update();
        Exchange_UpdateScene();
        LabLib_UpdateWidgets();
        Exchange_DrawFrame();
        ++gExchange.frameCounter;
        // Zero comes back once the fade out has covered the screen, so the loop keeps drawing
        // throughout the fade.
        if (Exchange_Step() == 0)
            return;
    }
}

void Exchange_DrawFrame(void) {
    Screen_BeginFrame();
    // Hides the scene and its prompts; the widgets are drawn either way.
    if (gLabPanelsShown != 0) {
        Exchange_DrawScene();
        if (gExchange.mainState == EXCHANGE_TITLE) {
            Text_Begin();
            Text_SetFont(16, 2);
            if (const char* prompt = Message_Get(52, 0))
                Text_DrawAligned(320, 360, 1, prompt);
            Text_End();
        } else if (gExchange.mainState == EXCHANGE_SAVE_NO_ROOM) {
            Text_Begin();
            Text_SetFont(8, 0);
            Text_DrawAligned(320, 340, 1, "No room to open the save screen.");
            Text_DrawAligned(320, 366, 1, "A: try again    B: leave without saving");
            Text_End();
        }
    }
    LabLib_DrawWidgets();
    Screen_EndFrame();
}

// The leaving state has no case of its own in Exchange_Step, whose default branch waits for the
// fade started here.
void Exchange_Leave(void) {
    gExchange.mainState = EXCHANGE_LEAVING;
    Screen_StartFadeOut(Exchange_FadeFrames());
}

int32_t Exchange_Step(void) {
    // The main state stands still while a screen holds the input. The confirm screen turns it off
    // on opening and on again when closed, so the states named for a closed screen run only after
    // that.
    if (gLabInputEnabled == 0)
        return 1;
    switch (gExchange.mainState) {
    case EXCHANGE_FADING_IN:
        if (Screen_GetFadeState() == SCREEN_FADE_CLEAR)
            gExchange.mainState = EXCHANGE_TITLE;
        break;
    case EXCHANGE_TITLE:
        // B is checked before A, so pressing both leaves the exchange.
        if ((Pressed() & kB) != 0) {
            Sound_PlayCue(3);
            Exchange_Leave();
        } else if ((Pressed() & kA) != 0) {
            Sound_PlayCue(2);
            OpenChooser();
        }
        break;
    case EXCHANGE_CHOOSER_CLOSED:
        if (gExchange.sidePorts[1] == EXCHANGE_NO_PORT) {
            Exchange_Leave();
        } else {
            // Side 0 chooses first; which port is behind each side is settled by now, so the
            // generations can be compared.
            AwaitScene(1);
            const bool first =
                LabLib_IsGen1GameId(static_cast<std::uint32_t>(Cartlink_GetGameId(gExchange.sidePorts[0])));
            const bool second =
                LabLib_IsGen1GameId(static_cast<std::uint32_t>(Cartlink_GetGameId(gExchange.sidePorts[1])));
            // Set to 1 when exactly one of the two games is first generation, and worked out anew
            // after each choice of partner.
            Exchange_CrossGeneration = first != second ? 1 : 0;
        }
        break;
    case EXCHANGE_AWAIT_SCENE:
        StepAwaitingScene();
        break;
    case EXCHANGE_BOX_VIEW_CLOSED:
        StepBoxViewClosed();
        break;
    case EXCHANGE_CONFIRM_CLOSED:
        // A confirm screen that could not open has left confirmResult at 0, so it goes the same
        // way as a no: cue 11 and back to the chooser.
        AwaitScene(gExchange.confirmResult != 0 ? 21 : 11);
        break;
    case EXCHANGE_SAVE_NO_ROOM:
        StepSaveNoRoom();
        break;
    case EXCHANGE_SAVE_CLOSED:
        if (gExchange.saveChoice == EXCHANGE_SAVE_AGAIN) {
            OpenChooser();
        } else {
            // The partner's port is released on leaving. Going round again keeps it for the
            // chooser.
            Cartlink_ReleasePort(gExchange.sidePorts[1]);
            Exchange_Leave();
        }
        break;
    default:
        // Reached while leaving: 0 ends Exchange_Run once the fade covers the picture.
        return Screen_GetFadeState() == SCREEN_FADE_COVERED ? 0 : 1;
    }
    return 1;
}

void Exchange_OpenSide(void) {
    const std::uint8_t side = gExchange.currentSide;
    const std::uint8_t partner = gExchange.sidePorts[1];
    // The partner's data is loaded when side 1 opens, and again only if another port has been
    // chosen since. Side 0 loads nothing here.
    if (side == 1 && static_cast<std::int8_t>(partner) != gExchange.loadedPartner) {
        // The previous partner's region is released before the new one is pushed, so no more than
        // one is held at a time.
        if (gExchange.loadedPartner != -1)
            Heap_PopTag(kPartnerTag);
        Heap_PushTag(kPartnerTag);
        gExchange.loadedPartner = static_cast<std::int8_t>(partner);
        Cartlink_LoadPartsScanSpecies(partner);
    }
    Exchange_OpenBoxView(side, gExchange.sidePorts[side & 1]);
}

uint8_t Exchange_GetSidePort(int32_t side) {
    return gExchange.sidePorts[side & 1];
}

// Points into the side's own list, so a write through it changes what is later saved to the
// cartridge. The remainders keep both indexes inside their arrays, and box 0 is the party.
MonRecord* Exchange_GetPickedRecord(int32_t side) {
    ExchangeSide& s = gExchangeSides[side & 1];
    return &s.boxes[s.pickedBox % EXCHANGE_BOX_SLOTS].mons[s.pickedIndex % EXCHANGE_BOX_CAPACITY];
}

void Exchange_ResetForTests(void) {
    gExchange = ExchangeFlow{};
    for (ExchangeSide& side : gExchangeSides)
        side = ExchangeSide{};
    for (ExchangePortInfo& info : gExchangePorts)
        info = ExchangePortInfo{};
    for (ImageRecord*& image : gExchangeImages)
        image = nullptr;
    Exchange_CrossGeneration = 0;
    gExchangeScene = ExchangeScene{};
    for (ExchangeCarrier& c : gExchangeCarriers)
        c = ExchangeCarrier{};
    for (ExchangeIconFlight& f : gExchangeFlights)
        f = ExchangeIconFlight{};
    gExchangeSceneData = ExchangeSceneData{};
    gExchangeChooser = ExchangeChooserState{};
    for (ExchangeCartFigure& f : gExchangeFigures)
        f = ExchangeCartFigure{};
    gExchangeChooserData = ExchangeChooserData{};
    // These two pointers are cleared without freeing what they point to, so open screens should be
    // closed first.
    gExchangeBoxView = nullptr;
    gExchangeConfirm = nullptr;
    gExchangeArrival = ExchangeArrival{};
    Exchange_ResetSetAsideForTests();
}

} // extern "C"
