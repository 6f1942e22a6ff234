// The emulator's start-up as the emulator thread runs it, with the data thread and the DMA service:
// the work area's size by the room the heap has, its pieces and the game ROM's blocks in them, what
// the start takes of the cartridge in the Cartlink, and a start without room that ends at once.

#include "LumoLinkFixture.h"

#include "game/fragments/lumo_tower_emulator/LumoApu.h"
#include "game/fragments/lumo_tower_emulator/LumoLink.h"
#include "game/fragments/lumo_tower_emulator/LumoRunner.h"
#include "game/fragments/lumo_tower_emulator/LumoTower.h"
#include "game/core/Heap.h"
#include "game/core/LumoEmu.h"

#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/VideoInterface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::int32_t kTag = GAME_TAG('T', 'S', 'U', 'P');
constexpr std::uint32_t kLargest = LUMO_BANK_AREA_EXTRA_MAX + LUMO_WORK_AREA_FIXED;

class LumoTowerSetUpTest : public LumoLinkTest {
  protected:
    LumoTowerSetUpTest() : mBlocks(PutTowerBlocks(mRom)) { Forget(); }
    ~LumoTowerSetUpTest() override { Forget(); }

    static void Forget() {
        gLumoTower = LumoTower{};
        gLumoRunner = LumoRunner{};
    }

    // On the emulator thread: leaves the heap `room` bytes for the work area once the two frame
    // images are taken (0: the whole heap), runs the body inside a region of its own and stops the
    // data thread the start-up left running.
    void OnEmulatorThread(std::uint32_t room, const std::function<void()>& body) {
        RunOnGameThread(
            [&] {
                Heap_PushTag(kTag);
                if (room != 0) {
                    const std::int32_t before = Heap_GetFreeBytes();
                    FrameImage* probe = FrameImage_Create(0, FRAME_IMAGE_16BIT, 320, 288, 1);
                    ASSERT_NE(probe, nullptr);
                    const std::int32_t frame = before - Heap_GetFreeBytes();
                    Heap_Free(probe);
                    const std::int64_t filler = std::int64_t{before} - 2 * frame - room - 32;
                    ASSERT_GE(filler, 0) << "the test heap is too small";
                    ASSERT_NE(Heap_Alloc(static_cast<std::uint32_t>(filler), 0), nullptr);
                }
                body();
                if (LumoLink_IsRunning() != 0) {
                    LumoLink_StopThread();
                }
                Heap_PopTag(kTag);
            },
            15);
    }

    static bool Within(const void* piece, std::size_t size) {
        const LumoWorkArea& area = gLumoTower.area;
        const auto* p = static_cast<const std::uint8_t*>(piece);
        return p >= area.base && p + size <= area.base + area.size;
    }

    TowerBlocks mBlocks;
};

