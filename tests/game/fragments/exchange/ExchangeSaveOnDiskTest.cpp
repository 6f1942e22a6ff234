// The exchange's write of both cartridges end to end, killed and refused: the game's Cartlink code
// over the host's emulated Cartlink with each cartridge's battery save in a file, and the game's
// save on the host's flash chip and its file; after each stop a fresh process loads both
// cartridges as the exchange does and counts every creature and mail on both and in the game's save.

#include "../../cartlink/CartlinkFixture.h"
#include "../../save/HostChipFlash.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/fragments/exchange/Exchange.h"
#include "game/fragments/exchange/ExchangeConfirm.h"
#include "game/fragments/exchange/ExchangeSetAside.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/fragments/storage_pc/LabPcTransfer.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveEntries.h"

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
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::int32_t kParty = 0x20, kBoxes = 0x21, kPartyMail = 0x25, kMailbox = 0x24;
constexpr std::int32_t kSaveBoxes = 0x11, kSaveHeldMail = 0x17, kSaveMailbox = 0x16;
constexpr int kPorts[2] = {0, 2};
// What tells A (side 0's) and B (side 1's) apart from anything else.
constexpr std::uint16_t kTrainer[2] = {1234, 4321};
constexpr std::uint32_t kExperience[2] = {1000, 1728};
constexpr std::uint8_t kMailItem = 181;

// How many of A and B, and of their mails, each place holds: the cartridges and the game's save.
struct Counts {
    bool loaded = false;
    int mons[2][3] = {}; // [A or B][cartridge 0, cartridge 1, game]
    int mails[2][3] = {};
    int Mons(int who) const { return mons[who][0] + mons[who][1] + mons[who][2]; }
    int Mails(int who) const { return mails[who][0] + mails[who][1] + mails[who][2]; }
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
    for (int who = 0; who < 2; ++who) {
        out << (who == 0 ? "A" : " B") << ": cartridges " << c.mons[who][0] << "/" << c.mons[who][1]
            << ", game " << c.mons[who][2] << " (mail " << c.mails[who][0] << "/" << c.mails[who][1]
            << ", game " << c.mails[who][2] << ")";
    }
    return out;
}

int Who(const MonRecord& mon) {
    for (int who = 0; who < 2; ++who) {
        if (mon.trainerId == kTrainer[who] && mon.experience == kExperience[who]) {
            return who;
        }
    }
    return -1;
}

int WhoseMail(const LabMailRecord& mail) {
    MailGameForm form{};
    std::memcpy(&form, mail.bytes, sizeof form);
    for (int who = 0; who < 2; ++who) {
        if (form.authorId == kTrainer[who] && form.species == 0x40 + who) {
            return who;
        }
    }
    return -1;
}

