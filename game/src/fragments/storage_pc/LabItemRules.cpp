// The storage PC's item rules: the filter bits of both numberings, what an item does to a creature,
// using one up, merging stacks, full destinations and the description lines.

#include "game/fragments/storage_pc/LabItemRules.h"

#include "game/fragments/evolution_panel/EvolutionPanel.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"
#include "game/save/Monsters.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

constexpr std::uint8_t kKeyPocket = 2;
constexpr std::uint8_t kPpUpMask = 0xC0;
// The PP byte counts PP-ups in its top two bits, so one step is 0x40 and three steps reach 0xC0.
constexpr std::uint8_t kOnePpUp = 0x40;
constexpr std::uint8_t kMaxFriendship = 255;
// Move slots that a PP-up never counts: none, and two moves whose PP it cannot raise.
constexpr std::uint8_t kNoPpUpMoves[] = {0, 166, 252};

// The one id of each bit from 0x0008 on (0: none in that numbering).
constexpr int kFirstSingleBit = 3;
// Entry i of both tables stands for the same bit, 3 + i, so the rest of the code can test an
// effect without knowing the numbering. Id 40 here and id 32 in the second table both give 0x0008.
// The tables must keep the same order.
constexpr std::uint8_t kSingleIdsGen1[13] = {40, 35, 36, 37, 38, 39, 79, 10, 32, 33, 34, 47, 0};
constexpr std::uint8_t kSingleIdsGen2[13] = {32, 26, 27, 28, 29, 31, 62, 8, 22, 23, 24, 34, 169};

// Never used up in the first numbering.
constexpr std::uint8_t kKeepsGen1[] = {5,  6,  8,  9,  31, 41, 42, 43, 45,  48,  63,  64,  69,  70,
                                       71, 72, 73, 74, 76, 77, 78, 196, 197, 198, 199, 200};

// In the first numbering, ids 201..250 are machines 1..50 and ids 196..200 are machines 51..55.
constexpr std::int32_t kGen1MachineFirst = 201;
constexpr std::int32_t kGen1HiddenFirst = 196;
constexpr std::int32_t kGen1HiddenMachine = 51;
constexpr std::int32_t kGen1ItemLast = 250;

// Description texts.
constexpr std::int32_t kDescriptionGroup = 31;
constexpr std::int32_t kDescriptionPp = 11;
constexpr std::int32_t kDescriptionPower = 12;
constexpr std::int32_t kDescriptionAccuracy = 13;
constexpr std::int32_t kDescriptionNoPower = 14;
constexpr std::int32_t kItemTextsGen1 = 11;
constexpr std::int32_t kItemTextsGen2 = 9;
constexpr std::uint8_t kDefaultTextColor[3] = {255, 255, 255};


bool IsGen1(const std::uint8_t* pair) {
    return LabStorage_IsGen1Item(pair) != 0;
}

// Index of the machine table holding the id; -1 when none. The table's unlifted zeros hold no item.
std::int32_t MachineSlotOf(std::int32_t id) {
    // Without this test an id of 0 would match one of the table's zeros and pass for a machine.
    if (id == 0) {
        return -1;
    }
    const std::uint8_t* begin = std::begin(gLabMachineItems);
    const std::uint8_t* end = std::end(gLabMachineItems);
    const std::uint8_t* at = std::find(begin, end, static_cast<std::uint8_t>(id));
    return at != end ? static_cast<std::int32_t>(at - begin) : -1;
}

