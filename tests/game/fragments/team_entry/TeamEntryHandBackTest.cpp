// A finished party handed back into the entry record over synthetic message groups: the players'
// default names, the trainer ids and the held items the rules allow.

#include "../ui_library/UiDrawingFixture.h"

#include "game/core/BattleRules.h"
#include "game/graphics/Messages.h"
#include "game/fragments/team_entry/TeamEntry.h"

#include <cstring>
#include <memory>
#include <string>

namespace KorvaneTest {
namespace {

// Hands a finished EntryParty to TeamEntry_CopyPartyToBlock and reads back the names, values and
// team members it writes into the entry record. The constructor loads message group 15, from which
// default names come, points the global entry state at the test's record and gives the four slots
// players 0 and 1, a computer and nobody. The party, the rules and the record are shared by the
// successive calls, so a later call meets what the earlier ones and the test left there.
class TeamEntryHandBack : public UiDrawingTest {
  protected:
    TeamEntryHandBack() {
        Load([] { Message_LoadGroup(15); });
        mBlock->rules = &mRules;
        gTeamEntryState = TeamEntryState{};
        gTeamEntryState.block = mBlock.get();
        const std::uint8_t players[4] = {0, 1, MATCH_PLAYER_COMPUTER, MATCH_PLAYER_NONE};
        std::memcpy(mBlock->slotMap, players, 4);
        for (int k = 0; k < 2; ++k) {
            mParty.panel.slots[k].monster.species = static_cast<std::uint8_t>(k + 1);
            mParty.panel.slots[k].monster.heldItem = 30;
            mParty.panel.slots[k].identity = 0x11223344u + static_cast<std::uint32_t>(k);
        }
    }
    std::string Name(int slot) const { return reinterpret_cast<const char*>(mBlock->names[slot]); }

    std::unique_ptr<EntryRecord> mBlock = std::make_unique<EntryRecord>();
    BattleRules mRules{};
    EntryParty mParty{};
};

TEST_F(TeamEntryHandBack, AnUnnamedPartyTakesThePlayersNameAndHeldItemsOnlyWhereAllowed) {
    for (const std::uint32_t flags : {0u, 1u << 26}) {
        SCOPED_TRACE(flags);
        mRules.flags = flags;
        // Set again in each pass, so the 0 expected below has to come from this pass's copy and
        // not from the one before.
        mBlock->slotValues[1] = 77;
        TeamEntry_CopyPartyToBlock(&gTeamEntryState, &mParty, 1);
        EXPECT_EQ(Name(1), "PLAYER2") << "message 15/(98 + player byte)";
        EXPECT_EQ(mBlock->slotValues[1], 0);
        EXPECT_EQ(mBlock->teams[1][0].mon.species, 1);
        EXPECT_EQ(mBlock->teams[1][1].mon.heldItem, flags != 0 ? 30 : 0);
        std::uint32_t identity = 0;
        // The identity is copied out of the member's extra bytes, which need not be aligned for a
        // 32-bit read. Slot 1 was given 0x11223344 + 1.
        std::memcpy(&identity, mBlock->teams[1][1].extra, 4);
        EXPECT_EQ(identity, 0x11223345u);
        EXPECT_EQ(mBlock->teams[1][2].mon.species, 0);
    }
    // A computer keeps its name and loses its trainer id; a named party brings both.
    std::memcpy(mBlock->names[2], "RIVAL", 6);
    mBlock->slotValues[2] = 9;
    TeamEntry_CopyPartyToBlock(&gTeamEntryState, &mParty, 2);
    EXPECT_EQ(Name(2), "RIVAL");
    EXPECT_EQ(mBlock->slotValues[2], 0);
    std::memcpy(mParty.panel.teamName, "ACES", 5);
    mParty.panel.teamValue = 4321;
    TeamEntry_CopyPartyToBlock(&gTeamEntryState, &mParty, 0);
    EXPECT_EQ(Name(0), "ACES");
    EXPECT_EQ(mBlock->slotValues[0], 4321);
}

} // namespace
} // namespace KorvaneTest
