// The front end's mode menu, player entry and computer level menu over the front end's state block
// with its pointer, panel positions of the test's own and the library's angle factors of degrees,
// the controllers written frame by frame: the mode menu's cursor over the grid, A over B, the
// pointer not ready, the demo kind on entry and MG_kind written only when the fly-off ends; the
// player entry's toggles on several controllers in one frame, the pair rule of MG_kind 3, the go
// panel with nobody joined and B; the level menu's cursor with and without the strongest level,
// its confirmation and back; the panels' pictures and draw hooks.

#include "FrontEndScreenFixture.h"

#include "game/fragments/minigame_front_end/MgMenuScreens.h"
#include "game/fragments/minigame_front_end/MgSelect.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneGraph.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

class MgMenuScreensTest : public MgFrontEndScreenTest {
  protected:
    MgModeMenu& Menu() { return gMgSelectState.modeMenu; }
    MgPlayerEntry& Entry() { return gMgSelectState.playerEntry; }
    MgLevelMenu& Levels() { return gMgSelectState.levelMenu; }
    std::int32_t MenuFrame(Pads p = {}) {
        return Frame([this] { return MgModeMenu_Update(&Menu()); }, p);
    }
    std::int32_t EntryFrame(Pads p = {}) {
        return Frame([this] { return MgPlayerEntry_Update(&Entry()); }, p);
    }
    std::int32_t LevelFrame(Pads p = {}) {
        return Frame([this] { return MgLevelMenu_Update(&Levels()); }, p);
    }
    void EnterMenu() {
        MgModeMenu_Init(&Menu(), mSession.get());
        MgModeMenu_Enter(&Menu());
        Settle([this] { return MgModeMenu_Update(&Menu()); }, Menu().state);
        TakeEffects();
    }
    void EnterEntry(std::uint8_t kind, std::uint8_t humans) {
        mSession->kind = kind;
        mSession->humans = humans;
        MgPlayerEntry_Init(&Entry(), mSession.get());
        MgPlayerEntry_Enter(&Entry());
        Settle([this] { return MgPlayerEntry_Update(&Entry()); }, Entry().state);
        TakeEffects();
    }
    void EnterLevels(bool unlocked, std::uint8_t level) {
        mSession->level = level;
        MgLevelMenu_Init(&Levels(), mSession.get());
        Levels().settings[0] = unlocked ? MG_LEVEL_TOP_UNLOCKED : 0;
        MgLevelMenu_Enter(&Levels());
        Settle([this] { return MgLevelMenu_Update(&Levels()); }, Levels().state);
        TakeEffects();
    }
    // The panel object the pointer aims at: its extra record.
    static const void* PointedRecord() { return gMgPointer->target != nullptr ? gMgPointer->target->extra : nullptr; }
};

// ---- The mode menu ------------------------------------------------------------------------------

// The cursor is row + 2 x column with each wrapping in 0..1; several directions in one frame add
// up; every press of the d-pad plays the cursor sound and the pointer goes to the cursor's panel.
TEST_F(MgMenuScreensTest, TheModeMenusCursorMovesOverTheGridAndWraps) {
    struct Case {
        std::uint8_t kind;
        std::vector<std::uint16_t> presses;
        std::int32_t cursor;
    };
    const Case cases[] = {
        {0, {kRight}, 2}, {0, {kDown}, 1},         {0, {kUp}, 1},          {0, {kLeft}, 2},
        {0, {kDown | kRight}, 3}, {3, {kUp | kDown}, 3}, {1, {kRight, kRight}, 1}, {2, {kDown, kLeft}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " then " << c.presses.size() << " presses");
        mSession->kind = c.kind;
        EnterMenu();
        for (std::uint16_t press : c.presses) {
            EXPECT_EQ(MenuFrame({press}), MG_MODE_MENU_BUSY);
            EXPECT_EQ(TakeEffects(), std::vector<std::int32_t>{kCursorSound});
            Settle([this] { return MgModeMenu_Update(&Menu()); }, Menu().state);
        }
        EXPECT_EQ(Menu().cursor, c.cursor);
        EXPECT_EQ(Menu().row + 2 * Menu().column, c.cursor);
        EXPECT_EQ(PointedRecord(), &Menu().panels[c.cursor]);
        ExpectGuide(gMgModeMenuGuide[c.cursor]);
    }
}

