// Mini-game 7's scene: its set-up (picture groups, the scene root, the counter digits, the
// signboard, the scenery, the tags with their markers, the portraits), the camera and billboard
// callbacks, the figures standing on their counters, the losers' spinning counters, the counter
// digits, the parade sprites and the signboard, and the table of the callbacks the geo lists name.

#include "game/fragments/minigame_07/Minigame07.h"

#include "game/core/EffectPhases.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/fragments/minigame_library/MgLights.h"
#include "game/fragments/minigame_library/MgMarkers.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/TexturedRects.h"
#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/DisplayListTranslation.h"
#include "port/runtime/GameLibrary.h"

#include "../minigame_library/MgDrawWords.h"
#include "Minigame07Internal.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

// The scene's nodes and pool objects are moved and drawn here through callbacks that share the
// work record gCount and the constants in gCountData. Callbacks that move something answer event 2
// and, through NewFrame, act once per effect clock value; those that draw answer event 5 and find
// their object by its slot address. The counters lead: a loser's counter spins, the figure copies
// its counter's position and facing, and the digits sit on its anchors. CountGame_SetupScene has
// to run first, since it builds the sprite lists and models, gives the digits their ids and sets
// the player callbacks.
uint32_t gMg07RomStart;
uint32_t gMg07CallbackAddresses[MG07_CODE_ADDRESSES];
CodeAddressEntry gMg07CodeAddresses[MG07_CODE_ADDRESSES];

namespace {

using namespace Count;

constexpr float kTagX[MG07_PLAYERS] = {-1575.0f, -525.0f, 525.0f, 1575.0f};
constexpr std::uint32_t kPressesColour = 0xFFC800FFu;
constexpr std::uint32_t kTotalsColour = 0xFFFFFFFFu;
constexpr std::int32_t kPressesMark = 10;
constexpr std::int32_t kBoardPicture = 19;
constexpr float kDegrees = static_cast<float>(M_PI / 180.0);

// True the first time in a frame: the scene draw may call a node more than once a frame.
bool NewFrame(std::uint32_t& tick) {
    const std::uint32_t now = static_cast<std::uint32_t>(gEffectClock) + 1u;
    if (tick == now) {
        return false;
    }
    tick = now;
    return true;
}

std::int32_t PlayerOf(const SceneNode* node) {
    // The mask keeps the result within 0 to 3 whatever the argument holds, so it can index the
    // per-player arrays unchecked.
    return static_cast<std::int32_t>(node->callbackArg & 3);
}

void SetCallback(SceneNode* node, int32_t (*callback)(int32_t, SceneNode*), std::uint64_t argument) {
    SceneNode_SetCallback(node, Game::PointerWord(reinterpret_cast<const void*>(callback)), argument);
}

// The live camera's eye and target; the elevation is in radians, as the carrying and quick-draw
// games read the same formula.
void EyeAndTarget(Vec3f* eye, Vec3f* target) {
    const CountCamera& c = gCountData.camera;
    *eye = Vec3f{0.0f, port_sinf(c.angle) * c.distance + 400.0f + c.height, port_cosf(c.angle) * c.distance};
    *target = Vec3f{0.0f, c.height, 0.0f};
}

int32_t FaceCamera(int32_t event, SceneNode* node, std::int32_t which) {
    // Each light has its own tick, picked by the same index, so aiming one in a frame does not
    // keep the other from being aimed.
    if (event != 2 || node == nullptr || !NewFrame(gCount.billboardTicks[which])) {
        return 0;
    }
    Vec3f eye, target;
    EyeAndTarget(&eye, &target);
    MgLight_AimFromCamera(reinterpret_cast<SceneLight*>(node), &eye, &target, which);
    return 0;
}

// Which of the pool's slots the object being drawn is; -1 none of them.
std::int32_t SlotOf(const SceneObject* drawn, const MgObj* slots, std::int32_t n) {
    for (std::int32_t i = 0; drawn != nullptr && i < n; ++i) {
        if (&slots[i].node == drawn) {
            return i;
        }
    }
    return -1;
}

// The picture's texels at segment 15 and the sprite list drawing it, in the colours given.
void DrawSprite(const DisplayCommand* sprite, const ImageRecord* image, std::uint32_t prim, std::uint32_t env) {
    if (sprite == nullptr || image == nullptr) {
        return;
    }
    Game::Put(Game::kPipeSync, 0);
    Game::Put(MgDraw::kSetPrimColor, prim);
    Game::Put(MgDraw::kSetEnvColor, env);
    // The sprite list reads its texels through segment 15, so one list can show different
    // pictures; the segment must be set before the list is called.
    Game::Put(MgDraw::kSegment15, Game::PointerWord(Image_GetPixels(image)));
    Gfx_CallList(sprite);
}

void PlaceTags() {
    CountWork& g = gCount;
    for (std::int32_t set = 0; set < 2; ++set) {
        MgTagSet& tags = g.tags[set];
        // A set without tags is left out, so placing them is harmless when a set was not built.
        if (tags.tags == nullptr) {
            continue;
        }
        const float scale = set == 0 ? 1.0f : 2.0f;
        for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
            tags.tags[p].offset = set == 0 ? Vec3f{kTagX[p], -263.0f, 596.0f} : Vec3f{kTagX[p], 2395.0f, 300.0f};
            tags.slots[p].node.scale = Vec3f{scale, scale, scale};
        }
    }
}

} // namespace

