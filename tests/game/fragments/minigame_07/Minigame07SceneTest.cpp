// Mini-game 7's presentation over the library's screens with the table set, picture groups,
// sprite-picture and digit-frame tables and panel layouts of the test's own, the frame recorded
// and the portrait set without a model loader: the creature models by species, the
// camera and billboards, the counters' digits, the losers' spin, the parade sprites' frames, the
// signboard's scale, the question panel's tree, names, portraits and banner, the answer number and
// the frame's clearing by phase.

#include "Mg07Fixture.h"

#include "game/core/Application.h"
#include "game/core/EffectPhases.h"
#include "game/fragments/minigame_library/MgLights.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/UiNodes.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kDigitGroup = MG07_GROUP_COUNTER_DIGITS;
constexpr std::uint16_t kBoardGroup = MG07_GROUP_BOARD;

// Reads exactly four characters, so a part's name must have at least that many.
std::uint32_t Name(const char* name) {
    return UI_NAME(name[0], name[1], name[2], name[3]);
}

// The picture a part of a tree shows.
std::int32_t PictureOf(UiNode* tree, const char* name) {
    // A null tree and a missing part both give -1, which no expected picture equals. The cast
    // relies on the named part being an image node.
    UiNode* node = tree != nullptr ? UiNode_FindByName(tree, Name(name)) : nullptr;
    return node != nullptr ? reinterpret_cast<UiImageNode*>(node)->index : -1;
}

class Mg07SceneTest : public Mg07Test {
  protected:
    Mg07SceneTest() {
        std::vector<SyntheticImage> digits;
        // Eleven pictures: 0 to 9 for the digits, reached through the frame table, and 10 for the
        // mark shown beside presses.
        for (int i = 0; i < 11; ++i) {
            digits.push_back(MakeImage(8, 8, 0, 2, static_cast<std::uint8_t>(i + 1)));
        }
        EXPECT_TRUE(InstallImageGroup(kDigitGroup, digits));
        EXPECT_TRUE(InstallImageGroup(kBoardGroup, std::vector<SyntheticImage>(20, MakeImage(32, 16, 0, 2))));
        for (int i = 0; i < 10; ++i) {
            // The table is reversed on purpose: digit 7 must show picture 2. Drawing that used the
            // digit itself as the picture would fail the test.
            gCountData.digitFrames[i] = 9 - i;
        }
        // The panels: the answers, the numbers, the questions of one, two and three kinds and round 5's.
        const std::vector<const char*> label = {"C1PP", "M1PP", "C2PP", "M2PP", "C3PP"};
        // Puts the five label parts that the question panels share ahead of the names each panel
        // adds.
        const auto with = [&label](std::vector<const char*> names) {
            names.insert(names.begin(), label.begin(), label.end());
            return names;
        };
        InstallMgMenuLayout(126, {"C6PP"});
        InstallMgMenuLayout(129, {"C5PP", "C6PP"});
        InstallMgMenuLayout(127, {"M0AP", "M7BP"});
        InstallMgMenuLayout(128, {"C7PP", "M7BP", "M1AP", "M2AP"});
        InstallMgMenuLayout(130, with({"C1MN"}));
        InstallMgMenuLayout(131, with({"C2MN", "C3MN"}));
        InstallMgMenuLayout(125, with({"C4MN", "C1MN", "C5MN"}));
        InstallMgMenuLayout(133, {"C4PP", "C2PP", "M2PP", "C3PP"});
    }
    // Both globals can still point at something one test set up: an object inside gCount, which
    // the base destructor wipes next, or that test's application. Clearing them keeps the next
    // test from following them.
    ~Mg07SceneTest() override {
        gSceneDraw.object = nullptr;
        Game_InstallApplication(nullptr);
    }
    // A frame's node callback, once the effect clock has moved on.
    static void NextFrame() { gEffectClock = static_cast<std::uint16_t>(gEffectClock + 1); }
};

