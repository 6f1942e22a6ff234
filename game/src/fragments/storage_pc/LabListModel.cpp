// The storage PC's creature list model: candidates, groupings, sort orders, the rebuild that keeps
// the cursor on its creature, and the saved grouping.
//
//   1. Candidates and loading
//   2. Groupings
//   3. Sort orders
//   4. Rebuild, saving and restoring

#include "game/fragments/storage_pc/LabListModel.h"

#include "game/core/Utilities.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/save/CreatureTables.h"
#include "game/save/RecordStreams.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Keeps the creature list as gLabListEntries, an array of pointers into gLabMonSlots, so filtering
// and sorting move pointers and leave the creatures in place. A rebuild collects the candidates in
// slot order, drops those that fail an active grouping, sorts what is left and then puts the
// cursor back near the current creature. Filter, sort and one saved grouping live in
// gLabListState, which the comparators also read for their direction. LabList_Load must run first,
// since it allocates the array and sets the defaults. Changing filter bits or the sort key alone
// does not alter the list until a rebuild or sort follows.
constexpr std::int32_t kRulesKind = 0x18;
// The position is the cup number and the value is the rule index to fetch: cup 1 reads rule 7.
constexpr std::int32_t kStandardCups[LAB_LIST_STANDARD_CUPS] = {0, 7, 12};
constexpr std::uint8_t kLastGen1Species = 151;
// Maps a choice's position to a gender code: position 0 selects code 1, position 2 selects code 0.
// Code 0 is also what eggs and creatures without a species count as.
constexpr std::uint8_t kGenderChoices[3] = {1, 2, 0};
constexpr std::int32_t kMarkRedrawFrames = 2;

LabListState& State() {
    return gLabListState;
}

LabListFilter& Filter() {
    return gLabListState.filter;
}

bool IsEgg(const MonRecord& mon) {
    return LabLib_IsEgg(&mon) != 0;
}

bool NoSpecies(const MonRecord& mon) {
    return mon.species == CREATURE_NO_SPECIES;
}

// Still in its box: a released creature keeps its box pointer but left the box's entries.
bool IsStored(const LabMonSlot& slot) {
    const LabMonBox* box = slot.box;
    // The position is checked against the count before it is used as an index, and the entry found
    // there must be this very slot.
    return box != nullptr && slot.position < box->count && box->entries[slot.position] == &slot;
}

// The compatibility test applies only with a first-generation cartridge; otherwise every record
// fits.
bool FitsCartridge(const MonRecord& mon) {
    return LabLib_IsGen1Cartridge() == 0 || LabLib_IsFirstGenCompatible(&mon) != 0;
}

bool IsCandidate(const LabMonSlot& slot) {
    return IsStored(slot) && slot.box->listed != 0 && FitsCartridge(slot.mon);
}

bool IsEntry(const LabMonSlot* slot) {
    return slot != nullptr && LabList_IndexOf(slot) >= 0;
}

void RequestMarkRedraw() {
    gLabListMarkRedraw = kMarkRedrawFrames;
}

void ReadRules(LabListRules& rules) {
    for (std::int32_t i = 0; i < LAB_LIST_STANDARD_CUPS; ++i) {
        rules.standard[i] = BattleRules_Get(kStandardCups[i]);
    }
    // Set before the stream is opened, so a stream that cannot be opened leaves no registered
    // rules instead of whatever the pool memory held.
    rules.registeredCount = 0;
    if (RecordStream* stream = RecordStream_Open(kRulesKind, 0, 0, 0)) {
        const std::int32_t n = RecordStream_Read(rules.registered, LAB_LIST_REGISTERED_RULES, stream);
        // A negative read result becomes 0, and the count can never exceed the array.
        rules.registeredCount = std::clamp(n, 0, LAB_LIST_REGISTERED_RULES);
        RecordStream_CloseVoid(stream);
    }
}

// ---- 2. Groupings -------------------------------------------------------------------------------

bool HasEachMove(const MonRecord& mon, const std::uint8_t (&moves)[4]) {
    for (const std::uint8_t move : moves) {
        if (move == 0) {
            break;
        }
        if (std::find(std::begin(mon.moves), std::end(mon.moves), move) == std::end(mon.moves)) {
            return false;
        }
    }
    return true;
}