extern "C" {

void Minigame07_BindCodeAddresses(void) {
    // Paired by position with gMg07CallbackAddresses: entry i here answers address i there, so the
    // order must not change. The two player callbacks are absent because the set-up puts them on
    // their nodes directly.
    static const GameFunction kCallbacks[MG07_CODE_ADDRESSES] = {
        reinterpret_cast<GameFunction>(&CountCam_Update),
        reinterpret_cast<GameFunction>(&CountBillboard_FaceCameraA),
        reinterpret_cast<GameFunction>(&CountBillboard_FaceCameraB),
        reinterpret_cast<GameFunction>(&CountCreature_DrawSprite),
        reinterpret_cast<GameFunction>(&CountDigit_Draw),
        reinterpret_cast<GameFunction>(&CountBigObj_Draw),
    };
    MgLibrary_BindGameCodeAddresses(gMg07CodeAddresses, MG07_CODE_ADDRESSES, gMg07RomStart, gMg07CallbackAddresses,
                                    kCallbacks);
}

void CountGame_SetupScene(MgRun* run) {
    CountWork& g = gCount;
    // The list holds one sprite per kind and, at index COUNT_KINDS, the shadow's. Loading comes
    // before the Image_Get calls below, which look pictures up in these groups.
    for (const CountSprite& sprite : gCountData.sprites) {
        Image_LoadGroup(sprite.group);
    }
    for (const std::int32_t group : {MG07_GROUP_DIGITS, MG07_GROUP_COUNTER_DIGITS, MG07_GROUP_BOARD}) {
        Image_LoadGroup(group);
    }
    g.digitSprite = MgSprite_BuildDisplayList(Image_Get(MG07_GROUP_COUNTER_DIGITS, 0), MG_SPRITE_SEGMENT_TEXTURE);
    g.boardSprite =
        MgSprite_BuildDisplayList(Image_Get(MG07_GROUP_BOARD, kBoardPicture), MG_SPRITE_SEGMENT_TEXTURE);
    // The arena is asked for all the free heap, as the models' total size is not known beforehand,
    // and is shrunk once the last one is built. That must come before later steps that need
    // memory, such as the portraits.
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        g.root = Geo_Build(arena, gCountData.sceneList);
        g.digitModel = Geo_Build(arena, gCountData.digitList);
        g.boardModel = Geo_Build(arena, gCountData.boardList);
        constexpr std::int32_t kSceneryBanks[3] = {MG07_BANK_SCENERY_A, MG07_BANK_SCENERY_B, MG07_BANK_SCENERY_C};
        for (std::int32_t i = 0; i < 3; ++i) {
            g.sceneryModels[i] = Model_Create(arena, kSceneryBanks[i]);
        }
        Arena_ShrinkToFit(arena);
    }
    for (std::int32_t n = 0; n < COUNT_DIGITS; ++n) {
        if (MgObj* digit = MgObj_Alloc(&g.digits, &CountDigit_Update)) {
            // The id is the digit's number, three to a player; CountDigit_Update and
            // CountDigit_Draw both work out the counter and the place from it. AttachModel keeps
            // it.
            digit->node.id = static_cast<std::uint16_t>(n);
            AttachModel(&digit->node, g.digitModel);
        }
    }
    if (MgObj* board = MgObj_Alloc(&g.board, &CountBigObj_Update)) {
        AttachModel(&board->node, g.boardModel);
        board->node.position = Vec3f{0.0f, 0.0f, 50.0f};
        // At scale 0 the board stays unseen until CountBigObj_Update grows it in the parade.
        board->node.scale = Vec3f{0.0f, 0.0f, 0.0f};
    }
    for (std::int32_t i = 0; i < 3; ++i) {
        SceneGroup_Create(nullptr, &g.sceneryGroups[i]);
        // Each piece of scenery has a group and a one-slot pool of its own, and no update
        // function, so it stays as placed here.
        MgObj_InitPoolFrom(&g.sceneryGroups[i], &g.scenery[i], &g.scenerySlots[i], 1);
        if (MgObj* scenery = MgObj_Alloc(&g.scenery[i], nullptr)) {
            AttachModel(&scenery->node, g.sceneryModels[i]);
            scenery->node.scale = Vec3f{0.1f, 0.1f, 0.1f};
        }
    }
    for (MgTagSet& tags : g.tags) {
        MgTag_Init(&tags, run->session->humans);
    }
    // Needs the sets initialised above, as it writes into their tags and slots.
    PlaceTags();
    for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
        // Markers follow the first tag set only; the second, larger set carries none.
        if (g.tags[0].slots != nullptr) {
            MgMarker_Attach(&run->markers, p, &g.tags[0].slots[p].node);
        }
        // The player number travels as the callback argument, and PlayerOf reads it back.
        SetCallback(&g.figures[p].node, &CountPlayer_NodeUpdate, static_cast<std::uint64_t>(p));
        SetCallback(&g.counters[p].node, &CountClicker_NodeUpdate, static_cast<std::uint64_t>(p));
    }
    g.portraits = PortraitSet_Create(ModelLoader_Create(1), 3, 40, 40);
    g.displayBlock = Species_LoadDisplayBlock(1);
}