// A and B in one frame: A sends the panels off and B is not honoured, as the pointer has started to
// leave. MG_kind stays as it was until the frame in which the last panel stops, which returns the
// choice.
TEST_F(MgMenuScreensTest, AWinsOverBAndTheChoiceIsWrittenWhenTheFlyOffEnds) {
    mSession->kind = 0;
    EnterMenu();
    MenuFrame({kRight});
    Settle([this] { return MgModeMenu_Update(&Menu()); }, Menu().state);
    TakeEffects();
    EXPECT_EQ(MenuFrame({kA | kB}), MG_MODE_MENU_BUSY);
    EXPECT_EQ(Menu().state, MG_SCREEN_CONFIRMED);
    EXPECT_EQ(TakeEffects(), std::vector<std::int32_t>{kConfirmSound});
    EXPECT_TRUE(Cues().empty());
    EXPECT_NE(gMgPointer->flags & MG_POINTER_LEAVING, 0u);
    MenuFrame();
    ExpectGuide(MgGuideTriple{gMgModeMenuGuide[2].speaker, -1, -1});
    for (int f = 0; f < 60 && MgModeMenu_IsIdle(&Menu()) == 0; ++f) {
        ASSERT_EQ(MenuFrame({kB}), MG_MODE_MENU_BUSY) << f;
        ASSERT_EQ(mSession->kind, 0) << f;
    }
    EXPECT_EQ(MenuFrame(), MG_MODE_MENU_QUIZ_A);
    EXPECT_EQ(mSession->kind, 2);
    EXPECT_TRUE(Cues().empty());
    // The chosen panel came forward and turned edge-on.
    const MgObj* chosen = nullptr;
    for (MgObj* obj = Menu().pool.head; obj != nullptr; obj = obj->next) {
        chosen = obj->extra == &Menu().panels[2] ? obj : chosen;
    }
    ASSERT_NE(chosen, nullptr);
    EXPECT_FLOAT_EQ(chosen->node.position.y, 20.0f);
    EXPECT_EQ(chosen->node.rotation.y, 16384);
}

// While the pointer glides to the new panel the d-pad is ignored and B finds it moving, but A
// confirms; B alone with the pointer still answers back and plays cue 3.
TEST_F(MgMenuScreensTest, TheModeMenuTakesTheDpadOnlyWhenThePointerIsReady) {
    mSession->kind = 0;
    EnterMenu();
    MenuFrame({kRight});
    ASSERT_EQ(MgPointer_IsReady(), 0);
    TakeEffects();
    EXPECT_EQ(MenuFrame({kDown}), MG_MODE_MENU_BUSY);
    EXPECT_EQ(MenuFrame({kB}), MG_MODE_MENU_BUSY);
    EXPECT_EQ(Menu().cursor, 2);
    EXPECT_TRUE(TakeEffects().empty());
    EXPECT_TRUE(Cues().empty());
    MenuFrame({kA});
    EXPECT_EQ(Menu().state, MG_SCREEN_CONFIRMED);

    EnterMenu();
    EXPECT_EQ(MenuFrame({kB}), MG_MODE_MENU_BACK);
    EXPECT_EQ(Cues(), std::vector<std::int32_t>{3});
    EXPECT_EQ(Menu().state, MG_SCREEN_CHOOSING);
}

// The demo's MG_kind 4 leaves the cursor where it was; 0..3 set it.
TEST_F(MgMenuScreensTest, EnteringWithTheDemoKindKeepsTheCursor) {
    mSession->kind = 3;
    MgModeMenu_Init(&Menu(), mSession.get());
    mSession->kind = MG_KIND_DEMO;
    MgModeMenu_Enter(&Menu());
    EXPECT_EQ(Menu().cursor, 3);
    EXPECT_EQ(Menu().row, 1);
    EXPECT_EQ(Menu().column, 1);
}

// Each panel's picture frame comes from its table by its highlight counter: A by (counter / 4) mod
// 4, B and D by (counter mod 24) / 3, C by (counter mod 18) / 3.
TEST_F(MgMenuScreensTest, ThePanelPicturesFollowTheirFrameTables) {
    gMgModeMenuFrames = MgModeMenuFrames{{3, 2, 1, 0}, {7, 6, 5, 4, 3, 2, 1, 0}, {5, 4, 3, 2, 1, 0},
                                         {1, 3, 5, 7, 0, 2, 4, 6}};
    std::vector<SyntheticImage> images;
    for (std::uint8_t i = 0; i < 8; ++i) {
        images.push_back(MakeImage(4, 4, 0, 2, static_cast<std::uint8_t>(i + 1)));
    }
    for (std::uint32_t group : {420u, 421u, 422u, 423u}) {
        ASSERT_TRUE(InstallImageGroup(group, images));
    }
    MgModeMenu_LoadImages();
    struct Case {
        std::int32_t panel, counter, group, entry;
    };
    const Case cases[] = {
        {0, 0, 422, 3}, {0, 7, 422, 2}, {0, 17, 422, 3}, {1, 2, 423, 7}, {1, 23, 423, 0}, {1, 24, 423, 7},
        {2, 3, 420, 4}, {2, 17, 420, 0}, {2, 18, 420, 5}, {3, 9, 421, 7}, {3, 47, 421, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MgModeMenu_PanelPicture(c.panel, c.counter), Image_Get(c.group, c.entry))
            << c.panel << " at " << c.counter;
    }
    EXPECT_EQ(MgModeMenu_PanelPicture(4, 0), nullptr);
}

