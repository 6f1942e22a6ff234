#include "Minigame09Tables.h"

#include "../minigame_library/MgRunSetUp.h"


#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace KorvaneTest {
namespace {

// Slots, load and sizes of kinds 0, 1 and 2.
constexpr std::int32_t kSlots[3] = {1, 2, 3};
constexpr float kLoads[3] = {0.5f, 1.0f, 2.0f};
constexpr float kSizes[3][2] = {{1.0f, 1.0f}, {1.5f, 0.5f}, {0.5f, 1.5f}};

} // namespace

std::int32_t HaulPoints(std::int32_t kind) {
    return 10 * (kind % 3 + 1) + 100 * (kind / 3);
}

void InstallHaulTables() {
    std::memset(&gHaulStateTemplate, 0, sizeof gHaulStateTemplate);
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        gHaulStateTemplate.pos[p] = HaulVec2{kHaulStartX[p], kHaulStartZ};
        gHaulBins[p][0] = kHaulStartX[p] * 9.0f;
        gHaulBins[p][1] = 0.0f;
        gHaulBins[p][2] = kHaulBinZ * 9.0f;
        gHaulHitMasks[p] = 1 << p;
        gHaulSpawnLaneZ[p] = kHaulLaneZ[p];
        gHaulChoiceLaneZ[p] = kHaulLaneZ[p];
    }
    gHaulStateTemplate.level = 2;
    for (std::int32_t k = 0; k < HAUL_ITEM_KINDS; ++k) {
        const std::int32_t base = k % 3;
        gHaulItemKinds[k] = HaulItemKind{HaulPoints(k), kSlots[base], kLoads[base], 0, kSizes[base][0], kSizes[base][1]};
    }
    std::array<std::int32_t, 4> order = {0, 1, 2, 3};
    for (auto& entry : gHaulPlayerOrders) {
        std::copy(order.begin(), order.end(), entry);
        std::next_permutation(order.begin(), order.end());
    }
    for (std::int32_t i = 0; i < 9; ++i) {
        gHaulAbsorbScales[i] = 1.0f - 0.1f * static_cast<float>(i);
    }
    // The load rides 10 behind the body's centre, whatever it holds; a hazard within 12 hits it.
    for (std::int32_t s = 0; s < 6; ++s) {
        gHaulLoadOffsets[s][0] = 0.0f;
        gHaulLoadOffsets[s][1] = -10.0f;
        gHaulLoadHitRadii[s] = 144.0f;
    }
}

void ClearHaulTables() {
    std::memset(&gHaulStateTemplate, 0, sizeof gHaulStateTemplate);
    std::memset(gHaulItemKinds, 0, sizeof gHaulItemKinds);
    std::memset(gHaulBins, 0, sizeof gHaulBins);
    std::memset(gHaulPlayerOrders, 0, sizeof gHaulPlayerOrders);
    std::memset(gHaulAbsorbScales, 0, sizeof gHaulAbsorbScales);
    std::memset(gHaulSpawnLaneZ, 0, sizeof gHaulSpawnLaneZ);
    std::memset(gHaulChoiceLaneZ, 0, sizeof gHaulChoiceLaneZ);
    std::memset(gHaulHitMasks, 0, sizeof gHaulHitMasks);
    std::memset(gHaulLoadOffsets, 0, sizeof gHaulLoadOffsets);
    std::memset(gHaulLoadHitRadii, 0, sizeof gHaulLoadHitRadii);
}

void SetUpHaulWithoutScreen(MgSession* session) {
    std::memset(&gHaul, 0, sizeof gHaul);
    SetUpRunWithoutScreen(&gHaul.run, &gHaulGame, session);
}

} // namespace KorvaneTest
