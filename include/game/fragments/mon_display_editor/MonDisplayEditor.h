#pragma once

/* The species display editor, overlay "fragment72": four editors of the per-species placement of
 * the creature models (one of the two big-endian display blocks or the resident table, each shown
 * live in a model view of its own size), and the icon maker, which renders every species' portrait,
 * shrinks it to a 40 x 40 icon and writes it into the cartridge image. Game main thread only. */

#include "game/graphics/ModelLoader.h"
#include "game/graphics/ModelViews.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SPECIES_DISPLAY_EDITOR_NAME "fragment72"
#define SPECIES_DISPLAY_EDITOR_CONSOLE_BASE 0x8F400000u
#define SPECIES_DISPLAY_EDITOR_ROM_START 0x35FC90u
#define SPECIES_DISPLAY_EDITOR_ROM_END 0x362890u

#define SPECIES_EDITOR_CHOICES 5
#define SPECIES_EDITOR_ICON_CHOICE 4
#define SPECIES_EDITOR_ROWS 8
#define SPECIES_EDITOR_FIRST_SPECIES 1
#define SPECIES_EDITOR_LAST_SPECIES 253
#define SPECIES_EDITOR_START_SPECIES 152
#define SPECIES_EDITOR_PORTRAIT_SIDE 160
#define SPECIES_EDITOR_ICON_SIDE 40
#define SPECIES_EDITOR_ICON_BYTES 3200
#define SPECIES_EDITOR_ICON_ASSET 4
#define SPECIES_EDITOR_BLOCK_ASSET 9
#define SPECIES_EDITOR_CLEAR_COLOUR 0x7BDFu

enum {
    SPECIES_EDITOR_FADING_IN = 0,
    SPECIES_EDITOR_MENU = 1,
    SPECIES_EDITOR_EDITING = 2,
    SPECIES_EDITOR_ICONS = 3,
    SPECIES_EDITOR_FADING_OUT = 4,
    SPECIES_EDITOR_DONE = 5,
};

/* The icon maker's batch states. */
enum {
    SPECIES_ICONS_REQUEST = 0,
    SPECIES_ICONS_RENDERING = 1,
    SPECIES_ICONS_STORE = 2,
    SPECIES_ICONS_DONE = 3,
};

typedef struct SpeciesDisplayEditor {
    int16_t choice;
    int16_t iconOption;
    int16_t species;
    /* -1 clears every frame, n > 0 n more frames, 0 not at all. */
    int16_t clearCounter;
    ModelLoader* loader;
    ModelView* view;
    void* viewImage;
    void* blocks[2];
    /* The display block being edited, or null for the resident table. */
    void* table;
    int16_t cursor;
    int16_t rowEnabled[SPECIES_EDITOR_ROWS];
    PortraitSet* portraits;
    uint16_t* icon;
    int16_t batchState;
    int16_t iconIndex;
    int16_t iconCount;
    /* Frames the finished portrait has been idle. */
    int16_t idleFrames;
    int32_t loopState;
} SpeciesDisplayEditor;

extern SpeciesDisplayEditor gSpeciesDisplayEditor;

/* Overlay data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the menu's five messages of group 66, the editors' four name messages, the heap tag of a
 * sub-mode, the menu window's two colours and the icon grid's origin. */
extern uint16_t gSpeciesEditorMenuMessages[SPECIES_EDITOR_CHOICES];
extern uint16_t gSpeciesEditorChoiceNames[SPECIES_EDITOR_CHOICES - 1];
extern int32_t gSpeciesEditorSubModeTag;
extern uint8_t gSpeciesEditorWindowColours[2][3];
extern int16_t gSpeciesEditorIconOrigin[2];

/* The cartridge-image writer: Dma_WriteRom, or a test's recorder. */
typedef int32_t (*SpeciesEditorRomWriter)(const void* source, uint32_t romStart, uint32_t romEnd);
/* Tests only: null puts Dma_WriteRom back. */
void SpeciesDisplayEditor_SetRomWriterForTests(SpeciesEditorRomWriter writer);

/* Both arguments are ignored; 0. */
uint32_t SpeciesDisplayEditor_Main(uint32_t argument, void* pointer);
/* The loop state after one frame's input (controller 1's newly pressed, repeated and held words). */
int32_t SpeciesDisplayEditor_Step(SpeciesDisplayEditor* editor, int32_t state, uint16_t pressed,
                                  uint16_t repeated, uint16_t held);
/* Choice 0..3: its rows, its table, its model view with the species requested. */
void SpeciesDisplayEditor_OpenEditor(SpeciesDisplayEditor* editor, int32_t choice);
/* The cursor and the row's change; A on row 7 writes the table. */
void SpeciesDisplayEditor_EditorInput(SpeciesDisplayEditor* editor, uint16_t pressed, uint16_t repeated,
                                      uint16_t held);
/* The edited table's values on the view's model, and the view drawn. */
void SpeciesDisplayEditor_RefreshView(SpeciesDisplayEditor* editor);
/* The edited table into the cartridge image. */
void SpeciesDisplayEditor_WriteTable(const SpeciesDisplayEditor* editor);

void SpeciesDisplayEditor_OpenIconMaker(SpeciesDisplayEditor* editor);
/* One frame of the batch. */
void SpeciesDisplayEditor_IconStep(SpeciesDisplayEditor* editor);
/* The 160 x 160 5-5-5-1 portrait into the 40 x 40 icon: each pixel the mean of a 4 x 4 block, its
 * alpha bit set when 5 or more of the 16 samples have it. */
void SpeciesDisplayEditor_ShrinkPortrait(const uint16_t* portrait, uint16_t* icon);
uint32_t SpeciesDisplayEditor_IconRomOffset(int32_t index);
/* Where icon index is drawn: 16 columns, the grid starting again after 160 icons. */
void SpeciesDisplayEditor_IconPosition(int32_t index, int32_t* x, int32_t* y);

void SpeciesDisplayEditor_Draw(SpeciesDisplayEditor* editor);

extern const FragmentRegistryEntry gSpeciesDisplayEditorFragment;

#ifdef __cplusplus
}
#endif
