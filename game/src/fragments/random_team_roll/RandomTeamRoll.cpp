// The random team roll: species by the round's pattern and the class's balance, four moves by
// class and type, a held item no one else holds, and the rest of each record.
//
//   1. roll state and candidate lists / 2. species / 3. moves / 4. held item / 5. the record /
//   6. the roll

#include "game/fragments/random_team_roll/RandomTeamRoll.h"

#include "game/core/Application.h"
#include "game/core/MatchSession.h"
#include "game/core/Random.h"
#include "game/save/CreatureTables.h"
#include "game/save/HandheldText.h"
#include "game/save/Monsters.h"

#include "port/runtime/CrossCheck.h"
#include "port/runtime/Timers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// ---- 1. Roll state and candidate lists ----------------------------------------------------------

constexpr int kStatKinds = 6;
constexpr int kFirstMove = 1;
constexpr int kLastMove = CREATURE_MOVE_COUNT;
constexpr int kFirstSpecies = 1;
constexpr int kLastSpecies = CREATURE_SPECIES_COUNT;
constexpr int32_t kAllSources = 127;
constexpr int32_t kOwnSources = 4;
// A human member's stat experience: (kStatExpTotal - base-stat total) x 65535 / kStatExpSpan.
constexpr int32_t kStatExpTotal = 680;
constexpr int32_t kStatExpSpan = 500;
constexpr int kShuffleSwaps = 10;
constexpr int kMoveSwaps = 3;
// Item draws: an item of the species' own from here, the general items from kGeneralFrom, the
// further items below kMoreBelow (or for the listed effects of move 1), else move 1's type's item.
constexpr int kSignatureFrom = 243;
constexpr int kGeneralFrom = 205;
constexpr int kMoreBelow = 116;
constexpr uint8_t kMoreItemEffects[] = {40, 41, 87, 88, 89, 91, 144};
// A held item no draw can give (every entry 0, refused or held) would be drawn for ever.
constexpr int kItemDraws = 256;
constexpr uint8_t kFlagBit = 0x02;

// A candidate list: a move or species may stand in it several times, which raises its chance. A
// list of a class's free types can pass 255 entries, so the count is 16 bits; entries past the
// capacity are dropped.
template <int Capacity>
struct Candidates {
    uint16_t count = 0;
    uint8_t entries[Capacity];

    bool Empty() const { return count == 0; }
    void Add(uint8_t value) {
        if (count < Capacity) {
            entries[count++] = value;
        }
    }
    bool Holds(uint8_t value) const { return std::find(entries, entries + count, value) != entries + count; }
    void Remove(uint8_t value) {
        count = static_cast<uint16_t>(std::remove(entries, entries + count, value) - entries);
    }
    void Clear() { count = 0; }
};

using SpeciesList = Candidates<1024>;
using MoveList = Candidates<512>;

enum MoveListId {
    kPreferred,
    kStab1,
    kStab2,
    kPhys,
    kSpec,
    kWeak1,
    kWeak2,
    kWeakPhys,
    kWeakSpec,
    kClassX,
    kClassY,
    kMoveLists,
};

struct RollState {
    uint8_t made;
    uint8_t classIndex;
    uint32_t usedTypes;
    int32_t computer;
    int32_t fullLearnsets;
    uint16_t statSum;
    uint16_t statAverage;
    const RollPattern* pattern;
    MonRecord* team;
};

struct MemberScratch {
    uint16_t total;
    SpeciesList nearList;
    SpeciesList farList;
    MoveList moves[kMoveLists];
};

RollState sRoll;
MemberScratch sMember;

// Membership of a counted move list, for every move at once.
struct MoveSet {
    bool has[256];
};

MoveSet SetOf(const uint8_t* counted) {
    MoveSet set{};
    const int count = std::min<int>(counted[0], ROLL_COUNTED_LIST_BYTES - 1);
    for (int i = 1; i <= count; ++i) {
        set.has[counted[i]] = true;
    }
    return set;
}