// The mode menu draws each panel's label and picture into the panel's own image; the panel model's
// hook textures it with that image at the panel's brightness.
TEST_F(MgMenuScreensTest, EachPanelIsDrawnIntoItsImageAndShownByItsHook) {
    ASSERT_TRUE(InstallImageGroup(MG_MENU_LABEL_GROUP, std::vector<SyntheticImage>(9, MakeImage(8, 4, 0, 2))));
    mSession->kind = 1;
    EnterMenu();
    Mark();
    MgModeMenu_Draw(&Menu());
    const std::vector<DisplayCommand> colourImages = OpsOf(Written(), 0xFF);
    ASSERT_EQ(colourImages.size(), 4u);
    for (int i = 0; i < MG_MODE_PANELS; ++i) {
        EXPECT_EQ(colourImages[i].w1, reinterpret_cast<std::uintptr_t>(Menu().panels[i].image->pixels)) << i;
    }
    EXPECT_EQ(OpsOf(Written(), 0xFD).size(), 4u) << "a label each";

    for (MgObj* obj = Menu().pool.head; obj != nullptr; obj = obj->next) {
        gSceneDraw.object = &obj->node;
        const auto* panel = static_cast<const MgModePanel*>(obj->extra);
        Mark();
        EXPECT_EQ(MgModeMenu_DrawPanel(2, nullptr), 0);
        EXPECT_TRUE(Written().empty());
        MgModeMenu_DrawPanel(5, nullptr);
        const std::vector<DisplayCommand> env = OpsOf(Written(), 0xFB);
        const std::vector<DisplayCommand> segment = OpsOf(Written(), 0xDB);
        ASSERT_EQ(env.size(), 1u);
        ASSERT_EQ(segment.size(), 1u);
        EXPECT_EQ(env[0].w1, panel->index == 1 ? 0xFFFFFFFFu : 0xC8C8C8FFu) << "settled brightness";
        EXPECT_EQ(segment[0].w1, reinterpret_cast<std::uintptr_t>(panel->image->pixels));
    }
    gSceneDraw.object = nullptr;
}

// ---- The player entry ----------------------------------------------------------------------------

// On the players panel every controller's own A toggles its player, several in one frame, each with
// the confirmation sound; the cursor does not move in a frame with A. The guide speaks of the
// cursor's panel, or of nobody having joined.
TEST_F(MgMenuScreensTest, EveryControllersAToggolesItsPlayer) {
    EnterEntry(0, 0x1);
    ExpectGuide(gMgPlayerEntryGuide[0]);
    EXPECT_EQ(EntryFrame({kA | kDown, 0, kA, 0}), MG_PLAYER_ENTRY_BUSY);
    EXPECT_EQ(mSession->humans, 0x4);
    EXPECT_EQ(TakeEffects(), (std::vector<std::int32_t>{kConfirmSound, kConfirmSound}));
    EXPECT_EQ(Entry().cursor, 0);
    EntryFrame({0, kA, 0, kA});
    EXPECT_EQ(mSession->humans, 0xE);
    EntryFrame({0, kA, kA, kA});
    EXPECT_EQ(mSession->humans, 0);
    ExpectGuide(gMgPlayerEntryGuideNobody);
}

