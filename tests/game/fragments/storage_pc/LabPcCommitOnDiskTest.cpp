// The storage PC's commit end to end: the Lab's own Cartlink operations over the game's Cartlink
// code and the host's emulated cartridge, with its battery save in a file, and the game's save on
// the host's flash chip and its file.

#include "../../cartlink/CartlinkFixture.h"
#include "../../save/HostChipFlash.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_pc/LabListScreen.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabPcPrompts.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/fragments/storage_pc/LabPcTransfer.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveEntries.h"
#include "game/save/SaveRecords.h"

#include "port/cartlink/Cartlink.h"
#include "port/runtime/PlayerNotices.h"
#include "port/runtime/SaveDevices.h"
#include "port/runtime/SaveFileWriter.h"

#include "support/CaseCount.h"
#include "support/FileSizeLimit.h"
#include "support/HostilePaths.h"
#include "support/KillHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::int32_t kSaveBoxes = 0x11;
constexpr std::int32_t kCartridgeBoxes = 0x21;
constexpr std::uint8_t kSpecies = 2;
constexpr std::uint32_t kPoolBytes = 0x30000;
// What tells A and B from the cartridge's own creatures.
constexpr std::uint32_t kExperienceA = 1000;
constexpr std::uint16_t kTrainerA = 1234;
constexpr std::uint32_t kExperienceB = 1728;
constexpr std::uint16_t kTrainerB = 4321;

// A second-generation cartridge in controller port 1 whose box 0 is empty, loaded, and one creature
// in the game save's box 0, on the flash chip and in its file; the Lab's models loaded.
class LabPcCommitOnDisk : public CartlinkGameTest {
  protected:
    void SetUp() override {
        mDir.Write("korvane.flash", std::string(mFlash.image.begin(), mFlash.image.end()));
        mChip.emplace();
        const MonRecord mon = Creature(kSpecies, kTrainerA, kExperienceA, 10);
        ASSERT_EQ(Save_WriteEntry(kSaveBoxes, 0, 0, &mon), 1);
        Save_SealRecord(kSaveBoxes, 0);
        ASSERT_EQ(Save_WriteBank(1), 1);

        HandheldSave save(HandheldGeneration::Second);
        save.Seal();
        Plug(0, save);
        ASSERT_EQ(Scan(), 1u);
        ASSERT_EQ(Cartlink_LoadMainAndBoxes(0), 1);
        // Its box 0 emptied, in its file too.
        Cartlink_TruncateKind(kCartridgeBoxes, 0, 0, 0);
        ASSERT_EQ(Cartlink_StoreAll(0), 1);
        gLabCartridgeCard.port = 0;
        gLabCartridgeCard.gameId = static_cast<std::uint8_t>(Cartlink_GetGameId(0));
        gLabCartridgeCard.trainerId = static_cast<std::uint16_t>(Cartlink_GetTrainerId(0));
        LoadModels();
        ASSERT_NE(gLabMonSources, nullptr);
        ASSERT_EQ(gLabMonSources[LAB_SOURCE_SAVE_BOXES].boxes[0]->count, 1);
        ASSERT_EQ(gLabMonSources[LAB_SOURCE_CARTRIDGE_BOXES].boxes[0]->count, 0);
    }
    void TearDown() override {
        LabStorage_ResetForTests();
        LabPc_ResetForTests();
        LabLib_ResetForTests();
    }

    // A creature of the species, trainer and experience, at the level, with one move and HP left.
    static MonRecord Creature(std::uint8_t species, std::uint16_t trainer, std::uint32_t experience,
                              std::uint8_t level) {
        MonRecord mon{};
        mon.species = species;
        mon.moves[0] = 33;
        mon.hp = 20;
        mon.level = level;
        mon.experience = experience;
        mon.trainerId = trainer;
        return mon;
    }
    // The creatures as the cartridge's record `group` of `kind` (0x20 the party, 0x21 a box), and
    // the cartridge stored.
    static void StoreOnCartridge(std::int32_t kind, std::int32_t group, const std::vector<MonRecord>& mons) {
        RecordStream* stream = RecordStream_Open(kind, 0, group, 1);
        ASSERT_NE(stream, nullptr);
        const auto n = static_cast<std::int32_t>(mons.size());
        ASSERT_EQ(RecordStream_Write(mons.data(), n, stream), n);
        RecordStream_CloseVoid(stream);
        ASSERT_EQ(Cartlink_StoreAll(0), 1);
    }

    // The models in a pool made once and emptied for every load after.
    void LoadModels() {
        if (mPool == nullptr) {
            mPool = Pool_Create(kPoolBytes, 0);
        } else {
            Pool_Init(mPool, kPoolBytes);
        }
        ASSERT_NE(mPool, nullptr);
        LabPc_LoadMons(mPool);
    }

    ScopedEnv mFlashFile{"PORT_FLASH_FILE", (mDir / "korvane.flash").string()};
    std::optional<HostChipFlash> mChip;
    MemPool* mPool = nullptr;
};

// A creature moved from the game's box onto the cartridge, whose battery save the disk refuses: the
// commit fails with its retry pending, the game's save (the chip and its file) and the cartridge's
// save file byte for byte as they were, which keeps the creature in the game's save, and the player
// told; once the disk takes the file, the retry moves the creature onto the cartridge's save and
// out of the game's. The disk refuses only while the cartridge is written: it would take the game's
// save, had the commit written it.
TEST_F(LabPcCommitOnDisk, ARefusedBatterySaveKeepsTheGameSaveUntilTheRetry) {
    LabMon_InsertIntoBox(gLabMonSources[LAB_SOURCE_SAVE_BOXES].boxes[0]->entries[0],
                         gLabMonSources[LAB_SOURCE_CARTRIDGE_BOXES].boxes[0], 0);
    ASSERT_EQ(LabPc_DetectChanges(LAB_PC_DETECT_MONS), 1);
    ASSERT_EQ(gLabPcChanges, LAB_PC_CARTRIDGE_MONS | LAB_PC_SAVE_MONS);
    const std::vector<std::uint8_t> chip = HostChipFlash::Image();
    const std::string flashFile = mDir.Read("korvane.flash");
    const std::vector<std::uint8_t> sav = SaveFile(0);

    // Files may not grow past 4 KiB (the battery save is 32 KiB) until the power-off that ends the
    // transfer: the game's driver switches the power only off.
    std::optional<ScopedFileSizeLimit> limit;
    limit.emplace(4096);
    const int powerOffs = Faults().sets[0];
    Faults().afterWrite = [&] {
        if (Faults().sets[0] > powerOffs) {
            limit.reset();
        }
    };
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LabPc_Commit(), 0);
    (void)::testing::internal::GetCapturedStderr();
    Faults().afterWrite = nullptr;
    EXPECT_FALSE(limit.has_value()) << "the transfer ended with the power-off";
    limit.reset(); // never past the commit, whatever it did
    EXPECT_EQ(gLabPcCommitRetry, 1);
    EXPECT_EQ(LabPc_OwedTransfer(), LAB_PC_CARTRIDGE_MONS | LAB_PC_SAVE_MONS);
    EXPECT_TRUE(HostChipFlash::Image() == chip) << "the game's save on the chip as it was";
    EXPECT_TRUE(mDir.Read("korvane.flash") == flashFile) << "the flash file as it was";
    EXPECT_TRUE(SaveFile(0) == sav) << "the cartridge's save as it was";
    EXPECT_FALSE(Port::TakeSaveFailure().empty()) << "told";
    EXPECT_TRUE(Fatals().empty()) << "no error screen: the cartridge is there";

    ::testing::internal::CaptureStderr();
    EXPECT_NE(LabPc_Commit(), 0);
    (void)::testing::internal::GetCapturedStderr();
    EXPECT_EQ(gLabPcChanges, 0);
    EXPECT_EQ(gLabPcCommitRetry, 0);
    EXPECT_TRUE(Fatals().empty());

    // The next start: the creature on the cartridge, and only there.
    Port::ResetSaveDevicesForTests();
    DropBanks();
    RestartCartlink();
    ASSERT_EQ(Save_EnsureAllBanksLoaded(), 1);
    ASSERT_EQ(Scan(), 1u);
    ASSERT_EQ(Cartlink_LoadMainAndBoxes(0), 1);
    EXPECT_EQ(Save_GetEntryCount(kSaveBoxes, 0), 0) << "out of the game's save";
    ASSERT_EQ(Cartlink_GetAreaEntryCount(kCartridgeBoxes, 0, 0), 1) << "on the cartridge's save";
    MonRecord back{};
    ASSERT_EQ(Cartlink_ReadKindEntry(kCartridgeBoxes, 0, 0, 0, &back), 1);
    EXPECT_EQ(back.species, kSpecies);
}

// ---- Transfers both ways, killed and refused ------------------------------------------------------

constexpr std::uint8_t kSpeciesB = 3;

// Which creatures a commit moves: A from the game's box 0 onto the cartridge, B from the
// cartridge's box 0 into the game's.
enum class Moves { GameToCartridge, CartridgeToGame, BothWays, Swap };

const char* MovesName(Moves m) {
    switch (m) {
    case Moves::GameToCartridge:
        return "game to cartridge";
    case Moves::CartridgeToGame:
        return "cartridge to game";
    case Moves::BothWays:
        return "both ways";
    case Moves::Swap:
        return "a swap";
    }
    return "";
}

// A's twin: alike in species, trainer, individual values and experience, only a move differs.
constexpr std::uint8_t kMoveA = 33;
constexpr std::uint8_t kMoveTwin = 34;