bool Coin() {
    return (Random_Next() & 1) != 0;
}

template <int Capacity>
uint8_t PickFrom(const Candidates<Capacity>& list) {
    return list.entries[Roll_PickIndex(Random_Next(), list.count)];
}

uint16_t BaseStatTotal(int32_t species) {
    int32_t total = 0;
    for (int kind = 0; kind < kStatKinds; ++kind) {
        total += Species_GetBaseStat(species, kind);
    }
    return static_cast<uint16_t>(total);
}

uint32_t TypeBits(int32_t species) {
    return 1u << Type_ToIndex(Species_GetType1(species)) | 1u << Type_ToIndex(Species_GetType2(species));
}

bool InTeam(uint8_t species) {
    for (int i = 0; i < sRoll.made; ++i) {
        if (sRoll.team[i].species == species) {
            return true;
        }
    }
    return false;
}

const RollClass* Class() {
    return sRoll.classIndex < ROLL_CLASS_COUNT ? &gRollClasses[sRoll.classIndex] : nullptr;
}

// ---- 2. Species -------------------------------------------------------------------------------

// One type's species of the class go to the near or the far list: near when the species sits on
// the same side of the average so far as the class's target (every species, for the first member).
void AddTypeSpecies(const RollClass& cls, int type, bool freeType) {
    const RollSpeciesList& list = cls.types[type];
    if (list.species == nullptr) {
        return;
    }
    const bool targetBelow = cls.targetTotal < sRoll.statAverage;
    for (int i = 0; i < list.count; ++i) {
        const uint8_t species = list.species[i];
        if (species < kFirstSpecies || species > kLastSpecies || InTeam(species)) {
            continue;
        }
        if (freeType && (TypeBits(species) & sRoll.usedTypes) != 0) {
            continue;
        }
        const bool below = BaseStatTotal(species) < sRoll.statAverage;
        (below == targetBelow ? sMember.nearList : sMember.farList).Add(species);
    }
}

uint8_t ChooseSpecies(int member) {
    const RollClass* cls = Class();
    if (cls == nullptr) {
        return 0;
    }
    const uint8_t forced = sRoll.pattern != nullptr ? sRoll.pattern->types[member] : ROLL_FREE_TYPE;
    if (forced == ROLL_FREE_TYPE) {
        for (int type = 0; type < ROLL_TYPE_COUNT; ++type) {
            if ((sRoll.usedTypes & 1u << type) == 0) {
                AddTypeSpecies(*cls, type, true);
            }
        }
    } else if (forced < ROLL_TYPE_COUNT) {
        AddTypeSpecies(*cls, forced, false);
    }
    if (!sMember.nearList.Empty()) {
        return PickFrom(sMember.nearList);
    }
    return sMember.farList.Empty() ? 0 : PickFrom(sMember.farList);
}

// ---- 3. Moves -----------------------------------------------------------------------------------

// The list of a pair that a move taken from one of them leaves too.
MoveListId PairOf(MoveListId list) {
    switch (list) {
    case kStab1:
        return kWeak1;
    case kWeak1:
        return kStab1;
    case kStab2:
        return kWeak2;
    case kWeak2:
        return kStab2;
    case kPhys:
        return kWeakPhys;
    case kWeakPhys:
        return kPhys;
    case kSpec:
        return kWeakSpec;
    case kWeakSpec:
        return kSpec;
    default:
        return list;
    }
}

MoveList& List(MoveListId id) {
    return sMember.moves[id];
}

// A uniform pick from the list, which (with its pair) no longer holds the move; 0 when empty.
uint8_t Take(MoveListId id) {
    MoveList& list = List(id);
    if (list.Empty()) {
        return 0;
    }
    const uint8_t move = PickFrom(list);
    list.Remove(move);
    List(PairOf(id)).Remove(move);
    return move;
}

