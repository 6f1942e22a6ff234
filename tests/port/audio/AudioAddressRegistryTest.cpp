/*
 * Checks a process-wide table that maps an address to a pointer and a byte-order flag. Keys are
 * registered one at a time and read back by single or batch lookups, and the tests cover
 * overwriting, null pointers, absent keys, growth and a reader running beside a writer. Entries
 * are filled with marker values before most lookups, so a field that was written can be told from
 * one left alone. The table outlives each test, so the fixture empties it before and after.
 */
#include "port/runtime/AudioAddressRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <iterator>
#include <thread>
#include <vector>

namespace {

class AudioAddressRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { Port_ResetAudioAddressesForTests(); }
    void TearDown() override { Port_ResetAudioAddressesForTests(); }

    // Only the addresses of these elements matter as keys. No test registers mKeys[2], so it can
    // serve as an absent key.
    int mKeys[3] = {};
    char mBuffers[2][8] = {};
};

TEST_F(AudioAddressRegistryTest, RegisteringAgainKeepsOnlyTheSecondPointerAndFlag) {
    Port_RegisterAudioAddress(&mKeys[0], mBuffers[0], 1);
    const uint32_t low = Port_RegisterAudioAddress(&mKeys[0], mBuffers[1], 0);
    // Registering returns the low 32 bits of the pointer: 0x7F0012345678 would give 0x12345678.
    EXPECT_EQ(low, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(mBuffers[1])));

    AudioAddressEntry e{nullptr, -7};
    ASSERT_TRUE(Port_LookupAudioAddress(&mKeys[0], &e));
    EXPECT_EQ(e.pointer, mBuffers[1]);
    EXPECT_EQ(e.bigEndian, 0);
}

TEST_F(AudioAddressRegistryTest, NullPointerFillsTheEntryButAnswersFalseAndAbsentKeysLeaveItAlone) {
    EXPECT_EQ(Port_RegisterAudioAddress(&mKeys[1], nullptr, 1), 0u);

    // False has two meanings that the entry tells apart: a key registered with null overwrites
    // both fields, an absent key changes neither. The starting values differ from the expected
    // ones, so a lookup that wrote nothing would fail here.
    AudioAddressEntry e{mBuffers[0], 0};
    EXPECT_FALSE(Port_LookupAudioAddress(&mKeys[1], &e));
    EXPECT_EQ(e.pointer, nullptr);
    EXPECT_EQ(e.bigEndian, 1);

    AudioAddressEntry untouched{mBuffers[0], 5};
    EXPECT_FALSE(Port_LookupAudioAddress(&mKeys[2], &untouched));
    EXPECT_EQ(untouched.pointer, mBuffers[0]);
    EXPECT_EQ(untouched.bigEndian, 5);
}

// Both keys hold the value 0, so a table that compared contents instead of addresses would mix
// them up.
TEST_F(AudioAddressRegistryTest, KeysAreComparedAsAddresses) {
    Port_RegisterAudioAddress(&mKeys[0], mBuffers[0], 0);
    Port_RegisterAudioAddress(&mKeys[1], mBuffers[1], 1);
    AudioAddressEntry a{}, b{};
    ASSERT_TRUE(Port_LookupAudioAddress(&mKeys[0], &a));
    ASSERT_TRUE(Port_LookupAudioAddress(&mKeys[1], &b));
    EXPECT_EQ(a.pointer, mBuffers[0]);
    EXPECT_EQ(b.pointer, mBuffers[1]);
    EXPECT_EQ(b.bigEndian, 1);
}

TEST_F(AudioAddressRegistryTest, ABatchLookupFillsPresentKeysAndLeavesAbsentOnesAlone) {
    Port_RegisterAudioAddress(&mKeys[0], mBuffers[0], 1);
    Port_RegisterAudioAddress(&mKeys[1], nullptr, 0);
    // The keys are out of registration order, and the fourth is a registered key beyond the count
    // of 3, so only the count can keep its entry at 7.
    const void* keys[4] = {&mKeys[1], &mKeys[2], &mKeys[0], &mKeys[0]};
    AudioAddressEntry entries[4] = {{mBuffers[1], 7}, {mBuffers[1], 7}, {nullptr, 7}, {nullptr, 7}};
    Port_LookupAudioAddresses(keys, 3, entries);
    EXPECT_EQ(entries[0].pointer, nullptr); // present with a null pointer
    EXPECT_EQ(entries[0].bigEndian, 0);
    EXPECT_EQ(entries[1].pointer, mBuffers[1]); // absent: as it was
    EXPECT_EQ(entries[1].bigEndian, 7);
    EXPECT_EQ(entries[2].pointer, mBuffers[0]);
    EXPECT_EQ(entries[2].bigEndian, 1);
    EXPECT_EQ(entries[3].bigEndian, 7); // past the count
}

