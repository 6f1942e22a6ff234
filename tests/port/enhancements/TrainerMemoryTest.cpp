/*
 * These tests cover the memory of opposing trainers from its bytes to its file: records by key,
 * each with up to six cards, are filled through the store calls, serialized, parsed back and
 * saved. Hand-built files with a correct checksum reach the parser's individual checks, and
 * temporary folders hold the damaged, blocked and oversized files. The global entry points load
 * the store once and keep it, so tests reset it whenever the path or the file changes. The last
 * tests check the stat arithmetic behind the Speed estimates, one of them against an exhaustive
 * search.
 */
#include "port/enhancements/TrainerMemory.h"

#include "port/enhancements/EnhancementSettings.h"
#include "port/runtime/SaveFileWriter.h"

#include "support/HostilePaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

// Five different nonzero bytes, so the key needs more than 32 bits and a swapped or dropped byte
// would change it.
constexpr TrainerMemoryKey kKey = 0x0504030201ull;

// Owns a store for one test. The records are a separate allocation reached through the store, so
// they are freed first.
struct Store {
    TrainerMemoryStore* store = TrainerMemoryStore_Create();
    ~Store() {
        std::free(store->records);
        std::free(store);
    }
};

// The serializer hands over a buffer that the caller must free; copying it into a vector leaves
// the tests nothing to release.
std::vector<uint8_t> Bytes(const TrainerMemoryStore* store) {
    uint8_t* raw = nullptr;
    const size_t size = TrainerMemoryStore_Serialize(store, &raw);
    std::vector<uint8_t> bytes(raw, raw + size);
    std::free(raw);
    return bytes;
}

// Low byte first: 0x1234 is written as 34 12. Bits above the sixteenth are dropped.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// The checksum covers everything before the last four bytes and is stored in those four. Run it
// after every edit, or the parser refuses the file for its checksum and not for the damage under
// test.
void Reseal(std::vector<uint8_t>& b) {
    Put32(b, b.size() - 4, TrainerMemory_Crc32(b.data(), b.size() - 4));
}

// A file of the given record size holding one record of key kKey with one card.
std::vector<uint8_t> OneRecordFile(size_t recordSize, uint8_t cardCount) {
    // 12 bytes of header, the record and 4 bytes of checksum: a record of 172 makes a file of 188.
    std::vector<uint8_t> b(16 + recordSize);
    std::memcpy(b.data(), "QZTM", 4);
    Put16(b, 4, 1);
    Put16(b, 6, static_cast<uint32_t>(recordSize));
    Put32(b, 8, 1);
    // Offsets through r count from the record, while Put16 and Put32 count from the file, hence
    // the extra 12 in their arguments. The record has 8 bytes of its own, six cards of 16 up to
    // 104 and a name of 32 up to 136.
    uint8_t* r = b.data() + 12;
    Put32(b, 12, static_cast<uint32_t>(kKey));
    r[4] = static_cast<uint8_t>(kKey >> 32);
    r[5] = 3;
    r[6] = cardCount;
    // All six slots are filled whatever cardCount says, so a count of 9 that is capped to 6 still
    // finds species 15 in the last slot.
    for (int k = 0; k < 6; ++k) {
        r[8 + 16 * k] = static_cast<uint8_t>(10 + k);
        r[9 + 16 * k] = 50;
        Put16(b, 12 + 8 + 16 * k + 12, 100);
        Put16(b, 12 + 8 + 16 * k + 14, 120);
        // Longer records append to the shorter layout: six Stat Exp pairs take 24 bytes from 136
        // to 160, and six items take 12 more up to 172.
        if (recordSize >= 160) {
            Put16(b, 12 + 136 + 4 * k, 11);
            Put16(b, 12 + 138 + 4 * k, 22);
        }
        if (recordSize >= 172) {
            Put16(b, 12 + 160 + 2 * k, 33);
        }
    }
    // Fills the name to its last byte with no terminator, so the parser has to put one there.
    std::memset(r + 104, 'N', 32);
    Reseal(b);
    return b;
}

