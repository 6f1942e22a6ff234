/*
 * Tests when the control deck keeps mouse, keyboard and gamepad input from the game, and what the
 * deck sets up for itself. The fixture runs a headless GUI with a game view and one tool window,
 * moves the mouse or draws widgets, and then asks the deck or an input mapping what still gets
 * through. GUI state changes only when a frame is drawn, so the helpers draw frames before a test
 * asks. The plain tests at the end build decks with no GUI, or with one whose window is not
 * initialised yet.
 */
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldevice/controller/mapping/ControllerDefaultMappings.h"
#include "kit/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToButtonMapping.h"
#include "kit/controller/controldevice/controller/mapping/mouse/MouseButtonToAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/mouse/MouseButtonToButtonMapping.h"
#include "kit/controller/controldevice/controller/mapping/mousewheel/WheelHandler.h"
#include "kit/window/gui/GuiWindow.h"

#include "support/FakeControlDeck.h"
#include "support/GuiHarness.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using KorvaneTest::FakeControlDeck;
using KorvaneTest::GuiHarness;

// A tool window at (100, 100), 300 by 200, drawing what the test asks for.
class ToolWindow : public Kit::GuiWindow {
  public:
    ToolWindow()
        : GuiWindow(nullptr, nullptr, "", true, "Tools", ImVec2(300.0f, 200.0f), ImGuiWindowFlags_None) {}
    void DrawElement() override {
        // Set again on each draw, so that the fixed mouse positions used by the tests stay inside
        // or outside this window.
        ImGui::SetWindowPos(ImVec2(100.0f, 100.0f));
        if (Content) {
            Content();
        }
    }
    void UpdateElement() override {}
    std::function<void()> Content;
};

// The deck's blocked tests against a headless GUI host with the game view and one tool window; the
// deck asks the GUI itself (the fake's answers are not set).
class ControlDeckInput : public ::testing::Test {
  protected:
    // The order matters: the tool window joins the GUI before it starts, and the deck's
    // initialisation throws unless its window is already initialised. The closing frame gives the
    // GUI windows to hover before the first question.
    ControlDeckInput() {
        mHarness.Gui->AddGuiWindow(mTools);
        mHarness.Init();
        mDeck = std::make_shared<FakeControlDeck>(mHarness.Window);
        mDeck->InitForTest();
        mHarness.Frame();
    }

    // Hovering is worked out from the windows of the frame before.
    void MoveMouse(float x, float y) {
        // ImGui queues the event and applies it when the next frame begins, so the position means
        // nothing until a frame has run.
        ImGui::GetIO().AddMousePosEvent(x, y);
        mHarness.Frame();
        mHarness.Frame();
    }
    // The tool window covers 100 to 400 across and 100 to 300 down, so (150, 150) is inside it and
    // (900, 500) is well clear of it.
    void OverTools() { MoveMouse(150.0f, 150.0f); }
    void OverGame() { MoveMouse(900.0f, 500.0f); }

    // Read at draw time, so clearing it makes the field vanish from the next frame without
    // replacing Content.
    bool mShowField = false;
    bool mFocusField = false;
    void ShowTextField() {
        mShowField = true;
        mFocusField = true;
        mTools->Content = [this] {
            if (!mShowField) {
                return;
            }
            if (mFocusField) {
                // Applies to the next widget, so it must stand right before the field. The flag is
                // cleared at once, as asking in each frame would keep pulling the focus back.
                ImGui::SetKeyboardFocusHere();
                mFocusField = false;
            }
            // ImGui edits the text in the caller's buffer, so it has to last from one frame to the
            // next.
            static char buffer[32] = "";
            ImGui::InputText("name", buffer, sizeof buffer);
        };
        // A focus request takes effect in the frame after the one that made it, hence two frames.
        mHarness.Frame();
        mHarness.Frame();
    }

    GuiHarness mHarness;
    std::shared_ptr<ToolWindow> mTools = std::make_shared<ToolWindow>();
    std::shared_ptr<FakeControlDeck> mDeck;
};

} // namespace

TEST_F(ControlDeckInput, TheMouseReachesTheGameOnlyOverTheGameView) {
    OverGame();
    EXPECT_FALSE(mDeck->MouseGameInputBlocked());
    OverTools();
    EXPECT_TRUE(mDeck->MouseGameInputBlocked());
    // ImGui's own value for a mouse that has no position.
    MoveMouse(-FLT_MAX, -FLT_MAX); // over no window at all
    EXPECT_TRUE(mDeck->MouseGameInputBlocked());
    OverGame();
    // A block by number holds even over the game view, until the same number is given back.
    mDeck->BlockGameInput(4);
    EXPECT_TRUE(mDeck->MouseGameInputBlocked());
    mDeck->UnblockGameInput(4);
    EXPECT_FALSE(mDeck->MouseGameInputBlocked());
}

