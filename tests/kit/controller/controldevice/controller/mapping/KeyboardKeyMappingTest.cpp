/*
 * Feeds key events into the key-to-button and key-to-stick mappings and reads back what they
 * produce. HandleKeyEvent updates a pressed state inside the mapping, and ApplyToButtons and
 * GetDirectionValue later turn that state into button bits or a stick value. Those two also ask
 * the deck, at the time of the read, whether the keyboard is blocked, so they need a deck even
 * when no key is down. The window is needed for the key's label but not for handling keys.
 */
#include "kit/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToButtonMapping.h"

#include "MappingTestSupport.h"

#include <stdexcept>

namespace {

using Kit::KeyEventKind;
using Kit::StickDirection;
using Kit::StickId;

class KeyboardKeyMapping : public KorvaneTest::MappingTest {
  protected:
    std::shared_ptr<Kit::KeyboardKeyToButtonMapping> Button(std::uint16_t bits, std::int32_t key) {
        return std::make_shared<Kit::KeyboardKeyToButtonMapping>(0, bits, key, mDeck, mWindow,
                                                                 mConsoleVariables);
    }
    std::shared_ptr<Kit::KeyboardKeyToAxisDirectionMapping> Stick(std::int32_t key) {
        return std::make_shared<Kit::KeyboardKeyToAxisDirectionMapping>(
            0, StickId::Left, StickDirection::Up, key, mDeck, mWindow, mConsoleVariables);
    }
    // Takes the buttons by value, so each call starts from the bits it is given and the result of
    // one check does not leak into the next.
    static std::uint16_t Applied(Kit::ControllerButtonMapping& mapping, std::uint16_t buttons) {
        mapping.ApplyToButtons(buttons);
        return buttons;
    }
};

} // namespace

TEST_F(KeyboardKeyMapping, KeyEventsAreTakenInTheirOrder) {
    // taken is what HandleKeyEvent returns and pressedAfter is the state read back afterwards.
    // They can differ: releasing key 31 is not taken, yet key 30 stays pressed.
    struct Step {
        KeyEventKind kind;
        std::int32_t key;
        bool taken;
        bool pressedAfter;
    };
    // The mapping's key is 30.
    const Step steps[] = {
        {KeyEventKind::Pressed, 31, false, false},       // another key: nothing changes
        {KeyEventKind::Pressed, 30, true, true},         //
        {KeyEventKind::Released, 31, false, true},       // another key's release leaves it pressed
        {KeyEventKind::Pressed, 30, true, true},         // a repeat
        {KeyEventKind::Released, 30, true, false},       //
        {KeyEventKind::Pressed, 30, true, true},         //
        {KeyEventKind::AllReleased, 0, true, false},     // whatever the key
        {KeyEventKind::AllReleased, 0, true, false},     // also when already released
        {KeyEventKind::Pressed, 30, true, true},         //
        {static_cast<KeyEventKind>(7), 30, false, true}, // a kind it does not know changes nothing
    };
    // Both mappings live through the whole sequence, so a row's pressedAfter depends on the rows
    // before it and the rows cannot be reordered freely.
    const auto button = Button(0x0020, 30);
    const auto stick = Stick(30);
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        EXPECT_EQ(button->HandleKeyEvent(step.kind, step.key), step.taken);
        EXPECT_EQ(stick->HandleKeyEvent(step.kind, step.key), step.taken);
        // 0x8000 is already set before the call. A pressed key gives 0x8000 | 0x0020 = 0x8020, and
        // a released one must leave the word as it was.
        EXPECT_EQ(Applied(*button, 0x8000), step.pressedAfter ? 0x8020 : 0x8000);
        EXPECT_EQ(stick->GetDirectionValue(), step.pressedAfter ? 85.0f : 0.0f);
    }
}

