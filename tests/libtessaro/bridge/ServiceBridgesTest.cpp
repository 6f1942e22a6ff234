#include "libtessaro/bridge/controllerbridge.h"
#include "libtessaro/bridge/crashbridge.h"
#include "libtessaro/bridge/eventbridge.h"
#include "libtessaro/bridge/windowbridge.h"

#include "BridgeFromC.h"

#include "kit/core/Events.h"
#include "kit/debug/CrashHandler.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/Orro3dWindow.h"

#include "support/FakeControlDeck.h"
#include "support/FakeWindow.h"
#include "support/LogCapture.h"
#include "support/NullRenderingAPI.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using KorvaneTest::FakeControlDeck;
using KorvaneTest::LogCapture;

// The render window without its window: its interpreter reads depth from a rendering API stand-in
// that notes the points it is asked for.
class FakeRenderWindow : public Orro::Orro3dWindow {
  public:
    FakeRenderWindow() : Orro::Orro3dWindow(nullptr, nullptr) {
        Orro::Interpreter& interpreter = Interp();
        interpreter.SetRenderingApi(&mApi);
        // Native and picture size equal: points keep their coordinates.
        interpreter.mPictureWidth = 320;
        interpreter.mPictureHeight = 240;
        // Runs inside the interpreter's depth read. It first notes the points, then calls the
        // hook, and only then builds the answer, so a hook can swap the window or throw in the
        // middle of a bridge call. Each point asked for gets the same depth, mDepth.
        mApi.DepthReader = [this](const Orro::DepthPoints& points) {
            mPrepared.assign(points.begin(), points.end());
            if (mOnReadDepth) {
                mOnReadDepth();
            }
            Orro::DepthValues values;
            for (const auto& point : points) {
                values[point] = mDepth;
            }
            return values;
        };
    }

    Orro::Interpreter& Interp() { return *mInterpreter; }

    KorvaneTest::NullRenderingAPI mApi;
    std::vector<std::pair<float, float>> mPrepared;
    std::uint16_t mDepth = 0x7FFF;
    // Optional step run in the middle of a depth read; when empty it is skipped.
    std::function<void()> mOnReadDepth;
};

// Every test starts and ends with all four bridges empty.
class ServiceBridges : public ::testing::Test {
  protected:
    ~ServiceBridges() override {
        ControllerBridgeSetControlDeck(nullptr);
        CrashHandlerBridgeSetCrashHandler(nullptr);
        WindowBridgeSetWindow(nullptr);
        EventsBridgeSetEvents(nullptr);
    }
};

} // namespace

TEST_F(ServiceBridges, WithoutComponentsEveryCallAnswersItsDefaultOrDoesNothing) {
    EXPECT_EQ(ControllerBridgeGetControlDeck(), nullptr);
    EXPECT_EQ(CrashHandlerBridgeGetCrashHandler(), nullptr);
    EXPECT_EQ(WindowBridgeGetWindow(), nullptr);
    EXPECT_EQ(EventsBridgeGetEvents(), nullptr);
    EXPECT_EQ(GfxReadDepth(1.0f, 2.0f), 0);
    // The default for an event id is -1, while a real first registration gives -2, so the two
    // cannot be mixed up.
    EXPECT_EQ(EventsRegisterEvent("Jump"), -1);
    EXPECT_EQ(EventsAddListener(-2, nullptr, 0, 0, 0), UINT64_MAX);
    EXPECT_EQ(BridgeFromC_ServiceBridgesAnswerDefaults(), 0);
}

