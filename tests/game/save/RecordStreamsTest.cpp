// Record streams over the save's records and over cartridge areas: opening in each mode, seeking,
// reading and writing as far as the source allows, and closing with or without a seal.

#include "SaveFixture.h"

#include "game/core/Pools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace KorvaneTest {
namespace {

// A cartridge area of the test's own: a list of bytes with a count the test sets, which refuses
// writes from a chosen index on and notes every call.
struct FakeArea {
    // The functions in kFakeAreaOps are lambdas without captures, so they can hold no state and
    // reach the running test's area through this pointer. It must be set before a stream makes a
    // cartridge call.
    static FakeArea* sCurrent;
    std::int32_t capacity = 6;
    // The read and write functions below copy with a literal 4, so a change here must be made
    // there too. The 64 bytes of entries hold sixteen such entries, more than the capacity of 6
    // needs.
    std::int32_t entrySize = 4;
    std::int32_t count = 0;
    // Starts far above any index the tests write, so that nothing is refused on its account until
    // a test lowers it.
    std::int32_t refuseFrom = 1000;
    std::vector<std::uint8_t> entries = std::vector<std::uint8_t>(64);
    // One line per count, read, write or truncate, the numbers in decimal: kind 0x25 appears as
    // 37. Questions for capacity and entry size leave no line.
    std::vector<std::string> calls;
};
FakeArea* FakeArea::sCurrent = nullptr;

std::string Args(std::int32_t kind, std::int32_t port, std::int32_t group) {
    return std::to_string(kind) + " " + std::to_string(port) + " " + std::to_string(group);
}

// The functions are matched to the members by position alone: capacity, entry size, count, read,
// write, truncate.
const RecordStreamCartridge kFakeAreaOps{
    [](int32_t) { return FakeArea::sCurrent->capacity; },
    [](int32_t) { return FakeArea::sCurrent->entrySize; },
    [](int32_t kind, int32_t port, int32_t group) {
        FakeArea::sCurrent->calls.push_back("count " + Args(kind, port, group));
        return FakeArea::sCurrent->count;
    },
    [](int32_t kind, int32_t port, int32_t group, int32_t index, void* out) {
        FakeArea::sCurrent->calls.push_back("read " + Args(kind, port, group) + " " + std::to_string(index));
        if (index >= FakeArea::sCurrent->count) {
            return 0;
        }
        std::memcpy(out, &FakeArea::sCurrent->entries[4 * index], 4);
        return 1;
    },
    [](int32_t kind, int32_t port, int32_t group, int32_t index, const void* in) {
        FakeArea::sCurrent->calls.push_back("write " + Args(kind, port, group) + " " + std::to_string(index));
        // An index equal to the count appends, a higher one would leave a gap and is refused. With
        // a count of 2, index 2 is taken and index 3 is not.
        if (index >= FakeArea::sCurrent->refuseFrom || index > FakeArea::sCurrent->count) {
            return 0;
        }
        std::memcpy(&FakeArea::sCurrent->entries[4 * index], in, 4);
        // Overwriting an entry below the count leaves the count as it is; only an append raises
        // it.
        FakeArea::sCurrent->count = std::max(FakeArea::sCurrent->count, index + 1);
        return 1;
    },
    [](int32_t kind, int32_t port, int32_t group, int32_t n) {
        FakeArea::sCurrent->calls.push_back("truncate " + Args(kind, port, group) + " " + std::to_string(n));
        // Truncating can only shorten the list: an n above the count changes nothing.
        FakeArea::sCurrent->count = std::min(FakeArea::sCurrent->count, n);
    },
};

// Puts the fake cartridge under each test. The constructor sets the area before it installs the
// functions, and the destructor takes the functions out before it clears the pointer, so they are
// not installed while the pointer is null.
class RecordStreams : public LoadedSave {
  protected:
    RecordStreams() {
        FakeArea::sCurrent = &mArea;
        RecordStream_SetCartridgeForTests(&kFakeAreaOps);
    }
    ~RecordStreams() override {
        RecordStream_SetCartridgeForTests(nullptr);
        FakeArea::sCurrent = nullptr;
    }

    // n monsters of species 1 in the record, its count set and the record sealed.
    static void Fill(int kind, int index, int n) {
        for (int i = 0; i < n; ++i) {
            // The experience tells the entries apart when they are read back: entry 0 has 100,
            // entry 4 has 500.
            const MonRecord mon = Mon(1, 100u * static_cast<std::uint32_t>(i + 1), "FILLED");
            // A failed assertion here leaves only Fill; the calling test goes on.
            ASSERT_EQ(Save_WriteEntry(kind, index, i, &mon), 1);
        }
        // Clears the dirty bit the edits left, so that a test sees only what its own stream does
        // to the record.
        Save_SealRecord(kind, index);
    }

