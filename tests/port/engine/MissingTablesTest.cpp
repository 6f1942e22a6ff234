// The start-up's notice for a build without the game's tables: posted over the picture for the
// whole run (and logged) only when the tables hold no overlay of the game.

#include "port/engine/MissingTables.h"

#include "support/FakeGameOverlay.h"

#include <gtest/gtest.h>

namespace KorvaneTest {
namespace {

TEST(MissingTables, ATableSetWithoutOverlaysIsToldInTheWindow) {
    testing::internal::CaptureStderr();
    FakeGameOverlay overlay;
    const GameTables empty{};
    EXPECT_TRUE(Port::NoticeMissingTables(empty, &overlay));
    ASSERT_EQ(overlay.Notifications.size(), 1u);
    EXPECT_EQ(overlay.Notifications[0].Text, Port::kMissingTablesNotice);
    EXPECT_GT(overlay.Notifications[0].Duration, 1.0e6f) << "it stays for the run";
    EXPECT_TRUE(Port::NoticeMissingTables(empty, nullptr)) << "without a window, the log alone";

    const FragmentRegistryEntry registry[2] = {{0x1000, 0x81000000, nullptr, "fragment1", 0x1100},
                                               {0, 0, nullptr, nullptr, 0}};
    GameTables tables{};
    tables.fragments = registry;
    tables.fragmentCount = 1;
    EXPECT_FALSE(Port::NoticeMissingTables(tables, &overlay));
    EXPECT_EQ(overlay.Notifications.size(), 1u);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no tables of the game's data"), std::string::npos);
}

} // namespace
} // namespace KorvaneTest
