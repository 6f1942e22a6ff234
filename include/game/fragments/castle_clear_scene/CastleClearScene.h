#pragma once

/* The cleared-castle scene, overlay "fragment1": the gate pieces sliding and dropping into place
 * and, in the long form, the logo assembled from two halves, its zoom, fireworks, a model and three
 * lines of text paged with A. Game thread only. */

#include "game/fragments/minigame_library/MgBackdrop.h"
#include "game/fragments/minigame_library/MgEffects.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneGraph.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CASTLE_SCENE_NAME "fragment1"
#define CASTLE_SCENE_CONSOLE_BASE 0x83500000u
#define CASTLE_SCENE_ROM_START 0xA8A80u
#define CASTLE_SCENE_ROM_END 0xAD260u

enum {
    CASTLE_SCENE_START = 0,
    CASTLE_SCENE_LONG_FORM = 1,
    CASTLE_SCENE_GATE = 2,
    CASTLE_SCENE_FADE_OUT = 3,
    CASTLE_SCENE_CLOSING = 4,
    CASTLE_SCENE_DONE = 5,
};

typedef struct CastleSceneArgs {
    int16_t longForm;
    int16_t series;
    int16_t finalPart;
    int16_t unused;
} CastleSceneArgs;

/* Index h of each array belongs to half h; only halves 0 and 1 move. */
typedef struct CastleSceneHalves {
    int32_t x[6];
    int32_t y[6];
    int32_t moving[6];
    int32_t narrow[6];
    int32_t rising[6];
    int32_t startFrame[6];
    int32_t steps[6];
} CastleSceneHalves;

typedef struct CastleSceneState {
    int32_t state;
    int32_t textIndex;
    int32_t showMode;
    int32_t phase;
    int32_t phaseCounter;
    int32_t logoDone;
    int32_t frameCount;
    int32_t revealed;
    int32_t fireworks;
    int32_t textAlpha, textStep;
    int32_t iconAlpha;
    float stampExtra, stampTrail;
    float scale;
    int32_t pieceAX, pieceALag;
    int32_t pieceBY, pieceBLag;
    int32_t pieceCY, pieceCLag;
    float speeds[3];
    float pieceCTargets[2];
    double pieceCAcceleration;
    int32_t endTimer;
    CastleSceneHalves halves;
    int32_t iconFrames[4];
    int32_t iconPosition[2];
} CastleSceneState;

/* What the overlay's data image brings: the first working values, the halves' copy the long form
 * starts from, the two geometry layouts, the camera angle and the stamp's first acceleration. */
typedef struct CastleSceneData {
    CastleSceneState initial;
    CastleSceneHalves halvesCopy;
    uint32_t geoLists[2];
    uint16_t cameraAngle;
    float stampAcceleration;
} CastleSceneData;

extern CastleSceneData gCastleSceneData;
extern CastleSceneState gCastleScene;
extern CastleSceneArgs gCastleSceneArgs;
extern MgFxPool gCastleSceneFlashes;
extern MgBackdrop gCastleSceneBackdrop;
extern SceneObject gCastleSceneObject;
/* The logo's zoom over the whole program run: 1 grow, -1 shrink, 0 rest (never reset). */
extern int32_t gCastleSceneZoom;
extern DisplayCommand* gCastleSceneSpriteList;
/* The second model, attached when the zoom comes to rest. */
extern SceneNode* gCastleSceneModel;
/* The full-screen background, null once the long form shows. */
extern void* gCastleSceneBackground;

uint32_t CastleScene_Main(uint32_t argument, void* args);
/* Resets the working values (and the once-guards) as the overlay's loading does. */
void CastleScene_Load(const CastleSceneArgs* args);
int32_t CastleScene_Step(int32_t state);
void CastleScene_Draw(void);
/* The logo halves' movement, the zoom and the text of one frame, as the draw runs them. */
void CastleScene_MoveHalves(void);
void CastleScene_StepZoom(void);
void CastleScene_StepText(void);
void CastleScene_SpawnFireworks(void);
void CastleScene_StepStamp(void);
/* The gate pieces of the current phase, as the frame's draw puts them. */
void CastleScene_DrawGate(void);
/* The long form's logo halves, or once they met the big logo, the fireworks, the line and its icon. */
void CastleScene_DrawLongForm(void);

int32_t CastleScene_SpriteNode(int32_t event, SceneNode* node);
int32_t CastleScene_CameraNode(int32_t event, SceneNode* node);
int32_t CastleScene_TurnFirstNode(int32_t event, SceneNode* node);
int32_t CastleScene_TurnSecondNode(int32_t event, SceneNode* node);

/* The four node callbacks in the order above, by the console addresses the geometry layouts name
 * them with: the addresses come with the data and are bound once it is lifted. */
#define CASTLE_SCENE_CALLBACKS 4
extern uint32_t gCastleSceneCallbackAddresses[CASTLE_SCENE_CALLBACKS];
extern CodeAddressEntry gCastleSceneCodeAddresses[CASTLE_SCENE_CALLBACKS];
void CastleScene_BindCodeAddresses(void);

extern const FragmentRegistryEntry gCastleClearSceneFragment;

#ifdef __cplusplus
}
#endif
