#include "CartlinkFixture.h"

#include <atomic>
#include <thread>

namespace {

using CartlinkTesting::CartlinkTest;

// Two game threads on two ports, and a third asking for status and writing mobile data meanwhile:
// every transfer sees its own port's cartridge whole.
TEST_F(CartlinkTest, TwoThreadsOnTwoPortsKeepTheirCartridgesApart) {
    std::string saves[2];
    for (int controller = 1; controller <= 2; ++controller) {
        PlugRom(controller, {.size = 0x10000, .cartridgeType = 0x13, .ramSizeCode = 3});
        saves[controller - 1] = SetSave(controller, "cart" + std::to_string(controller) + ".sav");
    }
    Open();
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    const auto player = [&](int port) {
        CartlinkDriverPort handle{};
        port_CartlinkInitHandle(nullptr, &handle, port);
        std::vector<std::uint8_t> enable(32, 0x0A);
        port_CartlinkReadWrite(&handle, 1, 0x0000, enable.data(), 32);
        for (int i = 0; i < 40; ++i) {
            std::uint8_t bank = static_cast<std::uint8_t>(i % 4);
            port_CartlinkReadWrite(&handle, 1, 0x4000, &bank, 1);
            std::vector<std::uint8_t> bytes(256, static_cast<std::uint8_t>(port * 100 + i));
            port_CartlinkReadWrite(&handle, 1, 0xA000, bytes.data(), 256);
            std::vector<std::uint8_t> back(256, 0);
            port_CartlinkReadWrite(&handle, 0, 0xA000, back.data(), 256);
            std::uint8_t romBank = static_cast<std::uint8_t>(1 + i % 3);
            port_CartlinkReadWrite(&handle, 1, 0x2000, &romBank, 1);
            std::uint8_t rom = 0;
            port_CartlinkReadWrite(&handle, 0, 0x4000, &rom, 1);
            if (back != bytes || rom != KorvaneTest::LumoRomByte(romBank * 0x4000u)) {
                failures.fetch_add(1);
            }
        }
        port_CartlinkSetPower(&handle, 0);
    };
    std::thread watcher([&] {
        std::vector<std::uint8_t> block1(4096, 1), block2(544, 2), out1(4096), out2(544);
        std::uint8_t byte = 0;
        while (!done.load()) {
            for (int port = 0; port < 2; ++port) {
                CartlinkDriverPort handle{};
                handle.channel = port;
                std::uint8_t status = 0;
                port_CartlinkGetStatus(&handle, &status);
                std::uint8_t mask = 0;
                port_CartlinkProbeAll(nullptr, &mask);
                if (mask != 0x03 || (status & 0x88) != 0x88) {
                    failures.fetch_add(1);
                }
            }
            port_CartlinkSaveMobile(0, block1.data(), 4096, block2.data(), 544, 9);
            port_CartlinkLoadMobile(0, out1.data(), 4096, out2.data(), 544, &byte);
        }
    });
    std::thread first(player, 0);
    std::thread second(player, 1);
    first.join();
    second.join();
    done.store(true);
    watcher.join();
    EXPECT_EQ(failures.load(), 0);

    // Each save holds the last bytes its own thread wrote, in bank 39 % 4.
    for (int port = 0; port < 2; ++port) {
        const std::vector<std::uint8_t> save = FileBytes(saves[port]);
        ASSERT_EQ(save.size(), 0x8000u);
        EXPECT_EQ(save[3 * 0x2000], port * 100 + 39) << port;
        EXPECT_EQ(save[3 * 0x2000 + 255], port * 100 + 39) << port;
    }
}

} // namespace
