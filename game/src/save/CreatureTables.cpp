// The species, move, item and type tables and their accessors.
// Index: 1. resident data / 2. moves / 3. types and the chart / 4. items / 5. species /
//        6. monsters / 7. list orders

#include "game/save/CreatureTables.h"

#include "CreatureInternal.h"

#include "game/graphics/Messages.h"
#include "game/graphics/CreatureDisplay.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// ---- 1. Resident data ------------------------------------------------------------------------------

uint8_t gHeldItemPairs[CREATURE_HELD_ITEM_PAIR_BYTES] = {};
uint8_t gSpeciesToGen1Index[CREATURE_GEN1_SPECIES_COUNT] = {};
uint8_t gGen1IndexToSpecies[CREATURE_GEN1_INDEX_COUNT] = {};
// Row move - 1 holds a move, and gSpeciesData is shifted the same way; the Move and Species
// helpers below do the range check and the subtraction together.
MoveData gMoveData[CREATURE_MOVE_COUNT] = {};
uint8_t gMachineMovesGen2[CREATURE_MACHINES_GEN2] = {};
uint8_t gMachineMovesGen1[CREATURE_MACHINES_GEN1] = {};
// Triples of attacking type, defending type and factor in tenths, closed by CREATURE_TABLE_END in
// the first place of a triple.
uint8_t gTypeChart[CREATURE_TYPE_CHART_BYTES] = {};
// Indexed by the packed index from Type_ToIndex, not by the type code. The extra slot is for
// CREATURE_TYPE_NONE, which codes without a type map to.
uint8_t gTypeNameIds[CREATURE_TYPE_NONE + 1] = {};
// Indexed by the item number itself, with no shift, so row 0 is not reached through the Item
// helper.
ItemData gItemData[CREATURE_ITEM_COUNT] = {};
// Pairs of an item effect and a held value, closed by CREATURE_TABLE_END in the first place of a
// pair.
uint8_t gHeldEffectPairs[CREATURE_HELD_EFFECT_BYTES] = {};
SpeciesData gSpeciesData[CREATURE_SPECIES_COUNT] = {};
Gen1SpeciesData gGen1SpeciesData[CREATURE_GEN1_SPECIES_COUNT] = {};
uint8_t gSpeciesOrder[CREATURE_SPECIES_COUNT] = {};
// Indexed by the species number itself, hence the one extra row.
SpeciesLines gSpeciesLines[CREATURE_SPECIES_COUNT + 1] = {};
uint8_t gPresetBytes[CREATURE_PRESET_BYTES] = {};
uint8_t gListSpeciesAt[LIST_ORDER_SPECIES] = {};
uint8_t gListSpeciesPosition[LIST_ORDER_SPECIES] = {};
uint8_t gListMoveAt[LIST_ORDER_MOVES] = {};
uint8_t gListMovePosition[LIST_ORDER_MOVES] = {};
uint8_t gListItemAt[LIST_ORDER_ITEMS] = {};
uint8_t gListItemPosition[LIST_ORDER_ITEMS] = {};
uint8_t gListItemAt2[LIST_ORDER_ITEMS] = {};
uint8_t gListItemPosition2[LIST_ORDER_ITEMS] = {};
const char* gMoveDefaultName = "";