TEST_F(KeyboardKeyMapping, AMappingStartsReleasedAndAddsOnlyItsBits) {
    // One key can set several bits: 0x0010 | 0x0101 = 0x0111. The bits are combined with OR;
    // adding would turn 0x0101 into 0x0202 in the check further down.
    const auto button = Button(0x0101, 57);
    EXPECT_EQ(Applied(*button, 0x0010), 0x0010);
    EXPECT_EQ(Stick(57)->GetDirectionValue(), 0.0f);
    button->HandleKeyEvent(KeyEventKind::Pressed, 57);
    // Bits another mapping set stay set.
    EXPECT_EQ(Applied(*button, 0x0101), 0x0101);
    EXPECT_EQ(Applied(*button, 0x0010), 0x0111);
}

TEST_F(KeyboardKeyMapping, AHeldKeyCountsAgainWithoutANewPressOnceTheKeyboardIsFree) {
    const auto button = Button(0x8000, 45);
    const auto stick = Stick(45);
    button->HandleKeyEvent(KeyEventKind::Pressed, 45);
    stick->HandleKeyEvent(KeyEventKind::Pressed, 45);
    // The block hides the key without clearing the pressed state, so the output returns below
    // although no further key event is sent.
    mDeck->mKeyboardBlocked = true;
    EXPECT_EQ(Applied(*button, 0), 0);
    EXPECT_EQ(stick->GetDirectionValue(), 0.0f);
    // The mouse test has no say over keys.
    mDeck->mKeyboardBlocked = false;
    mDeck->mMouseBlocked = true;
    EXPECT_EQ(Applied(*button, 0), 0x8000);
    EXPECT_EQ(stick->GetDirectionValue(), 85.0f);
}

TEST_F(KeyboardKeyMapping, TheInputLabelIsTheWindowsNameOfTheKey) {
    const auto button = Button(0x8000, 45);
    EXPECT_EQ(button->GetDeviceLabel(), "Keyboard");
    EXPECT_EQ(button->GetInputLabel(), "Key 45");
    EXPECT_EQ(button->RequireWindow(), mWindow);
}

TEST_F(KeyboardKeyMapping, TheInputLabelNeedsAnInitialisedWindow) {
    // One mapping has no window and the other has one that is not initialised. They are of
    // different classes because the check sits in their common base, KeyboardKeyToAnyMapping.
    const auto noWindow =
        std::make_shared<Kit::KeyboardKeyToButtonMapping>(0, 1, 45, mDeck, nullptr, mConsoleVariables);
    const auto window = std::make_shared<KorvaneTest::FakeWindow>(mConfig);
    const auto notReady = std::make_shared<Kit::KeyboardKeyToAxisDirectionMapping>(
        0, StickId::Left, StickDirection::Up, 45, mDeck, window, mConsoleVariables);
    // The returns are wrapped in std::string because a lambda with a deduced return type needs the
    // same type from each return statement.
    const auto message = [](Kit::KeyboardKeyToAnyMapping& mapping) {
        try {
            mapping.GetInputLabel();
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string("no exception");
    };
    EXPECT_EQ(message(*noWindow), "KeyboardKeyToAnyMapping requires Window dependency");
    EXPECT_EQ(message(*notReady), "KeyboardKeyToAnyMapping requires Window to be initialized");
    // Keys work without a window all the same.
    noWindow->HandleKeyEvent(KeyEventKind::Pressed, 45);
    EXPECT_EQ(Applied(*noWindow, 0), 1);
}

TEST_F(KeyboardKeyMapping, AMappingWithoutADeckSaysSoWhenAsked) {
    const auto button =
        std::make_shared<Kit::KeyboardKeyToButtonMapping>(0, 1, 45, nullptr, mWindow, mConsoleVariables);
    const auto stick = std::make_shared<Kit::KeyboardKeyToAxisDirectionMapping>(
        0, StickId::Left, StickDirection::Up, 45, nullptr, mWindow, mConsoleVariables);
    std::uint16_t buttons = 0;
    // No key event was sent, so the deck is asked for even while the key is released. Construction
    // with a null deck succeeds; the failure comes at the first read.
    EXPECT_THROW(button->ApplyToButtons(buttons), std::runtime_error);
    EXPECT_THROW(stick->GetDirectionValue(), std::runtime_error);
}
