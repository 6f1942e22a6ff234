/*
 * Checks how a creature's chosen hue and shiny look are keyed, stored, saved and handed back to
 * the game. A record is hashed to a 64-bit key, the key finds a value in one of two sorted stores,
 * and each store loads from and saves to its own file named after the flash file. The tests climb
 * from the key and the store, through files that are damaged, linked or unreadable, to the hooks
 * that weigh a stored choice against the setting. Stores stay in memory between calls, so a test
 * that must read a file again resets them first.
 */
#include "port/enhancements/HueChoice.h"

#include "game/graphics/CreatureDisplay.h"
#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/enhancements/TrainerMemory.h"
#include "port/runtime/GameRecords.h"
#include "port/runtime/SaveFileWriter.h"

#include "support/HostilePaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

// Hues count in 1/64 degree, so a full circle is 360 * 64 = 23040 and wrapped values lie in
// 0..23039.
constexpr int32_t kDegree = 64;

// Gives a test empty stores, fresh console variables and a flash path inside a temporary folder,
// where the two stores become game.flash.hue and game.flash.shiny.
class HueChoice : public ::testing::Test {
  protected:
    // The members are built before this runs, so the flash path already names the new folder when
    // the stores are reset, and the first HueStore_Get of the test loads from there.
    void SetUp() override {
        Port::ResetHueChoiceForTests();
        CVarBridgeSetConsoleVariable(std::make_shared<Kit::ConsoleVariable>(nullptr));
    }
    void TearDown() override {
        CVarBridgeSetConsoleVariable(nullptr);
        Port::ResetHueChoiceForTests();
        Species_ResetDisplayTableForTests();
    }

    // The trainer id is fixed, so two records made here can differ in their key just by species
    // and dvWord.
    static MonRecord Creature(uint8_t species, uint16_t dvWord) {
        MonRecord record{};
        record.species = species;
        record.trainerId = 0x1234;
        record.dvWord = dvWord;
        return record;
    }

    TempDir mDir;
    // Declared after mDir because its initialiser uses that folder. Members are destroyed in
    // reverse, so the variable is released before the folder.
    ScopedEnv mFlash{"PORT_FLASH_FILE", (mDir / "game.flash").string()};
};

// Builds a store file by hand: 4 bytes of magic, a 16-bit version, a 16-bit record size, a 32-bit
// count, the records from byte 12, and a CRC-32 in the last 4 bytes. With records, recordSize must
// be at least 10 to hold the 8-byte key and the 2-byte value; what is wider stays zero.
std::vector<uint8_t> FileBytes(uint16_t version, uint16_t recordSize,
                               const std::vector<std::pair<uint64_t, uint16_t>>& records) {
    // 16 is the 12-byte header plus the 4-byte checksum: one record of 12 bytes makes 28 bytes,
    // with the checksum at 24.
    std::vector<uint8_t> b(16 + recordSize * records.size());
    // Writes the low n bytes of v, lowest first: 0x0102 in two bytes becomes 02 01.
    const auto put = [&](size_t at, uint64_t v, int n) {
        for (int i = 0; i < n; ++i) {
            b[at + i] = static_cast<uint8_t>(v >> (8 * i));
        }
    };
    std::memcpy(b.data(), "QZHU", 4);
    put(4, version, 2);
    put(6, recordSize, 2);
    put(8, records.size(), 4);
    for (size_t i = 0; i < records.size(); ++i) {
        put(12 + i * recordSize, records[i].first, 8);
        put(20 + i * recordSize, records[i].second, 2);
    }
    // Comes last, since the checksum covers everything before it. A file with an unknown version
    // therefore still has a valid checksum and is refused for its version.
    put(b.size() - 4, TrainerMemory_Crc32(b.data(), b.size() - 4), 4);
    return b;
}