// With MG_kind 3 the cursor is held on the players panel until player 1 and one more have joined;
// the go panel faces away until then, turns to face the players over 15 frames at that moment, and
// the cursor moves once it has turned.
TEST_F(MgMenuScreensTest, KindThreeHoldsTheCursorUntilThePairHasJoined) {
    EnterEntry(3, 0);
    const MgTween& go = Entry().panels[1].tween;
    const auto turn = [this, &go] {
        for (int f = 0; f < 30 && MgPlayerEntry_IsGoPanelIdle(&Entry()) == 0; ++f) {
            EntryFrame();
        }
        return go.rotTo.x;
    };
    EXPECT_FLOAT_EQ(turn(), 180.0f) << "facing away";
    for (const Pads& join : {Pads{kDown, kA, 0, 0}, Pads{0, kA, 0, 0}, Pads{0, 0, kA, kA}}) {
        EntryFrame(join);
        turn();
        TakeEffects();
        EntryFrame({kDown});
        EXPECT_EQ(Entry().cursor, 0) << int(mSession->humans);
        EXPECT_EQ(CursorSounds(), 0);
    }
    ASSERT_EQ(mSession->humans, 0xC);
    EntryFrame({kA});
    ASSERT_EQ(MgPlayerEntry_IsPairReady(&Entry()), 1);
    EXPECT_FLOAT_EQ(go.rotTo.x, 0.0f);
    EXPECT_EQ(go.rotFrames, 15);
    EntryFrame({kDown});
    EXPECT_EQ(Entry().cursor, 0) << "not while the go panel turns";
    turn();
    EXPECT_EQ(gMgSelectState.playerEntry.panelPool.head->next->node.rotation.x, 0);
    TakeEffects();
    EntryFrame({kDown});
    EXPECT_EQ(Entry().cursor, 1);
    EXPECT_EQ(CursorSounds(), 1);
    ExpectGuide(gMgPlayerEntryGuidePairs[1]);
}

// A on the go panel confirms with nobody joined; B goes back. Each answers once the panels stop.
TEST_F(MgMenuScreensTest, TheGoPanelConfirmsWithNobodyAndBGoesBack) {
    EnterEntry(0, 0);
    EntryFrame({kDown});
    Settle([this] { return MgPlayerEntry_Update(&Entry()); }, Entry().state);
    EntryFrame({kA});
    EXPECT_EQ(Entry().state, MG_SCREEN_CONFIRMED);
    EXPECT_EQ(Finish([this] { return MgPlayerEntry_Update(&Entry()); }, MG_PLAYER_ENTRY_BUSY), MG_PLAYER_ENTRY_DONE);
    EXPECT_EQ(mSession->humans, 0);

    EnterEntry(1, 0x1);
    EntryFrame({kB});
    EXPECT_EQ(Entry().state, MG_SCREEN_GOING_BACK);
    EXPECT_EQ(Cues(), std::vector<std::int32_t>{3});
    EXPECT_EQ(Finish([this] { return MgPlayerEntry_Update(&Entry()); }, MG_PLAYER_ENTRY_BUSY), MG_PLAYER_ENTRY_BACK);
    EXPECT_EQ(mSession->humans, 0x1);
}

// A human's light shows the player's picture (434/p + 6) and swings while the players panel is
// chosen; a computer's shows 434/1, or 434/0 for MG_kind 3, and comes to rest.
TEST_F(MgMenuScreensTest, TheJoinLightsShowWhoJoined) {
    std::vector<SyntheticImage> images;
    for (std::uint8_t i = 0; i < 10; ++i) {
        images.push_back(MakeImage(4, 4, 0, 2, static_cast<std::uint8_t>(i + 1)));
    }
    ASSERT_TRUE(InstallImageGroup(MG_ENTRY_LIGHT_GROUP, images));
    for (std::uint8_t kind : {std::uint8_t{0}, std::uint8_t{3}}) {
        EnterEntry(kind, 0x5);
        for (int f = 0; f < 20; ++f) {
            EntryFrame();
        }
        for (int p = 0; p < MG_PLAYERS; ++p) {
            const MgJoinLight& light = Entry().lights[p];
            const bool human = p == 0 || p == 2;
            EXPECT_EQ(light.picture, Image_Get(MG_ENTRY_LIGHT_GROUP, human ? p + 6 : kind == 3 ? 0 : 1)) << p;
            EXPECT_FLOAT_EQ(light.glow, human ? 4095.0f : 0.0f) << p;
            EXPECT_FLOAT_EQ(light.pulse, human ? 1.0f : 0.0f) << p;
        }
    }
}

// ---- The computer level menu ---------------------------------------------------------------------

