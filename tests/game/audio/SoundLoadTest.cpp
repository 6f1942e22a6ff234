/*
 * Checks how sequences, fonts and sample banks travel from the ROM image into the sound caches. A
 * load resolves an alias, looks for a copy already in memory, takes a block from the store its
 * policy names, copies the bytes by DMA and sets the load status. Higher calls build on that: a
 * font brings its banks, and a sequence start brings its fonts and sets up a player. Tests
 * describe the tables in the fixture's data before Start(), then compare bytes with the builder's
 * pattern or count the DMA pieces a hook records.
 */
#include "SoundFixture.h"

#include "support/SoundDmaRecorder.h"

#include "game/audio/AudioDma.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundHeap.h"
#include "game/audio/SoundLoad.h"

#include "port/runtime/MessageQueues.h"
#include "port/runtime/RomImage.h"
#include "port/runtime/SaveDevices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

using SoundLoadTest = SoundFixture;

// Compares a copy with the pattern the data builder gives for that table, id and offset. Bytes
// past size are not looked at, and a size of 0 passes.
bool HoldsEntryBytes(const void* copy, int tableType, int id, std::uint32_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(copy);
    for (std::uint32_t i = 0; i < size; ++i) {
        if (bytes[i] != SoundDataBuilder::DataByte(tableType, id, i)) {
            return false;
        }
    }
    return true;
}

// Each row becomes the sequence whose id is its index, so the rows load in order into the same
// cache. Both policies that allow either store end in the persistent one while it has room.
TEST_F(SoundLoadTest, SyncLoadCopiesIntoThePartItsPolicyNames) {
    struct Case {
        std::uint8_t policy;
        std::uint8_t status;
        const char* where;
    };
    const Case cases[] = {{SOUND_POLICY_PERMANENT, SOUND_LOAD_PERMANENT, "permanent"},
                          {SOUND_POLICY_PERSISTENT, SOUND_LOAD_DONE, "persistent"},
                          {SOUND_POLICY_TEMPORARY, SOUND_LOAD_DONE, "temporary"},
                          {SOUND_POLICY_EITHER, SOUND_LOAD_DONE, "persistent"},
                          {SOUND_POLICY_EITHER_NOT_FOR_FONTS, SOUND_LOAD_DONE, "persistent"}};
    data.sequences.clear();
    for (const Case& c : cases) {
        data.sequences.push_back(SoundEntry{});
        data.sequences.back().size = 0x118;
        data.sequences.back().policy = c.policy;
    }
    Start();
    const SoundCache& cache = gSoundDriver.sequenceCache;
    for (int id = 0; id < 5; ++id) {
        const Case& c = cases[id];
        SCOPED_TRACE(c.where);
        // Starting at -1 proves that the call writes the flag both times: 1 for a copy made, 0 for
        // a copy found.
        std::int32_t didLoad = -1;
        void* copy = SoundLoad_SyncLoad(SOUND_TABLE_SEQUENCES, id, &didLoad);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(didLoad, 1);
        EXPECT_TRUE(HoldsEntryBytes(copy, SOUND_TABLE_SEQUENCES, id, 0x118));
        EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SEQUENCES, id), c.status);
        const std::string where = c.where;
        if (where == "permanent") {
            EXPECT_EQ(SoundHeap_FindPermanent(SOUND_TABLE_SEQUENCES, id), copy);
        } else if (where == "persistent") {
            // The load just made is the newest persistent entry, hence count - 1. Its 0x118 bytes
            // occupy 0x120 in the pool.
            EXPECT_EQ(cache.persistent.entries[cache.persistent.count - 1].id, id);
            EXPECT_EQ(cache.persistent.entries[cache.persistent.count - 1].size, 0x120) << "rounded up to 16";
        } else {
            // One row uses the temporary policy, so its copy is the cache's first and goes to side
            // 0.
            EXPECT_EQ(cache.temporary.entries[0].address, copy);
        }
        EXPECT_EQ(SoundLoad_SyncLoad(SOUND_TABLE_SEQUENCES, id, &didLoad), copy);
        EXPECT_EQ(didLoad, 0) << "found, not copied again";
    }
}

