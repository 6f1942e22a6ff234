// Widget screens over synthetic screens of two or three widgets: the transition machine's phases
// and timing, the fade weights by key, the motion cues, the dirty-list walk, the menus with their
// input and navigation, and the angle and rectangle helpers.

#include "../../GameFixtures.h"
#include "../ui_library/UiLibraryFixture.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Pads.h"
#include "game/fragments/widget_library/WidgetLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr float kPi = 3.14159265f;

// A screen record with its own fields behind the header: a choice byte and a mask.
struct TestScreen {
    WidgetScreen header;
    std::uint8_t choice;
    std::uint8_t unused[3];
    std::uint32_t mask;
};
// The menu code finds a screen's own fields by byte offset. These offsets have
// WIDGET_SCREEN_FIELD_BIAS already taken off, so a plain offsetof would point at the wrong byte.
// Moving a field of TestScreen needs no change here.
constexpr std::int32_t kChoiceOffset =
    static_cast<std::int32_t>(offsetof(TestScreen, choice)) - WIDGET_SCREEN_FIELD_BIAS;
constexpr std::int32_t kMaskOffset =
    static_cast<std::int32_t>(offsetof(TestScreen, mask)) - WIDGET_SCREEN_FIELD_BIAS;

// The callbacks below are lambdas without captures, so they can be stored as plain function
// pointers. They therefore can't reach the fixture, and this pointer leads them to its event log.
// It is null outside a test's lifetime, which NoteEvent accepts by dropping the line.
std::vector<std::string>* sEvents = nullptr;

void NoteEvent(const std::string& line) {
    if (sEvents != nullptr) {
        sEvents->push_back(line);
    }
}

// A widget with a record for state 0 and one for state 1 (the default state stands for 0).
struct TwoStateWidget {
    // The default record is filled first and then copied, so both records share the layout
    // function and differ only in rectangle and key. The states table and its first entry point
    // into this same object. A copied or moved TwoStateWidget would still refer to the original,
    // so tests build it in place and change `second` afterwards if they need more.
    TwoStateWidget(UiRect from, std::int32_t fromKey, UiRect to, std::int32_t toKey) {
        widget.defaultState.layout = WidgetLib_LerpStateRect;
        widget.defaultState.rect = from;
        widget.defaultState.key = fromKey;
        second = widget.defaultState;
        second.rect = to;
        second.key = toKey;
        entries[0] = {1, {}, &second};
        // State -1 with a null record ends the table.
        entries[1] = {-1, {}, nullptr};
        widget.states = entries;
    }
    Widget widget{};
    WidgetState second{};
    WidgetStateEntry entries[2]{};
};

// Shared ground for the screen tests: one screen record, its widget table, an event log and a
// display list. A test builds its widgets, passes them to Init, sets `requested` and then calls
// WidgetLib_UpdateFade once per frame. The library works on global state, so it is reset both
// before and after each test.
class WidgetScreens : public UiLibraryTest {
  protected:
    WidgetScreens() {
        WidgetLib_ResetForTests();
        sEvents = &mEvents;
        // With margins of 10 on a 640 x 480 viewport, the area that counts as inside runs from 10
        // to 630 across and from 10 to 470 down. The cue test depends on these numbers.
        UiLib_SetRect(&gWidgetLibViewports[0], 0, 0, 640, 480);
        UiLib_SetRect(&gWidgetLibMargins, 10, 10, 10, 10);
        gDlCursor = mList.data();
    }
    ~WidgetScreens() override {
        WidgetLib_ResetForTests();
        Pad_ResetForTests();
        // The log is a member of the fixture and goes away with it, so the global pointer must not
        // outlive it.
        sEvents = nullptr;
        gDlCursor = nullptr;
    }

