#pragma once

/* The cup ceremony (sequence mode 1): the win recorded in the save, the six monsters of the winning
 * team shown one after another on the cup's stage with their names as animated titles, then the
 * trophy falling and spinning onto the stage while three banner rows slide in and sparkles flicker
 * around it; A, B or Start leaves once everything has settled. The stage and sparkles, and the
 * banners and titles, are its two parts drawn on the 320 x 240 screen. */

#include "game/core/GameMath.h"
#include "game/core/MatchSession.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneGraph.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SEQ_CEREMONY_ROWS 10
#define SEQ_CEREMONY_MONSTERS 6
#define SEQ_STAGE_COLOUR_ROWS 30
#define SEQ_SPARKLES 40
#define SEQ_BANNER_PIECES 14

/* Image offsets of the ceremony's untyped data. */
#define SEQ_STAGE_GEO_LAYOUT 0x12228u
#define SEQ_TITLE_LIST_OUTLINE 0x124D0u
#define SEQ_TITLE_LIST_FACE 0x124A0u
/* The per-species placement records in the ROM. */
#define SEQ_PLACEMENT_ROM (0x49B780u + 0x22B0u)

enum {
    SEQ_CEREMONY_SHOW = 0,
    SEQ_CEREMONY_SWITCH = 1,
    SEQ_CEREMONY_FADE_IN = 2,
    SEQ_CEREMONY_TROPHY = 7,
    SEQ_CEREMONY_SLIDE = 8,
    SEQ_CEREMONY_COLOURS = 9,
    SEQ_CEREMONY_SETTLED = 10,
};

typedef struct SeqCeremonyRow {
    float cameraLift;
    float trophyStart;
    uint32_t trophyModel;
    uint8_t middleVisible;
    uint8_t topImage, middleImage, titleImage;
    int8_t bottomDirection;
    uint8_t unused[3];
} SeqCeremonyRow;

typedef struct SeqMonsterCamera {
    int16_t startPitch, startYaw;
    float startDistance;
    int16_t endPitch, endYaw;
    float endDistance;
    float fov;
    float zoomTarget;
    float zoomStep;
} SeqMonsterCamera;

typedef struct SeqSparkle {
    Vec3f position;
    float size;
    uint16_t targetSpin, spin, flip, rollSpeed, roll;
    uint8_t tint;
} SeqSparkle;

typedef struct SeqBannerPiece {
    uint16_t prim[3];
    uint16_t env[3];
    float x;
    float acceleration;
    float velocity;
    uint8_t flags; /* bit 0 visible, bit 1 toggled on each colour arrival */
    uint8_t alpha;
} SeqBannerPiece;

typedef struct SeqNameTitle {
    uint8_t phase; /* 0 off, 1 running, 2 held */
    uint8_t k;
    float offset1, offset2;
    float t1[3], t2[4], t3[3], t4[4], t5[4], t6[3], t7[4];
} SeqNameTitle;

typedef struct SeqCeremony {
    const CreditsRecord* record;
    SceneObject monster;
    ModelLoader* loader;
    SceneObject trophy;
    SceneNode* stageRoot;
    SceneCamera* camera;
    uint16_t state;
    uint8_t timer;
    uint8_t count;
    int16_t species;
    int16_t turns;
    float fallSpeed;
    float zoom;
    float distanceScale;
    float fov, targetFov;
    Vec3f lookAt;
    Vec3f eye, target;
    uint16_t trophyPitch, trophyYaw;
    int32_t number;
    /* The placement record of the monster shown, in host order. */
    uint32_t placement[12];
} SeqCeremony;

