#pragma once

#include "port/cartlink/Cartlink.h"
#include "port/runtime/SaveFileWriter.h"

#include "support/JapaneseGen1Save.h"
#include "support/LumoRomBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CartlinkTesting {

// The cartridges' clock in the tests.
inline std::int64_t sNow = 1'700'000'000;
inline std::int64_t TestClock() {
    return sNow;
}

// Cartridges plugged in through the environment of a temporary folder, the adapter forgotten
// before and after each test.
class CartlinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Forget();
        for (const char* name : {"PORT_LUMO_ROM", "PORT_LUMO_ROM2", "PORT_LUMO_ROM3", "PORT_LUMO_ROM4",
                                 "PORT_LUMO_SAVE", "PORT_LUMO_SAVE2", "PORT_LUMO_SAVE3", "PORT_LUMO_SAVE4",
                                 "PORT_LUMO_REGION_COMPAT", "PORT_LUMO_RTC", "PORT_TRACE_LUMOPAK"}) {
            SetEnv(name, std::nullopt);
        }
        sNow = 1'700'000'000;
        Port::SetCartlinkClockForTests(TestClock);
    }
    void TearDown() override {
        Forget();
        while (!mEnv.empty()) {
            mEnv.pop_back();
        }
    }
    static void Forget() {
        Port::ResetCartlinkForTests();
        Port::ResetSaveFileWriterForTests();
        (void)Port::TakeSaveFailure();
    }

    void SetEnv(const std::string& name, std::optional<std::string> value) {
        mEnv.push_back(std::make_unique<KorvaneTest::ScopedEnv>(name, std::move(value)));
    }
    static std::string RomVariable(int controller) {
        return controller == 1 ? "PORT_LUMO_ROM" : "PORT_LUMO_ROM" + std::to_string(controller);
    }
    static std::string SaveVariable(int controller) {
        return controller == 1 ? "PORT_LUMO_SAVE" : "PORT_LUMO_SAVE" + std::to_string(controller);
    }

    // Writes the ROM below the folder and names it for the controller (1..4); its full path.
    std::string PlugRom(int controller, const KorvaneTest::LumoRomOptions& options,
                        const std::string& name = "") {
        const std::string file = name.empty() ? "cart" + std::to_string(controller) + ".gb" : name;
        const std::filesystem::path path =
            mDir.Write(file, KorvaneTest::AsString(KorvaneTest::MakeLumoRom(options)));
        SetEnv(RomVariable(controller), path.string());
        return path.string();
    }
    std::string SetSave(int controller, const std::string& name) {
        const std::string path = (mDir / name).string();
        SetEnv(SaveVariable(controller), path);
        return path;
    }

    // A Japanese first-generation cartridge (512 KiB, type 3) with the save; the save's path.
    std::string PlugJapanese(int controller, const KorvaneTest::JapaneseGen1Save& save) {
        PlugRom(controller, {.size = 0x80000,
                             .title = "ZANTREL MORVIC",
                             .cartridgeType = 0x03,
                             .ramSizeCode = 3,
                             .destination = 0});
        const std::string path = SetSave(controller, "japanese" + std::to_string(controller) + ".sav");
        mDir.Write(path, KorvaneTest::AsString(save.Bytes()));
        return path;
    }

    // Opens the cartridges through the first probe; what they printed.
    std::string Open(std::uint8_t* mask = nullptr) {
        std::uint8_t ignored = 0;
        ::testing::internal::CaptureStderr();
        port_CartlinkProbeAll(nullptr, mask != nullptr ? mask : &ignored);
        return ::testing::internal::GetCapturedStderr();
    }

    CartlinkDriverPort Handle(int port) {
        CartlinkDriverPort handle{};
        EXPECT_EQ(port_CartlinkInitHandle(nullptr, &handle, port), 0) << "port " << port;
        return handle;
    }
    static void Write(CartlinkDriverPort& handle, std::uint16_t address, std::vector<std::uint8_t> bytes) {
        ASSERT_EQ(port_CartlinkReadWrite(&handle, 1, address, bytes.data(),
                                         static_cast<std::uint16_t>(bytes.size())),
                  0);
    }
    static void WriteRegister(CartlinkDriverPort& handle, std::uint16_t address, std::uint8_t value) {
        Write(handle, address, std::vector<std::uint8_t>(32, value));
    }
    static std::vector<std::uint8_t> Read(CartlinkDriverPort& handle, std::uint16_t address,
                                          std::uint16_t size) {
        std::vector<std::uint8_t> bytes(size, 0x5C);
        EXPECT_EQ(port_CartlinkReadWrite(&handle, 0, address, bytes.data(), size), 0);
        return bytes;
    }
    // The whole 32 KiB of battery RAM as the game sees it, bank by bank.
    static std::vector<std::uint8_t> ReadBatteryRam(CartlinkDriverPort& handle) {
        WriteRegister(handle, 0x0000, 0x0A);
        std::vector<std::uint8_t> ram;
        for (std::uint8_t bank = 0; bank < 4; ++bank) {
            WriteRegister(handle, 0x4000, bank);
            const std::vector<std::uint8_t> bytes = Read(handle, 0xA000, 0x2000);
            ram.insert(ram.end(), bytes.begin(), bytes.end());
        }
        return ram;
    }
    // One 8 KiB bank of `ram` in one write transfer, as the game's driver writes.
    static void WriteRamBank(CartlinkDriverPort& handle, const std::vector<std::uint8_t>& ram,
                             std::uint8_t bank) {
        WriteRegister(handle, 0x4000, bank);
        Write(handle, 0xA000, {ram.begin() + bank * 0x2000, ram.begin() + (bank + 1) * 0x2000});
    }
    // The file's bytes (empty when it is not there), as a vector so that a failure prints little.
    std::vector<std::uint8_t> FileBytes(const std::string& path) const {
        std::error_code ec;
        const std::string bytes =
            std::filesystem::is_regular_file(path, ec) ? mDir.Read(path) : std::string();
        return {bytes.begin(), bytes.end()};
    }
    static std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

    KorvaneTest::TempDir mDir;
    std::vector<std::unique_ptr<KorvaneTest::ScopedEnv>> mEnv;
};

} // namespace CartlinkTesting
