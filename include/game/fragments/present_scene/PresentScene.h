#pragma once

/* The present scene, overlay "fragment58": the reward that closes the special battle mode. A light
 * streaks in and bursts, a present box opens, a creature (species 83 after the first round, 207
 * after the second) appears in a flash, says its announcer line and plays its special motion among
 * sparkles, and three messages are stepped through with A. At its end the present is recorded in
 * the save. Built like the move lesson scene, whose window, sparkles, light menu and orbit camera
 * it shares. Game thread only.
 *
 *   1. placement and the records
 *   2. the overlay's data
 *   3. the scene while it runs
 *   4. entry, steps and drawing
 *   5. tests only */

#include "game/fragments/minigame_library/MgBackdrop.h"
#include "game/fragments/minigame_library/MgEffects.h"
#include "game/fragments/move_lesson/MoveLesson.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 1. Placement and the records ------------------------------------------------------------- */

#define PRESENT_NAME "fragment58"
#define PRESENT_ROM_START 0x2C8410u

/* The state block (164 bytes), copied from the overlay's initial image at state 1. */
typedef struct PresentState {
    int32_t state;
    int32_t nextState;
    /* 0..2. */
    int32_t messageIndex;
    int32_t frame;
    int32_t tracksOn;
    int32_t specialAnim;
    int32_t specialTexAnim;
    int32_t paused;
    int32_t lightCursor;
    int32_t selectedLight;
    /* 0, 1, 2. */
    int32_t appearPhase;
    int32_t unused44;
    /* 0 none, 1 round the creature, 2 the closing ones. */
    int32_t sparkleMode;
    int32_t musicTimer;
    int32_t burstFrames;
    int32_t burstAlpha;
    int32_t glowAlpha;
    /* 1: the render target is not cleared, so the burst leaves trails. */
    int32_t keepPicture;
    /* 0..6. */
    int32_t scriptStep;
    Vec3f anchor;
    float relativeEyeY;
    float relativeEyeZ;
    Vec3f lookAt;
    float nearZ;
    float farZ;
    LessonLight lights[2];
    uint8_t ambient[4];
    uint8_t unused160[4];
} PresentState;

/* The message window with its text's fade (60 bytes): text fade state -1 fading out, 2 waiting, 1
 * fading in, 0 shown. */
typedef struct PresentWindow {
    int32_t centreX;
    int32_t centreY;
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
    int32_t open;
    int32_t grow;
    int32_t shown;
    int32_t duration;
    int32_t counting;
    int32_t textAlpha;
    int32_t textPrimaryAlpha;
    int32_t textFade;
    float scale;
} PresentWindow;

/* ---- 2. The overlay's data -------------------------------------------------------------------- */

/* Filled from the cartridge image when the data images are lifted (zeros until then; tests set
 * their own): the box's camera track and its keys, the message numbers of group 20 and the window's
 * top per message, the window template, the burst table (x of the four pieces, y, x mirror factors,
 * y mirror factors), the console address of the scene graph's geo list (0: no data, the scene is
 * skipped), the flash's scale limit, the creature's colour value and the state block's image. */
#define PRESENT_KEYS 636
#define PRESENT_MESSAGES 5
#define PRESENT_STEPS 3
extern LessonCameraTrack gPresentTrack;
extern int16_t gPresentKeys[PRESENT_KEYS];
extern int32_t gPresentMessages[PRESENT_MESSAGES];
extern int32_t gPresentMessageTops[PRESENT_STEPS];
extern PresentWindow gPresentWindowTemplate;
extern int32_t gPresentBurstTable[16];
extern uint32_t gPresentGeoList;
extern float gPresentFlashScaleLimit;
extern int32_t gPresentHue;
extern PresentState gPresentStateImage;

/* ---- 3. The scene while it runs --------------------------------------------------------------- */

#define PRESENT_BOX_MODEL 222
#define PRESENT_BURST_CENTRE 67

typedef struct PresentBurstPiece {
    int32_t x;
    int32_t y;
} PresentBurstPiece;

typedef struct PresentScene {
    int32_t halfSecond;
    /* 1.0 at 60 frames a second, 1.2 at 50. */
    float speed;
    int16_t roundFlag;
    int32_t species;
    PresentState s;
    PresentWindow window;
    SceneNode* root;
    SceneCamera* camera;
    SceneObject monster;
    SceneObject box;
    SceneObject flash;
    SceneNode* boxModel;
    SceneNode* flashModel;
    /* 1 while the flash is shown. */
    int32_t flashShown;
    SceneNode groups[2];
    MgFxPool sparkles;
    MgFxPool closingSparkles;
    ModelLoader* loader;
    AssetArchive* speciesArchive;
    MgBackdrop backdrop;
    uint16_t orbitYaw;
    uint16_t orbitPitch;
    PresentBurstPiece burst[4];
    float mirrors[2][4];
    /* Frames since piece 0 arrived (0 before); 1 while the glow rises. */
    int32_t arrivedFrames;
    int32_t glowRising;
    int32_t textCounter;
    int32_t markCounter;
    int32_t blink;
    /* 1 once the creature's steps have set the first message: A before it is not taken. */
    int32_t messageSet;
} PresentScene;

extern PresentScene gPresent;

/* ---- 4. Entry, steps and drawing -------------------------------------------------------------- */

/* The entry: the argument is not read, the pointer names the round flag (16 bits: 0 the first
 * round, else the second); 0. */
uint32_t Present_Main(uint32_t argument, void* roundFlag);
extern const FragmentRegistryEntry gPresentFragment;
extern CodeAddressEntry gPresentCodeAddresses[3];
void Present_Setup(void);
void Present_Run(void);
int32_t Present_Step(int32_t state);
void Present_Draw(void);
void Present_UpdateScene(void);
void Present_ShowMonster(void);
void Present_StepMonster(void);
/* Message i (0..2) set: its text fades in, the window opens when its number is 4. */
void Present_SetMessage(int32_t i);
void Present_NextMessage(void);
void Present_DrawBurst(void);
void Present_DrawMessage(void);
void Present_DrawWindow(void);
void Present_SpawnSparkles(int32_t mode);
void Present_DrawPauseMenu(void);
void Present_EditLights(void);
int32_t Present_CameraCallback(int32_t event, SceneNode* node);
int32_t Present_Light0Callback(int32_t event, SceneNode* node);
int32_t Present_Light1Callback(int32_t event, SceneNode* node);
/* The present in the save: the round's player entry, after the first round an unlock bit, and
 * every bank written. */
void Present_Record(int16_t roundFlag);
/* The present won, recorded with the heap as the caller has it (the scene's room given back):
 * bank 3 loaded, the round's progress pair set and Present_Record; 1 then. 0 when the save cannot be
 * loaded: "[present] the save could not be loaded; the present is not recorded" and the player is
 * told through the save-failure notice. */
int32_t Present_RecordWon(int16_t roundFlag);

/* ---- 5. Tests only ---------------------------------------------------------------------------- */

void Present_ResetForTests(void);

#ifdef __cplusplus
}

static_assert(sizeof(PresentState) == 164 && offsetof(PresentState, anchor) == 76 &&
                  offsetof(PresentState, lights) == 116,
              "the present scene's state block");
static_assert(sizeof(PresentWindow) == 60 && offsetof(PresentWindow, scale) == 56, "the present window");
#endif
