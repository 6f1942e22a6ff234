// Mini-game 10's presentation over the library's screens with image groups of the test's own (each
// digit picture its own width, so that a drawn rectangle tells the digit) and the frame's display
// list read back: the scores and the remaining counter right-aligned without leading zeros, the HUD
// by state and not in demo play, the splashes' fading alpha, the backdrop's cycle, the throw-in,
// the end animations, and the developers' menu's steps and bounds.

#include "Mg10Fixture.h"
#include "Mg10Tables.h"

#include "game/core/Pads.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/graphics/Animation.h"
#include "game/graphics/Images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// Each test sets fields of the global game state gMg10 or its data table gMg10Data by hand, calls
// one drawing or update function, and compares what was written or changed with numbers worked out
// from the fixture's tables. Drawing tests call Mark first, so that Written gives the commands of
// that one call, which Rects or OpsOf then filters. Values in gMg10Data have to be set before
// Begin or BeginPlay, while fields of gMg10 are overwritten after it. The animation tests step the
// update functions directly and read positions, poses and the recorded sounds.
constexpr std::uint64_t kSegment15 = 0xDB06003Cu;

// Digit d of a group is 10 + 4d pixels wide; the extra pictures after the ten digits 50.
std::vector<SyntheticImage> DigitImages(int extra) {
    std::vector<SyntheticImage> images;
    for (int d = 0; d < 10; ++d) {
        // The widths run 10, 14, 18 up to 46, so the 50 of an extra picture matches no digit.
        images.push_back(MakeImage(static_cast<std::uint16_t>(10 + 4 * d), 8, 0, 2));
    }
    for (int i = 0; i < extra; ++i) {
        images.push_back(MakeImage(50, 8, 0, 2));
    }
    return images;
}

int Width(int digit, float scale) {
    // Rounded to whole pixels the widths still differ at the scores' 0.57: digits 0, 1 and 2 give
    // 6, 8 and 10, and digit 9 gives 26. A scale small enough to make two digits round alike would
    // let a wrong digit pass.
    return static_cast<int>(std::lround(static_cast<float>(10 + 4 * digit) * scale));
}

class Mg10DrawTest : public Mg10Test {
  protected:
    Mg10DrawTest() {
        EXPECT_TRUE(InstallImageGroup(MG10_GROUP_DIGITS, DigitImages(0)));
        EXPECT_TRUE(InstallImageGroup(MG10_GROUP_REMAINING, DigitImages(1)));
        EXPECT_TRUE(InstallImageGroup(MG10_GROUP_LABELS, DigitImages(0)));
        // The splash table below names pictures 0 to 11, so this group needs two more than the ten
        // digits.
        EXPECT_TRUE(InstallImageGroup(MG10_GROUP_SPLASH, DigitImages(2)));
        EXPECT_TRUE(InstallImageGroup(MG10_GROUP_BACKDROP, DigitImages(0)));
        for (const int group : {MG10_GROUP_DIGITS, MG10_GROUP_REMAINING, MG10_GROUP_LABELS, MG10_GROUP_SPLASH,
                                MG10_GROUP_BACKDROP}) {
            Image_LoadGroup(group);
        }
        for (int d = 0; d < 10; ++d) {
            // The identity mapping ties a digit to the picture of the same index; the expected
            // widths rely on it, as they do on the picture tables filled further down.
            gMgHudDigitImages[d] = d;
        }
        Mg10Data& data = gMg10Data;
        const std::int32_t labels[4] = {20, 100, 180, 260};
        std::copy(std::begin(labels), std::end(labels), data.labelX);
        // The row is the number of leading places left out and the column is the digit's place,
        // both added to the player's label x. Score 42 leaves out one place, so at label 260 its
        // digits stand at 260 + 1 = 261 and 260 + 14 = 274. The zeros belong to places that are
        // not drawn.
        const std::int32_t offsets[3][3] = {{-6, 5, 18}, {0, 1, 14}, {0, 0, 7}};
        std::memcpy(data.scoreOffsets, offsets, sizeof offsets);
        // Same rows and columns as the score offsets, but these are screen positions rather than
        // offsets: 42 uses row 1 and stands at 130 and 140.
        const std::int32_t places[3][3] = {{100, 110, 120}, {0, 130, 140}, {0, 0, 150}};
        std::memcpy(data.remainingX, places, sizeof places);
        for (int i = 0; i < 10; ++i) {
            data.remainingPictures[i] = i;
            data.labelPictures[i] = i;
        }
        for (int i = 0; i < 12; ++i) {
            data.splashPictures[i] = i;
        }
    }
    // The digit table is a global that outlives the fixture, so it is emptied for whatever test
    // runs next in the same process.
    ~Mg10DrawTest() override { std::fill(std::begin(gMgHudDigitImages), std::end(gMgHudDigitImages), 0); }

