// Mini-game 7's rounds: the question draw with its family refusals, the parade's size, variants,
// kinds and places with the collision tests, the count rule, the right answer, the points, the
// computer players' answers and the sorted spawning.

#include "game/fragments/minigame_07/Minigame07.h"

#include "game/fragments/minigame_library/MgObjPool.h"
#include "port/runtime/GameLibrary.h"

#include "Minigame07Internal.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using namespace Count;

// The special questions of rounds 3 and 4: the kind of each variant.
constexpr std::int32_t kSpecial3[3][2] = {{1, 13}, {5, 16}, {0, 12}};
// Rows go by question and columns by variant: question 1 with variant 2 gives kind 15.
constexpr std::int32_t kSpecial4[3][3] = {{0, 6, 9}, {2, 11, 15}, {13, 8, 10}};
// Round 4's rule choices on a base kind whose three variants may all be asked for.
constexpr std::int32_t kAllRules[4] = {0, 1, 3, 6};
// Columns go by the distance from the right answer: exact, off by one, off by two.
constexpr std::int32_t kPoints[MG07_ROUNDS][3] = {{10, 5, 1}, {10, 5, 1}, {20, 10, 5}, {20, 10, 5}, {40, 20, 10}};
// This many collisions end one attempt at placing a whole parade; the count is not per creature.
constexpr std::int32_t kRefusals = 201;
// Past these many refused draws the data cannot give what the draw asks for (a question whose
// every family is used, places that always collide): the refusal that keeps failing is dropped, so
// that the round is set up all the same.
constexpr std::int32_t kDrawLimit = 1000;
// Both markers are negative so that they cannot be mistaken for an index into the family flags.
// This one asks for a new draw, while kNoFamily accepts the question without marking anything.
constexpr std::int32_t kRefusedByLevel = -2;
constexpr std::int32_t kNoFamily = -1;

CountRound& R() {
    return gCount.round;
}

std::int32_t Level() {
    return gCount.vars.level;
}

std::int32_t RoundIndex() {
    return gCount.vars.round;
}

float LevelFactor() {
    static constexpr float kFactors[3] = {0.85f, 1.0f, 1.2f};
    return Level() >= 1 && Level() <= 3 ? kFactors[Level() - 1] : 0.7f;
}

// The percentage falls with the level: 70 at level 0, then 50, 30 and 10. A level out of range
// also gets 70.
std::int32_t SpecialChance() {
    return Level() >= 1 && Level() <= 3 ? 70 - 20 * Level() : 70;
}

float CountFactor() {
    static constexpr float kFactors[3] = {0.8f, 1.0f, 1.0f};
    return Level() >= 1 && Level() <= 3 ? kFactors[Level() - 1] : 0.6f;
}

// The family of base kind m, or kRefusedByLevel, or kNoFamily.
std::int32_t FamilyOf(std::int32_t m) {
    // Base kinds of one family share a flag: while it is set by a question on kind 0, questions on
    // kinds 1 and 2 are refused as well.
    if (m >= 0 && m <= 2) {
        return COUNT_FAMILY_N0;
    }
    if (m >= 3 && m <= 4) {
        return COUNT_FAMILY_N0 + 1;
    }
    if (m >= 5 && m <= 7) {
        return Level() < 2 ? kRefusedByLevel : COUNT_FAMILY_N0 + 2;
    }
    if (m >= 8 && m <= 9) {
        return Level() == 0 ? kRefusedByLevel : COUNT_FAMILY_N0 + 3;
    }
    if (m >= 10 && m <= 12) {
        return COUNT_FAMILY_N0 + 4;
    }
    if (m >= 13 && m <= 14) {
        return Level() < 2 ? kRefusedByLevel : COUNT_FAMILY_N0 + 5;
    }
    if (m >= 15 && m <= 16) {
        return Level() < 3 ? kRefusedByLevel : COUNT_FAMILY_N0 + 6;
    }
    return kNoFamily;
}

// Used both as the range of the question draw and as the bound in TableKind, so each size must not
// exceed its question table.
constexpr std::int32_t kTableSizes[4] = {8, 15, 7, 4};

// The base kind of question q in the round's table; -1 outside it.
std::int32_t TableKind(std::int32_t round, std::int32_t q) {
    if (round < 0 || round > 3 || q < 0 || q >= kTableSizes[round]) {
        return -1;
    }
    switch (round) {
    case 0:
        return gCountData.questions1[q];
    case 1:
        return gCountData.questions2[q];
    case 2:
        return gCountData.questions3[q];
    case 3:
        return gCountData.questions4[q];
    default:
        return -1;
    }
}