namespace {

constexpr std::int32_t kMoveNames = 6;
constexpr std::int32_t kItemNames = 8;
constexpr std::int32_t kItemAltNames = 10;
constexpr std::int32_t kTypeNames = 12;
constexpr std::int32_t kStatusNames = 14;
// Type code 0 is a real type, so a missing move needs an answer outside the codes 0..27.
constexpr std::uint8_t kNoType = 255;

const MoveData* Move(std::int32_t move) {
    return Creature::IsMove(move) ? &gMoveData[move - 1] : nullptr;
}

const ItemData* Item(std::int32_t item) {
    return item >= 1 && item < CREATURE_ITEM_COUNT ? &gItemData[item] : nullptr;
}

const SpeciesData* Species(std::int32_t species) {
    return Creature::IsSpecies(species) ? &gSpeciesData[species - 1] : nullptr;
}

// A field of a row, or the neutral answer when the argument had no row.
template <typename Row>
std::uint8_t FieldOr(const Row* row, std::uint8_t Row::*field, std::uint8_t outside) {
    return row != nullptr ? row->*field : outside;
}

const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// The lowest machine 1..count whose list entry is the move; 0 when none.
std::uint8_t MachineOf(const std::uint8_t* list, std::int32_t count, std::int32_t move) {
    // The walk goes upwards, so a move listed twice gets its lower machine number. Callers must
    // rule out move 0 first, because a zero entry in the list would match it.
    for (std::int32_t m = 0; m < count; ++m) {
        if (list[m] == move) {
            return static_cast<std::uint8_t>(m + 1);
        }
    }
    return 0;
}

// The chart's immunity case: types 0 and 1 against type 8, unless told to ignore it.
bool IsImmune(std::int32_t attack, std::int32_t defend1, std::int32_t defend2, std::int32_t ignoreImmunity) {
    // One defending type of 8 is enough: the attack does nothing whatever the other type is.
    return (attack == 0 || attack == 1) && ignoreImmunity == 0 && (defend1 == 8 || defend2 == 8);
}

// A whole triple starts at byte i, before the end marker.
bool ChartHasTriple(std::uint32_t i) {
    // The bound on i + 2 keeps the walk inside the array even when no end marker is present.
    return i + 2 < CREATURE_TYPE_CHART_BYTES && gTypeChart[i] != CREATURE_TABLE_END;
}

// Each triple is looked at once, so one listed against two equal defending types counts once.
bool ChartMatches(std::uint32_t i, std::int32_t attack, std::int32_t defend1, std::int32_t defend2) {
    return gTypeChart[i] == attack && (gTypeChart[i + 1] == defend1 || gTypeChart[i + 1] == defend2);
}

// The running factor in tenths times a triple's, kept to 16 bits before the division.
std::int32_t ScaleFactor(std::int32_t factor, std::int32_t tripleFactor) {
    // Tenths are cut off at each step: 10 with a triple of 20 gives 20, while 10 with two triples
    // of 5 gives 5 and then 25 / 10 = 2, not 2.5.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(factor * tripleFactor) & 0xFFFF) / 10);
}

// The DV bits that choose a form of species 201: 0..255.
std::int32_t FormValue(std::uint16_t w) {
    // Two bits come from each of the upper three nibbles and one from the lowest, so 0xFFFF gives
    // 254. The result's bit 0 stays 0, which cannot change v / 10, the part the callers use,
    // because 10 is even.
    return ((w >> 7) & 0xC0) | ((w >> 5) & 0x30) | ((w >> 3) & 0x0C) | ((w >> 1) & 0x02);
}

// Entry position - 1 of a one-based table; 0 outside 1..count.
std::uint8_t At(const std::uint8_t* table, std::int32_t count, std::int32_t position) {
    return position >= 1 && position <= count ? table[position - 1] : 0;
}

} // namespace