// The order of the types does not matter. With no second type listed, only the first must be one
// of the creature's two. The caller handles an unset first type.
bool HasEachType(const MonRecord& mon, const std::uint8_t (&types)[2]) {
    const std::uint8_t t1 = Species_GetType1(mon.species);
    const std::uint8_t t2 = Species_GetType2(mon.species);
    const std::int32_t listed = types[1] == LAB_LIST_NO_TYPE ? 1 : 2;
    for (std::int32_t i = 0; i < listed; ++i) {
        if (types[i] != t1 && types[i] != t2) {
            return false;
        }
    }
    return true;
}

// Numbers from LAB_LIST_STANDARD_CUPS upward index the registered rules, starting at 0. Null comes
// back when the rules were not loaded or the number is past the registered count, and the cup
// grouping then matches nothing.
const BattleRules* CupRules(std::uint32_t cup) {
    const LabListRules* rules = gLabListRules;
    if (rules == nullptr) {
        return nullptr;
    }
    if (cup < LAB_LIST_STANDARD_CUPS) {
        return rules->standard[cup];
    }
    const std::uint32_t registered = cup - LAB_LIST_STANDARD_CUPS;
    return registered < static_cast<std::uint32_t>(rules->registeredCount) ? &rules->registered[registered] : nullptr;
}

bool FitsTransferClass(const MonRecord& mon, std::int32_t transferClass) {
    const bool gen1Species = mon.species >= 1 && mon.species <= kLastGen1Species && !IsEgg(mon);
    switch (transferClass) {
    case 0:
        return LabLib_IsFirstGenCompatible(&mon) != 0;
    case 1:
        return gen1Species && LabLib_HasGen2Move(&mon) != 0;
    case 2:
        // Species 252 lies above 151 too, so it falls into this class along with the eggs.
        return IsEgg(mon) || mon.species > kLastGen1Species;
    default:
        return false;
    }
}

// ---- 3. Sort orders -----------------------------------------------------------------------------

const MonRecord& MonOf(const void* p) {
    return static_cast<const LabMonSlot*>(p)->mon;
}

// Equal keys keep the slots' order, so the order is total.
std::int32_t BySlot(const void* a, const void* b) {
    const auto* sa = static_cast<const LabMonSlot*>(a);
    const auto* sb = static_cast<const LabMonSlot*>(b);
    return sa < sb ? -1 : sa > sb ? 1 : 0;
}

// Does not look at comparatorAscending, so the sort keys built on it run in the same order
// whichever direction is set.
std::int32_t Ordered(std::int32_t va, std::int32_t vb, const void* a, const void* b) {
    return va != vb ? (va < vb ? -1 : 1) : BySlot(a, b);
}

// Keys that follow the direction: eggs after everything, species 252 just before them, both ways.
std::int32_t Directed(std::int32_t va, std::int32_t vb, const void* a, const void* b) {
    // Descending swaps the operands: levels 50 and 70 give 20, a positive result that puts the
    // level 50 creature after the other.
    const auto difference = static_cast<std::int16_t>(gLabListState.comparatorAscending != 0 ? va - vb : vb - va);
    return difference != 0 ? difference : BySlot(a, b);
}

// The substitutes change with the direction because Directed reverses the subtraction. Descending,
// an egg's -2 against level 5 gives 5 - (-2) = 7, so the egg still comes last. This works for real
// values from 0 to 999.
std::int32_t DirectedValue(const MonRecord& mon, std::int32_t value, bool specialNoSpecies) {
    const bool ascending = gLabListState.comparatorAscending != 0;
    if (IsEgg(mon)) {
        return ascending ? 1001 : -2;
    }
    if (specialNoSpecies && NoSpecies(mon)) {
        return ascending ? 1000 : -1;
    }
    return value;
}

template <typename Value>
std::int32_t CompareDirected(const void* a, const void* b, Value value, bool specialNoSpecies = true) {
    const MonRecord& ma = MonOf(a);
    const MonRecord& mb = MonOf(b);
    return Directed(DirectedValue(ma, value(ma), specialNoSpecies), DirectedValue(mb, value(mb), specialNoSpecies),
                    a, b);
}