// Counts the consecutive kinds that start at base kind m: 0 to 2, 3 and 4, 5 to 7, or 8 and 9.
// KindOfVariant adds the variant to m, so the ranges must match the kind numbering.
std::int32_t VariantsOf(std::int32_t m) {
    return m == 0 || m == 5 ? 3 : m == 3 || m == 8 ? 2 : 1;
}

std::int32_t DrawVariant(std::int32_t round, std::int32_t m) {
    const CountRound& r = R();
    if (round == 2) {
        // Round index 2 draws between two variants for any base kind, even those for which
        // VariantsOf gives 1; base kind 10 thus yields kinds 10 and 11.
        return Rand(97) % 2;
    }
    if (round == 3) {
        if (r.special != 0) {
            return Rand(97) % 3;
        }
        return VariantsOf(m) > 1 ? Rand(97) % VariantsOf(m) : 0;
    }
    return 0;
}

std::int32_t DrawKind(std::int32_t round, std::int32_t variant) {
    // The last round has no base kind. Each creature takes its kind from the pool, and its variant
    // stays 0.
    if (round == 4) {
        const std::int32_t kind = gCountData.pool5[Rand(97) % 15];
        return kind >= 0 && kind < COUNT_KINDS ? kind : 0;
    }
    return KindOfVariant(variant);
}

// (rand mod n) x f + 300.
float Spread(std::int32_t n) {
    // At level 2, where the factor is 1, n = 1440 gives x from 300 to 1739; at level 0 the far end
    // shrinks to about 1307.
    return static_cast<float>(Rand(n)) * LevelFactor() + 300.0f;
}

float KindSpread(std::int32_t kind, bool scaled) {
    const CountKindInfo& k = KindInfo(kind);
    const float drawn = static_cast<float>(Rand(k.xSpread));
    return (scaled ? drawn * LevelFactor() : drawn) + static_cast<float>(k.xBase);
}

// Phase and x of one placement by the round, the question and the kind.
void DrawPlace(CountEntry& e, std::int32_t round, std::int32_t m, float& x) {
    const CountRound& r = R();
    const bool still = e.kind == 3 || e.kind == 4;
    e.phase = Rand(197);
    if (round <= 1) {
        x = KindSpread(e.kind, !still);
    } else if (round == 4) {
        if (still) {
            x = KindSpread(e.kind, false);
            // Replaces the wide phase drawn above with 0 to 11, which also shortens the spread of
            // lifetimes set at the spawn.
            e.phase = Rand(12);
        } else {
            x = Spread(1440);
        }
    } else if (r.special != 0) {
        static constexpr std::int32_t kSpreads[2][3] = {{800, 1280, 800}, {1360, 1040, 1120}};
        // The row index is valid because DrawQuestion sets special only for round indexes 2 and 3.
        x = Spread(kSpreads[round - 2][std::clamp(r.question, 0, 2)]);
    } else {
        // Base kinds without a case, and those whose case keeps x, reuse the x of the placement
        // before, which is why x is passed in by reference.
        switch (m) {
        case 0: x = Spread(1040); break;
        case 3: x = KindSpread(e.kind, false); break;
        case 5: x = Spread(1200); break;
        case 8: x = Spread(1360); break;
        case 10: x = round == 2 ? Spread(720) : x; break;
        case 13: x = round == 2 ? Spread(800) : x; break;
        case 15: x = round == 2 ? Spread(1280) : x; break;
        default: break;
        }
    }
    e.x = x;
    const CountKindInfo& k = KindInfo(e.kind);
    e.depth = static_cast<float>(Rand(k.depthRange) + k.depthBase);
}

// Widened to 64 bits so that the squares in Collides have ample room.
std::int64_t ShadowX(const CountEntry& e) {
    return Trunc(e.x + Shadow(e.kind).xOffset);
}

std::int64_t ShadowY(const CountEntry& e) {
    return Trunc(Shadow(e.kind).height * 3.0f + e.depth);
}