TEST(TrainerMemoryFile, RoundTripKeepsEveryField) {
    Store s;
    const TrainerMemoryTeamEntry team[2] = {{25, 40, {1, 2, 3, 4}}, {26, 41, {5, 0, 0, 0}}};
    TrainerMemoryStore_SetTeam(s.store, kKey, team, 2);
    // 36 characters for a field of 32, so the stored name is cut and has no room for a terminator.
    TrainerMemoryStore_SetName(s.store, kKey, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    TrainerMemoryStore_NoteMove(s.store, kKey, 25, 3);
    TrainerMemoryStore_NoteItem(s.store, kKey, 26, 77);
    TrainerMemoryStore_NoteSpeed(s.store, kKey, 26, 90, SpeedRange_Make(100, 130), 1000, 2000);
    TrainerMemoryStore_MarkCardSeen(s.store, 7, 9, 12);

    const std::vector<uint8_t> bytes = Bytes(s.store);
    // Two records, because marking a card seen under key 7 creates a record of its own.
    ASSERT_EQ(bytes.size(), 16u + 2 * 172);
    Store t;
    ASSERT_EQ(TrainerMemoryStore_Parse(t.store, bytes.data(), bytes.size()), 0);
    EXPECT_FALSE(TrainerMemoryStore_IsDirty(t.store));
    ASSERT_EQ(TrainerMemoryStore_Count(t.store), 2u);
    std::vector<uint8_t> reloaded = bytes;
    // Parsing ends the name with a zero, so the second serialization differs from the first in
    // this byte, and therefore in the checksum as well.
    reloaded[12 + 104 + 31] = 0; // the name's last byte
    Reseal(reloaded);
    EXPECT_EQ(Bytes(t.store), reloaded);
    TrainerMemoryRecord* record = TrainerMemoryStore_Find(t.store, kKey);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->name[31], 0) << "a name of 32 bytes loses its last one";
    EXPECT_EQ(std::memcmp(record->name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 31), 0);
    const TrainerMemoryCard* card = TrainerMemoryRecord_FindCard(record, 26);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->item, 77);
    EXPECT_EQ(card->statExpLow, 1000);
    EXPECT_EQ(card->speedHigh, 130);
    EXPECT_TRUE(TrainerMemoryCard_IsMoveSeen(TrainerMemoryRecord_FindCard(record, 25), 3));
    EXPECT_FALSE(TrainerMemoryCard_IsMoveSeen(TrainerMemoryRecord_FindCard(record, 25), 2));
}

TEST(TrainerMemoryFile, OlderRecordSizesAndCappedCounts) {
    const struct {
        size_t recordSize;
        uint16_t statExpLow, statExpHigh;
        int16_t item;
    } cases[] = {{136, 0, 0xFFFF, 0}, {160, 11, 22, 0}, {172, 11, 22, 33}, {180, 11, 22, 33}};
    // A field that the record is too short to hold gets its default: any Stat Exp from 0 to
    // 0xFFFF, and item 0. In the record of 180 the 8 bytes past the known layout are ignored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recordSize);
        const std::vector<uint8_t> bytes = OneRecordFile(c.recordSize, 9);
        Store s;
        ASSERT_EQ(TrainerMemoryStore_Parse(s.store, bytes.data(), bytes.size()), 0);
        TrainerMemoryRecord* record = TrainerMemoryStore_Find(s.store, kKey);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->cardCount, 6);
        EXPECT_EQ(record->cards[5].species, 15);
        EXPECT_EQ(record->cards[5].statExpLow, c.statExpLow);
        EXPECT_EQ(record->cards[5].statExpHigh, c.statExpHigh);
        EXPECT_EQ(record->cards[5].item, c.item);
        EXPECT_EQ(record->name[30], 'N');
        EXPECT_EQ(record->name[31], 0);
    }
}