TEST_F(Mg07SceneTest, SpeciesOneSeventyThreeAndFourGetTheirFiguresInTheirShinyFormsAndOthersNone) {
    // Static, so the installed pointer stays valid until the fixture's destructor uninstalls it,
    // after the test body has returned.
    static GameApplication app{};
    app.Hue_IsShiny = [](const MonRecord* record) { return record->dvWord == 0xAAAA ? 1 : 0; };
    Game_InstallApplication(&app);
    struct Case {
        std::uint8_t species;
        std::uint16_t dv;
        std::int32_t bank, speciesA;
    };
    // Bank and speciesA vary separately: species 173 keeps speciesA 1 in both forms while its bank
    // goes from 114 to 186. Species 25 has no figure, which shows as bank 0 and speciesA -1.
    const Case cases[4] = {{173, 0, 114, 1}, {174, 0xAAAA, 205, 0}, {25, 0, 0, -1}, {173, 0xAAAA, 186, 1}};
    std::array<MgRosterEntry, 4> entries{};
    for (int p = 0; p < 4; ++p) {
        entries[p].mon.species = cases[p].species;
        entries[p].mon.dvWord = cases[p].dv;
        // The session holds pointers into the local array, and they must be in place before Begin,
        // whose set-up picks the figures.
        mSession->creatureUsed[p][MG07_GAME] = &entries[p];
    }
    Begin();
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(gCount.creatureBanks[p], cases[p].bank) << p;
        EXPECT_EQ(gCount.speciesA[p], cases[p].speciesA) << p;
    }
    // Player 2 has no figure and still plays: its presses count.
    mSession->humans = 0x0F;
    gCount.run.state = COUNT_PHASE_PARADE;
    const CountEntry far{5000.0f, 0.0f, 0, 0, 0};
    CountCreature_Spawn(&far);
    gPadStates[2].pressed = 0x8000;
    CountGame_ParadeStep();
    EXPECT_EQ(gCount.vars.presses[2], 1);
    EXPECT_EQ(gCount.figures[2].node.firstChild, nullptr);
}

// The elevation is in radians, as in the other games reading the same formula: pi / 6 is 30 degrees.
TEST_F(Mg07SceneTest, TheCameraLooksAtTheLiveHeightFromItsAngleAndTheBillboardsAreAimedFromIt) {
    Begin();
    gCountData.camera = CountCamera{1000.0f, 0.5235988f, 50.0f, 40.0f};
    SceneCamera camera{};
    SceneCamera_Create(nullptr, &camera, 0, 0, 320, 240);
    NextFrame();
    CountCam_Update(2, &camera.node);
    EXPECT_FLOAT_EQ(camera.persp.fov, 40.0f);
    EXPECT_FLOAT_EQ(camera.persp.nearZ, 100.0f);
    EXPECT_FLOAT_EQ(camera.persp.farZ, 12800.0f);
    // The eye's height is the height looked at, 50, plus 1000 * sin(30 degrees) = 500, plus a
    // fixed 400. Its z is 1000 * cos(30 degrees) = 866.0254.
    EXPECT_NEAR(camera.eye.y, 950.0f, 1e-3);
    EXPECT_NEAR(camera.eye.z, 866.0254f, 1e-3);
    EXPECT_FLOAT_EQ(camera.eye.x, 0.0f);
    EXPECT_FLOAT_EQ(camera.target.y, 50.0f);
    // A second call in the same frame leaves it.
    gCountData.camera.height = 500.0f;
    CountCam_Update(2, &camera.node);
    EXPECT_FLOAT_EQ(camera.target.y, 50.0f);

    // The billboards follow the live camera data, not the camera node, which still looks at 50.
    // With the height now 500, the expected eye and target both stand 450 higher than the node's.
    const Vec3f eye{0.0f, 950.0f + 450.0f, 866.0254f}, target{0.0f, 500.0f, 0.0f};
    for (const std::int32_t which : {MG_LIGHT_A, MG_LIGHT_B}) {
        // Both lights are created alike, so a difference in pitch or yaw can only come from the
        // aiming.
        SceneLight node{}, expected{};
        SceneLight_Create(nullptr, &node, 0, 0, 255, 255, 255, 255);
        SceneLight_Create(nullptr, &expected, 0, 0, 255, 255, 255, 255);
        (which == MG_LIGHT_A ? CountBillboard_FaceCameraA : CountBillboard_FaceCameraB)(2, &node.node);
        MgLight_AimFromCamera(&expected, &eye, &target, which);
        EXPECT_EQ(node.pitch, expected.pitch) << which;
        EXPECT_EQ(node.yaw, expected.yaw) << which;
    }
}