// Two second-generation cartridges in controller ports 1 and 3, each with one creature in its party
// holding mail (A on side 0, B on side 1), in their files; the game's save on the chip and its file.
class ExchangeSaveOnDisk : public CartlinkGameTest {
  protected:
    void SetUp() override {
        mDir.Write("korvane.flash", std::string(mFlash.image.begin(), mFlash.image.end()));
        mChip.emplace();
        HandheldSave save(HandheldGeneration::Second);
        save.Seal();
        Plug(0, save);
        Plug(2, save);
        ASSERT_EQ(Scan(), 5u);
        for (int side = 0; side < 2; ++side) {
            const int port = kPorts[side];
            ASSERT_EQ(Cartlink_LoadSaveParts(port, 7), 1);
            MonRecord mon{};
            mon.species = static_cast<std::uint8_t>(side == 0 ? 25 : 133);
            mon.moves[0] = 33;
            mon.hp = 20;
            mon.level = 10;
            mon.heldItem = kMailItem;
            mon.trainerId = kTrainer[side];
            mon.experience = kExperience[side];
            mon.dvWord = static_cast<std::uint16_t>(0x1111 * (side + 1));
            mon.nickname[0] = 0x50;
            mon.trainerName[0] = 0x80;
            mon.trainerName[1] = 0x50;
            RecordStream* party = RecordStream_Open(kParty, port, 0, RECORD_STREAM_REWRITE);
            ASSERT_NE(party, nullptr);
            ASSERT_EQ(RecordStream_Write(&mon, 1, party), 1);
            RecordStream_Close(party);
            MailGameForm mail[6] = {};
            mail[0].species = static_cast<std::uint8_t>(0x40 + side);
            mail[0].authorId = kTrainer[side];
            mail[0].item = kMailItem;
            std::memset(mail[0].message, 0x50, sizeof mail[0].message);
            mail[0].message[0] = static_cast<std::uint8_t>(0x80 + side);
            RecordStream* out = RecordStream_Open(kPartyMail, port, 0, RECORD_STREAM_REWRITE);
            ASSERT_NE(out, nullptr);
            RecordStream_Write(mail, 6, out);
            RecordStream_Close(out);
            ASSERT_EQ(Cartlink_StoreAll(port), 1);
        }
        mStart = TakeFiles();
        const Counts before = Find();
        for (int who = 0; who < 2; ++who) {
            ASSERT_EQ(before.mons[who][who], 1) << before;
            ASSERT_EQ(before.Mons(who), 1) << before;
            ASSERT_EQ(before.mails[who][who], 1) << before;
        }
    }
    void TearDown() override { Exchange_ResetForTests(); }

    // The exchange as the save screen has it: both sides' parties read into the sides, each
    // picking its first creature, swapped, the save chosen.
    void Pick() {
        Exchange_ResetForTests();
        gExchange.sidePorts[0] = static_cast<std::uint8_t>(kPorts[0]);
        gExchange.sidePorts[1] = static_cast<std::uint8_t>(kPorts[1]);
        for (int side = 0; side < 2; ++side) {
            ExchangeBox& party = gExchangeSides[side].boxes[0];
            RecordStream* in = RecordStream_Open(kParty, kPorts[side], 0, RECORD_STREAM_READ);
            ASSERT_NE(in, nullptr);
            party.count = static_cast<std::uint8_t>(RecordStream_Read(party.mons, 6, in));
            RecordStream_Close(in);
            ASSERT_EQ(party.count, 1);
            gExchangeSides[side].arrivedSpecies = party.mons[0].species;
        }
        Exchange_SwapPicked();
        mConfirm = ExchangeConfirm{};
        mConfirm.streamsPending = 1;
        gExchangeConfirm = &mConfirm;
    }

    // The save, as the screen's retries run it.
    static bool Save() {
        for (int step = 0; step < 3; ++step) {
            if (Exchange_SaveStep() == 1) {
                return true;
            }
        }
        return false;
    }

