#pragma once

/* The model and animation viewer, overlay "fragment69": one species' model turning in a 3D view
 * with its 40 x 40 picture, its animations and texture animations (also frame by frame), a survey
 * of the memory every model and animation needs, colour variations and the rare-colour palette,
 * the colour range of a species, two placement values of the later species, and the edited tables
 * written back to the cartridge image. Labels in English and Japanese. Game main thread only. */

#include "game/graphics/ModelLoader.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/Text.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MODEL_VIEWER_NAME "fragment69"
#define MODEL_VIEWER_CONSOLE_BASE 0x8F100000u
#define MODEL_VIEWER_ROM_START 0x358830u
#define MODEL_VIEWER_ROM_END 0x35DD90u

#define MODEL_VIEWER_PAGES 12
#define MODEL_VIEWER_LAST_SPECIES 280
#define MODEL_VIEWER_START_SPECIES 151
#define MODEL_VIEWER_PICTURES 279
#define MODEL_VIEWER_PICTURE_BYTES 3200
#define MODEL_VIEWER_XZ_FIRST 152
#define MODEL_VIEWER_XZ_ENTRIES 129
#define MODEL_VIEWER_HUE_LIMIT 11520
#define MODEL_VIEWER_HUE_STEP 64
#define MODEL_VIEWER_SHADE_LIMIT 8
#define MODEL_VIEWER_PITCH_LIMIT 0x3F00
/* The sum of model and animation bytes from which the sum line warns. */
#define MODEL_VIEWER_SUM_WARNING 155649
#define MODEL_VIEWER_LIST_ROWS 10
#define MODEL_VIEWER_LIST_LAST_FIRST 271
#define MODEL_VIEWER_INLINE_SLOTS 16

enum {
    MODEL_VIEWER_FADING_IN = 0,
    MODEL_VIEWER_BROWSING = 1,
    MODEL_VIEWER_LIST = 3,
    MODEL_VIEWER_SAVE_QUESTION = 4,
    MODEL_VIEWER_SURVEY = 5,
    MODEL_VIEWER_FADING_OUT = 6,
    MODEL_VIEWER_QUIT_QUESTION = 7,
    MODEL_VIEWER_DONE = 8,
};

/* Popup states. */
enum {
    VIEWER_POPUP_CLOSED = 0,
    VIEWER_POPUP_OPENING = 1,
    VIEWER_POPUP_OPEN = 2,
    VIEWER_POPUP_CHOSEN = 3,
    VIEWER_POPUP_CANCELLED = 4,
    VIEWER_POPUP_CLOSING = 5,
    VIEWER_POPUP_SHUT = 6,
};

enum {
    MODEL_VIEWER_POPUP_LIST = 0,
    MODEL_VIEWER_POPUP_SAVE = 1,
    MODEL_VIEWER_POPUP_QUIT = 2,
    MODEL_VIEWER_POPUPS = 3,
};

typedef struct ViewerPopup {
    int16_t state;
    /* 0..8 */
    int16_t grow;
    int16_t cursor;
} ViewerPopup;

typedef struct ViewerPopupBox {
    int16_t x, y, width, height, items;
} ViewerPopupBox;

/* 8 bytes an entry in the cartridge image. */
typedef struct SpeciesXzEntry {
    uint16_t species;
    uint16_t unused;
    int16_t x;
    int16_t z;
} SpeciesXzEntry;

typedef struct ModelViewerSurvey {
    int32_t modelSpecies, modelBytes;
    int32_t animSpecies, animBytes;
    int32_t sumSpecies, sumBytes;
    /* The species being measured: its model bytes, its largest animation, the animation next. */
    int32_t measuredModel;
    int32_t measuredAnim;
    int32_t nextAnim;
} ModelViewerSurvey;

typedef struct ModelViewerState {
    int32_t page;
    int32_t infoShown;
    int32_t species;
    float zoom;
    int16_t pitch;
    int16_t yaw;
    /* Low 16 bits a signed hue in 1/64 units, bits 16..23 a signed S, 24..31 a signed L. */
    int32_t colourEdit;
    int32_t colourLoaded;
    int32_t variant;
    int32_t animIndex;
    /* -1: none. */
    int32_t playingAnim;
    /* 0 once, 1 repeat, 2 alternate with animation 0. */
    int32_t playMode;
    int32_t texAnimIndex;
    int32_t playingTexAnim;
    /* -1 off, 0 holding, 1 one step pending. */
    int32_t frameStep;
    /* 0 X, 1 Z. */
    int32_t xzSelect;
    int32_t listMode;
    int32_t listFirst;
    int32_t listCursor;
    uint8_t freeBytes[3];
    /* Written into bit 6 of the model node's byte each frame; Z toggles it. */
    uint8_t nodeFlag;
    ModelViewerSurvey survey;
    int32_t loopState;
    ViewerPopup popups[MODEL_VIEWER_POPUPS];
    ModelLoader* loader;
    SceneNode* tree;
    SceneCamera* camera;
    SceneObject* object;
    /* The node the model registers for its placement values (fields at 26 and 28), or null. */
    uint8_t* adjustable;
    uint16_t* pictures;
    /* A test loader's request not yet taken. */
    uint8_t fakePending;
    SpeciesXzEntry xzTable[MODEL_VIEWER_XZ_ENTRIES];
    InlineImageSlot inlineSlots[MODEL_VIEWER_INLINE_SLOTS];
} ModelViewerState;