int32_t CountCam_Update(int32_t event, SceneNode* node) {
    if (event != 2 || node == nullptr || !NewFrame(gCount.cameraTick)) {
        return 0;
    }
    auto* camera = reinterpret_cast<SceneCamera*>(node);
    Vec3f eye, target;
    EyeAndTarget(&eye, &target);
    // Field of view, angle, distance and height are read again each frame, so a change to the
    // camera record shows at the next clock step.
    SceneCamera_SetPerspective(camera, gCountData.camera.fov, 100.0f, 12800.0f);
    SceneCamera_SetLookAt(camera, 0, eye.x, eye.y, eye.z, target.x, target.y, target.z);
    return 0;
}

int32_t CountBillboard_FaceCameraA(int32_t event, SceneNode* node) {
    return FaceCamera(event, node, MG_LIGHT_A);
}

int32_t CountBillboard_FaceCameraB(int32_t event, SceneNode* node) {
    return FaceCamera(event, node, MG_LIGHT_B);
}

int32_t CountPlayer_NodeUpdate(int32_t event, SceneNode* node) {
    CountWork& g = gCount;
    if (event != 2 || node == nullptr) {
        return 0;
    }
    const std::int32_t p = PlayerOf(node);
    // In the parade the figure keeps a position and facing of its own. Otherwise it takes the
    // counter's as they are now: if its node is called before a spinning counter's, it shows the
    // previous step's facing.
    if (!NewFrame(g.figureTicks[p]) || g.run.state == COUNT_PHASE_PARADE) {
        return 0;
    }
    SceneObject* figure = &g.figures[p];
    figure->position = g.counters[p].position;
    figure->rotation.y = g.counters[p].rotation.y;
    return 0;
}

int32_t CountClicker_NodeUpdate(int32_t event, SceneNode* node) {
    CountWork& g = gCount;
    if (event != 2 || node == nullptr) {
        return 0;
    }
    const std::int32_t p = PlayerOf(node);
    CountVars& v = g.vars;
    if (!NewFrame(g.counterTicks[p]) || v.loser[p] == 0) {
        return 0;
    }
    // Eight degrees a frame makes a full turn in 45 frames; the wrap keeps the value below 360.
    v.spin[p] += 8.0f;
    if (v.spin[p] >= 360.0f) {
        v.spin[p] -= 360.0f;
    }
    const float facing = v.spin[p] * 182.04167f;
    // Facings are 16-bit, so the upper half of the turn becomes negative: 352 degrees gives 64079,
    // stored as -1457. Going through a 32-bit integer matters, since converting an out-of-range
    // float straight to 16 bits is undefined.
    g.counters[p].rotation.y = static_cast<std::int16_t>(static_cast<std::int32_t>(std::lround(facing)));
    return 0;
}

