// The Cartlink data thread on game threads: identification, requests and the budget, the wait
// states of a failed page write, swaps, and the write-back into the cartridge's save file.

#include "LumoLinkFixture.h"

#include "game/fragments/lumo_tower_emulator/LumoLink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace KorvaneTest {
namespace {

using Call = AccessoryCall;

// Drives the data thread through LumoLink_Request inside RunEmulator while a fake accessory
// records calls and plays faults. A test plugs a cartridge image, sends requests, then checks the
// link state, the budget, the recorded calls or the save file. Link state lasts from one request
// to the next, so tests that loop over cases replace it and set present again before each case.
// The transfer fields must be filled in before a read or write is requested.
class LumoDataThreadTest : public LumoLinkTest {
  protected:
    // The wait states advance by requests, so the repeat count stands for elapsed time: 60
    // requests make the second that a cartridge must be out.
    void Send(std::uint8_t request, int times = 1) {
        for (int i = 0; i < times; ++i) {
            LumoLink_Request(&m(), request);
        }
    }
    // Each bank is read to its own place in mBankArea: bank 2 goes to and comes from offset 2 *
    // LUMO_ROM_BANK_BYTES.
    void ReadBank(std::uint32_t bank) {
        link().transferBuffer = mBankArea.data() + bank * LUMO_ROM_BANK_BYTES;
        link().transferAddress = bank * LUMO_ROM_BANK_BYTES;
        link().transferLength = LUMO_ROM_BANK_BYTES;
        Send(LUMO_REQUEST_READ_ROM);
    }
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // result, which the size check in the test then reports.
    Bytes SaveFile() const {
        std::ifstream in(SavePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(LumoDataThreadTest, RequestWithoutAUsableCartridgeIsClearedWithoutTouchingTheAccessory) {
    Plug(MakeCartridge(CartridgeSpec()));
    // The first pair has no cartridge present. The second has one, but on port 4, past the last of
    // the four ports numbered from 0.
    for (const auto& [present, port] : {std::pair{0, 0}, std::pair{1, 4}}) {
        link().present = static_cast<std::uint8_t>(present);
        m().port = static_cast<std::uint8_t>(port);
        RunEmulator([&] { Send(LUMO_REQUEST_READ_ROM); });
        EXPECT_EQ(link().request, LUMO_REQUEST_NONE);
        EXPECT_EQ(link().busy, 0);
        EXPECT_TRUE(mFake.Take().empty()) << "present " << present << " port " << port;
    }
}

TEST_F(LumoDataThreadTest, FirstRequestIdentifiesTheCartridgeThenServesIt) {
    Plug(MakeCartridge(CartridgeSpec().Banks(4).Title(TowerTitle(3))));
    RunEmulator([&] { ReadBank(2); });
    EXPECT_EQ(link().linkState, LUMO_LINK_READY);
    EXPECT_EQ(link().request, LUMO_REQUEST_NONE);
    EXPECT_EQ(m().gameId, 3);
    EXPECT_EQ(std::memcmp(link().header.title, TowerTitle(3).data(), 11), 0);
    // Identification and the transfer are paid from the same request's budget, so both must fit
    // for the first read to finish at once.
    EXPECT_EQ(link().budget, LUMO_LINK_BUDGET - LUMO_LINK_IDENTIFY_COST - LUMO_LINK_TRANSFER_COST);
    // The probe at 0x9C000 lies in bank 0x27, which a 64 KiB cartridge mirrors from bank 3.
    EXPECT_TRUE(std::equal(link().probe, link().probe + 32, mCartridge.begin() + 3 * LUMO_ROM_BANK_BYTES));
    EXPECT_TRUE(std::equal(mCartridge.begin() + 2 * LUMO_ROM_BANK_BYTES,
                           mCartridge.begin() + 3 * LUMO_ROM_BANK_BYTES,
                           mBankArea.begin() + 2 * LUMO_ROM_BANK_BYTES));
    const std::vector<Call> calls = mFake.Take();
    // Stops the test before the four fixed indexes if fewer calls were recorded.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], (Call{Call::Open, 0, 0}));
    EXPECT_EQ(calls[1], (Call{Call::Header}));
    EXPECT_EQ(calls[2], (Call{Call::PowerOn}));
    EXPECT_EQ(calls[3], (Call{Call::Register, 0x0000, 0x0A})) << "then the mapper";
}

TEST_F(LumoDataThreadTest, FailedStepsAreRetriedWhileTheBudgetLasts) {
    struct Case {
        int failingReads;
        std::uint8_t present;
        int budget;
    };
    // Each try costs the transfer's 23 again and each failure 1 more.
    const Case cases[] = {{0, 1, 72 - 23}, {1, 1, 72 - 23 - 1 - 23}, {2, 1, 72 - 3 * 23 - 2}, {3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingReads);
        Plug(MakeCartridge(CartridgeSpec()));
        // Clears the previous case's identification and budget; present must be set again or the
        // thread would drop the requests.
        link() = LumoLinkState{};
        link().present = 1;
        ::testing::internal::CaptureStderr();
        RunEmulator([&] {
            ReadBank(0);
            // Set only after bank 0 has been read, so identification is already done and the
            // failures fall on the transfer alone.
            mFake.failingReads = c.failingReads;
            ReadBank(1);
        });
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(link().present, c.present);
        EXPECT_EQ(link().request, LUMO_REQUEST_NONE);
        // The budget is compared only for a cartridge that is still present; when it is given up,
        // the printed message is checked instead.
        if (c.present != 0) {
            EXPECT_EQ(link().budget, c.budget);
        } else {
            EXPECT_NE(printed.find("[lumoemu] the cartridge in controller port 1 stopped answering"),
                      std::string::npos)
                << printed;
        }
    }
}

// Power-off makes the next transfer check the cartridge again. The first power-off is followed by
// an unchanged cartridge, which shows that the check alone does not reject it; the second is
// followed by a changed header or signature, and that read must clear present.
TEST_F(LumoDataThreadTest, SwapsAndChangedSignaturesAreFoundAtTheNextTransferAfterAPowerOff) {
    for (const bool signature : {false, true}) {
        SCOPED_TRACE(signature ? "signature" : "header");
        Plug(MakeCartridge(CartridgeSpec()));
        link() = LumoLinkState{};
        link().present = 1;
        ::testing::internal::CaptureStderr();
        RunEmulator([&] {
            Send(LUMO_REQUEST_RAM_TEST);
            EXPECT_EQ(link().ramTested, 1);
            ReadBank(1);
            Send(LUMO_REQUEST_POWER_OFF);
            EXPECT_EQ(link().status & LUMO_LINK_STATUS_POWERED, 0);
            ReadBank(1);
            EXPECT_EQ(link().present, 1) << "the same cartridge passes";
            Send(LUMO_REQUEST_POWER_OFF);
            (signature ? mFake.changedSignature : mFake.swappedHeader) = true;
            ReadBank(1);
        });
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(link().present, 0);
    }
}

TEST_F(LumoDataThreadTest, FailedPageWriteWaitsForTheCartridgeToComeBackThenWritesItAgain) {
    Plug(MakeCartridge(CartridgeSpec().Ram(3)));
    constexpr std::uint32_t kPage = 0x25;
    for (std::uint32_t i = 0; i < 256; ++i) {
        // Gives 256 different values, starting 0x80, 0x81, so a shifted or partly written page
        // cannot match.
        link().writeBuffer[i] = static_cast<std::uint8_t>(0x80 ^ i);
    }
    link().transferAddress = kPage * 256;
    // The page must stay in this state through every wait and turn clean only when the write has
    // succeeded.
    m().pageState[kPage] = LUMO_PAGE_WRITING;

    // One stage of the wait: arrange changes the fake accessory, the request is sent the given
    // number of times, and the state is checked after the last one. Changes to the fake carry over
    // to later steps, so the order matters.
    struct Step {
        const char* what;
        void (*arrange)(FakeAccessory&);
        std::uint8_t request;
        int times;
        std::uint8_t linkState;
        std::uint8_t requestAfter;
    };
    // A cartridge left in its port never ends the wait, even after 100 requests. Being out does,
    // at the 60th request (59 + 1), whether watch or write requests do the counting. Once a
    // cartridge is back, five requests identify it: the wrong one leads to another wait for
    // removal, the right one to the rewrite. Watch requests are cleared as served, while a write
    // request stays pending until the page is written.
    const Step steps[] = {
        {"written to another cartridge", [](FakeAccessory& f) { f.swappedHeader = true; },
         LUMO_REQUEST_WRITE_PAGE, 1, LUMO_LINK_WRITE_WAIT, LUMO_REQUEST_WRITE_PAGE},
        {"still in its port", [](FakeAccessory&) {}, LUMO_REQUEST_WATCH, 100, LUMO_LINK_WRITE_WAIT,
         LUMO_REQUEST_NONE},
        {"taken out", [](FakeAccessory& f) { f.gone = true; }, LUMO_REQUEST_WRITE_PAGE, 59,
         LUMO_LINK_WRITE_WAIT, LUMO_REQUEST_WRITE_PAGE},
        {"out a second", [](FakeAccessory&) {}, LUMO_REQUEST_WRITE_PAGE, 1, LUMO_LINK_REIDENTIFY,
         LUMO_REQUEST_WRITE_PAGE},
        {"the other one back", [](FakeAccessory& f) { f.gone = false; }, LUMO_REQUEST_WRITE_PAGE, 5,
         LUMO_LINK_REWRITE_WAIT, LUMO_REQUEST_WRITE_PAGE},
        {"taken out again", [](FakeAccessory& f) { f.gone = true; }, LUMO_REQUEST_WATCH, 60,
         LUMO_LINK_REIDENTIFY, LUMO_REQUEST_NONE},
        {"the right one back", [](FakeAccessory& f) { f.gone = f.swappedHeader = false; },
         LUMO_REQUEST_WRITE_PAGE, 5, LUMO_LINK_REWRITE, LUMO_REQUEST_WRITE_PAGE},
        {"written again", [](FakeAccessory&) {}, LUMO_REQUEST_WRITE_PAGE, 1, LUMO_LINK_READY,
         LUMO_REQUEST_NONE},
    };
    RunEmulator([&] {
        Send(LUMO_REQUEST_RAM_TEST);
        // After this power-off the first page write has to check the cartridge again, and so meets
        // the swapped header instead of writing to the wrong cartridge.
        Send(LUMO_REQUEST_POWER_OFF);
        for (const Step& step : steps) {
            step.arrange(mFake);
            Send(step.request, step.times);
            EXPECT_EQ(link().linkState, step.linkState) << step.what;
            EXPECT_EQ(link().request, step.requestAfter) << step.what;
            // Unlike a swap found by a read, a swap found by a page write keeps present set, so
            // the unwritten page can wait for its cartridge.
            EXPECT_EQ(link().present, 1) << step.what;
            EXPECT_EQ(m().pageState[kPage],
                      step.linkState == LUMO_LINK_READY ? LUMO_PAGE_CLEAN : LUMO_PAGE_WRITING)
                << step.what;
        }
        Send(LUMO_REQUEST_POWER_OFF);
    });
    const Bytes save = SaveFile();
    // RAM size code 3 is 32 KiB. The size must hold before the compare below, which reads 0x2500
    // to 0x25FF.
    ASSERT_EQ(save.size(), 0x8000u);
    EXPECT_TRUE(std::equal(save.begin() + kPage * 256, save.begin() + kPage * 256 + 256, link().writeBuffer))
        << "the page is in the save file after the power-off";
}

TEST_F(LumoDataThreadTest, StopMessageEndsTheThread) {
    Plug(MakeCartridge(CartridgeSpec()));
    // The thread must be running inside the body and be gone once RunEmulator has returned.
    RunEmulator([&] { EXPECT_EQ(LumoLink_IsRunning(), 1); });
    EXPECT_EQ(LumoLink_IsRunning(), 0);
}

} // namespace
} // namespace KorvaneTest