// Blocks are a set of ids, not a counter: id 3 is blocked twice and freed by one unblock.
// Different ids stand on their own, so freeing 1 leaves the game blocked by 0xFFFF.
TEST_F(ServiceBridges, BlockersAreKeptOncePerIdAndEveryIdNeedsItsUnblock) {
    auto deck = std::make_shared<FakeControlDeck>();
    ControllerBridgeSetControlDeck(deck);
    EXPECT_EQ(ControllerBridgeGetControlDeck(), deck);

    ControllerUnblockGameInput(3); // never blocked: nothing changes
    EXPECT_FALSE(deck->AllGameInputBlocked());
    ControllerBlockGameInput(3);
    ControllerBlockGameInput(3);
    ControllerUnblockGameInput(3);
    EXPECT_FALSE(deck->AllGameInputBlocked());

    ControllerBlockGameInput(1);
    ControllerBlockGameInput(0xFFFF);
    ControllerUnblockGameInput(1);
    EXPECT_TRUE(deck->AllGameInputBlocked());
    // The 16-bit id reaches the deck unsigned.
    deck->UnblockGameInput(65535);
    EXPECT_FALSE(deck->AllGameInputBlocked());
}

TEST_F(ServiceBridges, ARegisteredCallbackReplacesTheEarlierOneAndNullRemovesIt) {
    static const char* const kFirst = "first callback\n";
    static const char* const kSecond = "second callback\n";
    struct Append {
        static void Text(char* buffer, std::uint64_t* length, const char* text) {
            // Copies the closing zero too but does not count it in the length, so a following
            // append overwrites it. For the 15 characters of the first text, 16 bytes are written
            // and the length grows by 15.
            std::memcpy(buffer + *length, text, std::strlen(text) + 1);
            *length += std::strlen(text);
        }
        static void First(char* buffer, std::uint64_t* length) { Text(buffer, length, kFirst); }
        static void Second(char* buffer, std::uint64_t* length) { Text(buffer, length, kSecond); }
    };
    auto handler = std::make_shared<Kit::CrashHandler>();
    CrashHandlerBridgeSetCrashHandler(handler);
    EXPECT_EQ(CrashHandlerBridgeGetCrashHandler(), handler);

    CrashHandlerRegisterCallback(Append::First);
    CrashHandlerRegisterCallback(Append::Second);
    {
        LogCapture log;
        handler->PrintCommon();
        EXPECT_FALSE(log.Contains(kFirst));
        EXPECT_TRUE(log.HasLine("critical", kSecond));
    }
    CrashHandlerRegisterCallback(nullptr);
    handler->PrintCommon();
    // The second PrintCommon ran without a callback and added nothing, so the report still holds
    // the text exactly once from the first run.
    EXPECT_EQ(std::string(handler->GetReport()), kSecond);
}

TEST_F(ServiceBridges, GraphicsCallsReachTheRenderWindowAndItsInterpreter) {
    auto window = std::make_shared<FakeRenderWindow>();
    WindowBridgeSetWindow(window);
    EXPECT_EQ(WindowBridgeGetWindow(), window);

    // Announces the point before it is read; both calls must use the same coordinates to share one
    // read.
    GfxPrepareDepthRead(10.5f, 20.25f);
    EXPECT_EQ(GfxReadDepth(10.5f, 20.25f), 0x7FFF);
    // The requested point and the read one are the same: one read answers both.
    EXPECT_EQ(window->mPrepared, (std::vector<std::pair<float, float>>{{10.5f, 20.25f}}));
    // Comes after the depth read because the picture stays at 320 by 240: with another native
    // size, points would no longer keep their coordinates.
    GfxSetNativeDimensions(400, 300);
    EXPECT_EQ(window->Interp().mNativeWidth, 400);
    EXPECT_EQ(window->Interp().mNativeHeight, 300);
}

TEST_F(ServiceBridges, AWindowThatIsNotTheRenderWindowIsServedLikeNone) {
    auto window = std::make_shared<KorvaneTest::FakeWindow>(nullptr);
    // The bridge does keep this window and returns it, but the graphics calls need the render
    // window type. For any other type they do nothing, and the depth read answers 0.
    WindowBridgeSetWindow(window);
    EXPECT_EQ(WindowBridgeGetWindow(), window);
    GfxSetNativeDimensions(400, 300);
    GfxPrepareDepthRead(1.0f, 1.0f);
    EXPECT_EQ(GfxReadDepth(1.0f, 1.0f), 0);
}