// How many of A, its twin and B each side holds at the next start, once the Lab has loaded its
// creatures.
struct Counts {
    bool loaded = false;
    int gameA = 0, gameB = 0, cartridgeA = 0, cartridgeB = 0;
    int gameTwin = 0, cartridgeTwin = 0;
    // The second move of the cartridge party's first creature, -1 for none.
    int partyMove = -1;
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << "game A" << c.gameA << " B" << c.gameB << " twin" << c.gameTwin << ", cartridge A"
               << c.cartridgeA << " B" << c.cartridgeB << " twin" << c.cartridgeTwin;
}

// The LabPcCommitOnDisk game save and cartridge, with B in the cartridge's box 0 as well, in its
// file; the files as they are then are what every round starts from.
class LabPcTransferOnDisk : public LabPcCommitOnDisk {
  protected:
    void SetUp() override {
        LabPcCommitOnDisk::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        MonRecord b = Creature(kSpeciesB, kTrainerB, kExperienceB, 12);
        b.dvWord = 0x5A5A;
        ASSERT_NO_FATAL_FAILURE(StoreOnCartridge(kCartridgeBoxes, 0, {b}));
        LabStorage_ResetForTests();
        LoadModels();
        ASSERT_EQ(Cart(0)->count, 1);
        mSavPath = mDir / "cart1.sav";
        ASSERT_TRUE(std::filesystem::exists(mSavPath));
        mSav = mDir.Read("cart1.sav");
        mFlashBytes = mDir.Read("korvane.flash");
        const Counts before = Find();
        ASSERT_EQ(before.gameA + before.gameB + before.cartridgeA + before.cartridgeB, 2) << before;
        ASSERT_EQ(before.gameA, 1);
        ASSERT_EQ(before.cartridgeB, 1);
    }

    static LabMonBox* Game(int box) { return gLabMonSources[LAB_SOURCE_SAVE_BOXES].boxes[box]; }
    static LabMonBox* Cart(int box) { return gLabMonSources[LAB_SOURCE_CARTRIDGE_BOXES].boxes[box]; }

    static void Move(Moves m) {
        LabMonSlot* a = Game(0)->entries[0];
        LabMonSlot* b = Cart(0)->entries[0];
        switch (m) {
        case Moves::GameToCartridge:
            LabMon_InsertIntoBox(a, Cart(0), 1);
            break;
        case Moves::CartridgeToGame:
            LabMon_InsertIntoBox(b, Game(1), 0);
            break;
        case Moves::BothWays:
            LabMon_InsertIntoBox(a, Cart(0), 1);
            LabMon_InsertIntoBox(b, Game(1), 0);
            break;
        case Moves::Swap:
            // Each takes the other's place.
            LabMon_InsertIntoBox(a, Cart(0), 0);
            LabMon_InsertIntoBox(b, Game(0), 0);
            break;
        }
        ASSERT_EQ(LabPc_DetectChanges(LAB_PC_DETECT_MONS), 1);
    }

    // The files as the round started, and no record.
    void Restore() {
        mDir.Write("cart1.sav", mSav);
        mDir.Write("korvane.flash", mFlashBytes);
        for (const auto& entry : std::filesystem::directory_iterator(mDir.Path())) {
            if (entry.path().filename().string().find(".lab-transfer") != std::string::npos) {
                std::filesystem::remove(entry.path());
            }
        }
    }

    // The next start, in a process of its own: the banks from the flash file, the cartridge from
    // its file, the Lab's creatures loaded (which puts back what a record kept), each side counted.
    // With keepFiles, what that start wrote is undone: this process runs on.
    Counts Find(bool keepFiles) {
        const Files files = TakeFiles();
        const Counts counts = Find();
        if (keepFiles) {
            PutFiles(files);
        }
        return counts;
    }
    using Files = FolderFiles;
    Files TakeFiles() const { return TakeFolderFiles(mDir.Path()); }
    void PutFiles(const Files& files) { PutFolderFiles(mDir.Path(), files); }
    Counts Find() {
        bool whole = false;
        const Counts counts = KorvaneTest::InChildProcess<Counts>([&] { return Restart(); }, true, whole);
        EXPECT_TRUE(whole) << "the next start ended before it counted";
        EXPECT_TRUE(counts.loaded) << "a flash file and a cartridge that load";
        return counts;
    }

    Counts Restart() {
        Counts counts;
        LabStorage_ResetForTests();
        LabPc_ResetForTests();
        // The parts the Lab's mode loads: the main data, the mail's block and the boxes; the start's
        // put-back once the cartridges are scanned, as the game's start runs it.
        if (!StartAgain() || Scan() != 1u) {
            return counts;
        }
        LabPc_PutBackSetAsides();
        if (Cartlink_LoadSaveParts(0, 7) != 1) {
            return counts;
        }
        // The heap of this start holds the cartridge's areas where the old pool was.
        mPool = nullptr;
        LoadModels();
        if (gLabMonSources == nullptr) {
            return counts;
        }
        for (std::uint32_t i = 0; i < LAB_MON_SOURCES; ++i) {
            const LabMonSource& s = gLabMonSources[i];
            const bool game = i == LAB_SOURCE_SAVE_BOXES;
            for (std::uint32_t bx = 0; bx < s.boxCount; ++bx) {
                for (std::uint32_t e = 0; e < s.boxes[bx]->count; ++e) {
                    const MonRecord& mon = s.boxes[bx]->entries[e]->mon;
                    if (mon.species == kSpecies && mon.experience == kExperienceA &&
                        mon.trainerId == kTrainerA) {
                        if (mon.moves[0] == kMoveTwin) {
                            ++(game ? counts.gameTwin : counts.cartridgeTwin);
                        } else {
                            ++(game ? counts.gameA : counts.cartridgeA);
                        }
                    } else if (mon.species == kSpeciesB && mon.experience == kExperienceB &&
                               mon.trainerId == kTrainerB) {
                        ++(game ? counts.gameB : counts.cartridgeB);
                    }
                }
            }
        }
        if (gLabMonBoxes != nullptr && gLabMonBoxes[0].count > 0) {
            counts.partyMove = gLabMonBoxes[0].entries[0]->mon.moves[1];
        }
        counts.loaded = true;
        return counts;
    }

    static void ExpectNoneLost(const Counts& c, const std::string& when) {
        EXPECT_GE(c.gameA + c.cartridgeA, 1) << "A lost " << when << ": " << c;
        EXPECT_GE(c.gameB + c.cartridgeB, 1) << "B lost " << when << ": " << c;
        EXPECT_LE(c.gameA + c.cartridgeA, 2) << when << ": " << c;
        EXPECT_LE(c.gameB + c.cartridgeB, 2) << when << ": " << c;
    }
    static void ExpectMoved(const Counts& c, Moves m) {
        const bool aMoves = m != Moves::CartridgeToGame;
        const bool bMoves = m != Moves::GameToCartridge;
        EXPECT_EQ(c.gameA, aMoves ? 0 : 1) << c;
        EXPECT_EQ(c.cartridgeA, aMoves ? 1 : 0) << c;
        EXPECT_EQ(c.gameB, bMoves ? 1 : 0) << c;
        EXPECT_EQ(c.cartridgeB, bMoves ? 0 : 1) << c;
    }

    // The commit, as the quit prompt runs it: once, and once more when the cartridge is owed.
    static void Commit() {
        if (LabPc_Commit() == 0 && gLabPcCommitRetry != 0) {
            LabPc_Commit();
        }
    }

    // The commit in a child stopped right after its first write, the game's banks of a two-way
    // commit: what leaves the game's save is out of it on disk and not yet on the cartridge.
    static void StopAfterTheGameBanks() {
        const pid_t child = ::fork();
        if (child == 0) {
            ::testing::internal::CaptureStderr();
            HostChipFlash::afterBatch = [] { ::_exit(3); };
            Commit();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 3);
    }

    // The commit in a child stopped right after its stop-th file write (each bank batch of the
    // flash file, each write into the cartridge's battery RAM and its power-off), for stop = 1,
    // 2, ... until one finishes; `check` gets the next start's counts after each (`done` for the
    // whole commit), and the files go back as the round started.
    void StopAfterEachWrite(const std::function<void(const Counts&, int stop, bool done)>& check) {
        for (int stop = 1;; ++stop) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::testing::internal::CaptureStderr();
                int writes = 0;
                const auto count = [&] {
                    if (++writes == stop) {
                        ::_exit(3);
                    }
                };
                Faults().afterWrite = count;
                HostChipFlash::afterBatch = count;
                Commit();
                ::_exit(gLabPcChanges == 0 ? 0 : 4);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            const bool done = WEXITSTATUS(status) == 0;
            ASSERT_TRUE(done || WEXITSTATUS(status) == 3) << "the commit did not finish";
            check(Find(), stop, done);
            Restore();
            if (done || HasFailure()) {
                return;
            }
            if (stop > 200) {
                ADD_FAILURE() << "the commit never finished";
                return;
            }
        }
    }

    std::filesystem::path mSavPath;
    std::string mSav;
    std::string mFlashBytes;
};

const Moves kAllMoves[] = {Moves::GameToCartridge, Moves::CartridgeToGame, Moves::BothWays, Moves::Swap};

// Stopped right after each file write of the commit (each bank's flash file, each write into the
// cartridge's battery RAM and its power-off), every commit leaves A and B on at least one side at
// the next start; the whole commit moves them.
TEST_F(LabPcTransferOnDisk, AStopAfterEveryWriteLosesNoCreature) {
    for (const Moves m : kAllMoves) {
        SCOPED_TRACE(MovesName(m));
        LabStorage_ResetForTests();
        LabPc_ResetForTests();
        LoadModels();
        Move(m);
        StopAfterEachWrite([&](const Counts& found, int stop, bool done) {
            if (done) {
                ExpectMoved(found, m);
            } else {
                ExpectNoneLost(found, "stopped after write " + std::to_string(stop));
            }
        });
        if (HasFailure()) {
            return;
        }
    }
}

