// The session's rosters: the searches of a cartridge's party and boxes with their egg and partner
// rules, the default creatures, the loading of every player's roster, the creature chosen per
// mini-game, and the polling that drops players whose cartridge went away.

#include "MgLibraryFixture.h"

#include "../../cartlink/HandheldSaves.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint8_t kEgg = MG_MON_NOT_USABLE;
constexpr std::uint8_t kPartner = MG_MON_OWN_PARTNER;

using MgRosters = MgLibraryTest;

TEST_F(MgRosters, TheSearchTakesTheFirstUsableCreatureOfTheSpecies) {
    struct Case {
        const char* what;
        std::uint8_t edition;
        int position;
        std::vector<MonRecord> party;
        std::map<int, std::vector<MonRecord>> boxes;
        int slot, box;
    };
    const MonRecord plain = Creature(100);
    const MonRecord egg = Creature(100, kEgg);
    const MonRecord other = Creature(101);
    const MonRecord shy = Creature(25, 0, 249);
    const MonRecord partner = Creature(25, kPartner);
    const MonRecord friendly = Creature(25, 0, 250);
    // slot counts from 1, with 0 for a default. Eggs are passed over, but a 25 that is neither
    // partner nor friendly enough (249 fails, 250 passes) ends the search of its party or box. In
    // the row with three boxes, box 1 is therefore given up at its first creature although a fit
    // one follows, box 4 skips its egg and answers slot 2, and box 6 is not reached.
    const Case cases[] = {
        {"an egg first: the second one", 5, 0, {egg, plain}, {}, 2, MG_BOX_PARTY},
        {"the party before the boxes", 5, 0, {other, plain}, {{0, {plain}}}, 2, MG_BOX_PARTY},
        {"none of the species: the default", 5, 0, {other}, {{2, {other}}}, 0, 0},
        {"the owner's partner", 5, 5, {partner}, {}, 1, MG_BOX_PARTY},
        {"a very friendly one", 5, 5, {friendly}, {}, 1, MG_BOX_PARTY},
        {"an unfit first one ends the party's search", 5, 5, {shy, partner}, {{3, {other, partner}}}, 2, 3},
        {"and only that box's", 5, 5, {}, {{1, {shy, friendly}}, {4, {egg, friendly}}, {6, {partner}}}, 2, 4},
        {"an egg in a box", 5, 0, {}, {{2, {egg, plain}}}, 2, 2},
        {"the last of 14 boxes", 5, 0, {}, {{13, {plain}}}, 1, 13},
        {"a first-generation cartridge has 12", 1, 0, {}, {{12, {plain}}}, 0, 0},
    };
    const std::int32_t free = Heap_GetFreeBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Edition(0, c.edition);
        Party(0, c.party);
        // Boxes the case does not name are written empty, or creatures of the case before could
        // still be found.
        for (int b = 0; b < 14; ++b) {
            const auto in = c.boxes.find(b);
            Box(0, b, in != c.boxes.end() ? in->second : std::vector<MonRecord>{});
        }
        // The box starts at a wrong 9 so that a default has to write its 0. The level starts at 0,
        // which a default leaves alone, while a creature from the cartridge brings 30.
        MgRosterEntry entry{};
        entry.box = 9;
        MgSession_FillEntry(&entry, 0, c.position);
        EXPECT_EQ(entry.slot, c.slot);
        EXPECT_EQ(entry.box, c.box);
        EXPECT_EQ(entry.mon.species, DefaultSpecies(c.position));
        EXPECT_EQ(entry.mon.level, c.slot != 0 ? 30 : 0) << "the cartridge's creature, or only a default's bytes";
        EXPECT_EQ(Heap_GetFreeBytes(), free) << "the search buffers are freed";
    }
}

TEST_F(MgRosters, ACopiedNicknameEndsInsideItsField) {
    Edition(0, 5);
    MonRecord mon = Creature(100);
    // The record's nickname gets no closing zero, so the copy has to add one; without it the
    // string built below would run on past the field.
    std::memset(mon.nickname, 'N', sizeof mon.nickname);
    Party(0, {mon});
    MgRosterEntry entry{};
    ASSERT_EQ(MgSession_FindInParty(0, &entry, 100), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.mon.nickname)), std::string(11, 'N'));
}