TEST_F(SoundLoadTest, LoadsThatCannotBeHadChangeNothing) {
    data.sequences.assign(3, SoundEntry{});
    data.sequences[0].medium = SOUND_MEDIUM_UNSERVED;
    data.sequences[1].medium = SOUND_MEDIUM_RUNTIME;
    data.sequences[2].size = 0x100000; // larger than every cache
    data.sequences[2].policy = SOUND_POLICY_EITHER;
    Start();
    const SoundCache& cache = gSoundDriver.sequenceCache;

    // A device this driver does not serve: a block, nothing copied.
    std::int32_t didLoad = 0;
    auto* unserved = static_cast<std::uint8_t*>(SoundLoad_SyncLoad(SOUND_TABLE_SEQUENCES, 0, &didLoad));
    ASSERT_NE(unserved, nullptr);
    // An unserved medium still counts as a load: the block is taken, the flag is 1 and the status
    // becomes done, though no data arrived.
    EXPECT_EQ(didLoad, 1);
    EXPECT_EQ(unserved[0], 0);
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SEQUENCES, 0), SOUND_LOAD_DONE);

    // Data the game supplies is never loaded, and no block is taken for it.
    EXPECT_EQ(SoundLoad_SyncLoadPtr(SOUND_TABLE_SEQUENCES, 1), nullptr);
    // Sequence 0 holds side 0, so a block taken for sequence 1 would have shown up on side 1.
    EXPECT_EQ(cache.temporary.entries[1].id, -1);
    EXPECT_EQ(SoundLoad_FindLoaded(SOUND_TABLE_SEQUENCES, 1), nullptr);

    EXPECT_EQ(SoundLoad_SyncLoadPtr(SOUND_TABLE_SEQUENCES, 2), nullptr);
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SEQUENCES, 2), SOUND_LOAD_NONE);
    // The oversized sequence may use either store, and neither may keep an entry or a status for
    // it after the refusal.
    EXPECT_EQ(cache.persistent.count, 0u);
    EXPECT_EQ(SoundLoad_SyncLoadPtr(SOUND_TABLE_SEQUENCES, 9), nullptr) << "outside the table";
}

// The policy comes from the alias while bytes, id and status belong to the target. Filing the copy
// under the target's id is what lets a later load of sequence 0 find it instead of copying again.
TEST_F(SoundLoadTest, AnAliasLoadsItsTargetWithItsOwnPolicyAndMedium) {
    data.sequences.assign(2, SoundEntry{});
    data.sequences[0].size = 0x80;
    data.sequences[1] = SoundEntry::Alias(0, SOUND_POLICY_PERMANENT);
    Start();
    void* copy = SoundLoad_SyncLoadPtr(SOUND_TABLE_SEQUENCES, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(HoldsEntryBytes(copy, SOUND_TABLE_SEQUENCES, 0, 0x80));
    EXPECT_EQ(SoundHeap_FindPermanent(SOUND_TABLE_SEQUENCES, 0), copy) << "the alias's policy: permanent";
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SEQUENCES, 0), SOUND_LOAD_PERMANENT);
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SEQUENCES, 1), SOUND_LOAD_NONE);
    EXPECT_EQ(SoundLoad_SyncLoadPtr(SOUND_TABLE_SEQUENCES, 0), copy);
}