    static std::vector<MonRecord> Monsters(int n) {
        std::vector<MonRecord> mons;
        for (int i = 0; i < n; ++i) {
            // Counting from 1000 keeps these apart from the entries of Fill, which stay below that
            // for fewer than ten monsters.
            mons.push_back(Mon(2, 1000u + static_cast<std::uint32_t>(i), "NEW"));
        }
        return mons;
    }

    FakeArea mArea;
};

TEST_F(RecordStreams, OnlySourcesOnPortsZeroToThreeOpen) {
    struct Case {
        int kind, port, index;
    };
    // The first two fail on the port, the next five on the kind and the last two on the index.
    const Case refused[] = {{16, 4, 0},   {16, -1, 0},  {15, 0, 0},  {31, 0, 0},  {0x1F, 0, 0},
                            {0x2E, 0, 0}, {0x40, 0, 0}, {17, 0, -1}, {17, 0, 256}};
    for (const Case& c : refused) {
        EXPECT_EQ(RecordStream_Open(c.kind, c.port, c.index, 0), nullptr)
            << c.kind << " " << c.port << " " << c.index;
    }
    std::vector<void*> taken;
    // Takes blocks until the pool has none left. A stream needs a block of this pool, so opening
    // must then give null.
    while (void* block = Pool_AllocSystem(16)) {
        taken.push_back(block);
    }
    EXPECT_EQ(RecordStream_Open(16, 0, 0, 0), nullptr) << "a full system pool";
    // The blocks go back first, because the stream opened next needs room in the same pool.
    for (void* block : taken) {
        Pool_FreeSystem(block);
    }
    RecordStream* s = RecordStream_Open(16, 3, 0, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(RecordStream_Close(s), 0);
    EXPECT_EQ(RecordStream_Close(nullptr), 0);
}

TEST_F(RecordStreams, EachModeStartsWhereItShould) {
    struct Case {
        int mode;
        int count, position;
        bool modified;
    };
    // With three entries in the record, mode 0 starts at the front, mode 1 empties the record on
    // opening and mode 2 starts behind the last entry.
    const Case cases[] = {{0, 3, 0, false}, {1, 0, 0, true}, {2, 3, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Filled anew for each mode, since mode 1 leaves the record empty.
        Fill(16, 2, 3);
        RecordStream* s = RecordStream_Open(16, 0, 2, c.mode);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->mode, c.mode);
        EXPECT_EQ(s->kind, 16);
        EXPECT_EQ(s->index, 2);
        // Six times 88 is 528, more than the 384 bytes of the whole record, so this is the size of
        // an entry as the stream hands it over and not as the save stores it.
        EXPECT_EQ(s->entrySize, 88);
        EXPECT_EQ(s->capacity, 6);
        EXPECT_EQ(s->count, c.count);
        EXPECT_EQ(s->position, c.position);
        EXPECT_EQ((s->flags & RECORD_STREAM_MODIFIED) != 0, c.modified);
        // Asked before the close: mode 1 has already set the record's own count to 0, not just the
        // stream's.
        EXPECT_EQ(Save_GetEntryCount(16, 2), c.count) << "the record itself";
        // An emptied team closes as an empty team.
        const std::uint8_t* r = Save_GetRecordAddress(16, 2, 0);
        EXPECT_EQ((r[0] & SAVE_RECORD_DIRTY) != 0, c.modified);
        // Mode 1 counts as an edit even when nothing is written afterwards, so its close seals and
        // returns 1.
        EXPECT_EQ(RecordStream_Close(s), c.modified ? 1 : 0);
        EXPECT_EQ(r[0] & SAVE_RECORD_DIRTY, 0u) << "sealed, or never edited";
        EXPECT_EQ(Save_CheckFooter(r, 384), 1);
        EXPECT_EQ(Save_GetEntryCount(16, 2), c.count);
    }
}

TEST_F(RecordStreams, AppendingToABoxOfFiveTakesFifteenOfTwenty) {
    Fill(17, 4, 5);
    RecordStream* s = RecordStream_Open(17, 0, 4, RECORD_STREAM_APPEND);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->position, 5);
    const std::vector<MonRecord> mons = Monsters(20);
    // The five entries present leave 20 - 5 = 15 places; the other five monsters are dropped and
    // only the returned number tells it.
    EXPECT_EQ(RecordStream_Write(mons.data(), 20, s), 15);
    EXPECT_EQ(s->count, 20);
    EXPECT_EQ(s->position, 20);
    EXPECT_EQ(RecordStream_Write(mons.data(), 1, s), 0) << "full";
    EXPECT_EQ(RecordStream_Close(s), 1);
    EXPECT_EQ(Save_CheckFooter(Save_BoxAddress(0, 4), 1240), 1);

    s = RecordStream_Open(17, 0, 4, RECORD_STREAM_READ);
    // Five entries longer than the box and zeroed, so that entry 20 shows whether the read went
    // past the last monster.
    std::vector<MonRecord> back(25);
    EXPECT_EQ(RecordStream_Read(back.data(), 25, s), 20);
    EXPECT_EQ(back[4].experience, 500u);
    EXPECT_EQ(back[5].experience, 1000u) << "the first written";
    // Entry 19 is the fifteenth monster written, 19 - 5 = 14, hence 1000 + 14.
    EXPECT_EQ(back[19].experience, 1014u);
    EXPECT_EQ(back[19].hp, back[19].maxHp);
    EXPECT_EQ(back[20].species, 0);
    RecordStream_Close(s);
}

TEST_F(RecordStreams, ReadingStopsAtTheCountAndSeekingGoesNoFurther) {
    Fill(16, 0, 3);
    RecordStream* s = RecordStream_Open(16, 0, 0, RECORD_STREAM_READ);
    std::vector<MonRecord> out(10);
    EXPECT_EQ(RecordStream_Read(out.data(), 10, s), 3);
    EXPECT_EQ(s->position, 3);
    EXPECT_EQ(RecordStream_Read(out.data(), 10, s), 0);
    EXPECT_EQ(RecordStream_Read(out.data(), -1, s), 0);

    // Each tuple holds the target, the expected answer and the position afterwards. A seek to 3,
    // the count itself, is allowed, as that is where an append begins; a refused seek leaves the
    // position alone.
    for (const auto& [to, ok, at] : {std::tuple{3, 1, 3}, std::tuple{4, 0, 3}, std::tuple{-1, 0, 3},
                                     std::tuple{1, 1, 1}, std::tuple{0, 1, 0}}) {
        EXPECT_EQ(RecordStream_Seek(s, to), ok) << to;
        EXPECT_EQ(s->position, at) << to;
    }
    EXPECT_EQ(RecordStream_Seek(nullptr, 0), 0);
    // The last seek of the loop went to 0, so out[1] is the record's second monster.
    EXPECT_EQ(RecordStream_Read(out.data(), 2, s), 2);
    EXPECT_EQ(out[1].experience, 200u);

    // Writing from a seek overwrites and then appends.
    ASSERT_EQ(RecordStream_Seek(s, 2), 1);
    const std::vector<MonRecord> mons = Monsters(5);
    // The first monster replaces entry 2 and three more are appended, which brings the count from
    // 3 to the capacity of 6; the fifth finds no room.
    EXPECT_EQ(RecordStream_Write(mons.data(), 5, s), 4) << "positions 2..5";
    EXPECT_EQ(s->count, 6);
    EXPECT_EQ(RecordStream_Close(s), 1) << "a read stream that wrote seals";
}

TEST_F(RecordStreams, AReadOnlyCloseSealsNothingAndAVoidCloseParksTheRecord) {
    Fill(16, 1, 2);
    std::uint8_t* r = Save_GetRecordAddress(16, 1, 0);
    // Set by hand so that a seal would show: sealing clears this bit.
    r[0] |= SAVE_RECORD_DIRTY;
    RecordStream* s = RecordStream_Open(16, 0, 1, RECORD_STREAM_READ);
    std::vector<MonRecord> out(2);
    RecordStream_Read(out.data(), 2, s);
    EXPECT_EQ(RecordStream_Close(s), 0);
    EXPECT_EQ(r[0] & SAVE_RECORD_DIRTY, SAVE_RECORD_DIRTY) << "not sealed";

    s = RecordStream_Open(16, 0, 1, RECORD_STREAM_APPEND);
    const std::vector<MonRecord> mons = Monsters(1);
    EXPECT_EQ(RecordStream_Write(mons.data(), 1, s), 1);
    // Returns 1 like a sealing close, but leaves the footer marked with X bytes instead of a valid
    // check. The record passes Save_CheckFooter only after its bank is sealed.
    EXPECT_EQ(RecordStream_CloseVoid(s), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 378), 4), "XXXX");
    Save_SealBank(0);
    EXPECT_EQ(Save_CheckFooter(r, 384), 1) << "until the bank is sealed";
    EXPECT_EQ(Save_GetEntryCount(16, 1), 3);
}