// Killed at random moments of the commit, timed inside the child that runs it, every commit leaves
// A and B on at least one side at the next start.
TEST_F(LabPcTransferOnDisk, AKillAtARandomMomentLosesNoCreature) {
    std::uint32_t seed = 7310;
    for (const Moves m : kAllMoves) {
        SCOPED_TRACE(MovesName(m));
        LabStorage_ResetForTests();
        LabPc_ResetForTests();
        LoadModels();
        Move(m);
        const int whole = WriterMicrosInChild([] {
            ::testing::internal::CaptureStderr();
            Commit();
        });
        ASSERT_GT(whole, 0);
        ExpectMoved(Find(), m);
        Restore();
        const int rounds = CaseCount(6);
        const int ran = RunKilledWriters(
            rounds, seed++, whole,
            [] {
                ::testing::internal::CaptureStderr();
                Commit();
            },
            [&](int round) {
                ExpectNoneLost(Find(), "in round " + std::to_string(round));
                Restore();
                return !HasFailure();
            });
        EXPECT_EQ(ran, rounds);
    }
}

// Within the game's save, box 0 is in one bank and the other boxes in another: a creature moved
// from box 0 to box 1, or two creatures swapped between them, are in the game's save after a stop
// after every write of the commit.
TEST_F(LabPcTransferOnDisk, AMoveBetweenTheGameSavesBanksSurvivesAStopAfterEveryWrite) {
    for (const bool swap : {false, true}) {
        SCOPED_TRACE(swap ? "a swap between box 0 and box 1" : "box 0 to box 1");
        LabStorage_ResetForTests();
        LabPc_ResetForTests();
        LoadModels();
        if (swap) {
            // B first into the game's box 1, as the files every round starts from.
            Move(Moves::CartridgeToGame);
            Commit();
            ASSERT_EQ(gLabPcChanges, 0);
            mSav = mDir.Read("cart1.sav");
            mFlashBytes = mDir.Read("korvane.flash");
            LabStorage_ResetForTests();
            LabPc_ResetForTests();
            LoadModels();
            ASSERT_EQ(Game(1)->count, 1);
            LabMonSlot* a = Game(0)->entries[0];
            LabMonSlot* b = Game(1)->entries[0];
            LabMon_InsertIntoBox(a, Game(1), 0);
            LabMon_InsertIntoBox(b, Game(0), 0);
        } else {
            LabMon_InsertIntoBox(Game(0)->entries[0], Game(1), 0);
        }
        ASSERT_EQ(LabPc_DetectChanges(LAB_PC_DETECT_MONS), 1);
        ASSERT_EQ(gLabPcChanges, LAB_PC_SAVE_MONS);
        StopAfterEachWrite([&](const Counts& found, int stop, bool) {
            EXPECT_EQ(found.gameA, 1) << "stopped after write " << stop << ": " << found;
            EXPECT_EQ(found.gameB + found.cartridgeB, 1) << "stopped after write " << stop << ": " << found;
        });
    }
}

// Within the cartridge, its first and last boxes are in two banks of its battery RAM, each a
// transfer of its own: a creature moved from one to the other is on the cartridge after a stop
// after every write of the commit.
TEST_F(LabPcTransferOnDisk, AMoveBetweenTheCartridgesBoxesSurvivesAStopAfterEveryWrite) {
    const int last = static_cast<int>(gLabMonSources[LAB_SOURCE_CARTRIDGE_BOXES].boxCount) - 1;
    ASSERT_GE(last, 8);
    // The last box emptied first, in the files every round starts from.
    Cartlink_TruncateKind(kCartridgeBoxes, 0, last, 0);
    ASSERT_EQ(Cartlink_StoreAll(0), 1);
    mSav = mDir.Read("cart1.sav");
    LabStorage_ResetForTests();
    LoadModels();
    ASSERT_EQ(Cart(last)->count, 0);
    LabMon_InsertIntoBox(Cart(0)->entries[0], Cart(last), 0);
    ASSERT_EQ(LabPc_DetectChanges(LAB_PC_DETECT_MONS), 1);
    ASSERT_EQ(gLabPcChanges, LAB_PC_CARTRIDGE_MONS);
    StopAfterEachWrite([&](const Counts& found, int stop, bool) {
        EXPECT_EQ(found.gameA, 1) << "stopped after write " << stop << ": " << found;
        EXPECT_EQ(found.cartridgeB, 1) << "stopped after write " << stop << ": " << found;
    });
}

// A twin of A (alike in every field the cartridge's form keeps, a move aside: the duplicate an
// earlier stop left, or two unlevelled creatures of one trainer and species) in the game's box 0 or
// on the cartridge: stopped after each write of a commit that moves A onto the cartridge and B into
// the game's save, no creature is lost, and the twin stays where it was.
TEST_F(LabPcTransferOnDisk, WithATwinOnEitherSideAStopAfterEveryWriteLosesNoCreature) {
    MonRecord a{};
    ASSERT_EQ(Save_ReadEntry(kSaveBoxes, 0, 0, &a), 1);
    MonRecord twin = a;
    twin.moves[0] = kMoveTwin;
    for (const bool inGame : {true, false}) {
        SCOPED_TRACE(inGame ? "the twin in the game's box 0" : "the twin in the cartridge's box 1");
        // The twin in its place, on disk: every round starts from these files.
        const std::vector<MonRecord> box0 =
            inGame ? std::vector<MonRecord>{a, twin} : std::vector<MonRecord>{a};
        RecordStream* game = RecordStream_Open(kSaveBoxes, 0, 0, 1);
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(RecordStream_Write(box0.data(), static_cast<std::int32_t>(box0.size()), game),
                  static_cast<std::int32_t>(box0.size()));
        RecordStream_CloseVoid(game);
        Save_SealBank(1);
        ASSERT_EQ(Save_WriteBank(1), 1);
        ASSERT_NO_FATAL_FAILURE(StoreOnCartridge(
            kCartridgeBoxes, 1, inGame ? std::vector<MonRecord>{} : std::vector<MonRecord>{twin}));
        mSav = mDir.Read("cart1.sav");
        mFlashBytes = mDir.Read("korvane.flash");
        LabStorage_ResetForTests();
        LabPc_ResetForTests();
        LoadModels();
        Move(Moves::BothWays);
        StopAfterEachWrite([&](const Counts& found, int stop, bool done) {
            const std::string when =
                done ? "the whole commit" : "stopped after write " + std::to_string(stop);
            if (done) {
                ExpectMoved(found, Moves::BothWays);
            } else {
                ExpectNoneLost(found, when);
            }
            EXPECT_EQ(inGame ? found.gameTwin : found.cartridgeTwin, 1)
                << "the twin, " << when << ": " << found;
            EXPECT_EQ(inGame ? found.cartridgeTwin : found.gameTwin, 0)
                << "the twin, " << when << ": " << found;
        });
        if (HasFailure()) {
            return;
        }
    }
}

// A two-way commit stopped after its first write, the game's banks: A is out of the game's save and
// not yet on the cartridge. The next start puts A back into the game's save with no cartridge in,
// or when the Lab opens with a cartridge of another trainer (another cartridge, or this one's save
// begun again), and tells the player; the start after finds A once.
TEST_F(LabPcTransferOnDisk, WhatAStoppedCommitSetAsideIsBackAtTheNextStartWithAnotherCartridgeOrNone) {
    Move(Moves::BothWays);
    ASSERT_NO_FATAL_FAILURE(StopAfterTheGameBanks());
    const Files stopped = TakeFiles();
    for (const bool another : {false, true}) {
        SCOPED_TRACE(another ? "the Lab opened with another trainer's cartridge" : "no cartridge");
        struct Start {
            bool loaded = false;
            int gameA = 0;
            bool told = false;
        };
        bool whole = false;
        const Start start = KorvaneTest::InChildProcess<Start>(
            [&] {
                Start st;
                LabStorage_ResetForTests();
                LabPc_ResetForTests();
                if (!StartAgain()) {
                    return st;
                }
                if (another) {
                    // The start itself found no record: it was not there yet.
                    if (Scan() != 1u || Cartlink_LoadSaveParts(0, 7) != 1) {
                        return st;
                    }
                    Cartlink_SetTrainerId(0, 777);
                    gLabCartridgeCard.trainerId = 777;
                    mPool = nullptr;
                    LoadModels();
                } else {
                    LabPc_PutBackSetAsides();
                }
                st.gameA = GameBoxCreatures([](const MonRecord& mon) {
                    return mon.experience == kExperienceA && mon.trainerId == kTrainerA;
                });
                st.told = Told("back in the game's");
                st.loaded = true;
                return st;
            },
            true, whole);
        ASSERT_TRUE(whole && start.loaded);
        EXPECT_EQ(start.gameA, 1) << "A back in the game's save";
        EXPECT_TRUE(start.told) << "and the player told";
        const Counts after = Find();
        ExpectNoneLost(after, "at the start after");
        EXPECT_EQ(after.gameA + after.cartridgeA, 1) << "put back once: " << after;
        PutFiles(stopped);
    }
}

