// The exchange's write of both cartridges over the game's Cartlink code and the host's emulated
// Cartlink: the received creatures written through the record streams once, a pulled cartridge
// stopping the write where it failed and the write going on from there once it is back, and the
// party mail of two second-generation parties changing places with their creatures, and an empty
// entry for a party creature given for a box creature, whose mail goes to the other mailbox.

#include "../../cartlink/CartlinkFixture.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/fragments/exchange/Exchange.h"
#include "game/fragments/exchange/ExchangeConfirm.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveEntries.h"

#include "port/runtime/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class ExchangeSaveTest : public CartlinkGameTest {
  protected:
    ExchangeSaveTest() {
        gExchange = ExchangeFlow{};
        gExchange.sidePorts[0] = 0;
        gExchange.sidePorts[1] = 2;
        for (ExchangeSide& s : gExchangeSides)
            s = ExchangeSide{};
        HandheldSave save(HandheldGeneration::Second);
        save.Seal();
        Plug(0, save);
        Plug(2, save);
        Scan();
        mLoaded = Cartlink_LoadPartsScanSpecies(0) == 1 && Cartlink_LoadPartsScanSpecies(2) == 1;
        mConfirm.streamsPending = 1;
        gExchangeConfirm = &mConfirm;
    }
    ~ExchangeSaveTest() override { Exchange_ResetForTests(); }

    // Each side gives its party's only creature.
    static void PartyPicks(std::uint8_t species0, std::uint8_t species1) {
        for (int side = 0; side < 2; ++side) {
            ExchangeBox& party = gExchangeSides[side].boxes[0];
            party.count = 1;
            party.mons[0] = MonRecord{};
            party.mons[0].species = side == 0 ? species0 : species1;
            party.mons[0].moves[0] = 33;
            party.mons[0].hp = 20;
            party.mons[0].level = 10;
            party.mons[0].nickname[0] = 0x50;
            party.mons[0].trainerName[0] = 0x50;
            gExchangeSides[side].arrivedSpecies = party.mons[0].species;
        }
    }
    // Side 0 gives its party's second creature, holding mail; side 1 gives from its first box.
    static void GivePartyMailForABoxCreature() {
        PartyPicks(25, 133);
        gExchangeSides[0].boxes[0].count = 2;
        gExchangeSides[0].boxes[0].mons[1] = gExchangeSides[0].boxes[0].mons[0];
        gExchangeSides[0].boxes[0].mons[1].heldItem = 181;
        gExchangeSides[0].pickedIndex = 1;
        gExchangeSides[1].boxes[1].count = 1;
        gExchangeSides[1].boxes[1].mons[0] = gExchangeSides[1].boxes[0].mons[0];
        gExchangeSides[1].pickedBox = 1;
        Exchange_SwapPicked();
    }
    static std::vector<std::uint8_t> PartySpecies(int port) {
        std::vector<std::uint8_t> species;
        MonRecord mons[6] = {};
        if (RecordStream* in = RecordStream_Open(0x20, port, 0, RECORD_STREAM_READ)) {
            const std::int32_t n = RecordStream_Read(mons, 6, in);
            for (std::int32_t i = 0; i < n; ++i)
                species.push_back(mons[i].species);
            RecordStream_Close(in);
        }
        return species;
    }

    // A side's party mail through the record streams; empty when the stream does not open.
    static void WriteMail(int side, const MailGameForm (&mail)[6]) {
        if (RecordStream* out =
                RecordStream_Open(0x25, gExchange.sidePorts[side], 0, RECORD_STREAM_REWRITE)) {
            RecordStream_Write(mail, 6, out);
            RecordStream_Close(out);
        }
    }
    static std::vector<MailGameForm> ReadMail(int side) {
        std::vector<MailGameForm> back;
        if (RecordStream* in = RecordStream_Open(0x25, gExchange.sidePorts[side], 0, RECORD_STREAM_READ)) {
            back.resize(6);
            RecordStream_Read(back.data(), 6, in);
            RecordStream_Close(in);
        }
        return back;
    }

    // The exchange's set-aside record goes beside this flash file.
    ScopedEnv mFlashFile{"PORT_FLASH_FILE", (mDir / "korvane.flash").string()};
    ExchangeConfirm mConfirm{};
    bool mLoaded = false;
};