TEST_F(LumoTowerSetUpTest, TheWorkAreaTakesTheLargestSizeTheHeapGives) {
    struct Case {
        std::uint32_t room;
        std::uint32_t extra; // X
    };
    for (const Case& c :
         {Case{kLargest, LUMO_BANK_AREA_EXTRA_MAX}, Case{1800000, 16384}, Case{LUMO_WORK_AREA_FIXED, 0}}) {
        SCOPED_TRACE(c.room);
        Forget();
        OnEmulatorThread(c.room, [&] {
            LumoTower_SetUp(1, -1, 5, 80, nullptr, nullptr);
            EXPECT_EQ(LumoLink_IsRunning(), 1);
        });
        const LumoWorkArea& area = gLumoTower.area;
        ASSERT_NE(area.base, nullptr);
        EXPECT_EQ(area.bankExtra, c.extra);
        EXPECT_EQ(area.size, c.extra + LUMO_WORK_AREA_FIXED) << "1,792,800 bytes for a room of 1,800,000";
        EXPECT_EQ(gLumoRunner.phase, LUMO_PHASE_RUN) << "without a port nothing chooses a source";
        const LumoMachine* machine = area.machine;
        EXPECT_EQ(machine->romBankSlots, (c.extra + LUMO_BANK_AREA_BASE) / LUMO_ROM_BANK_BYTES);
        EXPECT_EQ(machine->romBanks, area.romBanks);

        // Every piece lies in the block after the one before it.
        const std::vector<std::pair<const void*, std::size_t>> pieces = {
            {area.scratch, 50208},
            {area.machine, LUMO_MACHINE_RESERVED},
            {area.picture, 24592},
            {area.frameData[0], 3 * 19936},
            {area.romBanks, c.extra + LUMO_BANK_AREA_BASE},
            {area.expansion, LUMO_EXPANSION_BYTES + 16},
            {area.frameArt, 50576},
            {area.sound, LUMO_APU_NOISE_TABLE_BYTES},
            {area.borders[0], sizeof(LumoBorderPicture)},
            {area.borders[1], sizeof(LumoBorderPicture)},
            {area.strips[0], 3 * sizeof(LumoStrip)},
            {area.bankTables, 3680},
        };
        const std::uint8_t* end = area.base;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const auto* p = static_cast<const std::uint8_t*>(pieces[i].first);
            EXPECT_GE(p, end) << "piece " << i;
            EXPECT_TRUE(Within(p, pieces[i].second)) << "piece " << i;
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << "piece " << i;
            end = p + pieces[i].second;
        }
        EXPECT_TRUE(Within(machine->banks.bankMap, LUMO_BANK_MAP_ENTRIES * 2));
        EXPECT_EQ(machine->banks.expansion, area.expansion);

        // The three blocks came out whole where they belong.
        EXPECT_EQ(std::memcmp(area.frameArt, mBlocks.frameArt.data(), mBlocks.frameArt.size()), 0);
        EXPECT_EQ(std::memcmp(area.sound, mBlocks.sound.data(), mBlocks.sound.size()), 0);
        EXPECT_EQ(std::memcmp(area.borders[1], mBlocks.border.data(), mBlocks.border.size()), 0);
        EXPECT_EQ(gLumoRunner.borderCurrent, LUMO_BORDER_DEFAULT);
        EXPECT_EQ(gLumoRunner.frameIndex, 1) << "the first picture was shown";
    }
}

TEST_F(LumoTowerSetUpTest, WithoutRoomNothingStarts) {
    OnEmulatorThread(LUMO_WORK_AREA_FIXED - 16, [&] {
        LumoTower_SetUp(1, 0, 5, 80, nullptr, nullptr);
        EXPECT_EQ(LumoLink_IsRunning(), 0) << "no data thread";
    });
    EXPECT_EQ(gLumoTower.area.base, nullptr);
    EXPECT_EQ(gLumoRunner.phase, LUMO_PHASE_ENDED);
    EXPECT_EQ(gLumoRunner.result, LUMO_RESULT_START_NO_ROOM);
}

