/*
 * Fills the game's global tables with simple, regular values from which the tests can work out
 * their results by hand, and zeroes them again. The tables have to be installed before
 * SetUpHaulWithoutScreen runs, because the set-up starts from the state template. That function
 * clears gHaul but leaves the tables alone, so a table entry changed by a test stays changed until
 * the tables are installed again.
 */
#include "Minigame09Tables.h"

#include "../minigame_library/MgRunSetUp.h"


#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace KorvaneTest {
namespace {

// Slots, load and sizes of kinds 0, 1 and 2.
constexpr std::int32_t kSlots[3] = {1, 2, 3};
// Binary fractions, so sums of loads such as 1 + 3 x 0.5 = 2.5 come out exact.
constexpr float kLoads[3] = {0.5f, 1.0f, 2.0f};
constexpr float kSizes[3][2] = {{1.0f, 1.0f}, {1.5f, 0.5f}, {0.5f, 1.5f}};

} // namespace

// Different for each kind, so a score tells which kinds were delivered: kind 4 gives 10 x 2 + 100
// = 120, kind 8 gives 230.
std::int32_t HaulPoints(std::int32_t kind) {
    return 10 * (kind % 3 + 1) + 100 * (kind / 3);
}

void InstallHaulTables() {
    std::memset(&gHaulStateTemplate, 0, sizeof gHaulStateTemplate);
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        gHaulStateTemplate.pos[p] = HaulVec2{kHaulStartX[p], kHaulStartZ};
        // The table holds nine times the field's units: player 0's bin at x = -120 is stored as
        // -1080, and z = -200 as -1800.
        gHaulBins[p][0] = kHaulStartX[p] * 9.0f;
        gHaulBins[p][1] = 0.0f;
        gHaulBins[p][2] = kHaulBinZ * 9.0f;
        // One bit per player, so by default a player goes down just for a hit on itself.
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
    // next_permutation steps through the orders in rising sequence, so the first entry is 0, 1, 2,
    // 3 and the next 0, 1, 3, 2. It needs that sorted start to reach all 24.
    for (auto& entry : gHaulPlayerOrders) {
        std::copy(order.begin(), order.end(), entry);
        std::next_permutation(order.begin(), order.end());
    }
    for (std::int32_t i = 0; i < 9; ++i) {
        // Falls evenly from 1.0 to 0.2 over the nine entries.
        gHaulAbsorbScales[i] = 1.0f - 0.1f * static_cast<float>(i);
    }
    // One set of candidates repeated four times, so a choice among the sets makes no difference to
    // the directions on offer.
    for (std::int32_t n = 0; n < 4 * HAUL_CANDIDATES; ++n) {
        gHaulDirections[n][0] = kHaulDirectionSet[n % HAUL_CANDIDATES][0];
        gHaulDirections[n][1] = kHaulDirectionSet[n % HAUL_CANDIDATES][1];
    }
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        gHaulHudSlots[p][0] = kHaulHudX + kHaulHudStep * p;
        gHaulHudSlots[p][1] = kHaulHudY;
        gHaulBurstX[p] = 30 + 70 * p;
        gHaulBurstY[p] = 60;
        gHaulMultiplierX[p] = 40 + 70 * p;
        gHaulMultiplierY[p] = 70;
    }
    for (std::int32_t i = 0; i < 11; ++i) {
        gHaulBurstScales[i] = 0.1f * static_cast<float>(i + 1);
    }
    for (std::int32_t i = 0; i < 7; ++i) {
        gHaulMultiplierScales[i] = 2.0f - 0.2f * static_cast<float>(i);
    }
    for (std::int32_t i = 0; i < 54; ++i) {
        gHaulTagHeightsA[i] = 10.0f + static_cast<float>(i);
    }
    for (std::int32_t i = 0; i < 37; ++i) {
        gHaulTagHeightsB[i] = 5.0f + static_cast<float>(i);
    }
    const float camera[4] = {600.0f, 0.5f, 20.0f, 150.0f};
    std::copy(std::begin(camera), std::end(camera), gHaulCamera);
    gHaulFieldOfView = 40.0f;
    // The load rides 10 behind the body's centre, whatever it holds; a hazard within 12 hits it.
    for (std::int32_t s = 0; s < 6; ++s) {
        gHaulLoadOffsets[s][0] = 0.0f;
        gHaulLoadOffsets[s][1] = -10.0f;
        // Kept as a square: 12 x 12 = 144.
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
    std::memset(gHaulDirections, 0, sizeof gHaulDirections);
    std::memset(gHaulHudSlots, 0, sizeof gHaulHudSlots);
    std::memset(gHaulBurstX, 0, sizeof gHaulBurstX);
    std::memset(gHaulBurstY, 0, sizeof gHaulBurstY);
    std::memset(gHaulBurstScales, 0, sizeof gHaulBurstScales);
    std::memset(gHaulMultiplierX, 0, sizeof gHaulMultiplierX);
    std::memset(gHaulMultiplierY, 0, sizeof gHaulMultiplierY);
    std::memset(gHaulMultiplierScales, 0, sizeof gHaulMultiplierScales);
    std::memset(gHaulTagHeightsA, 0, sizeof gHaulTagHeightsA);
    std::memset(gHaulTagHeightsB, 0, sizeof gHaulTagHeightsB);
    std::memset(gHaulCamera, 0, sizeof gHaulCamera);
    gHaulFieldOfView = 0.0f;
}

void SetUpHaulWithoutScreen(MgSession* session) {
    // Wiped first, so that pools, records and scores of an earlier set-up in the same test do not
    // carry over.
    std::memset(&gHaul, 0, sizeof gHaul);
    SetUpRunWithoutScreen(&gHaul.run, &gHaulGame, session);
}

} // namespace KorvaneTest