TEST_F(ExchangeSaveTest, APulledCartridgeStopsTheWriteWhichGoesOnFromThereWithoutWritingTheStreamsAgain) {
    ASSERT_TRUE(mLoaded);
    PartyPicks(25, 133);
    Exchange_SwapPicked();
    Faults().out[2] = true;
    EXPECT_EQ(Exchange_SaveStep(), 0);
    EXPECT_EQ(mConfirm.streamsPending, 0u);
    EXPECT_EQ(mConfirm.blocksDone, 1) << "side 0's block written, side 1's failed";
    EXPECT_EQ(mConfirm.stored, 1) << "side 0 stored whole before side 1's block";
    // Written to the loaded party in memory once; it is not written again on the retry.
    gExchangeSides[0].boxes[0].mons[0].species = 1;
    // The screen checks the cartridge each frame: it sees it out, then the same one back.
    EXPECT_EQ(Cartlink_StepCheckSame(2), 0);
    Faults().out[2] = false;
    int answer = 0;
    for (int frame = 0; frame < 200 && answer != 2; ++frame)
        answer = Cartlink_StepCheckSame(2);
    ASSERT_EQ(answer, 2);
    EXPECT_EQ(Exchange_SaveStep(), 1);
    EXPECT_EQ(mConfirm.blocksDone, 2);
    EXPECT_EQ(mConfirm.stored, 2);
    for (const int port : {0, 2}) {
        const std::vector<std::uint8_t> file = SaveFile(port);
        EXPECT_TRUE(HandheldSave::ChecksumValid(HandheldGeneration::Second, file,
                                                HandheldSave(HandheldGeneration::Second).MainAddress()))
            << port;
    }
    EXPECT_EQ(PartySpecies(0), std::vector<std::uint8_t>{133});
    EXPECT_EQ(PartySpecies(2), std::vector<std::uint8_t>{25});
}

// A cartridge whose record does not take the received creature's list whole (here a party of
// seven) fails the step before either cartridge is stored: storing the other would leave the
// creature that left it on neither.
TEST_F(ExchangeSaveTest, AListACartridgeDoesNotTakeStoresNeitherCartridge) {
    ASSERT_TRUE(mLoaded);
    PartyPicks(25, 133);
    ExchangeBox& party = gExchangeSides[1].boxes[0];
    for (int i = 1; i < 7; ++i)
        party.mons[i] = party.mons[0];
    party.count = 7;
    const std::vector<std::uint8_t> before0 = SaveFile(0);
    const std::vector<std::uint8_t> before2 = SaveFile(2);
    Exchange_SwapPicked();
    EXPECT_EQ(Exchange_SaveStep(), 0);
    EXPECT_EQ(mConfirm.streamsPending, 1u) << "the lists are written again on the retry";
    EXPECT_EQ(mConfirm.stored, 0);
    EXPECT_TRUE(SaveFile(0) == before0) << "the first cartridge is not stored";
    EXPECT_TRUE(SaveFile(2) == before2);
}

TEST_F(ExchangeSaveTest, MailGoesWithItsCreatureBetweenTwoSecondGenerationParties) {
    ASSERT_TRUE(mLoaded);
    // Side 0's creature holds mail: its entry goes to side 1's picked place and side 1's to side 0's.
    MailGameForm mail[2][6] = {};
    for (int side = 0; side < 2; ++side) {
        mail[side][0].species = static_cast<std::uint8_t>(0x40 + side);
        mail[side][0].authorId = static_cast<std::uint16_t>(700 + side);
        WriteMail(side, mail[side]);
    }
    PartyPicks(25, 133);
    gExchangeSides[0].boxes[0].mons[0].heldItem = 181;
    Exchange_SwapPicked();
    Exchange_SwapPartyMail();
    for (int side = 0; side < 2; ++side) {
        const std::vector<MailGameForm> back = ReadMail(side);
        ASSERT_EQ(back.size(), 6u) << side;
        EXPECT_EQ(back[0].species, 0x40 + (side ^ 1)) << side;
        EXPECT_EQ(back[0].authorId, 700 + (side ^ 1)) << side;
    }
}