    using Files = FolderFiles;
    Files TakeFiles() const { return TakeFolderFiles(mDir.Path()); }
    void PutFiles(const Files& files) { PutFolderFiles(mDir.Path(), files); }
    bool RecordLeft() const {
        for (const auto& entry : std::filesystem::directory_iterator(mDir.Path())) {
            if (entry.path().filename().string().find(".exchange-") != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // The next start, in a process of its own: the banks from the flash file, both cartridges from
    // their files, the start's put-back of what a record kept, everything counted. With keepFiles,
    // what that start wrote is undone.
    Counts Find(bool keepFiles = false) {
        const Files files = TakeFiles();
        bool whole = false;
        const Counts counts = KorvaneTest::InChildProcess<Counts>([this] { return Restart(); }, true, whole);
        EXPECT_TRUE(whole) << "the start reported";
        EXPECT_TRUE(counts.loaded) << "a flash file and two cartridges that load";
        if (keepFiles) {
            PutFiles(files);
        }
        return counts;
    }

    Counts Restart() {
        Counts counts;
        Exchange_ResetForTests();
        LabPc_ResetTransferForTests();
        if (!StartAgain() || Scan() != 5u || Cartlink_LoadSaveParts(0, 7) != 1 ||
            Cartlink_LoadSaveParts(2, 7) != 1) {
            return counts;
        }
        // The start's put-back, before any screen.
        LabPc_PutBackSetAsides();
        const auto countMons = [&](std::int32_t kind, std::int32_t port, std::int32_t groups, int place) {
            for (std::int32_t group = 0; group < groups; ++group) {
                RecordStream* in = RecordStream_Open(kind, port, group, RECORD_STREAM_READ);
                if (in == nullptr) {
                    continue;
                }
                MonRecord mon{};
                while (RecordStream_Read(&mon, 1, in) == 1) {
                    if (const int who = Who(mon); who >= 0) {
                        ++counts.mons[who][place];
                    }
                    mon = MonRecord{};
                }
                RecordStream_Close(in);
            }
        };
        const auto countMail = [&](std::int32_t kind, std::int32_t port, std::int32_t entries, int place) {
            std::vector<LabMailRecord> mail(static_cast<std::size_t>(std::max(entries, 0)));
            RecordStream* in = RecordStream_Open(kind, port, 0, RECORD_STREAM_READ);
            if (in == nullptr) {
                return;
            }
            const std::int32_t n = RecordStream_Read(mail.data(), entries, in);
            RecordStream_Close(in);
            for (std::int32_t i = 0; i < n; ++i) {
                if (const int who = WhoseMail(mail[static_cast<std::size_t>(i)]); who >= 0) {
                    ++counts.mails[who][place];
                }
            }
        };
        for (int side = 0; side < 2; ++side) {
            const int port = kPorts[side];
            countMons(kParty, port, 1, side);
            countMons(kBoxes, port, Cartlink_GetKindGroupCount(port, kBoxes), side);
            countMail(kPartyMail, port, Cartlink_GetKindEntryCount(kPartyMail), side);
            countMail(kMailbox, port, Cartlink_GetKindEntryCount(kMailbox), side);
        }
        countMons(kSaveBoxes, 0, Save_GetKindRecordCount(kSaveBoxes), 2);
        countMail(kSaveHeldMail, 0, static_cast<std::int32_t>(Save_GetKindEntryCount(kSaveHeldMail)), 2);
        countMail(kSaveMailbox, 0, static_cast<std::int32_t>(Save_GetKindEntryCount(kSaveMailbox)), 2);
        counts.loaded = true;
        return counts;
    }

    static void ExpectNoneLost(const Counts& c, const std::string& when) {
        for (int who = 0; who < 2; ++who) {
            EXPECT_GE(c.Mons(who), 1) << (who == 0 ? "A" : "B") << " lost " << when << ": " << c;
            EXPECT_LE(c.Mons(who), 2) << when << ": " << c;
            EXPECT_GE(c.Mails(who), 1) << (who == 0 ? "A" : "B") << "'s mail lost " << when << ": " << c;
        }
    }
    static void ExpectExchanged(const Counts& c) {
        for (int who = 0; who < 2; ++who) {
            EXPECT_EQ(c.mons[who][who ^ 1], 1) << c;
            EXPECT_EQ(c.Mons(who), 1) << c;
            EXPECT_EQ(c.mails[who][who ^ 1], 1) << c;
            EXPECT_EQ(c.Mails(who), 1) << c;
        }
    }

    ScopedEnv mFlashFile{"PORT_FLASH_FILE", (mDir / "korvane.flash").string()};
    std::optional<HostChipFlash> mChip;
    ExchangeConfirm mConfirm{};
    Files mStart;
};

// Stopped right after each write into either cartridge's battery RAM (each a write of its file)
// and each power-off, the exchange leaves A and B and their mail somewhere at the next start; the
// whole save exchanges them, and leaves no record.
TEST_F(ExchangeSaveOnDisk, AStopAfterEveryWriteLosesNoCreatureOrMail) {
    Pick();
    for (int stop = 1;; ++stop) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::testing::internal::CaptureStderr();
            int writes = 0;
            Faults().afterWrite = [&] {
                if (++writes == stop) {
                    ::_exit(3);
                }
            };
            ::_exit(Save() ? 0 : 4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 0) {
            EXPECT_FALSE(RecordLeft()) << "the record goes with the last write";
            ExpectExchanged(Find());
            break;
        }
        ASSERT_EQ(WEXITSTATUS(status), 3) << "the save did not finish";
        ExpectNoneLost(Find(), "stopped after write " + std::to_string(stop));
        PutFiles(mStart);
        if (HasFailure() || stop > 400) {
            return;
        }
    }
}

// Stopped once the first cartridge is stored (side 0 holds B, side 1 still holds B: A on neither
// cartridge), the next start puts A into the game's save with neither cartridge in, as when the
// friend's cartridge never comes back, and tells the player; the start after finds A once.
TEST_F(ExchangeSaveOnDisk, WhatAStoppedExchangeSetAsideIsBackAtTheNextStartWithNeitherCartridge) {
    Pick();
    const pid_t child = ::fork();
    if (child == 0) {
        ::testing::internal::CaptureStderr();
        Faults().afterWrite = [this] {
            if (mConfirm.stored == 1) {
                ::_exit(3);
            }
        };
        ::_exit(Save() ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3);
    ASSERT_TRUE(RecordLeft());
    struct Start {
        bool loaded = false;
        int a = 0;
        bool told = false;
    };
    bool whole = false;
    const Start start = KorvaneTest::InChildProcess<Start>(
        [&] {
            Start st;
            Exchange_ResetForTests();
            LabPc_ResetTransferForTests();
            if (!StartAgain()) {
                return st;
            }
            LabPc_PutBackSetAsides();
            st.a = GameBoxCreatures([](const MonRecord& mon) { return Who(mon) == 0; });
            st.told = Told("back in the game's");
            st.loaded = true;
            return st;
        },
        true, whole);
    ASSERT_TRUE(whole && start.loaded);
    EXPECT_EQ(start.a, 1) << "A in the game's save";
    EXPECT_TRUE(start.told);
    EXPECT_FALSE(RecordLeft());
    const Counts after = Find();
    ExpectNoneLost(after, "at the start after");
    EXPECT_EQ(after.Mons(0), 1) << after;
}

// Killed at random moments of the save, timed inside the child that runs it.
TEST_F(ExchangeSaveOnDisk, AKillAtARandomMomentLosesNoCreatureOrMail) {
    Pick();
    const int whole = WriterMicrosInChild([] {
        ::testing::internal::CaptureStderr();
        Save();
    });
    ASSERT_GT(whole, 0);
    ExpectExchanged(Find());
    PutFiles(mStart);
    const int rounds = CaseCount(12);
    const int ran = RunKilledWriters(
        rounds, 4417, whole,
        [] {
            ::testing::internal::CaptureStderr();
            Save();
        },
        [&](int round) {
            ExpectNoneLost(Find(), "in round " + std::to_string(round));
            PutFiles(mStart);
            return !HasFailure();
        });
    EXPECT_EQ(ran, rounds);
}

// The second cartridge's battery save refused (files may not grow past 4 KiB once the first
// cartridge is stored): the save answers failure and never success, the player is told, and
// nothing is lost at a start then, nor after the program's end writes what it can; once the disk
// takes the files, the save screen's own retry goes on from the cartridge that failed and
// finishes the exchange.
TEST_F(ExchangeSaveOnDisk, ARefusedSecondCartridgeLosesNothingAndTheRetryFinishes) {
    Pick();
    std::optional<ScopedFileSizeLimit> limit;
    Faults().afterWrite = [&] {
        if (mConfirm.stored == 1 && !limit.has_value()) {
            limit.emplace(4096);
        }
    };
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Save()) << "never success";
    (void)::testing::internal::GetCapturedStderr();
    Faults().afterWrite = nullptr;
    ASSERT_TRUE(limit.has_value()) << "the first cartridge was stored";
    EXPECT_EQ(mConfirm.stored, 1);
    EXPECT_FALSE(Port::TakeSaveFailure().empty()) << "told";
    // The next start's files are written with room: it is another process.
    limit.reset();
    ExpectNoneLost(Find(true), "after the refusal");

    limit.emplace(4096);
    ::testing::internal::CaptureStderr();
    EXPECT_NE(Port::SaveUnsavedCartridges(), 0) << "still refused at the program's end";
    (void)::testing::internal::GetCapturedStderr();
    limit.reset();
    ExpectNoneLost(Find(true), "after a refused program end");

    // The save screen's retries, frame by frame: the cartridge behind its file never leaves, so
    // the write is tried again after a pause, and fails while the disk refuses.
    gExchange.confirmState = EXCHANGE_CONFIRM_WRITING;
    mConfirm.retry = 1;
    mConfirm.notice = 2;
    limit.emplace(4096);
    ::testing::internal::CaptureStderr();
    for (int frame = 0; frame < 1000; ++frame) {
        Exchange_ConfirmUpdate();
    }
    EXPECT_EQ(gExchange.confirmState, EXCHANGE_CONFIRM_WRITING) << "never success while refused";
    EXPECT_EQ(mConfirm.stored, 1);
    limit.reset();
    int frames = 0;
    while (gExchange.confirmState == EXCHANGE_CONFIRM_WRITING && frames < 1000) {
        Exchange_ConfirmUpdate();
        ++frames;
    }
    (void)::testing::internal::GetCapturedStderr();
    EXPECT_NE(gExchange.confirmState, EXCHANGE_CONFIRM_WRITING) << "the retry finished once the disk took it";
    EXPECT_EQ(mConfirm.stored, 2);
    EXPECT_FALSE(RecordLeft());
    ExpectExchanged(Find());
}

// A record that cannot be written stops the save before either cartridge is touched, and says so,
// with advice true to what refused it: room for a full disk (the file kept, as a refused write
// keeps it), and moving away what stands at the record's name and is no file, which room would not
// mend. Once nothing refuses it, the save goes through.
TEST_F(ExchangeSaveOnDisk, ARefusedRecordWritesNeitherCartridge) {
    Pick();
    const std::string record = Exchange_SetAsidePath();
    const std::vector<std::uint8_t> before[2] = {SaveFile(0), SaveFile(2)};
    const struct {
        const char* name;
        bool full; // else a link into a missing folder at the record's name
        Port::SaveFailureKind kind;
        std::string advice;
    } rows[] = {
        {"a full disk", true, Port::SaveFailureKind::WriteRefused, "free disk space"},
        {"a link into a missing folder", false, Port::SaveFailureKind::Explained, "move " + record + " away"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Pick();
        while (!Port::TakeSaveFailure().empty()) {
        }
        std::optional<ScopedFileSizeLimit> limit;
        if (row.full) {
            limit.emplace(0);
        } else {
            MakeHostile(Hostile::DanglingLink, record, 0);
        }
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Exchange_SaveStep(), 0);
        (void)::testing::internal::GetCapturedStderr();
        limit.reset();
        std::filesystem::remove(record);
        EXPECT_EQ(mConfirm.streamsPending, 1u) << "the streams wait for the record";
        EXPECT_TRUE(SaveFile(0) == before[0]);
        EXPECT_TRUE(SaveFile(2) == before[1]);
        const Port::SaveFailure told = Port::BeginShowingSaveFailure();
        Port::EndShowingSaveFailure();
        EXPECT_TRUE(
            told.message.ends_with("Neither cartridge was written; " + row.advice + ", then save again."))
            << told.message;
        EXPECT_EQ(told.kind, row.kind);
    }
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(Save());
    (void)::testing::internal::GetCapturedStderr();
    ExpectExchanged(Find());
}

} // namespace
} // namespace KorvaneTest