// Panel k stands for level 3 - k. Without the unlock panel 0 is hidden and the cursor cycles 1, 2,
// 3, resting on panel 0 after an entry with level 3 until the first press; with it all four cycle.
TEST_F(MgMenuScreensTest, TheLevelCursorCyclesWithAndWithoutTheStrongestLevel) {
    struct Case {
        bool unlocked;
        std::uint8_t level;
        std::vector<std::uint16_t> presses;
        std::vector<std::int32_t> cursors;
    };
    const Case cases[] = {
        {false, 1, {kDown, kDown, kDown, kUp}, {2, 3, 1, 2, 1}},
        {false, 3, {kDown}, {0, 1}},
        {false, 3, {kUp}, {0, 3}},
        {true, 3, {kUp, kDown, kDown}, {0, 3, 0, 1}},
        {true, 0, {kDown, kUp | kDown}, {3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unlocked << " level " << int(c.level));
        EnterLevels(c.unlocked, c.level);
        const MgObj* top = nullptr;
        for (MgObj* obj = Levels().pool.head; obj != nullptr; obj = obj->next) {
            top = obj->extra == &Levels().panels[0] ? obj : top;
        }
        ASSERT_NE(top, nullptr);
        EXPECT_EQ((top->node.node.flags & SCENE_NODE_ACTIVE) != 0, c.unlocked);
        std::vector<std::int32_t> cursors = {Levels().cursor};
        for (std::uint16_t press : c.presses) {
            LevelFrame({press});
            EXPECT_EQ(TakeEffects(), std::vector<std::int32_t>{kCursorSound});
            Settle([this] { return MgLevelMenu_Update(&Levels()); }, Levels().state);
            cursors.push_back(Levels().cursor);
        }
        EXPECT_EQ(cursors, c.cursors);
        ExpectGuide(gMgLevelMenuGuide[0][c.cursors.back()]);
    }
    mSession->kind = 1;
    LevelFrame();
    ExpectGuide(gMgLevelMenuGuide[1][Levels().cursor]);
}

// A (together with B: A wins) confirms the cursor's panel; MG_level becomes 3 - panel in the frame
// that answers it, once every panel has stopped. B alone goes back and leaves MG_level alone.
TEST_F(MgMenuScreensTest, TheLevelMenuConfirmsAndGoesBack) {
    EnterLevels(false, 1);
    LevelFrame({kDown});
    Settle([this] { return MgLevelMenu_Update(&Levels()); }, Levels().state);
    TakeEffects();
    LevelFrame({kA | kB});
    EXPECT_EQ(Levels().state, MG_SCREEN_CONFIRMED);
    EXPECT_EQ(TakeEffects(), std::vector<std::int32_t>{kConfirmSound});
    for (int f = 0; f < 60 && MgLevelMenu_IsIdle(&Levels()) == 0; ++f) {
        ASSERT_EQ(LevelFrame({kB}), MG_LEVEL_MENU_BUSY);
        ASSERT_EQ(mSession->level, 1);
    }
    EXPECT_EQ(LevelFrame(), 3);
    EXPECT_EQ(mSession->level, 0);
    EXPECT_TRUE(Cues().empty());

    EnterLevels(true, 2);
    LevelFrame({kB});
    EXPECT_EQ(Levels().state, MG_SCREEN_GOING_BACK);
    EXPECT_EQ(Finish([this] { return MgLevelMenu_Update(&Levels()); }, MG_LEVEL_MENU_BUSY), MG_LEVEL_MENU_BACK);
    EXPECT_EQ(mSession->level, 2);
    EXPECT_EQ(Cues(), std::vector<std::int32_t>{3});
}

// ---- The menus' assets -----------------------------------------------------------------------------

int RingLength(const SceneNode& group) {
    int n = 0;
    for (const SceneNode* node = group.firstChild; node != nullptr && n < 100;) {
        ++n;
        node = node->next != group.firstChild ? node->next : nullptr;
    }
    return n;
}

// The three menus' pools sit in the main scene root: freeing the menus' region takes their objects
// out of it, and setting them up again leaves each object in it once.
TEST_F(MgMenuScreensTest, FreeingTheMenusTakesTheirObjectsOutOfTheScene) {
    ASSERT_EQ(gSceneRoot.firstChild, nullptr);
    MgSelect_LoadMenuAssets();
    const int objects = MG_MODE_PANELS + MG_ENTRY_PANELS + MG_LEVEL_PANELS;
    EXPECT_EQ(RingLength(gSceneRoot), objects);
    MgSelect_FreeMenuAssets();
    EXPECT_EQ(gSceneRoot.firstChild, nullptr);
    MgSelect_LoadMenuAssets();
    EXPECT_EQ(RingLength(gSceneRoot), objects);
    MgSelect_FreeMenuAssets();
}

} // namespace
} // namespace KorvaneTest