extern ModelViewerState gModelViewer;

/* Overlay data, filled from the cartridge image when the data images are lifted (zeros or null
 * until then): the geo list of the scene (a console address), the popups' boxes, and the texts of
 * both languages ([0] English, [1] Japanese). */
extern uint32_t gModelViewerGeoList;
extern ViewerPopupBox gModelViewerPopupBoxes[MODEL_VIEWER_POPUPS];
typedef struct ModelViewerTexts {
    const char* pageTitles[MODEL_VIEWER_PAGES];
    const char* listTitle;
    /* One integer and one text. */
    const char* listFormat;
    const char* listHelp;
    const char* saveRows[2];
    const char* quitRows[2];
    /* Page 0: one integer and one text; page 1: two integers. */
    const char* page0Format;
    const char* page1Format;
    const char* page1Help[3];
    const char* page1FlagLine;
    const char* page1With;
    const char* rareColour;
} ModelViewerTexts;
extern ModelViewerTexts gModelViewerTexts[2];

/* The cartridge-image writer: Dma_WriteRom, or a test's recorder. */
typedef int32_t (*ModelViewerRomWriter)(const void* source, uint32_t romStart, uint32_t romEnd);
/* Tests only: null puts Dma_WriteRom back. */
void ModelViewer_SetRomWriterForTests(ModelViewerRomWriter writer);
/* Into the cartridge image through the writer. */
int32_t ModelViewer_WriteRom(const void* source, uint32_t romStart, uint32_t romEnd);

/* What the viewer asks of the model loader, for tests: each request is answered at once, with the
 * sizes and animation counts the test gives. */
typedef struct ModelViewerLoaderFake {
    void (*request)(int32_t species, int32_t colour, int32_t shiny);
    int32_t (*modelBytes)(int32_t species);
    int32_t (*animCount)(int32_t species);
    int32_t (*animBytes)(int32_t species, int32_t animation);
} ModelViewerLoaderFake;
/* Tests only: null puts the model loader back. */
void ModelViewer_SetLoaderForTests(const ModelViewerLoaderFake* fake);

/* The model's animation count and the loader's model and current animation bytes. */
int32_t ModelViewer_AnimCount(const ModelViewerState* state);
int32_t ModelViewer_ModelBytes(const ModelViewerState* state);
int32_t ModelViewer_AnimBytes(const ModelViewerState* state, int32_t animation);

/* Both arguments are ignored; 0. */
uint32_t ModelViewer_Main(uint32_t argument, void* pointer);
void ModelViewer_Setup(ModelViewerState* state);
void ModelViewer_UpdateCamera(ModelViewerState* state);
int32_t ModelViewer_ModelCallback(int32_t event, SceneNode* node);
int32_t ModelViewer_Light0Callback(int32_t event, SceneNode* node);
int32_t ModelViewer_Light1Callback(int32_t event, SceneNode* node);
/* Draws a TEX tag's image at half size, 6 pixels lower. */
void ModelViewer_DrawIcon(InlineImageSlot* slot, InlineImagePlacement* placement);
void ModelViewer_Run(ModelViewerState* state);
/* 1 when a model arrived and was attached. */
int32_t ModelViewer_PollModel(ModelViewerState* state, int32_t wait, int32_t reset);
int32_t ModelViewer_Step(ModelViewerState* state, int32_t loopState);
/* Controller 1's pressed-or-repeated and newly pressed buttons and the held ones; 3 for A with Z
 * held, 2 for A, 1 for B, else 0. */
int32_t ModelViewer_HandlePage(ModelViewerState* state, uint16_t pressed, uint16_t repeated, uint16_t held);
void ModelViewer_SpeciesListInput(ModelViewerState* state, uint16_t pressed, uint16_t repeated);
/* 1 when the survey is finished. */
int32_t ModelViewer_SurveyStep(ModelViewerState* state);
void ModelViewer_StepPopups(ModelViewerState* state, uint16_t pressed, uint16_t repeated);
void ModelViewer_OpenPopup(ModelViewerState* state, int32_t popup, int32_t cursor);
/* Asks the loader for the species with the colour value and shiny flag. */
int32_t ModelViewer_RequestSpecies(ModelViewerState* state, int32_t colour, int32_t shiny);
void ModelViewer_DrawFrame(ModelViewerState* state);
void ModelViewer_DrawInfo(const ModelViewerState* state);
/* The hue of the colour edit value as shown: -180..180. */
int32_t ModelViewer_ShownHue(int32_t colourEdit);
/* The sum line of the info panel for these byte counts into the buffer; 1 when it warns (red). */
int32_t ModelViewer_FormatSumLine(char* buffer, int32_t size, int32_t modelBytes, int32_t animBytes,
                                  int32_t capacity);

extern const FragmentRegistryEntry gModelViewerFragment;

#ifdef __cplusplus
}
#endif