std::int32_t ByLevel(const void* a, const void* b) {
    return CompareDirected(a, b, [](const MonRecord& m) { return std::int32_t{m.level}; });
}

std::int32_t ByHp(const void* a, const void* b) {
    return CompareDirected(a, b, [](const MonRecord& m) { return std::int32_t{m.maxHp}; });
}

// stats[]: attack, defence, speed, special attack, special defence.
template <int kStat>
std::int32_t ByStat(const void* a, const void* b) {
    return CompareDirected(a, b, [](const MonRecord& m) { return std::int32_t{m.stats[kStat]}; });
}

std::int32_t ByFriendship(const void* a, const void* b) {
    // Friendship is compared in steps of 50: 100 and 149 both give 2 and keep slot order, while
    // 150 gives 3. With the flag off, species 252 sorts by its own friendship, but eggs still come
    // last.
    return CompareDirected(a, b, [](const MonRecord& m) { return m.friendship / 50; }, false);
}

std::int32_t BySpecies(const void* a, const void* b) {
    const auto value = [](const MonRecord& m) { return IsEgg(m) ? std::int32_t{CREATURE_EGG_SPECIES} : m.species; };
    return Ordered(value(MonOf(a)), value(MonOf(b)), a, b);
}

std::int32_t ByDex(const void* a, const void* b) {
    const auto value = [](const MonRecord& m) -> std::int32_t {
        // 256 and 257 exceed any one-byte number, so creatures without a species follow the
        // numbered ones and eggs end the list.
        return IsEgg(m) ? 257 : NoSpecies(m) ? 256 : Species_GetDexNumber(m.species);
    };
    return Ordered(value(MonOf(a)), value(MonOf(b)), a, b);
}

std::int32_t ByPlace(const void* a, const void* b) {
    const auto value = [](const void* p) {
        const auto* slot = static_cast<const LabMonSlot*>(p);
        // Packs source, box and position into one key, most significant first: source 1, box 2,
        // position 3 gives 0x010203. Box number and position must each stay below 256. The box
        // pointer can be followed because list entries have passed IsStored.
        return (slot->box->source->index << 16) | (slot->box->number << 8) | slot->position;
    };
    return Ordered(value(a), value(b), a, b);
}

std::int32_t ByTrainerId(const void* a, const void* b) {
    // 100000 is larger than any 16-bit ID, which places eggs at the end.
    const auto value = [](const MonRecord& m) { return IsEgg(m) ? 100000 : std::int32_t{m.trainerId}; };
    return Ordered(value(MonOf(a)), value(MonOf(b)), a, b);
}

std::int32_t ByListOrder(const void* a, const void* b) {
    const auto value = [](const MonRecord& m) {
        return std::int32_t{ListOrder_GetSpeciesPosition(IsEgg(m) ? CREATURE_EGG_SPECIES : m.species)};
    };
    return Ordered(value(MonOf(a)), value(MonOf(b)), a, b);
}

// A name field ended for the comparison even when it fills its bytes.
template <std::size_t N>
void NameOf(char (&out)[N + 1], const std::uint8_t (&field)[N]) {
    std::memcpy(out, field, N);
    out[N] = '\0';
}

std::int32_t ByNickname(const void* a, const void* b) {
    char na[sizeof(MonRecord::nickname) + 1];
    char nb[sizeof(MonRecord::nickname) + 1];
    NameOf(na, MonOf(a).nickname);
    NameOf(nb, MonOf(b).nickname);
    const std::int32_t order = Text_CompareNames(na, nb);
    return order != 0 ? order : BySlot(a, b);
}

std::int32_t ByTrainerName(const void* a, const void* b) {
    const bool ea = IsEgg(MonOf(a));
    const bool eb = IsEgg(MonOf(b));
    if (ea != eb) {
        return ea ? 1 : -1;
    }
    char na[sizeof(MonRecord::trainerName) + 1];
    char nb[sizeof(MonRecord::trainerName) + 1];
    NameOf(na, MonOf(a).trainerName);
    NameOf(nb, MonOf(b).trainerName);
    // Two eggs skip the name comparison and fall back to slot order, so their trainer names have
    // no effect.
    const std::int32_t order = ea ? 0 : Text_CompareNames(na, nb);
    return order != 0 ? order : BySlot(a, b);
}

