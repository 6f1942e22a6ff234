/*
 * Sends press and release events straight to mouse-button mappings and reads back what they add to
 * a button mask or a stick direction. A mapping remembers whether its own button is down between
 * events, while the deck's mouse block is consulted when the value is read. Events and reads can
 * therefore be interleaved with changes to the block, which is how the tests tell the two kinds of
 * state apart.
 */
#include "kit/controller/controldevice/controller/mapping/mouse/MouseButtonToAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/mouse/MouseButtonToButtonMapping.h"

#include "MappingTestSupport.h"

namespace {

using Kit::MouseButton;
using Kit::StickDirection;
using Kit::StickId;

class MouseButtonMapping : public KorvaneTest::MappingTest {
  protected:
    std::shared_ptr<Kit::MouseButtonToButtonMapping> Button(MouseButton button) {
        return std::make_shared<Kit::MouseButtonToButtonMapping>(0, 0x8000, button, mDeck, mConsoleVariables);
    }
    std::shared_ptr<Kit::MouseButtonToAxisDirectionMapping> Stick(MouseButton button) {
        return std::make_shared<Kit::MouseButtonToAxisDirectionMapping>(
            0, StickId::Right, StickDirection::Left, button, mDeck, mConsoleVariables);
    }
    // Starts from an empty mask on each call, so 0 means the mapping added nothing and no earlier
    // read can leak into the result.
    static std::uint16_t Applied(Kit::ControllerButtonMapping& mapping) {
        std::uint16_t buttons = 0;
        mapping.ApplyToButtons(buttons);
        return buttons;
    }
};

} // namespace

TEST_F(MouseButtonMapping, OnlyEventsOfItsOwnButtonChangeIt) {
    const auto button = Button(MouseButton::Right);
    EXPECT_FALSE(button->HandleMouseButtonEvent(true, MouseButton::Left));
    EXPECT_EQ(Applied(*button), 0);
    EXPECT_TRUE(button->HandleMouseButtonEvent(true, MouseButton::Right));
    EXPECT_EQ(Applied(*button), 0x8000);
    // Releasing another button must not clear the held state, so the bit is still there on the
    // next read.
    EXPECT_FALSE(button->HandleMouseButtonEvent(false, MouseButton::Middle));
    EXPECT_EQ(Applied(*button), 0x8000);
    EXPECT_TRUE(button->HandleMouseButtonEvent(false, MouseButton::Right));
    EXPECT_EQ(Applied(*button), 0);
}

TEST_F(MouseButtonMapping, TwoMappingsOfOneButtonBothTakeAPressAndTheStickIsAllOrNothing) {
    const auto button = Button(MouseButton::Left);
    const auto stick = Stick(MouseButton::Left);
    EXPECT_EQ(stick->GetDirectionValue(), 0.0f);
    EXPECT_TRUE(button->HandleMouseButtonEvent(true, MouseButton::Left));
    EXPECT_TRUE(stick->HandleMouseButtonEvent(true, MouseButton::Left));
    EXPECT_EQ(Applied(*button), 0x8000);
    EXPECT_EQ(stick->GetDirectionValue(), 85.0f);
    stick->HandleMouseButtonEvent(false, MouseButton::Left);
    EXPECT_EQ(stick->GetDirectionValue(), 0.0f);
}

TEST_F(MouseButtonMapping, AHeldButtonCountsAgainWithoutANewPressOnceTheMouseIsFree) {
    const auto button = Button(MouseButton::Backward);
    const auto stick = Stick(MouseButton::Backward);
    button->HandleMouseButtonEvent(true, MouseButton::Backward);
    stick->HandleMouseButtonEvent(true, MouseButton::Backward);
    // No event is sent from here on: the press is remembered while blocked reads give zero.
    mDeck->mMouseBlocked = true;
    EXPECT_EQ(Applied(*button), 0);
    EXPECT_EQ(stick->GetDirectionValue(), 0.0f);
    mDeck->mMouseBlocked = false;
    // Blocking the keyboard at the same time shows that a mouse mapping does not look at that
    // flag.
    mDeck->mKeyboardBlocked = true;
    EXPECT_EQ(Applied(*button), 0x8000);
    EXPECT_EQ(stick->GetDirectionValue(), 85.0f);
}

TEST_F(MouseButtonMapping, LabelsComeFromTheNameTableAndNeverReadPastIt) {
    struct Case {
        std::int32_t button;
        const char* label;
    };
    // Values 0 to 4 are real buttons. 5 is the count entry, which still has a name in the table,
    // so the fallback label starts at 6 and also covers negative values.
    for (const Case& c :
         {Case{0, "MouseLeft"}, Case{1, "MouseMiddle"}, Case{2, "MouseRight"}, Case{3, "MouseBackward"},
          Case{4, "MouseForward"}, Case{5, "MOUSE_BTN_COUNT"}, Case{6, "MOUSE_BTN_UNKNOWN"},
          Case{7, "MOUSE_BTN_UNKNOWN"}, Case{-1, "MOUSE_BTN_UNKNOWN"}, Case{1000000, "MOUSE_BTN_UNKNOWN"}}) {
        SCOPED_TRACE(c.button);
        const auto mapping = Button(static_cast<MouseButton>(c.button));
        EXPECT_EQ(mapping->GetInputLabel(), c.label);
        EXPECT_EQ(mapping->GetDeviceLabel(), "Mouse");
    }
}
