#include "port/TouchControls.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/window/gui/GuiWindow.h"

#include "support/GuiHarness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <SDL3/SDL.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using KorvaneTest::GuiHarness;
using KorvaneTest::ScopedEnv;
using Port::TouchControls;
using Port::TouchFinger;
using Pads = std::array<ControllerPad, kControllerPadPorts>;

constexpr float kWidth = 1280.0f;
constexpr float kHeight = 720.0f;
// The stick's centre and radius on that display.
constexpr float kStickX = 0.2f * kHeight;
constexpr float kStickY = 0.76f * kHeight;
constexpr float kStickR = 0.13f * kHeight;
constexpr std::int64_t kMs = 1'000'000;

// Pads as a control deck leaves them: B held and a stick of (7, -3) on the first, a pattern in the rest.
Pads DeckPads() {
    Pads pads;
    std::memset(pads.data(), 0x5A, sizeof(pads));
    pads[0].button = kPadButtonB;
    pads[0].stickX = 7;
    pads[0].stickY = -3;
    return pads;
}

// Touch controls on a headless GUI of 1280 x 720 pixels, with a clock and a list of fingers held down
// that the test sets. Taps are pushed through SDL's event queue.
class TouchControlsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(SDL_Init(SDL_INIT_EVENTS)) << SDL_GetError(); }
    void TearDown() override {
        mControls.reset();
        mHarness.reset();
        TouchControls::ResetProcessForTests();
        SDL_Quit();
    }

    // The switch is read at the first update, which also starts the event watch, so it comes first.
    void Start(std::optional<std::string> switchValue) {
        mSwitch.reset();
        mSwitch = std::make_unique<ScopedEnv>("PORT_TOUCH_CONTROLS", std::move(switchValue));
        mHarness = std::make_unique<GuiHarness>();
        mHarness->Init();
        // The GUI learns its display size in its first frame.
        mHarness->Frame();
        mControls = std::make_unique<TouchControls>([this] { return mNow; }, [this] { return mFingers; });
        Step();
    }

    Pads Step(Pads pads = DeckPads()) {
        mControls->Update(pads.data(), mHarness->Gui.get());
        return pads;
    }

    static void Push(SDL_EventType type, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerID = 99;
        event.tfinger.x = x / kWidth;
        event.tfinger.y = y / kHeight;
        SDL_PushEvent(&event);
    }

    static void Hold(std::vector<TouchFinger>& fingers, SDL_FingerID id, float x, float y) {
        fingers.push_back({id, x / kWidth, y / kHeight});
    }

    std::set<ImU32> ForegroundColours() const {
        std::set<ImU32> colours;
        for (const ImDrawVert& vertex : ImGui::GetForegroundDrawList()->VtxBuffer) {
            colours.insert(vertex.col);
        }
        return colours;
    }

    std::int64_t mNow = 5'000 * kMs;
    std::vector<TouchFinger> mFingers;
    std::unique_ptr<ScopedEnv> mSwitch;
    std::unique_ptr<GuiHarness> mHarness;
    std::unique_ptr<TouchControls> mControls;
};

// The centre of the A button.
constexpr float kAX = kWidth - 0.17f * kHeight;
constexpr float kAY = 0.80f * kHeight;

} // namespace

TEST_F(TouchControlsTest, OnlyAPositiveSwitchTurnsThemOn) {
    struct Row {
        std::optional<std::string> value;
        bool enabled;
    };
    const Row rows[] = {{std::nullopt, false}, {"0", false}, {"-2", false},
                        {"on", false},         {"1", true},  {"7", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value.value_or("(absent)"));
        Start(row.value);
        // A finger on A and a tap on A.
        Hold(mFingers, 1, kAX, kAY);
        Push(SDL_EVENT_FINGER_DOWN, kAX, kAY);
        const Pads pads = Step();
        EXPECT_EQ(mControls->IsEnabled(), row.enabled);
        Pads expected = DeckPads();
        if (row.enabled) {
            expected[0].button |= kPadButtonA;
        }
        EXPECT_EQ(std::memcmp(pads.data(), expected.data(), sizeof(Pads)), 0);
        EXPECT_EQ(mControls->GetPressed(), row.enabled ? kPadButtonA : 0);

        // The window exists and is shown either way; it draws only when they are on.
        const std::shared_ptr<Kit::GuiWindow> window = mHarness->Gui->GetGuiWindow("Touch controls");
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsVisible());
        EXPECT_EQ(mHarness->ConsoleVariables->GetInteger("gTouchControlsOpen", 0), 1);
        mHarness->Frame();
        EXPECT_EQ(ImGui::GetForegroundDrawList()->VtxBuffer.Size > 0, row.enabled);

        mFingers.clear();
        mControls.reset();
        mHarness.reset();
    }
}