std::int32_t ByHeldItem(const void* a, const void* b) {
    const auto value = [](const MonRecord& m) {
        // Creatures with nothing to show get 256 and follow the holders; an egg counts as holding
        // nothing even if it has an item.
        return IsEgg(m) || m.heldItem == 0 ? 256 : std::int32_t{ListOrder_GetItemPosition(m.heldItem)};
    };
    return Ordered(value(MonOf(a)), value(MonOf(b)), a, b);
}

// Indexed by sort key, so the order must match the key numbers. Both special stats come before
// speed here, hence ByStat<3> and ByStat<4> ahead of ByStat<2>. LabList_Sort never picks the null
// entry, because it uses the key as an index only above 0.
constexpr LabCompare kComparators[LAB_SORT_KEYS] = {
    nullptr,       ByLevel,     ByHp,       ByStat<0>,    ByStat<1>,    ByStat<3>,
    ByStat<4>,     ByStat<2>,   BySpecies,  ByDex,        ByPlace,      ByTrainerId,
    ByListOrder,   ByFriendship, ByNickname, ByTrainerName, ByHeldItem,
};

} // namespace

// Borrowed pointers into gLabMonSlots. Only the first gLabListCount are valid; a grouping leaves
// old pointers behind them.
LabMonSlot** gLabListEntries;
uint16_t gLabListCount;
LabListState gLabListState;
LabListRules* gLabListRules;
LabList gLabList;
uint32_t gLabListMode;
int32_t gLabListMarkRedraw;