TEST_F(SoundLoadTest, AFontLoadsItsBanksUnlessTheirPolicySaysNot) {
    // The last two arguments are the font's sample banks: font 0 uses banks 0 and 1, font 1 uses
    // bank 2, and 0xFF stands for no bank.
    data.fonts = {SoundEntry::Font(0x100, SOUND_POLICY_TEMPORARY, 0, 1), SoundEntry::Font(0x100, 1, 2, 0xFF)};
    data.banks.assign(3, SoundEntry{});
    data.banks[1].policy = SOUND_POLICY_EITHER_NOT_FOR_FONTS;
    Start();
    void* font = SoundLoad_SyncLoadFont(0);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(HoldsEntryBytes(font, SOUND_TABLE_FONTS, 0, 0x100));
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_FONTS, 0), SOUND_LOAD_DONE);
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SAMPLE_BANKS, 0), SOUND_LOAD_DONE);
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SAMPLE_BANKS, 1), SOUND_LOAD_NONE)
        << "policy 4: left in the image";

    std::int32_t medium = -1;
    // The returned number is a memory address or a ROM address, and only the medium tells which.
    // Bank 0 was loaded with the font, so it gives a pointer; bank 1 gives its place in the image.
    const uintptr_t bank0 = SoundLoad_GetSampleBank(0, &medium, 0);
    EXPECT_EQ(medium, SOUND_MEDIUM_MEMORY);
    EXPECT_EQ(bank0, reinterpret_cast<uintptr_t>(SoundLoad_FindLoaded(SOUND_TABLE_SAMPLE_BANKS, 0)));
    EXPECT_TRUE(HoldsEntryBytes(reinterpret_cast<void*>(bank0), SOUND_TABLE_SAMPLE_BANKS, 0, 0x100));
    EXPECT_EQ(SoundLoad_GetSampleBank(1, &medium, 0), data.RomAddressOf(SOUND_TABLE_SAMPLE_BANKS, 1));
    EXPECT_EQ(medium, SOUND_MEDIUM_CARTRIDGE);
    EXPECT_EQ(SoundLoad_FindSampleBank(2, &medium), data.RomAddressOf(SOUND_TABLE_SAMPLE_BANKS, 2));
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SAMPLE_BANKS, 2), SOUND_LOAD_NONE) << "a search loads nothing";
    EXPECT_EQ(SoundLoad_GetSampleBank(2, &medium, 1), data.RomAddressOf(SOUND_TABLE_SAMPLE_BANKS, 2));

    // The refusal has to come before the banks are handled: bank 2 belongs to font 1 and is still
    // not loaded afterwards.
    SoundLoad_SetFontStatus(1, SOUND_LOAD_IN_PROGRESS);
    EXPECT_EQ(SoundLoad_SyncLoadFont(1), nullptr) << "a font being loaded is not loaded twice";
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_SAMPLE_BANKS, 2), SOUND_LOAD_NONE);
}

// Starting a sequence loads all its fonts, then the sequence, and points the script at the first
// byte of the copy. If the sequence is still loading or the driver is stopping, the player stays
// disabled.
TEST_F(SoundLoadTest, StartingASequenceLoadsItsFontsAndEnablesThePlayer) {
    data.sequences.assign(3, SoundEntry{});
    data.fonts.assign(4, SoundEntry::Font(0x80, SOUND_POLICY_PERSISTENT));
    // Sequence 0 lists fonts 1 and 3, and 3 stands for 2. So fonts 1 and 2 are loaded, and the
    // player must hold 2, the id under which the font is stored.
    data.fonts[3] = SoundEntry::Alias(2, SOUND_POLICY_PERSISTENT);
    data.seqFonts = {{1, 3}, {}, {1}};
    Start();
    SoundLoad_StartSeqPlayerSkipping(2, 0, 5);
    const SeqPlayer* player = SoundDriver_Player(2);
    EXPECT_TRUE(player->flags & SEQ_PLAYER_ENABLED);
    EXPECT_EQ(player->seqId, 0);
    EXPECT_EQ(player->defaultFontId, 2) << "the real id of the list's last font";
    EXPECT_EQ(player->playerIndex, 2);
    EXPECT_EQ(player->skipTicks, 5);
    EXPECT_EQ(player->seqData, SoundLoad_FindLoaded(SOUND_TABLE_SEQUENCES, 0));
    EXPECT_EQ(player->scriptState.pc, player->seqData);
    EXPECT_TRUE(HoldsEntryBytes(player->seqData, SOUND_TABLE_SEQUENCES, 0, 0x100));
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_FONTS, 1), SOUND_LOAD_DONE);
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_FONTS, 2), SOUND_LOAD_DONE);

    SoundLoad_StartSeqPlayer(5, 1);
    EXPECT_EQ(SoundDriver_Player(5)->defaultFontId, SOUND_NO_ID) << "an empty font list";
    EXPECT_EQ(SoundDriver_Player(5)->skipTicks, 0);

    SoundLoad_SetSequenceStatus(2, SOUND_LOAD_IN_PROGRESS);
    SoundLoad_StartSeqPlayer(4, 2);
    EXPECT_FALSE(SoundDriver_Player(4)->flags & SEQ_PLAYER_ENABLED) << "its sequence is still loading";

    gSoundDriver.stopCounter = 1;
    SoundLoad_StartSeqPlayer(3, 0);
    EXPECT_FALSE(SoundDriver_Player(3)->flags & SEQ_PLAYER_ENABLED) << "the driver is stopping";
    SoundLoad_StartSeqPlayer(9, 0); // no such player
}

