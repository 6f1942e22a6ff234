#pragma once

/* The sequence overlay, "fragment67": five presentation programs run between screens (the
 * opening, the ceremony after a won cup, the ending parade, the special battle's introduction and
 * the progress tier notice), their shared lifecycle, and the small 2D drawing routines they use.
 * Every mode builds its own heap region, screen and scene, runs its own frames, tears it all down
 * again and returns 0. */

#include "game/core/DisplayBuffers.h"
#include "game/graphics/Images.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SEQ_NAME "fragment67"
#define SEQ_CONSOLE_BASE 0x82900000u
#define SEQ_ROM_START 0x33CB00u
#define SEQ_ROM_END 0x357D20u

/* A console address inside the overlay's window from an offset into its data image. */
#define SEQ_ADDRESS(offset) (SEQ_CONSOLE_BASE + (offset))

enum {
    SEQ_MODE_OPENING = 0,
    SEQ_MODE_CEREMONY = 1,
    SEQ_MODE_ENDING = 2,
    SEQ_MODE_INTRO = 3,
    SEQ_MODE_NOTICE = 4,
    SEQ_MODES = 5,
};

/* The overlay's two static 2D set-up lists (image offsets 0x11B00 and 0x11B40). */
#define SEQ_SETUP_LIST_OPENING SEQ_ADDRESS(0x11B00u)
#define SEQ_SETUP_LIST_CEREMONY SEQ_ADDRESS(0x11B40u)

/* The overlay's entry: the mode's run, or nothing for a mode above 4; 0. */
uint32_t Seq_Entry(uint32_t mode, void* argument);
extern const FragmentRegistryEntry gSequenceFragment;

/* The modes' runs; each returns 0. */
int32_t SeqOpening_Run(void);
int32_t SeqCeremony_Run(void* record);
int32_t SeqEnding_Run(void);
int32_t SeqIntro_Run(void);
int32_t SeqNotice_Run(int16_t level);

/* ---- The lifecycle all five modes share --------------------------------------------------------- */

typedef struct SeqModeSetup {
    int32_t tag;
    uint32_t displayListBytes;
    uint8_t resolution, option, framebuffers, depth, level;
    uint16_t assetFlags;
    int32_t fonts;
} SeqModeSetup;

/* The mode's row; null above 4. */
const SeqModeSetup* Seq_ModeSetup(uint32_t mode);
/* Steps 1 to 3: the heap region, the display-list buffers and the screen. Null with a line and the
 * region given back when either finds no room: the mode then returns at once. */
struct GameScreen* Seq_Begin(uint32_t mode);
/* Step 5: segment 1 over the shared 2D file. */
void Seq_LoadSharedSegment(void);
/* Step 9: the screen, the text (not mode 0's), the buffers and assets (mode 1 forgets its assets
 * first) and the heap region. */
void Seq_End(uint32_t mode);

/* ---- Reading the overlay's data ---------------------------------------------------------------- */

/* Fields of a big-endian byte array (a byte-array symbol of the data image or raw ROM). */
uint16_t Seq_Be16(const void* bytes, uint32_t offset);
uint32_t Seq_Be32(const void* bytes, uint32_t offset);
/* The raw ROM bytes of the overlay at the image offset (null outside the segment). */
const uint8_t* Seq_RawData(uint32_t offset, uint32_t length);
/* A big-endian console code address turned into a host function (null when none is known). */
void* Seq_CodeFromWord(const void* bytes, uint32_t offset);

/* An arena over all the free heap (null when there is none), for a tree that is then shrunk to fit. */
struct Arena* Seq_FreeHeapArena(void);
/* The first camera node of a built tree, depth first; null when it has none. */
struct SceneCamera* Seq_FindCamera(struct SceneNode* root);

/* ---- Drawing ----------------------------------------------------------------------------------- */

/* Added to the fraction of the stretched image's texture steps (a variable of the data image). */
extern float gSeqStretchRounding;
/* A call of one of the two static lists (a console address); nothing when it cannot be resolved. */
void SeqGfx_CallSetupList(uint32_t list);
void SeqGfx_SetPrimColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void SeqGfx_SetEnvColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
/* Black (with the coverage bit) over the parts of the outer rectangle outside the inner one. */
void SeqGfx_FillOutside(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ox, int32_t oy, int32_t ow, int32_t oh);
/* The image stretched into the rectangle in strips; the image rows a strip, or 0 when nothing could
 * be drawn (an empty rectangle, no pixels, or an image too wide for one even row a strip). */
int32_t SeqGfx_DrawImageStretched(int32_t x, int32_t y, int32_t w, int32_t h, const ImageRecord* image);
/* Four vertex-coloured corners (top colour on the top two, bottom on the bottom two, both
 * 0xRRGGBB00 words) under an orthographic projection of the render target. */
void SeqGfx_DrawShadedQuad(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t top, uint32_t bottom, uint8_t alpha);
/* The part (x, y, w, h) of a 640 x 480 16-bit picture at the same place on the screen, clipped to
 * the screen, in cells of its 32 x 32 grid. */
void SeqGfx_DrawPictureRegion(const void* picture, int32_t x, int32_t y, int32_t w, int32_t h);

#ifdef __cplusplus
}
#endif