extern "C" {

// ---- 1. Candidates and loading ------------------------------------------------------------------

void LabList_Load(MemPool* pool) {
    // Room for every slot, so LabList_BuildEntries needs no bound check as long as gLabMonCount
    // does not grow after this. At least one entry is requested even with no creatures.
    const std::int32_t room = std::max(gLabMonCount, 1);
    gLabListEntries = static_cast<LabMonSlot**>(Pool_Alloc(pool, static_cast<std::uint32_t>(room) * sizeof(LabMonSlot*)));
    gLabListRules = static_cast<LabListRules*>(Pool_Alloc(pool, sizeof(LabListRules)));
    if (gLabListEntries == nullptr || gLabListRules == nullptr) {
        std::fprintf(stderr, "[storage] the list pool cannot hold %d entries: the list stays empty\n", room);
        // Both are dropped if either allocation fails. The other functions test for null, so the
        // list then behaves as empty.
        gLabListEntries = nullptr;
        gLabListRules = nullptr;
    }
    LabList_ResetFilterAndSort();
    LabListState& state = State();
    state.restoring = 0;
    // Written directly rather than through LabList_SetHasSaved, so loading asks for no mark
    // redraw.
    state.hasSaved = 0;
    state.virusSeen = 0;
    LabList_BuildEntries(1);
    gLabPcCurrentMon = gLabListCount > 0 ? gLabListEntries[0] : nullptr;
    std::copy(std::begin(kGenderChoices), std::end(kGenderChoices), state.genderChoices);
    if (gLabListRules != nullptr) {
        ReadRules(*gLabListRules);
    }
}

// The remaining filter values keep their old contents, which have no effect while their bits are
// off.
void LabList_ResetFilter(void) {
    LabListFilter& filter = Filter();
    filter.bits = 0;
    filter.levelLow = 1;
    filter.levelHigh = 100;
    filter.types[0] = filter.types[1] = LAB_LIST_NO_TYPE;
}

void LabList_ResetFilterAndSort(void) {
    LabList_ResetFilter();
    State().sortKey = LAB_SORT_NONE;
    State().sortAscending = 1;
}

int32_t LabList_IsPlain(void) {
    return Filter().bits == 0 && State().sortKey == 0 ? 1 : 0;
}

// Collects the candidates in slot order, which is also the order shown when no sort key is set.
// With scan set it also looks for a creature with a non-zero virus class, even in boxes that are
// not listed; virusSeen then stays 1 until the next load.
void LabList_BuildEntries(int32_t scan) {
    gLabListCount = 0;
    if (gLabListEntries == nullptr || gLabMonSlots == nullptr) {
        return;
    }
    LabListState& state = State();
    for (std::int32_t i = 0; i < gLabMonCount; ++i) {
        const LabMonSlot& slot = gLabMonSlots[i];
        if (scan != 0 && state.virusSeen == 0 && slot.box != nullptr && FitsCartridge(slot.mon) &&
            Mon_GetStatusClass(slot.mon.virus) != 0) {
            state.virusSeen = 1;
        }
        if (IsCandidate(slot)) {
            gLabListEntries[gLabListCount++] = &gLabMonSlots[i];
        }
    }
}

void LabList_SetFilterBits(uint32_t mask, int32_t on) {
    // Only the low eleven bits pass, so a stray higher bit in the mask cannot reach the filter.
    const auto bits = static_cast<std::uint16_t>(mask & 0x7FF);
    Filter().bits = static_cast<std::uint16_t>(on != 0 ? Filter().bits | bits : Filter().bits & ~bits);
}

int32_t LabList_HasLevelGrouping(void) {
    return (Filter().bits & LAB_GROUP_LEVEL) != 0 ? 1 : 0;
}

int32_t LabList_HasMoveGrouping(void) {
    return (Filter().bits & LAB_GROUP_MOVES) != 0 ? 1 : 0;
}

int32_t LabList_HasTypeGrouping(void) {
    return (Filter().bits & LAB_GROUP_TYPE) != 0 ? 1 : 0;
}

int32_t LabList_HasShinyGrouping(void) {
    return (Filter().bits & LAB_GROUP_SHINY) != 0 ? 1 : 0;
}

int32_t LabList_HasMailGrouping(void) {
    return (Filter().bits & LAB_GROUP_MAIL) != 0 ? 1 : 0;
}

int32_t LabList_IsSpeciesGrouped(int32_t species) {
    return (Filter().bits & LAB_GROUP_SPECIES) != 0 && Filter().species == species ? 1 : 0;
}

int32_t LabList_IsTypePairGrouped(int32_t a, int32_t b) {
    const LabListFilter& f = Filter();
    // Either order counts as the same pair: a grouping on {10, 2} is also found when asked for 2
    // and 10.
    const bool pair = (f.typePair[0] == a && f.typePair[1] == b) || (f.typePair[0] == b && f.typePair[1] == a);
    return (f.bits & LAB_GROUP_TYPE_PAIR) != 0 && pair ? 1 : 0;
}

int32_t LabList_IsGenderGrouped(int32_t i) {
    if (i < 0 || i >= 3) {
        return 0;
    }
    return (Filter().bits & LAB_GROUP_GENDER) != 0 && Filter().gender == State().genderChoices[i] ? 1 : 0;
}

int32_t LabList_IsVirusGrouped(int32_t virus) {
    return (Filter().bits & LAB_GROUP_VIRUS) != 0 && Filter().virus == virus ? 1 : 0;
}

int32_t LabList_IsClassGrouped(int32_t transferClass) {
    return (Filter().bits & LAB_GROUP_TRANSFER) != 0 && Filter().transferClass == transferClass ? 1 : 0;
}

void LabList_PickGender(int32_t i) {
    if (i >= 0 && i < 3) {
        Filter().gender = State().genderChoices[i];
    }
}

// ---- 2. Groupings -------------------------------------------------------------------------------

int32_t LabList_Matches(uint32_t bit, const LabMonSlot* slot) {
    const MonRecord& mon = slot->mon;
    const LabListFilter& f = Filter();
    const bool egg = IsEgg(mon);
    switch (bit) {
    case LAB_GROUP_SPECIES:
        // An egg matches the egg group alone and never the species inside it.
        return (f.species == LAB_LIST_EGGS && egg) || (!egg && mon.species == f.species) ? 1 : 0;
    case LAB_GROUP_GENDER: {
        const std::int32_t gender = egg || NoSpecies(mon) ? 0 : Species_GetGender(mon.species, mon.dvWord);
        return gender == f.gender ? 1 : 0;
    }
    case LAB_GROUP_TRANSFER:
        return FitsTransferClass(mon, f.transferClass) ? 1 : 0;
    default:
        break;
    }
    if (egg) {
        return 0;
    }
    switch (bit) {
    case LAB_GROUP_LEVEL: {
        // The bounds may be stored either way round: low 40 and high 20 still keep levels 20 to
        // 40.
        const auto [low, high] = std::minmax(f.levelLow, f.levelHigh);
        return !NoSpecies(mon) && mon.level >= low && mon.level <= high ? 1 : 0;
    }
    case LAB_GROUP_MOVES:
        return HasEachMove(mon, f.moves) ? 1 : 0;
    case LAB_GROUP_TYPE:
        return !NoSpecies(mon) && (f.types[0] == LAB_LIST_NO_TYPE || HasEachType(mon, f.types)) ? 1 : 0;
    case LAB_GROUP_TYPE_PAIR: {
        const std::uint8_t t1 = Species_GetType1(mon.species);
        const std::uint8_t t2 = Species_GetType2(mon.species);
        const bool pair = (t1 == f.typePair[0] && t2 == f.typePair[1]) || (t1 == f.typePair[1] && t2 == f.typePair[0]);
        return !NoSpecies(mon) && pair ? 1 : 0;
    }
    case LAB_GROUP_CUP: {
        const BattleRules* rules = CupRules(f.cup);
        // Species 1 is bit 0 of the set, so species 0 is ruled out before the subtraction could
        // give bit -1.
        return rules != nullptr && !NoSpecies(mon) && mon.species >= 1 &&
                       Bitset_Test(rules->allowedSpecies, mon.species - 1) != 0
                   ? 1
                   : 0;
    }
    case LAB_GROUP_SHINY:
        return Mon_IsShiny(mon.dvWord) != 0 ? 1 : 0;
    case LAB_GROUP_VIRUS:
        // Class 0 cannot be grouped on: a filter value other than 1 or 2 matches nothing.
        return (f.virus == 1 || f.virus == 2) && Mon_GetStatusClass(mon.virus) == f.virus ? 1 : 0;
    case LAB_GROUP_MAIL:
        return Item_IsMail(mon.heldItem) != 0 ? 1 : 0;
    default:
        return 0;
    }
}

// Compacts the array in place. The write position never passes the read position, so no unread
// entry is lost and the order is kept. The caller must store the returned count, since
// gLabListCount is not changed here.
uint16_t LabList_ApplyGrouping(uint32_t bit, uint16_t count) {
    if (gLabListEntries == nullptr) {
        return 0;
    }
    std::uint16_t kept = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        if (LabList_Matches(bit, gLabListEntries[i]) != 0) {
            gLabListEntries[kept++] = gLabListEntries[i];
        }
    }
    return kept;
}