// Gives 0 to 9 for a digit, kPressesMark for the mark and -1 for a blank place. Digit 7, for
// example, is player 2's middle place (7 / 3 = 2, 7 % 3 = 1). A digitMode other than 0 or 1 blanks
// all places.
int32_t CountDigit_Value(int32_t n) {
    const CountVars& v = gCount.vars;
    if (n < 0 || n >= COUNT_DIGITS) {
        return -1;
    }
    const std::int32_t p = n / 3;
    const std::int32_t digit = n % 3;
    if (v.digitMode == 1) {
        const std::int32_t presses = v.presses[p];
        // The mark takes the first place, leaving two for the number: 7 shows as mark, blank, 7,
        // and 123 as mark, 2, 3.
        switch (digit) {
        case 0: return kPressesMark;
        case 1: return presses < 10 ? -1 : presses / 10 % 10;
        default: return presses % 10;
        }
    }
    if (v.digitMode == 0) {
        // Totals never go below 0 in play; one that did would show its size.
        const std::int32_t total = v.total[p];
        const std::int32_t size = std::abs(total);
        // Blanks depend on the whole size, not on the single digit, so inner zeros stay: 105 shows
        // 1, 0, 5, while 42 shows blank, 4, 2 and 0 shows only the last place.
        switch (digit) {
        case 0: return size <= 99 ? -1 : size / 100 % 10;
        case 1: return size <= 9 ? -1 : size / 10 % 10;
        default: return size % 10;
        }
    }
    return -1;
}

void CountDigit_Update(void) {
    CountWork& g = gCount;
    MgObj* obj = MgCurrentObj;
    const std::int32_t n = obj->node.id;
    if (n >= COUNT_DIGITS) {
        return;
    }
    SceneObject* counter = &g.counters[n / 3];
    Vec3f anchor;
    // Anchors 0 to 2 of the counter match the three places. The anchor is read only when the call
    // found one; otherwise the digit sits at the counter's own position.
    obj->node.position = Obj_GetAnchor(counter, static_cast<std::uint16_t>(n % 3), &anchor) != nullptr
                             ? anchor
                             : counter->position;
    obj->node.rotation.y = counter->rotation.y;
}

int32_t CountDigit_Draw(int32_t event, SceneNode* /*node*/) {
    const CountWork& g = gCount;
    // All digits share one model, so the node cannot tell them apart; the object being drawn does.
    // The slot test also rules out a null object before its id is read below.
    const std::int32_t n = SlotOf(gSceneDraw.object, g.digitSlots, COUNT_DIGITS);
    if (event != 5 || n < 0) {
        return 0;
    }
    const std::int32_t value = CountDigit_Value(gSceneDraw.object->id);
    if (value < 0) {
        return 0;
    }
    // The mark is its own picture number; digits go through the data's table instead.
    const std::int32_t picture = value == kPressesMark ? kPressesMark : gCountData.digitFrames[value];
    const std::uint32_t colour = g.vars.digitMode == 1 ? kPressesColour : kTotalsColour;
    DrawSprite(g.digitSprite, Image_Get(MG07_GROUP_COUNTER_DIGITS, picture), colour, colour);
    Render_ResetState();
    return 0;
}

// A key packs kind and phase as kind * COUNT_KEY_SPAN + phase, with a separate range for shadows.
// The result indexes the sprite's pictures, or is -1 when there is nothing to draw.
int32_t CountCreature_SpriteFrame(int32_t key) {
    const std::int32_t clock = gCount.vars.paradeClock;
    if (key >= COUNT_SHADOW_KEY && key < COUNT_SHADOW_KEY + COUNT_KEY_SPAN) {
        const std::int32_t count = gCountData.sprites[COUNT_KINDS].frameCount;
        // Halving holds each picture for two clock steps: with 3 pictures and phase 0, clocks 0 to
        // 5 give 0, 0, 1, 1, 2, 2.
        return count > 0 ? (key - COUNT_SHADOW_KEY + clock) / 2 % count : -1;
    }
    const std::int32_t kind = key / COUNT_KEY_SPAN;
    const std::int32_t phase = key % COUNT_KEY_SPAN;
    // The sign needs its own test, because division truncates toward zero and a small negative key
    // would pass as kind 0.
    if (key < 0 || kind >= COUNT_KINDS) {
        return -1;
    }
    const std::int32_t count = gCountData.sprites[kind].frameCount;
    if (count <= 0) {
        return -1;
    }
    // These two, when their speed minimum is 0, play a 24-step sequence once, starting when the
    // clock reaches the phase, and show picture 0 before and after. With phase 10, clocks 10 to 33
    // read entries 0 to 23.
    if ((kind == 3 || kind == 4) && KindInfo(kind).speedMin == 0) {
        const std::int32_t step = clock - phase;
        const std::int32_t frame = step >= 0 && step < 24 ? gCountData.appearance[kind - 3][step] : 0;
        // A table entry outside the sprite's pictures falls back to picture 0.
        return frame >= 0 && frame < count ? frame : 0;
    }
    // Every other kind plays its pictures on, those whose speed minimum is 0 too.
    const std::int32_t frame = (phase + clock) / 2 % count;
    // For these kinds an odd phase reverses the order: with 4 pictures, phase 1 and clock 4, frame
    // 2 becomes 4 - 1 - 2 = 1.
    const bool backward = (kind == 5 || kind == 6 || kind == 7 || kind == 15 || kind == 16) && (phase & 1) != 0;
    return backward ? count - 1 - frame : frame;
}