TEST_F(RecordStreams, AForgedCountReadsNoFurtherThanTheRecord) {
    Fill(16, 5, 6);
    // Byte 1 of the record holds the count. The stream must cut the 200 down to the capacity of 6
    // when it opens.
    Save_GetRecordAddress(16, 5, 0)[1] = 200;
    RecordStream* s = RecordStream_Open(16, 0, 5, RECORD_STREAM_APPEND);
    EXPECT_EQ(s->count, 6);
    EXPECT_EQ(s->position, 6);
    // Room for all 200, so that a read trusting the forged count would show in the returned number
    // and not overrun this buffer.
    std::vector<MonRecord> out(200);
    ASSERT_EQ(RecordStream_Seek(s, 0), 1);
    EXPECT_EQ(RecordStream_Read(out.data(), 200, s), 6);
    EXPECT_EQ(RecordStream_Write(out.data(), 200, s), 0);
    RecordStream_Close(s);
}

TEST_F(RecordStreams, ANewListGetsItsHeader) {
    Fill(17, 9, 4);
    RecordStream* s = RecordStream_OpenNew(17, 0, 9, 0, "NEW BOX", 0x0203);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->count, 0);
    EXPECT_EQ(Save_GetRecordValue(17, 9), 0x0203);
    char name[SAVE_RECORD_NAME_SIZE];
    Save_GetRecordName(17, 9, name);
    EXPECT_STREQ(name, "NEW BOX");
    RecordStream_Close(s);
    // Port 4 is refused before the header is touched, so the value set above must still be there.
    EXPECT_EQ(RecordStream_OpenNew(17, 4, 9, 0, "X", 1), nullptr);
    EXPECT_EQ(Save_GetRecordValue(17, 9), 0x0203) << "no stream, no header";
}

