// The free battle selection's own drawing over the widget library: the menu widget's three menus,
// their labels and the R hint, and the registered list's empty look. The widget library's text
// goes to a stand-in that keeps what was printed with the colour set.

#include "../ui_library/UiDrawingFixture.h"

#include "game/fragments/free_battle_select/FreeBattleSelect.h"
#include "game/fragments/widget_library/WidgetLibrary.h"
#include "game/graphics/Messages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

using Print = std::pair<std::string, std::uint8_t>; // text, red of the colour set

struct FakeWidgetText {
    std::uint8_t red = 0;
    std::vector<Print> printed;
};
FakeWidgetText sWidgetText;

const WidgetLibTextCalls kFakeWidgetText{
    [] {},
    [] {},
    [](std::int32_t, std::int32_t) {},
    [](std::int32_t) {},
    [](std::int32_t, std::uint8_t r, std::uint8_t, std::uint8_t, std::uint8_t) { sWidgetText.red = r; },
    [](std::int32_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t) {},
    [](std::int32_t, std::int32_t, std::int32_t, const char* text) { sWidgetText.printed.emplace_back(text, sWidgetText.red); },
};

// Reds telling the looks apart: normal, chosen, disabled.
constexpr std::uint8_t kNormal = 10;
constexpr std::uint8_t kChosen = 20;

WidgetMaterial Material(std::uint8_t red) {
    WidgetMaterial m{};
    m.env[0] = red;
    m.env[3] = 255;
    m.prim[3] = 255;
    m.renderMode = 1;
    m.combiner[0] = -1;
    return m;
}

const WidgetMaterial kNormalMaterial = Material(kNormal);
const WidgetMaterial kChosenMaterial = Material(kChosen);
const WidgetMaterial kDisabledMaterial = Material(30);

WidgetLabel Label(std::uint16_t index) {
    WidgetLabel l{};
    l.group = 20;
    l.index = index;
    l.materials[0] = &kNormalMaterial;
    l.materials[1] = &kChosenMaterial;
    l.materials[2] = &kDisabledMaterial;
    return l;
}

void LoadGroups() {
    UiLib_LoadImageSetWithIcons();
    Message_LoadGroup(20);
}

class FreeBattleDrawing : public UiDrawingTest {
  protected:
    FreeBattleDrawing() {
        WidgetLib_ResetForTests();
        FreeBattle_ResetForTests();
        sWidgetText = FakeWidgetText{};
        WidgetLib_SetTextCallsForTests(&kFakeWidgetText);
        UiLib_SetRect(&gWidgetLibViewports[0], 0, 0, 640, 480);
        Load(LoadGroups);
        end.group = -1;
        // Menu i has one item whose label is message i ("Alpha", "Beta", "Gamma").
        for (int i = 0; i < 3; ++i) {
            itemLabels[i][0] = Label(static_cast<std::uint16_t>(i));
            itemLabels[i][1] = end;
            items[i].labels = itemLabels[i];
            menus[i].items = &items[i];
            menus[i].count = 1;
            menus[i].defaultChoice = 1;
            menus[i].choiceOffset =
                static_cast<std::int32_t>(offsetof(FreeBattleContext, values) + i) - WIDGET_SCREEN_FIELD_BIAS;
            gFreeBattleData.menus[i] = &menus[i];
            menuLabels[i] = Label(3); // "Delta" for each menu's title
        }
        menuLabels[3] = end;
        gFreeBattleData.menuLabels = menuLabels;
        hint = Label(0);
        gFreeBattleData.hintLabel = &hint;
        rulesState.menu = &menus[1];
        rulesState.layout = WidgetLib_LerpStateRect;
        states[0] = {4, {}, &rulesState};
        states[1].id = -1;
        widget.defaultState.layout = WidgetLib_LerpStateRect;
        widget.states = states;
        for (std::uint8_t& v : gFreeBattle.values) v = 1;
    }
    ~FreeBattleDrawing() override {
        gFreeBattleData = FreeBattleData{};
        FreeBattle_ResetForTests();
        WidgetLib_ResetForTests();
    }

    std::vector<Print> DrawMenus(std::uint8_t drawn) {
        sWidgetText.printed.clear();
        gFreeBattle.screen.drawn = drawn;
        const UiRect rect{0, 0, 200, 200};
        FreeBattle_DrawMenus(&widget, &gFreeBattle.screen, &rect);
        return sWidgetText.printed;
    }

    WidgetLabel end{};
    WidgetLabel itemLabels[3][2]{};
    WidgetMenuItem items[3]{};
    WidgetMenu menus[3]{};
    WidgetLabel menuLabels[4]{};
    WidgetLabel hint{};
    WidgetState rulesState{};
    WidgetStateEntry states[2]{};
    Widget widget{};
};

TEST_F(FreeBattleDrawing, TheDisplayedMenuIsTheLiveOneAndItsLabelIsMarked) {
    gFreeBattle.values[2] = 5;
    // State 4 owns the second menu: it alone shows its choice; its label is marked; the R hint follows.
    EXPECT_EQ(DrawMenus(4), (std::vector<Print>{{"Alpha", kNormal},
                                               {"Gamma", kNormal},
                                               {"Beta", kChosen},
                                               {"Delta", kNormal},
                                               {"Delta", kChosen},
                                               {"Delta", kNormal},
                                               {"Alpha", kNormal}}));
    // Rules choice 6 (a registered set) has its own R: no hint.
    gFreeBattle.values[2] = 6;
    EXPECT_EQ(DrawMenus(4).size(), 6u);
    // A state owning none of the three: all plain, nothing marked, no hint.
    gFreeBattle.values[2] = 1;
    EXPECT_EQ(DrawMenus(2), (std::vector<Print>{{"Alpha", kNormal},
                                               {"Beta", kNormal},
                                               {"Gamma", kNormal},
                                               {"Delta", kNormal},
                                               {"Delta", kNormal},
                                               {"Delta", kNormal}}));
}

TEST_F(FreeBattleDrawing, TheRegisteredListShowsItsEmptyLabelOnlyWithoutRuleSets) {
    WidgetLabel empty = Label(2);
    gFreeBattleData.emptyLabel = &empty;
    const UiRect rect{0, 0, 240, 240};
    FreeBattle_DrawRegistered(&widget, &gFreeBattle.screen, &rect);
    EXPECT_EQ(sWidgetText.printed, (std::vector<Print>{{"Gamma", kNormal}}));
    sWidgetText.printed.clear();
    gFreeBattle.registeredCount = 1;
    FreeBattle_DrawRegistered(&widget, &gFreeBattle.screen, &rect);
    EXPECT_TRUE(sWidgetText.printed.empty());
}

} // namespace
} // namespace KorvaneTest