// Two records that transfers left, one of this cartridge (holding C) and one of another cartridge
// (holding D), neither creature on any side. A start whose flash file the disk refuses puts both
// back in memory only, and keeps both records; once the disk takes files, this cartridge's whole
// two-way commit keeps no record of its own, the next load writes what the refused put-backs hold
// and removes both records, and the next start finds A, B, C and D once each.
TEST_F(LabPcTransferOnDisk, ARefusedPutBackKeepsItsOwnRecordOnlyTillItsBanksAreWritten) {
    MonRecord c{};
    c.species = 7;
    c.moves[0] = 33;
    c.hp = 20;
    c.level = 5;
    c.experience = 135;
    c.trainerId = 2222;
    MonRecord d = c;
    d.experience = 246;
    const struct {
        std::string path;
        MonRecord mon;
    } records[] = {{LabPc_SetAsidePath(), c}, {Port_FlashFilePath() + ".lab-transfer-5-00099", d}};
    for (const auto& r : records) {
        LabSetAside record;
        record.mons.push_back(LabSetAsideMon{r.mon, 1});
        std::string error;
        ASSERT_TRUE(LabPc_WriteSetAsideFile(r.path, record, error)) << error;
    }
    const auto recordsLeft = [&] {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(mDir.Path())) {
            n += entry.path().filename().string().find(".lab-transfer") != std::string::npos ? 1 : 0;
        }
        return n;
    };
    // The run, in a process of its own: 0 as it should go; 1 the records not kept through the
    // refusal, 2 the commit failed, 3 a record of the commit kept, 4 a record left after the load.
    bool whole = false;
    const int run = KorvaneTest::InChildProcess<int>(
        [&] {
            {
                const ScopedFileSizeLimit limit(64 * 1024);
                if (!Restart().loaded || recordsLeft() != 2) {
                    return 1;
                }
            }
            Move(Moves::BothWays);
            if (LabPc_Commit() == 0) {
                return 2;
            }
            LabSetAside own;
            bool present = false;
            if (!LabPc_ReadSetAside(LabPc_SetAsidePath(), own, present) ||
                (present && (own.mons.size() != 1 || !LabPc_SameSetAsideMon(own.mons[0].mon, c)))) {
                return 3;
            }
            LoadModels();
            return recordsLeft() == 0 ? 0 : 4;
        },
        true, whole);
    EXPECT_TRUE(whole);
    EXPECT_EQ(run, 0);
    EXPECT_EQ(recordsLeft(), 0);
    struct Found {
        int c = 0;
        int d = 0;
    };
    const Found found = KorvaneTest::InChildProcess<Found>(
        [&] {
            Found f;
            if (!Restart().loaded) {
                return f;
            }
            for (std::uint32_t i = 0; i < LAB_MON_SOURCES; ++i) {
                const LabMonSource& s = gLabMonSources[i];
                for (std::uint32_t bx = 0; bx < s.boxCount; ++bx) {
                    for (std::uint32_t e = 0; e < s.boxes[bx]->count; ++e) {
                        const MonRecord& mon = s.boxes[bx]->entries[e]->mon;
                        f.c += LabPc_SameSetAsideMon(mon, c) ? 1 : 0;
                        f.d += LabPc_SameSetAsideMon(mon, d) ? 1 : 0;
                    }
                }
            }
            return f;
        },
        true, whole);
    EXPECT_TRUE(whole);
    EXPECT_EQ(found.c, 1);
    EXPECT_EQ(found.d, 1);
    ExpectMoved(Find(), Moves::BothWays);
}