bool EffectPreferred(uint8_t effect) {
    const uint8_t* effects = sRoll.pattern != nullptr ? sRoll.pattern->effects : nullptr;
    if (effects == nullptr) {
        return false;
    }
    for (int i = 0; i < ROLL_COUNTED_LIST_BYTES && effects[i] != ROLL_EFFECTS_END; ++i) {
        if (effects[i] == effect) {
            return true;
        }
    }
    return false;
}

void ClassifyMoves(uint8_t species, uint8_t level) {
    const MoveSet classA = SetOf(gRollAttackClassA);
    const MoveSet classB = SetOf(gRollAttackClassB);
    const MoveSet classX = SetOf(gRollMoveClassX);
    const MoveSet classY = SetOf(gRollMoveClassY);
    const MoveSet excluded = SetOf(gRollExcludedMoves);
    const uint8_t type1 = Species_GetType1(species);
    const uint8_t type2 = Species_GetType2(species);
    const int32_t sources = sRoll.fullLearnsets != 0 ? kAllSources : kOwnSources;
    for (int m = kFirstMove; m <= kLastMove; ++m) {
        const auto move = static_cast<uint8_t>(m);
        if (excluded.has[move] || Species_CanLearnMove(species, move, level, sources) == 0) {
            continue;
        }
        const uint8_t type = Move_GetType(move);
        const bool physical = Move_IsPhysical(move) != 0;
        if (EffectPreferred(Move_GetEffect(move))) {
            List(kPreferred).Add(move);
        }
        if (classA.has[move]) {
            List(type == type1 ? kStab1 : type == type2 ? kStab2 : physical ? kPhys : kSpec).Add(move);
        }
        if (classB.has[move]) {
            List(type == type1 ? kWeak1 : type == type2 ? kWeak2 : physical ? kWeakPhys : kWeakSpec).Add(move);
        }
        if (classX.has[move]) {
            List(kClassX).Add(move);
        }
        if (classY.has[move]) {
            List(kClassY).Add(move);
        }
    }
}

// A taken move's partner gets its extra copies in every list that already holds it.
void AddPartnerCopies(uint8_t move) {
    if (move == 0) {
        return;
    }
    for (const RollPartner& row : gRollPartners) {
        if (row.move == 0) {
            return;
        }
        if (row.move != move) {
            continue;
        }
        for (MoveList& list : sMember.moves) {
            if (list.Holds(row.partner)) {
                for (int c = 0; c < row.copies; ++c) {
                    list.Add(row.partner);
                }
            }
        }
        return;
    }
}

// Lists tried in order; a flagged one only when a coin says so.
struct Trial {
    MoveListId list;
    bool coin;
};

template <std::size_t N>
uint8_t TakeFirst(const Trial (&trials)[N]) {
    for (const Trial& trial : trials) {
        if (trial.coin && !Coin()) {
            continue;
        }
        if (const uint8_t move = Take(trial.list); move != 0) {
            return move;
        }
    }
    return 0;
}

// An attack of its own types first, then a weaker one of them, then any attack.
uint8_t ChooseFirstMove() {
    static constexpr Trial kOrder[] = {
        {kStab1, true},    {kStab2, false},    {kStab1, false}, {kWeak1, true},     {kWeak2, false},
        {kWeak1, false},   {kPhys, true},      {kSpec, false},  {kPhys, false},     {kWeakPhys, true},
        {kWeakSpec, false}, {kWeakPhys, false},
    };
    return TakeFirst(kOrder);
}

