// The rosters written back: each creature to its party or box place, the cartridge stored behind the
// library's dialog, a cartridge given up ending the store with one line; the series tally and the
// music fade-out at a mini-game's end.

#include "MgLibraryFixture.h"

#include "game/audio/SeqPlayer.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Heap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

using MgSaving = MgLibraryTest;

// Slots count from 1: a slot of 3 is written to place 2, as the expected writes below show. The
// tally test needs just the species and passes 0 for both.
MgRosterEntry Stored(std::uint8_t species, int box, int slot) {
    MgRosterEntry entry{};
    entry.mon = Creature(species);
    entry.box = static_cast<std::uint8_t>(box);
    entry.slot = static_cast<std::uint8_t>(slot);
    return entry;
}

TEST_F(MgSaving, AnEntryGoesBackToItsPartyOrBoxPlace) {
    Edition(2, 5);
    Party(2, {Creature(1), Creature(2), Creature(3)});
    Box(2, 4, {Creature(4), Creature(5)});
    const MgRosterEntry party = Stored(110, MG_BOX_PARTY, 3);
    const MgRosterEntry box = Stored(111, 4, 1);
    // The box holds two creatures, so slot 3 is the first place past them; it is written all the
    // same, as place 2.
    const MgRosterEntry boxEnd = Stored(112, 4, 3);
    MgSession_StoreEntry(2, &party);
    MgSession_StoreEntry(2, &box);
    MgSession_StoreEntry(2, &boxEnd);
    MgSession_StoreEntry(4, &box);
    EXPECT_EQ(TakeStreamWrites(),
              (std::vector<StreamWrite>{{0x20, 2, 0, 2, 110}, {0x21, 2, 4, 0, 111}, {0x21, 2, 4, 2, 112}}));
}

TEST_F(MgSaving, ARosterIsWrittenBackBehindTheDialog) {
    PlugCartridge(1, true);
    MgSession_InitSaveBox();
    Party(1, {Creature(1), Creature(2)});
    Box(1, 5, {Creature(3)});
    MgPlayer& p = mSession.players[1];
    p.flags = MG_PLAYER_FROM_CARTRIDGE | MG_PLAYER_CARTRIDGE_READ;
    // Reset entries have no place to go back to, so of the whole roster just the two given one
    // below are written, and they are expected in roster order.
    for (int k = 0; k < MG_ROSTER_ENTRIES; ++k) {
        MgSession_ResetEntry(&p.roster[k], k);
    }
    p.roster[0] = Stored(DefaultSpecies(0), MG_BOX_PARTY, 2);
    p.roster[3] = Stored(DefaultSpecies(3), 5, 1);
    const std::vector<StreamWrite> frame = {{0x20, 1, 0, 1, DefaultSpecies(0)}, {0x21, 1, 5, 0, DefaultSpecies(3)}};
    // While the dialog leads in, each call writes the roster to the stream again but nothing to
    // the cartridge, and returns 0. The call after these stores it and returns 1.
    for (int call = 1; call <= CARTLINK_SAVE_BOX_LEAD_IN; ++call) {
        EXPECT_EQ(MgSession_StoreRoster(&mSession, 1), 0);
        EXPECT_EQ(TakeStreamWrites(), frame);
        EXPECT_EQ(TakeWrites(1), 0);
    }
    std::vector<QueuedCmd> sounds;
    int done = 0;
    sounds = Sounds([&] { done = MgSession_StoreRoster(&mSession, 1); });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(sounds, Cue(17));
    EXPECT_GT(TakeWrites(1), 0);
    EXPECT_EQ(MgSession_GetSaveBoxMessage(), CARTLINK_SAVE_BOX_NO_PROBLEM);

    // A player without a cartridge roster is done at once.
    TakeStreamWrites();
    EXPECT_EQ(MgSession_StoreRoster(&mSession, 0), 1);
    EXPECT_TRUE(TakeStreamWrites().empty());
    EXPECT_EQ(gMgSaveBox.port, 1) << "the dialog was not updated for it";
}