TEST_F(MgRosters, ADefaultCreatureKeepsTheOtherBytesAndCarriesThePartnerBitFor25) {
    MgRosterEntry entry{};
    entry.slot = 4;
    entry.box = 2;
    // The entry starts as a used one with both bits set, and a reset does not wipe it: the level
    // and the egg bit live on. The first reset takes the partner bit away, so its return at
    // position 5 is the second reset's own doing.
    entry.mon = Creature(77, kEgg | kPartner);
    MgSession_ResetEntry(&entry, 0);
    EXPECT_EQ(entry.slot, 0);
    EXPECT_EQ(entry.mon.species, DefaultSpecies(0));
    EXPECT_EQ(entry.mon.flags, kEgg) << "the partner bit only for 25";
    EXPECT_EQ(entry.mon.level, 30);
    EXPECT_EQ(entry.mon.nickname[0], 0) << "the species' name: none in these tests";
    MgSession_ResetEntry(&entry, 5);
    EXPECT_EQ(entry.mon.species, 25);
    EXPECT_EQ(entry.mon.flags, kEgg | kPartner);
}

// A player whose cartridge answers gets its creatures, one without gets the defaults, one already
// read is left alone; the creatures are chosen for the mask after. Player 3's flag (as the present
// mask set it) has its roster searched although its cartridge does not load: nothing is found.
TEST_F(MgRosters, LoadingTakesEachPlayersRosterFromItsCartridgeOrTheDefaults) {
    ASSERT_EQ(PlugCartridges({1}), 2u);
    Party(1, {Creature(100), Creature(103), Creature(25, 0, 10), Creature(104, kEgg), Creature(25, kPartner)});
    Box(1, 0, {Creature(104)});
    Box(1, 2, {Creature(25, kPartner)});
    mSession.players[2].flags = MG_PLAYER_FROM_CARTRIDGE | MG_PLAYER_CARTRIDGE_READ;
    mSession.players[2].roster[0].mon.level = 77;
    mSession.players[3].flags = MG_PLAYER_FROM_CARTRIDGE;
    mSession.players[3].roster[0].slot = 3;
    const std::int32_t free = Heap_GetFreeBytes();

    // 0x0B names players 0, 1 and 3. The values set before are marks: level 77 must survive in the
    // roster already read, and player 3's slot 3 must be gone after the vain search.
    MgSession_LoadRosters(&mSession, 0x0B, 1);
    EXPECT_EQ(Heap_GetFreeBytes(), free) << "everything it took is given back";

    const MgPlayer& p1 = mSession.players[1];
    EXPECT_EQ(p1.flags, MG_PLAYER_FROM_CARTRIDGE | MG_PLAYER_CARTRIDGE_READ);
    // Position 0 is the party's first creature and 3 its second. For 5 the party's search ends at
    // the unfit 25 in slot 3, although the partner sits in slot 5, so box 2 answers. For 4 the egg
    // in slot 4 is passed over and box 0 answers. Positions 1 and 17 have no match and get slot 0.
    const struct {
        int k, slot, box;
    } found[] = {{0, 1, MG_BOX_PARTY}, {3, 2, MG_BOX_PARTY}, {5, 1, 2}, {4, 1, 0}, {1, 0, 0}, {17, 0, 0}};
    for (const auto& f : found) {
        EXPECT_EQ(p1.roster[f.k].slot, f.slot) << f.k;
        EXPECT_EQ(p1.roster[f.k].box, f.box) << f.k;
        EXPECT_EQ(p1.roster[f.k].mon.species, DefaultSpecies(f.k)) << f.k;
    }
    EXPECT_EQ(mSession.players[0].flags, 0u);
    EXPECT_EQ(mSession.players[3].flags, MG_PLAYER_FROM_CARTRIDGE) << "flagged by the present mask: searched, in vain";
    for (int k = 0; k < MG_ROSTER_ENTRIES; ++k) {
        EXPECT_EQ(mSession.players[0].roster[k].mon.species, DefaultSpecies(k));
        EXPECT_EQ(mSession.players[3].roster[k].slot, 0);
    }
    EXPECT_EQ(mSession.players[2].roster[0].mon.level, 77) << "read before: left alone";
    // creatureUsed holds pointers into the session's rosters, not copies, so a later change of an
    // entry is seen through it.
    EXPECT_EQ(mSession.creatureUsed[1][0], &mSession.players[1].roster[0]);
    EXPECT_EQ(mSession.creatureUsed[2][0], &mSession.defaultRoster[0]) << "not in the mask";

    // Without the read flag nobody's cartridge is read.
    mSession.players[1].flags = MG_PLAYER_FROM_CARTRIDGE;
    // Player 1 has just lost its read flag, so it is not left alone as already read, and port 1's
    // list of transfers is emptied so that an access during the load would show.
    Faults().transfers[1].clear();
    MgSession_LoadRosters(&mSession, 0x0F, 0);
    EXPECT_EQ(mSession.players[1].flags, 0u);
    EXPECT_EQ(mSession.players[1].roster[0].slot, 0);
    EXPECT_TRUE(Faults().transfers[1].empty());
}

