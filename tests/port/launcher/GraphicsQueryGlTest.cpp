// The graphics recommendation on the program's real render window, drawing with OpenGL on the
// test display's driver (llvmpipe under the test script).

#include "port/launcher/GraphicsRecommendation.h"

#include "kit/config/Config.h"
#include "kit/core/Context.h"
#include "port/engine/EngineStartup.h"
#include "support/Requirements.h"
#include "support/StartupRenderWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>

namespace {

namespace L = Port::Launcher;
using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

// The steps build on one another: first the running renderer's own strings, then, with a debug
// adapter in their place, the window's size and the desktop's size.
TEST(GraphicsQueryGl, TheRunningRendererNamesTheAdapterAndTheWindowOrDesktopGivesTheSize) {
    KORVANE_REQUIRE_DISPLAY();
    TempDir home;
    ScopedEnv kitHome("KIT_HOME", home.Path().string());
    ScopedEnv backend("PORT_SAFE_MODE", "1"); // OpenGL whatever the machine offers
    ScopedEnv aspect("PORT_ASPECT", "16:9");
    // A value inherited from the shell would replace the renderer's own strings in the first
    // block, so the variable is removed until the test sets it below.
    ScopedEnv debugGpu("PORT_DEBUG_GPU", std::nullopt);
    KorvaneTest::StartupRenderWindow startup;
    ASSERT_TRUE(Init());
    ASSERT_EQ(startup.Window->GetWindowBackend(), Kit::WindowBackend::OpenGl);

    {
        SCOPED_TRACE("OpenGL's strings, no vendor id, the installed memory");
        const L::GraphicsInfo info = L::QueryGraphicsInfo();
        EXPECT_NE(info.renderer.find("llvmpipe"), std::string::npos) << info.renderer;
        EXPECT_FALSE(info.vendor.empty());
        EXPECT_EQ(info.vendorId, 0u);
        EXPECT_FALSE(info.integrated);
        // SDL reports the memory in MiB and the shift by 20 turns it into bytes. The cast comes
        // first because 8192 << 20 already overflows a 32-bit int.
        EXPECT_EQ(info.installedMemory, static_cast<std::uint64_t>(SDL_GetSystemRAM()) << 20);
        EXPECT_EQ(L::ClassifyGpu(info), 0);
        const L::GraphicsRecommendation r = L::RecommendGraphics();
        EXPECT_EQ(r.tier, 0);
        // The width follows from PORT_ASPECT: 240 x 16 / 9 is 426.7, cut to 426.
        EXPECT_EQ(L::DescribeGraphicsRecommendation(info, r),
                  info.renderer + " (very weak): Native 426 x 240, 2x anti-aliasing, Smooth motion off");
    }

    // An adapter that draws a million pixels with four samples shows which size was taken: the
    // cost of matching a display of P pixels with four samples is P x 2.4 / 10^6.
    ScopedEnv medium("PORT_DEBUG_GPU", "Intel(R) Iris(R) Xe Graphics,integrated");
    ASSERT_EQ(L::QueryGraphicsInfo().renderer, "Intel(R) Iris(R) Xe Graphics");
    SDL_Window* first = nullptr;
    {
        int count = 0;
        SDL_Window** windows = SDL_GetWindows(&count);
        ASSERT_NE(windows, nullptr);
        ASSERT_GE(count, 1);
        first = windows[0];
        // SDL_GetWindows hands over only the array, which the caller frees; the window behind the
        // pointer still belongs to SDL and stays usable.
        SDL_free(windows);
    }
    {
        SCOPED_TRACE("windowed: the window's size in pixels");
        ASSERT_TRUE(SDL_SetWindowSize(first, 800, 600));
        // SDL may apply a new size later, so the test waits and then reads the real size back in
        // pixels instead of assuming 800 x 600.
        SDL_SyncWindow(first);
        int width = 0;
        int height = 0;
        ASSERT_TRUE(SDL_GetWindowSizeInPixels(first, &width, &height));
        ASSERT_LT(width * height, 1'000'000);
        const L::GraphicsRecommendation r = L::RecommendGraphics();
        EXPECT_EQ(r.resolutionMode, 0);
        EXPECT_EQ(r.samples, 4);
        // At 800 x 600, 480,000 pixels x 2.4 / 10^6 gives 1.152; a recommendation based on the
        // desktop would show another cost.
        EXPECT_DOUBLE_EQ(r.cost, width * height * 2.4 / 1e6);
    }
    {
        SCOPED_TRACE("fullscreen in the settings: the desktop's size");
        // Only the setting changes, with no SDL call to switch the window, so the result shows
        // that the setting decides which size is used.
        Port::GetContext()->GetChildren().Get<Kit::Config>()->SetBool("Window.Fullscreen.Enabled", true);
        const SDL_DisplayMode* mode = SDL_GetDesktopDisplayMode(SDL_GetDisplayForWindow(first));
        ASSERT_NE(mode, nullptr);
        ASSERT_NE(mode->w * mode->h, 800 * 600) << "the desktop must differ from the window";
        // The mode's width and height are not in pixels on a scaled display: 1512 x 982 at density
        // 2 is 3024 x 1964 pixels. A density below 1, such as an unset 0, counts as 1.
        const double density = std::max(1.0, static_cast<double>(mode->pixel_density));
        const L::GraphicsRecommendation r = L::RecommendGraphics();
        const L::GraphicsRecommendation expected =
            L::RecommendGraphicsFor(L::QueryGraphicsInfo(), static_cast<int>(std::lround(mode->w * density)),
                                    static_cast<int>(std::lround(mode->h * density)), true);
        EXPECT_EQ(r.resolutionMode, expected.resolutionMode);
        EXPECT_EQ(r.resolutionValue, expected.resolutionValue);
        EXPECT_EQ(r.samples, expected.samples);
        EXPECT_DOUBLE_EQ(r.cost, expected.cost);
        // Puts the setting back so that the window's size counts again.
        Port::GetContext()->GetChildren().Get<Kit::Config>()->SetBool("Window.Fullscreen.Enabled", false);
    }
}

} // namespace