// Nothing loaded to write: every write fails. The third failure ends the store, told once.
TEST_F(MgSaving, ACartridgeThatCannotBeWrittenEndsTheStoreWithOneLine) {
    PlugCartridge(0, false);
    MgSession_InitSaveBox();
    mSession.players[0].flags = MG_PLAYER_FROM_CARTRIDGE;
    const auto frame = [&] { EXPECT_EQ(MgSession_StoreRoster(&mSession, 0), 0); };
    // One call more than the lead-in, so the last of them makes the first attempt and its failure
    // is the message shown.
    for (int call = 0; call <= CARTLINK_SAVE_BOX_LEAD_IN; ++call) {
        frame();
    }
    EXPECT_EQ(MgSession_GetSaveBoxMessage(), CARTLINK_SAVE_BOX_WRITE_FAILED);
    SwapBackTheSame(0, frame);
    frame();
    SwapBackTheSame(0, frame);
    // Capture starts right before the call that gives up. The call after it returns 1 as well but
    // prints nothing, or the line would stand there twice.
    testing::internal::CaptureStderr();
    EXPECT_EQ(MgSession_StoreRoster(&mSession, 0), 1);
    EXPECT_EQ(MgSession_StoreRoster(&mSession, 0), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[minigame] the cartridge in port 0 could not be written\n");
    EXPECT_EQ(gMgSaveBox.shown, 0);

    // Set up again, the dialog tries anew.
    MgSession_InitSaveBox();
    // Setting the dialog up again forgets that the cartridge was given up: the store is unfinished
    // once more and the dialog shows.
    frame();
    EXPECT_EQ(gMgSaveBox.shown, 1);
}

// Cartridges that stay in their ports: each store ends on its own, and each cartridge given up is
// told once.
TEST_F(MgSaving, EachCartridgeGivenUpInItsPortEndsItsStoreWithItsOwnLine) {
    PlugCartridges({0, 1});
    for (const int port : {0, 1}) {
        // Nothing to write: the scan's main data goes.
        Heap_Free(gCartlinkSlots[port].mainData);
    }
    MgSession_InitSaveBox();
    testing::internal::CaptureStderr();
    for (int player = 0; player < 2; ++player) {
        mSession.players[player].flags = MG_PLAYER_FROM_CARTRIDGE;
        int frames = 0;
        // The bound keeps a store that never ends from hanging the test; reaching it fails the
        // check below.
        while (MgSession_StoreRoster(&mSession, player) == 0 && frames < 4 * CARTLINK_SAVE_BOX_STILL_IN_CHECKS) {
            ++frames;
        }
        EXPECT_LT(frames, 4 * CARTLINK_SAVE_BOX_STILL_IN_CHECKS) << player;
        EXPECT_EQ(MgSession_StoreRoster(&mSession, player), 1);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[minigame] the cartridge in port 0 could not be written\n"
                                                      "[minigame] the cartridge in port 1 could not be written\n");
}

TEST_F(MgSaving, EachWinnerCountsAWinForTheRosterPositionOfItsCreature) {
    MgRosterEntry used[MG_PLAYERS] = {Stored(DefaultSpecies(3), 0, 0), Stored(DefaultSpecies(3), 0, 0),
                                      Stored(25, 0, 0), Stored(DefaultSpecies(17), 0, 0)};
    for (int p = 0; p < MG_PLAYERS; ++p) {
        // Index 7 is the one tallied below, and used has to outlive the tallies, as the session
        // holds pointers to it. Players 0 and 1 used the same species, so the leader flag alone
        // decides between their counts.
        mSession.creatureUsed[p][7] = &used[p];
        mSession.entries[p].flags = p == 1 ? 0 : MG_FLAG_LEADER;
    }
    mSession.entries[3].winsByCreature[17] = 255;
    // Puts the species of position 3 at position 9 as well, so the search has a duplicate to stop
    // before.
    gMgDefaultSpecies[9] = DefaultSpecies(3);
    MgSession_TallySeriesWin(&mSession, 7);
    EXPECT_EQ(mSession.entries[0].winsByCreature[3], 1);
    EXPECT_EQ(mSession.entries[0].winsByCreature[9], 0) << "the first position of the species";
    EXPECT_EQ(mSession.entries[1].winsByCreature[3], 0) << "not a winner";
    EXPECT_EQ(mSession.entries[2].winsByCreature[5], 1);
    EXPECT_EQ(mSession.entries[3].winsByCreature[17], 255) << "saturated";

    // Reaches the session through the pointer set above. The tally for 7 then raises entry 2 from
    // 1 to 2, and the one for 12, where no creature was set here, adds nothing.
    used[0].mon.species = 7;
    MgSession_TallySeriesWin(&mSession, 7);
    MgSession_TallySeriesWin(&mSession, 12);
    EXPECT_EQ(mSession.entries[0].winsByCreature[3], 1) << "a species outside the defaults counts nothing";
    EXPECT_EQ(mSession.entries[2].winsByCreature[5], 2);
}

TEST_F(MgSaving, TheMusicFadesUnlessItIsSong72OrTheSeriesHasNoSingleWinner) {
    struct Case {
        std::int32_t mode;
        int winners;
        int song;
        bool fades;
    };
    // In mode 2 the winners decide and the song does not: one winner fades even song 72, while
    // none, two or four keep the music. In the other modes here the song decides alone: 72 plays
    // on, while 5 and no song at all queue the fade.
    const Case cases[] = {
        {2, 1, 72, true}, {2, 2, 5, false}, {2, 0, 5, false}, {2, 4, 5, false},
        {0, 2, 72, false}, {0, 0, 5, true}, {1, 1, 72, false}, {3, 0, 0, true},
    };
    const std::vector<QueuedCmd> fade = Sounds([] { Sound_StopMusic(40); });
    ASSERT_EQ(fade.front(), QueuedCmd::S32(0x83000000u, 120)) << "over 120 frames";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.winners) + " " + std::to_string(c.song));
        mSession.seriesMode = c.mode;
        for (int p = 0; p < MG_PLAYERS; ++p) {
            mSession.entries[p].flags = p < c.winners ? MG_FLAG_LEADER : 0;
        }
        SeqPlayer& music = gSoundDriver.players[0];
        // Song 0 stands for none, made by a player that is not enabled. Otherwise the song is 39
        // below the sequence number: 72 is stored as 111.
        music.flags = c.song != 0 ? SEQ_PLAYER_ENABLED : 0;
        music.seqId = static_cast<std::uint8_t>(c.song + 39);
        ASSERT_EQ(Sound_GetCurrentSong(), c.song);
        EXPECT_EQ(Sounds([&] { MgSound_FadeOutMusic(&mSession); }), c.fades ? fade : std::vector<QueuedCmd>{});
    }
}

} // namespace
} // namespace KorvaneTest