TEST_F(RecordStreams, CartridgeAreasGoThroughTheCartridgeAndAreNeverSealed) {
    // Two entries to begin with, so that the count of 0 after the opening comes from the
    // truncation.
    mArea.count = 2;
    RecordStream* s = RecordStream_Open(0x25, 3, 7, RECORD_STREAM_REWRITE);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(mArea.calls, (std::vector<std::string>{"truncate 37 3 7 0", "count 37 3 7"}));
    EXPECT_EQ(s->count, 0);
    EXPECT_EQ(s->capacity, 6);
    EXPECT_EQ(s->entrySize, 4);
    mArea.calls.clear();

    // Lower than the capacity of 6, so it is the cartridge that ends the write and not the
    // stream's own limit.
    mArea.refuseFrom = 2;
    const std::uint8_t in[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(RecordStream_Write(in, 3, s), 2) << "stops at the first refusal";
    EXPECT_EQ(mArea.calls, (std::vector<std::string>{"write 37 3 7 0", "count 37 3 7", "write 37 3 7 1",
                                                     "count 37 3 7", "write 37 3 7 2", "count 37 3 7"}))
        << "the count taken again after every attempt";
    EXPECT_EQ(s->count, 2);
    // The last byte of entry 1, 4 + 3 = 7, which comes from in[7].
    EXPECT_EQ(mArea.entries[7], 8);

    ASSERT_EQ(RecordStream_Seek(s, 0), 1);
    std::uint8_t out[8] = {};
    // Eight entries would need 32 bytes; the count of 2 ends the read after the 8 bytes that out
    // holds.
    EXPECT_EQ(RecordStream_Read(out, 8, s), 2);
    EXPECT_EQ(out[4], 5);
    EXPECT_EQ(RecordStream_Close(s), 0) << "the cartridge keeps its own save";

    // A count beyond the capacity counts as the capacity.
    mArea.count = 300;
    s = RecordStream_Open(0x20, 0, 0, RECORD_STREAM_APPEND);
    EXPECT_EQ(s->count, 6);
    EXPECT_EQ(s->position, 6);
    RecordStream_Close(s);
}

TEST_F(RecordStreams, WithoutLoadedCartridgeDataACartridgeAreaIsEmpty) {
    RecordStream_SetCartridgeForTests(nullptr);
    // The stream still opens; the lack of data shows only in reads and writes that return 0.
    RecordStream* s = RecordStream_Open(0x20, 1, 0, RECORD_STREAM_READ);
    ASSERT_NE(s, nullptr);
    MonRecord party[6];
    EXPECT_EQ(RecordStream_Read(party, 6, s), 0);
    EXPECT_EQ(RecordStream_Write(party, 6, s), 0);
    EXPECT_EQ(RecordStream_Close(s), 0);
}

} // namespace
} // namespace KorvaneTest