TEST_F(ServiceBridges, ComponentsStayAliveThroughACallThatReplacesThem) {
    auto window = std::make_shared<FakeRenderWindow>();
    // Watches the window without owning it, so the test can see when the last owner lets go. The
    // hook captures by reference for the same reason: a shared copy stored inside the window would
    // keep it alive for good.
    std::weak_ptr<FakeRenderWindow> windowAlive = window;
    window->mOnReadDepth = [&] {
        WindowBridgeSetWindow(nullptr);
        EXPECT_FALSE(windowAlive.expired());
    };
    WindowBridgeSetWindow(window);
    // From here the bridge is the only owner. When the hook empties the bridge during the read,
    // the window can survive only through a reference that the running call holds itself.
    window.reset();

    GfxSetNativeDimensions(320, 240);
    EXPECT_EQ(windowAlive.lock()->Interp().mNativeWidth, 320);
    EXPECT_EQ(GfxReadDepth(0.0f, 0.0f), 0x7FFF);
    // Once the call has returned, its own reference is gone too and the window is destroyed.
    EXPECT_TRUE(windowAlive.expired());
}

TEST_F(ServiceBridges, AFailingComponentIsLoggedAndTheCallerGetsTheDefault) {
    auto window = std::make_shared<FakeRenderWindow>();
    // The exception passes up through the interpreter to the bridge. The caller gets 0 and not the
    // 0x7FFF that mDepth would have given.
    window->mOnReadDepth = [] { throw std::runtime_error("no depth buffer"); };
    WindowBridgeSetWindow(window);
    LogCapture log;
    EXPECT_EQ(GfxReadDepth(1.0f, 1.0f), 0);
    EXPECT_TRUE(log.Contains("error|src/libtessaro/bridge/windowbridge.cpp:")) << log.Text();
    EXPECT_TRUE(log.HasLine("error", "GfxReadDepth failed: no depth buffer")) << log.Text();
}

namespace {

// Lives at namespace scope because the listener is a plain function with nowhere else to put what
// it hears; the test clears it before use.
std::vector<std::uintptr_t> sHeard;
void Hear(std::uintptr_t payload) {
    sHeard.push_back(payload);
}

} // namespace

TEST_F(ServiceBridges, EventCallsReachTheRegistryAndARefusedListenerNeverThrowsIntoTheCaller) {
    sHeard.clear();
    auto events = Kit::TickableComponent::Create<Kit::Events>();
    EventsBridgeSetEvents(events);
    EXPECT_EQ(EventsBridgeGetEvents(), events);

    const int32_t jump = EventsRegisterEvent("Jump");
    EXPECT_EQ(jump, -2);
    const uint64_t listener = EventsAddListener(jump, Hear, 0, 1, 2);
    // 0 is a valid listener id, so callers must test for failure against UINT64_MAX and not
    // against 0.
    EXPECT_EQ(listener, 0u);
    EventsSendEvent(jump, 42, 0, 0, 0);
    EventsRemoveListener(jump, listener);
    EventsSendEvent(jump, 43, 0, 0, 0);
    // 42 was sent while the listener was registered and 43 after its removal, so only 42 may
    // arrive.
    EXPECT_EQ(sHeard, std::vector<std::uintptr_t>{42});

    EventsUnregisterEvent(jump);
    LogCapture log;
    // The id was valid until it was unregistered. Both this and the -1 below are refused, and the
    // caller sees UINT64_MAX and a log line where the registry would throw.
    EXPECT_EQ(EventsAddListener(jump, Hear, 0, 0, 0), UINT64_MAX);
    EXPECT_EQ(EventsAddListener(-1, Hear, 0, 0, 0), UINT64_MAX);
    EXPECT_TRUE(log.HasLine("error", "EventsAddListener failed: ")) << log.Text();
}