int32_t LabList_IndexOf(const LabMonSlot* slot) {
    for (std::int32_t i = 0; gLabListEntries != nullptr && i < gLabListCount; ++i) {
        if (gLabListEntries[i] == slot) {
            return i;
        }
    }
    return -1;
}

// ---- 3. Sort orders -----------------------------------------------------------------------------

void LabList_SetSort(int32_t key, int32_t ascending) {
    State().sortKey = key;
    State().sortAscending = ascending;
}

// Reorders the present entries without moving the cursor. With LAB_SORT_NONE the entries stay as
// they are, and slot order returns only with a rebuild.
void LabList_SetSortAndApply(int32_t key, int32_t ascending) {
    LabList_SetSort(key, ascending);
    if (gLabListCount >= 2) {
        LabList_Sort(key, ascending);
    }
}

void LabList_Sort(int32_t key, int32_t ascending) {
    // The comparators take no direction argument, so it has to be set before sorting starts.
    State().comparatorAscending = ascending;
    if (key == LAB_SORT_NONE || gLabListEntries == nullptr) {
        return;
    }
    // A key outside the table falls back to sorting by level.
    const LabCompare compare = kComparators[key > 0 && key < LAB_SORT_KEYS ? key : LAB_SORT_LEVEL];
    LabLib_SortPointers(reinterpret_cast<void**>(gLabListEntries), gLabListCount, compare);
}

// ---- 4. Rebuild, saving and restoring -----------------------------------------------------------

