/*
 * Checks how a dropped file path travels, from an SDL event or a direct call, through the
 * registered handlers to the fallback that logs a warning and shows a notification. The handlers
 * are free functions that write to one shared record, which the fixture empties before it
 * initialises the window. Storing the path is separate from handling it: the path remains after a
 * taken drop and after a refused one. Handlers work without a window, while the fallback needs one
 * that exists and is initialised.
 */
#include "kit/window/FileDrop.h"
#include "kit/window/gui/Gui.h"
#include "kit/window/MouseStateManager.h"

#include "support/FakeGameOverlay.h"
#include "support/FakeWindow.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <SDL3/SDL.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using KorvaneTest::FakeGameOverlay;
using KorvaneTest::FakeWindow;
using KorvaneTest::LogCapture;

// The handlers are plain functions with no object to write to, so their record sits at file scope,
// in call order.
std::vector<std::string> sCalls;

bool Refuses(const char* path) {
    sCalls.push_back(std::string("refuses ") + path);
    return false;
}

bool Takes(const char* path) {
    sCalls.push_back(std::string("takes ") + path);
    return true;
}

// A file drop on an initialised window whose GUI host holds a recording overlay.
struct DropFixture {
    DropFixture()
        : Overlay(std::make_shared<FakeGameOverlay>()),
          Window(std::make_shared<FakeWindow>(
              std::make_shared<Kit::Gui>(std::vector<std::shared_ptr<Kit::GuiWindow>>{}, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, Overlay),
              std::make_shared<Kit::MouseStateManager>(), nullptr)),
          Drop(Window) {
        // The record outlives a single test, so entries from an earlier test would otherwise show
        // up in this one.
        sCalls.clear();
        // Without this step the fallback throws, as the uninitialised case below shows. The window
        // must already be owned by a shared_ptr when it runs.
        Window->Init(nlohmann::json::object());
    }
    std::shared_ptr<FakeGameOverlay> Overlay;
    std::shared_ptr<FakeWindow> Window;
    Kit::FileDrop Drop;
};

} // namespace

TEST(FileDrop, AnUnhandledDropIsLoggedAndShownForThirtySeconds) {
    DropFixture fixture;
    LogCapture log;
    // With no handler registered the result is false, yet the path is stored all the same.
    EXPECT_FALSE(fixture.Drop.SetDroppedFile("/home/u/a.zip"));
    EXPECT_TRUE(log.HasLine("warning", "Dropped file /home/u/a.zip not handled by any registered."));
    ASSERT_EQ(fixture.Overlay->Notifications.size(), 1u);
    EXPECT_EQ(fixture.Overlay->Notifications[0].Text, "Unsupported file dropped, ignoring");
    EXPECT_FLOAT_EQ(fixture.Overlay->Notifications[0].Duration, 30.0f);
    EXPECT_TRUE(fixture.Overlay->Notifications[0].Shadow);
    // The path stays until it is cleared or replaced.
    EXPECT_TRUE(fixture.Drop.IsDropped());
    EXPECT_STREQ(fixture.Drop.GetDroppedFile(), "/home/u/a.zip");
    fixture.Drop.ClearDroppedFile();
    EXPECT_FALSE(fixture.Drop.IsDropped());
    EXPECT_EQ(fixture.Drop.GetDroppedFile(), nullptr);
}

TEST(FileDrop, HandlersRunInOrderUntilOneTakesTheFile) {
    DropFixture fixture;
    EXPECT_TRUE(fixture.Drop.RegisterDropHandler(Refuses));
    EXPECT_TRUE(fixture.Drop.RegisterDropHandler(Takes));
    // A function counts as registered by its identity, so a second registration returns false and
    // changes nothing.
    EXPECT_FALSE(fixture.Drop.RegisterDropHandler(Refuses));
    {
        LogCapture log;
        EXPECT_FALSE(fixture.Drop.RegisterDropHandler(Takes));
        EXPECT_TRUE(log.HasLine("warning", "Already registered.")) << log.Text();
        EXPECT_TRUE(log.HasLine("warning", "Trying to register ")) << log.Text();
    }
    EXPECT_TRUE(fixture.Drop.SetDroppedFile("first.sav"));
    EXPECT_EQ(sCalls, (std::vector<std::string>{"refuses first.sav", "takes first.sav"}));

    // Taken by the first handler now: the second is not asked and nothing is shown.
    EXPECT_TRUE(fixture.Drop.UnregisterDropHandler(Refuses));
    // One removal is enough, which shows that the rejected second registration left no extra entry
    // behind.
    EXPECT_FALSE(fixture.Drop.UnregisterDropHandler(Refuses));
    // Registering again appends at the end, so the order is now Takes, then Refuses.
    EXPECT_TRUE(fixture.Drop.RegisterDropHandler(Refuses));
    sCalls.clear();
    LogCapture log;
    EXPECT_TRUE(fixture.Drop.SetDroppedFile("second.sav"));
    EXPECT_EQ(sCalls, std::vector<std::string>{"takes second.sav"});
    // The first path was taken by a handler but not cleared, so the next drop still reports that
    // it replaces it.
    EXPECT_TRUE(log.HasLine("warning", "Overwriting dropped file: first.sav with second.sav"));
    EXPECT_TRUE(fixture.Overlay->Notifications.empty());
}

TEST(FileDrop, AnUnhandledDropNeedsAnInitialisedWindow) {
    Kit::FileDrop noWindow(nullptr);
    EXPECT_TRUE(noWindow.RegisterDropHandler(Takes));
    EXPECT_TRUE(noWindow.SetDroppedFile("x")); // taken: the window is not needed
    EXPECT_TRUE(noWindow.UnregisterDropHandler(Takes));
    try {
        // No handler is left, so the drop reaches the fallback, which needs the window for its
        // notification and throws.
        noWindow.SetDroppedFile("y");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Component 'FileDrop' requires dependency 'Window' to exist before use");
    }

    // Here the window exists but Init was not called, which gives a different message from the
    // null window above.
    Kit::FileDrop uninitialised(std::make_shared<FakeWindow>(nullptr));
    try {
        uninitialised.GetWindow();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "Component 'FileDrop' requires dependency 'Window' to be initialized before use");
    }
}

TEST(FileDrop, TakesThePathsOfSdlDropEvents) {
    ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_EVENTS)) << SDL_GetError();
    DropFixture fixture;
    fixture.Drop.RegisterDropHandler(Takes);
    // A pushed event carries the pointer and not the characters, so these strings must live until
    // the queue has been polled.
    std::string paths[] = {"/media/save one.sav", "/tmp/other.z64"};
    for (std::string& path : paths) {
        SDL_Event event{};
        event.type = SDL_EVENT_DROP_FILE;
        event.drop.data = path.c_str();
        ASSERT_TRUE(SDL_PushEvent(&event)) << SDL_GetError();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The queue may also hold events of other types, whose data must not be read as a drop.
        if (event.type == SDL_EVENT_DROP_FILE) {
            fixture.Drop.SetDroppedFile(event.drop.data);
        }
    }
    // The component keeps its own copy of the last path.
    paths[1].assign("overwritten");
    EXPECT_EQ(sCalls, (std::vector<std::string>{"takes /media/save one.sav", "takes /tmp/other.z64"}));
    EXPECT_STREQ(fixture.Drop.GetDroppedFile(), "/tmp/other.z64");
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
