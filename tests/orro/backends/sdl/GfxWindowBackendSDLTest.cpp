/*
 * Checks the SDL window backend without opening a window, and the frame limiter without real
 * waiting. The key tests follow a scancode to its key code and back to a name, then look for codes
 * claimed by two keys. The limiter tests replace the system clock with FakeClock, whose static
 * time moves through Sleep or a direct change by the test. Each LimitFrameRate call returns a
 * deadline that is fed into the next call, so the steps of the cadence test depend on their order.
 */
#include "orro/backends/GfxWindowBackendSDL.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Orro::GfxWindowBackendSDL;

GfxWindowBackendSDL Backend() {
    return GfxWindowBackendSDL(nullptr, nullptr, nullptr, nullptr);
}

TEST(SdlKeyCodes, ScancodesTranslateToSetOneCodesWithThePrefixForExtendedKeys) {
    // Extended keys carry 0x100 on top of the set-one code of their plain twin: Return is 0x1C and
    // keypad Enter 0x11C, keypad 8 is 0x48 and Up 0x148.
    const GfxWindowBackendSDL backend = Backend();
    const struct {
        SDL_Scancode scancode;
        std::int32_t keyCode;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01},      {SDL_SCANCODE_F11, 0x57},      {SDL_SCANCODE_F2, 0x3C},
        {SDL_SCANCODE_RETURN, 0x1C},      {SDL_SCANCODE_KP_ENTER, 0x11C}, {SDL_SCANCODE_RCTRL, 0x11D},
        {SDL_SCANCODE_RALT, 0x138},       {SDL_SCANCODE_KP_DIVIDE, 0x135}, {SDL_SCANCODE_KP_MULTIPLY, 0x37},
        {SDL_SCANCODE_PRINTSCREEN, 0x137}, {SDL_SCANCODE_KP_8, 0x48},     {SDL_SCANCODE_UP, 0x148},
        {SDL_SCANCODE_KP_3, 0x51},        {SDL_SCANCODE_PAGEDOWN, 0x151}, {SDL_SCANCODE_KP_PERIOD, 0x53},
        {SDL_SCANCODE_DELETE, 0x153},     {SDL_SCANCODE_F13, 0x64},      {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
        {SDL_SCANCODE_KP_5, 0x4C},        {SDL_SCANCODE_F14, 0x65},      {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(backend.TranslateScancode(c.scancode), c.keyCode) << SDL_GetScancodeName(c.scancode);
    }
    // Past the table and negative: no key.
    EXPECT_EQ(backend.TranslateScancode(511), 0);
    // SDL3 has room for 512 scancodes, so 511 is the last index and 512 the first one beyond it.
    EXPECT_EQ(backend.TranslateScancode(512), 0);
    EXPECT_EQ(backend.TranslateScancode(600), 0);
    EXPECT_EQ(backend.TranslateScancode(-1), 0);
}

TEST(SdlKeyCodes, KeyNamesComeFromTheFirstScancodeOfTheCode) {
    GfxWindowBackendSDL backend = Backend();
    EXPECT_EQ(backend.UntranslateScancode(0x11C), SDL_SCANCODE_KP_ENTER);
    // The std::string makes EXPECT_EQ compare the text; two C strings would be compared by
    // address.
    EXPECT_EQ(std::string(backend.GetKeyName(0x11C)), SDL_GetScancodeName(SDL_SCANCODE_KP_ENTER));
    EXPECT_EQ(std::string(backend.GetKeyName(0x57)), SDL_GetScancodeName(SDL_SCANCODE_F11));
    // A code without a key names scancode 0.
    EXPECT_EQ(backend.UntranslateScancode(0x54), 0);
    EXPECT_EQ(std::string(backend.GetKeyName(0x54)), SDL_GetScancodeName(SDL_SCANCODE_UNKNOWN));
}

TEST(SdlKeyCodes, EveryListedKeyHasItsOwnCode) {
    const GfxWindowBackendSDL::KeyCodeTable table = GfxWindowBackendSDL::BuildKeyCodeTable();
    // 0x200 slots hold an eight-bit code with or without the 0x100 prefix, so codes must stay
    // within 0 to 0x1FF.
    std::vector<int> seen(0x200, 0);
    for (const std::int32_t code : table) {
        // Zero stands for no key and may be shared by several scancodes, so it is left out of the
        // count.
        if (code != 0) {
            ++seen[static_cast<std::size_t>(code)];
        }
    }
    for (std::size_t code = 0; code < seen.size(); ++code) {
        EXPECT_LE(seen[code], 1) << "key code " << code;
    }
}

// A clock that moves only when the limiter sleeps (by the sleep plus a late wake-up) or when the
// test says so.
struct FakeClock {
    // The state is static because Now and Sleep are handed to FrameClock as static functions, with
    // no object behind them. Tests share it and must call Reset first.
    static inline std::uint64_t now = 0;
    static inline std::uint64_t oversleep = 0;
    static inline std::vector<std::uint64_t> sleeps;
    static std::uint64_t Now() { return now; }
    static void Sleep(std::uint64_t ticks) {
        sleeps.push_back(ticks);
        now += ticks + oversleep;
    }
    static void Reset(std::uint64_t start) {
        now = start;
        oversleep = 0;
        sleeps.clear();
    }
};
constexpr Orro::FrameClock kFakeClock{FakeClock::Now, FakeClock::Sleep};

TEST(FrameLimiter, KeepsTheCadenceAndRestartsFromNowWhenLate) {
    struct Step {
        const char* what;
        std::uint64_t workTicks; // time the frame took before the swap
        std::uint64_t oversleep;
        std::uint64_t expectSleep; // 0: none
        // Compared with the returned deadline itself, so it includes the clock's start value of
        // 5'000'000.
        std::int64_t expectDeadlineFromStart;
    };
    // At 60 pictures a second a period is 10,000,000 / 60 = 166,666 ticks.
    const Step steps[] = {
        {"first swap: the deadline lies in the past", 0, 0, 0, 5'000'000},
        {"on time", 100'000, 0, 66'666, 5'166'666},
        {"late by less than 1 ms keeps the ideal deadline", 100'000, 9'999, 66'666, 5'333'332},
        {"waking 1 ms late restarts from the wake-up", 100'000, 10'000, 56'667, 5'499'998 + 10'000},
        {"a frame past its deadline does not sleep", 200'000, 0, 0, 5'509'998 + 200'000},
    };
    FakeClock::Reset(5'000'000);
    std::uint64_t deadline = 0;
    for (const Step& step : steps) {
        // Time carries over between steps. Step three wakes at 5,333,332 + 9,999 = 5,343,331 and
        // keeps its ideal deadline; step four therefore begins work there, reaches 5,443,331 and
        // sleeps 56,667 to arrive at 5,499,998.
        FakeClock::now += step.workTicks;
        FakeClock::oversleep = step.oversleep;
        FakeClock::sleeps.clear();
        deadline = Orro::LimitFrameRate(deadline, 60, kFakeClock);
        if (step.expectSleep == 0) {
            EXPECT_TRUE(FakeClock::sleeps.empty()) << step.what;
        } else {
            ASSERT_EQ(FakeClock::sleeps.size(), 1u) << step.what;
            EXPECT_EQ(FakeClock::sleeps[0], step.expectSleep) << step.what;
        }
        EXPECT_EQ(static_cast<std::int64_t>(deadline), step.expectDeadlineFromStart) << step.what;
    }
}

TEST(FrameLimiter, PeriodsAreExactTicksOfTheRate) {
    const struct {
        std::int32_t fps;
        // Ticks are 100 ns, 10,000,000 to the second, and the division drops the remainder:
        // 10,000,000 / 144 gives 69,444.
        std::uint64_t period;
    } cases[] = {{60, 166'666}, {30, 333'333}, {144, 69'444}, {1, 10'000'000}};
    for (const auto& c : cases) {
        FakeClock::Reset(1'000'000'000);
        // Start on an ideal deadline just reached, so the next one is one period on.
        const std::uint64_t next = Orro::LimitFrameRate(FakeClock::now, c.fps, kFakeClock);
        EXPECT_EQ(next, 1'000'000'000 + c.period) << c.fps;
    }
}

TEST(SdlTargetRate, StaysAtOneOrMoreSoTheLimiterCanDivide) {
    GfxWindowBackendSDL backend = Backend();
    EXPECT_EQ(backend.GetTargetFps(), 60);
    for (const std::int32_t fps : {0, -5}) {
        backend.SetTargetFps(fps);
        EXPECT_EQ(backend.GetTargetFps(), 1) << fps;
    }
    backend.SetTargetFps(144);
    EXPECT_EQ(backend.GetTargetFps(), 144);
}

} // namespace
