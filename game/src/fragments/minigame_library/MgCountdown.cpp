// The start countdown: its record, the step clock and the results the mini-games react to, the
// card's pop-up, wobble and leaving, and the draw hook of the card model.

#include "game/fragments/minigame_library/MgCountdown.h"

#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/Text.h"

#include "MgDrawWords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Counts down in steps of equal length and shows a card and a text for the last of them.
// MgCount_Init must run first: it points gMgCountState at the one static record and prepares the
// model, the card lists and a pool with a single slot. MgCount_StartAt arms the clock and places
// the card, and each MgCount_Update takes one tick, sets the result to return and then updates the
// pool. The card's animation and both draw functions take the step and its remaining fraction from
// that record.
uint32_t gMgCountGeoList;
int32_t gMgCountStepImages[MG_COUNT_STEPS];
MgCountMotion gMgCountMotion;
char gMgCountNumberFormat[MG_COUNT_FORMAT_CAPACITY];
char gMgCountStartFormat[MG_COUNT_FORMAT_CAPACITY];

MgCountState gMgCountRecord;
MgCountState* gMgCountState;
SceneNode gMgCountGroup;

namespace {

constexpr std::int32_t kNumberCard = 0;
constexpr std::int32_t kStartWordCard = 3;
// The steps whose picture shows: the three numbers and the start word.
constexpr std::int32_t kLastShownStep = 3;

// Degrees to a sine-table angle, rounded half away from zero and wrapped to a turn.
std::uint16_t Angle(float degrees, float factor) {
    // Goes through a wide integer because a float beyond 16 bits may not be converted directly;
    // the narrowing then drops whole turns, so 65636 becomes 100.
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(std::llround(degrees * factor)));
}

} // namespace

extern "C" {

void MgCount_Init(void) {
    MgCountState* c = &gMgCountRecord;
    gMgCountState = c;
    c->framesPerStep = 20;
    c->ticks = 100;
    c->flags = 0;
    c->state = 0;
    // Cleared before the attempt, so that a failed arena leaves a null model rather than one from
    // an earlier run.
    c->model = nullptr;
    // The arena takes all the free heap because the model's size is not known beforehand.
    // Shrinking it before the images are loaded gives the rest back.
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        c->model = Geo_Build(arena, gMgCountGeoList);
        Arena_ShrinkToFit(arena);
    }
    Image_LoadGroup(MG_COUNT_IMAGE_GROUP);
    c->cards[0] = MgSprite_BuildDisplayList(Image_Get(MG_COUNT_IMAGE_GROUP, kNumberCard), MG_SPRITE_SEGMENT_TEXTURE);
    c->cards[1] =
        MgSprite_BuildDisplayList(Image_Get(MG_COUNT_IMAGE_GROUP, kStartWordCard), MG_SPRITE_SEGMENT_TEXTURE);
    SceneGroup_Create(nullptr, &gMgCountGroup);
    MgObj_InitPoolFrom(&gMgCountGroup, &c->pool, &c->slot, 1);
}

// A change during a count regroups the ticks left: 60 ticks are step 3 at 20 frames, but step 2 at
// 30.
void MgCount_SetStepFrames(int32_t n) {
    // The step clock divides by it.
    gMgCountState->framesPerStep = std::max(n, 1);
}

void MgCount_StartAt(float x, float y) {
    MgCountState* c = gMgCountState;
    c->ticks = MG_COUNT_STEPS * c->framesPerStep;
    c->flags = MG_COUNT_FLAG_RUNNING;
    c->state = 0;
    c->step = MG_COUNT_STEPS;
    c->fraction = 0.0f;
    // The pool has one slot, so a card left from an earlier count must go before a new one can be
    // had.
    MgObj_Free(&c->pool, &c->slot);
    MgObj* card = MgObj_Alloc(&c->pool, MgCount_AnimateCard);
    // The clock is already armed here, so the count runs on without its card.
    if (card == nullptr) {
        return;
    }
    SceneObject* node = &card->node;
    SceneNode_SetCallback(&node->node, 0, Game::PointerWord(card));
    MgObj_SetModel(node, c->model);
    node->position.x = x;
    node->position.y = y;
    // Zero width and height keep the card unseen until its first animation.
    node->scale = Vec3f{0.0f, 0.0f, 1.0f};
}

void MgCount_Start(void) {
    MgCount_StartAt(0.0f, 0.0f);
}