int32_t CountCreature_DrawSprite(int32_t event, SceneNode* /*node*/) {
    const CountWork& g = gCount;
    if (event != 5 || SlotOf(gSceneDraw.object, g.paradeSlots, COUNT_PARADE_OBJECTS) < 0) {
        return 0;
    }
    const std::int32_t key = gSceneDraw.object->id;
    const std::int32_t frame = CountCreature_SpriteFrame(key);
    if (frame < 0) {
        return 0;
    }
    // One comparison is enough here: a frame of 0 or more means the key was already found in
    // range, so the sprite index below is valid too.
    const bool shadow = key >= COUNT_SHADOW_KEY;
    const CountSprite& sprite = gCountData.sprites[shadow ? COUNT_KINDS : key / COUNT_KEY_SPAN];
    const ImageRecord* image = Image_Get(sprite.group, sprite.frames != nullptr ? sprite.frames[frame] : frame);
    const DisplayCommand* list = Port_ResolveDisplayList(sprite.displayList);
    // Both are checked before any command is written, so a missing one leaves the display list
    // untouched.
    if (image == nullptr || list == nullptr) {
        return 0;
    }
    const std::uint32_t* combine = shadow ? gCountData.shadowCombine : gCountData.spriteCombine;
    Game::Put(Game::kPipeSync, 0);
    // Only the low 24 bits come from the data; the mask keeps its top byte from altering the
    // command's own code.
    Game::Put(MgDraw::kSetCombine | (combine[0] & 0xFFFFFFu), combine[1]);
    Image_LoadTexture(image);
    Gfx_CallList(list);
    Render_ResetState();
    return 0;
}

void CountBigObj_Update(void) {
    CountWork& g = gCount;
    SceneObject* board = &MgCurrentObj->node;
    const std::int32_t step = g.vars.clock;
    // Starts from the current scale, so phases and steps not handled below leave the board as it
    // was.
    float scale = board->scale.x;
    constexpr float kFull = 39.0f / 19.0f;
    if (g.run.state == COUNT_PHASE_PARADE) {
        if (step >= 50) {
            // A quarter sine over ten steps: 0 at step 50, about 1.45 at 55, and the full 39/19
            // (about 2.05) at 60. Later parade steps would follow the curve down again.
            scale = kFull * std::sin(9.0f * static_cast<float>(step - 50) * kDegrees);
        }
    } else if (g.run.state == COUNT_PHASE_REVEAL) {
        if (step < 20) {
            scale = kFull;
        } else if (step < 30) {
            const float s = std::sin(9.0f * static_cast<float>(step - 20) * kDegrees);
            // The shrink runs from 3 times boardFactor at step 20 to about 0.04 times it at step
            // 29; from step 30 the scale is exactly 0.
            scale = static_cast<float>((3.0 - 3.0 * s) * gCountData.boardFactor);
        } else {
            scale = 0.0f;
        }
    }
    board->scale = Vec3f{scale, scale, scale};
}

int32_t CountBigObj_Draw(int32_t event, SceneNode* /*node*/) {
    const CountWork& g = gCount;
    // The board's pool is a single slot, hence the count of 1.
    if (event != 5 || SlotOf(gSceneDraw.object, &g.boardSlot, 1) < 0) {
        return 0;
    }
    // The board is given different primitive and environment colours, where the digits pass one
    // colour for both.
    DrawSprite(g.boardSprite, Image_Get(MG07_GROUP_BOARD, kBoardPicture), 0xFFBEF0FFu, 0x460028FFu);
    Render_ResetState();
    return 0;
}

} // extern "C"