TEST(TrainerMemoryFile, MalformedFilesAreRefused) {
    // Each damaged copy starts from this valid file. Those with a wrong field are resealed, so the
    // field itself is what gets refused; the checksum case is left unsealed on purpose.
    const std::vector<uint8_t> good = OneRecordFile(172, 1);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        // One damage a line.
        // clang-format off
        {"short", std::vector<uint8_t>(good.begin(), good.begin() + 15)},
        {"magic", [&] { auto b = good; b[0] = 'X'; Reseal(b); return b; }()},
        {"version", [&] { auto b = good; Put16(b, 4, 2); Reseal(b); return b; }()},
        {"record size", [&] { auto b = good; Put16(b, 6, 135); Reseal(b); return b; }()},
        {"count", [&] { auto b = good; Put32(b, 8, 2); Reseal(b); return b; }()},
        {"trailing byte", [&] { auto b = good; b.insert(b.end() - 4, 0); Reseal(b); return b; }()},
        {"checksum", [&] { auto b = good; b[20] ^= 1; return b; }()},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Store s;
        // Gives the store a record beforehand, so the count of 0 below shows that a refused file
        // also empties what was there.
        TrainerMemoryStore_MarkCardSeen(s.store, 1, 2, 3);
        EXPECT_EQ(TrainerMemoryStore_Parse(s.store, c.bytes.data(), c.bytes.size()), -2);
        EXPECT_EQ(TrainerMemoryStore_Count(s.store), 0u);
    }
    // A header and a checksum with no records are 16 bytes, the smallest file accepted.
    std::vector<uint8_t> empty(16);
    std::memcpy(empty.data(), "QZTM", 4);
    Put16(empty, 4, 1);
    Put16(empty, 6, 172);
    Reseal(empty);
    Store s;
    EXPECT_EQ(TrainerMemoryStore_Parse(s.store, empty.data(), empty.size()), 0);
}

TEST(TrainerMemoryFile, AFailedRenameKeepsTheOldFileAndLeavesNoTemporary) {
    TempDir dir;
    // A folder in the file's place cannot be renamed over.
    const std::filesystem::path target = dir / "blocked";
    dir.Write("blocked/keep", "x");
    const uint8_t bytes[3] = {1, 2, 3};
    // The write must fail at the rename, after the new bytes have gone to a temporary file, which
    // then has to be removed.
    EXPECT_EQ(Enh_WriteFileAtomic(target.c_str(), bytes, 3), -1);
    EXPECT_EQ(dir.Read("blocked/keep"), "x");
    // Nothing but the folder is left beside it.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator{}),
        1);

    const std::filesystem::path file = dir / "file";
    ASSERT_EQ(Enh_WriteFileAtomic(file.c_str(), bytes, 3), 0);
    EXPECT_EQ(dir.Read("file"), std::string("\x01\x02\x03", 3));
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator{}),
        2);
    uint8_t* read = nullptr;
    size_t size = 0;
    // 1 means that the file does not exist, which is kept apart from a failed read; 0 means that
    // it was read and the caller now owns the buffer.
    EXPECT_EQ(Enh_ReadWholeFile((dir / "missing").c_str(), &read, &size), 1);
    ASSERT_EQ(Enh_ReadWholeFile(file.c_str(), &read, &size), 0);
    EXPECT_EQ(size, 3u);
    std::free(read);
}