// Tests entry i against the earlier ones only, so entries have to be placed in index order, and
// entry 0 never collides.
bool Collides(std::int32_t i) {
    const CountRound& r = R();
    const CountEntry& a = r.entries[i];
    // Compared with the square of dy, so the table holds squared distances.
    const std::int64_t gap = gCountData.depthGap[std::clamp(RoundIndex(), 0, MG07_ROUNDS - 1)];
    for (std::int32_t j = 0; j < i; ++j) {
        const CountEntry& b = r.entries[j];
        const std::int64_t dx = ShadowX(a) - ShadowX(b);
        const std::int64_t dy = ShadowY(a) - ShadowY(b);
        const std::int64_t d2 = dx * dx + dy * dy;
        if (a.kind == 3 || a.kind == 4) {
            const std::int64_t dp = a.phase - b.phase;
            // Kinds 3 and 4 may share a spot if their phases are far enough apart: a difference of
            // 23 squares to 529 and still collides, 24 gives 576 and passes. The distance limit
            // lies between 90 and 91 units.
            if (dp * dp <= 575 && d2 <= 8191) {
                // For the other kinds, closer than 32 units always collides; so does less than 640
                // units in x combined with a depth difference under the round's gap.
                return true;
            }
        } else if (d2 < 1024 || (dx * dx < 409600 && dy * dy < gap)) {
            return true;
        }
    }
    return false;
}

bool Has(std::int32_t variant) {
    const CountRound& r = R();
    for (std::int32_t i = 0; i < r.count; ++i) {
        if (r.entries[i].variant == variant) {
            return true;
        }
    }
    return false;
}

std::int32_t CountOf(std::int32_t variant) {
    const CountRound& r = R();
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < r.count; ++i) {
        n += r.entries[i].variant == variant ? 1 : 0;
    }
    return n;
}

// The same weighting as ShadowY but untruncated, so that small differences in depth still decide
// the order.
float SortKey(const CountEntry& e) {
    return Shadow(e.kind).height * 3.0f + e.depth;
}

// A larger guess gets a smaller divisor and so more frequent presses: 4 gives 20, 5 gives 10, 15
// gives 5 and 25 gives 3.
std::int32_t DivisorOf(std::int32_t answer) {
    return answer <= 4 ? 20 : answer <= 14 ? 10 : answer <= 24 ? 5 : 3;
}

// The first column whose cumulative threshold d is below, or -1.
std::int32_t Column(const std::int32_t (&row)[7], std::int32_t d) {
    for (std::int32_t k = 0; k < 7; ++k) {
        // The comparison is strict, so a draw equal to a threshold falls to a later column; with
        // thresholds 20 and 50, d = 20 gives column 1.
        if (d < row[k]) {
            return k;
        }
    }
    return -1;
}

} // namespace

namespace Count {

std::int32_t KindOfVariant(std::int32_t v) {
    const CountRound& r = R();
    const std::int32_t round = RoundIndex();
    const std::int32_t m = CountRound_BaseKind();
    std::int32_t kind = m;
    // Special questions take their kinds from the tables, since CountRound_BaseKind returns -1 for
    // them. Rounds 0 and 1 ignore the variant and use the base kind alone.
    if (r.special != 0) {
        const std::int32_t q = std::clamp(r.question, 0, 2);
        kind = round == 2 ? kSpecial3[q][std::clamp(v, 0, 1)] : kSpecial4[q][std::clamp(v, 0, 2)];
    } else if (round >= 2) {
        kind = m + v;
    }
    // A kind the records do not have would read past them.
    return kind >= 0 && kind < COUNT_KINDS ? kind : 0;
}

} // namespace Count

extern "C" {

// The order matters: the question decides the kinds, the finished parade gives the answer that the
// computer guesses start from, and the sorted entries set the spawn order. live must be 0 before
// the spawning because the record keys are computed from it.
void CountRound_Setup(void) {
    CountWork& g = gCount;
    CountRound& r = R();
    g.vars.seen = 0;
    g.vars.paradeClock = 0;
    MgObj_FreeAll(&g.parade);
    r.live = 0;
    std::memset(g.positions, 0, sizeof g.positions);
    CountRound_DrawQuestion();
    CountRound_DrawParade();
    for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
        r.cpuAnswer[p] = CountCpu_PickGuess(p);
        // Follows the player's own guess rather than the right answer, so the pace suits the
        // number of presses to be made.
        r.divisor[p] = DivisorOf(r.cpuAnswer[p]);
    }
    CountRound_SortEntries();
    CountRound_SpawnAll();
}