// Three pieces are expected because each entry is small enough for one DMA. The order matters:
// both fonts come first, in list order, and the sequence last.
TEST_F(SoundLoadTest, SeqPartsLoadFontsBeforeTheSequenceAndPostTheMessage) {
    data.sequences.assign(1, SoundEntry{});
    data.fonts.assign(2, SoundEntry::Font(0x40, SOUND_POLICY_TEMPORARY));
    data.seqFonts = {{0, 1}};
    Start();
    MessageQueue queue;
    std::uint64_t cells[4];
    port_osCreateMesgQueue(&queue, cells, 4);
    // Clearing here makes the counts below cover the calls of this test alone.
    RecordedDmaPieces().clear();
    SoundDma_SetHook(RecordingDmaHook);

    SoundLoad_SyncLoadSeqParts(0, 3, 0, &queue);
    ASSERT_EQ(RecordedDmaPieces().size(), 3u);
    EXPECT_EQ(RecordedDmaPieces()[0].device, data.RomAddressOf(SOUND_TABLE_FONTS, 0));
    EXPECT_EQ(RecordedDmaPieces()[1].device, data.RomAddressOf(SOUND_TABLE_FONTS, 1));
    EXPECT_EQ(RecordedDmaPieces()[2].device, data.RomAddressOf(SOUND_TABLE_SEQUENCES, 0));
    EXPECT_EQ(Port_RecvMesg64(&queue, nullptr, 0), -1) << "message 0 posts nothing";

    SoundLoad_SyncLoadSeqParts(0, 1, 7, &queue);
    EXPECT_EQ(RecordedDmaPieces().size(), 3u) << "loaded already";
    std::uint64_t message = 0;
    EXPECT_EQ(Port_RecvMesg64(&queue, &message, 0), 0);
    // The message travels in the top byte of a 32-bit value, so 7 arrives as 0x07000000. It is
    // posted even though nothing had to be copied.
    EXPECT_EQ(message, 7u << 24);
}

// The third argument picks the field: 0 sets the ROM address and 1 the size. Entries on other
// media ignore both, so their data can't be moved by mistake.
TEST_F(SoundLoadTest, OnlyRuntimeEntriesCanBeRepointed) {
    data.sequences.assign(2, SoundEntry{});
    data.sequences[1].medium = SOUND_MEDIUM_RUNTIME;
    Start();
    const std::uint32_t before = SoundLoad_GetEntry(SOUND_TABLE_SEQUENCES, 0)->romAddress;
    SoundLoad_SetTableEntry(SOUND_TABLE_SEQUENCES, 0, 0, 0x1234);
    SoundLoad_SetTableEntry(SOUND_TABLE_SEQUENCES, 0, 1, 0x10);
    EXPECT_EQ(SoundLoad_GetEntry(SOUND_TABLE_SEQUENCES, 0)->romAddress, before);
    EXPECT_EQ(SoundLoad_GetEntry(SOUND_TABLE_SEQUENCES, 0)->size, 0x100u);
    SoundLoad_SetTableEntry(SOUND_TABLE_SEQUENCES, 1, 0, 0x1234);
    SoundLoad_SetTableEntry(SOUND_TABLE_SEQUENCES, 1, 1, 0x10);
    EXPECT_EQ(SoundLoad_GetEntry(SOUND_TABLE_SEQUENCES, 1)->romAddress, 0x1234u);
    EXPECT_EQ(SoundLoad_GetEntry(SOUND_TABLE_SEQUENCES, 1)->size, 0x10u);
    SoundLoad_SetTableEntry(SOUND_TABLE_SEQUENCES, 2, 0, 0x1234); // outside the table
}