TEST(TrainerMemoryFile, EntryPointsLoadOnceAndSaveWhenDirty) {
    TempDir dir;
    // The memory's path is the flash file's path with ".memory" added, so this variable keeps the
    // test inside its own folder.
    ScopedEnv flash{"PORT_FLASH_FILE", (dir / "game.flash").string()};
    ScopedEnv log{"PORT_ENH_LOG", std::nullopt};
    // The store is kept once loaded; without this reset, one loaded by an earlier test would be
    // used in place of this folder's.
    Port::ResetTrainerMemoryForTests();
    Port::ResetEnhancementSettingsForTests();
    EXPECT_STREQ(TrainerMemory_GetPath(), (dir / "game.flash.memory").c_str());
    TrainerMemoryStore* store = TrainerMemory_Get();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(TrainerMemoryStore_Count(store), 0u);
    // An unchanged store is not dirty, so saving it creates no file.
    TrainerMemory_Save();
    EXPECT_FALSE(std::filesystem::exists(dir / "game.flash.memory")) << "nothing to save";
    TrainerMemoryStore_MarkCardSeen(store, kKey, 25, 30);
    TrainerMemory_Save();
    EXPECT_FALSE(TrainerMemoryStore_IsDirty(store));
    // Drops the loaded store so that the next TrainerMemory_Get reads the file back. The pointer
    // in store is not used after this.
    Port::ResetTrainerMemoryForTests();
    EXPECT_EQ(TrainerMemoryStore_Count(TrainerMemory_Get()), 1u);

    // 12 bytes, less than the smallest file of 16, so parsing gives -2.
    dir.Write("game.flash.memory", "QZTM damaged");
    Port::ResetTrainerMemoryForTests();
    testing::internal::CaptureStderr();
    EXPECT_EQ(TrainerMemoryStore_Count(TrainerMemory_Get()), 0u);
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("could not be read (-2): trainer memory starts empty"),
        std::string::npos);
    // Changing the store makes it dirty, so the save really writes over the path where the damaged
    // file was.
    TrainerMemoryStore_MarkCardSeen(TrainerMemory_Get(), kKey, 25, 30);
    TrainerMemory_Save();
    EXPECT_EQ(dir.Read("game.flash.memory.bad"), "QZTM damaged")
        << "the damaged file is kept, not overwritten";
    EXPECT_EQ(TrainerMemoryStore_Count(TrainerMemory_Get()), 1u);
    Port::ResetTrainerMemoryForTests();
}