// Builds the filter bits for an id; several can be set at once. Ids 196..200 of the first
// numbering, for example, are both machines and items that are kept. The ordinary bit is given in
// the second numbering alone.
std::uint32_t BitsOf(std::int32_t id, bool gen1) {
    std::uint32_t bits = 0;
    if (gen1) {
        bits |= LabItem_IsGen1KeyItem(id) != 0 ? std::uint32_t{LAB_ITEM_KEEPS} : 0u;
        bits |= id >= kGen1HiddenFirst && id <= kGen1ItemLast ? std::uint32_t{LAB_ITEM_MACHINE} : 0u;
    } else {
        bits |= LabItem_IsGen2KeyItem(id) != 0 ? std::uint32_t{LAB_ITEM_KEEPS} : 0u;
        bits |= MachineSlotOf(id) >= 0 ? std::uint32_t{LAB_ITEM_MACHINE} : 0u;
        // Ids 243..249 are left out here; LabItem_IsGen2KeyItem counts the same range as kept
        // items.
        const bool inRange = (id >= 1 && id <= 242) || id == 250;
        bits |= inRange && Item_GetPocket(id) != kKeyPocket ? std::uint32_t{LAB_ITEM_ORDINARY} : 0u;
    }
    const std::uint8_t* singles = gen1 ? kSingleIdsGen1 : kSingleIdsGen2;
    for (int i = 0; i < 13; ++i) {
        // A zero entry means that this numbering has no such item, so it must not match an id of
        // 0.
        if (singles[i] != 0 && singles[i] == id) {
            bits |= 1u << (kFirstSingleBit + i);
        }
    }
    return bits;
}

std::uint32_t BitsOf(const std::uint8_t* pair) {
    return BitsOf(pair[0], IsGen1(pair));
}

// The stat (0..4) of a stat-experience item; -1 for any other.
std::int32_t StatOf(std::uint32_t bits) {
    for (std::int32_t stat = 0; stat < 5; ++stat) {
        if ((bits & (LAB_ITEM_STAT_HP << stat)) != 0) {
            return stat;
        }
    }
    return -1;
}

// The evolution kind 2..7 of an evolution item; 0 for any other. Kind 7 exists only in the second
// numbering, whose table alone names an id for it.
std::int32_t EvolutionKindOf(std::uint32_t bits) {
    // Relies on the flags for kinds 2..7 being consecutive bits, so that shifting by kind - 2
    // finds each one.
    for (std::int32_t kind = 2; kind <= 7; ++kind) {
        if ((bits & (LAB_ITEM_EVOLVE_2 << (kind - 2))) != 0) {
            return kind;
        }
    }
    return 0;
}

std::int32_t EvolutionTarget(std::int32_t kind, std::int32_t species) {
    switch (kind) {
    case 2:
        return Evo_ItemTargetKind2(species);
    case 3:
        return Evo_ItemTargetKind3(species);
    case 4:
        return Evo_ItemTargetKind4(species);
    case 5:
        return Evo_ItemTargetKind5(species);
    case 6:
        return Evo_ItemTargetKind6(species);
    case 7:
        return Evo_ItemTargetKind7(species);
    default:
        return 0;
    }
}

// Game ids 1..3 and 4 use two separate first-numbering checks; any other id falls through to the
// second-numbering check.
bool CanLearnMachineMove(std::int32_t species, std::int32_t move) {
    const std::uint8_t game = gLabCartridgeCard.gameId;
    if (game >= 1 && game <= 3) {
        return Species_CanLearnByMachineGen1(species, move) != 0;
    }
    if (game == 4) {
        return Species_CanLearnByMachineGen1Ex(species, move) != 0;
    }
    return Species_CanLearnByMachineGen2(species, move) != 0;
}

bool CountsForPpUp(std::uint8_t move) {
    return std::find(std::begin(kNoPpUpMoves), std::end(kNoPpUpMoves), move) == std::end(kNoPpUpMoves);
}

void RaiseFriendship(MonRecord& mon, bool machine) {
    if (LabLib_IsGen1Cartridge() != 0) {
        return;
    }
    std::int32_t gain = 0;
    if (machine) {
        gain = mon.friendship < 200 ? 1 : 0;
    } else {
        // The gain shrinks as friendship grows: 99 becomes 104, 150 becomes 153, and 254 would
        // become 256 but is held at 255. A machine adds 1 below 200 and nothing from there on.
        gain = mon.friendship < 100 ? 5 : mon.friendship < 200 ? 3 : 2;
    }
    mon.friendship = static_cast<std::uint8_t>(std::min<std::int32_t>(mon.friendship + gain, kMaxFriendship));
}

} // namespace

