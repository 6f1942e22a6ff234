// The game select's objects: the title board, the twelve game panels, the hand with its pointer and
// the two creature previews; their set-up, spawning, moves, callbacks and drawing.

#include "game/fragments/minigame_front_end/MgGameSelect.h"

#include "game/core/Heap.h"
#include "game/core/Random.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_front_end/MgSelect.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Animation.h"
#include "game/graphics/Objects.h"
#include "game/graphics/TexturedRects.h"

#include "FrontEndPanels.h"
#include "GameSelectDetail.h"

#include "../minigame_library/MgDrawWords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Sets up, spawns, moves and draws the objects of the game select, all held by one MgGameSelect.
// The Init functions fill its records, display lists and pools; MgGameSelect_Spawn then takes
// objects from the pools and ties each to its record through extra. From then on the update
// callbacks work on MgCurrentObj and on the select that Current() returns: select->cursor decides
// which title, panel and previews are active, and the tweens in the records carry the moves.
// MgGameSelect_Draw paints the board and the icons into off-screen images, which the model
// callbacks then put on screen. Heap records and frame images may be null after a failed
// allocation, so they are tested before use.
uint32_t gMgGameSelectBoardList;
uint32_t gMgGameSelectPanelList;
uint32_t gMgGameSelectCursorList;
// The three tables are indexed by game number: where a panel starts, where Spawn slides it to, and
// where Confirm sends it.
Vec3f gMgGameSelectStartPositions[MG_GAME_COUNT];
Vec3f gMgGameSelectRestPositions[MG_GAME_COUNT];
Vec3f gMgGameSelectConfirmPositions[MG_GAME_COUNT];
int32_t gMgGameSelectIcons[MG_GAME_COUNT];
const MgPreviewDescriptor* gMgGameSelectPreviews[MG_GAME_COUNT * MG_GAME_SELECT_PREVIEWS];
// Handed to the loader with each preview model request.
int32_t gMgGameSelectPalette;