// A trainer memory kept elsewhere through a link keeps its role when it is damaged: its bytes are
// copied aside, the link stays, and the next save writes the file it names. A save the disk refuses
// says why, in the writer's words.
TEST(TrainerMemoryFile, ADamagedFileBehindALinkIsCopiedAsideAndASaveSaysWhyItFailed) {
    TempDir dir;
    TempDir elsewhere;
    ScopedEnv flash{"PORT_FLASH_FILE", (dir / "game.flash").string()};
    Port::ResetTrainerMemoryForTests();
    const std::filesystem::path kept = elsewhere.Write("memory", "QZTM damaged");
    const std::filesystem::path path = dir / "game.flash.memory";
    std::filesystem::create_symlink(kept, path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(TrainerMemoryStore_Count(TrainerMemory_Get()), 0u);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("the unreadable file is kept as " + path.string() + ".bad"), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(path)));
    // symlink_status does not follow links, so this proves that the .bad entry is a real copy and
    // not a second link to the same file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path.string() + ".bad")));
    EXPECT_EQ(dir.Read("game.flash.memory.bad"), "QZTM damaged");

    // The folder the link leads into cannot be written.
    TrainerMemoryStore_MarkCardSeen(TrainerMemory_Get(), kKey, 25, 30);
    // The save creates its temporary file beside the link's target, so it is that folder, not the
    // one holding the link, that must refuse writing.
    std::filesystem::permissions(elsewhere.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    testing::internal::CaptureStderr();
    {
        // Root ignores permission bits, and the refusal needs them to count. The scope ends right
        // after the save, before the permissions are given back.
        const KorvaneTest::WithoutFileOverride asAUser;
        TrainerMemory_Save();
    }
    log = testing::internal::GetCapturedStderr();
    // Restored before the checks, so that the later save and the folder's removal can work even if
    // one of them fails.
    std::filesystem::permissions(elsewhere.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(log, "[enhancements] could not write " + path.string() +
                       ": cannot create a temporary file beside " + kept.string() + ": " +
                       std::strerror(EACCES) + "\n");
    // A failed save leaves the store dirty, which is what lets the next save try again with
    // nothing lost.
    EXPECT_TRUE(TrainerMemoryStore_IsDirty(TrainerMemory_Get()));
    EXPECT_EQ(elsewhere.Read("memory"), "QZTM damaged") << "nothing written while refused";

    TrainerMemory_Save();
    EXPECT_FALSE(TrainerMemoryStore_IsDirty(TrainerMemory_Get()));
    // The save replaced the file the link names; renaming over the path itself would have turned
    // the link into a regular file.
    EXPECT_EQ(std::filesystem::read_symlink(path), kept);
    Port::ResetTrainerMemoryForTests();
    EXPECT_EQ(TrainerMemoryStore_Count(TrainerMemory_Get()), 1u) << "read back through the link";
    Port::ResetTrainerMemoryForTests();
}

// What lies at a path and cannot be opened as a file, kept as the user left it.
struct UnopenableCase {
    const char* what;
    // A plain function pointer, so the lambdas below capture nothing; they return void because a
    // failing ASSERT leaves them with a bare return.
    void (*make)(const std::filesystem::path&);
};
const UnopenableCase kUnopenable[] = {
    {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
    {"a link to itself",
     [](const std::filesystem::path& p) { std::filesystem::create_symlink(p.filename(), p); }},
    {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    {"a link to /dev/zero",
     [](const std::filesystem::path& p) {
         KorvaneTest::MakeHostile(KorvaneTest::Hostile::LinkToDevice, p, 0);
     }},
    // No store grows this large: it is not read, nor moved aside as damaged.
    {"a sparse file over the bound",
     [](const std::filesystem::path& p) {
         // The store's bound has to equal the launcher's, and this stops the case before the file
         // is made if the two have drifted apart.
         ASSERT_EQ(static_cast<std::uint64_t>(ENH_LARGEST_STORE_FILE),
                   KorvaneTest::LauncherLanguageBound("the trainer memory and hue stores"));
         // 3 GiB. The ull suffix matters, since 3 << 30 does not fit a 32-bit int.
         KorvaneTest::MakeHostile(KorvaneTest::Hostile::OverBound, p, 3ull << 30);
     }},
};

// Only a file that does not exist is missing: one that cannot be opened is said once and kept,
// neither moved aside nor replaced by the next save.
TEST(TrainerMemoryFile, AFileThatCannotBeOpenedIsToldAndNeverSavedOver) {
    for (const UnopenableCase& c : kUnopenable) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ScopedEnv flash{"PORT_FLASH_FILE", (dir / "game.flash").string()};
        // Each round has a new folder, so the store must load again, and the writer must forget
        // the failure it reported for the previous case.
        Port::ResetTrainerMemoryForTests();
        Port::ResetSaveFileWriterForTests();
        const std::filesystem::path path = dir / "game.flash.memory";
        c.make(path);
        // The type of the entry itself, links not followed, so a link replaced by a regular file
        // would show up below.
        const std::filesystem::file_type kind = std::filesystem::symlink_status(path).type();

        testing::internal::CaptureStderr();
        EXPECT_EQ(TrainerMemoryStore_Count(TrainerMemory_Get()), 0u);
        TrainerMemoryStore_MarkCardSeen(TrainerMemory_Get(), kKey, 25, 30);
        // Two saves of a dirty store: neither may write, and the second must not report the
        // failure again.
        TrainerMemory_Save();
        TrainerMemory_Save();
        const std::string log = testing::internal::GetCapturedStderr();

        EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                                std::filesystem::directory_iterator{}),
                  1)
            << "nothing moved aside, nothing written beside it";
        EXPECT_NE(log.find("[enhancements] cannot read " + path.string()), std::string::npos) << log;
        const std::string told = Port::TakeSaveFailure();
        // rfind with position 0 matches only at the start, so this tests the message's beginning.
        EXPECT_EQ(told.rfind("Cannot read " + path.string() + " (", 0), 0u) << told;
        EXPECT_NE(told.find("it is kept as it is"), std::string::npos) << told;
        EXPECT_EQ(Port::TakeSaveFailure(), "") << "said once";
    }
    Port::ResetTrainerMemoryForTests();
}