    // The (x, width) of each rectangle drawn at height y with the texture step.
    std::vector<std::pair<int, int>> Rects(int y, int step) const {
        std::vector<std::pair<int, int>> out;
        for (const DrawnRect& r : TexRectsOf(Written())) {
            // The texture step is 1024 divided by the scale: 1024 at full size, about 1796 at 0.57
            // and about 1652 at 0.62. Height and step together pick out one part of the HUD, and
            // the rectangles keep the order in which they were drawn.
            if (r.y0 == y && r.dsdx == step) {
                out.emplace_back(r.x0, r.x1 - r.x0);
            }
        }
        return out;
    }
};

TEST_F(Mg10DrawTest, ScoresAreDrawnRightAlignedAtTheirLabelsWithoutLeadingZeros) {
    BeginPlay();
    // 0 still has to show one digit, and 100 has to keep its inner zeros; 7 and 42 cover one and
    // two places.
    const std::int32_t scores[4] = {0, 7, 100, 42};
    for (int p = 0; p < 4; ++p) {
        gMg10.players[p].score = scores[p];
    }
    const float s = 0.57f;
    const std::vector<std::vector<std::pair<int, int>>> expected = {
        {{27, Width(0, s)}},
        {{107, Width(7, s)}},
        {{174, Width(1, s)}, {185, Width(0, s)}, {198, Width(0, s)}},
        {{261, Width(4, s)}, {274, Width(2, s)}},
    };
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        Mark();
        Mg10_DrawScore(p);
        EXPECT_EQ(Rects(206, 1796), expected[p]);
    }
}

TEST_F(Mg10DrawTest, TheRemainingCounterDrawsOneToThreeDigitsAtTheirPlaces) {
    BeginPlay();
    const struct {
        std::int32_t remaining;
        std::vector<std::pair<int, int>> rects;
    } cases[] = {
        {100, {{100, Width(1, 1.0f)}, {110, Width(0, 1.0f)}, {120, Width(0, 1.0f)}}},
        {42, {{130, Width(4, 1.0f)}, {140, Width(2, 1.0f)}}},
        {5, {{150, Width(5, 1.0f)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remaining);
        gMg10.remaining = c.remaining;
        Mark();
        Mg10_DrawRemaining();
        EXPECT_EQ(Rects(26, 1024), c.rects);
    }
}

// The labels at 0.62 (step 1652) at y 189 and the counter's label at (136, 16): in play and behind
// the screens over it, not on the opening screen, and nothing of the HUD in demo play.
TEST_F(Mg10DrawTest, TheHudStandsBehindTheScreensOfPlayAndIsNotDrawnInDemoPlay) {
    const struct {
        std::uint8_t kind;
        std::int32_t state;
        std::size_t labels;
    } cases[] = {
        {0, MG10_STATE_PLAY, 4},       {0, MG10_STATE_RESULTS, 4}, {0, MG10_STATE_END_MENU, 4},
        {0, MG10_STATE_COUNTDOWN, 4},  {0, MG10_STATE_WAIT, 4},    {0, MG10_STATE_OPENING, 0},
        {MG_KIND_DEMO, MG10_STATE_PLAY, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state * 10 + c.kind);
        mSession->kind = c.kind;
        BeginPlay();
        // The state is overwritten only after BeginPlay has set the game up, so each screen is
        // drawn over an otherwise ordinary round.
        gMg10.state = c.state;
        Mark();
        Minigame10_DrawScene();
        const auto labels = Rects(189, 1652);
        // This has to stop the test on a wrong count, since the loop below uses the count to index
        // labelX.
        ASSERT_EQ(labels.size(), c.labels);
        for (std::size_t p = 0; p < labels.size(); ++p) {
            EXPECT_EQ(labels[p].first, gMg10Data.labelX[p]);
        }
        EXPECT_EQ(Rects(16, 1024).size(), c.labels != 0 ? 1u : 0u) << "the remaining counter's label";
    }
    // Calling the HUD's own function shows that it writes nothing in demo play by itself, not
    // merely because the scene leaves it out.
    mSession->kind = MG_KIND_DEMO;
    BeginPlay();
    Mark();
    Mg10_DrawHud();
    EXPECT_TRUE(Written().empty());
}

// Alpha 255 - 11 f before frame 8, 407 - 37 f after; the picture is the frame's, and the frame moves
// on unless paused or in the developers' menu.
TEST_F(Mg10DrawTest, ASplashFadesByItsFrameWhichMovesOnUnlessPaused) {
    // Frame 7 gives 255 - 77 = 178 and frame 8 gives 407 - 296 = 111. Frame 11 reaches 0, and
    // frame 14, which would give -111, is held at 0 with picture 11, although its counter still
    // moves on to 15.
    const struct {
        std::int32_t frame, alpha, picture;
        std::int32_t paused, state, next;
    } cases[] = {
        {0, 255, 0, 0, MG10_STATE_PLAY, 1},      {7, 178, 7, 0, MG10_STATE_PLAY, 8},
        {8, 111, 8, 0, MG10_STATE_PLAY, 9},      {11, 0, 11, 0, MG10_STATE_PLAY, 12},
        {14, 0, 11, 0, MG10_STATE_PLAY, 15},     {3, 222, 3, 1, MG10_STATE_PLAY, 3},
        {3, 222, 3, 0, MG10_STATE_DEV_MENU, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame * 100 + c.paused * 10 + c.state);
        BeginPlay();
        Mg10Game& g = gMg10;
        g.state = c.state;
        g.paused = c.paused;
        Mg10_SpawnSplash(2, 0.0f);
        // The splash is spawned first so that the object and its node exist; only then is its age
        // replaced by the case's frame.
        g.splashFrame[2][0] = c.frame;
        Mark();
        Mg10_DrawSplash(2, &g.splashObjs[2][0].node);
        EXPECT_EQ(g.splashObjs[2][0].primColor & 0xFF, static_cast<std::uint32_t>(c.alpha));
        // Commands are selected by the top byte of the constant alone, so exactly one command with
        // that opcode may be written, and its second word is the address of the picture's pixels.
        const auto segments = OpsOf(Written(), kSegment15 >> 24);
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0].w1, reinterpret_cast<std::uintptr_t>(Image_GetPixels(Image_Get(MG10_GROUP_SPLASH, c.picture))));
        EXPECT_EQ(g.splashFrame[2][0], c.next);
    }
}

