// Mini-game 10's reading of its drop patterns, which come from the cartridge: the data check, then
// play over a table of them (entries cut short, lane bytes past 2, any kind and delay, bombs only)
// in either order, which has to end within a bound and never read past a pattern's length.
// Input: byte 0 picks the order (bit 0) and the pattern kind of every level (bits 1..3, 6 and 7
// included); the rest is the pattern every slot of the table holds, in a block of its own size.
#include "FuzzSeeds.h"

#include "game/core/MgSession.h"
#include "game/fragments/minigame_10/Minigame10.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    const std::vector<std::vector<std::uint8_t>> cases = {
        {1, 0, 0, 0, 1, 1, 0, 2, 0, 1, 3, 0, 0},
        {0, 2, 0, 0, 0, 0, 6, 1, 0, 1, 3, 0, 0},
        {13, 0, 0, 0, 1, 0, 200, 2},
        {15, 7, 0, 0, 0, 1, 6, 0, 1, 0},
        {1, 0, 1, 0, 0, 1, 0, 3, 0, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        seeds.Add("case-" + std::to_string(n++), c);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // Its own block, so that a read past its end is caught.
    const std::vector<std::uint8_t> pattern(data + 1, data + size);
    Mg10Data& d = gMg10Data;
    d = Mg10Data{};
    d.clockStart = 10;
    d.fruitRows = 12;
    d.creatureHeight = 40;
    d.modelScale = 0.17f;
    d.basicSpacing = 1.7f;
    d.catchRange = 20;
    d.transitions = 1;
    d.fallTimeStep = 0.25f;
    d.randomPatterns = data[0] & 1;
    d.fallLaw = 1;
    // A short row interval keeps each row's wait, up to 255 intervals, to a few frames.
    d.fallInterval = 0.01f;
    d.patternInterval = 20;
    d.scatterTimeStep = 1.0f;
    for (std::int32_t level = 0; level < MG10_LEVELS; ++level) {
        std::fill(std::begin(d.patternKinds[level]), std::end(d.patternKinds[level]), (data[0] >> 1) & 7);
        std::fill(std::begin(d.gapDivisors[level]), std::end(d.gapDivisors[level]), level);
        for (std::int32_t k = 0; k < MG10_TIERS; ++k) {
            d.tierThresholds[level][k] = 12 - 2 * k;
        }
    }
    for (std::int32_t i = 0; i < MG10_PATTERN_SLOTS; ++i) {
        gMg10Patterns[i] = pattern.empty() ? nullptr : pattern.data();
        gMg10PatternBytes[i] = static_cast<std::uint32_t>(pattern.size());
    }
    static MgSession session;
    session = MgSession{};
    session.kind = MG_KIND_DEMO;
    session.humans = 0x0F;
    Minigame10_InitState(&session);
    if (Minigame10_HasGameData() != 0) {
        Mg10Game& g = gMg10;
        g.laneSpacing = 10.0f;
        g.catchLine = 110.0f;
        g.allHuman = 3;
        g.roundLevel = 3;
        Mg10_ResetRound();
        g.state = MG10_STATE_PLAY;
        int frames = 0;
        while (Mg10_PlayStep() == 0) {
            // Twelve fruit rows of at most 21 rows each, their gaps, the fall and the quiet wait.
            if (++frames > 100000) {
                __builtin_trap();
            }
        }
    }
    std::memset(&gMg10, 0, sizeof gMg10);
    gMg10Data = Mg10Data{};
    std::fill(std::begin(gMg10Patterns), std::end(gMg10Patterns), nullptr);
    std::fill(std::begin(gMg10PatternBytes), std::end(gMg10PatternBytes), 0u);
    return 0;
}
