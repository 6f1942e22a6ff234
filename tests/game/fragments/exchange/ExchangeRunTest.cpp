// A whole exchange from the Lab's front screen on the running engine core, between two synthetic
// second-generation cartridges in the host's emulated Cartlink, both saved where an exchange is
// allowed: A at the title, the partner, a party creature of each side, yes, the swap and the
// arrivals, then "save and leave"; both cartridges hold the other's creature afterwards.

#include "../../cartlink/HandheldSaves.h"
#include "../../GameFixtures.h"
#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/fragments/evolution_panel/EvolutionPanel.h"
#include "game/fragments/exchange/Exchange.h"
#include "game/fragments/exchange/ExchangeScene.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/save/RecordStreams.h"

#include "port/cartlink/Cartlink.h"

#include "support/LumoRomBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// The arrivals' model view shows nothing: the model loader's thread, started at boot, is not running
// here, and a synthetic creature has no model to show.
const EvoView kNoView{
    [](const MonRecord*) {}, []() -> void* { return nullptr; },
    [](std::int32_t) {},     []() { return 1; },
    [](std::int32_t) {},     [](std::uint32_t, std::uint32_t*) -> const std::uint8_t* { return nullptr; },
};

// The place both handheld games were saved at, listed as one where an exchange is allowed.
constexpr std::uint8_t kPlace[2] = {0x0B, 0x07};

class ExchangeRun : public ModeTest {
  protected:
    ExchangeRun() {
        mOverlays.Link(EXCHANGE_NAME, gExchangeFragment.entry);
        for (const char* name :
             {"PORT_LUMO_ROM", "PORT_LUMO_ROM2", "PORT_LUMO_ROM3", "PORT_LUMO_ROM4", "PORT_LUMO_SAVE",
              "PORT_LUMO_SAVE2", "PORT_LUMO_SAVE3", "PORT_LUMO_SAVE4", "PORT_LUMO_RTC"}) {
            mEnv.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
        }
        mEnv.push_back(std::make_unique<ScopedEnv>("PORT_LUMO_REGION_COMPAT", "0"));
        for (int port = 0; port < 2; ++port)
            Plug(port);
        Port::ResetCartlinkForTests();
        Cartlink_ResetForTests();
        EvoPanel_SetViewForTests(&kNoView);
        mPlaces.gen2PlaceCount = 1;
        mPlaces.gen2Places[0][0] = kPlace[0];
        mPlaces.gen2Places[0][1] = kPlace[1];
    }
    ~ExchangeRun() override {
        EvoPanel_SetViewForTests(nullptr);
        Cartlink_ResetForTests();
        Port::ResetCartlinkForTests();
        LabLib_ResetForTests();
        Exchange_ResetForTests();
    }

    // A cartridge in controller port + 1 whose game was saved at the allowed place, with its
    // summary's second-generation fact set.
    void Plug(int port) {
        HandheldSave save(HandheldGeneration::Second);
        save.Main(2152) = kPlace[0];
        save.Main(2153) = kPlace[1];
        save.Main(985) |= 1;
        save.Seal();
        const std::string n = std::to_string(port + 1);
        const std::vector<std::uint8_t> rom = MakeLumoRom({.size = 0x8000,
                                                           .title = HandheldTitle(HandheldGeneration::Second),
                                                           .cartridgeType = 0x10,
                                                           .ramSizeCode = 3});
        mDir.Write("cart" + n + ".gb", std::string(rom.begin(), rom.end()));
        mDir.Write("cart" + n + ".sav", std::string(save.Bytes().begin(), save.Bytes().end()));
        mEnv.push_back(std::make_unique<ScopedEnv>(port == 0 ? "PORT_LUMO_ROM" : "PORT_LUMO_ROM" + n,
                                                   (mDir / ("cart" + n + ".gb")).string()));
    }
    std::vector<std::uint8_t> SaveFile(int port) const {
        const std::string bytes = mDir.Read("cart" + std::to_string(port + 1) + ".sav");
        return {bytes.begin(), bytes.end()};
    }

