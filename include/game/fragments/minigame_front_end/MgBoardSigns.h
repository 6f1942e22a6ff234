#pragma once

/* The series screen's eight flat pieces beside the token board: a goal sign showing the series
 * goal, three signs, and four player pieces whose colour cycles. Each moves between a start place
 * and a show place by its tween; the player pieces drop onto other objects. Game threads only. */

#include "game/core/MgSession.h"
#include "game/core/DisplayBuffers.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgTween.h"
#include "game/graphics/Images.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG_BOARD_PIECES 8
/* Kinds */
#define MG_PIECE_GOAL_SIGN 0
#define MG_PIECE_SIGN_1 1
#define MG_PIECE_SIGN_2 2
#define MG_PIECE_SIGN_3 3
#define MG_PIECE_PLAYER_0 4
#define MG_PIECE_GOAL_GROUP 359
#define MG_PIECE_SIGN_GROUP 443
#define MG_PIECE_PLAYER_GROUP 373
#define MG_PIECE_GRADIENT_ENTRIES 6

typedef struct MgBoardPiece {
    int32_t kind;
    ImageRecord* image;
    DisplayCommand* sprite;
    MgTween tween;
} MgBoardPiece;

typedef struct MgBoardPieces {
    MgSession* session;
    MgObjPool pool;
    /* From the heap: 8 slots and 8 records; null when it had no room (the pool then has none). */
    MgObj* slots;
    MgBoardPiece* records;
    SceneNode* model;
} MgBoardPieces;

/* Front-end data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the piece model's scene list [0x87E1AB30], the start places [0x87E1AB64] and show places
 * [0x87E1ABC4] by kind, and the player pieces' colour gradient [0x87E1AC24]; the scene group the
 * pieces sit in [0x87E1B9D8]. */
extern uint32_t gMgBoardPiecesList;
extern Vec3f gMgBoardPiecesStartPlaces[MG_BOARD_PIECES];
extern Vec3f gMgBoardPiecesShowPlaces[MG_BOARD_PIECES];
extern uint8_t gMgBoardPiecesGradient[MG_PIECE_GRADIENT_ENTRIES][4];
extern SceneNode gMgBoardPiecesGroup;

void MgBoardPieces_Init(MgBoardPieces* pieces, MgSession* session);
void MgBoardPieces_Build(MgBoardPieces* pieces);
void MgBoardPieces_CreateAll(MgBoardPieces* pieces);
void MgBoardPieces_Update(MgBoardPieces* pieces);
void MgBoardPieces_Free(MgBoardPieces* pieces);
/* 1 when no active piece moves. */
int32_t MgBoardPieces_AllIdle(const MgBoardPieces* pieces);
/* The piece of the kind and its record; null (and the record untouched) when there is none. */
MgObj* MgBoardPieces_FindKind(const MgBoardPieces* pieces, int32_t kind, MgBoardPiece** record);
/* To the kind's entry of the place table; nothing for a kind without a piece. */
void MgBoardPieces_MoveKind(MgBoardPieces* pieces, const Vec3f* places, int32_t kind, int32_t frames,
                            uint32_t flags);
void MgBoardPieces_ShowGoalSign(MgBoardPieces* pieces);
void MgBoardPieces_ShowSign1(MgBoardPieces* pieces);
void MgBoardPieces_ShowSign2(MgBoardPieces* pieces);
void MgBoardPieces_ShowSign3(MgBoardPieces* pieces);
void MgBoardPieces_HideGoalSign(MgBoardPieces* pieces);
void MgBoardPieces_HideSign1(MgBoardPieces* pieces);
void MgBoardPieces_HideSign2(MgBoardPieces* pieces);
void MgBoardPieces_HideSign3(MgBoardPieces* pieces);
void MgBoardPieces_AllHome(MgBoardPieces* pieces);
/* Player p's piece from z 1000 onto the object (z + 20) over 5p + 10 frames. */
void MgBoardPieces_DropPlayerPiece(MgBoardPieces* pieces, int32_t player, const MgObj* target);
void MgBoardPieces_LiftPlayerPieces(MgBoardPieces* pieces);
/* The pool callback and the model's draw hook (event 5). */
void MgBoardPieces_UpdatePiece(void);
int32_t MgBoardPieces_DrawModel(int32_t event, SceneNode* node);

#ifdef __cplusplus
}
#endif
