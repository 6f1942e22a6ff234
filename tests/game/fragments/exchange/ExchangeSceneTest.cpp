// The exchange scene's steps over the frames: a carrier rising and slowing, the steps that leave
// the running step alone, the closing fade's cue, and the icon flights from their start to the
// other side's carrier landing.

#include "../lab_library/LabFixture.h"

#include "game/fragments/exchange/Exchange.h"
#include "game/fragments/exchange/ExchangeScene.h"
#include "game/fragments/lab_library/LabData.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// Bytes at an address that fits a console word, which the lifting hands back as it is: the overlay
// data of a test's own.
class LowData {
  public:
    // MAP_32BIT puts the mapping in the low 2 GB, so Address() can narrow the pointer to 32 bits
    // without losing any of it. A failed mapping becomes null, which the copy, the destructor and
    // Address() (it then gives 0) can all handle.
    explicit LowData(const std::vector<std::uint8_t>& bytes) : mSize(bytes.size()) {
        mBytes = mmap(nullptr, mSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
        if (mBytes == MAP_FAILED) mBytes = nullptr;
        if (mBytes != nullptr) std::memcpy(mBytes, bytes.data(), mSize);
    }
    ~LowData() {
        if (mBytes != nullptr) munmap(mBytes, mSize);
    }
    // The object owns its mapping; a copy would unmap the same pages a second time.
    LowData(const LowData&) = delete;
    LowData& operator=(const LowData&) = delete;
    std::uint32_t Address() const { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(mBytes)); }

  private:
    void* mBytes = nullptr;
    std::size_t mSize;
};

class ExchangeSceneTest : public LabTest {
  protected:
    // Puts the shared exchange globals at a known start before each test. Input is enabled because
    // the scene's steps wait while it is 0, and TakeCues() empties the record so that a test's
    // first reading holds its own cues only.
    ExchangeSceneTest() {
        gExchange = ExchangeFlow{};
        Exchange_ResetScene();
        gLabInputEnabled = 1;
        TakeCues();
    }
    ~ExchangeSceneTest() override { Exchange_ResetForTests(); }
    // Frames until the condition holds (at most limit); the count.
    template <typename F>
    static int FramesUntil(F done, int limit = 1000) {
        // The condition is checked before each update, so one that already holds gives 0. Running
        // out of frames gives the limit itself and no failure, so a caller has to check the count.
        int n = 0;
        while (!done() && n < limit) {
            Exchange_UpdateScene();
            ++n;
        }
        return n;
    }
    SyntheticSineTable mSines;
};

TEST_F(ExchangeSceneTest, ARisingCarrierReaches190In30FramesAndSlowsFrom9To1InAbout40More) {
    // Step 3 is the running step that waits for the carrier; step 19 then sends carrier 0 up
    // without replacing it.
    Exchange_SetSceneStep(3);
    Exchange_SetSceneStep(19);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{322});
    const ExchangeCarrier& c = gExchangeCarriers[0];
    EXPECT_EQ(c.state, EXCHANGE_CARRIER_RISING);
    EXPECT_EQ(c.y, 250);
    // From 250 to 190 is 60 units in 30 frames, an average of 2 a frame.
    EXPECT_EQ(FramesUntil([&] { return c.state == EXCHANGE_CARRIER_HOVERING; }), 30);
    EXPECT_EQ(c.y, 190);
    EXPECT_EQ(c.clipW, 0) << "no longer clipped";
    const int slowing = FramesUntil([] { return Exchange_SceneQuery(4) != 0; });
    EXPECT_GE(slowing, 40);
    EXPECT_LE(slowing, 41);
    // The query turns true one frame before the step reacts to it, hence one more update before
    // step 6 is expected.
    Exchange_UpdateScene();
    EXPECT_EQ(gExchangeScene.step, 6u) << "step 3 moves on the frame after the carrier settles";
}

TEST_F(ExchangeSceneTest, CarrierStepsLeaveTheRunningStepAlone) {
    for (const std::uint32_t step : {19u, 20u, 21u}) {
        SCOPED_TRACE(step);
        // Step 7 is entered afresh on each pass, so a timer other than 2 can only come from the
        // carrier step that follows it.
        Exchange_SetSceneStep(7);
        Exchange_SetSceneStep(step);
        EXPECT_EQ(gExchangeScene.step, 7u);
        EXPECT_EQ(gExchangeScene.timer, 2);
    }
    // Step 21 is last in the list, so these are the states it leaves behind, whatever 19 and 20
    // had started.
    EXPECT_EQ(gExchangeCarriers[0].state, EXCHANGE_CARRIER_FLYING_OFF);
    EXPECT_EQ(gExchangeCarriers[1].state, EXCHANGE_CARRIER_FLYING_OFF);
}