void CountRound_DrawQuestion(void) {
    CountRound& r = R();
    const std::int32_t round = RoundIndex();
    // A refused draw starts over completely, including the chance of a special question, so a used
    // special family can give way to an ordinary question. After 1000 tries strict turns false and
    // the next draw is accepted.
    for (std::int32_t tries = 0;; ++tries) {
        const bool strict = tries < kDrawLimit;
        if ((round == 2 || round == 3) && Rand(100) < SpecialChance()) {
            r.special = 1;
            r.question = Rand(3);
            const std::int32_t family = (round == 2 ? COUNT_FAMILY_S0 : COUNT_FAMILY_S3) + r.question;
            if (strict && r.families[family] != 0) {
                continue;
            }
            r.families[family] = 1;
            return;
        }
        r.special = 0;
        if (round < 0 || round > 3) {
            r.question = Rand(15);
            return;
        }
        r.question = Rand(kTableSizes[round]);
        const std::int32_t family = FamilyOf(TableKind(round, r.question));
        if (family == kRefusedByLevel) {
            // Once the limit is passed, a question refused by level is taken without marking a
            // family, because its marker is no valid index.
            if (strict) {
                continue;
            }
        } else if (family != kNoFamily) {
            if (strict && r.families[family] != 0) {
                continue;
            }
            r.families[family] = 1;
        }
        return;
    }
}

void CountRound_DrawParade(void) {
    CountRound& r = R();
    // Each pass draws a new count, new places and a new rule until the right answer is not 0. For
    // example, a rule asking for variants 0 and 1 restarts the draw when just one of them is
    // present. Only failed placements count toward switching off the collision test.
    for (std::int32_t collided = 0;;) {
        const std::int32_t count = CountRound_PickCount();
        std::int32_t failures = 0;
        if (CountRound_PlaceEntries(count, collided < kDrawLimit ? 1 : 0, &failures) == 0) {
            collided += 1;
            continue;
        }
        // Must be set before the answer is computed, since Has and CountOf look at the first
        // r.count entries.
        r.count = count;
        CountRound_DrawRule();
        if (CountRound_Answer() != 0) {
            return;
        }
    }
}

int32_t CountRound_PickCount(void) {
    const std::int32_t base = gCount.vars.paradeBase;
    std::int32_t n = 0;
    switch (RoundIndex()) {
    // The first round ignores paradeBase; the later ones build on it.
    case 0: n = 5 + Rand(6); break;
    case 1: n = base + 5 + Rand(11); break;
    case 2: n = base + 10 + Rand(11); break;
    case 3: n = base + 10 + Rand(16); break;
    default: n = base + 20 + Rand(11); break;
    }
    // The position records hold creatures 1 to 39, and an empty parade has nothing to count.
    return std::clamp(Trunc(static_cast<float>(n) * CountFactor()), 1, COUNT_MAX_CREATURES);
}

// Returns 0 when the attempt used up its refusals, leaving some entries already overwritten; the
// caller then starts again with a fresh failure count.
int32_t CountRound_PlaceEntries(int32_t count, int32_t collisionTest, int32_t* failures) {
    CountRound& r = R();
    const std::int32_t round = RoundIndex();
    const std::int32_t m = CountRound_BaseKind();
    float x = 0.0f;
    for (std::int32_t i = 0; i < count && i < COUNT_SLOTS; ++i) {
        CountEntry& e = r.entries[i];
        e.variant = DrawVariant(round, m);
        e.kind = DrawKind(round, e.variant);
        // A collision redraws only the place; the variant and kind chosen above stay.
        for (;;) {
            DrawPlace(e, round, m, x);
            if (collisionTest == 0 || !Collides(i)) {
                break;
            }
            *failures += 1;
            if (*failures >= kRefusals) {
                return 0;
            }
        }
    }
    return 1;
}

int32_t CountRound_Collides(int32_t i) {
    // The range test comes first so that an index outside the entries is answered with 0 and never
    // read.
    return i > 0 && i < COUNT_SLOTS && Collides(i) ? 1 : 0;
}

void CountRound_DrawRule(void) {
    CountRound& r = R();
    const std::int32_t round = RoundIndex();
    const std::int32_t m = CountRound_BaseKind();
    r.rule = 0;
    if (round == 2) {
        // Base kinds not listed keep rule 0, which asks for variant 0 alone.
        if (r.special != 0 || m == 0 || m == 3 || m == 5 || m == 8 || m == 10 || m == 15) {
            r.rule = Rand(97) % 3;
        }
    } else if (round == 3) {
        if (r.special != 0 || m == 0) {
            r.rule = kAllRules[Rand(97) % 4];
        } else if (m == 3 || m == 5 || m == 8) {
            r.rule = Rand(97) % 3;
        }
    }
}

