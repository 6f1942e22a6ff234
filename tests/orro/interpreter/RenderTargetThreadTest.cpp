// Port_RttForget from the game's threads while the main thread samples targets.

#include "RenderTargetFixture.h"

#include <atomic>
#include <thread>

namespace KorvaneTest {
namespace {

// Covers calls to Port_RttForget racing with sampling. The four writers only hand over address
// ranges; a hit target disappears from mRenderTargets when the main thread next samples it.
TEST_F(RenderTargetTest, ForgetFromOtherThreadsDropsTheTargetAtTheNextSample) {
    MakeTarget(0x1000, 64, 48);
    MakeTarget(0x4000, 32, 32);
    std::atomic<int> finished{0};
    std::vector<std::thread> writers;
    for (int k = 0; k < 4; ++k) {
        writers.emplace_back([this, k, &finished]() {
            for (int i = 0; i < 500; ++i) {
                // Each writer covers its own 2000 bytes, so the ranges never overlap: k = 3, i =
                // 499 gives 0x11F3C, well above both targets.
                Port_RttForget(At(0x10000 + static_cast<std::size_t>(k * 500 + i) * 4), 4);
            }
            if (k == 2) {
                Port_RttForget(At(0x1000 + 640), 2);
            }
            finished.fetch_add(1);
        });
    }
    // The main thread keeps draining while the writers append.
    Orro::RenderTarget found;
    float row = 0.0f, column = 0.0f;
    while (finished.load() < 4) {
        In().SampleRenderTarget(Address(0x4000), found, row, column);
    }
    for (std::thread& t : writers) {
        t.join();
    }
    // Sampled once more after the joins, since the loop above only ever asked for 0x4000.
    EXPECT_FALSE(In().SampleRenderTarget(Address(0x1000), found, row, column));
    EXPECT_EQ(In().mRenderTargets.count(Address(0x1000)), 0u);
    EXPECT_EQ(In().mRenderTargets.count(Address(0x4000)), 1u);

    // With the switch set, a forget that would hit 0x4000 has no effect and the target is still
    // found.
    ScopedSwitch off("PORT_NO_RTT_FORGET", "1");
    Port_RttForget(At(0x4000), 16);
    EXPECT_TRUE(In().SampleRenderTarget(Address(0x4000), found, row, column));
}

} // namespace
} // namespace KorvaneTest
