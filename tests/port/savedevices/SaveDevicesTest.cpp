#include "port/runtime/SaveDevices.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/RomImage.h"
#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/SaveFileWriter.h"

#include "support/FileSizeLimit.h"
#include "support/HostilePaths.h"
#include "support/KillHarness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class SaveDevices : public ::testing::Test {
  protected:
    void SetUp() override {
        Port::ResetSaveDevicesForTests();
        Port::ResetSaveFileWriterForTests();
        Port::ResetRuntimeForTests();
        port_osCreateMesgQueue(&mQueue, mMessages, 8);
        mFlashHandle.type = PORT_PI_TYPE_FLASH;
        mSramHandle.type = PORT_PI_TYPE_SRAM;
    }
    void TearDown() override {
        Port::ResetSaveDevicesForTests();
        Port::SetRomImageForTests({});
        (void)Port::TakeSaveFailure();
    }

    void Dma(PiHandle* handle, void* ram, std::uint32_t device, std::uint64_t size, int direction) {
        mRequest = IoRequest{};
        mRequest.header.returnQueue = &mQueue;
        mRequest.dramAddress = ram;
        mRequest.deviceAddress = device;
        mRequest.size = size;
        port_osEPiStartDma(handle, &mRequest, direction);
    }
    void Command(std::uint32_t data) { port_osEPiWriteIo(&mFlashHandle, 0x08010000, data); }
    std::uint32_t Status() {
        std::uint32_t value = 0xDEAD;
        port_osEPiReadIo(&mFlashHandle, 0x08000000, &value);
        return value;
    }
    void ProgramPage(std::uint16_t page, std::uint8_t value) {
        std::vector<std::uint8_t> buffer(128, value);
        Command(0xB4000000);
        Dma(&mFlashHandle, buffer.data(), 0, 128, 1);
        Command(0xA5000000 | page);
    }
    std::vector<std::uint8_t> ReadFlash(std::uint32_t device, std::size_t size) {
        Command(0xF0000000);
        std::vector<std::uint8_t> out(size, 0x11);
        Dma(&mFlashHandle, out.data(), device, size, 0);
        return out;
    }

    KorvaneTest::TempDir mDir;
    KorvaneTest::ScopedEnv mFlashFile{"PORT_FLASH_FILE", (mDir / "saves/korvane.flash").string()};
    KorvaneTest::ScopedEnv mHome{"KIT_HOME", mDir.Path().string()};
    // The DMA completions the game's DMA thread would wait for.
    std::vector<std::uint64_t> Posts() {
        std::vector<std::uint64_t> posts;
        std::uint64_t message = 0;
        while (Port_RecvMesg64(&mQueue, &message, 0) == 0) {
            posts.push_back(message);
        }
        return posts;
    }

    MessageQueue mQueue{};
    std::uint64_t mMessages[8] = {};
    PiHandle mFlashHandle{};
    PiHandle mSramHandle{};
    IoRequest mRequest{};
};

TEST_F(SaveDevices, RomImageAndRomDma) {
    EXPECT_FALSE(Port_ReadRom((mDir / "missing.z64").c_str()));
    EXPECT_EQ(Port_RomDataOrNull(), nullptr);
    std::string bytes(4096, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 7);
    }
    // A file beyond the 64 MiB the game addresses is refused before any of it is held.
    const std::string huge = (mDir / "huge.z64").string();
    std::filesystem::resize_file(mDir.Write("huge.z64", ""), (64ull << 20) + 1);
    EXPECT_FALSE(Port_ReadRom(huge.c_str()));
    EXPECT_EQ(Port_RomDataOrNull(), nullptr);
    ASSERT_TRUE(Port_ReadRom(mDir.Write("rom.z64", bytes).c_str()));
    ASSERT_EQ(Port_RomSize(), 4096u);
    EXPECT_EQ(Port_RomImageSize(), 4096u);

    PiHandle* rom = port_osCartRomInit();
    EXPECT_EQ(rom->baseAddress, 0xB0000000u);
    std::vector<std::uint8_t> out(64, 0xEE);
    Dma(rom, out.data(), 0xB0000FF0u, 64, 0); // 16 bytes lie inside
    EXPECT_EQ(out[0], static_cast<std::uint8_t>(0xFF0 * 7));
    EXPECT_EQ(out[15], static_cast<std::uint8_t>(0xFFF * 7));
    EXPECT_EQ(out[16], 0xEE);
    EXPECT_EQ(Posts(), std::vector<std::uint64_t>{reinterpret_cast<std::uintptr_t>(&mRequest)});
}