    // The library takes the widgets as a null-terminated array, hence the extra entry. The array
    // is kept in a member because the screen goes on using it after this call, and the widgets
    // themselves must stay alive in the test. Tests that loop over cases reuse mScreen and rely on
    // this call to bring it back to state 0 at rest.
    void Init(std::vector<Widget*> widgets, UiDirtyRectList* dirty = nullptr) {
        mWidgets = std::move(widgets);
        mWidgets.push_back(nullptr);
        WidgetLib_InitScreen(&mScreen.header, 0, 2, mWidgets.data(), dirty);
    }
    // The runs of phases seen after each update from the one after the request until at rest.
    std::vector<std::pair<int, int>> PhaseRuns() {
        mScreen.header.requested = 1;
        // This update only takes up the request and leaves the phase at rest. Inside the loop it
        // would end the count at once.
        WidgetLib_UpdateFade(&mScreen.header);
        std::vector<std::pair<int, int>> runs;
        for (int update = 0; update < 100; ++update) {
            WidgetLib_UpdateFade(&mScreen.header);
            const int phase = mScreen.header.phase;
            if (phase == WIDGET_PHASE_REST) {
                break;
            }
            // A change of phase opens a new run, so a phase that came up twice would show as two
            // entries instead of one longer one.
            if (runs.empty() || runs.back().first != phase) {
                runs.emplace_back(phase, 0);
            }
            ++runs.back().second;
        }
        EXPECT_EQ(mScreen.header.shown, 1);
        return runs;
    }

    TestScreen mScreen{};
    std::vector<Widget*> mWidgets;
    std::vector<std::string> mEvents;
    std::vector<DisplayCommand> mList = std::vector<DisplayCommand>(256);
};

// Both rectangles lie wholly inside the margins and have the same size, so going from one to the
// other is a pure slide.
constexpr UiRect kLeft{100, 100, 200, 100};
constexpr UiRect kRight{300, 100, 200, 100};

