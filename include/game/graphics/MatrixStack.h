#pragma once

/* The two stacks the drawing of a scene tree keeps: the render matrix stack (a float matrix per
 * depth and the fixed-point copy handed to the display list) and the scale stack of the joints
 * that inherit their parent's scale. Both hold 32 depths; a push that would pass the last one is
 * refused with null, and the caller then leaves that subtree out. Popping is the caller's: it
 * decrements the depth (or the count) after a node's children. */

#include "game/core/GameMath.h"

#include "port/runtime/GameLibrary.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MATRIX_STACK_DEPTHS 32

typedef struct MatrixStack {
    /* Slots 0-31: the matrix of each depth; 32-63: for scale-inheriting joints, the matrix of the
     * same depth before the accumulated scale. */
    Mtxf slots[2 * MATRIX_STACK_DEPTHS];
    FixedMatrix* fixed[MATRIX_STACK_DEPTHS];
    /* 1 when the depth's matrix came from a scale-inheriting joint. */
    uint8_t inherited[MATRIX_STACK_DEPTHS];
    int32_t depth;
} MatrixStack;

typedef struct ScaleStack {
    Vec3f entries[MATRIX_STACK_DEPTHS];
    int32_t count;
} ScaleStack;

extern MatrixStack gMatrixStack;
extern ScaleStack gScaleStack;

/* Each returns the fixed-point matrix of the new top: the one given, or when null 64 bytes taken
 * from the display-list buffer; null when none could be taken (the float matrix is still set) and
 * for a refused push (nothing changes). */
FixedMatrix* MatrixStack_Reset(FixedMatrix* fixed);
FixedMatrix* MatrixStack_EmitTop(FixedMatrix* fixed);
FixedMatrix* MatrixStack_SetTop(const Mtxf* m, FixedMatrix* fixed);
/* New top = m . previous top. */
FixedMatrix* MatrixStack_PushMul(const Mtxf* m, FixedMatrix* fixed);
/* New top = previous top with rows 0-2 scaled by s. */
FixedMatrix* MatrixStack_PushScale(const Vec3f* s, FixedMatrix* fixed);
/* The matrix at depth + n for n <= 0 (0 the top, -1 its parent); null above the top or below 0. */
Mtxf* MatrixStack_GetRelative(int32_t n);
/* Slot i of the depths' matrices; null outside 0..31. */
Mtxf* MatrixStack_GetAt(int32_t i);

/* Count 0, entry 0 the resident default scale. */
void ScaleStack_Reset(void);
/* Entry count + 1 = entry count x s; the new entry, or null when the stack is full. */
Vec3f* ScaleStack_Push(const Vec3f* s);

#ifdef __cplusplus
}
#endif