TEST_F(Mg07SceneTest, TheCountersDigitsShowTotalsWithoutLeadingZerosAndPressesWithTheirMark) {
    struct Case {
        std::int32_t mode, value;
        std::array<std::int32_t, 3> digits;
    };
    // In the digits, -1 stands for a place left empty and 10 for the mark. Mode 0 shows the total
    // without its sign, so -5 reads as 5, and a zero total still shows one 0. Mode 1 keeps the
    // first place for the mark, which leaves two for the presses. Mode 2 shows nothing.
    const Case cases[] = {
        {0, 7, {-1, -1, 7}},   {0, 60, {-1, 6, 0}},   {0, 100, {1, 0, 0}},  {0, -5, {-1, -1, 5}},
        {0, 0, {-1, -1, 0}},   {1, 7, {10, -1, 7}},   {1, 42, {10, 4, 2}},  {2, 42, {-1, -1, -1}},
    };
    Begin();
    CountVars& v = gCount.vars;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " value " << c.value);
        v.digitMode = c.mode;
        // Total and presses get the same value, so a case needs only one number whichever of the
        // two its mode reads.
        v.total[2] = v.presses[2] = c.value;
        for (int d = 0; d < 3; ++d) {
            // Each counter has three digit slots in a row, so player 2's are 6, 7 and 8.
            EXPECT_EQ(CountDigit_Value(6 + d), c.digits[d]) << d;
            // Drawn: the picture of its value in the mode's colour, or nothing.
            gSceneDraw.object = &gCount.digitSlots[6 + d].node;
            Mark();
            CountDigit_Draw(5, nullptr);
            const std::vector<DisplayCommand> prims = OpsOf(Written(), 0xFA);
            const std::vector<DisplayCommand> segments = OpsOf(Written(), 0xDB);
            if (c.digits[d] < 0) {
                EXPECT_TRUE(Written().empty());
                continue;
            }
            ASSERT_FALSE(prims.empty());
            EXPECT_EQ(prims.front().w1, c.mode == 1 ? 0xFFC800FFu : 0xFFFFFFFFu);
            // The ten digits go through the reversed frame table, so 7 gives picture 2. The mark
            // isn't in that table and is picture 10 directly.
            const std::int32_t picture = c.digits[d] == 10 ? 10 : 9 - c.digits[d];
            ASSERT_FALSE(segments.empty());
            EXPECT_EQ(segments.front().w1, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(Image_GetPixels(Image_Get(kDigitGroup, picture)))));
        }
    }
    // The reveal shows the presses, then from its step 90 the totals; round 5's leaves them hidden.
    v.round = 0;
    v.digitMode = 2;
    gCount.run.state = COUNT_PHASE_REVEAL;
    CountGame_RevealStep();
    EXPECT_EQ(v.digitMode, 1);
    v.clock = 90;
    CountGame_RevealStep();
    EXPECT_EQ(v.digitMode, 0);
    v.round = 4;
    v.digitMode = 2;
    v.clock = 0;
    CountGame_RevealStep();
    EXPECT_EQ(v.digitMode, 2);
    // The final sequence: totals, round 5's presses from step 120 to 209, totals, then as it was.
    struct Step {
        std::int32_t step, mode;
    };
    // The steps sit on both sides of each change: 119 and 120, then 209 and 210. The mode is put
    // back to 2 before each one, so the 2 at step 300 shows that the call left it alone.
    for (const Step s : {Step{0, 0}, Step{119, 0}, Step{120, 1}, Step{209, 1}, Step{210, 0}, Step{289, 0}, Step{300, 2}}) {
        v.digitMode = 2;
        v.clock = s.step;
        gCount.run.state = COUNT_PHASE_FINAL;
        CountGame_FinalStep();
        EXPECT_EQ(v.digitMode, s.mode) << s.step;
    }
}