TEST_F(LumoTowerSetUpTest, TheCartridgeSetsTheProtectedPagesTheSpeedLevelAndTheColourMode) {
    struct Case {
        std::string title;
        std::uint8_t colour;
        std::uint8_t gameId;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> protectedPages; // [first, last]
        std::uint8_t colourMode;
        std::uint8_t speedLevel;
    };
    const Case cases[] = {
        {TowerTitle(2), 0x00, 2, {{0, 4}}, 1, 1},
        {TowerTitle(6), 0x80, 6, {{0, 5}, {24, 31}}, 2, 2},
        {TowerTitle(3), 0xC0, 3, {{0, 4}}, 2, 1}, // colour-only: the set-up after the load decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Forget();
        gLumoRunner.speedLevels[0] = 1;
        gLumoRunner.speedLevels[1] = 2;
        Plug(MakeCartridge(CartridgeSpec().Title(c.title).Colour(c.colour)));
        OnEmulatorThread(0, [&] { LumoTower_SetUp(1, 0, 5, 80, nullptr, nullptr); });
        const LumoMachine* machine = gLumoTower.area.machine;
        ASSERT_NE(machine, nullptr);
        EXPECT_EQ(machine->gameId, c.gameId);
        EXPECT_EQ(gLumoRunner.phase, LUMO_PHASE_CHOOSE_SOURCE);
        for (std::uint32_t page = 0; page < LUMO_SAVE_PAGES; ++page) {
            bool kept = false;
            for (const auto& [first, last] : c.protectedPages) {
                kept = kept || (page >= first && page <= last);
            }
            ASSERT_EQ(machine->pageProtect[page], kept ? 0xFE : 0) << "page " << page;
        }
        EXPECT_EQ(machine->colourMode, c.colourMode);
        EXPECT_EQ(gLumoRunner.speedLevel, c.speedLevel);
        EXPECT_EQ(gLumoRunner.secondGeneration, c.gameId >= 5 ? 1 : 0);
        EXPECT_EQ(gLumoRunner.soundPoster,
                  c.gameId >= 5 ? LUMO_SOUND_TO_SOUND_THREAD : LUMO_SOUND_BY_EMULATOR);
        EXPECT_EQ(gLumoRunner.variantMask, 0xFF);
        // Both frame images show the scene: its background tile (copied opaque) and the middle
        // band.
        for (const LumoPictureSlot& slot : gLumoTower.pictures) {
            const auto* pixels = static_cast<const std::uint8_t*>(slot.image->pixels);
            EXPECT_EQ(std::memcmp(pixels, &mBlocks.frameArt[1024], 2), 0);
            EXPECT_EQ(pixels[(41 * 320 + 5) * 2], 0x2B) << "the middle band";
            EXPECT_EQ(slot.anchor, pixels) << "port 0";
        }
    }

    // A cartridge the tower does not know ends the start with result 1 and shows nothing.
    Forget();
    Plug(MakeCartridge(CartridgeSpec().Title("UNLISTED")));
    ::testing::internal::CaptureStderr();
    OnEmulatorThread(0, [&] { LumoTower_SetUp(1, 0, 5, 80, nullptr, nullptr); });
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("none of the games the tower plays"),
              std::string::npos);
    EXPECT_EQ(gLumoRunner.phase, LUMO_PHASE_ENDED);
    EXPECT_EQ(gLumoRunner.result, LUMO_RESULT_CARTRIDGE);
    EXPECT_EQ(gLumoRunner.frameIndex, 0) << "no picture was shown";
    const LumoMachine* machine = gLumoTower.area.machine;
    for (std::uint32_t page = 0; page < LUMO_SAVE_PAGES; ++page) {
        ASSERT_EQ(machine->pageProtect[page], 0) << "page " << page;
    }
}

// The whole emulator started without room: it ends at its first retrace with the code for no work
// area, writes the button choices back (corrected when they cannot be used) and stops the
// coprocessor.
TEST_F(LumoTowerSetUpTest, AStartWithoutRoomEndsWithNoWorkAreaAndHandsTheButtonsBack) {
    struct Case {
        std::uint16_t given, back;
    };
    const Case cases[] = {
        {0x0100, 0x0000}, // Start and Select both from L
        {0x0401, 0x0401}, // C-down and R
        {0x01FF, 0x01FF}, // L and START
        {0x0502, 0x0000}, // no sixth button
    };
    auto control = std::make_unique<LumoEmuRecord>();
    OnEmulatorThread(LUMO_WORK_AREA_FIXED - 16, [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.given);
            // Each start takes its frame images anew.
            Heap_PushTag(kTag + 1);
            *control = LumoEmuRecord{};
            port_osCreateMesgQueue(&control->reply, &control->replyCell, 1);
            LumoParams params{};
            params.buttons = c.given;
            params.speedLevels[0] = 2;
            std::memcpy(control->params, &params, sizeof params);
            auto* status = static_cast<std::uint32_t*>(Port_IoRegisterPtr(0x04040010));
            *status = 0;

            LumoTower_Init(control.get());
            EXPECT_EQ(gLumoRunner.result, LUMO_RESULT_START_NO_ROOM);
            LumoTower_OnRetrace(control.get());
            std::uint64_t result = 99;
            EXPECT_EQ(Port_RecvMesg64(&control->reply, &result, 0), 0);
            EXPECT_EQ(result, LUMO_RESULT_NO_WORK_AREA);
            LumoParams back{};
            std::memcpy(&back, control->params, sizeof back);
            EXPECT_EQ(back.buttons, c.back);
            EXPECT_EQ(back.speedLevels[0], 2) << "only the buttons are written back";
            EXPECT_EQ(*status, 0x8000u);
            {
                std::lock_guard lock(Port::VideoMutex());
                EXPECT_TRUE(Port::Video().blackout);
            }

            LumoTower_OnRetrace(control.get());
            EXPECT_EQ(Port_RecvMesg64(&control->reply, &result, 0), -1) << "the result is posted once";
            Heap_PopTag(kTag + 1);
        }
    });
}

} // namespace
} // namespace KorvaneTest