// The weaker attack of the type move 1 left uncovered, else an attack of another type than move 1.
uint8_t ChooseSecondMove(uint8_t species, uint8_t first) {
    const uint8_t type1 = Species_GetType1(species);
    const uint8_t type2 = Species_GetType2(species);
    const uint8_t firstType = Move_GetType(first);
    if (type1 != type2) {
        uint8_t move = 0;
        if (firstType == type2) {
            move = Take(kWeak1);
        } else if (firstType == type1) {
            move = Take(kWeak2);
        }
        if (move != 0) {
            return move;
        }
    }
    MoveList other;
    for (const MoveListId id : {kPhys, kSpec}) {
        const MoveList& list = List(id);
        for (int i = 0; i < list.count; ++i) {
            if (Move_GetType(list.entries[i]) != firstType) {
                other.Add(list.entries[i]);
            }
        }
    }
    if (!other.Empty()) {
        return PickFrom(other);
    }
    static constexpr Trial kOrder[] = {{kPhys, true}, {kSpec, false}, {kPhys, false}};
    return TakeFirst(kOrder);
}

bool KnownByEarlierMember(uint8_t move) {
    for (int i = 0; i < sRoll.made; ++i) {
        const uint8_t* moves = sRoll.team[i].moves;
        if (std::find(moves, moves + 4, move) != moves + 4) {
            return true;
        }
    }
    return false;
}

// A support move: the pattern's effects first, then class X (drawn again once when a team mate
// already knows the move), then class Y.
uint8_t ChooseThirdMove() {
    if (const uint8_t move = Take(kPreferred); move != 0) {
        return move;
    }
    if (!List(kClassX).Empty()) {
        uint8_t move = PickFrom(List(kClassX));
        if (KnownByEarlierMember(move)) {
            move = PickFrom(List(kClassX));
        }
        List(kClassX).Remove(move);
        return move;
    }
    return Take(kClassY);
}

// A weaker attack of a third type by the stronger attacking stat, or a class-Y move.
uint8_t ChooseFourthMove(uint8_t species, uint8_t first, uint8_t second) {
    const uint8_t attack = Species_GetBaseStat(species, 1);
    const uint8_t special = Species_GetBaseStat(species, 4);
    const MoveList& physical = List(kWeakPhys);
    const MoveList& specialList = List(kWeakSpec);
    const uint8_t firstType = Move_GetType(first);
    const uint8_t secondType = Move_GetType(second);
    MoveList collected;
    const auto collect = [&](const MoveList& list) {
        for (int i = 0; i < list.count; ++i) {
            const uint8_t type = Move_GetType(list.entries[i]);
            if (type != firstType && type != secondType) {
                collected.Add(list.entries[i]);
            }
        }
    };
    if (attack >= special || specialList.Empty()) {
        collect(physical);
    }
    if (special >= attack || physical.Empty()) {
        collect(specialList);
    }
    if (Coin() && !collected.Empty()) {
        return PickFrom(collected);
    }
    if (!List(kClassY).Empty()) {
        return Take(kClassY);
    }
    return collected.Empty() ? 0 : PickFrom(collected);
}

const RollFixedMoves* FixedMovesOf(uint8_t species) {
    for (const RollFixedMoves& set : gRollFixedMoves) {
        if (set.species != 0 && set.species == species) {
            return &set;
        }
    }
    return nullptr;
}

void ChooseMoves(MonRecord& mon) {
    if (const RollFixedMoves* fixed = FixedMovesOf(mon.species)) {
        std::memcpy(mon.moves, fixed->moves, sizeof mon.moves);
        return;
    }
    ClassifyMoves(mon.species, mon.level);
    mon.moves[0] = ChooseFirstMove();
    AddPartnerCopies(mon.moves[0]);
    mon.moves[1] = ChooseSecondMove(mon.species, mon.moves[0]);
    AddPartnerCopies(mon.moves[1]);
    mon.moves[2] = ChooseThirdMove();
    AddPartnerCopies(mon.moves[2]);
    mon.moves[3] = ChooseFourthMove(mon.species, mon.moves[0], mon.moves[1]);
}

// ---- 4. Held item -------------------------------------------------------------------------------

uint8_t SignatureItemOf(uint8_t species) {
    for (const RollSignatureItem& entry : gRollSignatureItems) {
        if (entry.species != 0 && entry.species == species) {
            return entry.item;
        }
    }
    return 0;
}