TEST_F(Mg10DrawTest, TheBackdropShowsSixPicturesFourFramesEachAndTheLastForOne) {
    BeginPlay();
    std::vector<int> pictures;
    // A full cycle is 5 * 4 + 1 = 21 draws, so the 22nd shows the return to picture 0.
    for (int f = 0; f < 22; ++f) {
        Mark();
        Mg10_DrawBackdrop(5, nullptr);
        const auto segments = OpsOf(Written(), kSegment15 >> 24);
        ASSERT_EQ(segments.size(), 1u);
        for (int i = 0; i < 6; ++i) {
            // A draw whose address matches none of the six pictures adds nothing, which leaves the
            // list too short and fails the comparison below.
            if (segments[0].w1 == reinterpret_cast<std::uintptr_t>(Image_GetPixels(Image_Get(MG10_GROUP_BACKDROP, i)))) {
                pictures.push_back(i);
            }
        }
    }
    EXPECT_EQ(pictures, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 0}));
    // Drawing is what advances the counter, so a paused draw has to leave it alone.
    gMg10.paused = 1;
    const std::int32_t counter = gMg10.backdropCounter;
    Mg10_DrawBackdrop(5, nullptr);
    EXPECT_EQ(gMg10.backdropCounter, counter);
}

// Each object starts 1000 deep at x = -5b (odd b) or 5b (even b), y = (±b) / 4, and lands on its
// creature in the ninth step of 0.125, which then plays its reaction at double speed.
TEST_F(Mg10DrawTest, TheThrowInFliesEachObjectToItsCreatureWhichReactsToIt) {
    gMg10Data.throwStep = 0.125f;
    Begin();
    Mg10Game& g = gMg10;
    Mg10_IntroThrowSetup();
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        const Mg10Throw& t = g.throws[p];
        // The start offset b is not known in advance, so it is recovered from the x position and
        // then used to check the sign and the y position.
        const auto b = static_cast<std::int32_t>(std::lround(std::fabs(t.xStart) / 5.0f));
        const bool odd = (b & 1) != 0;
        EXPECT_EQ(t.xStart, static_cast<float>(odd ? -5 * b : 5 * b));
        // The integer division drops the fraction towards zero: b = 7 gives x = -35 and y = 1, b =
        // 6 gives x = 30 and y = -1.
        EXPECT_EQ(t.yStart, static_cast<float>((odd ? b : -b) / 4));
        EXPECT_FLOAT_EQ(g.throwObjs[p].position.z, 1000.0f);
        EXPECT_FLOAT_EQ(g.throwObjs[p].scale.x, t.kind == MG10_BOMB ? 1.1f : 0.05f);
        EXPECT_EQ(t.reaction, 0);
    }
    ClearSounds();
    // 0.125 is exact in binary, so eight steps add up to exactly 1 and bring the objects to depth
    // 0 without passing it. A step such as 0.1 would make the landing frame depend on rounding.
    for (int f = 0; f < 8; ++f) {
        Mg10_IntroThrow();
    }
    EXPECT_TRUE(Effects().empty()) << "none is below depth 0 after eight steps";
    Mg10_IntroThrow();
    std::vector<std::int32_t> sounds;
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        const Mg10Throw& t = g.throws[p];
        // Indexed by the lane code, whose values for centre, right and left are 1 to 3; entry 0
        // only fills the gap. A bomb gives the hit pose whatever its lane.
        const std::int32_t catches[4] = {0, MG10_POSE_CATCH_CENTRE, MG10_POSE_CATCH_RIGHT, MG10_POSE_CATCH_LEFT};
        EXPECT_EQ(t.reaction, t.kind == MG10_BOMB ? MG10_POSE_HIT : catches[t.laneCode]);
        // The speed is in 16.16 fixed point, so 0x20000 is 2.0.
        EXPECT_EQ(g.introCreatures[p].animSpeed, 0x20000);
        EXPECT_EQ(g.throwObjs[p].node.firstChild, nullptr) << "the object is gone";
        // Collected in player order, so the comparison below also requires one sound from each
        // object, in that order.
        sounds.push_back(t.kind == MG10_BOMB ? MG10_SOUND_BOMB : MG10_SOUND_CATCH);
    }
    EXPECT_EQ(Effects(), sounds);
}