TEST_F(Mg07SceneTest, LosersCountersSpinEightDegreesAFrameThroughTheResultsAndTheAfterGameMenu) {
    mSession->humans = 0x0F;
    Begin();
    CountVars& v = gCount.vars;
    v.loser[1] = v.loser[3] = 1;
    v.clock = 400;
    // The 50 frames split evenly, 25 in each phase. The state is written again before every frame,
    // so a phase change made by the update can't carry over, and the spin has to continue across
    // the switch without restarting.
    const std::array<std::int32_t, 2> phases = {COUNT_PHASE_RESULTS, COUNT_PHASE_END_MENU};
    for (int f = 0; f < 50; ++f) {
        gCount.run.state = phases[f / 25];
        Frame();
        for (SceneObject& counter : gCount.counters) {
            CountClicker_NodeUpdate(2, &counter.node);
            // The second call in the same frame must not turn the counter further. If it did, the
            // total after 50 frames would no longer be 400 degrees.
            CountClicker_NodeUpdate(2, &counter.node);
        }
    }
    // 50 frames of 8 degrees: 400, less a turn; the facing in 65536ths of a turn, rounded.
    EXPECT_FLOAT_EQ(v.spin[1], 40.0f);
    EXPECT_EQ(gCount.counters[1].rotation.y, 7282);
    EXPECT_EQ(gCount.counters[3].rotation.y, 7282);
    EXPECT_EQ(gCount.counters[0].rotation.y, 0) << "a winner's counter stands";
}

