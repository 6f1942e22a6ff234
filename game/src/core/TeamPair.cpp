/*
 * Fills a record of two teams and turns it into the two sides of a battle. TeamPair_Init has to
 * come first, since it wipes the whole record; TeamPair_FromOrder then packs names, members and
 * rules into each half, and TeamPair_SetChoice notes the picks. TeamPair_BuildSides unpacks both
 * halves into the setup with the picks in front, while the rules travel separately through
 * TeamPair_CopyToSide.
 */
#include "game/cartlink/Cartlink.h"
#include "game/core/MatchSession.h"
#include "game/save/Monsters.h"

#include <cstring>

namespace {

constexpr uint8_t kEmptyName = 0x50;
constexpr uint8_t kComputerWithoutLines = 0xFF;
constexpr int kChosen = 3;

// Side s of the order record: with two teams a side the second side's team and name are slot 2.
int OrderSlotOfSide(const OrderRecord* order, int side) {
    return side * (order->flagWord == 0 ? 1 : 2);
}

} // namespace

extern "C" {

void TeamPair_Init(TeamPairRecord* record) {
    std::memset(record, 0, sizeof *record);
    for (TeamPairHalf& half : record->sides) {
        // Set after the memset, which would wipe it: an empty name is marked by this code in its
        // first byte, not by a zero.
        half.handheldName[0] = kEmptyName;
        half.displayName[0] = kEmptyName;
    }
}

void TeamPair_SetChoice(TeamPairRecord* record, int32_t half, int32_t first, int32_t second, int32_t third) {
    if (half < 0 || half > 1) {
        return;
    }
    uint8_t* chosen = record->sides[half].chosen;
    // Each index is cut to a byte, so -1 becomes 255, which TeamPair_BuildSides passes over as out
    // of range.
    chosen[0] = static_cast<uint8_t>(first);
    chosen[1] = static_cast<uint8_t>(second);
    chosen[2] = static_cast<uint8_t>(third);
}

// The chosen indices are not touched here, so TeamPair_SetChoice may run before or after this.
void TeamPair_FromOrder(TeamPairRecord* record, const OrderRecord* order) {
    for (int side = 0; side < 2; ++side) {
        TeamPairHalf& half = record->sides[side];
        const int slot = OrderSlotOfSide(order, side);
        // The name field need not end inside its 12 bytes.
        char name[sizeof order->names[slot] + 1] = {};
        std::memcpy(name, order->names[slot], sizeof order->names[slot]);
        Cartlink_EncodeName(half.handheldName, name);
        for (int i = 0; i < MATCH_TEAM_SIZE; ++i) {
            Mon_PackToSaveEntry(&order->teams[slot][i], &half.members[i]);
        }
        half.trainerId = static_cast<uint16_t>(order->slotValues[slot]);
        // An order without rules gets a zeroed profile, so that no rules of an earlier order stay
        // behind.
        if (order->rules != nullptr) {
            half.profile = *order->rules;
        } else {
            std::memset(&half.profile, 0, sizeof half.profile);
        }
    }
}

void TeamPair_BuildSides(BattleSetup* setup, const TeamPairRecord* record) {
    for (int s = 0; s < 2; ++s) {
        const TeamPairHalf& half = record->sides[s];
        BattleSide& side = setup->sides[s];
        side.rosterCount = MATCH_TEAM_SIZE;
        side.memberCount = kChosen;
        side.membersAble = kChosen;
        // The three chosen members first, then the others in their order; a chosen index that is
        // out of range or chosen twice is left to the others.
        int order[MATCH_TEAM_SIZE];
        bool taken[MATCH_TEAM_SIZE] = {};
        int n = 0;
        for (int k = 0; k < kChosen; ++k) {
            const int index = half.chosen[k];
            if (index < MATCH_TEAM_SIZE && !taken[index]) {
                taken[index] = true;
                order[n++] = index;
            }
        }
        // Each index enters the order once, in the loop above or in this one, so n ends at
        // MATCH_TEAM_SIZE. Choices 2, 0, 2 give 2, 0, 1, 3 and so on upward.
        for (int index = 0; index < MATCH_TEAM_SIZE; ++index) {
            if (!taken[index]) {
                order[n++] = index;
            }
        }
        for (int k = 0; k < MATCH_TEAM_SIZE; ++k) {
            Mon_LoadFromSaveEntry(&side.roster[k], &half.members[order[k]]);
        }
    }
}

// Side and half are independent, so a side can take either half's rules. The roster is left alone.
void TeamPair_CopyToSide(BattleSetup* setup, const TeamPairRecord* record, int32_t side, int32_t half) {
    if (side < 0 || side > 1 || half < 0 || half > 1) {
        return;
    }
    static_assert(sizeof(BattleRules) == sizeof setup->sides[0].profile, "the profile is a rules image");
    std::memcpy(setup->sides[side].profile, &record->sides[half].profile, sizeof setup->sides[side].profile);
    setup->sides[side].computer = kComputerWithoutLines;
}

} // extern "C"
