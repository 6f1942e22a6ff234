// The series screen's goal sign, three signs and four player pieces.

#include "game/fragments/minigame_front_end/MgBoardSigns.h"

#include "game/core/Heap.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/TexturedRects.h"

#include "../minigame_library/MgDrawWords.h"
#include "FrontEndPanels.h"

#include <cstdint>
#include <initializer_list>

// Keeps one pooled object per kind, each with a record of its kind, tween, picture and sprite
// list. Init loads the picture groups, and Build then makes the pool and spawns every piece at its
// start place. From there the show, hide and home calls only start tweens towards one of two place
// tables, looking the piece up by kind. MgBoardPieces_Update has to keep running for anything to
// move, and MgBoardPieces_AllIdle tells when the motion is over. The draw hook uses the picture in
// the record and the tint that the update left on the node.
uint32_t gMgBoardPiecesList;
// Both place tables are indexed by kind. The start places are read while the pieces are created,
// so they must be filled before Build runs.
Vec3f gMgBoardPiecesStartPlaces[MG_BOARD_PIECES];
Vec3f gMgBoardPiecesShowPlaces[MG_BOARD_PIECES];
uint8_t gMgBoardPiecesGradient[MG_PIECE_GRADIENT_ENTRIES][4];
SceneNode gMgBoardPiecesGroup;

namespace {

using namespace MgPanels;

constexpr float kPlayerScale = 0.9f;
constexpr float kDropHeight = 1000.0f;
constexpr std::int32_t kGradientPeriod = 10;

MgBoardPiece* RecordOf(const MgObj* obj) {
    return static_cast<MgBoardPiece*>(obj->extra);
}

bool IsPlayerPiece(std::int32_t kind) {
    // The player pieces are consecutive kinds, so player p is kind MG_PIECE_PLAYER_0 + p; the drop
    // and lift calls rely on this too.
    return kind >= MG_PIECE_PLAYER_0 && kind < MG_PIECE_PLAYER_0 + MG_PLAYERS;
}

ImageRecord* GoalPicture(const MgSession& session) {
    // Goals count from 5 and pictures from 0: goal 5 takes picture 0 and goal 7 takes picture 2.
    return Image_Get(MG_PIECE_GOAL_GROUP, session.goal - 5);
}

void ShowSign(MgBoardPieces* pieces, std::int32_t kind) {
    // The 20 are frames at 60 a second, so at 30 frames a second the sign arrives after 10
    // updates.
    MgBoardPieces_MoveKind(pieces, gMgBoardPiecesShowPlaces, kind, AtFrameRate(20),
                           MG_TWEEN_SOUND_HALF | MG_TWEEN_SOUND_END);
}

void HideSign(MgBoardPieces* pieces, std::int32_t kind) {
    MgBoardPieces_MoveKind(pieces, gMgBoardPiecesStartPlaces, kind, 15, MG_TWEEN_SOUND_FRACTION);
}

} // namespace