TEST_F(TouchControlsTest, ATapPressesWhatLiesUnderIt) {
    Start("1");
    struct Row {
        const char* where;
        float x;
        float y;
        std::uint16_t buttons;
    };
    const Row rows[] = {
        {"A", kAX, kAY, kPadButtonA},
        {"A, inside its rim", kAX + 67.0f, kAY, kPadButtonA},
        {"A, outside its rim", kAX + 68.0f, kAY, 0},
        {"B", kWidth - 0.32f * kHeight, 0.72f * kHeight, kPadButtonB},
        {"C up", 1136.0f, 300.0f, kPadButtonCUp},
        {"C down", 1136.0f, 420.0f, kPadButtonCDown},
        {"C left", 1076.0f, 360.0f, kPadButtonCLeft},
        {"C up and right", 1136.0f + 42.43f, 360.0f - 42.43f, kPadButtonCUp | kPadButtonCRight},
        {"C, too near its centre", 1146.0f, 360.0f, 0},
        {"D right", 172.4f, 302.4f, kPadButtonDRight},
        {"D up and left", 122.4f - 35.36f, 302.4f - 35.36f, kPadButtonDUp | kPadButtonDLeft},
        {"L", 86.4f, 57.6f, kPadButtonL},
        {"between L and Z", 151.0f, 57.6f, kPadButtonL | kPadButtonZ},
        {"Z", 250.0f, 57.6f, kPadButtonZ},
        {"R", kWidth - 86.4f, 57.6f, kPadButtonR},
        {"START", 640.0f, 669.6f, kPadButtonStart},
        {"START, low edge", 640.0f, 669.6f + 42.0f, kPadButtonStart},
        {"above START", 640.0f, 669.6f - 43.0f, 0},
        {"the middle", 640.0f, 360.0f, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        Push(SDL_EVENT_FINGER_DOWN, row.x, row.y);
        EXPECT_EQ(Step({})[0].button, row.buttons);
        EXPECT_EQ(mControls->HitTest(row.x, row.y), row.buttons);
        // The tap is over before the next row.
        mNow += 71 * kMs;
        EXPECT_EQ(Step({})[0].button, 0);
    }
}

TEST_F(TouchControlsTest, ATapShorterThanAStepStillCountsForSeventyMilliseconds) {
    Start("1");
    Push(SDL_EVENT_FINGER_DOWN, kAX, kAY);
    Push(SDL_EVENT_FINGER_UP, kAX, kAY);
    // Only a finger going down is a tap.
    Push(SDL_EVENT_FINGER_MOTION, 640.0f, 669.6f);
    EXPECT_EQ(Step({})[0].button, kPadButtonA);
    mNow += 70 * kMs;
    EXPECT_EQ(Step({})[0].button, kPadButtonA);
    mNow += 1;
    EXPECT_EQ(Step({})[0].button, 0);
}

TEST_F(TouchControlsTest, TheStickFollowsItsFingerToItsRim) {
    Start("1");
    struct Row {
        float dx;
        float dy;
        int stickX;
        int stickY;
    };
    const Row rows[] = {
        {kStickR, 0.0f, 80, 0},
        {0.0f, -kStickR, 0, 80},
        {0.0f, kStickR, 0, -80},
        {0.5f * kStickR, 0.0f, 40, 0},
        {0.6f * kStickR, 0.8f * kStickR, 48, -64},
        // 24.6 and 24.4 go to the nearest whole number, on either side of zero.
        {0.3075f * kStickR, 0.0f, 25, 0},
        {-0.3075f * kStickR, 0.0f, -25, 0},
        {0.305f * kStickR, 0.0f, 24, 0},
        // Beyond the rim, but near enough to take the stick: the knob stays on the rim.
        {1.3f * kStickR, 0.0f, 80, 0},
        {0.0f, 0.0f, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.dx << ", " << row.dy);
        mFingers.clear();
        Hold(mFingers, 1, kStickX + row.dx, kStickY + row.dy);
        const Pads pads = Step();
        EXPECT_TRUE(mControls->IsStickActive());
        EXPECT_EQ(pads[0].stickX, row.stickX);
        EXPECT_EQ(pads[0].stickY, row.stickY);
        EXPECT_EQ(pads[0].button, kPadButtonB);
    }
}

TEST_F(TouchControlsTest, AFingerKeepsTheStickUntilItIsLifted) {
    Start("1");
    // Too far from the stick to take it: a button finger, and the deck's stick stays.
    Hold(mFingers, 1, kAX, kAY);
    Pads pads = Step();
    EXPECT_FALSE(mControls->IsStickActive());
    EXPECT_EQ(pads[0].button, kPadButtonA | kPadButtonB);
    EXPECT_EQ(pads[0].stickX, 7);
    EXPECT_EQ(pads[0].stickY, -3);

    // Taken near its centre, the stick goes wherever the finger goes, A included, without pressing A.
    mFingers.clear();
    Hold(mFingers, 2, kStickX + 10.0f, kStickY);
    Step();
    mFingers.clear();
    Hold(mFingers, 2, kAX, kAY);
    pads = Step();
    EXPECT_TRUE(mControls->IsStickActive());
    EXPECT_EQ(pads[0].button, kPadButtonB);
    EXPECT_EQ(pads[0].stickX, 80);
    EXPECT_EQ(pads[0].stickY, -2);
    EXPECT_NEAR(mControls->GetStickX() * mControls->GetStickX() +
                    mControls->GetStickY() * mControls->GetStickY(),
                1.0f, 1e-5f);

    // A second finger presses a button meanwhile; the rest of the records is never touched.
    Hold(mFingers, 3, 640.0f, 669.6f);
    pads = Step();
    EXPECT_EQ(pads[0].button, kPadButtonB | kPadButtonStart);
    EXPECT_EQ(pads[0].stickX, 80);
    const Pads deck = DeckPads();
    EXPECT_EQ(std::memcmp(&pads[0].reserved0, &deck[0].reserved0, sizeof(ControllerPad) - 4), 0);
    EXPECT_EQ(std::memcmp(&pads[1], &deck[1], 3 * sizeof(ControllerPad)), 0);

    // Lifted: the deck's stick again.
    mFingers.clear();
    pads = Step();
    EXPECT_FALSE(mControls->IsStickActive());
    EXPECT_EQ(mControls->GetStickX(), 0.0f);
    EXPECT_EQ(pads[0].stickX, 7);
    EXPECT_EQ(pads[0].stickY, -3);
}

TEST_F(TouchControlsTest, TheLayoutIsDrawnWithWhatIsPressed) {
    Start("1");
    Hold(mFingers, 1, kAX, kAY);
    Step();
    mHarness->Frame();
    std::set<ImU32> colours = ForegroundColours();
    EXPECT_TRUE(colours.contains(IM_COL32(0x3B, 0x5B, 0xDB, 0x99))); // A, pressed
    EXPECT_TRUE(colours.contains(IM_COL32(0x2F, 0x9E, 0x44, 0x4C))); // B, not pressed
    EXPECT_TRUE(colours.contains(IM_COL32(0xF2, 0xC9, 0x4C, 0x4C))); // the C cluster
    EXPECT_TRUE(colours.contains(IM_COL32(0xE5, 0x48, 0x4D, 0x3F))); // START
    EXPECT_TRUE(colours.contains(IM_COL32(0x49, 0x50, 0x57, 0x3F))); // the stick
    EXPECT_TRUE(colours.contains(IM_COL32(0xCE, 0xD4, 0xDA, 0x59))); // its idle knob
    EXPECT_TRUE(colours.contains(IM_COL32(255, 255, 255, 0xCC)));    // the labels

    mFingers.clear();
    Hold(mFingers, 2, kStickX, kStickY);
    Push(SDL_EVENT_FINGER_DOWN, 640.0f, 669.6f);
    Push(SDL_EVENT_FINGER_DOWN, 1136.0f, 300.0f);
    Step();
    mHarness->Frame();
    colours = ForegroundColours();
    EXPECT_TRUE(colours.contains(IM_COL32(0x3B, 0x5B, 0xDB, 0x4C)));
    EXPECT_TRUE(colours.contains(IM_COL32(0xE5, 0x48, 0x4D, 0x8C)));
    EXPECT_TRUE(colours.contains(IM_COL32(0xF2, 0xC9, 0x4C, 0xA5)));
    EXPECT_TRUE(colours.contains(IM_COL32(0xCE, 0xD4, 0xDA, 0x99)));
}

TEST_F(TouchControlsTest, ThePortFunctionsUseTheProcessControls) {
    ScopedEnv on("PORT_TOUCH_CONTROLS", "1");
    GuiHarness harness;
    harness.Init();
    harness.Frame();
    Pads pads = DeckPads();
    Port_UpdateTouchControls(pads.data(), nullptr);
    // Without a GUI host nothing is made yet, and no tap is heard.
    EXPECT_EQ(harness.Gui->GetGuiWindow("Touch controls"), nullptr);
    Push(SDL_EVENT_FINGER_DOWN, kAX, kAY);
    Port_UpdateTouchControls(pads.data(), harness.Gui.get());
    ASSERT_NE(harness.Gui->GetGuiWindow("Touch controls"), nullptr);
    EXPECT_EQ(pads[0].button, kPadButtonB);
    EXPECT_EQ(Port_TouchHitTest(kAX, kAY), kPadButtonA);

    // Its own event watch hears a tap pushed through SDL; no touch device holds a finger here.
    Push(SDL_EVENT_FINGER_DOWN, kAX, kAY);
    pads = DeckPads();
    Port_UpdateTouchControls(pads.data(), harness.Gui.get());
    EXPECT_EQ(pads[0].button, kPadButtonA | kPadButtonB);
    EXPECT_FALSE(TouchControls::Process().IsStickActive());
    SDL_Event none{};
    EXPECT_TRUE(Port_TouchEventWatch(nullptr, &none));
}
