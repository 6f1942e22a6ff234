/*
 * Checks the window queries in both states, with no window held and with a fake one whose fields
 * the test changes. The held window is shared by the whole process, so the fixture lets go of it
 * after each test.
 */
#include "libtessaro/libkelvo/windowentry.h"

#include "LibkelvoFromC.h"

#include "support/FakeWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

class WindowEntry : public ::testing::Test {
  protected:
    ~WindowEntry() override { WindowEntrySetWindow(nullptr); }
};

} // namespace

TEST_F(WindowEntry, WithoutAWindowEveryQueryAnswersZeroOrFalse) {
    EXPECT_EQ(WindowEntryGetWindow(), nullptr);
    EXPECT_FALSE(WindowEntryIsRunning());
    // Repeats the queries from C, which relies on no window being held at this point.
    EXPECT_EQ(LibkelvoFromC_AnswersDefaults(), 0);
}

TEST_F(WindowEntry, QueriesAnswerFromTheHeldWindow) {
    auto window = std::make_shared<KorvaneTest::FakeWindow>(nullptr);
    window->mWidth = 1280;
    window->mHeight = 720;
    window->mPosX = -5;
    window->mPosY = 40;
    window->mFullscreen = true;
    WindowEntrySetWindow(window);

    EXPECT_EQ(WindowEntryGetWindow(), window);
    EXPECT_EQ(WindowEntryGetWidth(), 1280u);
    EXPECT_EQ(WindowEntryGetHeight(), 720u);
    EXPECT_FLOAT_EQ(WindowEntryGetAspectRatio(), 1280.0f / 720.0f);
    EXPECT_EQ(WindowEntryGetPosX(), -5);
    EXPECT_EQ(WindowEntryGetPosY(), 40);
    EXPECT_TRUE(WindowEntryIsFullscreen());
    EXPECT_TRUE(WindowEntryIsRunning());
    // Changed after the window was handed over, so the query has to ask the window each time.
    window->mRunning = false;
    EXPECT_FALSE(WindowEntryIsRunning());

    // A height of 0 is divided by as it is.
    window->mHeight = 0;
    EXPECT_EQ(WindowEntryGetAspectRatio(), std::numeric_limits<float>::infinity());
    window->mWidth = 0;
    // 0 / 0 gives NaN, which equals nothing, not even itself, so it needs isnan instead of a
    // comparison.
    EXPECT_TRUE(std::isnan(WindowEntryGetAspectRatio()));
}