// The key depends on species, trainer id and dvWord, and saved choices are found by it, so a
// change in its bytes would orphan the entries of existing files. The hash is spelled out here to
// pin those bytes.
TEST_F(HueChoice, KeysFollowTheCreatureAndAreNeverZero) {
    const MonRecord a = Creature(25, 0x2AAA);
    MonRecord b = a;
    EXPECT_EQ(HueKey(&a), HueKey(&b));
    b.dvWord = 0x2AAB;
    EXPECT_NE(HueKey(&a), HueKey(&b));
    // Puts dvWord back first, so the nickname is the one difference left.
    b = a;
    b.nickname[0] = 'X'; // not part of the key
    EXPECT_EQ(HueKey(&a), HueKey(&b));
    // FNV-1a 64 of {2, 25, 0x12, 0x34, 0x2A, 0xAA}.
    uint64_t hash = 0xcbf29ce484222325ull;
    // FNV-1a depends on the order of its bytes: the 16-bit fields go in high byte first, 0x1234 as
    // 0x12 then 0x34, whatever the byte order of the machine.
    for (const uint8_t byte : {2, 25, 0x12, 0x34, 0x2A, 0xAA}) {
        hash = (hash ^ byte) * 0x100000001b3ull;
    }
    EXPECT_EQ(HueKey(&a), hash);
}

// Keys go in out of order, and two of them twice, to show that a put inserts in place or replaces.
// After the removals 10, 30, 40 and 50 are left.
TEST_F(HueChoice, StoresStaySortedAndWrapTheirValues) {
    HueStore store{};
    for (const uint64_t key : {50ull, 10ull, 30ull, 20ull, 40ull}) {
        ASSERT_TRUE(HueStore_Put(&store, key, static_cast<int32_t>(key)));
    }
    EXPECT_FALSE(HueStore_Put(&store, 0, 5)) << "0 marks an empty record";
    // Values wrap into the circle: -64 is kept as 22976, and 23047 on the next line as 7.
    ASSERT_TRUE(HueStore_Put(&store, 30, -64));
    ASSERT_TRUE(HueStore_Put(&store, 40, 23040 + 7));
    HueStore_Remove(&store, 20);
    // Key 21 was not stored, so this removal must leave the count alone.
    HueStore_Remove(&store, 21);
    ASSERT_EQ(store.count, 4u);
    for (size_t i = 1; i < store.count; ++i) {
        // Strictly less, so a key stored twice by the repeated puts would fail here as well as one
        // out of order.
        EXPECT_LT(store.entries[i - 1].key, store.entries[i].key);
    }
    EXPECT_EQ(HueStore_Lookup(&store, 30, 0), 23040 - 64);
    EXPECT_EQ(HueStore_Lookup(&store, 40, 0), 7);
    // The last argument is the answer for a key that is missing, and also for a null store.
    EXPECT_EQ(HueStore_Lookup(&store, 20, 99), 99);
    EXPECT_EQ(HueStore_Lookup(nullptr, 20, 99), 99);
    // Cleared by hand so the next put alone decides the flag. Key 40 already holds 7, wrapped from
    // 23047, so nothing needs saving.
    store.dirty = 0;
    HueStore_Put(&store, 40, 7);
    EXPECT_FALSE(store.dirty) << "an unchanged value";

    uint8_t* raw = nullptr;
    const size_t size = HueStore_Serialize(&store, &raw);
    HueStore copy{};
    EXPECT_EQ(HueStore_Parse(&copy, raw, size), 0);
    EXPECT_EQ(copy.count, 4u);
    EXPECT_EQ(HueStore_Lookup(&copy, 30, 0), 23040 - 64);
    // The serialised buffer and the entries of both stores belong to the caller, who releases them
    // with std::free.
    std::free(raw);
    std::free(copy.entries);
    std::free(store.entries);
}

// The record size comes from the file: with 16-byte records the reader takes key and value and
// skips the remaining 6 bytes. Of the four records the zero key is dropped and the two with key 9
// become one, which leaves 2.
TEST_F(HueChoice, FilesWithWiderRecordsAndZeroKeysAreRead) {
    const std::vector<uint8_t> bytes = FileBytes(1, 16, {{0, 5}, {9, 100}, {9, 200}, {3, 1}});
    HueStore store{};
    ASSERT_EQ(HueStore_Parse(&store, bytes.data(), bytes.size()), 0);
    EXPECT_EQ(store.count, 2u);
    EXPECT_EQ(HueStore_Lookup(&store, 9, 0), 200) << "a later duplicate wins";
    EXPECT_FALSE(store.dirty);
    std::vector<uint8_t> bad = bytes;
    // Byte 14 lies in the key of the first record, which starts at 12. The header stays valid, so
    // the checksum is what refuses the file.
    bad[14] ^= 1;
    EXPECT_EQ(HueStore_Parse(&store, bad.data(), bad.size()), -2);
    // A refused parse also empties a store that held entries before.
    EXPECT_EQ(store.count, 0u);
    std::free(store.entries);
}

