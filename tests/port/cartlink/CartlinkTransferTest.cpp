/*
 * Checks the driver calls that carry bytes between the game and a cartridge: answers for bad
 * handles, status and header, the address range of a transfer, and when the save reaches the disk.
 * CartlinkTransfers opens the port with a known 8 KiB save and RAM enabled, and its tests compare
 * the cartridge's RAM with the file. Some remove the file first, so that a needless write shows by
 * bringing it back. Others limit the file size or kill the writing process, to see that a failed
 * or broken-off write costs neither the old save nor the change in RAM.
 */
#include "CartlinkFixture.h"

#include "support/FileSizeLimit.h"
#include "support/KillHarness.h"

#include <gmock/gmock.h>

#include <cstddef>
#include <cstring>
#include <functional>

namespace {

using CartlinkTesting::CartlinkTest;
using KorvaneTest::LumoRomOptions;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

// A type-3 cartridge of 128 KiB with 8 KiB of RAM in controller 1, its save filled with 0x10.
class CartlinkTransfers : public CartlinkTest {
  protected:
    // The order matters: the save file exists before Open, the handle is taken from the opened
    // port, and RAM is enabled last through that handle. It stays enabled for the tests, which
    // read and write 0xA000 without further setup.
    void SetUp() override {
        CartlinkTest::SetUp();
        PlugRom(1, {.size = 0x20000, .cartridgeType = 0x13, .ramSizeCode = 2});
        mSave = SetSave(1, "saves/cart1.sav");
        mDir.Write(mSave, std::string(0x2000, '\x10'));
        Open();
        mHandle = Handle(0);
        WriteRegister(mHandle, 0x0000, 0x0A);
    }
    std::string mSave;
    CartlinkDriverPort mHandle{};
};

// Runs each driver call against four bad handles: null, one for an empty port, and two with a
// channel outside 0 to 3. All must answer 1 and leave zero in the status.
TEST_F(CartlinkTest, CallsWithoutACartridgeFailAndClearTheirOutValues) {
    PlugRom(2, {});
    Open();
    CartlinkDriverPort empty{};
    empty.status = 77;
    // Even a failed init writes to the handle: the 77 set above must be gone.
    EXPECT_EQ(port_CartlinkInitHandle(nullptr, &empty, 0), 1) << "port 0 holds nothing";
    EXPECT_EQ(empty.status, 0);
    // Starts as a good handle for the plugged cartridge, so the channel number alone is at fault.
    CartlinkDriverPort beyond = Handle(1);
    beyond.channel = 4;
    CartlinkDriverPort negative = Handle(1);
    negative.channel = -1;

    // Wraps the calls in one signature so that a single loop can run them all. Those without a
    // status argument set it to 0 themselves to pass the common check.
    const std::function<int(CartlinkDriverPort*, std::uint8_t*)> calls[] = {
        [](CartlinkDriverPort* h, std::uint8_t* s) { return port_CartlinkGetStatus(h, s); },
        [](CartlinkDriverPort* h, std::uint8_t* s) { return port_CartlinkCheckConnector(h, s); },
        [](CartlinkDriverPort* h, std::uint8_t* s) {
            LumoCartHeader header;
            std::memset(&header, 0x33, sizeof header);
            const int result = port_CartlinkReadHeader(h, &header, s);
            // The header was filled with 0x33, so a zero here means the failed call cleared it.
            EXPECT_EQ(header.title[0], 0);
            return result;
        },
        [](CartlinkDriverPort* h, std::uint8_t* s) {
            *s = 0;
            return port_CartlinkSetPower(h, 1);
        },
        [](CartlinkDriverPort* h, std::uint8_t* s) {
            *s = 0;
            std::uint8_t byte = 0x44;
            const int result = port_CartlinkReadWrite(h, 0, 0x0100, &byte, 1);
            // A failed transfer leaves the caller's buffer alone, unlike the header and status,
            // which are cleared.
            EXPECT_EQ(byte, 0x44);
            return result;
        },
    };
    for (CartlinkDriverPort* handle :
         {static_cast<CartlinkDriverPort*>(nullptr), &empty, &beyond, &negative}) {
        for (const auto& call : calls) {
            std::uint8_t status = 0x5A;
            EXPECT_EQ(call(handle, &status), 1);
            EXPECT_EQ(status, 0);
        }
    }
    EXPECT_EQ(port_CartlinkIsLoaded(4), 0);
    EXPECT_EQ(port_CartlinkIsLoaded(-1), 0);
    // An empty port reads as 0xFF. The next line reads the same address on the plugged channel, to
    // show that the value comes from the missing cartridge.
    EXPECT_EQ(port_CartlinkFetchByte(0, 0x0100), 0xFF);
    EXPECT_EQ(port_CartlinkFetchByte(1, 0x0100), KorvaneTest::LumoRomByte(0x0100));
}

TEST_F(CartlinkTest, HandlesStatusAndHeaderFollowTheAccessory) {
    LumoRomOptions options;
    options.title = "HEADER TEST";
    options.licensee = "01";
    options.cartridgeType = 0x1B;
    options.ramSizeCode = 3;
    options.destination = 1;
    const std::vector<std::uint8_t> rom = KorvaneTest::MakeLumoRom(options);
    PlugRom(3, options);
    std::uint8_t mask = 0;
    Open(&mask);
    // The mask has one bit per channel, counted from 0: controller 3 is channel 2, so 1 << 2 =
    // 0x04.
    EXPECT_EQ(mask, 0x04);

    // A made-up address that nothing may follow. The init call has only to keep it in the handle.
    MessageQueue* const queue = reinterpret_cast<MessageQueue*>(0x1234);
    CartlinkDriverPort handle;
    std::memset(&handle, 0xCC, sizeof handle);
    ASSERT_EQ(port_CartlinkInitHandle(queue, &handle, 2), 0);
    EXPECT_EQ(handle.status, 16);
    EXPECT_EQ(handle.queue, queue);
    EXPECT_EQ(handle.channel, 2);
    EXPECT_EQ(handle.activeBank, 0);
    EXPECT_EQ(handle.driverArea[0], 0xCC) << "the driver's own fields are left alone";
    static_assert(sizeof(CartlinkDriverPort) == 112);

    std::uint8_t status = 0;
    EXPECT_EQ(port_CartlinkGetStatus(&handle, &status), 0);
    // Bit 0 is the power state in these checks: 0x88 when off, 0x89 when on. Reading the header
    // and checking the connector both switch the cartridge on and leave it on, and SetPower with 0
    // switches it off.
    EXPECT_EQ(status, 0x88) << "not powered yet";
    LumoCartHeader header{};
    EXPECT_EQ(port_CartlinkReadHeader(&handle, &header, &status), 0);
    EXPECT_EQ(status, 0x89);
    EXPECT_EQ(port_CartlinkSetPower(&handle, 0), 0);
    EXPECT_EQ(port_CartlinkGetStatus(&handle, &status), 0);
    EXPECT_EQ(status, 0x88);
    EXPECT_EQ(port_CartlinkCheckConnector(&handle, &status), 0);
    EXPECT_EQ(status, 0x89);
    EXPECT_EQ(port_CartlinkGetStatus(&handle, &status), 0);
    EXPECT_EQ(status, 0x89);

    // The record the game reads: 16-bit fields big-endian, the rest as in the ROM.
    static_assert(sizeof(LumoCartHeader) == 80);
    static_assert(offsetof(LumoCartHeader, destination) == 74);
    // The shift binds tighter than the or, so this is the high byte moved up and joined with the
    // low one: 0x12 and 0x34 would give 0x1234.
    EXPECT_EQ(header.entry[0], rom[0x100] << 8 | rom[0x101]);
    EXPECT_EQ(header.entry[1], rom[0x102] << 8 | rom[0x103]);
    EXPECT_EQ(0, std::memcmp(header.logo, &rom[0x104], 48));
    EXPECT_EQ(0, std::memcmp(header.title, &rom[0x134], 16));
    // The two licensee characters are joined the same way: '0' is 0x30 and '1' is 0x31.
    EXPECT_EQ(header.licensee, 0x3031);
    // Compares the eight ROM bytes 0x146 to 0x14D in one go, which relies on the fields from
    // sgbFlag on following each other without padding.
    EXPECT_EQ(0, std::memcmp(&header.sgbFlag, &rom[0x146], 8));
    EXPECT_EQ(header.cartridgeType, 0x1B);
    EXPECT_EQ(header.destination, 1);
    EXPECT_EQ(header.globalChecksum, rom[0x14E] << 8 | rom[0x14F]);
}

TEST_F(CartlinkTransfers, BytesGoOneByOneThroughTheChipWithoutWrapping) {
    WriteRegister(mHandle, 0x2000, 1);
    // With bank 1 selected, a ROM address equals its offset in the file. The 32 bytes cross the
    // end of the ROM area: 16 up to 0x7FFF, then 16 from 0x8000 on.
    const std::vector<std::uint8_t> window = Read(mHandle, 0x7FF0, 0x20);
    for (std::size_t i = 0; i < 0x10; ++i) {
        EXPECT_EQ(window[i], KorvaneTest::LumoRomByte(0x7FF0 + i)) << i;
        EXPECT_EQ(window[0x10 + i], 0xFF) << "0x8000-0x9FFF, " << i;
    }
    // A transfer that runs past 0xFFFF reads 0xFF there, not the bank 0 area.
    const std::vector<std::uint8_t> top = Read(mHandle, 0xFFF8, 0x10);
    EXPECT_EQ(top, std::vector<std::uint8_t>(0x10, 0xFF));
    // Nor does it write the RAM enable register at 0x0000.
    Write(mHandle, 0xFFF0, std::vector<std::uint8_t>(0x20, 0x00));
    // A wrapping write would have put 16 of the zeros at 0x0000 to 0x000F and disabled the RAM.
    // Reading 0x10 shows it is still enabled.
    EXPECT_EQ(Read(mHandle, 0xA000, 1)[0], 0x10);
    // A register write sends many bytes; the last one counts.
    Write(mHandle, 0x2000, {3, 4, 2});
    // Of the banks 3, 4 and 2 the last stays selected, so 0x4000 shows ROM offset 2 * 0x4000 =
    // 0x8000.
    EXPECT_EQ(Read(mHandle, 0x4000, 1)[0], KorvaneTest::LumoRomByte(2 * 0x4000));
}

// Separates the two ways of writing: a driver transfer saves before it returns if it changed
// something, while single stored bytes stay in RAM until something flushes them.
TEST_F(CartlinkTransfers, EveryChangingWriteIsOnDiskWhenTheCallReturns) {
    Write(mHandle, 0xA100, {1, 2, 3, 4});
    std::string expected(0x2000, '\x10');
    expected.replace(0x100, 4, "\x01\x02\x03\x04");
    EXPECT_EQ(FileBytes(mSave), Bytes(expected));

    // The same bytes again change nothing and write no file.
    fs::remove(mSave);
    Write(mHandle, 0xA100, {1, 2, 3, 4});
    EXPECT_FALSE(fs::exists(mSave));
    // Nor do register writes or reads.
    WriteRegister(mHandle, 0x4000, 0);
    Read(mHandle, 0xA000, 0x2000);
    EXPECT_FALSE(fs::exists(mSave));

    // Bytes stored one by one wait for a flush or the power going off.
    port_CartlinkStoreByte(0, 0xA000, 0x77);
    // The byte is visible at once, although the file does not have it yet.
    EXPECT_EQ(port_CartlinkFetchByte(0, 0xA000), 0x77);
    EXPECT_FALSE(fs::exists(mSave));
    port_CartlinkFlush(0);
    expected[0] = '\x77';
    EXPECT_EQ(FileBytes(mSave), Bytes(expected));
    port_CartlinkStoreByte(0, 0xA001, 0x78);
    EXPECT_EQ(port_CartlinkSetPower(&mHandle, 1), 0);
    // The byte stored at 0xA001 is still pending here, so the file matches the earlier contents.
    // Only switching off below brings it to disk.
    EXPECT_EQ(FileBytes(mSave), Bytes(expected)) << "switching on writes nothing";
    EXPECT_EQ(port_CartlinkSetPower(&mHandle, 0), 0);
    expected[1] = '\x78';
    EXPECT_EQ(FileBytes(mSave), Bytes(expected));
}

// A save the disk refuses (files may not grow past 4 KiB here, as on a nearly full disk; the save is
// 8 KiB): the write into the RAM and the power-off answer that the file does not hold the RAM, which
// keeps the change; register writes neither try nor answer for it; once the disk takes the file the
// next write saves it, even when it changes nothing itself.
TEST_F(CartlinkTransfers, AFailedWriteBackIsAnsweredKeepsTheChangeAndTriesAgain) {
    const std::vector<std::uint8_t> stored = FileBytes(mSave);
    std::uint8_t byte = 0x99;
    std::uint8_t bank[32];
    std::memset(bank, 0, sizeof bank);
    ::testing::internal::CaptureStderr();
    {
        // The limit ends with this block, so later writes in the test can succeed again.
        const KorvaneTest::ScopedFileSizeLimit limit(4096);
        EXPECT_EQ(port_CartlinkReadWrite(&mHandle, 1, 0xA000, &byte, 1), PORT_CARTLINK_NOT_SAVED);
        // The change from the line before is still unsaved, yet selecting a bank answers 0,
        // because that call does not touch the RAM contents.
        EXPECT_EQ(port_CartlinkReadWrite(&mHandle, 1, 0x4000, bank, sizeof bank), 0) << "a register write";
        EXPECT_EQ(port_CartlinkSetPower(&mHandle, 0), PORT_CARTLINK_NOT_SAVED);
        EXPECT_EQ(port_CartlinkSetPower(&mHandle, 1), 0);
    }
    const std::string text = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(text, HasSubstr("[lumopak] SAVE FAILED: "));
    EXPECT_FALSE(Port::TakeSaveFailure().empty());
    EXPECT_EQ(FileBytes(mSave), stored) << "the file as it was";
    // The change has also outlived the power going off and on.
    EXPECT_EQ(Read(mHandle, 0xA000, 1)[0], 0x99) << "the RAM keeps the change";

    // The RAM already holds 0x99, so this write changes nothing. The file is written all the same
    // because an earlier change is still waiting.
    Write(mHandle, 0xA000, {0x99});
    std::string expected(0x2000, '\x10');
    expected[0] = '\x99';
    EXPECT_EQ(FileBytes(mSave), Bytes(expected));
    EXPECT_EQ(port_CartlinkSetPower(&mHandle, 0), 0);
}

// At program end a cartridge whose save the disk refused is written once more, and each outcome is
// said; one that holds nothing unsaved is left alone.
TEST_F(CartlinkTransfers, AtProgramEndAnUnsavedCartridgeIsWrittenOnceMore) {
    std::uint8_t byte = 0x55;
    ::testing::internal::CaptureStderr();
    {
        const KorvaneTest::ScopedFileSizeLimit limit(4096);
        EXPECT_EQ(port_CartlinkReadWrite(&mHandle, 1, 0xA010, &byte, 1), PORT_CARTLINK_NOT_SAVED);
        // The result counts the cartridges still unsaved after the attempt, not those attempted:
        // it is 1 while the disk refuses, and 0 below although a file was just written.
        EXPECT_EQ(Port::SaveUnsavedCartridges(), 1);
    }
    std::string text = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(text, HasSubstr("[lumopak] controller 1: the cartridge's save " + mSave +
                                " could not be written at exit; the file keeps what it held before\n"));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Port::SaveUnsavedCartridges(), 0);
    text = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(text, "[lumopak] controller 1: the cartridge's save " + mSave + " was written at exit\n");
    EXPECT_EQ(FileBytes(mSave).at(0x10), 0x55);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Port::SaveUnsavedCartridges(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "nothing left to write";
}

TEST_F(CartlinkTransfers, TheTraceSwitchIsLookedUpAtEveryCall) {
    // Runs one call and returns what it printed to stderr, so each check sees the trace of that
    // call alone.
    const auto traced = [&](const std::function<void()>& call) {
        ::testing::internal::CaptureStderr();
        call();
        return ::testing::internal::GetCapturedStderr();
    };
    EXPECT_EQ(traced([&] { Read(mHandle, 0x0100, 0x10); }), "");
    SetEnv("PORT_TRACE_LUMOPAK", "1");
    // Selects the banks that the trace line is expected to name, ROM bank 2 and RAM bank 0.
    WriteRegister(mHandle, 0x2000, 2);
    WriteRegister(mHandle, 0x4000, 0);
    // The trace ends with the plain sum of the bytes read, printed in hex.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < 0x10; ++i) {
        sum += KorvaneTest::LumoRomByte(0x0100 + i);
    }
    char line[160];
    std::snprintf(line, sizeof line,
                  "[lumopak-trace] read channel=0 addr=0100 size=0010 rombank=2 rambank=0 sum=%x\n", sum);
    EXPECT_EQ(traced([&] { Read(mHandle, 0x0100, 0x10); }), line);
    EXPECT_EQ(traced([&] { Read(mHandle, 0xA000, 0x20); }), "") << "short reads of 0x8000 and above";
    // The save is filled with 0x10, so 0x100 bytes add up to 0x1000. The length also decides: 0x20
    // bytes from the same address left no trace.
    EXPECT_EQ(traced([&] { Read(mHandle, 0xA000, 0x100); }),
              "[lumopak-trace] read channel=0 addr=a000 size=0100 rombank=2 rambank=0 sum=1000\n");
    EXPECT_EQ(traced([&] { Write(mHandle, 0xA000, {0x10}); }), "") << "writes are not traced";
    EXPECT_EQ(traced([&] { port_CartlinkSetPower(&mHandle, 1); }),
              "[lumopak-trace] power channel=0 flag=1\n");
}

