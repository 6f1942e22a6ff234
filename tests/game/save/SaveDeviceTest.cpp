// The banks on the real flash device: pages through the DMA service on a game thread, the batch
// and the flash file written by the host's atomic writer.

#include "../LoaderFixture.h"

#include "game/save/Save.h"

#include "port/runtime/SaveDevices.h"
#include "port/runtime/SaveFileWriter.h"

#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace KorvaneTest {
namespace {

class SaveDevice : public LoaderTest {
  protected:
    SaveDevice() { Save_ResetForTests(); }
    ~SaveDevice() override { Save_ResetForTests(); }

    std::vector<std::uint8_t> ReadFlashFile() {
        std::ifstream in(mDir / "game.flash", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A blank flash loaded and every bank written, in a heap region that goes again.
    void FormatBlankFlash() {
        RunOnGameThread([] {
            Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
            EXPECT_EQ(Save_EnsureAllBanksLoaded(), 1);
            EXPECT_EQ(Save_WriteAllBanks(), 15);
            Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
        });
    }
    ino_t FlashFileInode() {
        struct stat s {};
        return ::stat((mDir / "game.flash").c_str(), &s) == 0 ? s.st_ino : 0;
    }
};

TEST_F(SaveDevice, ABlankFlashIsFormattedIntoTheFileAndAValidFileIsLeftAlone) {
    FormatBlankFlash();
    const std::vector<std::uint8_t> file = ReadFlashFile();
    ASSERT_EQ(file.size(), 131072u);
    for (int bank = 0; bank < 4; ++bank) {
        const auto primary = file.begin() + 16384 * bank;
        EXPECT_TRUE(std::equal(primary, primary + Save_GetBankSize(bank), primary + 65536)) << bank;
    }
    // The progress record's footer: the valid magic in the file at 0xC1A0 + 96 - 6.
    EXPECT_EQ(file[0xC1A0 + 90], 0x33);
    EXPECT_EQ(file[0xC1A0 + 93], 0x76);
    const ino_t written = FlashFileInode();

    // Another run reads the file again: every record checks, nothing is written.
    Port::ResetSaveDevicesForTests();
    Save_ResetForTests();
    RunOnGameThread([] {
        EXPECT_EQ(Save_EnsureAllBanksLoaded(), 1);
        for (const SaveBank& b : gSaveBanks) {
            EXPECT_EQ(b.flags, SAVE_BANK_LOADED);
        }
        EXPECT_EQ(Save_TestProgressBit(23), 1);
        EXPECT_EQ(Save_WriteAllBanks(), 0);
    });
    EXPECT_EQ(FlashFileInode(), written) << "the file was not replaced";
    EXPECT_EQ(ReadFlashFile(), file);
}

// A flash file the disk refuses fails the bank's write: the chip took every step, but nothing
// reached the disk, so the bank stays dirty and the file keeps its bytes; written again once the disk
// takes it.
TEST_F(SaveDevice, ABankWhoseFlashFileIsRefusedFailsAndStaysDirty) {
    FormatBlankFlash();
    const std::vector<std::uint8_t> before = ReadFlashFile();
    ASSERT_EQ(before.size(), 131072u);
    Port::ResetSaveDevicesForTests();
    Save_ResetForTests();
    std::int32_t refused = 0;
    std::uint32_t flags = 0;
    std::int32_t retried = 0;
    std::vector<std::uint8_t> whileRefused;
    testing::internal::CaptureStderr();
    RunOnGameThread([&] {
        EXPECT_EQ(Save_EnsureAllBanksLoaded(), 1);
        std::uint8_t* working = Save_GetBankCopy(3, 0);
        const std::uint8_t changed = static_cast<std::uint8_t>(working[0] ^ 0x01);
        Save_CopyAndMarkDirty(&changed, working, 1, 3);
        {
            const ScopedFileSizeLimit limit(64 * 1024);
            refused = Save_WriteBankReported(3);
        }
        flags = gSaveBanks[3].flags;
        whileRefused = ReadFlashFile();
        retried = Save_WriteBank(3);
    });
    (void)testing::internal::GetCapturedStderr();
    EXPECT_EQ(refused, -1);
    EXPECT_EQ(flags, SAVE_BANK_LOADED | SAVE_BANK_DIRTY);
    EXPECT_EQ(whileRefused, before) << "the file as it was";
    // Told once, by the file's writer, with the file and the cause: not a second time by the game.
    const std::string told = Port::TakeSaveFailure();
    EXPECT_NE(told.find((mDir / "game.flash").native()), std::string::npos) << told;
    EXPECT_EQ(Port::TakeSaveFailure(), "") << "told once";
    EXPECT_EQ(retried, 1);
    EXPECT_EQ(gSaveBanks[3].flags & SAVE_BANK_DIRTY, 0u);
    const std::vector<std::uint8_t> after = ReadFlashFile();
    ASSERT_EQ(after.size(), 131072u);
    EXPECT_NE(after, before) << "written at the second try";
}

// A file the disk refused leaves the change in the chip's image, whatever becomes of its bank: the
// player hears the file's writer, whose advice holds, and not that the progress was lost; the next
// write the disk takes, of another bank, puts the change into the file.
TEST_F(SaveDevice, AChangeWhoseFileWasRefusedReachesTheFileWithALaterWriteAfterItsBankLeftMemory) {
    FormatBlankFlash();
    Port::ResetSaveDevicesForTests();
    Save_ResetForTests();
    constexpr std::size_t kBank3 = 16384 * 3;
    std::uint8_t changed = 0;
    std::int32_t refused = 0;
    std::int32_t later = 0;
    testing::internal::CaptureStderr();
    RunOnGameThread([&] {
        Heap_PushTag(GAME_TAG('S', 'C', 'R', 'N'));
        EXPECT_EQ(Save_EnsureBankLoaded(3), 1);
        std::uint8_t* working = Save_GetBankCopy(3, 0);
        changed = static_cast<std::uint8_t>(working[0] ^ 0x01);
        Save_CopyAndMarkDirty(&changed, working, 1, 3);
        {
            const ScopedFileSizeLimit limit(64 * 1024);
            refused = Save_WriteBankReported(3);
        }
        Heap_PopTag(GAME_TAG('S', 'C', 'R', 'N'));
        Heap_PushTag(GAME_TAG('S', 'C', 'R', 'N'));
        EXPECT_EQ(Save_EnsureBankLoaded(0), 1);
        std::uint8_t* other = Save_GetBankCopy(0, 0);
        const std::uint8_t flipped = static_cast<std::uint8_t>(other[0] ^ 0x01);
        Save_CopyAndMarkDirty(&flipped, other, 1, 0);
        later = Save_WriteBankReported(0);
        Heap_PopTag(GAME_TAG('S', 'C', 'R', 'N'));
    });
    (void)testing::internal::GetCapturedStderr();
    EXPECT_EQ(refused, -1);
    EXPECT_EQ(later, 1);
    const Port::SaveFailure told = Port::BeginShowingSaveFailure();
    Port::EndShowingSaveFailure();
    EXPECT_NE(told.message.find((mDir / "game.flash").native()), std::string::npos) << told.message;
    EXPECT_EQ(told.kind, Port::SaveFailureKind::WriteRefused);
    EXPECT_EQ(Port::TakeSaveFailure(), "") << "the change was not lost";
    const std::vector<std::uint8_t> file = ReadFlashFile();
    ASSERT_EQ(file.size(), 131072u);
    EXPECT_EQ(file[kBank3], changed);
}

} // namespace
} // namespace KorvaneTest