TEST_F(SaveDevices, ConsoleAddressesAreRefusedButStillPosted) {
    Port::SetRomImageForTests(std::vector<std::uint8_t>(256, 1));
    testing::internal::CaptureStderr();
    std::size_t posted = 0;
    for (int i = 0; i < 6; ++i) {
        Dma(port_osCartRomInit(), reinterpret_cast<void*>(0x80200000), 0, 16, 0);
        posted += Posts().size();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = err.find("[dma-bad] dram=", at)) != std::string::npos; ++at) {
        ++lines;
    }
    EXPECT_EQ(lines, 4u);
    EXPECT_EQ(posted, 6u);
}

TEST_F(SaveDevices, FlashProgramsEraseAndModes) {
    ProgramPage(3, 0xF0);
    ProgramPage(3, 0x3C); // over programmed bytes: the AND
    EXPECT_EQ(ReadFlash(3 * 64, 128), std::vector<std::uint8_t>(128, 0x30));
    EXPECT_EQ(Status(), 0u) << "status reads 0 outside status mode";
    Command(0xD2000000);
    EXPECT_EQ(Status(), 4u);

    Command(0x4B000000 | 896); // the last sector
    Command(0x78000000);
    EXPECT_EQ(Status(), 8u);
    ProgramPage(1023, 0x00);
    Command(0x4B000000 | 897); // would pass the end: nothing erased, still status and save
    Command(0x78000000);
    Command(0xD2000000);
    EXPECT_EQ(Status(), 8u);
    EXPECT_EQ(ReadFlash(1023 * 64, 128), std::vector<std::uint8_t>(128, 0x00));

    Command(0xE1000000);
    std::uint32_t id[2] = {};
    Dma(&mFlashHandle, id, 0, 4, 0);
    EXPECT_EQ(id[0], 0x11118001u);
    EXPECT_EQ(id[1], 0u);
    Dma(&mFlashHandle, id, 0, 8, 0);
    EXPECT_EQ(id[1], 0x00C2001Eu);

    // Device 0x8000 is offset 0x10000: half of a full-size read lies inside.
    const auto tail = ReadFlash(0x8000, 0x20000);
    EXPECT_EQ(tail[0xFF7F], 0xFF);
    EXPECT_EQ(tail[0xFFFF], 0x00) << "page 1023";
    EXPECT_EQ(tail[0x10000], 0x11);

    // Writes outside the command register are no commands.
    Command(0xF0000000);
    port_osEPiWriteIo(&mFlashHandle, 0x0000FFFF, 0xD2000000);
    EXPECT_EQ(Status(), 0u);
}

TEST_F(SaveDevices, FlashFileIsLoadedOnceAndABatchSavesOnce) {
    std::string initial(131072, '\xFF');
    initial[0] = 0x42;
    mDir.Write("saves/korvane.flash", initial);
    const fs::path file = mDir / "saves/korvane.flash";

    Port_FlashBeginBatch();
    ProgramPage(0, 0x0F);
    ProgramPage(1, 0x0F);
    ProgramPage(2, 0x0F);
    EXPECT_EQ(mDir.Read("saves/korvane.flash"), initial) << "nothing written inside the batch";
    Port_FlashEndBatch();
    const std::string saved = mDir.Read("saves/korvane.flash");
    ASSERT_EQ(saved.size(), 131072u);
    EXPECT_EQ(saved[0], 0x42 & 0x0F);
    EXPECT_EQ(static_cast<std::uint8_t>(saved[2 * 128]), 0x0F);
    EXPECT_EQ(
        std::distance(fs::directory_iterator(mDir / "saves/korvane.flash.backups"), fs::directory_iterator()),
        1);

    // Changing the file behind the chip's back changes nothing: it was read once.
    mDir.Write("saves/korvane.flash", std::string(131072, '\0'));
    EXPECT_EQ(ReadFlash(0, 1)[0], 0x42 & 0x0F);
}