extern "C" {

// ---- 2. Moves ---------------------------------------------------------------------------------------

const char* Move_GetName(int32_t move) {
    // Message indices start at 0 and moves at 1. A null answer falls back to gMoveDefaultName, and
    // to an empty string if that is null too, so callers always get a usable pointer.
    const char* name = Message_Get(kMoveNames, move - 1);
    return name != nullptr ? name : OrEmpty(gMoveDefaultName);
}

uint8_t Move_GetEffect(int32_t move) {
    return FieldOr(Move(move), &MoveData::effect, 0);
}

uint8_t Move_GetPower(int32_t move) {
    return FieldOr(Move(move), &MoveData::power, 0);
}

uint8_t Move_GetType(int32_t move) {
    return FieldOr(Move(move), &MoveData::type, kNoType);
}

uint8_t Move_GetAccuracy(int32_t move) {
    return FieldOr(Move(move), &MoveData::accuracy, 0);
}

uint8_t Move_GetPP(int32_t move) {
    return FieldOr(Move(move), &MoveData::pp, 0);
}

uint8_t Move_GetEffectChance(int32_t move) {
    return FieldOr(Move(move), &MoveData::effectChance, 0);
}

uint8_t Move_GetPPUpStep(int32_t move) {
    const MoveData* m = Move(move);
    if (m == nullptr) {
        return 0;
    }
    // The cap matters for 40 PP: three steps of 8 would reach 64 and spill into the two count bits
    // of the PP byte, while three steps of 7 stop at 61.
    return m->pp >= 40 ? 7 : static_cast<std::uint8_t>(m->pp / 5);
}

// Builds a full PP byte: the top two bits of ppByte count the PP Ups used and are kept, and the
// low six, the current PP, are replaced. With 15 PP and ppByte 0x80 the step is 3, so 15 + 2 * 3 =
// 21 and the result is 0x95.
uint8_t Move_GetMaxPP(int32_t move, uint8_t ppByte) {
    const MoveData* m = Move(move);
    if (m == nullptr) {
        return 0;
    }
    const std::uint32_t ups = ppByte >> 6;
    const std::uint32_t full = m->pp + ups * Move_GetPPUpStep(move);
    return static_cast<std::uint8_t>((ppByte & 0xC0) | (full & 0xFF));
}

int32_t Move_IsPhysical(int32_t move) {
    const MoveData* m = Move(move);
    // Codes below 20 count as physical and 20 upwards as special. A number that is no move also
    // answers 0, the same as a special move.
    return m != nullptr && m->type < 20 ? 1 : 0;
}

uint8_t Move_FromMachineGen2(int32_t machine) {
    return At(gMachineMovesGen2, CREATURE_MACHINES_GEN2, machine);
}

uint8_t Move_ToMachineGen2(int32_t move) {
    return Creature::IsMove(move) ? MachineOf(gMachineMovesGen2, CREATURE_MACHINES_GEN2, move) : 0;
}

uint8_t Move_FromMachineGen1(int32_t machine) {
    return At(gMachineMovesGen1, CREATURE_MACHINES_GEN1, machine);
}

uint8_t Move_ToMachineGen1(int32_t move) {
    // Only moves 1..165 are looked up, the range of the first generation; later moves answer 0
    // without a search.
    return move >= 1 && move <= 165 ? MachineOf(gMachineMovesGen1, CREATURE_MACHINES_GEN1, move) : 0;
}

// A list of exceptions: whatever is not named here answers 1, numbers outside the move range
// included, so the caller must pass a real move. Species_CanLearnMove asks this for species 235
// ahead of its other tests.
int32_t Move_IsFreelyLearnable(int32_t move) {
    switch (move) {
    case 102:
    case 118:
    case 119:
    case 144:
    case 165:
    case 166:
    case 214:
    case 226:
        return 0;
    default:
        return 1;
    }
}

// ---- 3. Types and the chart -------------------------------------------------------------------------

int32_t Type_ToIndex(int32_t code) {
    if (code >= 0 && code <= 5) {
        return code;
    }
    if (code >= 7 && code <= 9) {
        return code - 1;
    }
    if (code >= 19 && code <= 27) {
        return code - 10;
    }
    return CREATURE_TYPE_NONE;
}

// Undoes Type_ToIndex for indices 0..17. Index 0 and an index out of range both answer 0, so the
// result alone does not tell them apart.
int32_t Type_FromIndex(int32_t index) {
    if (index >= 1 && index <= 5) {
        return index;
    }
    if (index >= 6 && index <= 8) {
        return index + 1;
    }
    if (index >= 9 && index <= 17) {
        return index + 10;
    }
    return 0;
}

const char* Type_GetName(int32_t code) {
    // Only codes outside 0..27 give an empty string here; the gap codes 6 and 10..18 go on and get
    // the name stored for CREATURE_TYPE_NONE.
    if (code < 0 || code > 27) {
        return "";
    }
    return OrEmpty(Message_Get(kTypeNames, gTypeNameIds[Type_ToIndex(code)]));
}

// Scales the damage triple by triple and returns the combined factor in tenths. The two round
// separately: damage 100 against two factors of 5 becomes 50 and then 25, while the returned
// factor is 2, so the damage cannot be worked out again from the factor.
int32_t Type_ApplyEffectiveness(int32_t* damage, int32_t attackType, int32_t defendType1, int32_t defendType2,
                                int32_t ignoreImmunity) {
    if (IsImmune(attackType, defendType1, defendType2, ignoreImmunity)) {
        *damage = 0;
        return 0;
    }
    std::int32_t factor = 10;
    for (std::uint32_t i = 0; ChartHasTriple(i); i += 3) {
        if (!ChartMatches(i, attackType, defendType1, defendType2)) {
            continue;
        }
        const std::int32_t tripleFactor = gTypeChart[i + 2];
        factor = ScaleFactor(factor, tripleFactor);
        // 64 bits and a clamp: a large damage times a factor must not wrap its sign.
        const std::int64_t product = static_cast<std::int64_t>(*damage) * tripleFactor;
        // With damage left, the product is 0 only for a triple factor of 0, so nothing later can
        // bring the damage back and the walk may stop.
        if (*damage != 0 && product == 0) {
            *damage = 0;
            return 0;
        }
        // A damage divided down to 0 stays 0; the walk goes on for the returned factor.
        *damage = static_cast<std::int32_t>(std::clamp<std::int64_t>(product / 10, std::numeric_limits<std::int32_t>::min(),
                                                                     std::numeric_limits<std::int32_t>::max()));
    }
    return factor;
}

// The same walk as Type_ApplyEffectiveness without a damage value. It needs no early exit, since a
// factor of 0 stays 0 through later triples. The two must stay in step to report the same factor.
int32_t Type_GetEffectiveness(int32_t attackType, int32_t defendType1, int32_t defendType2, int32_t ignoreImmunity) {
    if (IsImmune(attackType, defendType1, defendType2, ignoreImmunity)) {
        return 0;
    }
    std::int32_t factor = 10;
    for (std::uint32_t i = 0; ChartHasTriple(i); i += 3) {
        if (ChartMatches(i, attackType, defendType1, defendType2)) {
            factor = ScaleFactor(factor, gTypeChart[i + 2]);
        }
    }
    return factor;
}

// Passes the one defending type twice so that the shared helpers serve, and takes the first
// matching triple as it stands. The immunity case cannot be switched off here, and a pair missing
// from the chart is neutral, 10.
int32_t Type_GetMatchup(int32_t attackType, int32_t defendType) {
    if (IsImmune(attackType, defendType, defendType, 0)) {
        return 0;
    }
    for (std::uint32_t i = 0; ChartHasTriple(i); i += 3) {
        if (ChartMatches(i, attackType, defendType, defendType)) {
            return gTypeChart[i + 2];
        }
    }
    return 10;
}

// ---- 4. Items ---------------------------------------------------------------------------------------

const char* Item_GetName(int32_t item) {
    return OrEmpty(Message_Get(kItemNames, item - 1));
}

const char* Item_GetAltName(int32_t item) {
    return OrEmpty(Message_Get(kItemAltNames, item - 1));
}

uint8_t Item_GetEffect(int32_t item) {
    return FieldOr(Item(item), &ItemData::effect, 0);
}

uint8_t Item_GetParam(int32_t item) {
    return FieldOr(Item(item), &ItemData::param, 0);
}

uint8_t Item_GetPocket(int32_t item) {
    // The neutral pocket is 1, unlike the 0 of the other item fields.
    return FieldOr(Item(item), &ItemData::pocket, 1);
}

int32_t Item_HasHeldEffect(int32_t item, int32_t value) {
    // The pairs are keyed by the item's effect, not its number, so items that share an effect
    // share these answers. An item outside the table is looked up as effect 0.
    const std::uint8_t effect = Item_GetEffect(item);
    for (std::uint32_t i = 0; i + 1 < CREATURE_HELD_EFFECT_BYTES && gHeldEffectPairs[i] != CREATURE_TABLE_END;
         i += 2) {
        if (gHeldEffectPairs[i] == effect && gHeldEffectPairs[i + 1] == value) {
            return 1;
        }
    }
    return 0;
}

int32_t Item_IsMail(int32_t item) {
    return item == 158 || (item >= 181 && item <= 189) ? 1 : 0;
}

// ---- 5. Species -------------------------------------------------------------------------------------

uint8_t Species_GetDexNumber(int32_t species) {
    return FieldOr(Species(species), &SpeciesData::dexNumber, 0);
}

uint8_t Species_GetType1(int32_t species) {
    // 0 for an unknown species is also a real type code, so check the species first where the
    // difference matters; Move_GetType answers 255 instead.
    return FieldOr(Species(species), &SpeciesData::type1, 0);
}

uint8_t Species_GetType2(int32_t species) {
    return FieldOr(Species(species), &SpeciesData::type2, 0);
}

uint8_t Species_GetGrowthRate(int32_t species) {
    return FieldOr(Species(species), &SpeciesData::growthRate, 0);
}

uint8_t Species_GetBreedGroups(int32_t species) {
    return FieldOr(Species(species), &SpeciesData::breedGroups, 0);
}

uint8_t Species_GetBaseStat(int32_t species, int32_t statKind) {
    const SpeciesData* s = Species(species);
    if (s == nullptr) {
        return 0;
    }
    if (statKind >= 0 && statKind <= 5) {
        return s->baseStats[statKind];
    }
    // Kind 6 is the single special stat of the first generation, kept in a shorter table, so later
    // species answer 0. The null test above has already ruled out species below 1, which makes
    // species - 1 a valid index.
    if (statKind == 6 && species <= CREATURE_GEN1_SPECIES_COUNT) {
        return gGen1SpeciesData[species - 1].specialBase;
    }
    return 0;
}

uint8_t Species_GetByListOrder(int32_t position) {
    return At(gSpeciesOrder, CREATURE_SPECIES_COUNT, position);
}

const char* Species_GetNameOrDefault(int32_t species) {
    return OrEmpty(Species_GetName(species));
}

// Answers 0 for no gender, and also for an unknown species, else 1 or 2. Ratios 0, 254 and 255 are
// fixed cases that ignore the DVs and must be taken before the comparison.
int32_t Species_GetGender(int32_t species, uint16_t dvWord) {
    const SpeciesData* s = Species(species);
    if (s == nullptr) {
        return 0;
    }
    switch (s->genderRatio) {
    case 0:
        return 1;
    case 254:
        return 2;
    case 255:
        return 0;
    default: {
        // Joins the top nibble of the word and the nibble in bits 4..7 into one byte. With a ratio
        // of 127, 0x8000 gives 128 and so gender 1, while 0x70F0 gives 127, which is not above the
        // ratio, and so gender 2.
        const std::int32_t v = ((dvWord >> 8) & 0xF0) | ((dvWord >> 4) & 0x0F);
        return s->genderRatio < v ? 1 : 2;
    }
    }
}

// ---- 6. Monsters ------------------------------------------------------------------------------------

int32_t Mon_GetFormFromDvs(uint16_t dvWord) {
    // Values 0..254 in groups of ten give forms 1..26: 9 is still form 1 and 10 is form 2.
    return FormValue(dvWord) / 10 + 1;
}

int32_t Form_ToDisplaySpecies(int32_t form) {
    // Form 1 keeps the species' own number; forms 2..26 use 254..278. Mon_GetIconSpecies computes
    // the same numbers by itself, so change both together.
    return form == 1 ? 201 : 252 + form;
}

int32_t Mon_IsShiny(uint16_t dvWord) {
    // The lower three nibbles must each be 10. Of the top nibble only bit 1 is tested, so 2, 3, 6,
    // 7, 10, 11, 14 and 15 all pass: 0xFAAA is shiny, 0x8AAA is not.
    return (dvWord & 0x2FFF) == 0x2AAA ? 1 : 0;
}

int32_t Mon_GetIconSpecies(const MonRecord* mon) {
    // The egg flag comes first, so that the species inside an egg does not show.
    if ((mon->flags & 1) != 0) {
        return CREATURE_EGG_SPECIES;
    }
    switch (mon->species) {
    case 0:
        return CREATURE_NO_SPECIES;
    case 25:
        return (mon->flags & 2) != 0 ? 279 : 25;
    case 201: {
        const std::int32_t v = FormValue(mon->dvWord);
        // v = 10 gives 254, the same as form 2 in Form_ToDisplaySpecies.
        return v < 10 ? 201 : v / 10 + 253;
    }
    default:
        return mon->species >= CREATURE_NO_SPECIES ? CREATURE_NO_SPECIES : mon->species;
    }
}

int32_t Mon_GetHpBarColour(uint16_t hp, uint16_t maxHp) {
    if (hp == 0) {
        return 3;
    }
    // A damaged or edited record may hold no maximum; it must not divide by zero.
    if (maxHp == 0) {
        return 0;
    }
    // The bar is measured in 48 steps, and 32 bits hold even 65535 * 48. Of 100 HP, 50 gives 24
    // and colour 0, 49 gives 23 and colour 1, and 20 gives 9 and colour 2.
    const std::uint32_t n = std::uint32_t{hp} * 48 / maxHp;
    if (n > 23) {
        return 0;
    }
    return n < 10 ? 2 : 1;
}

int32_t Mon_GetStatusClass(uint8_t status) {
    if ((status & 0x0F) != 0) {
        return 1;
    }
    return status != 0 ? 2 : 0;
}

// The first test that fits wins, so a fainted monster shows class 1 whatever its status, and a
// status of 0x18 gives 3, not 4. Bits 0x40 and 0x80 share class 6.
int32_t Mon_GetStatusIconClass(uint16_t hp, uint8_t status) {
    if (hp == 0) {
        return 1;
    }
    if (status == 0) {
        return 0;
    }
    if ((status & 0x07) != 0) {
        return 2;
    }
    if ((status & 0x08) != 0) {
        return 3;
    }
    if ((status & 0x10) != 0) {
        return 4;
    }
    return (status & 0x20) != 0 ? 5 : 6;
}

const char* Mon_GetStatusName(uint16_t hp, uint8_t status) {
    // The icon class doubles as the message index, so renumbering the classes means reordering the
    // texts.
    return OrEmpty(Message_Get(kStatusNames, Mon_GetStatusIconClass(hp, status)));
}

int32_t Mon_GetEggStage(const MonRecord* mon) {
    if ((mon->flags & 1) == 0) {
        return 0;
    }
    // In an egg this byte serves as the hatching counter, and lower is nearer: 5 gives stage 1, 6
    // and 10 give 2, 40 gives 3 and 41 gives 4.
    const std::uint8_t f = mon->friendship;
    if (f < 6) {
        return 1;
    }
    if (f <= 10) {
        return 2;
    }
    return f <= 40 ? 3 : 4;
}

// ---- 7. List orders ---------------------------------------------------------------------------------

uint8_t ListOrder_GetSpeciesAt(int32_t position) {
    return At(gListSpeciesAt, LIST_ORDER_SPECIES, position);
}

uint8_t ListOrder_GetSpeciesPosition(int32_t species) {
    return At(gListSpeciesPosition, LIST_ORDER_SPECIES, species);
}

// Numbers the list as if the egg entry were not in it. With the egg at position 100, position 99
// stays 99 and position 100 reads entry 101.
uint8_t ListOrder_GetSpeciesAtNoEgg(int32_t position) {
    if (position < 1 || position > CREATURE_SPECIES_COUNT) {
        return 0;
    }
    const std::int32_t egg = ListOrder_GetSpeciesPosition(CREATURE_EGG_SPECIES);
    return ListOrder_GetSpeciesAt(position < egg ? position : position + 1);
}

uint8_t ListOrder_GetSpeciesPositionNoEgg(int32_t species) {
    if (!Creature::IsSpecies(species)) {
        return 0;
    }
    const std::uint8_t position = ListOrder_GetSpeciesPosition(species);
    // The reverse step: species listed after the egg move up by one. With the egg at 100, a
    // species at 101 is reported at 100.
    return ListOrder_GetSpeciesPosition(CREATURE_EGG_SPECIES) < position ? static_cast<std::uint8_t>(position - 1)
                                                                          : position;
}

uint8_t ListOrder_GetMoveAt(int32_t position) {
    return At(gListMoveAt, LIST_ORDER_MOVES, position);
}

uint8_t ListOrder_GetMovePosition(int32_t move) {
    return At(gListMovePosition, LIST_ORDER_MOVES, move);
}

uint8_t ListOrder_GetItemAt(int32_t position) {
    return At(gListItemAt, LIST_ORDER_ITEMS, position);
}

uint8_t ListOrder_GetItemPosition(int32_t item) {
    return At(gListItemPosition, LIST_ORDER_ITEMS, item);
}

// A second item order with its own pair of tables; positions from one order mean nothing in the
// other.
uint8_t ListOrder_GetItemAt2(int32_t position) {
    return At(gListItemAt2, LIST_ORDER_ITEMS, position);
}

uint8_t ListOrder_GetItemPosition2(int32_t item) {
    return At(gListItemPosition2, LIST_ORDER_ITEMS, item);
}

} // extern "C"