// A store the next start would refuse as too large is never written: the file on disk stays.
TEST(TrainerMemoryFile, AStoreOverTheBoundIsNotWritten) {
    TempDir dir;
    const std::string path = dir.Write("game.flash.memory", "old").string();
    Store s;
    TrainerMemoryKey key = 1;
    // Each new key adds one record of 172 bytes to the 16 of header and checksum. The loop stops
    // when one more would pass the bound; with 3 records, for instance, it tests 4 * 172 + 16 =
    // 704.
    while ((TrainerMemoryStore_Count(s.store) + 1) * 172 + 16 <=
           static_cast<std::size_t>(ENH_LARGEST_STORE_FILE)) {
        TrainerMemoryStore_MarkCardSeen(s.store, key++, 25, 30);
    }
    ASSERT_EQ(TrainerMemoryStore_Save(s.store, path.c_str()), 0) << "the largest store that may be read";
    uint8_t* read = nullptr;
    size_t size = 0;
    // Goes through the same bounded reader as a real load, which shows that a file this large is
    // still accepted; its size is kept for the check after the refused save.
    ASSERT_EQ(Enh_ReadWholeFile(path.c_str(), &read, &size), 0);
    std::free(read);
    // key was already advanced past the last one used, so this adds a record and does not merely
    // update one.
    TrainerMemoryStore_MarkCardSeen(s.store, key, 25, 30);
    testing::internal::CaptureStderr();
    EXPECT_EQ(TrainerMemoryStore_Save(s.store, path.c_str()), -1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(path + " would be "), std::string::npos) << log;
    EXPECT_EQ(std::filesystem::file_size(path), size) << "the file written before stays";
    EXPECT_EQ(s.store->dirty, 1);
}

TEST(TrainerMemoryStore, SetTeamCarriesWhatWasLearned) {
    Store s;
    const TrainerMemoryTeamEntry first[2] = {{25, 40, {10, 11, 12, 13}}, {26, 40, {20, 21, 0, 0}}};
    TrainerMemoryStore_SetTeam(s.store, kKey, first, 2);
    TrainerMemoryStore_NoteMove(s.store, kKey, 25, 11);
    TrainerMemoryStore_NoteMove(s.store, kKey, 25, 13);
    TrainerMemoryStore_NoteItem(s.store, kKey, 25, 5);
    TrainerMemoryStore_NoteSpeed(s.store, kKey, 25, 90, SpeedRange_Make(100, 110), 0, 0xFFFF);
    TrainerMemoryStore_NoteSpeed(s.store, kKey, 26, 90, SpeedRange_Make(100, 110), 0, 0xFFFF);

    // Species 25 moved up a level and dropped move 13; species 26 is gone.
    const TrainerMemoryTeamEntry second[3] = {{0, 1, {}}, {25, 41, {13, 11, 0, 14}}, {27, 40, {}}};
    // An entry of species 0 is an empty slot and makes no card, so three entries leave two cards.
    // The card for 25 is found by species, although it was first in the old team and second in the
    // new list.
    TrainerMemoryStore_SetTeam(s.store, kKey, second, 3);
    TrainerMemoryRecord* record = TrainerMemoryStore_Find(s.store, kKey);
    ASSERT_EQ(record->cardCount, 2);
    EXPECT_EQ(record->flags, 3);
    const TrainerMemoryCard& card = record->cards[0];
    EXPECT_EQ(card.species, 25);
    // Bit n stands for the move in slot n. Moves 11 and 13 were in slots 1 and 3, mask 0b1010;
    // they are now in slots 1 and 0, which makes 0b0011.
    EXPECT_EQ(card.movesSeen, 0b0011) << "seen moves are kept where they now sit";
    EXPECT_EQ(card.item, 5);
    EXPECT_EQ(card.flags & 1, 0) << "the Speed estimate was for another level";
    EXPECT_EQ(record->cards[1].species, 27);
    EXPECT_EQ(TrainerMemoryRecord_FindCard(record, 26), nullptr);
}