bool HasMoreItemEffect(uint8_t move) {
    const uint8_t effect = Move_GetEffect(move);
    return std::find(std::begin(kMoreItemEffects), std::end(kMoreItemEffects), effect) != std::end(kMoreItemEffects);
}

uint8_t TypeItemOf(uint8_t move) {
    const int32_t type = Type_ToIndex(Move_GetType(move));
    if (type >= ROLL_TYPE_COUNT) {
        return 0;
    }
    const uint8_t* items = gRollTypeItems[type];
    return items[1] != 0 && Coin() ? items[1] : items[0];
}

bool ItemRefused(uint8_t item, uint8_t species) {
    const uint8_t type1 = Species_GetType1(species);
    const uint8_t type2 = Species_GetType2(species);
    for (const RollItemRule& rule : gRollItemRules) {
        if (rule.item != 0 && rule.item == item && (rule.type == type1 || rule.type == type2)) {
            return true;
        }
    }
    return false;
}

bool HeldByEarlierMember(uint8_t item) {
    for (int i = 0; i < sRoll.made; ++i) {
        if (sRoll.team[i].heldItem == item) {
            return true;
        }
    }
    return false;
}

uint8_t DrawItem(const MonRecord& mon) {
    const auto b = static_cast<uint8_t>(Random_Next());
    if (b >= kSignatureFrom) {
        const uint8_t own = SignatureItemOf(mon.species);
        return own != 0 ? own : gRollGeneralItems[Random_Next() & 3];
    }
    if (b >= kGeneralFrom) {
        return gRollGeneralItems[Random_Next() & 3];
    }
    if (b < kMoreBelow || HasMoreItemEffect(mon.moves[0])) {
        return gRollMoreItems[Random_Next() % ROLL_MORE_ITEMS];
    }
    return TypeItemOf(mon.moves[0]);
}

uint8_t ChooseItem(const MonRecord& mon) {
    for (int draw = 0; draw < kItemDraws; ++draw) {
        const uint8_t item = DrawItem(mon);
        if (item != 0 && !ItemRefused(item, mon.species) && !HeldByEarlierMember(item)) {
            return item;
        }
    }
    std::fprintf(stderr, "[roll] no held item for species %d\n", mon.species);
    return 0;
}

// ---- 5. The record ------------------------------------------------------------------------------

// Three swaps of move 1 with a random one of the moves up to the first empty slot, then their PP.
void ShuffleMovesAndSetPp(MonRecord& mon) {
    int count = 0;
    while (count < 4 && mon.moves[count] != 0) {
        ++count;
    }
    if (count >= 2) {
        for (int i = 0; i < kMoveSwaps; ++i) {
            std::swap(mon.moves[0], mon.moves[Random_Next() % static_cast<uint32_t>(count)]);
        }
    }
    for (int i = 0; i < count; ++i) {
        mon.pp[i] = Move_GetPP(mon.moves[i]);
    }
}

void FinishRecord(MonRecord& mon) {
    mon.trainerId = static_cast<uint16_t>(Random_Next());
    ShuffleMovesAndSetPp(mon);
    mon.experience = Mon_ExpForLevel(mon.species, mon.level);
    if (sRoll.computer == 0) {
        // Kept as 16 bits: a total above 680 wraps from below zero.
        const int32_t value = (kStatExpTotal - sMember.total) * 65535 / kStatExpSpan;
        for (uint16_t& statExperience : mon.statExperience) {
            statExperience = static_cast<uint16_t>(value);
        }
    }
    mon.dvWord = static_cast<uint16_t>(Random_Next());
    mon.friendship = static_cast<uint8_t>(Random_Next());
    if (gRollFlagSpecies != 0 && mon.species == gRollFlagSpecies && (Random_Next() & 0xFF) == 0) {
        mon.flags |= kFlagBit;
    }
    // Kinds 4 and 5, the two specials, share the fifth stat experience.
    mon.maxHp = Mon_CalcStat(0, mon.species, mon.statExperience[0], mon.level, mon.dvWord);
    for (int kind = 1; kind < kStatKinds; ++kind) {
        mon.stats[kind - 1] =
            Mon_CalcStat(kind, mon.species, mon.statExperience[std::min(kind, 4)], mon.level, mon.dvWord);
    }
    mon.hp = mon.maxHp;
    char name[ROLL_TRAINER_NAME_BYTES + 1] = {};
    std::memcpy(name, gRollTrainerName, sizeof gRollTrainerName);
    Cartlink_EncodeName(mon.handheldTrainerName, name);
    // The field keeps its terminator whatever the name's length.
    std::strncpy(reinterpret_cast<char*>(mon.nickname), Species_GetNameOrDefault(mon.species), sizeof mon.nickname - 1);
}

