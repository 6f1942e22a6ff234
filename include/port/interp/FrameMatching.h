#pragma once

/* Pairs the matrices of a newer game frame with those of the previous drawn one, decides which
 * pairs may be blended and builds the replacement matrices for an in-between picture. Main thread
 * only. */

#include "orro/interpreter/Interpreter.h"
#include "port/interp/Frame.h"

#include <cstdint>
#include <vector>

namespace Port {

/* One matrix of the newer frame: where it lives, the paired older matrix (a copy of `to` when
 * unpaired) and whether the pair may be blended. */
struct InterpBlend {
    std::uint64_t address;
    float from[16];
    float to[16];
    bool blendable;
};

/* Counters of one matching, in the order they are printed. */
struct InterpStats {
    std::int32_t mats = 0;
    std::int32_t matched = 0;
    std::int32_t regrouped = 0;
    std::int32_t reordered = 0;
    std::int32_t ambiguous = 0;
    std::int32_t misindexed = 0;
    std::int32_t blended = 0;
    std::int32_t cuts = 0;
    std::int32_t turn = 0;
    std::int32_t move = 0;
    std::int32_t projection = 0;
    bool sceneCut = false;
    float maxMove = 0.0f;
};

struct InterpMatchResult {
    std::vector<InterpBlend> blends;
    InterpStats stats;
};

/* Host matrix address -> the matrix the interpreter draws in its place. */
using MatrixOverrides = Orro::MatrixOverrideMap;

/* Forgets the cached switches (tests only). */
void ResetInterpMatchingForTests();

} // namespace Port

Port::InterpMatchResult Port_InterpMatchFrames(const Port::Frame& older, const Port::Frame& newer);
bool Port_InterpBlendMatrix(const float from[16], const float to[16], float t, float out[16],
                            Port::InterpStats& stats);
Port::MatrixOverrides Port_InterpBuildOverrides(const std::vector<Port::InterpBlend>& blends, float t);