TEST_F(ExchangeSaveTest, APartyCreatureGivenForABoxCreatureLeavesAnEmptyMailEntry) {
    ASSERT_TRUE(mLoaded);
    MailGameForm mail[2][6] = {};
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 2; ++i)
            mail[side][i].authorId = static_cast<std::uint16_t>(700 + 10 * side + i);
        WriteMail(side, mail[side]);
    }
    GivePartyMailForABoxCreature();
    Exchange_SwapPartyMail();
    std::uint16_t authors[2][2] = {};
    for (int side = 0; side < 2; ++side) {
        const std::vector<MailGameForm> back = ReadMail(side);
        ASSERT_EQ(back.size(), 6u) << side;
        for (int i = 0; i < 2; ++i)
            authors[side][i] = back[i].authorId;
    }
    EXPECT_EQ(authors[0][0], 700) << "side 0's other party place keeps its mail";
    EXPECT_EQ(authors[0][1], 0) << "the box creature received brings no mail";
    EXPECT_EQ(authors[1][0], 710) << "a side that gave from a box keeps its party mail";
    EXPECT_EQ(authors[1][1], 711);
    // The mail of the party creature that went into side 1's box is in side 1's mailbox.
    std::vector<MailGameForm> mailbox(10);
    RecordStream* in = RecordStream_Open(0x24, gExchange.sidePorts[1], 0, RECORD_STREAM_READ);
    ASSERT_NE(in, nullptr);
    mailbox.resize(static_cast<std::size_t>(std::max(0, RecordStream_Read(mailbox.data(), 10, in))));
    RecordStream_Close(in);
    EXPECT_TRUE(std::any_of(mailbox.begin(), mailbox.end(), [](const MailGameForm& m) {
        return m.authorId == 701;
    })) << "side 0's mail kept with its creature's new cartridge";
}

// A party creature's mail going into a box whose cartridge's mailbox is full goes into the game's
// mailbox: the exchange reads that bank itself, since in the program it finds none of the save's
// banks loaded, and the mail is on disk. Without room to read the bank the mail cannot be kept, and
// the player is told.
TEST_F(ExchangeSaveTest, MailTheReceivingMailboxCannotTakeGoesIntoTheGamesMailboxOrThePlayerIsTold) {
    ASSERT_TRUE(mLoaded);
    constexpr std::uint16_t kAuthor = 701;
    const auto gameMailbox = [] {
        std::vector<std::uint16_t> authors;
        MailGameForm mails[50] = {};
        if (RecordStream* in = RecordStream_Open(0x16, 0, 0, RECORD_STREAM_READ)) {
            const std::int32_t n = RecordStream_Read(mails, 50, in);
            for (std::int32_t i = 0; i < n; ++i)
                authors.push_back(mails[i].authorId);
            RecordStream_Close(in);
        }
        return authors;
    };
    // How often the game's mailbox on disk holds the mail; the save's banks are forgotten after, as
    // the exchange meets them.
    const auto kept = [&] {
        Save_ResetForTests();
        mFlash.Install();
        EXPECT_EQ(Save_EnsureBankLoaded(1), 1);
        const std::vector<std::uint16_t> authors = gameMailbox();
        Save_ResetForTests();
        mFlash.Install();
        return std::count(authors.begin(), authors.end(), kAuthor);
    };
    for (const bool room : {true, false}) {
        SCOPED_TRACE(room ? "room for the bank" : "no room for the bank");
        Port::ResetSaveFileWriterForTests();
        const auto before = kept();
        for (ExchangeSide& side : gExchangeSides)
            side = ExchangeSide{};
        MailGameForm party[6] = {};
        party[1].authorId = kAuthor;
        WriteMail(0, party);
        MailGameForm full[10] = {};
        for (MailGameForm& m : full)
            m.authorId = 1;
        RecordStream* out = RecordStream_Open(0x24, gExchange.sidePorts[1], 0, RECORD_STREAM_REWRITE);
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(RecordStream_Write(full, 10, out), 10);
        RecordStream_Close(out);
        GivePartyMailForABoxCreature();
        void* filler =
            room ? nullptr : Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - 0x4000), 1);
        testing::internal::CaptureStderr();
        Exchange_SwapPartyMail();
        const std::string said = testing::internal::GetCapturedStderr();
        Heap_Free(filler);
        EXPECT_EQ(kept(), before + (room ? 1 : 0)) << said;
        EXPECT_EQ(
            Port::TakeSaveFailure(),
            room ? ""
                 : "The mail of the creature received was not recorded in the game's save: the game's memory "
                   "had no room left to read the save.");
    }
}

} // namespace
} // namespace KorvaneTest