TEST_F(MgRosters, ResettingTakesTheCartridgeFlagsAndTheTrainerCardsAfresh) {
    ASSERT_EQ(PlugCartridges({0, 2}), 5u);
    mSession.players[1].flags = MG_PLAYER_FROM_CARTRIDGE | MG_PLAYER_CARTRIDGE_READ;
    mSession.players[2].flags = MG_PLAYER_CARTRIDGE_READ;
    // A name filling all its bytes, and one ended early.
    std::memset(gCartlinkSlots[2].trainerName, 'A', sizeof gCartlinkSlots[2].trainerName);
    // Card bytes 2 to 13 take the name, 14 and 15 this tail. The filled name runs on into the
    // tail, so the C in byte 15 has to give way to the closing zero and thirteen characters
    // remain. GOLD ends at byte 6 by itself, so byte 15 keeps its 0x34.
    gCartlinkSlots[2].trainerCardTail[0] = 'B';
    gCartlinkSlots[2].trainerCardTail[1] = 'C';
    std::strcpy(gCartlinkSlots[0].trainerName, "GOLD");
    gCartlinkSlots[0].trainerCardTail[1] = 0x34;

    MgSession_ResetRosters(&mSession);
    const std::uint32_t flags[] = {MG_PLAYER_FROM_CARTRIDGE, 0, MG_PLAYER_FROM_CARTRIDGE, 0};
    for (int p = 0; p < MG_PLAYERS; ++p) {
        EXPECT_EQ(mSession.players[p].flags, flags[p]) << p;
    }
    const char* name = reinterpret_cast<const char*>(mSession.players[2].trainerCard + 2);
    EXPECT_EQ(std::string(name), std::string(12, 'A') + "B") << "ended inside the card";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mSession.players[0].trainerCard + 2)), "GOLD");
    EXPECT_EQ(mSession.players[0].trainerCard[15], 0x34) << "a name ended early keeps the rest";
    for (int k = 0; k < MG_ROSTER_ENTRIES; ++k) {
        EXPECT_EQ(mSession.defaultRoster[k].mon.species, DefaultSpecies(k));
        EXPECT_EQ(mSession.defaultRoster[k].slot, 0);
    }
}

// Fills the candidate tables with known values and gives the players a default in every roster
// position, so that the entries a test marks through Stored are the sole cartridge creatures. A
// slot other than 0 is what marks one.
class MgCreatureChoice : public MgLibraryTest {
  protected:
    MgCreatureChoice() {
        // Three roster positions per mini-game, -1 for none, with a table beside them telling
        // which may play as a default. Games past 4 repeat the last row.
        const std::int8_t candidates[5][3] = {{0, 1, 2}, {3, 4, -1}, {6, 7, 8}, {9, 10, 11}, {12, 13, 14}};
        const std::uint8_t allowed[5][3] = {{1, 1, 1}, {1, 0, 0}, {1, 0, 0}, {1, 1, 1}, {1, 0, 0}};
        for (int g = 0; g < MG_GAME_COUNT; ++g) {
            std::memcpy(gMgCandidates[g], candidates[std::min(g, 4)], 3);
            std::memcpy(gMgCandidateAllowed[g], allowed[std::min(g, 4)], 3);
        }
        MgSession_ResetRosters(&mSession);
        for (MgPlayer& p : mSession.players) {
            for (int k = 0; k < MG_ROSTER_ENTRIES; ++k) {
                MgSession_ResetEntry(&p.roster[k], k);
            }
        }
    }