TEST(TrainerMemoryStore, LimitsLeaveTheStoreUnchanged) {
    Store s;
    const TrainerMemoryTeamEntry team[6] = {{1, 5, {1, 2, 3, 4}}, {2, 5, {}}, {3, 5, {}},
                                            {4, 5, {}},           {5, 5, {}}, {6, 5, {}}};
    TrainerMemoryStore_SetTeam(s.store, kKey, team, 6);
    ASSERT_EQ(TrainerMemoryStore_Save(s.store, "/nonexistent-folder/x"), -1);
    // Cleared by hand, because the failed save left it set; from here on, a change made by any of
    // the calls would set it again.
    s.store->dirty = 0;
    // None of these has anything to change: a seventh species finds no free card, move 9 is not
    // among the four known, item 0 is already stored, and there is no estimate to forget.
    TrainerMemoryStore_MarkCardSeen(s.store, kKey, 7, 5);
    TrainerMemoryStore_NoteMove(s.store, kKey, 1, 9);
    TrainerMemoryStore_NoteItem(s.store, kKey, 1, 0);
    TrainerMemoryStore_ForgetSpeed(s.store, kKey, 1);
    // No record has key 99, and forgetting must not create one.
    TrainerMemoryStore_ForgetSpeed(s.store, 99, 1);
    EXPECT_FALSE(TrainerMemoryStore_IsDirty(s.store));
    EXPECT_EQ(TrainerMemoryStore_Find(s.store, kKey)->cardCount, 6);
    EXPECT_EQ(TrainerMemoryStore_Find(s.store, 99), nullptr);
    // A null name counts as an empty one, and setting the name already stored does not make the
    // store dirty.
    TrainerMemoryStore_SetName(s.store, kKey, nullptr);
    TrainerMemoryStore_SetName(s.store, kKey, "");
    EXPECT_FALSE(TrainerMemoryStore_IsDirty(s.store)) << "the same (empty) name";
}

TEST(TrainerMemoryStore, SpeedEstimatesNarrowAndADisjointOneReplaces) {
    Store s;
    TrainerMemoryStore_NoteSpeed(s.store, kKey, 25, 90, SpeedRange_Make(100, 130), 0, 0xFFFF);
    TrainerMemoryStore_NoteSpeed(s.store, kKey, 25, 90, SpeedRange_Make(120, 140), 0, 0xFFFF);
    uint32_t range = 0;
    // Fetched once and read again after each later call, which works because those calls update
    // this same card and add no record.
    const TrainerMemoryCard* card = TrainerMemoryRecord_FindCard(TrainerMemoryStore_Find(s.store, kKey), 25);
    ASSERT_TRUE(TrainerMemoryCard_SpeedFor(card, 90, 0, 0xFFFF, &range));
    // The overlap of 100 to 130 and 120 to 140.
    EXPECT_EQ(range, SpeedRange_Make(120, 130));
    // Shares no value with 120 to 130, so the older estimate is dropped and the newer one kept
    // whole.
    TrainerMemoryStore_NoteSpeed(s.store, kKey, 25, 90, SpeedRange_Make(150, 160), 0, 0xFFFF);
    ASSERT_TRUE(TrainerMemoryCard_SpeedFor(card, 90, 0, 0xFFFF, &range));
    EXPECT_EQ(range, SpeedRange_Make(150, 160));
    TrainerMemoryStore_ForgetSpeed(s.store, kKey, 25);
    EXPECT_FALSE(TrainerMemoryCard_SpeedFor(card, 90, 0, 0xFFFF, &range));
    EXPECT_EQ(card->statExpHigh, 0xFFFF);
}