// A file that cannot be parsed is renamed out of the way during the load, and the session goes on
// with an empty store that can be saved under the normal name.
TEST_F(HueChoice, ADamagedFileIsMovedAside) {
    const std::vector<uint8_t> v2 = FileBytes(2, 12, {{9, 100}});
    mDir.Write("game.flash.hue", std::string(v2.begin(), v2.end()));
    // Takes the first name for a damaged copy, which forces the next one, .bad.2.
    mDir.Write("game.flash.hue.bad", "older");
    // The first HueStore_Get does the loading, so the capture has to surround it.
    testing::internal::CaptureStderr();
    HueStore* store = HueStore_Get(HUE_STORE_HUE);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->count, 0u);
    EXPECT_FALSE(std::filesystem::exists(mDir / "game.flash.hue"));
    EXPECT_EQ(mDir.Read("game.flash.hue.bad"), "older") << "an earlier damaged copy is never replaced";
    EXPECT_EQ(mDir.Read("game.flash.hue.bad.2"), std::string(v2.begin(), v2.end()));
    EXPECT_NE(log.find("[hue] " + (mDir / "game.flash.hue").string() + " could not be read (-2), kept as"),
              std::string::npos);

    ASSERT_TRUE(HueStore_Put(store, 9, 300));
    EXPECT_EQ(HueStore_SaveToFile(HUE_STORE_HUE), 0);
    // Drops the store in memory; without this the lookup would find 300 there and prove nothing
    // about the file.
    Port::ResetHueChoiceForTests();
    EXPECT_EQ(HueStore_Lookup(HueStore_Get(HUE_STORE_HUE), 9, 0), 300);
    // An index that names neither store gives null.
    EXPECT_EQ(HueStore_Get(2), nullptr);
}

// A hue file kept elsewhere through a link keeps its role when it is damaged: its bytes are copied
// aside, the link stays, and the next save writes the file it names.
TEST_F(HueChoice, ADamagedFileBehindALinkIsCopiedAsideAndTheLinkWrittenThrough) {
    // A second folder, so the link leads out of the one that holds the flash file.
    TempDir elsewhere;
    const std::vector<uint8_t> v2 = FileBytes(2, 12, {{9, 100}});
    const std::filesystem::path kept = elsewhere.Write("hues", std::string(v2.begin(), v2.end()));
    const std::filesystem::path hue = mDir / "game.flash.hue";
    std::filesystem::create_symlink(kept, hue);
    testing::internal::CaptureStderr();
    HueStore* store = HueStore_Get(HUE_STORE_HUE);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->count, 0u);
    EXPECT_NE(log.find("[hue] " + hue.string() + " could not be read (-2), kept as " + hue.string() + ".bad"),
              std::string::npos)
        << log;
    // symlink_status looks at the link itself. Plain status would follow it and report the file
    // behind it.
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(hue)));
    // A regular file shows that the bytes were copied. Renaming would have moved the link instead
    // and left its target damaged.
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::symlink_status(mDir / "game.flash.hue.bad")));
    EXPECT_EQ(mDir.Read("game.flash.hue.bad"), std::string(v2.begin(), v2.end()));

    ASSERT_TRUE(HueStore_Put(store, 9, 300));
    EXPECT_EQ(HueStore_SaveToFile(HUE_STORE_HUE), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(hue)));
    // The save must replace the target and not the link, which still names the same file.
    EXPECT_EQ(std::filesystem::read_symlink(hue), kept);
    Port::ResetHueChoiceForTests();
    EXPECT_EQ(HueStore_Lookup(HueStore_Get(HUE_STORE_HUE), 9, 0), 300) << "read back through the link";
}