// Several command lists' worth of keys 8 bytes apart, as the lists lay them out: the table grows
// under them and every key keeps its own entry, the last one written.
TEST_F(AudioAddressRegistryTest, ManyNeighbouringKeysKeepTheirEntriesAcrossGrowth) {
    static std::uint64_t commands[5000];
    // The flag runs through 0, 1 and 2, which shows that it is stored as given and not reduced to
    // true or false. Key 5 gets mBuffers[1] and flag 2.
    for (std::size_t i = 0; i < std::size(commands); ++i) {
        Port_RegisterAudioAddress(&commands[i], mBuffers[i % 2], static_cast<int32_t>(i % 3));
    }
    for (std::size_t i = 0; i < std::size(commands); i += 7) {
        Port_RegisterAudioAddress(&commands[i], nullptr, 1);
    }
    // Mismatches are counted so that a broken table gives one failure and not thousands.
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < std::size(commands); ++i) {
        AudioAddressEntry e{mBuffers[0], -1};
        const bool found = Port_LookupAudioAddress(&commands[i], &e);
        const bool rewritten = i % 7 == 0;
        // A rewritten key must answer false, so found equal to rewritten is the error. Key 7 must
        // give false, null and 1; key 8 must give true, mBuffers[0] and 2.
        if (found == rewritten || e.pointer != (rewritten ? nullptr : mBuffers[i % 2]) ||
            e.bigEndian != (rewritten ? 1 : static_cast<int32_t>(i % 3))) {
            ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0u);
    AudioAddressEntry absent{mBuffers[1], 9};
    EXPECT_FALSE(Port_LookupAudioAddress(&mKeys[0], &absent));
    EXPECT_EQ(absent.bigEndian, 9);
}

// A batch whose keys jump between pages, some never made, back to an earlier one, and off the
// 8-byte grid: each key gets its own entry, as one lookup of it would give.
TEST_F(AudioAddressRegistryTest, ABatchAcrossPagesGivesEachKeyItsOwnEntry) {
    static std::uint64_t commands[2048];
    // True for keys in an even-numbered 4 KiB page, so runs of 512 keys are registered in turn
    // with runs that are not. Where the runs begin depends on the array's address, so the
    // expectations call this again instead of naming indexes.
    auto made = [](const void* key) { return (reinterpret_cast<std::uintptr_t>(key) >> 12) % 2 == 0; };
    for (std::size_t i = 0; i < std::size(commands); ++i) {
        if (made(&commands[i])) {
            Port_RegisterAudioAddress(&commands[i], mBuffers[i % 2], static_cast<int32_t>(i));
        }
    }
    // One byte past commands[3] and in the same page, so the two must stay separate keys even when
    // commands[3] itself was never registered.
    const char* offGrid = reinterpret_cast<const char*>(&commands[3]) + 1;
    Port_RegisterAudioAddress(offGrid, mBuffers[1], -5);
    // Keys lie 8 bytes apart, so indexes at least 512 apart, such as 1 and 600, are in different
    // pages, while 600 and 601 may share one.
    const std::size_t order[] = {0, 1, 600, 601, 1300, 2, 2047, 1000, 1001, 3};
    const void* keys[std::size(order) + 1];
    AudioAddressEntry entries[std::size(order) + 1];
    for (std::size_t k = 0; k < std::size(order); ++k) {
        keys[k] = &commands[order[k]];
        entries[k] = AudioAddressEntry{mKeys, -1};
    }
    keys[std::size(order)] = offGrid;
    entries[std::size(order)] = AudioAddressEntry{mKeys, -1};
    Port_LookupAudioAddresses(keys, static_cast<uint32_t>(std::size(keys)), entries);
    for (std::size_t k = 0; k < std::size(order); ++k) {
        // The batch is compared with a single lookup and then with the registered values, so a
        // mistake common to both paths is caught too.
        AudioAddressEntry single{mKeys, -1};
        Port_LookupAudioAddress(keys[k], &single);
        EXPECT_EQ(entries[k].pointer, single.pointer) << "key " << order[k];
        EXPECT_EQ(entries[k].bigEndian, single.bigEndian) << "key " << order[k];
        const bool present = made(keys[k]);
        EXPECT_EQ(entries[k].pointer, present ? static_cast<void*>(mBuffers[order[k] % 2]) : mKeys);
        EXPECT_EQ(entries[k].bigEndian, present ? static_cast<int32_t>(order[k]) : -1);
    }
    EXPECT_EQ(entries[std::size(order)].pointer, mBuffers[1]);
    EXPECT_EQ(entries[std::size(order)].bigEndian, -5);
}

// The writer registering keys in new places (the table growing) while another thread looks up
// keys it registered before: those are found every time, with their entries.
TEST_F(AudioAddressRegistryTest, LookupsFindOlderKeysWhileAnotherThreadAddsNewOnes) {
    static std::uint64_t older[4];
    for (std::uint64_t& key : older) {
        Port_RegisterAudioAddress(&key, mBuffers[1], 1);
    }
    // A key every 4 KiB: each one needs room of its own.
    static std::vector<std::uint64_t> spread(512 * 200);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        // A step of 512 values of 8 bytes is 4096 bytes, which makes 200 keys, each in a page of
        // its own.
        for (std::size_t i = 0; i < spread.size(); i += 512) {
            Port_RegisterAudioAddress(&spread[i], mBuffers[0], 0);
        }
        done = true;
    });
    std::size_t missed = 0;
    // The body runs at least once, even if the writer finishes before the first lookup.
    do {
        const void* keys[4] = {&older[0], &older[1], &older[2], &older[3]};
        // Cleared in every round, so a key that is not found counts as missed and cannot pass on
        // an earlier result.
        AudioAddressEntry entries[4] = {};
        Port_LookupAudioAddresses(keys, 4, entries);
        for (const AudioAddressEntry& e : entries) {
            missed += e.pointer == mBuffers[1] && e.bigEndian == 1 ? 0 : 1;
        }
    } while (!done);
    // Joined before the final lookup, so the writer's last key, at index 102400 - 512 = 101888, is
    // certain to be registered.
    writer.join();
    EXPECT_EQ(missed, 0u);
    AudioAddressEntry last{};
    ASSERT_TRUE(Port_LookupAudioAddress(&spread[spread.size() - 512], &last));
    EXPECT_EQ(last.pointer, mBuffers[0]);
}

} // namespace