    // Two party creatures written into the cartridge's save through the game's own streams.
    static void WriteParty(int port, std::uint8_t first) {
        ASSERT_EQ(Cartlink_LoadPartsScanSpecies(port), 1) << port;
        MonRecord mons[2] = {};
        for (int i = 0; i < 2; ++i) {
            mons[i].species = static_cast<std::uint8_t>(first + i);
            mons[i].moves[0] = 33;
            mons[i].hp = 20;
            mons[i].level = 10;
            mons[i].nickname[0] = 0x50;
            mons[i].trainerName[0] = 0x50;
        }
        RecordStream* out = RecordStream_Open(0x20, port, 0, RECORD_STREAM_REWRITE);
        ASSERT_NE(out, nullptr);
        RecordStream_Write(mons, 2, out);
        RecordStream_Close(out);
        ASSERT_EQ(Cartlink_PowerOn(port), 1);
        ASSERT_EQ(Cartlink_StoreMainData(port), 1);
        ASSERT_EQ(Cartlink_WriteChecksumBlock(port), 1);
        Cartlink_PowerOff(port);
    }
    static std::vector<std::uint8_t> PartySpecies(int port) {
        std::vector<std::uint8_t> species;
        if (Cartlink_LoadPartsScanSpecies(port) != 1)
            return species;
        MonRecord mons[6] = {};
        if (RecordStream* in = RecordStream_Open(0x20, port, 0, RECORD_STREAM_READ)) {
            const std::int32_t n = RecordStream_Read(mons, 6, in);
            for (std::int32_t i = 0; i < n; ++i)
                species.push_back(mons[i].species);
            RecordStream_Close(in);
        }
        return species;
    }

    TempDir mDir;
    std::vector<std::unique_ptr<ScopedEnv>> mEnv;
    CartlinkDataTables mPlaces{};
    // The icons' pulse waits for a full cosine.
    SyntheticSineTable mSines;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(ExchangeRun, TwoCartridgesSwapAPartyCreatureAndBothAreSaved) {
    mOverlays.Script("fragment10", {1});
    mOverlays.Script("fragment30", {5, 8});
    // A now and then: each screen's first choice (the first partner, the first creature, yes,
    // "save and leave") is where its cursor starts.
    std::vector<PadFrame> frames;
    for (int i = 0; i < 6000; ++i)
        frames.push_back(Port1(i % 10 == 0 ? 0x8000 : 0));
    ScriptedPads pads(frames);
    std::int32_t after = 0;
    std::vector<std::uint8_t> party[2];
    OnGameThread(
        [&] {
            Heap_PushTag(GAME_TAG('S', 'C', 'A', 'N'));
            gCartlinkDataTables = &mPlaces;
            // The scan's "[lumopak]" lines kept out of the log.
            testing::internal::CaptureStderr();
            const std::uint32_t found = Cartlink_ScanPorts();
            (void)testing::internal::GetCapturedStderr();
            ASSERT_EQ(found, 3u);
            ASSERT_EQ(Cartlink_IsSavedAtAllowedPlace(0), 1);
            ASSERT_EQ(Cartlink_IsSavedAtAllowedPlace(1), 1);
            WriteParty(0, 25);
            WriteParty(1, 133);
            Cartlink_SetActivePort(0);
            ASSERT_EQ(Cartlink_LoadPartsScanSpecies(0), 1);
            Pad_Init();
            GameState_Set(0);
            GameState_Set(GAME_STATE_LAB);
            GameMain_Step();
            after = GameState_Get();
            party[0] = PartySpecies(0);
            party[1] = PartySpecies(1);
            Heap_PopTag(GAME_TAG('S', 'C', 'A', 'N'));
        },
        10000);
    EXPECT_EQ(after, GAME_STATE_HUB);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment10 -1", "fragment30 8", "fragment30 5"}));
    EXPECT_EQ(gExchange.mainState, static_cast<std::uint32_t>(EXCHANGE_LEAVING));
    // Each party's first creature is the other's now, on the cartridges themselves.
    EXPECT_EQ(party[0], (std::vector<std::uint8_t>{133, 26}));
    EXPECT_EQ(party[1], (std::vector<std::uint8_t>{25, 134}));
    for (int port = 0; port < 2; ++port) {
        EXPECT_TRUE(HandheldSave::ChecksumValid(HandheldGeneration::Second, SaveFile(port),
                                                HandheldSave(HandheldGeneration::Second).MainAddress()))
            << port;
    }
}

} // namespace
} // namespace KorvaneTest