// A save the system refuses (a folder that cannot be written) says why, in the writer's words, and
// the choice stays to be saved.
TEST_F(HueChoice, AFailedSaveSaysTheWritersReason) {
    // Loaded while the folder is still writable, so the save is the one step the permissions can
    // fail.
    HueStore* store = HueStore_Get(HUE_STORE_SHINY);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(HueStore_Put(store, 5, 1));
    // Read and search stay allowed, so paths in the folder can still be looked up, but no
    // temporary file can be created.
    std::filesystem::permissions(mDir.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    testing::internal::CaptureStderr();
    {
        // A superuser is not held back by the folder's mode, so the save has to run without that
        // right to meet EACCES. The scope ends before the permissions are restored.
        const KorvaneTest::WithoutFileOverride asAUser;
        EXPECT_EQ(HueStore_SaveToFile(HUE_STORE_SHINY), -1);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    // Without the write right nothing in the folder could be deleted again.
    std::filesystem::permissions(mDir.Path(), std::filesystem::perms::owner_all);
    const std::string shiny = (mDir / "game.flash.shiny").string();
    // Compares the whole log, so a second message would fail the test too.
    EXPECT_EQ(log, "[hue] could not write " + shiny + ": cannot create a temporary file beside " + shiny +
                       ": " + std::strerror(EACCES) + "\n");
    // The flag stays set after a failure, so a later save still has something to write.
    EXPECT_TRUE(store->dirty);
    EXPECT_FALSE(std::filesystem::exists(shiny));
}

// A hue file that exists but cannot be opened is the user's: told, kept, and not saved over.
TEST_F(HueChoice, AFileThatCannotBeOpenedIsToldAndNeverSavedOver) {
    const std::filesystem::path hue = mDir / "game.flash.hue";
    const std::filesystem::path shiny = mDir / "game.flash.shiny";
    std::filesystem::create_directory(hue);
    // The link names itself, so resolving it loops and the open fails although the path exists.
    std::filesystem::create_symlink(shiny.filename(), shiny);
    // Starts with no kept failures, so the two taken at the end come from this test.
    Port::ResetSaveFileWriterForTests();
    testing::internal::CaptureStderr();
    for (const int32_t which : {HUE_STORE_HUE, HUE_STORE_SHINY}) {
        HueStore* store = HueStore_Get(which);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->count, 0u);
        ASSERT_TRUE(HueStore_Put(store, 9, 1));
        EXPECT_EQ(HueStore_SaveToFile(which), -1);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(hue)));
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(shiny)));
    // Two entries, the directory and the link: no damaged copy and no temporary file was left
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mDir.Path()),
                            std::filesystem::directory_iterator{}),
              2);
    EXPECT_NE(log.find("[hue] cannot read " + hue.string() + " (Is a directory)"), std::string::npos) << log;
    EXPECT_NE(log.find("[hue] cannot read " + shiny.string()), std::string::npos) << log;
    // rfind from position 0 tests for a prefix. Each call takes one message, in the order the
    // saves failed.
    EXPECT_EQ(Port::TakeSaveFailure().rfind("Cannot read " + hue.string(), 0), 0u);
    EXPECT_EQ(Port::TakeSaveFailure().rfind("Cannot read " + shiny.string(), 0), 0u);
}

// The same for every kind of hostile path, a sparse file past the bound among them: said once, not
// read, not moved aside, not saved over. A link into a missing folder is no store yet: the save
// through it fails, and says so.
TEST_F(HueChoice, WhatIsNoStoreFileIsRefusedUnreadAndKept) {
    const std::uint64_t bound = KorvaneTest::LauncherLanguageBound("the trainer memory and hue stores");
    for (const KorvaneTest::Hostile kind : KorvaneTest::kHostilePaths) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        // The kinds share one folder and one path, so stores, kept failures and the path are
        // cleared on each pass.
        Port::ResetHueChoiceForTests();
        Port::ResetSaveFileWriterForTests();
        const std::filesystem::path hue = mDir / "game.flash.hue";
        std::filesystem::remove_all(hue);
        // The result is held until the end of the pass, past the checks on the path.
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, hue, bound);
        // The one kind that loads as a missing file, so its save is attempted and fails beside the
        // link's target. The other kinds are refused at the load, and the save refuses because of
        // that.
        const bool dangling = kind == KorvaneTest::Hostile::DanglingLink;
        testing::internal::CaptureStderr();
        HueStore* store = HueStore_Get(HUE_STORE_HUE);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->count, 0u);
        ASSERT_TRUE(HueStore_Put(store, 9, 1));
        EXPECT_EQ(HueStore_SaveToFile(HUE_STORE_HUE), -1);
        const std::string log = testing::internal::GetCapturedStderr();
        // After both calls the path must still be the same kind of thing.
        EXPECT_EQ(KorvaneTest::HostileFound(hue, bound), KorvaneTest::HostileName(kind));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mDir.Path()),
                                std::filesystem::directory_iterator{}),
                  1)
            << log;
        EXPECT_NE(log.find((dangling ? "[hue] could not write " : "[hue] cannot read ") + hue.string() +
                           (dangling ? ": cannot create a temporary file beside " +
                                           KorvaneTest::DanglingTarget(hue).string()
                                     : std::string())),
                  std::string::npos)
            << log;
        if (!dangling) {
            EXPECT_EQ(Port::TakeSaveFailure().rfind("Cannot read " + hue.string(), 0), 0u);
        }
        // Nothing further is waiting, so the refusal was reported once.
        EXPECT_EQ(Port::TakeSaveFailure(), "");
    }
}