TEST_F(CartlinkTransfers, AKilledWriteLeavesTheOldOrTheNewSave) {
    // Each image is one repeated byte, so a file mixing two of them equals none. The first is the
    // save from SetUp, the others are what the writer alternates between.
    const std::vector<std::string> images = {std::string(0x2000, '\x10'), std::string(0x2000, '\x22'),
                                             std::string(0x2000, '\x33')};
    int replaced = 0;
    const int rounds = KorvaneTest::RunKilledWriters(
        60, 20260412, 60000,
        [&] {
            // The loop has no end of its own; the writer runs until it is killed. Each transfer
            // fills the whole 8 KiB, and since the images alternate, each one changes the RAM and
            // has to be saved.
            for (int i = 0;; ++i) {
                Write(mHandle, 0xA000, Bytes(images[1 + i % 2]));
            }
        },
        [&](int round) {
            // Gives the index of the image the file holds, or a negative number if it holds none
            // of them whole.
            const int found = KorvaneTest::WhichDocument(mSave, images);
            EXPECT_GE(found, 0) << "round " << round;
            // Counts the rounds that end with one of the written images, so that the test cannot
            // pass on a save that was never replaced.
            replaced += found > 0 ? 1 : 0;
            return found >= 0;
        });
    EXPECT_EQ(rounds, 60);
    EXPECT_GT(replaced, 0) << "the writers were killed before they wrote anything";
}

} // namespace