// Before a start it reports MG_COUNT_RUNNING, and once finished it reports MG_COUNT_FINISHED on
// each call until the count is started again.
int32_t MgCount_Update(void) {
    MgCountState* c = gMgCountState;
    c->state = MG_COUNT_RUNNING;
    if ((c->flags & MG_COUNT_FLAG_FINISHED) != 0) {
        c->state = MG_COUNT_FINISHED;
    } else if ((c->flags & MG_COUNT_FLAG_RUNNING) != 0) {
        c->ticks -= 1;
        const std::int32_t n = c->framesPerStep;
        c->step = c->ticks / n;
        // The share of the step still to come: at 20 frames it falls from 0.95 to 0.
        c->fraction = static_cast<float>(c->ticks % n) / static_cast<float>(n);
        // A multiple of the step length is the last tick of a step. At 20 frames, ticks 60 ends
        // step 3 and reports MG_COUNT_STEP, ticks 20 ends step 1 and reports MG_COUNT_LAST_STEP,
        // just before the start word, and ticks 0 finishes the count.
        if (c->ticks % n == 0) {
            if (c->step == 1) {
                c->state = MG_COUNT_LAST_STEP;
            } else if (c->step == 0) {
                c->state = MG_COUNT_FINISHED;
                c->flags |= MG_COUNT_FLAG_FINISHED;
                // A card that is gone already stays a free slot.
                if ((c->slot.flags & MG_OBJ_ACTIVE) != 0) {
                    c->slot.flags |= MG_OBJ_LEAVING;
                }
            } else {
                c->state = MG_COUNT_STEP;
            }
        }
    }
    // Runs after the clock so that the card moves by this tick's fraction, and also after the
    // finish so that a leaving card can complete its exit.
    MgObj_UpdateAll(&c->pool);
    return c->state;
}

int32_t MgCount_GetState(void) {
    return gMgCountState->state;
}

void MgCount_AnimateCard(void) {
    MgObj* card = MgCurrentObj;
    SceneObject* node = &card->node;
    const MgCountMotion& m = gMgCountMotion;
    // A leaving card has its width multiplied and its height stepped until it is narrower than
    // vanishingWidth. The return keeps the pop-up below from overwriting that scale.
    if ((card->flags & MG_OBJ_LEAVING) != 0) {
        node->scale.x *= 1.0f + m.widthFactor;
        node->scale.y += m.heightStep;
        if (m.vanishingWidth > node->scale.x) {
            MgObj_Free(MgCurrentPool, card);
        }
        return;
    }
    const float p = 1.0f - gMgCountState->fraction;
    // 560 * p passes 90 degrees at p = 0.16, so at 20 frames the card is at full size from the
    // fourth tick.
    const float rise = Math_SinS(Angle(std::min(90.0f, 560.0f * p), m.angleFactors[0]));
    // Falls from 1 to 0 over the step, so the wobble has died out and both scales rest at 2 when
    // it ends. Width follows the sine and height the cosine, which makes one swing while the other
    // passes its middle.
    const float damping = 1.0f - Math_SinS(Angle(90.0f * p, m.angleFactors[1]));
    const std::uint16_t wobble = Angle(1080.0f * p, m.angleFactors[2]);
    node->scale.x = 2.0f * (rise + m.wobbleAmplitude * rise * Math_SinS(wobble) * damping);
    node->scale.y = 2.0f * (rise + m.wobbleAmplitude * rise * Math_CosS(wobble) * damping);
}

int32_t MgCount_DrawCard(int32_t event, SceneNode* /*node*/) {
    const MgCountState* c = gMgCountState;
    // The step's range check also guards the index into gMgCountStepImages.
    if (event != 5 || c == nullptr || c->step > kLastShownStep || c->step < 0) {
        return 0;
    }
    const DisplayCommand* card = c->step == 0 ? c->cards[1] : c->cards[0];
    const ImageRecord* image = Image_Get(MG_COUNT_IMAGE_GROUP, gMgCountStepImages[c->step]);
    if (card != nullptr && image != nullptr) {
        Game::Put(Game::kPipeSync, 0);
        Game::Put(MgDraw::kSetPrimColor, Game::Rgba(255, 150, 240, 255));
        Game::Put(MgDraw::kSetEnvColor, Game::Rgba(30, 0, 25, 255));
        Game::Put(MgDraw::kSetCombine | 0x30FFFFu, 0x5FFEF238u);
        // The card list reaches its texture through this segment, so it must be set before the
        // call; that lets one list serve all three number pictures.
        Game::Put(MgDraw::kSegment15, Game::PointerWord(Image_GetPixels(image)));
        Gfx_CallList(card);
    }
    Render_ResetState();
    return 0;
}

void MgCount_DrawText(void) {
    const MgCountState* c = gMgCountState;
    if ((c->flags & MG_COUNT_FLAG_FINISHED) != 0 || c->step > kLastShownStep) {
        return;
    }
    Text_Begin();
    Text_SetFont(8, 0);
    // The text fades within each step: a fraction of 0.95 gives alpha 242, and the last tick gives
    // 0.
    Text_SetColor(255, 255, 0, static_cast<std::uint8_t>(c->fraction * 255.0f));
    if (c->step != 0) {
        Text_Print(144, 110, gMgCountNumberFormat, c->step);
    } else {
        Text_Print(128, 110, gMgCountStartFormat);
    }
    Text_End();
}

} // extern "C"