// A loser holds its last frame; a winner at the celebration frame throws its fruits up (its score
// stays) and they fall back into the basket as splashes.
TEST_F(Mg10DrawTest, LosersHoldTheirLastFrameAndAWinnerThrowsItsFruitsIntoItsBasket) {
    gMg10Data.celebrationFrame = 14;
    BeginPlay();
    Mg10Game& g = gMg10;
    g.players[0].score = 7;
    g.players[1].score = 3;
    Mg10_Results();
    ASSERT_EQ(g.players[0].pose, MG10_POSE_WIN);
    // Puts a splash in the winner's column beforehand, so that the check for a cleared column has
    // something to clear.
    Mg10_SpawnSplash(0, 0.0f);
    // The creature keeps a pointer to this local record, so it has to stay alive through all the
    // updates below.
    AnimRecord record{};
    record.frameCount = 60;
    SceneObject& winner = g.creatures[0];
    winner.animRecord = &record;
    // Animation time is 16.16 as well; this puts the winner exactly on the celebration frame set
    // above.
    winner.animTime = 14 << 16;
    ClearSounds();
    Mg10_UpdateEndAnims();
    EXPECT_EQ(Effects(), (std::vector<std::int32_t>{MG10_SOUND_LOSE_FRUITS}));
    EXPECT_EQ(g.players[0].score, 7);
    EXPECT_EQ(g.players[0].splashShown[0], 0) << "the column's splashes are cleared";
    int thrown = 0;
    for (const Mg10Scatter& fruit : g.scatter[0]) {
        thrown += fruit.active;
    }
    // Five is the most thrown at once, even with a score of 7.
    EXPECT_EQ(thrown, 5);
    EXPECT_EQ(Obj_GetNextAnimFrame(&g.creatures[1]), 49) << "held at frame 49";
    EXPECT_TRUE(Obj_IsTexAnimFrame(&g.creatures[1], 49));
    for (int f = 0; f < 60; ++f) {
        Mg10_UpdateEndAnims();
    }
    // The sounds have been gathering since ClearSounds, so this covers the first update and the 60
    // after it, all with the winner on its celebration frame.
    EXPECT_EQ(Effects({MG10_SOUND_LOSE_FRUITS}).size(), 1u) << "one throw while the frame stays";
    EXPECT_EQ(Effects({MG10_SOUND_SPLASH}).size(), 5u);
    int splashes = 0;
    for (const std::int32_t shown : g.players[0].splashShown) {
        splashes += shown;
    }
    EXPECT_EQ(splashes, 5);
    EXPECT_LE(g.players[0].frameCounter, 70u) << "the win restarts after 70 frames";
}