TEST_F(Mg07SceneTest, ParadeSpritesPickTheirFramesByKindPhaseAndTheParadeClock) {
    // The loop runs one past the last kind because the entry at COUNT_KINDS holds the shadow's
    // sprite.
    for (int k = 0; k <= COUNT_KINDS; ++k) {
        gCountData.sprites[k].frameCount = 8;
    }
    // One table rises and the other falls, so the frame shows which was read: at offset 3 the
    // first gives 3 and the second 4.
    for (int i = 0; i < 24; ++i) {
        gCountData.appearance[0][i] = i % 8;
        gCountData.appearance[1][i] = 7 - i % 8;
    }
    // A minimum speed of 0 makes kind 6 a standing kind without an appearance table of its own.
    // This has to come before the case with key 1201.
    gCountData.kinds[6].speedMin = 0;
    Begin();
    struct Case {
        const char* what;
        std::int32_t key, clock, frame;
    };
    // A key is kind * 200 + phase, so 1004 is kind 5 with phase 4. The frame is (clock + phase) /
    // 2 modulo 8: (10 + 4) / 2 = 7. Playing back takes it from 7: key 3201 at clock 3 gives 7 - 2
    // = 5. Kinds 3 and 4 look up clock - phase in 24 entries: 620 at clock 25 reads entry 5, while
    // 19 and 44 fall outside and give 0. A shadow plays on even with an odd phase: 3405 at clock
    // 11 gives 16 / 2 = 8, which wraps to 0.
    const Case cases[] = {
        {"kind 0 plays on at half speed", 3, 9, 6},
        {"kind 5 with an even phase plays on", 1004, 10, 7},
        {"kind 5 with an odd phase plays back", 1005, 10, 0},
        {"kind 16 with an odd phase plays back", 3201, 3, 5},
        {"kind 3 appears by its table", 620, 25, 5},
        {"kind 3 before its appearance", 620, 19, 0},
        {"kind 3 after its appearance", 620, 44, 0},
        {"kind 4 appears by its own table", 800, 3, 4},
        {"another standing kind plays as its kind does: back", 1201, 5, 4},
        {"a shadow plays on", 3405, 11, 0},
        {"no such kind", 3399 + 1 + 200, 0, -1},
    };
    for (const Case& c : cases) {
        gCount.vars.paradeClock = c.clock;
        EXPECT_EQ(CountCreature_SpriteFrame(c.key), c.frame) << c.what;
    }
    gCountData.sprites[2].frameCount = 0;
    EXPECT_EQ(CountCreature_SpriteFrame(400), -1) << "a kind without pictures shows none";

    // Drawn: the frame's picture of the kind's group through its frame list, in the sprites'
    // combination, then the kind's list; a shadow in its own combination.
    ASSERT_TRUE(InstallImageGroup(500, std::vector<SyntheticImage>(8, MakeImage(16, 16, 0, 2))));
    // Reversed like the digit table: sprite frame 6 has to come out as picture 1 of the group.
    const int32_t frames[8] = {7, 6, 5, 4, 3, 2, 1, 0};
    // A display list holding just its end command, enough for the draw to have something to call.
    DisplayCommand list[1] = {{0xDF000000u, 0}};
    for (const int k : {0, COUNT_KINDS}) {
        gCountData.sprites[k] = CountSprite{500, frames, 8, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(list))};
    }
    // The sprite and shadow combinations differ in both words, so the second word alone tells
    // which one was written.
    gCountData.spriteCombine[0] = 0x00121824u;
    gCountData.spriteCombine[1] = 0x11223344u;
    gCountData.shadowCombine[0] = 0x00555555u;
    gCountData.shadowCombine[1] = 0x66666666u;
    const CountEntry entry{300.0f, 0.0f, 0, 0, 3};
    CountCreature_Spawn(&entry);
    gCount.vars.paradeClock = 9;
    struct Drawn {
        SceneObject* object;
        std::uint64_t combine;
    };
    // One spawn adds two objects to the parade: the shadow at the head of the list and the
    // creature's sprite after it.
    for (const Drawn d : {Drawn{&gCount.parade.head->next->node, 0x11223344u}, Drawn{&gCount.parade.head->node, 0x66666666u}}) {
        gSceneDraw.object = d.object;
        Mark();
        CountCreature_DrawSprite(5, nullptr);
        const std::vector<DisplayCommand> combines = OpsOf(Written(), 0xFC);
        ASSERT_FALSE(combines.empty());
        EXPECT_EQ(combines.front().w1, d.combine);
        const std::vector<DisplayCommand> images = OpsOf(Written(), 0xFD);
        ASSERT_FALSE(images.empty());
        // Frame 6 of the sprite (kind 0, phase 3, clock 9), picture 1; the shadow's frame 6 too.
        EXPECT_EQ(images.front().w1,
                  static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(Image_GetPixels(Image_Get(500, 1)))));
        const std::vector<DisplayCommand> calls = OpsOf(Written(), 0xDE);
        ASSERT_FALSE(calls.empty());
    }
    gSceneDraw.object = &gCount.counters[0];
    Mark();
    CountCreature_DrawSprite(5, nullptr);
    EXPECT_TRUE(Written().empty()) << "only the parade's objects";
}