// One font sits in each store. Discarding clears the temporary and persistent entries with their
// statuses and leaves the permanent font findable.
TEST_F(SoundLoadTest, DiscardingASequencesFontsKeepsPermanentOnes) {
    data.sequences.assign(1, SoundEntry{});
    data.fonts = {SoundEntry::Font(0x40, SOUND_POLICY_TEMPORARY),
                  SoundEntry::Font(0x40, SOUND_POLICY_PERSISTENT),
                  SoundEntry::Font(0x40, SOUND_POLICY_PERMANENT)};
    data.seqFonts = {{0, 1, 2}};
    Start();
    std::int32_t last = -1;
    ASSERT_NE(SoundLoad_SyncLoadSeqFonts(0, &last), nullptr);
    EXPECT_EQ(last, 2);
    const SoundCache& cache = gSoundDriver.fontCache;
    // A pool gives memory back only from its end, so clearing an entry by id leaves the cursor
    // where it was.
    const std::uint8_t* cursor = cache.persistent.pool.cursor;
    SoundLoad_DiscardSeqFonts(0);
    EXPECT_EQ(cache.temporary.entries[0].id, -1);
    EXPECT_EQ(cache.persistent.entries[0].id, -1);
    EXPECT_EQ(cache.persistent.pool.cursor, cursor) << "the memory stays taken";
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_FONTS, 0), SOUND_LOAD_NONE);
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_FONTS, 1), SOUND_LOAD_NONE);
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_FONTS, 2), SOUND_LOAD_PERMANENT);
    EXPECT_NE(SoundLoad_FindLoaded(SOUND_TABLE_FONTS, 2), nullptr);

    ASSERT_NE(SoundLoad_SyncLoadFont(0), nullptr);
    // Unlike the discard above, a drop removes the entry alone. The font can no longer be found
    // although its status still says done.
    SoundLoad_DropFont(0);
    EXPECT_EQ(SoundLoad_FindLoaded(SOUND_TABLE_FONTS, 0), nullptr);
    EXPECT_EQ(SoundLoad_GetStatus(SOUND_TABLE_FONTS, 0), SOUND_LOAD_DONE) << "a drop keeps the status";
}

// The language code hands over fonts 5, 6 and 8 of another region's image; those in memory are
// copied again from there.
TEST_F(SoundLoadTest, AnnouncerSwitchReloadsTheVoiceFontsInMemory) {
    data.fonts.assign(9, SoundEntry::Font(0x100, SOUND_POLICY_PERSISTENT));
    data.banks.assign(9, SoundEntry{});
    Start();
    void* font5 = SoundLoad_SyncLoadFont(5);
    void* font6 = SoundLoad_SyncLoadFont(6);
    ASSERT_NE(font5, nullptr);
    ASSERT_NE(font6, nullptr);
    // This is the first byte after font 6's block of 0x100. It is kept so that a copy of the
    // larger new font running over the end would be noticed.
    const std::uint8_t after6 = static_cast<std::uint8_t*>(font6)[0x100];

    // The other region's fonts at the end of the image: font 5 smaller, font 6 larger than its block.
    std::vector<std::uint8_t> rom = data.Rom();
    const auto region = static_cast<std::uint32_t>(rom.size());
    // The added 0x1000 bytes hold 0xC5 in the first half and 0xC6 in the second. The new font 5
    // lies in the first and fonts 6 and 8 in the second, so each byte shows where it came from.
    rom.resize(rom.size() + 0x1000, 0xC5);
    std::fill(rom.begin() + region + 0x800, rom.end(), 0xC6);
    Port::SetRomImageForTests(rom);

    int calls = 0;
    // The callback fills four arrays of three, one slot each for 5, 6 and 8. Returning 0 means no
    // answer yet, and then neither tables nor memory may change; the second call delivers.
    App().takeSwitch = [&](std::uint32_t* fontAddress, std::uint32_t* fontSize, std::uint32_t* bankAddress,
                           std::uint32_t* bankSize) {
        if (calls++ == 0) {
            return 0; // the language code is busy
        }
        const std::uint32_t fonts[3] = {region, region + 0x800, region + 0xC00};
        const std::uint32_t sizes[3] = {0x80, 0x200, 0x100};
        for (int i = 0; i < 3; ++i) {
            fontAddress[i] = fonts[i];
            fontSize[i] = sizes[i];
            bankAddress[i] = 0x300000 + 0x1000 * i;
            bankSize[i] = 0x400 + i;
        }
        return 1;
    };
    RecordedDmaPieces().clear();
    SoundDma_SetHook(RecordingDmaHook);
    SoundLoad_SwitchAnnouncerFonts(0);
    EXPECT_TRUE(RecordedDmaPieces().empty());
    EXPECT_EQ(SoundLoad_GetEntry(SOUND_TABLE_FONTS, 5)->romAddress, data.RomAddressOf(SOUND_TABLE_FONTS, 5));

    SoundLoad_SwitchAnnouncerFonts(0);
    EXPECT_EQ(SoundLoad_GetEntry(SOUND_TABLE_FONTS, 5)->romAddress, region);
    EXPECT_EQ(SoundLoad_GetEntry(SOUND_TABLE_FONTS, 6)->size, 0x100u) << "font sizes stay";
    EXPECT_EQ(SoundLoad_GetEntry(SOUND_TABLE_FONTS, 8)->romAddress, region + 0xC00);
    // Slot 1 is bank 6 and slot 2 is bank 8, which gives 0x300000 + 0x1000 and 0x400 + 2. Banks
    // take the new size as well as the address, unlike fonts; bank 4 is not in the set.
    EXPECT_EQ(SoundLoad_GetEntry(SOUND_TABLE_SAMPLE_BANKS, 6)->romAddress, 0x301000u);
    EXPECT_EQ(SoundLoad_GetEntry(SOUND_TABLE_SAMPLE_BANKS, 8)->size, 0x402u);
    EXPECT_EQ(SoundLoad_GetEntry(SOUND_TABLE_SAMPLE_BANKS, 4)->size, 0x100u);

    const auto* bytes5 = static_cast<const std::uint8_t*>(font5);
    const auto* bytes6 = static_cast<const std::uint8_t*>(font6);
    // The copy length is the smaller of the new size and the block. Font 5 gets 0x80 bytes and
    // keeps its old second half; font 6 gets 0x100 of the 0x200 offered.
    EXPECT_EQ(bytes5[0], 0xC5);
    EXPECT_EQ(bytes5[0x7F], 0xC5);
    EXPECT_EQ(bytes5[0x80], SoundDataBuilder::DataByte(SOUND_TABLE_FONTS, 5, 0x80)) << "the rest stays";
    EXPECT_EQ(bytes6[0xFF], 0xC6);
    EXPECT_EQ(bytes6[0x100], after6) << "never past the font's block";
    // Font 8 has its table entry changed but no copy made, so a later load would read from the new
    // place.
    ASSERT_EQ(RecordedDmaPieces().size(), 2u) << "font 8 is not in memory";
    EXPECT_EQ(RecordedDmaPieces()[1].size, 0x100u);
}