int32_t CountRound_Answer(void) {
    const CountRound& r = R();
    // Both variants must be present, otherwise the answer is 0 and the parade is redrawn: 4 and 3
    // give 7, but 7 and none give 0.
    const auto both = [](std::int32_t a, std::int32_t b) { return Has(a) && Has(b) ? CountOf(a) + CountOf(b) : 0; };
    switch (RoundIndex()) {
    case 0:
    case 1:
        // In these rounds the rule and every variant are 0, so this equals the size of the parade.
        return CountOf(r.rule);
    case 2:
        switch (r.rule) {
        case 0: return CountOf(0);
        case 1: return CountOf(1);
        case 2: return both(0, 1);
        default: return 0;
        }
    case 3:
        switch (r.rule) {
        case 0: return CountOf(0);
        case 1: return CountOf(1);
        // The rule numbers do not follow the variants: rule 3 asks for variant 2, while rule 2
        // asks for variants 0 and 1 together.
        case 3: return CountOf(2);
        case 2: return both(0, 1);
        case 4: return both(0, 2);
        case 5: return both(1, 2);
        // Variants run from 0 to 2 here, so with all three present the sum is the whole parade.
        case 6: return Has(0) && Has(1) && Has(2) ? r.count : 0;
        default: return 0;
        }
    case 4:
        return r.count;
    default:
        return 0;
    }
}

int32_t CountRound_Points(int32_t count) {
    // A player who never pressed gets nothing, even where the right answer is 1 or 2 and 0 would
    // be near enough.
    if (count == 0) {
        return 0;
    }
    const std::int32_t distance = std::abs(count - CountRound_Answer());
    // With an answer of 12 in round index 2, a count of 12 brings 20 points, 11 or 13 bring 10, 10
    // or 14 bring 5, and 15 brings none.
    return distance < 3 ? kPoints[std::clamp(RoundIndex(), 0, MG07_ROUNDS - 1)][distance] : 0;
}

void CountRound_SortEntries(void) {
    CountRound& r = R();
    const std::int32_t n = std::clamp(r.count, 0, COUNT_SLOTS);
    for (std::int32_t i = 1; i < n; ++i) {
        const CountEntry e = r.entries[i];
        std::int32_t j = i;
        // The strict comparison stops at equal keys, so entries with the same key keep the order
        // in which they were drawn.
        for (; j > 0 && SortKey(r.entries[j - 1]) > SortKey(e); --j) {
            r.entries[j] = r.entries[j - 1];
        }
        r.entries[j] = e;
    }
}

void CountRound_SpawnAll(void) {
    const CountRound& r = R();
    for (std::int32_t i = 0; i < r.count && i < COUNT_SLOTS; ++i) {
        CountCreature_Spawn(&r.entries[i]);
    }
}

int32_t CountRound_BaseKind(void) {
    const CountRound& r = R();
    const std::int32_t round = RoundIndex();
    // Callers must expect -1: special questions and the last round have no base kind.
    if (r.special != 0 || round < 0 || round > 3) {
        return -1;
    }
    return TableKind(round, r.question);
}

int32_t CountCpu_PickGuess(int32_t player) {
    const MgSession* s = gCount.run.session;
    const CountVars& v = gCount.vars;
    const std::int32_t level = s->level >= 1 && s->level <= 3 ? s->level : 0;
    const auto& block = gCountData.cpuThresholds[level];
    const std::int32_t d = Rand(200);
    std::int32_t column = -1;
    // 60 is the sum of four exact answers in kPoints, 10 + 10 + 20 + 20. A player with that total
    // draws from a row of its own in the last round.
    if (v.round == MG07_ROUNDS - 1 && v.total[player] == 60) {
        column = Column(block[5], d);
    }
    // If that row was not used or did not cover d, the same draw is looked up in the round's
    // ordinary row; when that fails too, the guess is 28.
    if (column < 0) {
        column = Column(block[std::clamp(v.round, 0, MG07_ROUNDS - 1)], d);
        if (column < 0) {
            return 28;
        }
    }
    const std::int32_t answer = CountRound_Answer() + gCountData.cpuOffsets[column];
    // The offset can pull a small answer below 1. Keeping the guess at 1 or more means the goal is
    // never under the single press that CountCpu_Press forces at the end.
    return answer < 2 ? 1 : answer;
}

} // extern "C"