TEST_F(ControlDeckInput, AHeldMouseButtonCountsAgainBackOverTheGameView) {
    const auto button =
        std::make_shared<Kit::MouseButtonToButtonMapping>(0, 0x8000, Kit::MouseButton::Left, mDeck, nullptr);
    const auto stick = std::make_shared<Kit::MouseButtonToAxisDirectionMapping>(
        0, Kit::StickId::Left, Kit::StickDirection::Up, Kit::MouseButton::Left, mDeck, nullptr);
    const auto contribution = [&] {
        // Starts from zero on each call, so the pair shows what the two mappings add at this
        // moment and nothing from before.
        std::uint16_t buttons = 0;
        button->ApplyToButtons(buttons);
        return std::make_pair(buttons, stick->GetDirectionValue());
    };
    OverGame();
    // Each mapping keeps its own record of the button, so both need the event. No release is sent
    // in this test: the changes below come from the mouse position alone, going from held to
    // nothing and back to held.
    button->HandleMouseButtonEvent(true, Kit::MouseButton::Left);
    stick->HandleMouseButtonEvent(true, Kit::MouseButton::Left);
    EXPECT_EQ(contribution(), std::make_pair(std::uint16_t{0x8000}, 85.0f));
    OverTools();
    EXPECT_EQ(contribution(), std::make_pair(std::uint16_t{0}, 0.0f));
    OverGame();
    EXPECT_EQ(contribution(), std::make_pair(std::uint16_t{0x8000}, 85.0f));
}

TEST_F(ControlDeckInput, ATextFieldActiveInAToolWindowTakesTheKeyboard) {
    const auto key =
        std::make_shared<Kit::KeyboardKeyToButtonMapping>(0, 0x1000, 57, mDeck, mHarness.Window, nullptr);
    const auto pressed = [&] {
        std::uint16_t buttons = 0;
        key->ApplyToButtons(buttons);
        return buttons == 0x1000;
    };
    // The one key event in this test. The code 57 has to match the one the mapping was made with.
    key->HandleKeyEvent(Kit::KeyEventKind::Pressed, 57);
    EXPECT_FALSE(mDeck->KeyboardGameInputBlocked());
    EXPECT_TRUE(pressed());

    ShowTextField();
    EXPECT_TRUE(mDeck->KeyboardGameInputBlocked());
    EXPECT_FALSE(pressed());
    // The mouse being over the game view changes nothing for keys.
    OverGame();
    EXPECT_TRUE(mDeck->KeyboardGameInputBlocked());

    // Gone with its window's field: the held key counts again without a new press.
    mShowField = false;
    // ImGui gives up an active field at the start of the frame after one that did not draw it, so
    // a single frame is not enough.
    mHarness.Frame();
    mHarness.Frame();
    EXPECT_FALSE(mDeck->KeyboardGameInputBlocked());
    EXPECT_TRUE(pressed());

    mDeck->BlockGameInput(1);
    EXPECT_TRUE(mDeck->KeyboardGameInputBlocked());
}

TEST_F(ControlDeckInput, AModalPopupTakesTheKeyboard) {
    bool open = false;
    bool close = false;
    // Popup calls belong inside a frame and in the window that owns the popup, so the test sets a
    // flag and the drawing code acts on it once. The flags are captured by reference, so this may
    // be drawn only while the test body runs.
    mTools->Content = [&] {
        if (open) {
            ImGui::OpenPopup("confirm");
            open = false;
        }
        if (ImGui::BeginPopupModal("confirm")) {
            ImGui::TextUnformatted("sure?");
            if (close) {
                ImGui::CloseCurrentPopup();
                close = false;
            }
            // Called just when the popup has begun, as ImGui requires; closing also has to happen
            // between the two calls.
            ImGui::EndPopup();
        }
    };
    mHarness.Frame();
    EXPECT_FALSE(mDeck->KeyboardGameInputBlocked());
    open = true;
    mHarness.Frame();
    mHarness.Frame();
    EXPECT_TRUE(mDeck->KeyboardGameInputBlocked());
    close = true;
    mHarness.Frame();
    mHarness.Frame();
    EXPECT_FALSE(mDeck->KeyboardGameInputBlocked());
}