namespace {

using namespace MgPanels;
using MgGameSelectDetail::Current;
using MgGameSelectDetail::Descriptor;
using MgGameSelectDetail::Hand;
using MgGameSelectDetail::Loading;

// Each game's title picture: entry 0 of its group.
constexpr std::int32_t kTitleGroups[MG_GAME_COUNT] = {395, 400, 396, 405, 374, 408, 383, 411, 417, 375, 403, 388};
constexpr std::int32_t kPointerGroup = 361;
constexpr std::uint32_t kBoardColour = 0xFFC85AFFu;
// The board and the panels share panelPool, hence one slot more than there are games.
constexpr std::int32_t kBoardSlots = 1 + MG_GAME_COUNT;
constexpr std::int32_t kCursorParts = 2;
// Brightness or alpha change per update. A title goes from 0 to 255 in eleven updates: ten steps
// reach 250 and the eleventh is cut off at 255.
constexpr std::int32_t kStep = 25;
constexpr float kPanelScale = 0.625f;
constexpr float kHandScale = 0.8f;
constexpr Vec3f kHandOffset{-10.0f, 28.0f, 0.0f};
constexpr Vec3f kPointerOffset{-10.0f, -5.0f, 0.0f};
constexpr std::int32_t kHandFrames = 7;
constexpr std::uint64_t kTitleCombine0 = MgDraw::kSetCombine | 0x30D261u;
constexpr std::uint64_t kTitleCombine1 = 0x55A6FF7Fu;
constexpr std::uint32_t kTitleRenderMode = 0x00504340u;
constexpr std::uint32_t kTitlePrimColour = 0xFFF0C8FFu;
// The low byte is left at zero, because DrawBoard ORs the title's alpha into it.
constexpr std::uint32_t kTitleEnvColour = 0x643C0000u;
constexpr std::uint32_t kIconRenderMode = 0x0F0A7008u;
constexpr float kRareChance = 0.05f;
constexpr std::int32_t kDoubleSpeed = 0x20000;

Vec3f Plus(const Vec3f& a, const Vec3f& b) {
    return Vec3f{a.x + b.x, a.y + b.y, a.z + b.z};
}

// Raw heap memory for n records: no constructor runs, so the Init functions set the fields
// themselves. The result can be null, and the callers test it before filling it.
template <typename Record>
Record* TakeRecords(std::int32_t n) {
    return static_cast<Record*>(Heap_Alloc(static_cast<std::uint32_t>(n) * sizeof(Record), 0));
}

// A pool over slots from the heap in the group; none without room.
void InitPoolIn(SceneNode* group, MgObjPool* pool, std::int32_t n) {
    MgObj* slots = TakeSlots(n);
    // With a null block the count goes to 0, so the pool is still initialised but is not told of
    // slots it does not have.
    MgObj_InitPoolFrom(group, pool, slots, slots != nullptr ? n : 0);
}

// The update and draw callbacks find their record through extra, and tell a board from a panel by
// the kind bits. Null comes back when the pool gives no object, which the callers have to expect.
MgObj* SpawnKind(MgObjPool* pool, MgObjUpdate update, SceneNode* model, std::uint32_t kind, void* extra) {
    MgObj* obj = Spawn(pool, update, model);
    if (obj != nullptr) {
        // ORed in, so that flags already set by Spawn stay.
        obj->flags |= kind;
        obj->extra = extra;
    }
    return obj;
}

// The hand's picture: 434/1 for the computer, else 2 + player, 4 further for a human.
ImageRecord* HandPicture(const MgGameSelect& select) {
    const std::int32_t p = select.player;
    // Tested before the shift below, whose count has to be a valid bit number.
    if (p < 0 || p >= MG_PLAYERS) {
        return Image_Get(MG_GAME_SELECT_HAND_GROUP, 1);
    }
    const bool human = ((select.session->humans >> p) & 1) != 0;
    // Player 2 gets picture 8 when bit 2 of humans is set, and picture 4 when it is clear.
    return Image_Get(MG_GAME_SELECT_HAND_GROUP, 2 + p + (human ? 4 : 0));
}

// The preview shows game g's descriptor at once (reloaded as the cursor moves), or hides without one.
void ShowPreview(MgPreviewRecord& record, MgObj* obj, std::int32_t g, bool growIn) {
    const MgPreviewDescriptor* d = Descriptor(g, record.number);
    if (d == nullptr) {
        // UpdatePreview runs the tween on hidden objects too, so the tween is set up even when
        // there is nothing to show.
        MgTween_Init(&record.tween, &obj->node.position, &obj->node.scale, &obj->node.rotation);
        SetShown(obj, false);
        return;
    }
    MgGameSelect_LoadPreviewModel(record.loader, d->model, &obj->node, d->animations[0], d->texAnimations[0]);
    obj->node.position = d->position;
    obj->node.rotation = Vec3s{d->rotationX, d->rotationY, d->rotationZ};
    const float s = d->scale;
    // At spawn the model starts at zero size and grows to the descriptor's scale in 20 frames; on
    // a cursor move it stands at full scale at once.
    obj->node.scale = growIn ? Vec3f{0.0f, 0.0f, 0.0f} : Vec3f{s, s, s};
    // Set up again after the node has its new place and scale, and before ScaleTo uses it.
    InitTween(&record.tween, obj);
    if (growIn) {
        ScaleTo(&record.tween, obj, 20, 0, s);
    }
    SetShown(obj, true);
}

void Animate(ModelLoader* loader, SceneObject* node, std::int32_t n) {
    Loading().loadAnimation(loader, node, n);
}

} // namespace