extern "C" {

// Returns the move taught by a machine item, or 0 for an item that is no machine; callers treat 0
// as no move.
uint8_t LabItem_GetMachineMove(const uint8_t* pair) {
    const std::int32_t id = pair[0];
    if (IsGen1(pair)) {
        if (id >= kGen1MachineFirst && id <= kGen1ItemLast) {
            // Machine numbers count from 1: id 201 gives 1 and id 250 gives 50.
            return Move_FromMachineGen1(id - kGen1MachineFirst + 1);
        }
        if (id >= kGen1HiddenFirst && id < kGen1MachineFirst) {
            // These ids lie below the other machines but are numbered after them: 196 gives 51 and
            // 200 gives 55.
            return Move_FromMachineGen1(id - kGen1HiddenFirst + kGen1HiddenMachine);
        }
        return 0;
    }
    const std::int32_t slot = MachineSlotOf(id);
    // The table index counts from 0 and machine numbers from 1, hence the added 1.
    return slot >= 0 ? Move_FromMachineGen2(slot + 1) : 0;
}

int32_t LabItem_IsGen1KeyItem(int32_t id) {
    return std::find(std::begin(kKeepsGen1), std::end(kKeepsGen1), id) != std::end(kKeepsGen1) ? 1 : 0;
}

int32_t LabItem_IsGen2KeyItem(int32_t id) {
    return (id >= 243 && id <= 249) || Item_GetPocket(id) == kKeyPocket ? 1 : 0;
}

// Several bits may be passed, and one of them matching is enough.
int32_t LabItem_MatchesFilter(const uint8_t* pair, uint32_t bits) {
    return (BitsOf(pair) & bits) != 0 ? 1 : 0;
}

// Tells whether the item would have an effect. The first matching class decides, in the order
// machine, level, stat, PP-up, evolution; an item of no such class returns 0. Eggs and empty slots
// are refused before the item is looked at.
int32_t LabItem_CanUseOn(const LabMonSlot* slot, const uint8_t* pair) {
    const MonRecord& mon = slot->mon;
    if (LabLib_IsEgg(&mon) != 0 || mon.species == CREATURE_NO_SPECIES) {
        return 0;
    }
    const std::uint32_t bits = BitsOf(pair);
    if ((bits & LAB_ITEM_MACHINE) != 0) {
        const std::uint8_t move = LabItem_GetMachineMove(pair);
        if (move == 0 || Mon_HasMove(&mon, move) != 0) {
            return 0;
        }
        return CanLearnMachineMove(mon.species, move) ? 1 : 0;
    }
    if ((bits & LAB_ITEM_LEVEL) != 0) {
        return mon.level < MON_MAX_LEVEL ? 1 : 0;
    }
    if (const std::int32_t stat = StatOf(bits); stat >= 0) {
        return mon.statExperience[stat] < LAB_ITEM_STAT_MAX ? 1 : 0;
    }
    if ((bits & LAB_ITEM_PP_UP) != 0) {
        for (std::int32_t i = 0; i < 4; ++i) {
            // A PP byte below 0xC0 has had fewer than three PP-ups. 0x45 has one and can still be
            // raised; 0xC5 has three and cannot.
            if (CountsForPpUp(mon.moves[i]) && mon.pp[i] < 3 * kOnePpUp) {
                return 1;
            }
        }
        return 0;
    }
    if (const std::int32_t kind = EvolutionKindOf(bits); kind != 0) {
        return EvolutionTarget(kind, mon.species) != 0 ? 1 : 0;
    }
    return 0;
}

// Applies the item without repeating the tests of LabItem_CanUseOn, so that check has to pass
// first. The level, for example, is raised here with no upper limit.
void LabItem_UseOn(LabMonSlot* slot, uint8_t* pair) {
    MonRecord& mon = slot->mon;
    const std::uint32_t bits = BitsOf(pair);
    bool machine = false;
    if ((bits & LAB_ITEM_MACHINE) != 0) {
        Mon_LearnMove(&mon, LabItem_GetMachineMove(pair));
        // A machine that is kept teaches its move but is not used up, and this early return also
        // skips the friendship gain.
        if ((bits & LAB_ITEM_KEEPS) != 0) {
            slot->box->changed = 1;
            return;
        }
        machine = true;
    } else if ((bits & LAB_ITEM_LEVEL) != 0) {
        ++mon.level;
        // Experience is set to the value for the new level, so that the two fields agree.
        mon.experience = Mon_ExpForLevel(mon.species, mon.level);
    } else if (const std::int32_t stat = StatOf(bits); stat >= 0) {
        // The sum is formed in 32 bits and limited before the cast, so it cannot wrap around in
        // the 16-bit field.
        mon.statExperience[stat] = static_cast<std::uint16_t>(
            std::min<std::int32_t>(mon.statExperience[stat] + LAB_ITEM_STAT_STEP, LAB_ITEM_STAT_MAX));
    } else {
        // Evolution items come through this branch too. For them it just marks the box and uses up
        // the item; the species is not changed here. Friendship is not raised for anything in this
        // branch.
        if ((bits & LAB_ITEM_PP_UP) != 0 && gLabPcMoveIndex < 4) {
            std::uint8_t& pp = mon.pp[gLabPcMoveIndex];
            // One addition raises the PP in the low bits and the PP-up count in the top two. With
            // a step of 2, 0x0A becomes 0x4C.
            pp = static_cast<std::uint8_t>(pp + Move_GetPPUpStep(mon.moves[gLabPcMoveIndex]) + kOnePpUp);
        }
        slot->box->changed = 1;
        LabItem_ConsumeOne(pair);
        return;
    }
    RaiseFriendship(mon, machine);
    slot->box->changed = 1;
    LabItem_ConsumeOne(pair);
}

void LabItem_ConsumeOne(uint8_t* pair) {
    LabItemStore* store = gLabItemStore;
    // Kept items, a store that is not loaded and an empty stack all leave the count alone; the
    // last test also stops the byte from wrapping from 0 to 255.
    if (LabItem_MatchesFilter(pair, LAB_ITEM_KEEPS) != 0 || store == nullptr || pair[1] == 0) {
        return;
    }
    // The list is looked up while the pair is still in place, before a possible compaction.
    const std::uint32_t list = LabStorage_FindItemList(pair);
    store->changed[list] = 1;
    --pair[1];
    if (pair[1] == 0) {
        // Compacting drops the emptied pair, so the caller's pointer may hold a different item
        // afterwards.
        LabStorage_CompactList(list);
    }
}

// Gathers all stacks of the indexed item into one, then splits the total again if it exceeds the
// maximum for a stack. An index that is out of range or names an empty pair leads to a compaction
// and no merge.
void LabStorage_MergeStacks(uint32_t list, uint32_t index) {
    std::uint8_t* pairs = LabStorage_GetItemPair(list, 0);
    const std::uint32_t count = LabStorage_GetItemCount(list);
    if (pairs == nullptr) {
        return;
    }
    if (count == 0 || index >= count || pairs[2 * index + 1] == 0) {
        LabStorage_CompactList(list);
        return;
    }
    const std::uint8_t id = pairs[2 * index];
    std::uint32_t total = pairs[2 * index + 1];
    bool others = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i != index && pairs[2 * i] == id && pairs[2 * i + 1] != 0) {
            total += pairs[2 * i + 1];
            // Emptying the other stacks lets the compaction below remove them, so a single pair
            // with this id remains.
            pairs[2 * i + 1] = 0;
            others = true;
        }
    }
    LabStorage_CompactList(list);
    if (!others) {
        return;
    }
    const std::uint32_t left = LabStorage_GetItemCount(list);
    std::uint32_t b = 0;
    // Compaction may have moved the remaining stack, so it is found again by id and not by the old
    // index.
    while (b < left && pairs[2 * b] != id) {
        ++b;
    }
    if (b == left) {
        return;
    }
    if (total <= LAB_ITEM_MAX_COUNT) {
        pairs[2 * b + 1] = static_cast<std::uint8_t>(total);
        return;
    }
    pairs[2 * b + 1] = LAB_ITEM_MAX_COUNT;
    const std::uint32_t rest = total % LAB_ITEM_MAX_COUNT;
    // Counts the stacks needed besides the one at b. Exactly twice the maximum gives rest 0 and
    // one extra stack; one unit more gives rest 1 and two extra stacks. As long as no merged stack
    // was over the maximum, this needs no more pairs than the merge freed.
    const std::uint32_t stacks = total / LAB_ITEM_MAX_COUNT - (rest == 0 ? 1 : 0);
    // The pairs behind b move up behind the new stacks; the end mark moves with them.
    const std::uint32_t behind = left - b - 1;
    std::memmove(pairs + 2 * (b + 1 + stacks), pairs + 2 * (b + 1), 2 * behind + 2);
    // The new stacks are written straight into the array below, so the list's count has to be
    // raised separately.
    LabStorage_AdjustCount(list, id, static_cast<std::int32_t>(stacks));
    for (std::uint32_t s = 1; s <= stacks; ++s) {
        pairs[2 * (b + s)] = id;
        // The extra stacks are full except the last one, which takes the rest unless the total
        // divides evenly.
        pairs[2 * (b + s) + 1] = static_cast<std::uint8_t>(s < stacks || rest == 0 ? LAB_ITEM_MAX_COUNT : rest);
    }
}