TEST_F(ControlDeckInput, ControllerNavigationOverAShownMenuTakesTheGamepad) {
    const auto menu = std::make_shared<ToolWindow>();
    mHarness.Gui->SetMenu(menu);
    mHarness.Frame();
    // Without console variables navigation reads as off.
    EXPECT_FALSE(mDeck->GamepadGameInputBlocked());

    mDeck->UseConsoleVariables(mHarness.ConsoleVariables);
    EXPECT_FALSE(mDeck->GamepadGameInputBlocked());
    // No frame is drawn from here on: the deck looks up the variable and the menu's visibility
    // each time it is asked.
    mHarness.ConsoleVariables->SetInteger("gControlNav", 1);
    EXPECT_TRUE(mDeck->GamepadGameInputBlocked());
    // Navigation is still on, but a hidden menu has no use for the gamepad. The last check is the
    // reverse, a shown menu with navigation off, so blocking takes both.
    menu->Hide();
    EXPECT_FALSE(mDeck->GamepadGameInputBlocked());
    mDeck->BlockGameInput(3);
    EXPECT_TRUE(mDeck->GamepadGameInputBlocked());
    mDeck->UnblockGameInput(3);
    menu->Show();
    mHarness.ConsoleVariables->SetInteger("gControlNav", 0);
    EXPECT_FALSE(mDeck->GamepadGameInputBlocked());
}

TEST(ControlDeck, WithoutAGuiTheKeyboardIsFreeAndTheMouseIsNot) {
    // ImGui's current context is global, so one left over from another test would make the answers
    // below meaningless.
    ASSERT_EQ(ImGui::GetCurrentContext(), nullptr);
    FakeControlDeck deck;
    EXPECT_FALSE(deck.KeyboardGameInputBlocked());
    // Without a GUI there is no game view for the mouse to be over, so it counts as blocked, while
    // keyboard and gamepad wait for a reason to be.
    EXPECT_TRUE(deck.MouseGameInputBlocked());
    EXPECT_FALSE(deck.GamepadGameInputBlocked());
    deck.BlockGameInput(2);
    EXPECT_TRUE(deck.KeyboardGameInputBlocked());
    EXPECT_TRUE(deck.GamepadGameInputBlocked());
}

TEST(ControlDeck, MakesItsGamepadManagerAndThresholds) {
    // InitForTest is not called here, so the manager and the thresholds must come from
    // construction.
    FakeControlDeck deck;
    ASSERT_NE(deck.GetConnectedPhysicalDeviceManager(), nullptr);
    ASSERT_NE(deck.GetGlobalSDLDeviceSettings(), nullptr);
    EXPECT_EQ(deck.GetGlobalSDLDeviceSettings()->GetStickAxisThresholdPercentage(), 25);
    EXPECT_TRUE(deck.GetConnectedPhysicalDeviceManager()->GetGamepadNames().empty());
}

TEST(ControlDeck, InitMakesTheWheelHandlerFromAnInitialisedWindow) {
    GuiHarness harness;
    const auto deck = std::make_shared<FakeControlDeck>(harness.Window);
    // The harness has a window but has not initialised it. Asking for the handler early throws,
    // and so does initialising the deck.
    EXPECT_THROW(deck->GetWheelHandler(), std::runtime_error);
    try {
        deck->InitForTest();
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "ControlDeck requires Window to be initialized");
    }
    // The failed attempt must leave the deck uninitialised, so that the second one below can
    // succeed.
    EXPECT_FALSE(deck->IsInitialized());

    harness.Init();
    deck->InitForTest();
    EXPECT_TRUE(deck->IsInitialized());
    EXPECT_EQ(deck->mOwnControllerBits & 1, 1);
    const std::shared_ptr<Kit::WheelHandler> handler = deck->GetWheelHandler();
    ASSERT_NE(handler, nullptr);
    // A vertical value of -1 must come out as Down. The handler takes it from the window on
    // Update, so the order of these two lines matters.
    harness.Window->mMouseWheel = {0.0f, -1.0f};
    handler->Update();
    EXPECT_EQ(handler->GetDirections().y, Kit::WheelDirection::Down);
}

TEST(ControlDeck, WithoutAWindowThereIsNoWheelHandler) {
    FakeControlDeck deck;
    // Having no window at all is allowed, unlike having an uninitialised one. The failure comes
    // later, on asking for the handler, and its message names the handler instead of the window.
    deck.InitForTest();
    EXPECT_TRUE(deck.IsInitialized());
    try {
        deck.GetWheelHandler();
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "ControlDeck requires WheelHandler to be initialized");
    }
}

TEST(ControlDeck, KeepsTheDefaultMappingsItIsGivenOrMakesTheKitsOwn) {
    const auto given = std::make_shared<Kit::ControllerDefaultMappings>();
    // Compares pointers, so the deck must keep the very object it was given and not a copy.
    EXPECT_EQ(FakeControlDeck(nullptr, given).GetControllerDefaultMappings(), given);
    // The deck is a temporary that ends with this statement; the shared pointer keeps its mappings
    // alive for the checks below.
    const std::shared_ptr<Kit::ControllerDefaultMappings> own =
        FakeControlDeck().GetControllerDefaultMappings();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetKeyToStickDefaults().size(), 1u);
}