// A record whose creature the game's boxes have no room for: 25 loads of the Lab's creatures leave
// the file as it was, not rewritten, and say so once, and five starts after leave it so too, with
// no copies beside it; once a box has room the next load puts the creature back, and nothing named
// after the record stays, no more than after a whole two-way commit.
TEST_F(LabPcTransferOnDisk, ARecordWaitingForRoomIsLeftAloneAndNothingNamedAfterItStays) {
    const std::int32_t boxes = Save_GetKindRecordCount(kSaveBoxes);
    const auto capacity = static_cast<std::int32_t>(Save_GetKindEntryCount(kSaveBoxes));
    MonRecord filler{};
    filler.species = 9;
    filler.hp = 10;
    filler.level = 3;
    filler.trainerId = 99;
    for (std::int32_t box = 0; box < boxes; ++box) {
        for (std::int32_t e = Save_GetEntryCount(kSaveBoxes, box); e < capacity; ++e) {
            filler.experience = static_cast<std::uint32_t>(box * 100 + e);
            ASSERT_EQ(Save_WriteEntry(kSaveBoxes, box, e, &filler), 1);
        }
        Save_SealRecord(kSaveBoxes, box);
    }
    Save_SealBank(1);
    Save_SealBank(2);
    ASSERT_GE(Save_WriteBanksTogether((1u << 1) | (1u << 2)), 0);
    MonRecord c{};
    c.species = 7;
    c.hp = 20;
    c.level = 5;
    c.experience = 135;
    c.trainerId = 2222;
    LabSetAside record;
    record.mons.push_back(LabSetAsideMon{c, 1});
    const std::string path = LabPc_SetAsidePath();
    std::string error;
    ASSERT_TRUE(LabPc_WriteSetAsideFile(path, record, error)) << error;
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const std::string name = std::filesystem::path(path).filename().string();
    const auto named = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(mDir.Path())) {
            if (entry.path().filename().string().rfind(name, 0) == 0) {
                found.push_back(entry.path().filename().string());
            }
        }
        return found;
    };

    ::testing::internal::CaptureStderr();
    for (int load = 0; load < 25; ++load) {
        LoadModels();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    std::size_t lines = 0;
    for (std::size_t at = said.find("no room"); at != std::string::npos; at = said.find("no room", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 1u) << said;
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "not rewritten";
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << "not rewritten";
    // Five more starts, each a run of its own as far as the writers and the put-back know.
    ::testing::internal::CaptureStderr();
    for (int start = 0; start < 5; ++start) {
        Port::ResetSaveFileWriterForTests();
        LabPc_ResetTransferForTests();
        LoadModels();
    }
    (void)::testing::internal::GetCapturedStderr();
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "not rewritten at a start";
    EXPECT_EQ(named(), std::vector<std::string>{name}) << "no copies beside it";

    // The copies an earlier version's writer kept beside the record.
    std::filesystem::create_directory(path + ".backups");
    mDir.Write(name + ".backups/1.bak", mDir.Read(name));
    // Room in box 1 for it and for B.
    RecordStream* stream = RecordStream_Open(kSaveBoxes, 0, 1, 1);
    ASSERT_NE(stream, nullptr);
    std::vector<MonRecord> kept(static_cast<std::size_t>(capacity - 2), filler);
    ASSERT_EQ(RecordStream_Write(kept.data(), capacity - 2, stream), capacity - 2);
    RecordStream_CloseVoid(stream);
    Save_SealBank(2);
    ASSERT_EQ(Save_WriteBank(2), 1);
    ::testing::internal::CaptureStderr();
    LoadModels();
    (void)::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(named().empty()) << "the record went, and nothing named after it stays";
    EXPECT_EQ(std::count_if(Game(1)->entries, Game(1)->entries + Game(1)->count,
                            [&](const LabMonSlot* slot) { return LabPc_SameSetAsideMon(slot->mon, c); }),
              1);

    Move(Moves::BothWays);
    ::testing::internal::CaptureStderr();
    EXPECT_NE(LabPc_Commit(), 0);
    (void)::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(named().empty()) << "nothing named after the commit's record stays";
}

// A record cut by a byte, or whose count of creatures was changed, cannot be read: every put-back of
// the run keeps it as it is, and the player is told once, in the game, that what it holds is not
// back.
TEST_F(LabPcTransferOnDisk, ADamagedRecordIsKeptAndToldToThePlayerOnce) {
    LabSetAside record;
    MonRecord c{};
    c.species = 7;
    c.experience = 135;
    c.trainerId = 2222;
    record.mons.push_back(LabSetAsideMon{c, 1});
    const std::string path = LabPc_SetAsidePath();
    const std::string name = std::filesystem::path(path).filename().string();
    std::string error;
    ASSERT_TRUE(LabPc_WriteSetAsideFile(path, record, error)) << error;
    const std::string whole = mDir.Read(name);
    std::string recounted = whole;
    recounted[12] = 2; // two creatures where one is kept
    for (const auto& [what, bytes] : {std::pair{"cut by a byte", whole.substr(0, whole.size() - 1)},
                                      std::pair{"a count changed", recounted}}) {
        SCOPED_TRACE(what);
        mDir.Write(name, bytes);
        LabPc_ResetTransferForTests();
        Port::ResetNoticesForTests();
        ::testing::internal::CaptureStderr();
        LabPc_PutBackSetAsides();
        LoadModels();
        LoadModels();
        (void)::testing::internal::GetCapturedStderr();
        const std::vector<std::string> notices = Port::TakeNotices();
        EXPECT_EQ(
            std::count_if(notices.begin(), notices.end(),
                          [](const std::string& n) { return n.find("is not back") != std::string::npos; }),
            1)
            << (notices.empty() ? std::string("nothing told") : notices.front());
        EXPECT_EQ(mDir.Read(name), bytes) << "kept as it is";
    }
}

// Ten units of an item in the game's item box and a mail in its mailbox as well, in the flash
// file; the Lab's item and mail lists loaded.
class LabPcItemTransferOnDisk : public LabPcTransferOnDisk {
  protected:
    static constexpr std::uint8_t kItem = 5;

    static LabMailRecord Mail() {
        MailGameForm form{};
        std::memcpy(form.text, "HELLO", 5);
        const std::uint8_t hello[] = {0x87, 0x84, 0x8B, 0x8B, 0x8E};
        std::memset(form.message, 0x50, sizeof form.message);
        std::memcpy(form.message, hello, sizeof hello);
        form.messageEnd = 0x50;
        std::memcpy(form.author, "LAB", 3);
        form.authorId = 77;
        form.species = 25;
        form.item = 181;
        LabMailRecord mail{};
        std::memcpy(mail.bytes, &form, sizeof form);
        return mail;
    }

    void SetUp() override {
        LabPcTransferOnDisk::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The mail's block as well, as the Lab's mode loads it.
        if (mLoadMailBlock) {
            ASSERT_EQ(Cartlink_LoadSaveParts(0, 7), 1);
        }
        const std::uint8_t pairs[2] = {kItem, 10};
        RecordStream* stream = RecordStream_Open(0x12, 0, 0, 1);
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(RecordStream_Write(pairs, 1, stream), 1);
        RecordStream_CloseVoid(stream);
        const LabMailRecord mail = Mail();
        stream = RecordStream_Open(0x16, 0, 0, 1);
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(RecordStream_Write(&mail, 1, stream), 1);
        RecordStream_CloseVoid(stream);
        Save_SealBank(1);
        ASSERT_EQ(Save_WriteBank(1), 1);
        Save_SealBank(3);
        ASSERT_EQ(Save_WriteBank(3), 1);
        mFlashBytes = mDir.Read("korvane.flash");
        Load();
        // The mail as the game's save gives it back.
        ASSERT_EQ(gLabMailLists[LAB_MAIL_SAVE_BOX].count, 1);
        mMail = gLabMailLists[LAB_MAIL_SAVE_BOX].entries[0];
        // The cartridge's own units of it too.
        const Found found = ItemsFound();
        mUnits = found.units;
        ASSERT_GE(mUnits, 10);
        ASSERT_EQ(found.mails, 1);
    }

    void Load() {
        LabStorage_ResetForTests();
        LabPc_ResetForTests();
        LoadModels();
        LabStorage_Load(mPool);
        LabMail_Load(mPool);
    }

    // Four of the ten go from the game's item box to the cartridge's PC items and the mail from the
    // game's mailbox to the cartridge's while B comes into the game's box 1.
    static void MoveBoth() {
        ASSERT_EQ(gLabMailLists[LAB_MAIL_SAVE_BOX].count, 1);
        LabMail_Append(&gLabMailLists[LAB_MAIL_SAVE_BOX].entries[0], LAB_MAIL_CARTRIDGE_BOX);
        ASSERT_EQ(gLabMailLists[LAB_MAIL_SAVE_BOX].count, 0);
        LabItemStore* store = gLabItemStore;
        ASSERT_EQ(store->count2, 1);
        store->pairs2[1] = static_cast<std::uint8_t>(store->pairs2[1] - 4);
        store->changed[2] = 1;
        for (int i = 0; i < 4; ++i) {
            LabStorage_AddItem(kItem, 1);
        }
        LabMon_InsertIntoBox(Cart(0)->entries[0], Game(1), 0);
        ASSERT_EQ(LabPc_DetectChanges(LAB_PC_DETECT_MONS | LAB_PC_DETECT_ITEMS | LAB_PC_DETECT_MAIL), 1);
        ASSERT_NE(gLabPcChanges & LAB_PC_CARTRIDGE_MAIL, 0);
        ASSERT_NE(gLabPcChanges & LAB_PC_SAVE_MAIL, 0);
        ASSERT_NE(gLabPcChanges & LAB_PC_CARTRIDGE_ITEMS, 0);
        ASSERT_NE(gLabPcChanges & LAB_PC_SAVE_ITEMS, 0);
    }

    // The units of the item and the copies of the mail both sides hold at the next start, once the
    // Lab has loaded its lists.
    struct Found {
        int units = -1;
        int mails = -1;
    };
    Found ItemsFound() {
        int pipe[2];
        if (::pipe(pipe) != 0) {
            return {};
        }
        const pid_t reader = ::fork();
        if (reader == 0) {
            ::close(pipe[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                ::dup2(null, STDERR_FILENO);
            }
            Found found;
            int& units = found.units;
            if (Restart().loaded) {
                // Every mail list of both sides, read from its record.
                found.mails = 0;
                const struct {
                    std::int32_t kind;
                    std::int32_t capacity;
                } lists[] = {{0x25, Cartlink_GetKindEntryCount(0x25)},
                             {0x24, Cartlink_GetKindEntryCount(0x24)},
                             {0x17, static_cast<std::int32_t>(Save_GetKindEntryCount(0x17))},
                             {0x16, static_cast<std::int32_t>(Save_GetKindEntryCount(0x16))}};
                MailGameForm wanted;
                std::memcpy(&wanted, &mMail, sizeof wanted);
                for (const auto& list : lists) {
                    RecordStream* stream = RecordStream_Open(list.kind, 0, 0, 0);
                    if (stream == nullptr) {
                        continue;
                    }
                    std::vector<MailGameForm> entries(static_cast<std::size_t>(list.capacity));
                    const std::int32_t n = RecordStream_Read(entries.data(), list.capacity, stream);
                    RecordStream_CloseVoid(stream);
                    for (std::int32_t i = 0; i < n; ++i) {
                        // Its stored message and stationery: the decoded texts follow the side's form.
                        const MailGameForm& m = entries[static_cast<std::size_t>(i)];
                        found.mails += std::memcmp(m.message, wanted.message, sizeof m.message) == 0 &&
                                               m.item == wanted.item
                                           ? 1
                                           : 0;
                    }
                }
                LabStorage_Load(mPool);
                if (const LabItemStore* store = gLabItemStore) {
                    units = 0;
                    const auto add = [&](const std::uint8_t* pairs, std::uint32_t count) {
                        for (std::uint32_t i = 0; i < count; ++i) {
                            units += pairs[2 * i] == kItem ? pairs[2 * i + 1] : 0;
                        }
                    };
                    add(&store->bagPairs[0][0], store->bagTotal);
                    add(store->pairs1, store->count1);
                    add(store->pairs2, store->count2);
                    add(store->pairs3, store->count3);
                }
            }
            (void)!::write(pipe[1], &found, sizeof found);
            ::_exit(0);
        }
        ::close(pipe[1]);
        Found found;
        if (::read(pipe[0], &found, sizeof found) != static_cast<ssize_t>(sizeof found)) {
            found = Found{};
        }
        ::close(pipe[0]);
        int status = 0;
        ::waitpid(reader, &status, 0);
        return found;
    }

    // The commit in a child stopped right after its stop-th file write, for stop = 1, 2, ... until
    // one finishes: every unit and the mail are on a side at the next start after each, and the
    // whole commit keeps them once; the folder's files (a record an earlier commit left too) go back
    // as they were before each round.
    void ExpectKeptAfterEachWrite() {
        const Files files = TakeFiles();
        for (int stop = 1;; ++stop) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::testing::internal::CaptureStderr();
                int writes = 0;
                const auto count = [&] {
                    if (++writes == stop) {
                        ::_exit(3);
                    }
                };
                Faults().afterWrite = count;
                HostChipFlash::afterBatch = count;
                Commit();
                ::_exit(gLabPcChanges == 0 ? 0 : 4);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            const Found found = ItemsFound();
            PutFiles(files);
            if (WEXITSTATUS(status) == 0) {
                EXPECT_EQ(found.units, mUnits) << "the whole commit";
                EXPECT_EQ(found.mails, 1) << "the whole commit";
                break;
            }
            ASSERT_EQ(WEXITSTATUS(status), 3) << "the commit did not finish";
            EXPECT_GE(found.units, mUnits) << "stopped after write " << stop;
            EXPECT_GE(found.mails, 1) << "stopped after write " << stop;
            if (HasFailure() || stop > 200) {
                break;
            }
        }
    }

    int mUnits = 0;
    LabMailRecord mMail{};
    bool mLoadMailBlock = true;
};

// The cartridge's mail block not loaded, as by a screen that loaded only the main data and boxes.
class LabPcMailBlockMissing : public LabPcItemTransferOnDisk {
  protected:
    LabPcMailBlockMissing() { mLoadMailBlock = false; }
};

// A mail moved onto a cartridge whose mail block is not loaded is taken by no record: the commit
// fails instead of reporting success, and the mail stays in the game's save.
TEST_F(LabPcMailBlockMissing, AMailNoRecordTookFailsTheCommitAndStaysInTheGame) {
    LabMail_Append(&gLabMailLists[LAB_MAIL_SAVE_BOX].entries[0], LAB_MAIL_CARTRIDGE_BOX);
    ASSERT_EQ(LabPc_DetectChanges(LAB_PC_DETECT_MAIL), 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LabPc_Commit(), 0);
    (void)::testing::internal::GetCapturedStderr();
    EXPECT_NE(LabPc_OwedTransfer(), 0);
    EXPECT_EQ(ItemsFound().mails, 1) << "in the game's save still";
}

// Items and mail leaving the game's save in a commit that also brings a creature into it: stopped
// after each file write, or with the flash file refused and the program ended after, every unit
// and the mail are on a side at the next start; the whole commit moves them.
TEST_F(LabPcItemTransferOnDisk, ItemsAndMailLeavingTheGameInATwoWayCommitAreNeverLost) {
    MoveBoth();
    ExpectKeptAfterEachWrite();
    if (HasFailure()) {
        return;
    }

    ::testing::internal::CaptureStderr();
    {
        const ScopedFileSizeLimit limit(64 * 1024);
        EXPECT_EQ(LabPc_Commit(), 0);
    }
    (void)::testing::internal::GetCapturedStderr();
    const Files files = TakeFiles();
    const Found refused = ItemsFound();
    EXPECT_GE(refused.units, mUnits) << "after the refusal";
    EXPECT_GE(refused.mails, 1) << "after the refusal";
    PutFiles(files);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Port::SaveImagesBehindFiles(), 0);
    EXPECT_EQ(Port::SaveUnsavedCartridges(), 0);
    (void)::testing::internal::GetCapturedStderr();
    const Found ended = ItemsFound();
    EXPECT_GE(ended.units, mUnits) << "after the program's end";
    EXPECT_GE(ended.mails, 1) << "after the program's end";
}