// Destinations 0 and 1 are the mail boxes and 2..4 are item lists 0..2, tested for room for one
// unit. An unknown destination counts as not full.
int32_t LabPc_IsItemDestinationFull(uint32_t destination, uint8_t id) {
    const auto full = [](const LabMailList& mail) { return mail.count >= mail.capacity; };
    switch (destination) {
    case 0:
        return full(gLabMailLists[LAB_MAIL_CARTRIDGE_BOX]) ? 1 : 0;
    case 1:
        return full(gLabMailLists[LAB_MAIL_SAVE_BOX]) ? 1 : 0;
    case 2:
    case 3:
    case 4:
        return LabStorage_GetRoom(id, 1, destination - 2) == 0 ? 1 : 0;
    default:
        return 0;
    }
}

void LabItem_DrawDescription(const uint8_t* pair, int32_t y1, int32_t y2, int32_t x1, int32_t x2, int32_t x3,
                             int32_t x4) {
    LabLib_SetTextColor(kDefaultTextColor);
    if (LabItem_MatchesFilter(pair, LAB_ITEM_MACHINE) == 0) {
        const std::int32_t group = IsGen1(pair) ? kItemTextsGen1 : kItemTextsGen2;
        // Text indexes start at 0 and item ids at 1, so id 1 shows text 0.
        Text_Print(x1, y1, "%s", LabPc_Message(group, pair[0] - 1));
        return;
    }
    const std::uint8_t move = LabItem_GetMachineMove(pair);
    const std::uint8_t type = Move_GetType(move);
    std::uint8_t typeColor[3];
    LabLib_LookupColor(typeColor, type);
    LabLib_SetTextColor(typeColor);
    Text_Print(x1, y1, "%s", Move_GetName(move));
    Text_Print(x2, y1, "%s", Type_GetName(type));
    LabLib_SetTextColor(kDefaultTextColor);
    Text_Print(x3, y1, "%s%d", LabPc_Message(kDescriptionGroup, kDescriptionPp), Move_GetPP(move));
    const std::int32_t power = Move_GetPower(move);
    // A power of 0 or 1 is shown as the no-power text instead of a number.
    if (power <= 1) {
        Text_Print(x1, y2, "%s%s", LabPc_Message(kDescriptionGroup, kDescriptionPower),
                   LabPc_Message(kDescriptionGroup, kDescriptionNoPower));
    } else {
        Text_Print(x1, y2, "%s%d", LabPc_Message(kDescriptionGroup, kDescriptionPower), power);
    }
    // Turns the 0..255 accuracy byte into a percentage, where adding 127 rounds to the nearest:
    // 255 gives 100 and 229 gives 90.
    const std::int32_t accuracy = (Move_GetAccuracy(move) * 100 + 127) / 255;
    Text_Print(x4, y2, "%s%d", LabPc_Message(kDescriptionGroup, kDescriptionAccuracy), accuracy);
}

} // extern "C"