TEST_F(ExchangeSceneTest, TheClosingFadePlaysItsCueOnceAndOnlyWhenTheSceneWasLit) {
    for (const bool lit : {true, false}) {
        SCOPED_TRACE(lit);
        // Step 0 clears what the previous pass left; only the lit pass then goes through step 1
        // before the closing step 5.
        Exchange_SetSceneStep(0);
        if (lit) Exchange_SetSceneStep(1);
        Exchange_SetSceneStep(5);
        // Drops the cues of the steps just set, leaving the fade's own for the check below.
        TakeCues();
        const int frames = FramesUntil([] { return Exchange_SceneQuery(3) != 0; });
        EXPECT_EQ(frames, 30);
        EXPECT_EQ(TakeCues(), lit ? std::vector<std::int32_t>{321} : std::vector<std::int32_t>{});
        EXPECT_EQ(gExchangeScene.flags, 0) << "back at step 0 with nothing drawn";
        EXPECT_EQ(gExchangeScene.light, 128);
        EXPECT_EQ(gExchangeScene.glowMaximum, 64);
    }
}

TEST_F(ExchangeSceneTest, StepsWaitWhileAWindowIsOpenButCarriersMoveOn) {
    Exchange_SetSceneStep(2);
    Exchange_SetSceneStep(20);
    // Disabled input stands for the open window. The timer has to stay at 10 over the update,
    // while carrier 1 still climbs by 2.
    gLabInputEnabled = 0;
    const std::int16_t y = gExchangeCarriers[1].y;
    Exchange_UpdateScene();
    EXPECT_EQ(gExchangeScene.timer, 10);
    EXPECT_EQ(gExchangeCarriers[1].y, y - 2);
}

TEST_F(ExchangeSceneTest, TheIconsFlyAcrossAndTheOtherSidesCarriersLandAfterTheTrailsFade) {
    // Places: rise 100, 540; rest 120, 520; fall in and leave 200, 440.
    std::vector<std::uint8_t> places;
    // Each place is stored as two bytes, high byte first, as the console keeps it: 540 is 0x021C
    // and becomes 0x02, 0x1C.
    for (const std::int16_t p : {100, 540, 120, 520, 200, 440}) {
        places.push_back(static_cast<std::uint8_t>(p >> 8));
        places.push_back(static_cast<std::uint8_t>(p));
    }
    // The scene data keeps only the bare address, so this object has to live until the last frame
    // has run.
    const LowData data(places);
    gExchangeSceneData.places = data.Address();
    // Entry 4, counted from 0, is the fifth place. A wrong byte order or a failed mapping stops
    // the test here, before any frame uses the table.
    ASSERT_EQ(Exchange_CarrierPlace(4), 200);
    Exchange_SetSceneStep(10);
    Exchange_UpdateScene();
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{323});
    EXPECT_EQ(gExchangeFlights[0].x, 250);
    EXPECT_EQ(gExchangeFlights[1].x, 340);
    EXPECT_NE(gExchangeScene.flags & EXCHANGE_SCENE_FLIGHTS, 0);
    int maxTrails = 0;
    bool fellBeforeFading = false;
    // The lambda runs before every update, so it samples each frame on the way as well as testing
    // for the end.
    const int frames = FramesUntil([&] {
        maxTrails = std::max<int>(maxTrails, gExchangeFlights[0].trailCount);
        for (int n = 0; n < 2; ++n) {
            // Flight n belongs with the carrier of the other side, n ^ 1: flight 0 with carrier 1,
            // flight 1 with carrier 0. That carrier may start to fall only once its flight is off.
            if (gExchangeCarriers[n ^ 1].state == EXCHANGE_CARRIER_FALLING_IN &&
                gExchangeFlights[n].state != EXCHANGE_FLIGHT_OFF) {
                fellBeforeFading = true;
            }
        }
        return Exchange_SceneQuery(8) != 0;
    });
    // A count of 1000 would mean that FramesUntil gave up and the landing was never reported.
    EXPECT_LT(frames, 1000);
    EXPECT_FALSE(fellBeforeFading);
    EXPECT_GT(maxTrails, 0);
    EXPECT_LE(maxTrails, EXCHANGE_TRAILS);
    const std::vector<std::int32_t> cues = TakeCues();
    EXPECT_EQ(std::count(cues.begin(), cues.end(), 324), 1) << "the flight's cue, for flight 0 only";
    EXPECT_EQ(std::count(cues.begin(), cues.end(), 323), 0) << "the flights start once";
    EXPECT_EQ(gExchangeCarriers[0].y, 210);
    // 440 is the last entry of the places table, the second side's place for falling in.
    EXPECT_EQ(gExchangeCarriers[1].baseX, 440);
    EXPECT_EQ(gExchangeScene.flags & EXCHANGE_SCENE_FLIGHTS, 0) << "cleared as carrier 0 landed";
}

} // namespace
} // namespace KorvaneTest
