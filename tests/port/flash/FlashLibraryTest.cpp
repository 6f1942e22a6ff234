/*
 * Drives the flash library against an emulated chip backed by a file in a temporary directory,
 * checking the DMAs it issues and the bytes it leaves. A test hands a body to the fixture, which
 * runs it on a game thread while the test's own thread fires the timers it waits on. Results come
 * back by two routes: steps the body logs through the harness, and DMA pieces parsed from the
 * trace on stderr. The library identifies the chip once and remembers it, so its state must be
 * reset before a run that counts on seeing that read.
 */
#include "port/runtime/FlashLibrary.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/SaveFileWriter.h"
#include "port/runtime/TimerDriver.h"

#include "support/GameThreadHarness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <regex>
#include <string>
#include <vector>

namespace {

using KorvaneTest::GameThreadHarness;

// The flash library on a game thread against the emulated chip, with the test's thread firing
// the poll timers as the retrace driver would.
class FlashLibrary : public ::testing::Test {
  protected:
    // The environment variables are members of the fixture, so they are already set when these
    // resets run.
    void SetUp() override {
        Port::ResetSaveDevicesForTests();
        Port::ResetFlashLibraryForTests();
        Port::ResetSaveFileWriterForTests();
    }
    void TearDown() override {
        Port::ResetSaveDevicesForTests();
        Port::ResetFlashLibraryForTests();
    }

    // Runs the body on a game thread, firing every timer it waits on; the DMA trace lines.
    std::vector<std::string> RunOnGameThread(std::function<void(GameThreadHarness&)> body) {
        // Capturing begins before the harness exists and ends after its block has closed, so the
        // text covers the game thread's whole life.
        testing::internal::CaptureStderr();
        {
            GameThreadHarness harness;
            mHarness = &harness;
            harness.AddThread(10, 20, std::move(body));
            harness.Run(KorvaneTest::Start(0));
            for (;;) {
                harness.WaitUntilIdle();
                // The time passed is so far ahead that a pending timer is due at once. Firing one
                // can let the body go on and start another, so the loop waits for idle again and
                // ends when nothing was left to fire.
                if (!Port::FireDueTimer(std::numeric_limits<std::uint64_t>::max() / 2)) {
                    break;
                }
            }
            EXPECT_TRUE(harness.WaitUntilEnded());
            mSteps = harness.Steps();
            mHarness = nullptr;
        }
        const std::string err = testing::internal::GetCapturedStderr();
        std::vector<std::string> sizes;
        // The groups are direction, device offset and byte count, the last two in hex without
        // prefix: 8 bytes read at offset 0 become "0 0 8".
        const std::regex dma(R"(\[flash\] dma dir=(\d) dev=0x([0-9a-f]+) size=0x([0-9a-f]+))");
        for (std::sregex_iterator it(err.begin(), err.end(), dma), end; it != end; ++it) {
            sizes.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str());
        }
        return sizes;
    }

    // Must stay ahead of the variable below, whose value is built from its path.
    KorvaneTest::TempDir mDir;
    KorvaneTest::ScopedEnv mFlashFile{"PORT_FLASH_FILE", (mDir / "korvane.flash").string()};
    KorvaneTest::ScopedEnv mTrace{"PORT_TRACE_FLASH", "1"};
    GameThreadHarness* mHarness = nullptr;
    std::vector<std::string> mSteps;
};

TEST_F(FlashLibrary, InitIdentifiesTheChipOnce) {
    const auto dmas = RunOnGameThread([](GameThreadHarness& h) {
        PiHandle* first = Flash_Init();
        PiHandle* second = Flash_Init();
        h.Log(first == second ? "same handle" : "another handle");
        h.Log("version " + std::to_string(Flash_Version()));
        h.Log("offset " + std::to_string(Flash_PageToDeviceOffset(3)));
    });
    EXPECT_EQ(mSteps, (std::vector<std::string>{"same handle", "version 0", "offset 192"}));
    EXPECT_EQ(dmas, std::vector<std::string>{"0 0 8"}) << "one identification read";
}

TEST_F(FlashLibrary, ReadPagesNeverCrossAGroupOf256) {
    struct Case {
        std::uint32_t first, count;
        std::vector<std::string> pieces;
    };
    // Offsets advance by 64 a page and sizes by 128. Page 200 lies at 200 * 64 = 0x3200, and the
    // 56 pages up to 256 take 56 * 128 = 0x1c00 bytes; the other 244 start at 256 * 64 = 0x4000.
    const Case cases[] = {
        {200, 300, {"0 3200 1c00", "0 4000 7a00"}},              // 56 pages, then 244
        {0, 600, {"0 0 8000", "0 4000 8000", "0 8000 2c00"}},    // 256, 256, 88
        {10, 5, {"0 280 280"}},
    };
    for (const Case& c : cases) {
        // Without a fresh library the second case would trace no identification read, and the
        // erase below would drop a real piece.
        Port::ResetSaveDevicesForTests();
        Port::ResetFlashLibraryForTests();
        static std::vector<std::uint8_t> ram;
        ram.assign(1024 * 128, 0);
        const std::uint32_t first = c.first, count = c.count;
        auto dmas = RunOnGameThread([first, count](GameThreadHarness& h) {
            Flash_Init();
            MessageQueue queue{};
            std::uint64_t buffer = 0;
            port_osCreateMesgQueue(&queue, &buffer, 1);
            IoRequest request{};
            Flash_ReadPages(&request, 0, first, ram.data(), count, &queue);
            std::uint64_t message = 0;
            h.Log(Port_RecvMesg64(&queue, &message, 1) == 0 ? "last piece done" : "no message");
        });
        dmas.erase(dmas.begin()); // the identification
        EXPECT_EQ(dmas, c.pieces) << c.first << " + " << c.count;
        EXPECT_EQ(mSteps, std::vector<std::string>{"last piece done"});
    }
}

TEST_F(FlashLibrary, EraseAndProgramJudgeTheLastStatusRead) {
    RunOnGameThread([](GameThreadHarness& h) {
        Flash_Init();
        h.Log("erase " + std::to_string(Flash_EraseSector(0)));
        static std::uint8_t page[128];
        std::memset(page, 0x5A, sizeof page);
        MessageQueue queue{};
        std::uint64_t buffer = 0;
        port_osCreateMesgQueue(&queue, &buffer, 1);
        IoRequest request{};
        Flash_WriteBuffer(&request, 0, page, &queue);
        // The transfer into the buffer has to finish before Flash_WritePage programs page 2 from
        // it.
        Port_RecvMesg64(&queue, nullptr, 1);
        h.Log("program " + std::to_string(Flash_WritePage(2)));
    });
    EXPECT_EQ(mSteps, (std::vector<std::string>{"erase 0", "program 0"}));
    const std::string saved = mDir.Read("korvane.flash");
    // The file holds 1024 pages of 128 bytes. Page 2 starts at byte 256 with the programmed
    // pattern, page 3 at byte 384 with the erased value.
    ASSERT_EQ(saved.size(), 131072u);
    EXPECT_EQ(static_cast<std::uint8_t>(saved[2 * 128]), 0x5A);
    EXPECT_EQ(static_cast<std::uint8_t>(saved[3 * 128]), 0xFF);
}

} // namespace