/* The overlay's data. */
extern SeqCeremonyRow gSeqCeremonyRows[SEQ_CEREMONY_ROWS];
/* The row variable, whose initial value stays for a kind and level outside the table. */
extern int16_t gSeqCeremonyRowIndex;
extern SeqMonsterCamera gSeqMonsterCameras[SEQ_CEREMONY_MONSTERS + 1];
extern float gSeqTrophyViewTarget[3];
extern double gSeqCameraFollowFloor;
extern uint8_t gSeqStageColours[SEQ_STAGE_COLOUR_ROWS][12];
extern GfxVertex gSeqSparkleQuad[4];
extern double gSeqSparkleDivisor;
extern float gSeqSparkleSizeStep, gSeqSparkleSizeBase;
extern int32_t gSeqBannerTopImages[4], gSeqBannerMiddleImages[4], gSeqBannerTitleImages[4];
extern uint8_t gSeqBannerTrailAlphas[4];
extern float gSeqBannerTrailAccels[4];
extern float gSeqTitleKeys1[3][3], gSeqTitleKeys2[2][4], gSeqTitleKeys3[3][3], gSeqTitleKeys4[4][4];
extern float gSeqTitleKeys5[4][4], gSeqTitleKeys6[3][3], gSeqTitleKeys7[2][4];
extern char gSeqTitleFormats[6][4];
extern char gSeqNumberFormat[4];

/* Working state. */
extern SeqCeremony gSeqCeremony;
extern SeqSparkle gSeqSparkles[SEQ_SPARKLES];
extern SeqBannerPiece gSeqBanners[SEQ_BANNER_PIECES];
extern SeqNameTitle gSeqNameTitle;
/* The stage's state: its entry, the stage code's background colour, the light fades, the blend
 * colour (r, g, b, factor) and the stage scale. */
extern uint16_t gSeqStageEntry;
extern uint32_t gSeqStageBackground;
extern uint8_t gSeqStageFades[3][3];
extern uint8_t gSeqStageBlend[4];
extern float gSeqStageScale;

/* ---- The ceremony ------------------------------------------------------------------------------- */

/* The row of the record's kind and level, or -1 (the row variable then keeps its value). */
int32_t SeqCeremony_RowOf(const CreditsRecord* record);
/* The current row (row 0 for a variable outside the table). */
const SeqCeremonyRow* SeqCeremony_Row(void);
/* Records the win in the player entry, seals and writes the save. */
void SeqCeremony_UpdateSave(SeqCeremony* c);
/* The win of the record (none for null) in the save without the ceremony: bank 3 loaded and
 * SeqCeremony_UpdateSave, or "[sequence] no room to read the save: this win is not saved" and the
 * player told through the save-failure notice. */
void SeqCeremony_SaveWithoutScene(const CreditsRecord* record);
void SeqCeremony_Step(SeqCeremony* c);
void SeqCeremony_StepTrophy(SeqCeremony* c);
void SeqCeremony_FollowTrophy(SeqCeremony* c);
void SeqCeremony_SetUpMonsterCamera(SeqCeremony* c, int32_t n);
void SeqCeremony_StepMonsterCamera(SeqCeremony* c);

/* ---- Stage and sparkles ------------------------------------------------------------------------- */

void SeqStage_Setup(uint16_t entry, Arena* arena, const uint8_t* blob);
void SeqStage_ClearBackground(void);
void SeqStage_DrawFrame(void);
void SeqSparkles_Respawn(SeqSparkle* s, const Vec3f* point);
void SeqSparkles_Init(const Vec3f* point);
void SeqSparkles_Step(const Vec3f* point);
void SeqSparkles_Draw(void);
int32_t SeqStage_Light1(int32_t event, SceneNode* node);
int32_t SeqStage_Light2(int32_t event, SceneNode* node);
int32_t SeqStage_Ambient(int32_t event, SceneNode* node);
int32_t SeqStage_GreyLight(int32_t event, SceneNode* node);
int32_t SeqStage_TrophyLight(int32_t event, SceneNode* node);
int32_t SeqStage_Switch(int32_t event, SceneNode* node);
extern const CodeAddressEntry gSeqStageCodeAddresses[];
extern const uint32_t gSeqStageCodeAddressCount;

/* ---- Banners and titles ------------------------------------------------------------------------- */

void SeqBanners_Reset(void);
void SeqBanners_StepSlide(SeqCeremony* c);
void SeqBanners_StepColours(SeqCeremony* c);
void SeqBanners_StepPulse(void);
void SeqBanners_Draw(void);
void SeqNumberBanner_Draw(void);
void SeqNameTitle_Step(void);
void SeqNameTitle_Draw(int32_t species);

#ifdef __cplusplus
}
#endif
