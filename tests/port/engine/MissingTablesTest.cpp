// The start-up's notice for a build without the game's tables: posted over the picture for the
// whole run (and logged) only when the tables hold no overlay of the game.

#include "port/engine/MissingTables.h"
#include "port/runtime/PlayerNotices.h"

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

// What the game's threads record is posted once a text, for the run, at the main loop's first step
// with a window; without one it waits.
TEST(MissingTables, RecordedNoticesArePostedOnceEachWhenThereIsAWindow) {
    Port::ResetNoticesForTests();
    Port::NoticeMissingPart("the present's scene", "the present is recorded without it");
    Port::NoticeMissingPart("the present's scene", "the present is recorded without it");
    Port::NoticeForTheRun("A file was set aside.");
    Port::PostPendingNotices(nullptr);
    FakeGameOverlay overlay;
    Port::PostPendingNotices(&overlay);
    ASSERT_EQ(overlay.Notifications.size(), 2u);
    EXPECT_EQ(overlay.Notifications[0].Text, "This build of Korvane has no tables of the present's scene,\nso the "
                                             "present is recorded without it: see \"Not done yet\" in the README.");
    EXPECT_EQ(overlay.Notifications[1].Text, "A file was set aside.");
    EXPECT_GT(overlay.Notifications[0].Duration, 1.0e6f) << "it stays for the run";
    Port::NoticeForTheRun("A file was set aside.");
    Port::PostPendingNotices(&overlay);
    EXPECT_EQ(overlay.Notifications.size(), 2u) << "once a run";
    Port::ResetNoticesForTests();
}

} // namespace
} // namespace KorvaneTest