TEST_F(Mg07SceneTest, TheSignboardSwellsAtTheParadesEndAndShrinksAwayInTheReveal) {
    gCountData.boardFactor = 0.5;
    Begin();
    struct Case {
        std::int32_t phase, step;
        float scale;
    };
    // The size the board reaches at the end of its swelling. The board factor of 0.5 doesn't apply
    // here, only to the shrinking in the reveal.
    const float full = 39.0f / 19.0f;
    // Both movements follow a sine at 9 degrees a step. Swelling starts at parade step 50, so step
    // 55 is at 45 degrees, about 1.45, and step 60 at 90 degrees, the full 2.05. Shrinking starts
    // at reveal step 20: step 25 gives (3 - 2.12) * 0.5, about 0.44, and step 30 gives 0.
    const Case cases[] = {
        {COUNT_PHASE_PARADE, 49, 0.0f},
        {COUNT_PHASE_PARADE, 55, full * std::sin(45.0f * static_cast<float>(M_PI) / 180.0f)},
        {COUNT_PHASE_PARADE, 60, full},
        {COUNT_PHASE_REVEAL, 19, full},
        {COUNT_PHASE_REVEAL, 25, (3.0f - 3.0f * std::sin(45.0f * static_cast<float>(M_PI) / 180.0f)) * 0.5f},
        {COUNT_PHASE_REVEAL, 30, 0.0f},
        {COUNT_PHASE_QUESTION, 10, 0.0f},
    };
    SceneObject& board = gCount.boardSlot.node;
    for (const Case& c : cases) {
        gCount.run.state = c.phase;
        gCount.vars.clock = c.step;
        MgObj_UpdateAll(&gCount.board);
        EXPECT_NEAR(board.scale.x, c.scale, 1e-5) << c.phase << " " << c.step;
        EXPECT_FLOAT_EQ(board.scale.y, board.scale.x);
    }
}

TEST_F(Mg07SceneTest, AThreeKindQuestionNamesItsKindsSecondFirstAndShowsTheirPortraits) {
    // The table set gives round 4 base kind 8. With 0 the three variants are kinds 0, 1 and 2,
    // whose names and portraits are checked below.
    std::fill(std::begin(gCountData.questions4), std::end(gCountData.questions4), 0);
    Begin();
    // Round 4's question on base kind 0 asking for all three.
    SetParade(3, 6, {0, 1, 2});
    // Set after SetParade, which replaces the whole round and would clear it.
    gCount.round.question = 0;
    // The result is the number of names less one, and it also picks the panel: 4 + 2 is the
    // three-kind tree. The call sets that tree's pictures too, so it must come before they are
    // looked up.
    EXPECT_EQ(CountQuestion_NameCount(), 2);
    UiNode* tree = gCount.panels[4 + 2];
    EXPECT_EQ(PictureOf(tree, "C4MN"), 14) << "kind 1";
    EXPECT_EQ(PictureOf(tree, "C1MN"), 15) << "kind 0";
    EXPECT_EQ(PictureOf(tree, "C5MN"), 7) << "kind 2";
    EXPECT_EQ(PictureOf(tree, "M1PP"), 16) << "round 4's label";
    EXPECT_EQ(PictureOf(tree, "M2PP"), 10) << "the points of rounds 3 and 4";
    CountQuestion_SetPortraits();
    // The portraits go in kind order 0, 1, 2, unlike the names, where kind 1 comes first.
    const std::array<std::int32_t, 3> species = {172, 25, 54};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(gCount.portraits->entries[i].creature, static_cast<std::uint64_t>(species[i])) << i;
        EXPECT_NE(gCount.portraits->entries[i].state, 0) << "asked for";
    }
    // Drawn (without a model loader there is no waiting for the portraits): the tree, the three
    // portraits and the banner at step 35.
    gCount.run.state = COUNT_PHASE_QUESTION;
    // The draw works from the step before the clock, so 36 draws step 35, at which the banner
    // reaches x 73.
    gCount.vars.clock = 36;
    Mark();
    CountQuestion_Draw();
    std::vector<std::pair<int, int>> corners;
    for (const DrawnRect& r : TexRectsOf(Drawn())) {
        corners.emplace_back(r.x0, r.y0);
    }
    // The three portraits stand 78 apart at the same height. They are searched for among all the
    // rectangles because the panel's tree and the banner draw their own.
    for (const int x : {62, 140, 218}) {
        EXPECT_NE(std::find(corners.begin(), corners.end(), std::make_pair(x, 111)), corners.end()) << x;
    }
    EXPECT_NE(std::find(corners.begin(), corners.end(), std::make_pair(73, 76)), corners.end()) << "the banner";

    // Round 3's special question 1 names two kinds in variant order.
    SetParade(2, 2, {0, 1});
    // Special question 1 brings its own kinds, 5 and 16, in place of kinds derived from the
    // round's base kind.
    gCount.round.special = 1;
    gCount.round.question = 1;
    EXPECT_EQ(CountQuestion_NameCount(), 1);
    EXPECT_EQ(PictureOf(gCount.panels[4 + 1], "C2MN"), 1) << "kind 5";
    EXPECT_EQ(PictureOf(gCount.panels[4 + 1], "C3MN"), 16) << "kind 16";
    // Round 5 names none.
    SetParade(4, 0, {0});
    // Round 5 gives 3, one past the three-name result, and its kind list is empty.
    EXPECT_EQ(CountQuestion_NameCount(), 3);
    std::int32_t kinds[3];
    EXPECT_EQ(CountQuestion_ListKinds(kinds), 0);
}