TEST_F(HueChoice, AFlashPathTooLongForTheNameFailsLoadAndSave) {
    // 1030 characters already exceed the 1024-byte path buffer before the folder and the suffix
    // are added.
    const std::string longName = (mDir / std::string(1030, 'f')).string();
    ScopedEnv flash{"PORT_FLASH_FILE", longName};
    char path[1024];
    EXPECT_EQ(HueStore_GetPath(HUE_STORE_SHINY, path, sizeof path), -1);
    testing::internal::CaptureStderr();
    HueStore* store = HueStore_Get(HUE_STORE_SHINY);
    ASSERT_NE(store, nullptr);
    // The store still works in memory without a usable path.
    HueStore_Put(store, 5, 1);
    EXPECT_EQ(HueStore_SaveToFile(HUE_STORE_SHINY), -1);
    const std::string log = testing::internal::GetCapturedStderr();
    // No path could be formed, so the message names the store instead.
    EXPECT_NE(log.find("[hue] could not write the shiny file"), std::string::npos);
    EXPECT_TRUE(store->dirty);
}

// Hues are in 1/64 degree, but the bounds are in whole degrees, and a lower bound above the upper
// one means a range through 180. A hue outside goes to the bound nearer along the circle. Hue 0
// against 150..-150 is 150 degrees from both, so the upper bound wins and comes back unwrapped as
// -9600.
TEST_F(HueChoice, FoldingIntoARange) {
    const struct {
        int32_t hue, lower, upper, expected;
    } cases[] = {
        {90 * kDegree, -30, 30, 30 * kDegree},           // outside, nearer the upper bound
        {-90 * kDegree + 23040, -30, 30, -30 * kDegree}, // 270 degrees: nearer the lower bound
        {10 * kDegree, -30, 30, 10 * kDegree},           // inside
        {350 * kDegree, -30, 30, 350 * kDegree},         // -10 degrees: inside, kept as given
        {180 * kDegree, -30, 30, 30 * kDegree},          // a tie goes to the upper bound
        {200 * kDegree, 20, 100, 100 * kDegree},         // -160 degrees: 100 down the circle, 180 up to 20
        {330 * kDegree, 20, 100, 20 * kDegree},          // -30 degrees: 50 up to 20
        {170 * kDegree, 150, -150, 170 * kDegree},       // a range through 180 degrees
        {200 * kDegree, 150, -150, 200 * kDegree},
        {90 * kDegree, 150, -150, 150 * kDegree},
        {0, 150, -150, -150 * kDegree},
        {90 * kDegree, 0, 360, 90 * kDegree}, // every hue
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hue_FoldIntoRange(c.hue, c.lower, c.upper), c.expected)
            << c.hue / kDegree << " in " << c.lower << ".." << c.upper;
    }
}