extern "C" {

void MgBoardPieces_Init(MgBoardPieces* pieces, MgSession* session) {
    pieces->session = session;
    // The groups must be loaded before Build, which fetches their pictures while it creates the
    // pieces.
    for (std::int32_t group : {MG_PIECE_GOAL_GROUP, MG_PIECE_SIGN_GROUP, MG_PIECE_PLAYER_GROUP}) {
        Image_LoadGroup(group);
    }
    MgBoardPieces_Build(pieces);
}

void MgBoardPieces_Build(MgBoardPieces* pieces) {
    SceneGroup_Create(nullptr, &gMgBoardPiecesGroup);
    pieces->slots = TakeSlots(MG_BOARD_PIECES);
    pieces->records = static_cast<MgBoardPiece*>(Heap_Alloc(MG_BOARD_PIECES * sizeof(MgBoardPiece), 0));
    // Both blocks are needed. If either allocation fails the pool gets no slots, each spawn
    // returns null, and the later calls find no piece and do nothing.
    const std::int32_t n = pieces->slots != nullptr && pieces->records != nullptr ? MG_BOARD_PIECES : 0;
    MgObj_InitPoolFrom(&gMgBoardPiecesGroup, &pieces->pool, pieces->slots, n);
    for (std::int32_t k = 0; k < n; ++k) {
        pieces->records[k] = MgBoardPiece{};
        // Each slot is tied to its record once, before any spawn; RecordOf depends on this link
        // for the life of the pool.
        pieces->slots[k].extra = &pieces->records[k];
    }
    pieces->model = MgScene_BuildList(gMgBoardPiecesList);
    MgBoardPieces_CreateAll(pieces);
}

void MgBoardPieces_CreateAll(MgBoardPieces* pieces) {
    for (std::int32_t k = 0; k < MG_BOARD_PIECES; ++k) {
        MgObj* obj = Spawn(&pieces->pool, &MgBoardPieces_UpdatePiece, pieces->model);
        if (obj == nullptr) {
            continue;
        }
        MgBoardPiece* piece = RecordOf(obj);
        piece->kind = k;
        if (k == MG_PIECE_GOAL_SIGN) {
            // A placeholder until the sign first moves, when MgBoardPieces_MoveKind picks the
            // picture for the session's goal.
            piece->image = Image_Get(MG_PIECE_GOAL_GROUP, 0);
        } else if (IsPlayerPiece(k)) {
            piece->image = Image_Get(MG_PIECE_PLAYER_GROUP, 0);
            obj->node.scale = Vec3f{kPlayerScale, kPlayerScale, kPlayerScale};
        } else {
            piece->image = Image_Get(MG_PIECE_SIGN_GROUP, k - MG_PIECE_SIGN_1);
        }
        // The list is built only here, and the pixels reach it through segment 15 at draw time. A
        // goal picture swapped in later is drawn with the list made for picture 0, so the group's
        // pictures need the same size and format.
        piece->sprite = MgSprite_BuildDisplayList(piece->image, MG_SPRITE_SEGMENT_TEXTURE);
        obj->node.position = gMgBoardPiecesStartPlaces[k];
        // The tween takes its rest pose from the object, so scale and position have to be set
        // first.
        InitTween(&piece->tween, obj);
    }
}

void MgBoardPieces_Update(MgBoardPieces* pieces) {
    MgObj_UpdateAll(&pieces->pool);
}

void MgBoardPieces_Free(MgBoardPieces* pieces) {
    MgObj_FreeAll(&pieces->pool);
}

// Pieces that are not active are passed over, and an empty pool counts as idle, so a caller
// waiting on this does not hang when the pieces could not be allocated.
int32_t MgBoardPieces_AllIdle(const MgBoardPieces* pieces) {
    for (const MgObj* obj = pieces->pool.head; obj != nullptr; obj = obj->next) {
        if ((obj->flags & MG_OBJ_ACTIVE) != 0 && Busy(RecordOf(obj)->tween)) {
            return 0;
        }
    }
    return 1;
}

MgObj* MgBoardPieces_FindKind(const MgBoardPieces* pieces, int32_t kind, MgBoardPiece** record) {
    for (MgObj* obj = pieces->pool.head; obj != nullptr; obj = obj->next) {
        if (RecordOf(obj)->kind == kind) {
            // The record is optional, and the caller's pointer is left alone when no piece
            // matches, which is why callers start it at null.
            if (record != nullptr) {
                *record = RecordOf(obj);
            }
            return obj;
        }
    }
    return nullptr;
}

void MgBoardPieces_MoveKind(MgBoardPieces* pieces, const Vec3f* places, int32_t kind, int32_t frames,
                            uint32_t flags) {
    MgBoardPiece* piece = nullptr;
    MgObj* obj = MgBoardPieces_FindKind(pieces, kind, &piece);
    // The range test guards the read of places[kind] below, as the table has one entry per kind.
    if (obj == nullptr || kind < 0 || kind >= MG_BOARD_PIECES) {
        return;
    }
    MoveTo(&piece->tween, obj, frames, flags, places[kind]);
    if (kind == MG_PIECE_GOAL_SIGN) {
        // The picture is chosen again on each move of the goal sign, hiding included, so a goal
        // changed in the session shows up with the next move. The session must be set by then.
        piece->image = GoalPicture(*pieces->session);
    }
}

void MgBoardPieces_ShowGoalSign(MgBoardPieces* pieces) {
    MgBoardPieces_MoveKind(pieces, gMgBoardPiecesShowPlaces, MG_PIECE_GOAL_SIGN, 30, MG_TWEEN_SOUND_HALF);
}

void MgBoardPieces_ShowSign1(MgBoardPieces* pieces) {
    ShowSign(pieces, MG_PIECE_SIGN_1);
}

void MgBoardPieces_ShowSign2(MgBoardPieces* pieces) {
    ShowSign(pieces, MG_PIECE_SIGN_2);
}

void MgBoardPieces_ShowSign3(MgBoardPieces* pieces) {
    ShowSign(pieces, MG_PIECE_SIGN_3);
}

void MgBoardPieces_HideGoalSign(MgBoardPieces* pieces) {
    HideSign(pieces, MG_PIECE_GOAL_SIGN);
}

void MgBoardPieces_HideSign1(MgBoardPieces* pieces) {
    HideSign(pieces, MG_PIECE_SIGN_1);
}

void MgBoardPieces_HideSign2(MgBoardPieces* pieces) {
    HideSign(pieces, MG_PIECE_SIGN_2);
}

void MgBoardPieces_HideSign3(MgBoardPieces* pieces) {
    HideSign(pieces, MG_PIECE_SIGN_3);
}

void MgBoardPieces_AllHome(MgBoardPieces* pieces) {
    // Player pieces are sent home as well, from wherever a drop or lift left them.
    for (std::int32_t k = 0; k < MG_BOARD_PIECES; ++k) {
        MgBoardPieces_MoveKind(pieces, gMgBoardPiecesStartPlaces, k, 30, MG_TWEEN_SOUND_FRACTION);
    }
}

void MgBoardPieces_DropPlayerPiece(MgBoardPieces* pieces, int32_t player, const MgObj* target) {
    MgBoardPiece* piece = nullptr;
    MgObj* obj = MgBoardPieces_FindKind(pieces, MG_PIECE_PLAYER_0 + player, &piece);
    if (obj == nullptr || target == nullptr) {
        return;
    }
    // The height is set before the tween starts, so the fall begins at z 1000. The x and y stay
    // where they were, and the piece slides over its target as it falls.
    obj->node.position.z = kDropHeight;
    const Vec3f at = target->node.position;
    // The players land one after another: 10, 15, 20 and 25 frames for players 0 to 3. The piece
    // stops 20 above the target's own z.
    MoveTo(&piece->tween, obj, 5 * player + 10, 0, Vec3f{at.x, at.y, at.z + 20.0f});
}

void MgBoardPieces_LiftPlayerPieces(MgBoardPieces* pieces) {
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        MgBoardPiece* piece = nullptr;
        if (MgObj* obj = MgBoardPieces_FindKind(pieces, MG_PIECE_PLAYER_0 + p, &piece)) {
            // Keeping x and y makes the piece rise straight up from where it stands.
            const Vec3f at = obj->node.position;
            MoveTo(&piece->tween, obj, 15, MG_TWEEN_SOUND_FRACTION, Vec3f{at.x, at.y, kDropHeight});
        }
    }
}