TEST_F(Mg10DrawTest, TheDevelopersMenuStepsItsItemsWithinTheirBoundsAndTheCatchRangeMovesOnlyItsGuide) {
    BeginPlay();
    Mg10Game& g = gMg10;
    g.state = MG10_STATE_DEV_MENU;
    for (int i = 0; i < 7; ++i) {
        Frame({}, {PAD_BUTTON_D_DOWN});
    }
    // Seven presses from item 1 reach item 8, the catch range; the checks below mean nothing if
    // another item is selected.
    ASSERT_EQ(g.menuItem, 8);
    const Mg10Data before = g.tune;
    const float acceleration = g.acceleration;
    Frame({}, {PAD_BUTTON_D_LEFT});
    EXPECT_EQ(g.tune.catchRange, 19);
    Mg10Data after = g.tune;
    // With the one expected change put back, comparing the whole structure finds a change in any
    // other tuning value. The acceleration is kept outside it and is checked separately.
    after.catchRange = before.catchRange;
    EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0) << "no other tuning value";
    EXPECT_EQ(g.acceleration, acceleration);
    EXPECT_FLOAT_EQ(g.laneSpacing, 10.0f);
    EXPECT_FLOAT_EQ(g.catchLine, 110.0f);
    EXPECT_FLOAT_EQ(g.guides[1].position.y, 91.0f);
    EXPECT_FLOAT_EQ(g.creatures[3].position.x, 240.0f);

    struct Case {
        std::int32_t item;
        std::uint16_t pressed, held;
        // Lambdas without captures convert to plain function pointers, so they can reach only
        // globals such as gMg10.
        void (*set)();
        bool (*check)();
    };
    // A value already at its bound has to stay there, and one close to it has to end exactly on
    // it, as 0.15 does on 0.1; hence the exact comparisons. Items 9 and 10 are switches that turn
    // off. The last two items are stepped by a held button.
    const Case cases[] = {
        {8, PAD_BUTTON_D_LEFT, 0, [] { gMg10.tune.catchRange = 0; }, [] { return gMg10.tune.catchRange == 0; }},
        {3, PAD_BUTTON_D_RIGHT, 0, [] { gMg10.bombEraseRate = 100; }, [] { return gMg10.bombEraseRate == 100; }},
        {5, PAD_BUTTON_D_LEFT, 0, [] { gMg10.bombAvoidRate = 0; }, [] { return gMg10.bombAvoidRate == 0; }},
        {2, PAD_BUTTON_D_LEFT, 0, [] { gMg10.acceleration = 0.15f; }, [] { return gMg10.acceleration == 0.1f; }},
        {4, PAD_BUTTON_D_LEFT, 0, [] { gMg10.tune.basicSpacing = 1.05f; }, [] { return gMg10.tune.basicSpacing == 1.0f; }},
        {11, PAD_BUTTON_D_LEFT, 0, [] { gMg10.tune.fallInterval = 0.05f; }, [] { return gMg10.tune.fallInterval == 0.0f; }},
        {9, PAD_BUTTON_D_RIGHT, 0, [] {}, [] { return gMg10.tune.transitions == 0; }},
        {10, PAD_BUTTON_D_RIGHT, 0, [] {}, [] { return gMg10.tune.randomPatterns == 0; }},
        {1, 0, PAD_BUTTON_C_RIGHT, [] {}, [] { return gMg10.tune.cameraDistance == 820.0f; }},
        {13, 0, PAD_BUTTON_C_LEFT, [] {}, [] { return gMg10.tune.patternInterval == 18; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        BeginPlay();
        gMg10.state = MG10_STATE_DEV_MENU;
        gMg10.menuItem = c.item;
        c.set();
        Frame({c.held}, {c.pressed});
        // A held button steps once in each frame, so the second frame brings the pattern interval
        // from 20 over 19 to 18.
        if (c.held != 0) {
            Frame({c.held}, {});
        }
        EXPECT_TRUE(c.check());
    }
}

} // namespace
} // namespace KorvaneTest