// A flash file the disk refuses (files may not grow past 64 KiB here, as on a nearly full disk) is
// answered as a failure by the end of the batch and, outside one, by the status; the file keeps its
// bytes, and once the disk takes it again the next batch writes the whole image.
TEST_F(SaveDevices, ARefusedFlashFileIsAnsweredAsAFailure) {
    const std::string initial(131072, '\xFF');
    mDir.Write("saves/korvane.flash", initial);
    testing::internal::CaptureStderr();
    {
        const KorvaneTest::ScopedFileSizeLimit limit(64 * 1024);
        Port_FlashBeginBatch();
        ProgramPage(0, 0x0F);
        EXPECT_EQ(Port_FlashEndBatch(), -1);
        ProgramPage(1, 0x0F);
        Command(0xD2000000);
        EXPECT_EQ(Status(), 0u) << "a program whose file write failed is not done";
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[flash] SAVE FAILED"), std::string::npos) << err;
    EXPECT_FALSE(Port::TakeSaveFailure().empty());
    EXPECT_EQ(mDir.Read("saves/korvane.flash"), initial);

    Port_FlashBeginBatch();
    EXPECT_EQ(Port_FlashEndBatch(), 0) << "nothing changed in the batch: nothing to write";
    EXPECT_EQ(mDir.Read("saves/korvane.flash"), initial);
    Port_FlashBeginBatch();
    ProgramPage(2, 0x0F);
    EXPECT_EQ(Port_FlashEndBatch(), 0);
    const std::string saved = mDir.Read("saves/korvane.flash");
    ASSERT_EQ(saved.size(), 131072u);
    for (const std::size_t page : {0u, 1u, 2u}) {
        EXPECT_EQ(saved[page * 128], 0x0F) << "page " << page << " reached the file";
    }
}

// A flash image and an SRAM image left ahead of their files by a refused write are written at the
// program's end, each outcome said; images their files hold are left alone.
TEST_F(SaveDevices, AtProgramEndAnImageAheadOfItsFileIsWrittenOnceMore) {
    KorvaneTest::ScopedEnv sram("PORT_SRAM_FILE", (mDir / "saves/game.sra").string());
    const std::string flashPath = (mDir / "saves/korvane.flash").string();
    const std::string sramPath = (mDir / "saves/game.sra").string();
    const std::string initial(131072, '\xFF');
    mDir.Write("saves/korvane.flash", initial);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Port::SaveImagesBehindFiles(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing ahead of its file";

    std::vector<std::uint8_t> data(16, 0x5A);
    testing::internal::CaptureStderr();
    {
        const KorvaneTest::ScopedFileSizeLimit limit(16 * 1024);
        Port_FlashBeginBatch();
        ProgramPage(3, 0x0F);
        EXPECT_EQ(Port_FlashEndBatch(), -1);
        Dma(&mSramHandle, data.data(), 0x08000000u | 0x100, data.size(), 1);
        EXPECT_EQ(Port::SaveImagesBehindFiles(), 2) << "the disk still refuses both";
    }
    std::string text = testing::internal::GetCapturedStderr();
    EXPECT_NE(text.find("[flash] the game's save " + flashPath +
                        " could not be written at exit; the file keeps what it held before\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[sram] the game's save " + sramPath + " could not be written at exit"),
              std::string::npos)
        << text;
    EXPECT_EQ(mDir.Read("saves/korvane.flash"), initial);

    testing::internal::CaptureStderr();
    EXPECT_EQ(Port::SaveImagesBehindFiles(), 0);
    text = testing::internal::GetCapturedStderr();
    EXPECT_NE(text.find("[flash] the game's save " + flashPath + " was written at exit\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("[sram] the game's save " + sramPath + " was written at exit\n"), std::string::npos)
        << text;
    EXPECT_EQ(static_cast<std::uint8_t>(mDir.Read("saves/korvane.flash").at(3 * 128)), 0x0F);
    EXPECT_EQ(static_cast<std::uint8_t>(mDir.Read("saves/game.sra").at(0x100)), 0x5A);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Port::SaveImagesBehindFiles(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing left to write";
}

// A program that ends inside a flash batch leaves the flash's file alone, as the file takes a write
// of several banks whole or not at all, and counts the flash as not written; an SRAM image ahead of
// its file is written all the same.
TEST_F(SaveDevices, AtProgramEndABatchUnderWayIsLeftUnwrittenAndSaidSo) {
    KorvaneTest::ScopedEnv sram("PORT_SRAM_FILE", (mDir / "saves/game.sra").string());
    const std::string flashPath = (mDir / "saves/korvane.flash").string();
    const std::string initial(131072, '\xFF');
    mDir.Write("saves/korvane.flash", initial);
    std::vector<std::uint8_t> data(16, 0x5A);
    testing::internal::CaptureStderr();
    {
        const KorvaneTest::ScopedFileSizeLimit limit(16 * 1024);
        Dma(&mSramHandle, data.data(), 0x08000000u | 0x100, data.size(), 1);
    }
    Port_FlashBeginBatch();
    ProgramPage(3, 0x0F);
    EXPECT_EQ(Port::SaveImagesBehindFiles(), 1) << "the flash's batch is under way";
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_NE(text.find("[flash] the game's save " + flashPath +
                        " could not be written at exit: a write of it was under way; the file keeps what it "
                        "held before\n"),
              std::string::npos)
        << text;
    EXPECT_NE(
        text.find("[sram] the game's save " + (mDir / "saves/game.sra").string() + " was written at exit\n"),
        std::string::npos)
        << text;
    EXPECT_EQ(mDir.Read("saves/korvane.flash"), initial);
    EXPECT_EQ(static_cast<std::uint8_t>(mDir.Read("saves/game.sra").at(0x100)), 0x5A);
    EXPECT_EQ(Port_FlashEndBatch(), 0);
    EXPECT_EQ(static_cast<std::uint8_t>(mDir.Read("saves/korvane.flash").at(3 * 128)), 0x0F)
        << "written at its end";
}

// The program's end writes the game's save from its own thread while a game thread may still be
// programming the chip in its batches: each sees the other's work whole, and the file ends as the
// chip.
TEST_F(SaveDevices, TheProgramsEndWritesTheSaveWhileAGameThreadProgramsIt) {
    mDir.Write("saves/korvane.flash", std::string(131072, '\xFF'));
    constexpr std::uint16_t kPages = 64;
    std::thread game([] {
        MessageQueue queue{};
        std::uint64_t messages[1]{};
        port_osCreateMesgQueue(&queue, messages, 1);
        PiHandle flash{};
        flash.type = PORT_PI_TYPE_FLASH;
        std::vector<std::uint8_t> buffer(128, 0x3C);
        for (std::uint16_t page = 0; page < kPages; ++page) {
            IoRequest request{};
            request.header.returnQueue = &queue;
            request.dramAddress = buffer.data();
            request.size = buffer.size();
            Port_FlashBeginBatch();
            port_osEPiWriteIo(&flash, 0x08010000, 0xB4000000);
            port_osEPiStartDma(&flash, &request, 1);
            port_osEPiWriteIo(&flash, 0x08010000, 0xA5000000u | page);
            (void)Port_RecvMesg64(&queue, nullptr, 0);
            EXPECT_EQ(Port_FlashEndBatch(), 0);
        }
    });
    // An end that meets a batch under way leaves it and says so; one between batches has nothing
    // to write.
    testing::internal::CaptureStderr();
    for (int end = 0; end < 200; ++end) {
        EXPECT_LE(Port::SaveImagesBehindFiles(), 1);
    }
    game.join();
    (void)testing::internal::GetCapturedStderr();
    EXPECT_EQ(Port::SaveImagesBehindFiles(), 0);
    const std::string file = mDir.Read("saves/korvane.flash");
    ASSERT_EQ(file.size(), 131072u);
    EXPECT_EQ(file.substr(0, kPages * 128), std::string(kPages * 128, '\x3C'));
    EXPECT_EQ(file.substr(kPages * 128), std::string(131072 - kPages * 128, '\xFF'));
}

TEST_F(SaveDevices, UnreadableFlashFileIsNeverSavedOver) {
    fs::create_directories(mDir / "saves/korvane.flash"); // exists, cannot be read as a file
    testing::internal::CaptureStderr();
    ProgramPage(0, 0x00);
    Port_FlashBeginBatch();
    ProgramPage(1, 0x00);
    EXPECT_EQ(Port_FlashEndBatch(), -1) << "nothing of the run reaches the disk";
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[flash] Cannot read the save file"), std::string::npos) << err;
    EXPECT_NE(Port::TakeSaveFailure().find("nothing is saved"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(mDir / "saves/korvane.flash"));
    EXPECT_FALSE(fs::exists(mDir / "saves/korvane.flash.backups"));
}

// What is not the chip's save (a FIFO, a device, a folder, a file larger than the chip, a loop of
// links, a file the user cannot read) is said, kept as it is and never saved over; a FIFO without a
// writer does not stop the game at its first access. A link into a folder that is not there is no
// save yet: the game starts blank, and each save through it is refused and said.
TEST_F(SaveDevices, AFlashOrSramFileThatIsNoSaveIsKeptAndNothingIsSaved) {
    const struct {
        const char* tag;
        const char* variable;
        std::uint64_t bound;
    } devices[] = {{"flash", "PORT_FLASH_FILE", 131072}, {"sram", "PORT_SRAM_FILE", 32768}};
    const std::map<KorvaneTest::Hostile, std::string> reasons = {
        {KorvaneTest::Hostile::Fifo, "not a regular file"},
        {KorvaneTest::Hostile::LinkToDevice, "not a regular file"},
        {KorvaneTest::Hostile::Folder, "a folder"},
        {KorvaneTest::Hostile::OverBound, ""},
        {KorvaneTest::Hostile::LinkLoop, std::strerror(ELOOP)},
        {KorvaneTest::Hostile::Unreadable, std::strerror(EACCES)},
    };
    for (const auto& device : devices) {
        for (const KorvaneTest::Hostile kind : KorvaneTest::kHostilePaths) {
            SCOPED_TRACE(std::string(device.tag) + ", " + KorvaneTest::HostileName(kind));
            Port::ResetSaveDevicesForTests();
            (void)Port::TakeSaveFailure();
            KorvaneTest::TempDir dir;
            const fs::path path = dir / "save";
            KorvaneTest::ScopedEnv variable(device.variable, path.string());
            const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, device.bound);
            testing::internal::CaptureStderr();
            if (std::string(device.tag) == "flash") {
                ProgramPage(0, 0x00);
            } else {
                std::vector<std::uint8_t> data(16, 0x5A);
                Dma(&mSramHandle, data.data(), 0, data.size(), 1);
            }
            const std::string err = testing::internal::GetCapturedStderr();
            if (kind == KorvaneTest::Hostile::DanglingLink) {
                // Neither room nor access lets the next save through: the box says what does.
                const Port::SaveFailure failure = Port::BeginShowingSaveFailure();
                Port::EndShowingSaveFailure();
                EXPECT_NE(failure.message.find("its link leads into"), std::string::npos) << err;
                EXPECT_TRUE(failure.message.ends_with(". Move " + path.string() + " away, then save again."))
                    << failure.message;
                EXPECT_EQ(failure.kind, Port::SaveFailureKind::Explained);
                EXPECT_EQ(KorvaneTest::HostileFound(path, device.bound), KorvaneTest::HostileName(kind));
                continue;
            }
            const std::string reason =
                kind == KorvaneTest::Hostile::OverBound
                    ? std::to_string(device.bound + 1) + " bytes, larger than " + std::to_string(device.bound)
                    : reasons.at(kind);
            EXPECT_NE(err.find("[" + std::string(device.tag) + "] Cannot read the save file " +
                               path.string() + " (" + reason + ")"),
                      std::string::npos)
                << err;
            EXPECT_NE(Port::TakeSaveFailure().find("nothing is saved this session"), std::string::npos);
            EXPECT_EQ(KorvaneTest::HostileFound(path, device.bound), KorvaneTest::HostileName(kind));
            EXPECT_FALSE(fs::exists(dir / "save.backups"));
        }
    }
}

TEST_F(SaveDevices, SramWritesOnlyChangesAndReadsBack) {
    KorvaneTest::ScopedEnv sram("PORT_SRAM_FILE", (mDir / "game.sra").string());
    std::vector<std::uint8_t> data(100, 0x5A);
    Dma(&mSramHandle, data.data(), 0x08000000u | 0x7FC0, data.size(), 1); // 64 bytes fit
    const std::string saved = mDir.Read("game.sra");
    ASSERT_EQ(saved.size(), 32768u);
    EXPECT_EQ(static_cast<std::uint8_t>(saved[0x7FC0]), 0x5A);
    std::vector<std::uint8_t> back(64, 0);
    Dma(&mSramHandle, back.data(), 0x7FC0, 64, 0);
    EXPECT_EQ(back, std::vector<std::uint8_t>(64, 0x5A));
}

// A refused write tells the file and the system's reason, as a write that kept the old file, and
// what killed writes left beside the save goes at its first read.
TEST_F(SaveDevices, ASaveFileIsSweptAtItsFirstReadAndARefusedWriteToldWithItsReason) {
    KorvaneTest::ScopedEnv sram("PORT_SRAM_FILE", (mDir / "game.sra").string());
    const std::string left = ".korvane-save-1000000000000000000-0";
    mDir.Write(left, "left by a killed write");
    std::vector<std::uint8_t> back(64, 0);
    Dma(&mSramHandle, back.data(), 0, back.size(), 0);
    EXPECT_FALSE(fs::exists(mDir / left)) << "swept before any write";

    std::vector<std::uint8_t> data(64, 0x5A);
    testing::internal::CaptureStderr();
    {
        const KorvaneTest::ScopedFileSizeLimit full(16 * 1024);
        Dma(&mSramHandle, data.data(), 0x08000000u, data.size(), 1);
    }
    testing::internal::GetCapturedStderr();
    const Port::SaveFailure failure = Port::BeginShowingSaveFailure();
    Port::EndShowingSaveFailure();
    EXPECT_EQ(failure.message,
              "Could not finish writing " + (mDir / "game.sra").string() + ": " + std::strerror(EFBIG));
    EXPECT_EQ(failure.kind, Port::SaveFailureKind::WriteRefused);
    EXPECT_FALSE(fs::exists(mDir / "game.sra"));
}

TEST(SaveDevicePaths, SramPathFollowsTheFlashPath) {
    struct Case {
        const char* flash;
        const char* sram;
    };
    const Case cases[] = {
        {"korvane.flash", "korvane.sra"}, {"saves/game.flash.bin", "saves/game.flash.sra"},
        {"a.b/save", "a.b/save.sra"},     {"a.b\\save", "a.b\\save.sra"},
        {"plain", "plain.sra"},
    };
    for (const Case& c : cases) {
        KorvaneTest::ScopedEnv flash("PORT_FLASH_FILE", c.flash);
        KorvaneTest::ScopedEnv sram("PORT_SRAM_FILE", std::nullopt);
        EXPECT_EQ(Port_SramFilePath(), c.sram) << c.flash;
    }
    KorvaneTest::ScopedEnv flash("PORT_FLASH_FILE", std::nullopt);
    EXPECT_EQ(Port_FlashFilePath(), "korvane.flash");
    EXPECT_STREQ(Port_FlashFilePathCString(), "korvane.flash");
}

TEST_F(SaveDevices, EepromBlocksAndRefusals) {
    std::uint8_t out[16] = {};
    EXPECT_EQ(Port_EepromRead(nullptr, 0, out, 8), -1) << "no file yet";
    const std::uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(Port_EepromWrite(nullptr, 2, block, 8), 0);
    ASSERT_EQ(Port_EepromRead(nullptr, 2, out, 8), 0);
    EXPECT_EQ(std::memcmp(out, block, 8), 0);
    const std::string before = mDir.Read("default.sav");
    ASSERT_EQ(before.size(), 512u);

    std::memset(out, 0x77, sizeof out);
    EXPECT_EQ(Port_EepromRead(nullptr, 63, out, 16), -1) << "past the 512 bytes";
    EXPECT_EQ(out[0], 0x77) << "destination untouched";
    EXPECT_EQ(Port_EepromWrite(nullptr, 63, block, 16), -1);
    EXPECT_EQ(Port_EepromWrite(nullptr, 0, block, -8), -1);
    EXPECT_EQ(Port_EepromRead(nullptr, 256, out, 8), -1);
    EXPECT_EQ(mDir.Read("default.sav"), before) << "file untouched";
    EXPECT_EQ(Port_EepromProbe(), 1);
}

// Something at the EEPROM file's place that is no such file is neither waited on, read without end
// nor written over: reads and writes fail with a line, and it stays as it was (a loop of links and a
// file the user cannot read among them, and a link into a missing folder, which no write follows).
TEST_F(SaveDevices, AnEepromFileThatIsNoSaveIsKept) {
    const fs::path path = mDir / "default.sav";
    for (const KorvaneTest::Hostile kind : KorvaneTest::kHostilePaths) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, 512);
        std::uint8_t out[8] = {};
        const std::uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        testing::internal::CaptureStderr();
        EXPECT_EQ(Port_EepromRead(nullptr, 0, out, 8), -1);
        EXPECT_EQ(Port_EepromWrite(nullptr, 1, block, 8), -1);
        const std::string err = testing::internal::GetCapturedStderr();
        // A link into a missing folder is no file yet: only its write fails, said as a save that failed.
        EXPECT_NE(err.find(kind == KorvaneTest::Hostile::DanglingLink
                               ? "[eeprom] SAVE FAILED: Cannot save " + path.string()
                               : "[eeprom] " + path.string()),
                  std::string::npos)
            << err;
        EXPECT_EQ(KorvaneTest::HostileFound(path, 512), KorvaneTest::HostileName(kind));
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
}

// A game saving over and over is killed at random moments: the flash file and the EEPROM file are
// each the old image or the new one after every kill, never a mixture, a part or an empty file.
TEST_F(SaveDevices, KilledSavesLeaveWholeFlashAndEepromFiles) {
    const std::vector<std::string> flashImages = {std::string(131072, '\xA5'), std::string(131072, '\x5A')};
    mDir.Write("saves/korvane.flash", flashImages[0]);
    int rounds = KorvaneTest::RunKilledWriters(
        100, 20261219, 20000,
        [&] {
            for (int i = 1;; ++i) {
                const auto value = static_cast<std::uint8_t>(flashImages[i % 2][0]);
                Port_FlashBeginBatch();
                for (std::uint32_t sector = 0; sector < 8; ++sector) {
                    Command(0x4B000000 | sector * 128);
                    Command(0x78000000);
                }
                for (std::uint16_t page = 0; page < 1024; ++page) {
                    ProgramPage(page, value);
                }
                Port_FlashEndBatch();
            }
        },
        [&](int round) {
            const int found = KorvaneTest::WhichDocument(mDir / "saves/korvane.flash", flashImages);
            EXPECT_GE(found, 0) << "flash, round " << round;
            return found >= 0;
        });
    EXPECT_EQ(rounds, 100);

    const std::vector<std::string> eepromImages = {std::string(512, '\x11'), std::string(512, '\x22')};
    mDir.Write("default.sav", eepromImages[0]);
    rounds = KorvaneTest::RunKilledWriters(
        100, 20261220, 3000,
        [&] {
            for (int i = 1;; ++i) {
                const std::string& image = eepromImages[i % 2];
                Port_EepromWrite(nullptr, 0, reinterpret_cast<const std::uint8_t*>(image.data()), 512);
            }
        },
        [&](int round) {
            const int found = KorvaneTest::WhichDocument(mDir / "default.sav", eepromImages);
            EXPECT_GE(found, 0) << "EEPROM, round " << round;
            return found >= 0;
        });
    EXPECT_EQ(rounds, 100);
    std::uint8_t block[8] = {};
    ASSERT_EQ(Port_EepromRead(nullptr, 0, block, 8), 0) << "the next start reads the file";
    EXPECT_TRUE(block[0] == 0x11 || block[0] == 0x22);
}

} // namespace