// Setting 0 passes the game's values through, 1 applies the stored hue as it is, and 2 folds it
// into the range of the species.
TEST_F(HueChoice, TheSettingDecidesWhatTheHooksAnswer) {
    Species_SetHueBound(25, 0, -30);
    Species_SetHueBound(25, 1, 30);
    const MonRecord plain = Creature(25, 0x1111);
    // This dvWord is shiny by the game's own rule, as the check with the setting off shows.
    const MonRecord shiny = Creature(25, 0x2AAA);

    CVarSetInteger("gEnhancements.HueChoice", 0);
    EXPECT_EQ(Hue_ApplyChoice(&plain, 25, 123), 123);
    EXPECT_EQ(Hue_IsShiny(&shiny), 1);
    EXPECT_EQ(Hue_GetChoice(&plain, 7), 7);

    CVarSetInteger("gEnhancements.HueChoice", 2);
    // 90 degrees lies outside -30..30, so setting 2 answers 30 while setting 1 below answers the
    // full 90.
    ASSERT_TRUE(HueStore_Put(HueStore_Get(HUE_STORE_HUE), HueKey(&plain), 90 * kDegree));
    ASSERT_TRUE(HueStore_Put(HueStore_Get(HUE_STORE_SHINY), HueKey(&plain), 1));
    EXPECT_EQ(Hue_ApplyChoice(&plain, 25, 5), 30 * kDegree);
    EXPECT_EQ(Hue_ApplyChoice(&shiny, 25, 5), 5) << "no choice stored: the game's hue";
    EXPECT_EQ(Hue_ApplyChoice(&plain, 0, 5), 5) << "no range species";
    EXPECT_EQ(Hue_IsShiny(&plain), 1);
    EXPECT_EQ(Hue_IsShiny(&shiny), 1);
    EXPECT_EQ(Hue_IsShiny(nullptr), 0);
    // The bypass hides the stored choice while the setting stays on.
    Hue_SetBypass(1);
    EXPECT_EQ(Hue_ApplyChoice(&plain, 25, 5), 5);
    Hue_SetBypass(0);

    CVarSetInteger("gEnhancements.HueChoice", 1);
    EXPECT_EQ(Hue_ApplyChoice(&plain, 25, 5), 90 * kDegree);
    MonRecord egg = plain;
    // The species is part of the key, so the hue stored for plain does not belong to this record
    // and the fallback 0 comes back.
    egg.species = 253;
    EXPECT_EQ(Hue_GetChoice(&egg, 0), 0);
}

// The file has a version the reader refuses, so loading it would move it aside. That it is still
// in place shows the hooks answer before they touch a store.
TEST_F(HueChoice, SettingOffNeverTouchesTheFiles) {
    const std::vector<uint8_t> bad = FileBytes(2, 12, {});
    mDir.Write("game.flash.shiny", std::string(bad.begin(), bad.end()));
    CVarSetInteger("gEnhancements.HueChoice", 0);
    const MonRecord plain = Creature(25, 0x1111);
    EXPECT_EQ(Hue_IsShiny(&plain), 0);
    EXPECT_EQ(Hue_ApplyChoice(&plain, 25, 5), 5);
    EXPECT_TRUE(std::filesystem::exists(mDir / "game.flash.shiny"));
}

// A battle slot remembers a shiny choice for two sides. The caller passes the game's value, which
// comes back unless the selected slot holds a choice that differs from the creature's own look.
TEST_F(HueChoice, BattleSlotsOverrideOnlyWhenTheChoiceDiffers) {
    CVarSetInteger("gEnhancements.HueChoice", 1);
    const MonRecord chosen = Creature(25, 0x1111);
    const MonRecord own = Creature(26, 0x2AAA);
    ASSERT_TRUE(HueStore_Put(HueStore_Get(HUE_STORE_SHINY), HueKey(&chosen), 1));

    EXPECT_EQ(Hue_GetSideShiny(0, 9), 9);
    Hue_RememberBattleSlot(3, 0, &chosen);
    Hue_RememberBattleSlot(3, 1, &own);
    Hue_RememberBattleSlot(3, 2, &chosen); // no such side
    EXPECT_EQ(Hue_GetSideShiny(0, 9), 9) << "not selected yet";
    // Remembering fills the slot; selecting makes it the pair that the side queries read.
    Hue_SelectBattleSlot(3);
    EXPECT_EQ(Hue_GetSideShiny(0, 0), 1);
    EXPECT_EQ(Hue_GetSideShiny(1, 1), 1) << "the game's own value";
    EXPECT_EQ(Hue_GetSideShiny(2, 4), 4);
    Hue_ClearBattleSlot(3);
    Hue_SelectBattleSlot(3);
    EXPECT_EQ(Hue_GetSideShiny(0, 0), 0);
    // Writes straight to the current pair, so no selection is needed before the query.
    Hue_RememberBattleSlot(-1, 0, &chosen);
    EXPECT_EQ(Hue_GetSideShiny(0, 0), 1) << "-1 is the current pair";
    // 30 is no slot, and selecting it leaves nothing selected, so the passed value returns.
    Hue_SelectBattleSlot(30);
    EXPECT_EQ(Hue_GetSideShiny(0, 0), 0);
}

} // namespace