// Four units leave the game's item box for the cartridge in a two-way commit stopped after its first
// write (the game's banks), and before the next start the cartridge gains four units of that item
// (its own play, or the Lab's gift): the next start finds every unit, the four in flight too.
TEST_F(LabPcItemTransferOnDisk, UnitsGainedOnTheCartridgeBeforeTheNextStartDoNotHideTheUnitsInFlight) {
    MoveBoth();
    ASSERT_NO_FATAL_FAILURE(StopAfterTheGameBanks());
    // This process's records are the cartridge's file as the stop left it: four units more in its
    // items, written to its file.
    std::uint8_t pairs[2 * 51] = {};
    RecordStream* in = RecordStream_Open(0x22, 0, 0, 0);
    ASSERT_NE(in, nullptr);
    const std::int32_t n = RecordStream_Read(pairs, 50, in);
    RecordStream_CloseVoid(in);
    std::uint8_t* pair = nullptr;
    for (std::int32_t i = 0; pair == nullptr && i < n; ++i) {
        pair = pairs[2 * i] == kItem ? &pairs[2 * i] : nullptr;
    }
    ASSERT_NE(pair, nullptr) << "the cartridge keeps units of it";
    ASSERT_LE(pair[1], 95);
    pair[1] = static_cast<std::uint8_t>(pair[1] + 4);
    RecordStream* out = RecordStream_Open(0x22, 0, 0, 1);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(RecordStream_Write(pairs, n, out), n);
    RecordStream_CloseVoid(out);
    ASSERT_EQ(Cartlink_StoreAll(0), 1);
    EXPECT_EQ(ItemsFound().units, mUnits + 4);
}

// Three units and the mail moved onto a cartridge that refuses its battery save, then a creature
// moved into the game's box before the commit is made again (which the quit prompt then makes
// whole, the game's save first): stopped after each file write, every unit and the mail are on a
// side at the next start, though the records already held the refused commit's lists.
TEST_F(LabPcItemTransferOnDisk, WhatARefusedCommitMovedIsSetAsideByTheNext) {
    LabMail_Append(&gLabMailLists[LAB_MAIL_SAVE_BOX].entries[0], LAB_MAIL_CARTRIDGE_BOX);
    LabItemStore* store = gLabItemStore;
    ASSERT_EQ(store->count2, 1);
    store->pairs2[1] = static_cast<std::uint8_t>(store->pairs2[1] - 3);
    store->changed[2] = 1;
    for (int i = 0; i < 3; ++i) {
        LabStorage_AddItem(kItem, 1);
    }
    ASSERT_EQ(LabPc_DetectChanges(LAB_PC_DETECT_ITEMS | LAB_PC_DETECT_MAIL), 1);
    ::testing::internal::CaptureStderr();
    {
        const ScopedFileSizeLimit limit(4096);
        EXPECT_EQ(LabPc_Commit(), 0);
    }
    (void)::testing::internal::GetCapturedStderr();
    ASSERT_EQ(gLabPcCommitRetry, 1) << "the cartridge refused";
    ASSERT_EQ(mDir.Read("korvane.flash"), mFlashBytes) << "the game's save as it was";

    // The detection keeps the owed transfer and, with the new change, makes the next commit whole.
    const std::uint8_t owed = LabPc_OwedTransfer();
    LabMon_InsertIntoBox(Cart(0)->entries[0], Game(1), 0);
    ASSERT_EQ(LabPc_DetectChanges(LAB_PC_DETECT_MONS | LAB_PC_DETECT_ITEMS | LAB_PC_DETECT_MAIL), 1);
    ASSERT_EQ(gLabPcChanges & owed, owed);
    ASSERT_EQ(gLabPcCommitRetry, 0);
    ExpectKeptAfterEachWrite();
}

// Units of one item set aside by two refused commits that bring B into the game's box, four in the
// first and three more in the second: the record keeps both amounts, and every unit is on a side
// after a stop after each write of the next commit.
TEST_F(LabPcItemTransferOnDisk, TwoRefusedCommitsOfOneItemSetAsideBothAmounts) {
    const auto move = [](int units) {
        LabItemStore* store = gLabItemStore;
        store->pairs2[1] = static_cast<std::uint8_t>(store->pairs2[1] - units);
        store->changed[2] = 1;
        for (int i = 0; i < units; ++i) {
            LabStorage_AddItem(kItem, 1);
        }
    };
    move(4);
    LabMon_InsertIntoBox(Cart(0)->entries[0], Game(1), 0);
    ASSERT_EQ(LabPc_DetectChanges(LAB_PC_DETECT_MONS | LAB_PC_DETECT_ITEMS), 1);
    const auto refused = [] {
        ::testing::internal::CaptureStderr();
        {
            const ScopedFileSizeLimit limit(64 * 1024);
            EXPECT_EQ(LabPc_Commit(), 0);
        }
        (void)::testing::internal::GetCapturedStderr();
        EXPECT_EQ(gLabPcCommitRetry, 0) << "the game's save refused";
    };
    refused();
    move(3);
    ASSERT_EQ(LabPc_DetectChanges(LAB_PC_DETECT_ITEMS), 1);
    refused();
    LabSetAside record;
    bool present = false;
    ASSERT_TRUE(LabPc_ReadSetAside(LabPc_SetAsidePath(), record, present));
    ASSERT_TRUE(present);
    ASSERT_EQ(record.items.size(), 1u);
    EXPECT_GE(record.items[0].amount, 7) << "both commits' units";
    ExpectKeptAfterEachWrite();
}

// A put-back whose mailbox and item list the game's save cannot open (its system pool full) puts
// nothing back and keeps the mail and the units in the record, which stays.
TEST_F(LabPcItemTransferOnDisk, AListThePutBackCouldNotWriteStaysInTheRecord) {
    const std::string path = (mDir / "set-aside").string();
    LabSetAside record;
    record.trainerId = gLabCartridgeCard.trainerId;
    record.gameId = gLabCartridgeCard.gameId;
    LabMailRecord other = mMail;
    other.bytes[sizeof other.bytes - 1] ^= 0x5A;
    record.mails.push_back(LabSetAsideMail{other, 1});
    record.items.push_back(LabSetAsideItem{kItem, 0, 4, static_cast<std::uint32_t>(mUnits) + 4});
    std::string error;
    ASSERT_TRUE(LabPc_WriteSetAsideFile(path, record, error)) << error;
    std::vector<void*> taken;
    while (void* block = Pool_AllocSystem(16)) {
        taken.push_back(block);
    }
    ::testing::internal::CaptureStderr();
    const bool answer = LabPc_PutBackSetAside(path, record, "a test").written;
    const std::string said = ::testing::internal::GetCapturedStderr();
    for (void* block : taken) {
        Pool_FreeSystem(block);
    }
    EXPECT_TRUE(answer) << said;
    EXPECT_EQ(said.find("are back"), std::string::npos) << "nothing counted as put back: " << said;
    LabSetAside left;
    bool present = false;
    ASSERT_TRUE(LabPc_ReadSetAside(path, left, present));
    ASSERT_TRUE(present) << "the record stays";
    ASSERT_EQ(left.mails.size(), 1u);
    EXPECT_EQ(std::memcmp(left.mails[0].mail.bytes, other.bytes, sizeof other.bytes), 0);
    ASSERT_EQ(left.items.size(), 1u);
    EXPECT_EQ(left.items[0].id, kItem);
    EXPECT_EQ(left.items[0].amount, 4);
    EXPECT_EQ(ItemsFound().units, mUnits) << "the game's save as it was";
}