void BuildMember(int index) {
    MonRecord& mon = sRoll.team[index];
    std::memset(&mon, 0, sizeof mon);
    sMember.total = 0;
    sMember.nearList.Clear();
    sMember.farList.Clear();
    for (MoveList& list : sMember.moves) {
        list.Clear();
    }
    mon.species = ChooseSpecies(index);
    sMember.total = BaseStatTotal(mon.species);
    // No species (every list empty) has no types: the accessors' 0 would read as a used type.
    if (mon.species != 0) {
        sRoll.usedTypes |= TypeBits(mon.species);
    }
    const RollClass* cls = Class();
    mon.level = cls != nullptr ? cls->level : 0;
    ChooseMoves(mon);
    mon.heldItem = ChooseItem(mon);
    FinishRecord(mon);
    ++sRoll.made;
    sRoll.statSum = static_cast<uint16_t>(sRoll.statSum + sMember.total);
    sRoll.statAverage = static_cast<uint16_t>(sRoll.statSum / sRoll.made);
}

// ---- 6. The roll --------------------------------------------------------------------------------

const RollPattern* ChoosePattern(int32_t round) {
    if (sRoll.computer == 0) {
        return &gRollHumanPatterns[Random_Next() % ROLL_HUMAN_PATTERNS];
    }
    // Rounds past the table's eight have no pattern: every member's type is free then.
    if (round < 0 || round >= ROLL_COMPUTER_ROUNDS) {
        return nullptr;
    }
    return &gRollComputerPatterns[sRoll.classIndex & 3][round];
}

} // namespace

extern "C" {

int32_t Roll_PickIndex(uint32_t r, int32_t n) {
    const float fraction = static_cast<float>(r) * 0x1p-32f;
    const auto index = static_cast<int32_t>(fraction * static_cast<float>(n));
    return index < n ? index : n - 1;
}

void func_84302148(MonRecord* team, int32_t round, int32_t computer) {
    if (team == nullptr) {
        return;
    }
    auto seed = static_cast<uint32_t>(port_osGetCount());
    seed = Port_XcheckRandom(2, "func_84302148", seed);
    seed = Game::Ask(&GameApplication::Enh_SeededCupRoll, seed, seed, round, computer);
    Random_SetSeed(seed);

    sRoll = RollState{};
    sRoll.classIndex = static_cast<uint8_t>(MatchSession_GetRoom() - 1);
    sRoll.computer = computer;
    const int group = MatchSession_GetMode() >> 8;
    sRoll.fullLearnsets = MatchSession_GetFlag0() != 0 || group == 1 || group == 2 ? 1 : 0;
    sRoll.team = team;
    sRoll.pattern = ChoosePattern(round);
    for (int i = 0; i < ROLL_TEAM_SIZE; ++i) {
        BuildMember(i);
    }
    for (int i = 0; i < kShuffleSwaps; ++i) {
        std::swap(team[0], team[Random_Next() % ROLL_TEAM_SIZE]);
    }
    Game::Tell(&GameApplication::Enh_SeededCupLogTeam, static_cast<const MonRecord*>(team));
}

} // extern "C"