extern "C" {

// ---- Set-up --------------------------------------------------------------------------------------

void MgGameSelect_LoadImages(void) {
    // The first twelve are the groups of kTitleGroups in another order, so a title group changed
    // there has to be changed here too. InitBoard and InitCursor take pictures from these groups
    // with Image_Get, so the loading comes before them.
    for (std::int32_t group :
         {395, 375, 374, 383, 388, 403, 396, 400, 405, 408, 411, 417, MG_GAME_SELECT_ICON_GROUP, MG_BOX_GROUP,
          kPointerGroup, MG_GAME_SELECT_HAND_GROUP}) {
        Image_LoadGroup(group);
    }
}

void MgGameSelect_InitBoard(MgGameSelect* select) {
    MgBoardRecord& board = select->board;
    select->boardModel = MgScene_BuildList(gMgGameSelectBoardList);
    // Built from a size and a texture segment, not from a picture: the pixels are supplied at
    // drawing time, from the image that DrawBoard paints.
    board.sprite = MgSprite_BuildFromSize(MG_GAME_SELECT_BOARD_WIDTH, MG_GAME_SELECT_BOARD_HEIGHT, 0,
                                          FRAME_IMAGE_16BIT, MG_SPRITE_SEGMENT_TEXTURE);
    MgBox_Set(&board.box, MG_GAME_SELECT_BOARD_WIDTH, MG_GAME_SELECT_BOARD_HEIGHT, kBoardColour);
    for (std::int32_t t = 0; t < MG_GAME_COUNT; ++t) {
        // Titles start transparent; UpdateBoard then raises the one under the cursor.
        board.titles[t] = MgBoardTitle{Image_Get(kTitleGroups[t], 0), 0};
    }
}

void MgGameSelect_InitPanels(MgGameSelect* select) {
    select->panelModel = MgScene_BuildList(gMgGameSelectPanelList);
    select->games = TakeRecords<MgGameRecord>(MG_GAME_COUNT);
    // With games left null, the loops in Spawn and DrawPanels end before their first step, so the
    // screen runs without panels.
    if (select->games == nullptr) {
        return;
    }
    // One display list serves all the panels: they have the same size, and each supplies its own
    // pixels through the segment.
    DisplayCommand* sprite = MgSprite_BuildFromSize(MG_GAME_SELECT_ICON_SIZE, MG_GAME_SELECT_ICON_SIZE, 0,
                                                    FRAME_IMAGE_16BIT, MG_SPRITE_SEGMENT_TEXTURE);
    for (std::int32_t g = 0; g < MG_GAME_COUNT; ++g) {
        MgGameRecord& record = select->games[g];
        record.sprite = sprite;
        record.image =
            FrameImage_Create(0, FRAME_IMAGE_16BIT, MG_GAME_SELECT_ICON_SIZE, MG_GAME_SELECT_ICON_SIZE, 0);
        record.reserved = 0;
        // The panel's identity from here on: UpdatePanel compares it with the cursor and Confirm
        // uses it as a table index.
        record.game = static_cast<std::uint8_t>(g);
    }
}

void MgGameSelect_InitPreviews(MgGameSelect* select) {
    select->previews = TakeRecords<MgPreviewRecord>(MG_GAME_SELECT_PREVIEWS);
    if (select->previews == nullptr) {
        return;
    }
    for (std::int32_t p = 0; p < MG_GAME_SELECT_PREVIEWS; ++p) {
        MgPreviewRecord& record = select->previews[p];
        // No game yet; Spawn enters the cursor's game when it shows the preview.
        record.game = -1;
        // Selects which of a game's descriptors this preview shows.
        record.number = p;
        // Each preview its own loader, so that the two loads do not share a buffer.
        record.loader = Loading().create(MODEL_LOADER_MODELS | MODEL_LOADER_DOUBLE);
    }
}

void MgGameSelect_InitCursor(MgGameSelect* select) {
    select->cursorModel = MgScene_BuildList(gMgGameSelectCursorList);
    select->cursorParts = TakeRecords<MgCursorPart>(kCursorParts);
    if (select->cursorParts == nullptr) {
        return;
    }
    // Part 0 is the hand and part 1 the pointer. SpawnCursor and PointCursorAt rely on these
    // places, while UpdateCursor goes by kind, so the two have to agree.
    MgCursorPart& hand = select->cursorParts[0];
    hand.kind = 0;
    hand.picture = Image_Get(MG_GAME_SELECT_HAND_GROUP, 1);
    // Built once from picture 1 and kept in use when SpawnCursor gives the hand another picture.
    hand.sprite = MgSprite_BuildDisplayList(hand.picture, MG_SPRITE_SEGMENT_TEXTURE);
    MgCursorPart& pointer = select->cursorParts[1];
    pointer.kind = 1;
    pointer.picture = Image_Get(kPointerGroup, 0);
    pointer.sprite = MgSprite_BuildDisplayListAt(pointer.picture, MG_SPRITE_SEGMENT_TEXTURE, 8.0f, -9.5f);
}

void MgGameSelect_InitBoardImage(MgGameSelect* select) {
    select->board.image =
        FrameImage_Create(0, FRAME_IMAGE_16BIT, MG_GAME_SELECT_BOARD_WIDTH, MG_GAME_SELECT_BOARD_HEIGHT, 0);
}

void MgGameSelect_InitPools(MgGameSelect* select) {
    // Comes first, as the preview pool below is placed in MgSharedGroup.
    MgObj_InitSharedGroup();
    InitPoolIn(&gMgSelectGroups[0], &select->panelPool, kBoardSlots);
    InitPoolIn(&MgSharedGroup, &select->previewPool, MG_GAME_SELECT_PREVIEWS);
    InitPoolIn(&gMgSelectGroups[1], &select->cursorPool, kCursorParts);
}

// ---- Spawning and moves ----------------------------------------------------------------------------

void MgGameSelect_Spawn(MgGameSelect* select) {
    // Emptied before anything is spawned: panelPool has exactly the slots for one board and one
    // set of panels, so a second Spawn needs them back.
    MgObj_FreeAll(&select->cursorPool);
    MgObj_FreeAll(&select->previewPool);
    MgObj_FreeAll(&select->panelPool);
    if (MgObj* board = SpawnKind(&select->panelPool, &MgGameSelect_UpdateBoard, select->boardModel,
                                 MG_GAME_SELECT_KIND_BOARD, &select->board)) {
        // Starts at y 240 and slides to 89.5 in 20 frames.
        board->node.position.y = 240.0f;
        InitTween(&select->board.tween, board);
        MoveTo(&select->board.tween, board, 20, 0, Vec3f{0.0f, 89.5f, 0.0f});
    }
    for (std::int32_t g = 0; select->games != nullptr && g < MG_GAME_COUNT; ++g) {
        MgGameRecord& record = select->games[g];
        MgObj* obj = SpawnKind(&select->panelPool, &MgGameSelect_UpdatePanel, select->panelModel,
                               MG_GAME_SELECT_KIND_PANEL, &record);
        if (obj == nullptr) {
            continue;
        }
        obj->node.position = gMgGameSelectStartPositions[g];
        obj->node.scale = Vec3f{kPanelScale, kPanelScale, kPanelScale};
        // The panel under the cursor starts at full brightness, so it does not have to fade up on
        // arrival.
        obj->node.tint = g == select->cursor ? kWhite : kDimmed;
        InitTween(&record.tween, obj);
        MoveTo(&record.tween, obj, 20, 0, gMgGameSelectRestPositions[g]);
    }
    for (std::int32_t p = 0; select->previews != nullptr && p < MG_GAME_SELECT_PREVIEWS; ++p) {
        MgPreviewRecord& record = select->previews[p];
        // Spawned without a model; ShowPreview attaches the one its loader delivers.
        MgObj* obj = SpawnKind(&select->previewPool, &MgGameSelect_UpdatePreview, nullptr,
                               MG_GAME_SELECT_KIND_PREVIEW, &record);
        if (obj == nullptr) {
            continue;
        }
        // Recorded before the first update, because UpdatePreview reloads the model whenever this
        // differs from the cursor.
        record.game = select->cursor;
        ShowPreview(record, obj, select->cursor, true);
    }
    MgGameSelect_SpawnCursor(select);
}

void MgGameSelect_SpawnCursor(MgGameSelect* select) {
    if (select->cursorParts == nullptr) {
        return;
    }
    MgCursorPart& hand = select->cursorParts[0];
    MgCursorPart& pointer = select->cursorParts[1];
    // After MgObj_FreeAll the old pointers name freed slots. Cleared here, they stay null if a
    // spawn below fails, and that is what PointCursorAt tests.
    hand.object = nullptr;
    pointer.object = nullptr;
    if (MgObj* obj = SpawnKind(&select->cursorPool, &MgGameSelect_UpdateCursor, select->cursorModel, 0, &hand)) {
        obj->node.scale = Vec3f{kHandScale, kHandScale, kHandScale};
        hand.picture = HandPicture(*select);
        hand.object = obj;
        // Null marks a hand that has not been placed: the first PointCursorAt puts it beside the
        // panel instead of sliding it there.
        hand.target = nullptr;
        InitTween(&hand.tween, obj);
        SetShown(obj, false);
    }
    if (MgObj* obj = SpawnKind(&select->cursorPool, &MgGameSelect_UpdateCursor, select->cursorModel, 0, &pointer)) {
        pointer.object = obj;
        // The pointer follows the hand, so the hand is spawned first. Without a hand the target is
        // null and UpdateCursor leaves the pointer where it is.
        pointer.target = hand.object;
        InitTween(&pointer.tween, obj);
        SetShown(obj, false);
    }
}

// Called by UpdatePanel on each update of the selected panel, so it has to be cheap to repeat: a
// move starts on a change of target, and the rest refreshes what is shown.
void MgGameSelect_PointCursorAt(MgObj* object) {
    MgGameSelect* select = Current();
    MgObj* hand = select != nullptr ? Hand(*select) : nullptr;
    if (hand == nullptr) {
        return;
    }
    MgCursorPart& part = select->cursorParts[0];
    const Vec3f beside = Plus(object->node.position, kHandOffset);
    if (part.target == nullptr) {
        hand->node.position = beside;
    }
    // Without this test the seven-frame move would start again on each call and the hand would not
    // arrive as timed.
    if (object != part.target) {
        part.target = object;
        MoveTo(&part.tween, hand, kHandFrames, 0, beside);
    }
    // Hand and pointer are seen in manual mode and hidden in any other.
    const bool manual = select->mode == MG_GAME_SELECT_MANUAL;
    SetShown(hand, manual);
    if (MgObj* pointer = select->cursorParts[1].object) {
        SetShown(pointer, manual);
    }
}

void MgGameSelect_Confirm(MgGameSelect* select) {
    for (MgObj* obj = select->panelPool.head; obj != nullptr; obj = obj->next) {
        // The board sits in the same pool with a different record behind extra, so the kind is
        // tested before the cast. The board itself stays where it is.
        if ((obj->flags & MG_GAME_SELECT_KIND_PANEL) != 0) {
            auto* record = static_cast<MgGameRecord*>(obj->extra);
            MoveTo(&record->tween, obj, 15, MG_TWEEN_SOUND_FRACTION, gMgGameSelectConfirmPositions[record->game]);
        }
    }
    for (MgObj* obj = select->previewPool.head; obj != nullptr; obj = obj->next) {
        const Vec3f at = obj->node.position;
        // The previews move from where they stand: from (10, 30, 0) one goes to (10, 10, 150).
        // Their pool holds nothing else, so no kind test is needed.
        MoveTo(&static_cast<MgPreviewRecord*>(obj->extra)->tween, obj, 15, MG_TWEEN_SOUND_FRACTION,
               Vec3f{at.x, at.y - 20.0f, at.z + 150.0f});
    }
}

void MgGameSelect_FlyOff(MgGameSelect* select) {
    for (MgObj* obj = select->panelPool.head; obj != nullptr; obj = obj->next) {
        // The board's tween lies in the select itself and a panel's in its game record; the kind
        // bit decides which one extra leads to.
        MgTween* tween = (obj->flags & MG_GAME_SELECT_KIND_BOARD) != 0 ? &select->board.tween
                                                                      : &static_cast<MgGameRecord*>(obj->extra)->tween;
        MgGameSelect_DropObject(tween, obj, 15);
    }
    for (MgObj* obj = select->previewPool.head; obj != nullptr; obj = obj->next) {
        // The same 15 frames as the drop of the panels, so both end together.
        ScaleTo(&static_cast<MgPreviewRecord*>(obj->extra)->tween, obj, 15, 0, 0.0f);
    }
}

void MgGameSelect_DropObject(MgTween* tween, MgObj* object, int32_t frames) {
    DropAndTumble(tween, object, frames);
}

// Replaces the node's model and starts its animations. The order matters: the request is answered
// first, then the old model is detached, the new root attached, and the animations set on the new
// model.
void MgGameSelect_LoadPreviewModel(ModelLoader* loader, int32_t model, SceneObject* node, int32_t animation,
                                   int32_t texAnimation) {
    const MgPreviewLoading& loading = Loading();
    // Waited for only when the loader took the request: a refused one has no answer coming.
    if (loading.requestModel(loader, model, gMgGameSelectPalette) != 0) {
        loading.wait(loader);
    }
    Obj_DetachModel(node);
    Obj_AttachModel(node, 0, 0, loading.modelRoot(loader));
    Animate(loader, node, animation);
    Obj_SetTexAnimation(node, texAnimation);
}

// ---- Callbacks ---------------------------------------------------------------------------------------

void MgGameSelect_UpdateBoard(void) {
    MgGameSelect* select = Current();
    MgObj* obj = MgCurrentObj;
    if (select == nullptr || obj == nullptr) {
        return;
    }
    for (std::int32_t t = 0; t < MG_GAME_COUNT; ++t) {
        std::uint8_t& alpha = select->board.titles[t].alpha;
        // The sum is taken as int and limited before the cast: 250 + 25 gives 275 and is stored as
        // 255, where a byte would have wrapped to 19. The old title fades out while the new one
        // fades in.
        alpha = static_cast<std::uint8_t>(t == select->cursor ? std::min(alpha + kStep, 255) : std::max(alpha - kStep, 0));
    }
    Update(&select->board.tween, obj);
}

void MgGameSelect_UpdatePanel(void) {
    MgGameSelect* select = Current();
    MgObj* obj = MgCurrentObj;
    if (select == nullptr || obj == nullptr) {
        return;
    }
    auto* record = static_cast<MgGameRecord*>(obj->extra);
    Update(&record->tween, obj);
    if (record->game == select->cursor) {
        Brighten(obj, kStep);
        MgTween_StartBob(&record->tween, 6, 0.0f, 15.0f, 5.0f);
        // The raise is lent to PointCursorAt, which takes the hand's destination from the
        // position; the panel's own z is put back straight after.
        obj->node.position.z += 15.0f;
        MgGameSelect_PointCursorAt(obj);
        obj->node.position.z -= 15.0f;
    } else {
        Dim(obj, kStep);
        MgTween_StopBob(&record->tween);
    }
}

// Serves both cursor parts. Kind 0, the hand, slides by its tween and then sticks to the panel;
// the pointer follows the hand and swings.
void MgGameSelect_UpdateCursor(void) {
    MgObj* obj = MgCurrentObj;
    if (obj == nullptr) {
        return;
    }
    auto* part = static_cast<MgCursorPart*>(obj->extra);
    if (part->kind == 0) {
        Update(&part->tween, obj);
        // During a move the tween owns the position. Once it is over the hand is set from the
        // panel on each update, and so follows its bobbing.
        if (!Busy(part->tween) && part->target != nullptr) {
            obj->node.position = Plus(part->target->node.position, kHandOffset);
        }
        return;
    }
    if (part->target != nullptr) {
        obj->node.position = Plus(part->target->node.position, kPointerOffset);
    }
    // Five degrees per tick makes a swing last 72 ticks. 360 ticks are five whole swings, so the
    // wrap of the remainder causes no jump.
    const float degrees = 5.0f * static_cast<float>(obj->age % 360);
    // Ten degrees either way in units of 65536 to the turn: at age 18 the sine is 1 and the
    // rotation is 1820.
    obj->node.rotation.z = static_cast<std::int16_t>(std::lround(10.0 * 182.04167 * MgDraw::SinDegrees(degrees)));
}

void MgGameSelect_UpdatePreview(void) {
    MgGameSelect* select = Current();
    MgObj* obj = MgCurrentObj;
    if (select == nullptr || obj == nullptr) {
        return;
    }
    auto* record = static_cast<MgPreviewRecord*>(obj->extra);
    SceneObject* node = &obj->node;
    Update(&record->tween, obj);
    const MgPreviewDescriptor* d = Descriptor(record->game, record->number);
    // Animations are chosen only for a preview that is shown and still matches the cursor; after a
    // cursor move the old model is left alone until the reload below.
    if (record->game == select->cursor && Shown(obj) && d != nullptr) {
        const bool chosen = select->state == MG_SCREEN_CONFIRMED;
        if (chosen) {
            Obj_SetAnimSpeed(node, kDoubleSpeed);
        }
        // When an animation ends, a confirmed choice goes on to number 4, and otherwise one of
        // numbers 0 to 3 is drawn at random.
        if (Obj_IsAnimAtEnd(node)) {
            if (chosen) {
                Animate(record->loader, node, d->animations[4]);
            } else {
                const std::uint32_t k = Random_Next() & 3;
                Animate(record->loader, node, -1);
                Animate(record->loader, node, d->animations[k]);
                Obj_SetTexAnimation(node, -1);
                Obj_SetTexAnimation(node, d->texAnimations[k]);
            }
        }
        if (node->texAnimRecord == nullptr || Obj_IsTexAnimAtEnd(node)) {
            // Dividing by 2 to the 32nd gives a fraction from 0 to 1, so about one update in
            // twenty starts texture animation 4 while none is running.
            if (static_cast<float>(static_cast<double>(Random_Next()) / 4294967296.0) < kRareChance) {
                Obj_SetTexAnimation(node, -1);
                Obj_SetTexAnimation(node, d->texAnimations[4]);
            }
        }
    }
    if (record->game != select->cursor) {
        // Stored with the reload, so a cursor move loads the new model once and not on each
        // update.
        record->game = select->cursor;
        ShowPreview(*record, obj, select->cursor, false);
    }
}

int32_t MgGameSelect_DrawPanel(int32_t event, SceneNode* /*node*/) {
    const MgObj* obj = event == 5 ? DrawnObject() : nullptr;
    // The kind is tested before extra is read as a game record.
    if (obj == nullptr || (obj->flags & MG_GAME_SELECT_KIND_PANEL) == 0) {
        return 0;
    }
    const auto* record = static_cast<const MgGameRecord*>(obj->extra);
    if (record->image != nullptr) {
        DrawLitPanel(record->image->pixels, record->sprite, Brightness(obj), false);
    }
    return 0;
}

int32_t MgGameSelect_DrawCursor(int32_t event, SceneNode* /*node*/) {
    const MgObj* obj = event == 5 ? DrawnObject() : nullptr;
    // The cursor parts are spawned with kind 0, so there is no kind bit to test here; extra is
    // tested instead.
    if (obj == nullptr || obj->extra == nullptr) {
        return 0;
    }
    const auto* part = static_cast<const MgCursorPart*>(obj->extra);
    DrawPlainSprite(Image_GetPixels(part->picture), part->sprite);
    return 0;
}

int32_t MgGameSelect_DrawBoardModel(int32_t event, SceneNode* /*node*/) {
    const MgObj* obj = event == 5 ? DrawnObject() : nullptr;
    if (obj == nullptr || (obj->flags & MG_GAME_SELECT_KIND_BOARD) == 0) {
        return 0;
    }
    const auto* board = static_cast<const MgBoardRecord*>(obj->extra);
    // This image is the one DrawBoard paints; without it the board is not drawn.
    if (board->image != nullptr) {
        DrawPlainSprite(board->image->pixels, board->sprite);
    }
    return 0;
}

// ---- Drawing -------------------------------------------------------------------------------------

void MgGameSelect_Draw(MgGameSelect* select) {
    // Both calls switch the render target to off-screen images, so Screen_BeginFrame has to follow
    // them.
    MgGameSelect_DrawBoard(select);
    MgGameSelect_DrawPanels(select);
    Screen_BeginFrame();
}

void MgGameSelect_DrawBoard(MgGameSelect* select) {
    MgBoardRecord& board = select->board;
    if (board.image == nullptr) {
        return;
    }
    Gfx_SetRenderTarget(&gDlCursor, board.image);
    Gfx_FillRect(&gDlCursor, 0, 0, MG_GAME_SELECT_BOARD_WIDTH, MG_GAME_SELECT_BOARD_HEIGHT, 0);
    MgBox_Draw(&board.box);
    Gfx_CallList(gMgSpriteSetupList);
    // Set after the setup list, so that these modes are the ones in force for the titles.
    Game::Put(Game::kRenderMode, kTitleRenderMode);
    Game::Put(kTitleCombine0, kTitleCombine1);
    Game::Put(MgDraw::kSetPrimColor, kTitlePrimColour);
    for (const MgBoardTitle& title : board.titles) {
        // Drawing already queued finishes before the environment colour changes, so a title is not
        // drawn with the next one's alpha.
        Game::Put(Game::kPipeSync, 0);
        Game::Put(MgDraw::kSetEnvColor, kTitleEnvColour | title.alpha);
        // All titles are drawn at the same place; their alphas decide what is seen, which makes
        // the change of game a cross-fade.
        Image_Draw(9, 3, title.picture, 0, 0);
    }
    Gfx_CallList(gMgSpriteResetList);
}

void MgGameSelect_DrawPanels(MgGameSelect* select) {
    for (std::int32_t g = 0; select->games != nullptr && g < MG_GAME_COUNT; ++g) {
        FrameImage* image = select->games[g].image;
        if (image == nullptr) {
            continue;
        }
        Gfx_SetRenderTarget(&gDlCursor, image);
        Gfx_ClearRenderTarget(&gDlCursor, kPictureClear);
        Gfx_CallList(gMgSpriteSetupList);
        Game::Put(Game::kRenderMode, kIconRenderMode);
        Image_Draw(0, 0, MgGameSelect_GamePicture(g), 0, 0);
    }
}

} // extern "C"