TEST_F(WidgetScreens, EachPhaseLastsAsLongAsItHasSomethingToDo) {
    struct Case {
        const char* name;
        UiRect to;
        std::int32_t toKey;
        std::vector<std::pair<int, int>> runs;
    };
    // Each run is a phase and its number of updates. A differing key stretches phases 1 and 4, the
    // two fades, while a differing rectangle stretches phases 2 and 3, the two halves of the
    // slide.
    const Case cases[] = {
        // One update enters the fade-out, then each phase ends at once: at rest five updates on.
        {"nothing changes", kLeft, 3, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        // Twelve additions of 1/12 stay below 1 in single precision.
        {"looks only", kLeft, 4, {{1, 13}, {2, 1}, {3, 1}, {4, 13}}},
        {"moves only", kRight, 3, {{1, 1}, {2, 16}, {3, 16}, {4, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoStateWidget a(kLeft, 3, c.to, c.toKey);
        // The second widget never changes. It shows that a phase lasts as long as a single widget
        // still needs it.
        TwoStateWidget b(kLeft, 3, kLeft, 3);
        Init({&a.widget, &b.widget});
        EXPECT_EQ(PhaseRuns(), c.runs);
    }
}

TEST_F(WidgetScreens, TheSlideEasesAndSwitchesRecordsHalfway) {
    TwoStateWidget a(kLeft, 3, kRight, 3);
    Init({&a.widget});
    mScreen.header.requested = 1;
    std::vector<std::pair<float, int>> seen;
    // The request takes one update, the fade-out one, the slide 32 and the last phase one. The
    // screen is at rest from update 36, so 40 updates also cover the return of `move` to 0.
    for (int update = 0; update < 40; ++update) {
        WidgetLib_UpdateFade(&mScreen.header);
        seen.emplace_back(mScreen.header.move, mScreen.header.drawn);
    }
    // Updates 3..18 are the first half, 19..34 the second.
    EXPECT_FLOAT_EQ(seen[2].first, 0.0f);
    EXPECT_EQ(seen[2].second, 0);
    // Index 10 is update 11, eight steps into a slide of 32, so a quarter of the way. The sine is
    // taken at -pi/4, which gives about 0.146 where a linear slide would give 0.25.
    EXPECT_NEAR(seen[10].first, 0.5f + 0.5f * std::sin(kPi * 0.25f - kPi / 2.0f), 1e-5f);
    EXPECT_EQ(seen[17].second, 0);
    EXPECT_FLOAT_EQ(seen[18].first, 0.5f);
    // The drawn state changes on the first update of the second half, exactly where the eased
    // value reaches 0.5.
    EXPECT_EQ(seen[18].second, 1);
    EXPECT_FLOAT_EQ(seen[39].first, 0.0f) << "at rest";
    EXPECT_EQ(seen[39].second, 1);
}

TEST_F(WidgetScreens, KeysDecideWhetherAWidgetFades) {
    struct Case {
        std::int32_t shown;
        std::int32_t target;
        bool fades;
    };
    // Equal keys look alike and don't fade, and different keys do. Key -1 fades even against
    // itself, and -2 on either side prevents the fade.
    const Case cases[] = {{3, 3, false},  {3, 4, true},   {-1, -1, true},
                          {-2, 5, false}, {5, -2, false}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shown) + "/" + std::to_string(c.target));
        TwoStateWidget a(kLeft, c.shown, kLeft, c.target);
        Init({&a.widget});
        mScreen.header.requested = 1;
        // One update takes the request, and the other five fall within the 13 of a fade-out, so a
        // fading widget is still partly visible. Without a fade the screen is already back at
        // rest.
        for (int update = 0; update < 6; ++update) {
            WidgetLib_UpdateFade(&mScreen.header);
        }
        // Starts outside the range of weights, so a call that left it unwritten would fail the
        // comparison.
        float weight = -1.0f;
        EXPECT_EQ(WidgetLib_GetTransition(&a.widget, &mScreen.header, &weight), c.target);
        EXPECT_EQ(mScreen.header.restyling, c.fades ? 1u : 0u);
        EXPECT_FLOAT_EQ(weight, c.fades ? mScreen.header.alpha : 1.0f);
        if (c.fades) {
            EXPECT_LT(weight, 1.0f) << "fading out";
        }
    }
}

TEST_F(WidgetScreens, ARequestRunsTheEnterCallbacksInWidgetOrder) {
    TwoStateWidget a(kLeft, 3, kLeft, 3);
    TwoStateWidget b(kLeft, 3, kLeft, 3);
    // The callbacks belong to the record being entered, and `target` already holds the new state
    // when they run.
    a.second.enter = [](Widget*, WidgetScreen* s) { NoteEvent("a enters " + std::to_string(s->target)); };
    b.second.enter = [](Widget*, WidgetScreen* s) { NoteEvent("b enters " + std::to_string(s->target)); };
    a.widget.init = [](Widget*, WidgetScreen*) { NoteEvent("a init"); };
    Init({&a.widget, &b.widget});
    // `init` runs within Init, before there is a request. Widget b has none, and that is accepted.
    EXPECT_EQ(mEvents, std::vector<std::string>{"a init"});
    mScreen.header.requested = 1;
    EXPECT_EQ(WidgetLib_UpdateFade(&mScreen.header), 1);
    EXPECT_EQ(mScreen.header.previous, 0);
    EXPECT_EQ(mScreen.header.phase, WIDGET_PHASE_REST) << "the transition starts with the next update";
    EXPECT_EQ(mEvents, (std::vector<std::string>{"a init", "a enters 1", "b enters 1"}));
}

TEST_F(WidgetScreens, WindowsThatEnterLeaveOrResizeSoundTheirCues) {
    struct Case {
        const char* name;
        UiRect from;
        UiRect to;
        std::vector<std::int32_t> cues;
    };
    // A window that comes into the area or leaves it has a cue for its side. A change of size has
    // one only when both rectangles are inside. In the last case the left edges at 0 and 5 fall
    // short of 10, so even the growth from 200 to 400 stays silent.
    const Case cases[] = {
        {"enters from the left", {-300, 100, 200, 100}, kLeft, {165}},
        {"enters from the right", {700, 100, 200, 100}, kLeft, {166}},
        {"enters from below", {100, 500, 200, 100}, kLeft, {169}},
        {"leaves to the right", kLeft, {700, 100, 200, 100}, {168}},
        {"leaves to the left", kLeft, {-300, 100, 200, 100}, {167}},
        {"grows", kLeft, {100, 100, 300, 100}, {172}},
        {"shrinks", {100, 100, 300, 100}, kLeft, {171}},
        {"slides inside the area", kLeft, kRight, {}},
        // The margins keep a window at the screen's edge out of the area.
        {"from the edge", {0, 100, 200, 100}, {5, 100, 400, 100}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoStateWidget a(c.from, 3, c.to, 3);
        Init({&a.widget});
        // Empties the record of cues, so that only those of the request are compared.
        TakeCues();
        mScreen.header.requested = 1;
        // The cue sounds on the update that takes the request, before the window has moved.
        WidgetLib_UpdateFade(&mScreen.header);
        EXPECT_EQ(TakeCues(), c.cues);
        EXPECT_EQ(mScreen.header.moving, 1u);
    }
}

TEST_F(WidgetScreens, TheDrawWalkSkipsWhatIsHiddenEmptyOrClean) {
    TwoStateWidget shown(kLeft, 3, kLeft, 3);
    // Starts at x 700, beyond the viewport's width of 640.
    TwoStateWidget outside({700, 0, 10, 10}, 3, {700, 0, 10, 10}, 3);
    TwoStateWidget emptyBox({10, 10, 0, 40}, 3, {10, 10, 0, 40}, 3);
    const WidgetBox box{};
    for (TwoStateWidget* w : {&shown, &outside, &emptyBox}) {
        // The callback is shared, so each event names its widget by the x of its default
        // rectangle: 100, 700 or 10.
        w->widget.defaultState.draw = [](Widget* widget, WidgetScreen*, const UiRect* rect) {
            NoteEvent(std::to_string(widget->defaultState.rect.x) + " drawn at " + std::to_string(rect->x));
        };
    }
    emptyBox.widget.defaultState.box = &box;
    TestArena arena{16 * 1024};
    UiDirtyRectList* dirty = UiLib_CreateDirtyRects(arena.Get(), 1, 8);
    ASSERT_NE(dirty, nullptr);
    Init({&shown.widget, &outside.widget, &emptyBox.widget}, dirty);
    std::vector<std::size_t> drawnPerFrame;
    for (int frame = 0; frame < 8; ++frame) {
        mEvents.clear();
        WidgetLib_UpdateFade(&mScreen.header);
        WidgetLib_UpdateScreen(&mScreen.header);
        drawnPerFrame.push_back(mEvents.size());

        if (frame == 0) {
            EXPECT_EQ(mEvents, std::vector<std::string>{"100 drawn at 100"});
        }
    }
    // The still widget until both framebuffers hold it for good; then it is clean.
    EXPECT_EQ(drawnPerFrame, (std::vector<std::size_t>{1, 1, 1, 1, 1, 0, 0, 0}));
}

// Four items in a 2 x 2 grid: 1 2 / 3 4, each 80 x 40.
class WidgetMenus : public WidgetScreens {
  protected:
    WidgetMenus() {
        // One row per item, with links in the order up, down, left, right. Items are numbered from
        // 1, and 0 means no link. Item 1 thus leads down to 3 and right to 2.
        const std::uint8_t links[4][4] = {{0, 3, 0, 2}, {0, 4, 1, 0}, {1, 0, 0, 4}, {2, 0, 3, 0}};
        for (int i = 0; i < 4; ++i) {
            for (int d = 0; d < 4; ++d) {
                mItems[i].links[d] = links[i][d];
            }
            mItems[i].x = static_cast<std::int16_t>(100 * (i % 2));
            mItems[i].y = static_cast<std::int16_t>(50 * (i / 2));
            mItems[i].width = 80;
            mItems[i].height = 40;
        }
        mMenu.items = mItems;
        mMenu.count = 4;
        mMenu.defaultChoice = 2;
        mMenu.choiceOffset = kChoiceOffset;
        mMenu.maskOffset = kMaskOffset;
        mMenu.callback = [](WidgetScreen*, std::int32_t value) {
            NoteEvent("callback " + std::to_string(value));
        };
        // Angles follow the same order of directions. Since y grows downwards, up is -pi/2.
        gWidgetLibDirectionAngles[0] = -kPi / 2.0f;
        gWidgetLibDirectionAngles[1] = kPi / 2.0f;
        gWidgetLibDirectionAngles[2] = kPi;
        gWidgetLibDirectionAngles[3] = 0.0f;
        gWidgetLibTieTolerance = 0.05f;
        gWidgetLibAcceptAngle = 1.2f;
        gWidgetLibHalfTurn = kPi;
        gWidgetLibFullTurn = 2.0f * kPi;
    }
    std::int32_t Press(std::uint16_t buttons) {
        mScreen.header.repeated = buttons;
        return WidgetLib_HandleMenuInput(&mMenu, &mScreen.header);
    }

    WidgetMenuItem mItems[4]{};
    WidgetMenu mMenu{};
};

TEST_F(WidgetMenus, InputConfirmsCancelsAndMoves) {
    struct Case {
        const char* name;
        std::uint8_t choice;
        std::uint32_t mask;
        std::uint16_t buttons;
        std::int32_t result;
        std::uint8_t choiceAfter;
        std::vector<std::string> events;
        std::vector<std::int32_t> cues;
    };
    // Bit n - 1 of the mask disables item n, so 0x4 disables item 3. The result is the choice on
    // confirm, -1 on cancel and 0 otherwise. A refused confirm still returns the choice, so only
    // the missing callback and cue 5 tell it apart.
    const Case cases[] = {
        {"a choice of 0 becomes the default first", 0, 0, 0x8000, 2, 2, {"callback 2"}, {}},
        {"a choice above the count too", 9, 0, 0, 0, 2, {}, {}},
        {"confirm", 3, 0, 0x8000, 3, 3, {"callback 3"}, {}},
        {"confirm wins over cancel", 3, 0, 0xC000, 3, 3, {"callback 3"}, {}},
        {"a disabled confirm is refused", 3, 0x4, 0x8000, 3, 3, {}, {5}},
        {"cancel", 3, 0, 0x4000, -1, 3, {"callback -1"}, {}},
        {"up with right moves up", 3, 0, 0x0900, 0, 1, {}, {1}},
        {"right", 1, 0, 0x0100, 0, 2, {}, {1}},
        {"no link, no move", 1, 0, 0x0800, 0, 1, {}, {}},
        {"without skipping a disabled item is reached", 1, 0x2, 0x0100, 0, 2, {}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mEvents.clear();
        TakeCues();
        mScreen.choice = c.choice;
        mScreen.mask = c.mask;
        EXPECT_EQ(Press(c.buttons), c.result);
        EXPECT_EQ(mScreen.choice, c.choiceAfter);
        EXPECT_EQ(mEvents, c.events);
        EXPECT_EQ(TakeCues(), c.cues);
    }
}

TEST_F(WidgetMenus, ConfirmWithoutACallbackReturnsTheChoiceAndNothingWhileMoving) {
    mMenu.callback = nullptr;
    mScreen.choice = 3;
    mScreen.mask = 0x4;
    EXPECT_EQ(Press(0x8000), 3);
    EXPECT_TRUE(TakeCues().empty()) << "no refusal without a callback";
    mScreen.header.phase = WIDGET_PHASE_SLIDE_FIRST;
    // At rest, up would lead from 3 to 1. During a transition the press is ignored.
    EXPECT_EQ(Press(0x0800), 0);
    EXPECT_EQ(mScreen.choice, 3);
    WidgetMenu bare{};
    bare.callback = mMenu.callback;
    mScreen.header.phase = WIDGET_PHASE_REST;
    // Press works on mMenu, so the buttons for the bare menu are set by hand.
    mScreen.header.repeated = 0x4000;
    EXPECT_EQ(WidgetLib_HandleMenuInput(&bare, &mScreen.header), -1) << "a menu without items";
}

TEST_F(WidgetMenus, SkippingWalksPastDisabledItemsOrSearchesByDirection) {
    mMenu.flags = WIDGET_MENU_SKIP_DISABLED;
    // Gives item 2 a link to the right, so that a walk from 1 has somewhere to go when 2 is
    // disabled.
    mItems[1].links[3] = 3;
    struct Case {
        const char* name;
        std::int32_t from;
        std::int32_t direction;
        std::uint32_t mask;
        std::int32_t to;
    };
    // When the links run out, the search compares angles. From 3, item 2 lies 100 right and 50 up,
    // at about -0.46, which is 1.11 away from straight up and within the accepted 1.2. Item 4 is
    // level with 3 and 1.57 away, so it is no candidate. If nothing fits, the choice stays where
    // it was.
    const Case cases[] = {
        {"past a disabled item", 1, 3, 0x2, 3},
        // 3 -> 1 disabled with no further link: the search finds 2, up and to the right.
        {"the walk ends on a disabled item", 3, 0, 0x1, 2},
        {"every other item disabled", 3, 0, 0xB, 3},
        {"a search by direction", 1, 1, 0x4, 4},
        {"enabled link", 1, 1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WidgetLib_NavigateMenu(&mMenu, c.from, c.direction, c.mask), c.to);
    }
    // A choice on a disabled item returns to the default before the move.
    mScreen.choice = 1;
    mScreen.mask = 0x1;
    // No button is pressed, so the change of choice comes from the correction alone. Menus without
    // the skip flag leave a disabled choice in place, as the input test shows.
    EXPECT_EQ(Press(0), 0);
    EXPECT_EQ(mScreen.choice, 2);
}

TEST_F(WidgetMenus, MenusStartAtTheirDefaultAndResetOnEnteringWhenAsked) {
    TwoStateWidget a(kLeft, 3, kLeft, 3);
    WidgetMenu second = mMenu;
    second.defaultChoice = 4;
    second.flags = WIDGET_MENU_RESET_ON_ENTER;
    a.second.menu = &second;
    a.widget.defaultState.menu = &mMenu;
    Init({&a.widget});
    // Both menus write the same choice byte. State 1's menu comes after the default one, so its 4
    // replaces the 2.
    EXPECT_EQ(mScreen.choice, 4) << "each state's menu in turn";
    mScreen.choice = 1;
    mScreen.header.requested = 1;
    WidgetLib_ResetStateMenu(&a.widget, &mScreen.header);
    EXPECT_EQ(mScreen.choice, 4);
    mScreen.choice = 1;
    // State 0's menu lacks the reset flag, so the choice of 1 survives.
    mScreen.header.requested = 0;
    WidgetLib_ResetStateMenu(&a.widget, &mScreen.header);
    EXPECT_EQ(mScreen.choice, 1);
}

TEST_F(WidgetMenus, AStateWithKeyMinusTwoTakesNoInput) {
    TwoStateWidget a(kLeft, WIDGET_KEY_ALWAYS_ALIKE, kLeft, 3);
    a.widget.defaultState.menu = &mMenu;
    Init({&a.widget});
    // Set after Init, which would otherwise put the menu's default of 2 back.
    mScreen.choice = 1;
    mScreen.header.repeated = 0x8000;
    EXPECT_EQ(WidgetLib_RunStateCallback(&a.widget, &mScreen.header), 0);
    EXPECT_TRUE(mEvents.empty());
    a.widget.defaultState.key = 3;
    EXPECT_EQ(WidgetLib_RunStateCallback(&a.widget, &mScreen.header), 1);
    EXPECT_EQ(mEvents, std::vector<std::string>{"callback 1"});
}

TEST_F(WidgetScreens, AnglesPointsAndRectangles) {
    // The pairs cover the four quadrants, both axes and slopes on either side of the diagonal.
    for (const auto& [y, x] : std::vector<std::pair<float, float>>{
             {0, 1}, {1, 1}, {1, 0}, {3, -4}, {-1, -1}, {-5, 0.5f}, {0, -2}, {0.001f, 1000}}) {
        EXPECT_NEAR(WidgetLib_Atan2(y, x), std::atan2(y, x), 2e-6f) << y << ", " << x;
    }
    EXPECT_EQ(WidgetLib_Atan2(0, 0), 0.0f);
    UiPoint p{10, 0};
    UiPoint r{};
    WidgetLib_RotatePoint(&r, &p, kPi / 2.0f);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 10);
    // The logarithm is rounded down: 100 lies between 64 and 128 and gives 6. Zero has no
    // logarithm and gives 0.
    for (const auto& [n, log] : std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {16, 4}, {100, 6}, {0, 0}}) {
        EXPECT_EQ(WidgetLib_Log2(n), log) << n;
    }
    UiRect out{};
    const UiRect a{0, 0, 10, 10};
    const UiRect b{-10, 5, 30, 10};
    // x comes to -5.5, which rounding down would turn into -6. The width is 10 + 20 * 0.55 = 21.
    WidgetLib_LerpRect(&out, &a, &b, 0.55f);
    EXPECT_EQ(out.x, -5) << "truncated toward zero";
    EXPECT_EQ(out.width, 21);
    const UiRect margins{4, 4, 8, 8};
    WidgetLib_InsetRect(&out, &a, &margins);
    EXPECT_EQ(out.width, 0) << "negative sizes as 0";
    WidgetLib_IntersectRect(&out, &a, &b);
    EXPECT_TRUE(out.x == 0 && out.y == 5 && out.width == 10 && out.height == 5);
    UiPoint centre{};
    // The size is halved before it is added, and the half is cut towards zero: -3 + (-1) = -4
    // across and -3 + 2 = -1 down.
    const UiRect odd{-3, -3, -3, 5};
    WidgetLib_GetRectCentre(&centre, &odd);
    EXPECT_TRUE(centre.x == -4 && centre.y == -1);
}

TEST_F(WidgetScreens, ThePulseCyclesOncePerSixtyFrames) {
    std::vector<float> pulses;
    for (int frame = 0; frame < 60; ++frame) {
        WidgetLib_UpdatePulse();
        pulses.push_back(WidgetLib_GetPulse());
    }
    // The first update already counts as step 1, so index 14 is step 15 of 60, the top of the
    // sine. Index 44 is step 45, the bottom.
    EXPECT_NEAR(pulses[14], 1.0f, 1e-4f) << "a quarter turn";
    EXPECT_NEAR(pulses[44], 0.0f, 1e-4f);
    EXPECT_NEAR(pulses[59], 0.5f, 1e-4f);
    // The 60 updates so far make a full turn, so the expected angle starts again from 0. One
    // update now advances two steps instead of one.
    SetFrame(2, 60);
    WidgetLib_UpdatePulse();
    EXPECT_NEAR(WidgetLib_GetPulse(), 0.5f + 0.5f * std::sin(2.0f * kPi * 2.0f / 60.0f), 1e-4f);
}

} // namespace
} // namespace KorvaneTest