int32_t LabList_Rebuild(void) {
    LabListState& state = State();
    const LabMonSlot* current = gLabPcCurrentMon;
    // Must be taken from the old list, as the next step overwrites it. It tells whether the
    // creature was listed and where the cursor goes if it disappears.
    const std::int32_t before = LabList_IndexOf(current);
    state.hiddenReason = 0;

    LabList_BuildEntries(0);
    if (gLabListCount == 0 || !IsEntry(current)) {
        state.hiddenReason = LAB_HIDDEN_NOT_LISTED;
    }
    // Groupings narrow the list one after another, so a creature has to pass all the active ones.
    // The loop stops early once nothing is left.
    for (std::uint32_t bit = LAB_GROUP_LEVEL; bit <= LAB_GROUP_LAST && gLabListCount > 0; bit <<= 1) {
        if ((Filter().bits & bit) == 0) {
            continue;
        }
        gLabListCount = LabList_ApplyGrouping(bit, gLabListCount);
        // Only the first cause is kept: if the type grouping drops the creature, a later shiny
        // grouping does not replace that reason. The count must already be updated, because the
        // search stops there.
        if (state.hiddenReason == 0 && (gLabListCount == 0 || !IsEntry(current))) {
            state.hiddenReason = static_cast<std::uint16_t>(bit);
        }
    }
    if (gLabListCount >= 2) {
        LabList_Sort(state.sortKey, state.sortAscending);
    }
    LabLib_ListSetCount(&gLabList, gLabListCount, LAB_LIST_VISIBLE_ROWS);
    if (gLabListCount == 0) {
        return before < 0 ? 1 : 0;
    }
    // Restoring puts back the saved position instead of following the current creature, and
    // reports success even if that creature is not listed.
    if (state.restoring != 0) {
        gLabList.scroll = static_cast<std::int16_t>(state.savedScroll);
        LabLib_ListSetCursor(&gLabList, state.savedTop, state.savedCursor);
        return 1;
    }
    const std::int32_t now = LabList_IndexOf(current);
    const std::int32_t index = now >= 0 ? now : before;
    // Shifts the top row by the distance from the old selection to the new one: top 10, selected
    // 13 and index 20 give top 17, still 3 rows apart. The clamp after it handles results outside
    // the list.
    gLabList.top = static_cast<std::int16_t>(gLabList.top - gLabList.selected + index);
    LabLib_ListClampScroll(&gLabList);
    // Returns 0 only when the creature was listed before and no longer is; one that was not listed
    // to begin with does not count as lost.
    return now >= 0 || before < 0 ? 1 : 0;
}

void LabList_RebuildIfItemSort(void) {
    if (State().sortKey == LAB_SORT_HELD_ITEM) {
        LabList_Rebuild();
    }
}

// There is one saved copy, so saving again replaces the earlier one. The list position is stored
// too, so a restore returns to the same view.
void LabList_SaveGrouping(void) {
    LabListState& state = State();
    state.savedFilter = state.filter;
    state.savedSortKey = state.sortKey;
    state.savedSortAscending = state.sortAscending;
    state.savedCursor = gLabList.selected;
    state.savedTop = gLabList.top;
    state.savedScroll = gLabList.scroll;
    LabList_SetHasSaved(1);
}

void LabList_RestoreGrouping(void) {
    LabListState& state = State();
    if (state.hasSaved == 0) {
        return;
    }
    state.filter = state.savedFilter;
    state.sortKey = state.savedSortKey;
    state.sortAscending = state.savedSortAscending;
    // The flag covers just this rebuild; left on, later rebuilds would keep jumping to the saved
    // position.
    state.restoring = 1;
    LabList_Rebuild();
    state.restoring = 0;
    // The saved grouping is used up here, so a second restore does nothing until another save.
    LabList_SetHasSaved(0);
}

void LabList_SetHasSaved(int32_t on) {
    const std::int32_t value = on != 0 ? 1 : 0;
    // Asks for a redraw only on a real change, so saving twice in a row requests it once.
    if (State().hasSaved != value) {
        State().hasSaved = value;
        RequestMarkRedraw();
    }
}

// Drops the pool pointers without freeing them and clears the list state back to its initial
// values.
void LabList_ResetForTests(void) {
    gLabListEntries = nullptr;
    gLabListCount = 0;
    gLabListState = LabListState{};
    gLabListRules = nullptr;
    gLabList = LabList{};
    gLabListMode = 0;
    gLabListMarkRedraw = 0;
}

} // extern "C"