TEST_F(Mg07SceneTest, TheBannerComesInTo73HoldsAndLeavesTo500Left) {
    struct Case {
        std::int32_t step, x;
    };
    // INT32_MIN means no banner. It comes in over 23 steps, 12 to 35, covering 644 - 73 = 571 in
    // whole numbers: at step 24 it has moved 571 * 12 / 23 = 297, so x is 347. It leaves over
    // another 23 steps, 60 to 83, down to -500.
    const Case cases[] = {{11, INT32_MIN}, {12, 644}, {24, 347}, {35, 73}, {59, 73},
                          {60, 73},        {83, -500}, {84, INT32_MIN}};
    for (const Case& c : cases) {
        EXPECT_EQ(CountQuestion_BannerX(c.step), c.x) << c.step;
    }
}

TEST_F(Mg07SceneTest, TheAnswerNumberTakesTheOneOrTwoDigitTreeAndTheCounterWordOfItsLastDigit) {
    Begin();
    struct Case {
        std::int32_t answer;
        std::int32_t tree;
        std::vector<std::pair<const char*, std::int32_t>> parts;
    };
    // The word depends on the last digit alone: 9 and 19 share picture 1, while 3 takes 0 and 20,
    // ending in 0, takes 3. Tree 2 has one digit, tree 3 two.
    const Case cases[] = {
        {9, 2, {{"M0AP", 9}, {"M7BP", 1}}},
        {19, 3, {{"M1AP", 1}, {"M2AP", 9}, {"M7BP", 1}}},
        {3, 2, {{"M0AP", 3}, {"M7BP", 0}}},
        {20, 3, {{"M1AP", 2}, {"M2AP", 0}, {"M7BP", 3}}},
    };
    for (const Case& c : cases) {
        // Rule 0 counts variant 0, so a parade of that many variant 0 entries makes the answer
        // equal to the case's number.
        SetParade(0, 0, std::vector<std::int32_t>(c.answer, 0));
        CountReveal_DrawNumber();
        for (const auto& [name, picture] : c.parts) {
            EXPECT_EQ(PictureOf(gCount.panels[c.tree], name), picture) << c.answer << " " << name;
        }
    }
}

TEST_F(Mg07SceneTest, TheFrameIsClearedOnlyInTheFinalSequenceResultsAndAfterGameMenu) {
    Begin();
    // (The opening screen's phases draw its own fills.)
    for (std::int32_t phase = COUNT_PHASE_COUNTDOWN; phase <= COUNT_PHASE_FADE_OUT; ++phase) {
        gCount.run.state = phase;
        Mark();
        // Only the drawing runs. An update could move the game on to another phase before the
        // frame is drawn.
        CountGame_DrawFrame();
        bool cleared = false;
        for (const DisplayCommand& fill : OpsOf(Written(), 0xF7)) {
            // The fill colour holds two 16-bit pixels, each opaque black. Fills in other colours
            // don't count as clearing the frame.
            cleared = cleared || fill.w1 == 0x00010001u;
        }
        EXPECT_EQ(cleared, phase >= COUNT_PHASE_FINAL && phase <= COUNT_PHASE_END_MENU) << phase;
    }
}

} // namespace
} // namespace KorvaneTest