// A transfer is rounded up to 16 bytes and cut into pieces of at most 1024. Waiting for a piece
// that was never started would not end, so the rows that start nothing also prove that the call
// returns.
TEST_F(SoundLoadTest, SyncDmaCopiesInPiecesAndWaitsOnlyForStartedOnes) {
    data.banks.assign(1, SoundEntry{});
    data.banks[0].size = 0x1000;
    Start();
    const std::uint32_t rom = data.RomAddressOf(SOUND_TABLE_SAMPLE_BANKS, 0);
    alignas(16) static std::uint8_t ram[0x1000];
    SoundDma_SetHook(RecordingDmaHook);
    struct Case {
        std::int32_t medium;
        std::int32_t stopCounter;
        std::vector<std::uint64_t> pieces;
    };
    const Case cases[] = {
        {SOUND_MEDIUM_CARTRIDGE, 0, {1024, 1024, 464}}, // 2500 rounded up to 2512
        {SOUND_MEDIUM_CARTRIDGE, 16, {1024, 1024, 464}},
        {SOUND_MEDIUM_CARTRIDGE, 17, {}}, // stopping: nothing starts, nothing is waited for
        {SOUND_MEDIUM_SECOND, 0, {}},     // no handle on the host
        {SOUND_MEDIUM_UNSERVED, 0, {}},
    };
    for (const Case& c : cases) {
        RecordedDmaPieces().clear();
        // The buffer is static and keeps the bytes of the row before, which would hide a row that
        // copies nothing.
        std::memset(ram, 0, sizeof ram);
        gSoundDriver.stopCounter = c.stopCounter;
        SoundLoad_DmaSync(rom, ram, 2500, c.medium);
        std::vector<std::uint64_t> sizes;
        for (const DmaPiece& p : RecordedDmaPieces()) {
            sizes.push_back(p.size);
            EXPECT_EQ(p.priority, 1);
            EXPECT_EQ(p.handleType, PORT_PI_TYPE_ROM) << "the kind never goes into the type";
            EXPECT_EQ(p.transferKind, 2u);
        }
        EXPECT_EQ(sizes, c.pieces) << c.medium << " " << c.stopCounter;
        if (!c.pieces.empty()) {
            // The third piece starts after two full ones, 2048 bytes on. Bytes 2500 to 2511 are
            // copied because of the rounding, and byte 2512 must stay untouched.
            EXPECT_EQ(RecordedDmaPieces()[2].device, rom + 2048);
            EXPECT_TRUE(HoldsEntryBytes(ram, SOUND_TABLE_SAMPLE_BANKS, 0, 2512));
            EXPECT_EQ(ram[2512], 0);
        } else {
            EXPECT_EQ(ram[0], 0);
        }
    }
}

} // namespace
} // namespace KorvaneTest
