#pragma once

/* The academy progress flag editor, overlay "fragment75": the academy record of the save as lines
 * of hexadecimal values, the cleared battles, exam classes and story flags set with a cursor and
 * A, the medal byte kept consistent with them, and the record written back when the tool ends.
 * Two animated creatures stand in a 3D view behind the text. Game main thread only. */

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ACADEMY_EDITOR_NAME "fragment75"
#define ACADEMY_EDITOR_CONSOLE_BASE 0x8FA00000u
#define ACADEMY_EDITOR_ROM_START 0x364500u
#define ACADEMY_EDITOR_ROM_END 0x3667F0u
/* The scene layout in the overlay's data image. */
#define ACADEMY_EDITOR_SCENE_LAYOUT (ACADEMY_EDITOR_CONSOLE_BASE + 0x1990u)

#define ACADEMY_EDITOR_LAST_ROW 6
#define ACADEMY_EDITOR_STORY_BYTES 20

enum {
    ACADEMY_EDITOR_FADING_IN = 0,
    ACADEMY_EDITOR_EDITING = 1,
    ACADEMY_EDITOR_FADING_OUT = 2,
    ACADEMY_EDITOR_DONE = 3,
};

struct ModelLoader;
struct SceneNode;
struct SceneCamera;

typedef struct AcademyEditorState {
    int32_t cursor;
    /* Cleared battles of the three sets as bit patterns, in order from bit 0. */
    uint16_t battles[3];
    /* The story flags A, B, C. */
    uint8_t story[3];
    uint8_t medal;
    float zoom;
    int16_t angles[2];
    int32_t frame;
    int32_t loopState;
    /* The drifting picture: each layer's origin in quarter texels. */
    int32_t layerS[2];
    int32_t layerT[2];
    struct ModelLoader* loaders[2];
    struct SceneNode* scene;
    struct SceneCamera* camera;
} AcademyEditorState;

extern AcademyEditorState gAcademyEditor;

/* Overlay data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the two creatures' species, the starting cursor row, the text origin. */
extern int32_t gAcademyEditorSpecies[2];
extern uint16_t gAcademyEditorStartRow;
extern int16_t gAcademyEditorTextX;
extern int16_t gAcademyEditorTextY;

/* Both arguments are ignored; 0. */
uint32_t AcademyEditor_Main(uint32_t argument, void* pointer);
/* The patterns from the scores, the story bits of the save cleared, the class results and the
 * medal byte brought up to date. */
void AcademyEditor_ReadRecord(AcademyEditorState* s);
/* Medal byte = (level & 0xF8) | a bit per column of class results that are all 1. */
void Academy_UpdateMedals(AcademyEditorState* s);
/* Class result 6 + k = 1 when bit k is set in any of the first 20 (k 0) or 11 (k 1, 2) bytes. */
void Academy_UpdateStoryResult(int32_t k);
/* Controller 1's pressed and repeated buttons; 1 when B asks to leave. */
int32_t AcademyEditor_HandleInput(AcademyEditorState* s, uint16_t pressed, uint16_t repeated);
/* The zoom and view angles from the held buttons and the stick, and the camera from them. */
void AcademyEditor_UpdateCamera(AcademyEditorState* s, uint16_t held, float stickX, float stickY);
void AcademyEditor_Draw(AcademyEditorState* s);

extern const FragmentRegistryEntry gAcademyEditorFragment;

#ifdef __cplusplus
}
#endif