TEST(SpeedArithmetic, StatCompute) {
    const struct {
        int base, dv;
        uint32_t statExp;
        int level, expected;
    } cases[] = {
        {255, 15, 0xFFFF, 100, 608},  {100, 0, 0, 50, 105},  {100, 0, 1, 50, 105},
        {100, 0, 4, 100, 205},        {100, 0, 5, 100, 205}, {100, 0, 16, 100, 206},
        {255, 255, 0xFFFF, 255, 999}, // g of 994 or more
    };
    // For base 100 at level 100, a Stat Exp of 16 adds a quarter of its root: 200 + 4 / 4 + 5 =
    // 206. With 4 or 5 that quarter rounds down to 0, giving 205. The total is capped at 999.
    for (const auto& c : cases) {
        EXPECT_EQ(Stat_Compute(c.base, c.dv, c.statExp, c.level), c.expected)
            << c.base << " " << c.dv << " " << c.statExp << " " << c.level;
    }
}

// The re-projection answers what every (DV, Stat Exp) pair consistent with the old range gives
// under the new Stat Exp range.
TEST(SpeedArithmetic, ReprojectMatchesBruteForce) {
    const struct {
        int base, level;
        uint16_t speedLow, speedHigh, oldLow, oldHigh, newLow, newHigh;
    } cases[] = {
        {90, 50, 100, 110, 0, 0xFFFF, 0, 4096},
        {90, 50, 100, 110, 0, 0xFFFF, 36863, 0xFFFF},
        {45, 100, 100, 140, 1000, 20000, 0, 0xFFFF},
        {130, 37, 60, 200, 0, 0xFFFF, 16384, 16384},
    };
    for (const auto& c : cases) {
        // Starting values outside any stat, so high stays below low if no pair matches.
        int low = 100000;
        int high = -1;
        for (int dv = 0; dv < 16; ++dv) {
            for (uint32_t s = 0; s <= 0xFFFF; ++s) {
                // One raw value s is clamped to the old range here and to the new one below, so
                // both stats come from the same s. In the third case, s = 500 counts as 1000 under
                // the old range and as 500 under the new.
                const uint32_t old = std::min<uint32_t>(std::max<uint32_t>(s, c.oldLow), c.oldHigh);
                const int stat = Stat_Compute(c.base, dv, old, c.level);
                if (stat < c.speedLow || stat > c.speedHigh) {
                    continue;
                }
                const uint32_t now = std::min<uint32_t>(std::max<uint32_t>(s, c.newLow), c.newHigh);
                low = std::min(low, Stat_Compute(c.base, dv, now, c.level));
                high = std::max(high, Stat_Compute(c.base, dv, now, c.level));
            }
        }
        // At least one pair must have matched, or the starting values would be cut to 16 bits and
        // compared as a range.
        ASSERT_GE(high, low);
        EXPECT_EQ(SpeedModel_Reproject(SpeedRange_Make(c.speedLow, c.speedHigh), c.base, c.level, c.oldLow,
                                       c.oldHigh, c.newLow, c.newHigh),
                  SpeedRange_Make(static_cast<uint16_t>(low), static_cast<uint16_t>(high)))
            << c.base << " " << c.level;
    }
    // No DV fits: the whole range under the new Stat Exp.
    EXPECT_EQ(SpeedModel_Reproject(SpeedRange_Make(900, 950), 50, 50, 0, 0xFFFF, 0, 100),
              SpeedModel_RangeFor(50, 50, 0, 100));
    // Without an overlap the second range wins, so the order of the arguments matters: the newer
    // estimate goes second.
    EXPECT_EQ(SpeedRange_Intersect(SpeedRange_Make(1, 5), SpeedRange_Make(7, 9)), SpeedRange_Make(7, 9));
}

} // namespace