// The set-aside record is read only at its exact size: a byte more or less is a damaged file,
// which the reader reports and a commit keeps.
TEST_F(LabPcItemTransferOnDisk, ASetAsideRecordOfAnyOtherSizeIsDamaged) {
    const std::string path = (mDir / "set-aside").string();
    LabSetAside record;
    record.items.push_back(LabSetAsideItem{kItem, 0, 4, 14});
    record.mails.push_back(LabSetAsideMail{mMail, 1});
    std::string error;
    ASSERT_TRUE(LabPc_WriteSetAsideFile(path, record, error)) << error;
    const std::string whole = mDir.Read("set-aside");
    const struct {
        const char* name;
        std::string bytes;
        bool sound;
    } cases[] = {
        {"exact", whole, true},
        {"a byte more", whole + '\0', false},
        {"a byte less", whole.substr(0, whole.size() - 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mDir.Write("set-aside", c.bytes);
        LabSetAside read;
        bool present = false;
        EXPECT_EQ(LabPc_ReadSetAside(path, read, present), c.sound);
        EXPECT_TRUE(present);
    }
}

// The record has no checksum: an entry no game's save could hold (the item lists' end marker, a
// creature out of the game's ranges) is damage, kept and told as any other.
TEST_F(LabPcItemTransferOnDisk, ASetAsideEntryNoSaveCouldHoldIsDamaged) {
    const std::string path = (mDir / "set-aside").string();
    MonRecord sound{};
    sound.species = 25;
    sound.level = 10;
    const struct {
        const char* name;
        std::uint8_t item;
        std::uint8_t species, level;
        bool readable;
    } cases[] = {
        {"sound", kItem, 25, 10, true},
        {"the item lists' end marker", LAB_ITEM_END, 25, 10, false},
        {"no species", kItem, 0, 10, false},
        {"a species past the last", kItem, 252, 10, false},
        {"level 0", kItem, 25, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LabSetAside record;
        MonRecord mon = sound;
        mon.species = c.species;
        mon.level = c.level;
        record.mons.push_back(LabSetAsideMon{mon, 1});
        record.items.push_back(LabSetAsideItem{c.item, 0, 4, 14});
        std::string error;
        ASSERT_TRUE(LabPc_WriteSetAsideFile(path, record, error)) << error;
        LabSetAside read;
        bool present = false;
        EXPECT_EQ(LabPc_ReadSetAside(path, read, present), c.readable);
        EXPECT_TRUE(present);
    }
}

// Units of one item are alike: those a put-back found no room for are owed outright, so units of
// the item the game's save gains while they wait (moved in from the cartridge) are never taken for
// them.
TEST_F(LabPcItemTransferOnDisk, UnitsWaitingForRoomAreOwedWhateverUnitsOfTheItemTheGameGainsMeanwhile) {
    const std::string path = (mDir / "set-aside").string();
    const auto list = [&](std::uint8_t ownUnits) {
        std::vector<std::uint8_t> pairs;
        for (std::uint32_t i = 0; pairs.size() < 2 * 250 - (ownUnits != 0 ? 2 : 0); ++i) {
            pairs.push_back(static_cast<std::uint8_t>(100 + i % 100));
            pairs.push_back(99);
        }
        if (ownUnits != 0) {
            pairs.push_back(kItem);
            pairs.push_back(ownUnits);
        }
        ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
        RecordStream* stream = RecordStream_Open(0x12, 0, 0, 1);
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(RecordStream_Write(pairs.data(), 250, stream), 250);
        RecordStream_CloseVoid(stream);
        Save_SealBank(3);
        ASSERT_EQ(Save_WriteBank(3), 1);
    };
    const auto units = [] {
        std::uint8_t pairs[2 * 250] = {};
        RecordStream* stream = RecordStream_Open(0x12, 0, 0, 0);
        const std::int32_t n = stream != nullptr ? RecordStream_Read(pairs, 250, stream) : 0;
        RecordStream_CloseVoid(stream);
        int found = 0;
        for (std::int32_t i = 0; i < n; ++i) {
            found += pairs[2 * i] == kItem ? pairs[2 * i + 1] : 0;
        }
        return found;
    };
    const auto putBack = [&] {
        LabSetAside record;
        bool present = false;
        ASSERT_TRUE(LabPc_ReadSetAside(path, record, present));
        ASSERT_TRUE(present);
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(LabPc_PutBackSetAside(path, record, "a test").written);
        (void)::testing::internal::GetCapturedStderr();
    };
    ASSERT_NO_FATAL_FAILURE(list(0));
    LabSetAside record;
    record.items.push_back(LabSetAsideItem{kItem, 0, 5, 5});
    std::string error;
    ASSERT_TRUE(LabPc_WriteSetAsideFile(path, record, error)) << error;
    ASSERT_NO_FATAL_FAILURE(putBack());
    EXPECT_EQ(units(), 0) << "no room";
    // Four units move in from the cartridge, and a pair has room again.
    ASSERT_NO_FATAL_FAILURE(list(4));
    ASSERT_NO_FATAL_FAILURE(putBack());
    EXPECT_EQ(units(), 4 + 5);
    EXPECT_FALSE(std::filesystem::exists(path)) << "all of it is back";
}

// A transfer whose commit is refused keeps what it moves beside what an earlier run left in the
// record: units of one item in both are two lots, never the larger one alone.
TEST_F(LabPcItemTransferOnDisk, AKeptTransferAddsToWhatAnEarlierRunSetAsideAndGivesItBackAlone) {
    const std::string path = (mDir / "set-aside").string();
    LabSetAside earlier;
    earlier.items.push_back(LabSetAsideItem{kItem, 0, 5, 104});
    std::string error;
    ASSERT_TRUE(LabPc_WriteSetAsideFile(path, earlier, error)) << error;
    const auto heldUnits = [&] {
        LabSetAside read;
        bool present = false;
        EXPECT_TRUE(LabPc_ReadSetAside(path, read, present));
        int amount = 0;
        for (const LabSetAsideItem& item : read.items) {
            amount += item.id == kItem ? item.amount : 0;
        }
        return amount;
    };
    LabSetAsideKeeper keeper;
    keeper.path = path;
    LabSetAside out;
    out.items.push_back(LabSetAsideItem{kItem, 0, 3, 99});
    ASSERT_EQ(LabPc_KeepSetAside(keeper, out, error), LAB_SET_ASIDE_KEPT) << error;
    EXPECT_EQ(heldUnits(), 5 + 3);
    // A second refused attempt of the same transfer, measured from the same sides: no more.
    ASSERT_EQ(LabPc_KeepSetAside(keeper, out, error), LAB_SET_ASIDE_KEPT) << error;
    EXPECT_EQ(heldUnits(), 5 + 3);
    LabPc_ReleaseSetAside(keeper);
    EXPECT_EQ(heldUnits(), 5) << "what the earlier run left";
}

// A start that puts back a creature the game's save then refuses keeps the record for the rest
// of its run, though its next load finds the creature in memory: the start after finds it again.
TEST_F(LabPcTransferOnDisk, APutBackTheDiskRefusesKeepsTheRecord) {
    Move(Moves::BothWays);
    ASSERT_NO_FATAL_FAILURE(StopAfterTheGameBanks());
    int status = 0;
    const auto record = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(mDir.Path())) {
            if (entry.path().filename().string().find(".lab-transfer") != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(record());

    const pid_t start = ::fork();
    if (start == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
        }
        const ScopedFileSizeLimit limit(64 * 1024);
        const Counts counts = Restart();
        // A back in memory only; the next load of the same run.
        LoadModels();
        ::_exit(counts.loaded && counts.gameA == 1 && gLabMonSources != nullptr && record() ? 0 : 5);
    }
    ASSERT_EQ(::waitpid(start, &status, 0), start);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "A back in memory, the record still on disk";
    EXPECT_TRUE(record());
    const Counts after = Find();
    EXPECT_EQ(after.gameA + after.cartridgeA, 1) << after;
}

// What stands at the set-aside record's name and is no such file (a FIFO, a link to a device, a
// folder, a file larger than any record, a loop of links, a file the user cannot read) stops a
// two-way commit before its first write, with the player told: it is never waited on nor read, it is
// left as it is, and nothing moves. A link into a missing folder holds no record, and the record's
// write through it is refused: the commit stops there too.
TEST_F(LabPcTransferOnDisk, ASetAsideNameThatIsNoRecordStopsTheCommitUnwritten) {
    constexpr std::uint64_t kLargerThanAnyRecord = 4u << 20;
    for (const KorvaneTest::Hostile kind : KorvaneTest::kHostilePaths) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        const pid_t child = ::fork();
        if (child == 0) {
            // A commit that waits on the FIFO ends here instead of holding the test.
            ::alarm(20);
            Move(Moves::BothWays);
            const KorvaneTest::HostileMade made =
                KorvaneTest::MakeHostile(kind, LabPc_SetAsidePath(), kLargerThanAnyRecord);
            const std::string cartridge = mDir.Read("cart1.sav");
            const std::string game = mDir.Read("korvane.flash");
            ::testing::internal::CaptureStderr();
            const std::int32_t committed = LabPc_Commit();
            const std::string said = ::testing::internal::GetCapturedStderr();
            const bool unwritten = mDir.Read("cart1.sav") == cartridge && mDir.Read("korvane.flash") == game;
            const char* told = kind == KorvaneTest::Hostile::DanglingLink
                                   ? "The Lab's transfer was not saved: "
                                   : "is there but cannot be read";
            ::_exit(committed != 0 ? 4 : said.find(told) == std::string::npos ? 5 : !unwritten ? 6 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // 4: the commit answered success; 5: the player was not told; 6: a side was written.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        for (const auto& entry : std::filesystem::directory_iterator(mDir.Path())) {
            if (entry.path().filename().string().find(".lab-transfer") != std::string::npos) {
                EXPECT_EQ(KorvaneTest::HostileFound(entry.path(), kLargerThanAnyRecord),
                          KorvaneTest::HostileName(kind));
                std::filesystem::remove_all(entry.path());
            }
        }
    }
}

// A set-aside record the system refuses stops the commit before its first write, and the player is
// told what to do, true to what refused it: room for a full disk and write access for a folder that
// cannot be written (both mended by the box's advice too), and moving away a link at the record's
// name that leads into a folder that is not there, which neither would mend.
TEST_F(LabPcTransferOnDisk, ARefusedRecordIsToldWithAdviceTrueToWhatRefusedIt) {
    enum class Cause { FullDisk, FolderNotWritable, LinkIntoAMissingFolder };
    const std::string record = LabPc_SetAsidePath();
    const struct {
        const char* name;
        Cause cause;
        Port::SaveFailureKind kind;
        std::string advice;
    } rows[] = {
        {"a full disk", Cause::FullDisk, Port::SaveFailureKind::WriteRefused, "free disk space"},
        {"a folder that cannot be written", Cause::FolderNotWritable, Port::SaveFailureKind::WriteRefused,
         "make " + mDir.Path().string() + " writable"},
        {"a link into a missing folder", Cause::LinkIntoAMissingFolder, Port::SaveFailureKind::Explained,
         "move " + record + " away"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(20);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                ::dup2(null, STDERR_FILENO);
            }
            Move(Moves::BothWays);
            const std::string cartridge = mDir.Read("cart1.sav");
            const std::string game = mDir.Read("korvane.flash");
            std::optional<ScopedFileSizeLimit> full;
            std::optional<WithoutFileOverride> asAUser;
            switch (row.cause) {
            case Cause::FullDisk:
                full.emplace(0);
                break;
            case Cause::FolderNotWritable:
                ::chmod(mDir.Path().c_str(), 0555);
                asAUser.emplace();
                break;
            case Cause::LinkIntoAMissingFolder:
                MakeHostile(Hostile::DanglingLink, record, 0);
                break;
            }
            const std::int32_t committed = LabPc_Commit();
            full.reset();
            asAUser.reset();
            const Port::SaveFailure told = Port::BeginShowingSaveFailure();
            const bool unwritten = mDir.Read("cart1.sav") == cartridge && mDir.Read("korvane.flash") == game;
            const bool advised =
                told.message.starts_with("The Lab's transfer was not saved: the record " + record) &&
                told.message.ends_with(". Nothing was moved; " + row.advice + ", then save again.");
            ::_exit(committed != 0 ? 4 : !advised ? 5 : told.kind != row.kind ? 6 : !unwritten ? 7 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::chmod(mDir.Path().c_str(), 0755);
        std::filesystem::remove(record);
        // 4: the commit answered success; 5: not told, or told other advice; 6: another kind of
        // failure; 7: a side was written.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
}

// A two-way commit the flash file refuses (A out of the game's banks in memory, B in them, the
// cartridge's records holding the same): it stays owed through the next detection, a store of the
// cartridge by another screen (the Lab front's dialogs store it) writes nothing, nor does its
// power-off, and after the program's end with the flash file still refused the next start finds A
// and B each on a side.
TEST_F(LabPcTransferOnDisk, NoStoreOfTheCartridgeWritesItWhileItsTransferWaitsForTheGameSave) {
    Move(Moves::BothWays);
    const std::string sav = mDir.Read("cart1.sav");
    const ScopedFileSizeLimit limit(64 * 1024);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(LabPc_Commit(), 0);
    EXPECT_EQ(LabPc_OwedTransfer(), LAB_PC_CARTRIDGE_MONS | LAB_PC_SAVE_MONS);
    EXPECT_EQ(LabPc_DetectChanges(LAB_PC_DETECT_MONS | LAB_PC_DETECT_ITEMS | LAB_PC_DETECT_MAIL), 1);
    EXPECT_EQ(LabPc_OwedTransfer(), LAB_PC_CARTRIDGE_MONS | LAB_PC_SAVE_MONS) << "still owed";
    EXPECT_EQ(Cartlink_StoreAll(0), 0) << "another screen's store";
    Cartlink_PowerOff(0);
    EXPECT_EQ(Port::SaveImagesBehindFiles(), 1) << "the flash file still refused";
    EXPECT_EQ(Port::SaveUnsavedCartridges(), 0);
    (void)::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(mDir.Read("cart1.sav") == sav) << "the cartridge's file as it was";
    ExpectNoneLost(Find(), "after the program's end");
}

// The cue of each press the Lab's prompts answer.
std::vector<std::int32_t> sCues;

// LabPcTransferOnDisk with a creature that can fight in the cartridge's party, in its file, and the
// Lab's widgets, which the leave prompts open in.
class LabPcPromptsOnDisk : public LabPcTransferOnDisk {
  protected:
    void SetUp() override {
        LabPcTransferOnDisk::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(StoreOnCartridge(kPartyKind, 0, {Creature(4, 555, 8000, 20)}));
        mSav = mDir.Read("cart1.sav");
        LabStorage_ResetForTests();
        LoadModels();
        ASSERT_EQ(gLabMonBoxes[0].count, 1);
        ASSERT_EQ(LabPc_PartyHasNoFighter(), 0);
        sCues.clear();
        // The prompts' own cues; the library's window cues are its tests' business.
        Sound_SetCueListenerForTests([](std::int32_t cue) {
            if (cue == 72 || cue == 97 || (cue >= 300 && cue <= 302)) {
                sCues.push_back(cue);
            }
        });
        LabLib_InitWidgets();
    }
    void TearDown() override {
        Sound_SetCueListenerForTests(nullptr);
        HostChipFlash::beforeBatch = nullptr;
        HostChipFlash::afterBatch = nullptr;
        LabPcQuit_ResetForTests();
        Pad_ResetForTests();
        LabPcTransferOnDisk::TearDown();
    }

    static constexpr std::int32_t kPartyKind = 0x20;
    static constexpr std::uint16_t kA = 0x8000;
    static constexpr std::uint16_t kB = 0x4000;

    // Frames of the widgets, controller 1 pressing the buttons in the first.
    static void Frames(int n, std::uint16_t press = 0) {
        for (int i = 0; i < n; ++i) {
            gPadStates[0].pressed = i == 0 ? press : 0;
            LabLib_UpdateWidgets();
        }
        gPadStates[0].pressed = 0;
    }
};

// A two-way transfer saved from the creature arranging screen, its battery save refused by the disk,
// and the wait for the cartridge given up with B: the list screen's leave then offers only saving
// again or staying, and keeps the transfer owed. A creature changed after, saved from the list
// screen with the disk taking files, is in its record at the next start with A and B moved.
TEST_F(LabPcPromptsOnDisk, AfterARefusedTransferTheListScreenOffersOnlySavingAndALaterChangeIsSaved) {
    Move(Moves::BothWays);
    // Files may not grow past 4 KiB but while the game's banks are written: the battery save alone
    // is refused.
    std::optional<ScopedFileSizeLimit> limit;
    limit.emplace(4096);
    HostChipFlash::beforeBatch = [&] { limit.reset(); };
    HostChipFlash::afterBatch = [&] { limit.emplace(4096); };
    ::testing::internal::CaptureStderr();
    LabPcQuit_Open(1, LabLib_NoOp);
    Frames(10);
    ASSERT_NE(gLabPcQuitSave, nullptr);
    Frames(1, kA);
    Frames(gLabPcQuitSave->wait + 3);
    ASSERT_EQ(gLabPcQuitSave->retry, LAB_PC_SAVE_WAIT_CARTRIDGE) << "the cartridge refused";
    Frames(12, kB);
    (void)::testing::internal::GetCapturedStderr();
    HostChipFlash::beforeBatch = nullptr;
    HostChipFlash::afterBatch = nullptr;
    limit.reset();
    ASSERT_EQ(gLabPcQuitSave, nullptr) << "B gave up the wait";
    ASSERT_EQ(gLabPcCommitRetry, 1);
    const std::uint8_t owed = LabPc_OwedTransfer();
    ASSERT_NE(owed, 0);

    LabListScreen_Leave();
    Frames(10);
    EXPECT_EQ(gLabPcQuitConfirm, nullptr) << "no plain leave prompt";
    ASSERT_NE(gLabPcQuitSave, nullptr);
    EXPECT_EQ(gLabPcQuitSave->disabled[1], 1) << "no leaving unsaved";
    Frames(12, kB);
    EXPECT_EQ(gLabPcQuitSave, nullptr);
    EXPECT_EQ(LabPc_OwedTransfer(), owed) << "still owed";

    gLabMonBoxes[0].entries[0]->mon.moves[1] = 44;
    gLabMonBoxes[0].changed = 1;
    sCues.clear();
    ::testing::internal::CaptureStderr();
    LabListScreen_Leave();
    Frames(10);
    ASSERT_NE(gLabPcQuitSave, nullptr);
    Frames(1, kA);
    Frames(gLabPcQuitSave->wait + 3);
    Frames(12);
    (void)::testing::internal::GetCapturedStderr();
    EXPECT_EQ(gLabPcQuitSave, nullptr);
    ASSERT_FALSE(sCues.empty());
    EXPECT_EQ(sCues.back(), 301) << "saved";
    EXPECT_EQ(LabPc_OwedTransfer(), 0);
    const Counts found = Find();
    ExpectMoved(found, Moves::BothWays);
    EXPECT_EQ(found.partyMove, 44) << "the change in its record";
}

// Which file the disk refuses during the commit.
enum class Refused { FlashFile, BatterySave, Everything };

struct RefusedCase {
    Moves moves;
    Refused refused;
};

class LabPcRefusedTransfer : public LabPcTransferOnDisk, public ::testing::WithParamInterface<RefusedCase> {};

// The disk refuses a file of the commit: the commit answers that it failed, the player is told, the
// transfer stays owed (the quit prompt keeps the player from leaving unsaved), and a start right
// then finds A and B on a side. The disk then takes files again and the program ends, writing
// what its saves hold in memory: the next start finds A and B on a side still, the game's save
// written before any cartridge that depended on it.
TEST_P(LabPcRefusedTransfer, TheProgramsEndLosesNoCreature) {
    const RefusedCase c = GetParam();
    Move(c.moves);
    std::optional<ScopedFileSizeLimit> limit;
    // 64 KiB takes the 32 KiB battery save and the record but not the 128 KiB flash file; 4 KiB
    // takes the record alone, and is lifted while a bank is written to leave only the battery save
    // refused; 16 bytes takes nothing.
    switch (c.refused) {
    case Refused::FlashFile:
        limit.emplace(64 * 1024);
        break;
    case Refused::BatterySave:
        limit.emplace(4096);
        HostChipFlash::beforeBatch = [&] { limit.reset(); };
        HostChipFlash::afterBatch = [&] { limit.emplace(4096); };
        break;
    case Refused::Everything:
        limit.emplace(16);
        break;
    }
    ::testing::internal::CaptureStderr();
    const std::int32_t answer = LabPc_Commit();
    limit.reset();
    HostChipFlash::beforeBatch = nullptr;
    HostChipFlash::afterBatch = nullptr;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, 0) << said;
    EXPECT_NE(LabPc_OwedTransfer(), 0) << "still owed";
    EXPECT_FALSE(Port::TakeSaveFailure().empty()) << "told";
    ExpectNoneLost(Find(true), "after the refusal");

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Port::SaveImagesBehindFiles(), 0);
    EXPECT_EQ(Port::SaveUnsavedCartridges(), 0);
    (void)::testing::internal::GetCapturedStderr();
    ExpectNoneLost(Find(), "after the program's end");
}

std::string RefusedName(const ::testing::TestParamInfo<RefusedCase>& info) {
    const char* moves[] = {"GameToCartridge", "CartridgeToGame", "BothWays", "Swap"};
    const char* refused[] = {"FlashFile", "BatterySave", "Everything"};
    return std::string(moves[static_cast<int>(info.param.moves)]) + "_" +
           refused[static_cast<int>(info.param.refused)];
}

std::vector<RefusedCase> AllRefusedCases() {
    std::vector<RefusedCase> cases;
    for (const Moves m : kAllMoves) {
        for (const Refused r : {Refused::FlashFile, Refused::BatterySave, Refused::Everything}) {
            cases.push_back({m, r});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Each, LabPcRefusedTransfer, ::testing::ValuesIn(AllRefusedCases()), RefusedName);

} // namespace
} // namespace KorvaneTest
