/*
 * Drives two cartridge ports from two threads at once and checks that neither port's banks, bytes
 * or save file leak into the other. Both tests plug the cartridges and open them on the main
 * thread, then start one player lambda per port. Inside the threads a mismatch only raises an
 * atomic counter, which the main thread checks after joining. The save files are read last, once
 * the players have ended, and compared with what the final round must have left.
 */
#include "CartlinkFixture.h"

#include "port/cartlink/RecordOrigins.h"

#include <atomic>
#include <thread>

namespace {

using CartlinkTesting::CartlinkTest;

// Two game threads on two ports, and a third asking for status and writing mobile data meanwhile:
// every transfer sees its own port's cartridge whole.
TEST_F(CartlinkTest, TwoThreadsOnTwoPortsKeepTheirCartridgesApart) {
    std::string saves[2];
    // Controllers count from 1 and ports from 0, so controller 1 is port 0 and its save path sits
    // at index 0.
    for (int controller = 1; controller <= 2; ++controller) {
        PlugRom(controller, {.size = 0x10000, .cartridgeType = 0x13, .ramSizeCode = 3});
        saves[controller - 1] = SetSave(controller, "cart" + std::to_string(controller) + ".sav");
    }
    // Opening here means both cartridges are loaded before a thread touches them.
    Open();
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    const auto player = [&](int port) {
        CartlinkDriverPort handle{};
        port_CartlinkInitHandle(nullptr, &handle, port);
        // The RAM must be enabled before the loop, or the writes to 0xA000 would not reach it.
        std::vector<std::uint8_t> enable(32, 0x0A);
        port_CartlinkReadWrite(&handle, 1, 0x0000, enable.data(), 32);
        for (int i = 0; i < 40; ++i) {
            std::uint8_t bank = static_cast<std::uint8_t>(i % 4);
            port_CartlinkReadWrite(&handle, 1, 0x4000, &bank, 1);
            // Port 0 writes the values 0 to 39 and port 1 writes 100 to 139. The ranges do not
            // overlap, so a byte from the wrong port cannot pass for a right one.
            std::vector<std::uint8_t> bytes(256, static_cast<std::uint8_t>(port * 100 + i));
            port_CartlinkReadWrite(&handle, 1, 0xA000, bytes.data(), 256);
            std::vector<std::uint8_t> back(256, 0);
            port_CartlinkReadWrite(&handle, 0, 0xA000, back.data(), 256);
            // Banks 1 to 3 are the switchable ones of this 64 KiB ROM. The byte read at 0x4000
            // must be the one at romBank * 0x4000, which shows that the other thread did not
            // change this port's bank.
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
        // The watcher runs until both players have been joined, so its probes and mobile transfers
        // overlap their whole work.
        while (!done.load()) {
            for (int port = 0; port < 2; ++port) {
                CartlinkDriverPort handle{};
                handle.channel = port;
                std::uint8_t status = 0;
                port_CartlinkGetStatus(&handle, &status);
                std::uint8_t mask = 0;
                port_CartlinkProbeAll(nullptr, &mask);
                // Both ports are plugged throughout, so the mask must stay 0x03 even while
                // transfers are running.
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
        // The last round is i = 39: 39 % 4 selects bank 3, which starts at 3 * 0x2000 in the file,
        // and the value is 39 for port 0 and 139 for port 1. Offsets 0 and 255 are the two ends of
        // the 256-byte write.
        const std::vector<std::uint8_t> save = FileBytes(saves[port]);
        ASSERT_EQ(save.size(), 0x8000u);
        EXPECT_EQ(save[3 * 0x2000], port * 100 + 39) << port;
        EXPECT_EQ(save[3 * 0x2000 + 255], port * 100 + 39) << port;
    }
}

// Two Japanese cartridges converted at once: each thread reads its port's presented image, makes a
// record of its own (looked up in the shared origin registry) and writes; a raw write between the
// rounds makes the next read rebuild the image (filling the registry while the other thread looks
// things up in it).
TEST_F(CartlinkTest, TwoPortsConvertJapaneseSavesAtOnce) {
    using namespace KorvaneTest;
    // The registry is shared by both ports, so it is emptied here and again at the end to keep
    // records from crossing between tests.
    port_CartlinkClearOrigins();
    std::string saves[2];
    std::vector<Gen1Entry> before[2];
    for (int controller = 1; controller <= 2; ++controller) {
        JapaneseGen1Save save(static_cast<std::uint32_t>(controller));
        save.SetParty(Gen1Monsters(1, 10 * controller));
        save.SetCurrentBox(0, true, Gen1Monsters(24, 100 * controller));
        saves[controller - 1] = PlugJapanese(controller, save.Seal());
        // The names are noted from the Japanese bytes before any conversion, for comparison with
        // the file at the end.
        before[controller - 1] = ReadGen1List(save.Bytes(), kJapanesePlaces.party, kJapaneseParty);
    }
    Open();
    constexpr int kRounds = 12;
    std::atomic<int> failures{0};
    const auto player = [&](int port) {
        CartlinkDriverPort handle{};
        port_CartlinkInitHandle(nullptr, &handle, port);
        for (int round = 0; round < kRounds; ++round) {
            std::vector<std::uint8_t> ram = ReadBatteryRam(handle);
            std::vector<Gen1Entry> party = ReadGen1List(ram, kWesternPlaces.party, kWesternParty);
            // The Japanese current box was given 24 entries, and the Western image must show
            // exactly 4 in Box(8). A bad image ends the thread, since resize would otherwise turn
            // an empty party into a default entry and write it back.
            if (party.empty() || ReadGen1List(ram, kWesternPlaces.Box(8), kWesternBox).size() != 4) {
                failures.fetch_add(1);
                return;
            }
            // Dropping the record added in the round before keeps the party at two entries,
            // however many rounds run.
            party.resize(1);
            party[0].data[1] = static_cast<std::uint8_t>(round);
            Gen1Entry made = party[0];
            // Byte 13 takes a new value in each round, from 0x80 to 0x8B, so the added record
            // differs from those of earlier rounds.
            made.data[13] = static_cast<std::uint8_t>(0x80 + round);
            party.push_back(made);
            PutGen1Entries(ram, kWesternPlaces.party, kWesternParty, party);
            // Sealing has to follow the last change to the entries and come before the bank is
            // written.
            SealGen1(ram, kWesternPlaces);
            WriteRamBank(handle, ram, 1);
            // The byte goes back as it was fetched, so the raw write forces the rebuild without
            // altering the save.
            port_CartlinkStoreByte(port, 0xA000, port_CartlinkFetchByte(port, 0xA000));
        }
        port_CartlinkSetPower(&handle, 0);
    };
    std::thread first(player, 0);
    std::thread second(player, 1);
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);

    for (int port = 0; port < 2; ++port) {
        const std::vector<std::uint8_t> save = FileBytes(saves[port]);
        ASSERT_EQ(save.size(), 0x8000u);
        const std::vector<Gen1Entry> party = ReadGen1List(save, kJapanesePlaces.party, kJapaneseParty);
        ASSERT_EQ(party.size(), 2u) << port;
        // The names must survive twelve trips through the Western image unchanged, while byte 1
        // carries the last round, 11.
        EXPECT_EQ(party[0].nickname, before[port][0].nickname) << port;
        EXPECT_EQ(party[0].otName, before[port][0].otName) << port;
        EXPECT_EQ(party[0].data[1], kRounds - 1) << port;
        EXPECT_EQ(party[1].data[13], 0x80 + kRounds - 1) << port;
        EXPECT_EQ(ReadGen1List(save, kJapanesePlaces.currentBox, kJapaneseBox).size(), 24u) << port;
        EXPECT_TRUE(Gen1MainHolds(save, kJapanesePlaces)) << port;
    }
    port_CartlinkClearOrigins();
}

} // namespace