    // Player 0's cartridge creatures at roster positions, with their box and slot.
    void Stored(int k, int box, int slot) {
        mSession.players[0].roster[k].box = static_cast<std::uint8_t>(box);
        mSession.players[0].roster[k].slot = static_cast<std::uint8_t>(slot);
    }

    // The roster positions player 0 uses in mini-games 0 to 4.
    std::vector<int> Chosen() const {
        std::vector<int> out;
        for (int g = 0; g < 5; ++g) {
            // The subtraction has a meaning for a player in the mask, whose pointers lie in its
            // own roster; those of a player outside it point into defaultRoster.
            out.push_back(static_cast<int>(mSession.creatureUsed[0][g] - mSession.players[0].roster));
        }
        return out;
    }
};

TEST_F(MgCreatureChoice, CButtonsForceACandidateElseTheEarliestStoredCartridgeCreature) {
    Stored(1, 0, 1);            // game 0: a cartridge candidate 1 beside defaults
    Stored(7, MG_BOX_PARTY, 2); // game 2: the party against box 3
    Stored(8, 3, 1);
    Stored(10, 3, 5); // game 3: two in box 3
    Stored(11, 3, 2);
    struct Case {
        const char* what;
        std::uint16_t held;
        std::vector<int> chosen;
    };
    // With C-up, game 0 gives position 2, which the table allows; game 1 has no candidate 2 and
    // keeps 3; game 2's position 8 is not allowed by the table but plays because it comes from the
    // cartridge; game 4's 14 is neither, so 12 stays. With nothing held, the party comes before
    // box 3 in game 2 (7), and slot 2 before slot 5 in game 3 (11).
    const Case cases[] = {
        {"nothing held", 0, {1, 3, 7, 11, 12}},
        {"C-up: candidate 2 where it may play", PAD_BUTTON_C_UP, {2, 3, 8, 11, 12}},
        {"C-left: candidate 0", PAD_BUTTON_C_LEFT, {0, 3, 6, 9, 12}},
        {"C-right: candidate 1", PAD_BUTTON_C_RIGHT, {1, 3, 7, 10, 12}},
        {"C-up wins over the others", PAD_BUTTON_C_UP | PAD_BUTTON_C_RIGHT, {2, 3, 8, 11, 12}},
        {"other buttons do not force", PAD_BUTTON_A | PAD_BUTTON_C_DOWN, {1, 3, 7, 11, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPadStates[0].held = c.held;
        gPadStates[1].held = PAD_BUTTON_C_UP;
        MgSession_AssignCreatures(&mSession, 0x01);
        EXPECT_EQ(Chosen(), c.chosen);
        EXPECT_EQ(mSession.creatureUsed[1][2], &mSession.defaultRoster[6]) << "a computer's controller is not read";
        EXPECT_EQ(MgSession_GetCreatureEntry(&mSession, 3, 0), mSession.creatureUsed[0][3]);
    }
    // The getter takes the game first and the player second, the other way round from
    // creatureUsed. A game or a player out of range gives null.
    EXPECT_EQ(MgSession_GetCreatureEntry(&mSession, 12, 0), nullptr);
    EXPECT_EQ(MgSession_GetCreatureEntry(&mSession, 0, 4), nullptr);
}

// Without cartridge creatures a coin toss between candidates 0 and 1 (the generator's first draw
// belongs to player 0's mini-game 0), which candidate 1 wins only where it may play.
TEST_F(MgCreatureChoice, WithoutCartridgeCreaturesACoinTossDecides) {
    struct Case {
        std::uint32_t seed;
        std::uint8_t allowed;
        int chosen;
    };
    // Seed 0 draws 1013904223 (below half the range), seed 1000 draws 2678429223.
    const Case cases[] = {{0, 1, 0}, {1000, 1, 1}, {1000, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed * 10 + c.allowed);
        gMgCandidateAllowed[0][1] = c.allowed;
        // Seeded right before the assignment, since the first draw decides. The last case draws as
        // high as the second but falls back to candidate 0 because candidate 1 may not play.
        Random_SetSeed(c.seed);
        MgSession_AssignCreatures(&mSession, 0x01);
        EXPECT_EQ(mSession.creatureUsed[0][0], &mSession.players[0].roster[c.chosen]);
    }
}

TEST_F(MgRosters, PollingDropsPlayersWhoseCartridgeWentAndPutsTheMaskBack) {
    ASSERT_EQ(PlugCartridges({0, 1}), 3u);
    // Port 1 is made required first, so that pulling its cartridge would count as fatal if
    // MgSession_InitCartridges left the requirement standing. That call also stops the polling and
    // keeps the old mask aside in savedPollMask.
    Cartlink_RequirePort(1);
    MgSession_InitCartridges(&mSession);
    EXPECT_EQ(mSession.savedPollMask, 3);
    EXPECT_EQ(Cartlink_GetPollMask(), 0);
    EXPECT_EQ(Cartlink_GetRequiredMask(), 0);

    for (int p = 0; p < 2; ++p) {
        mSession.players[p].flags = MG_PLAYER_FROM_CARTRIDGE | MG_PLAYER_CARTRIDGE_READ;
        mSession.players[p].roster[4].slot = 6;
    }
    Pull(1);
    MgSession_PollCartridges(&mSession);
    EXPECT_EQ(Cartlink_GetPollMask(), 1) << "put back, less the cartridge that went";
    EXPECT_EQ(mSession.players[0].roster[4].slot, 6);
    EXPECT_EQ(mSession.players[1].flags, MG_PLAYER_CARTRIDGE_READ);
    EXPECT_EQ(mSession.players[1].roster[4].slot, 0);
    EXPECT_EQ(mSession.players[1].roster[4].mon.species, DefaultSpecies(4));

    // A player without a cartridge answers its own number.
    EXPECT_EQ(MgSession_VerifyPlayer(&mSession, 1), 1);
    // The answer tells about a cartridge when the player has the cartridge flag: 1 for still
    // there, 0 for gone, with the player dropped on the spot. The 2 here is merely the player's
    // number.
    EXPECT_EQ(MgSession_VerifyPlayer(&mSession, 2), 2);
    EXPECT_EQ(MgSession_VerifyPlayer(&mSession, 0), 1);
    EXPECT_EQ(mSession.players[0].roster[4].slot, 6);
    Pull(0);
    EXPECT_EQ(MgSession_VerifyPlayer(&mSession, 0), 0);
    EXPECT_EQ(mSession.players[0].roster[4].slot, 0);
    EXPECT_EQ(mSession.players[0].flags & MG_PLAYER_FROM_CARTRIDGE, 0u);
    EXPECT_EQ(Fatals(), (std::vector<std::pair<int, int>>{})) << "no port was required";
}

TEST_F(MgRosters, ARecheckReloadsThePlayersCartridgeAndStopsThePollingAgain) {
    HandheldSave save(HandheldGeneration::First);
    save.Seal();
    Plug(2, save);
    ASSERT_EQ(Scan(), 4u);
    MgSession_InitCartridges(&mSession);
    // The readable pass comes first because the other one changes the save for good.
    for (const bool readable : {true, false}) {
        SCOPED_TRACE(readable);
        mSession.players[2].flags = MG_PLAYER_FROM_CARTRIDGE | MG_PLAYER_CARTRIDGE_READ;
        mSession.players[2].roster[0].slot = 1;
        Heap_Free(gCartlinkSlots[2].mainData);
        // The handheld saved in between: the save no longer is the one the scan saw.
        if (!readable) {
            // The change is sealed before the copy, since PokeRam takes the bytes as they are at
            // that moment.
            save.Main(200) ^= 0x0F;
            save.Seal();
            PokeRam(2, save.MainAddress(), {save.Bytes().begin() + save.MainAddress(),
                                            save.Bytes().begin() + save.MainAddress() + save.MainSize()});
        }
        MgSession_RecheckPlayer(&mSession, 2);
        EXPECT_EQ(mSession.players[2].roster[0].slot, readable ? 1 : 0);
        // The masks end as MgSession_InitCartridges left them, polling stopped and 4 kept aside,
        // whether or not the save was accepted.
        EXPECT_EQ(Cartlink_GetPollMask(), 0);
        EXPECT_EQ(mSession.savedPollMask, 4);
    }
}

} // namespace
} // namespace KorvaneTest