void MgBoardPieces_UpdatePiece(void) {
    // The pool's callback takes no argument; the object being updated is found through
    // MgCurrentObj.
    MgObj* obj = MgCurrentObj;
    if (obj == nullptr) {
        return;
    }
    MgBoardPiece* piece = RecordOf(obj);
    Update(&piece->tween, obj);
    if (IsPlayerPiece(piece->kind)) {
        std::uint8_t c[4] = {255, 255, 255, 255};
        MgColour_Gradient(c, gMgBoardPiecesGradient, MG_PIECE_GRADIENT_ENTRIES, obj->age, kGradientPeriod);
        // The gradient colour is stored as the tint because the draw hook passes it on as the
        // environment colour. It follows the object's age, so it keeps cycling while the piece
        // stands still.
        obj->node.tint = Game::Rgba(c[0], c[1], c[2], c[3]);
    }
}

int32_t MgBoardPieces_DrawModel(int32_t event, SceneNode* /*node*/) {
    const MgObj* obj = event == 5 ? DrawnObject() : nullptr;
    if (obj == nullptr || obj->extra == nullptr) {
        return 0;
    }
    const MgBoardPiece* piece = RecordOf(obj);
    Game::Put(Game::kPipeSync, 0);
    if (IsPlayerPiece(piece->kind)) {
        // These are the same two combiner words as DrawLitPanel uses, but with the full tint as
        // environment colour instead of a grey.
        Game::Put(MgDraw::kSetCombine | 0x50FFFFu, 0xFFFFF238u);
        Game::Put(MgDraw::kSetEnvColor, obj->node.tint);
    } else if (piece->kind == MG_PIECE_GOAL_SIGN) {
        Game::Put(MgDraw::kSetCombine | 0x30FFFFu, 0x5FFEF238u);
        Game::Put(MgDraw::kSetPrimColor, 0xFFFFFFFFu);
        Game::Put(MgDraw::kSetEnvColor, 0xC1A006FFu);
    } else {
        Game::Put(MgDraw::kSetCombine | 0xFFFFFFu, 0xFFFCF238u);
    }
    // Without a picture nothing is drawn, yet the reset below still runs, because the combiner has
    // already been changed.
    if (piece->image != nullptr) {
        Game::Put(MgDraw::kSegment15, Game::PointerWord(Image_GetPixels(piece->image)));
        if (piece->sprite != nullptr) {
            Gfx_CallList(piece->sprite);
        }
    }
    Render_ResetState();
    return 0;
}

} // extern "C"
