// The render matrix stack and the scale stack of the scene drawing.

#include "game/graphics/MatrixStack.h"

#include <cstdint>

#include "game/core/DisplayBuffers.h"

MatrixStack gMatrixStack;
ScaleStack gScaleStack;

namespace {

constexpr int kLast = MATRIX_STACK_DEPTHS - 1;

FixedMatrix* FixedOrTaken(FixedMatrix* fixed) {
    return fixed != nullptr ? fixed : static_cast<FixedMatrix*>(Gfx_AllocDynamic(sizeof(FixedMatrix)));
}

// The top's flag cleared, its fixed-point form written and recorded as the depth's.
FixedMatrix* Emit(FixedMatrix* fixed) {
    MatrixStack& s = gMatrixStack;
    s.inherited[s.depth] = 0;
    if (fixed != nullptr) {
        Mtxf_ToFixedMatrix(fixed, &s.slots[s.depth]);
    }
    s.fixed[s.depth] = fixed;
    return fixed;
}

// A tree from the user's data can nest deeper than the stack: such a push is refused, as is one
// whose fixed-point block cannot be taken, so that null always means "not pushed".
FixedMatrix* PushPrepared(FixedMatrix** fixed) {
    if (gMatrixStack.depth >= kLast) {
        return nullptr;
    }
    *fixed = FixedOrTaken(*fixed);
    return *fixed;
}

} // namespace

extern "C" {

FixedMatrix* MatrixStack_Reset(FixedMatrix* fixed) {
    gMatrixStack.depth = 0;
    Mtxf_Identity(&gMatrixStack.slots[0]);
    return Emit(FixedOrTaken(fixed));
}

FixedMatrix* MatrixStack_EmitTop(FixedMatrix* fixed) {
    return Emit(FixedOrTaken(fixed));
}

FixedMatrix* MatrixStack_SetTop(const Mtxf* m, FixedMatrix* fixed) {
    Mtxf_Copy(&gMatrixStack.slots[gMatrixStack.depth], m);
    return Emit(FixedOrTaken(fixed));
}

FixedMatrix* MatrixStack_PushMul(const Mtxf* m, FixedMatrix* fixed) {
    if (PushPrepared(&fixed) == nullptr) {
        return nullptr;
    }
    MatrixStack& s = gMatrixStack;
    ++s.depth;
    Mtxf_Multiply(&s.slots[s.depth], m, &s.slots[s.depth - 1]);
    return Emit(fixed);
}

FixedMatrix* MatrixStack_PushScale(const Vec3f* scale, FixedMatrix* fixed) {
    if (PushPrepared(&fixed) == nullptr) {
        return nullptr;
    }
    MatrixStack& s = gMatrixStack;
    ++s.depth;
    Mtxf_Scale(&s.slots[s.depth], &s.slots[s.depth - 1], scale);
    return Emit(fixed);
}

Mtxf* MatrixStack_GetRelative(int32_t n) {
    const int32_t at = gMatrixStack.depth + n;
    if (n > 0 || at < 0) {
        return nullptr;
    }
    return &gMatrixStack.slots[at];
}

Mtxf* MatrixStack_GetAt(int32_t i) {
    return i >= 0 && i < MATRIX_STACK_DEPTHS ? &gMatrixStack.slots[i] : nullptr;
}

void ScaleStack_Reset(void) {
    gScaleStack.count = 0;
    gScaleStack.entries[0] = gDefaultScale[0];
}

Vec3f* ScaleStack_Push(const Vec3f* scale) {
    ScaleStack& s = gScaleStack;
    if (s.count >= kLast) {
        return nullptr;
    }
    const Vec3f& top = s.entries[s.count];
    ++s.count;
    s.entries[s.count] = Vec3f{top.x * scale->x, top.y * scale->y, top.z * scale->z};
    return &s.entries[s.count];
}

} // extern "C"
