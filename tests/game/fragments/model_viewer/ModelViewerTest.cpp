// The model viewer over a model loader of the test's own: the page wraps, the colour values with
// their wraps in shown units, the sum line's warning, the frame step, the species list, and the
// size survey's maxima and its return to species 151.

#include "game/fragments/model_viewer/ModelViewer.h"
#include "game/core/Pads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Holds the species of each load request in call order. The loader's lambdas capture nothing, so
// the list stands at namespace scope, and the fixture empties it after each test.
std::vector<std::int32_t> sRequests;

// Species 10 has the largest model, species 20 the largest animation (its third), species 30 the
// largest model and animation together; species 40 has no animations.
const ModelViewerLoaderFake kLoader = {
    [](std::int32_t species, std::int32_t, std::int32_t) { sRequests.push_back(species); },
    [](std::int32_t species) { return species == 10   ? 90000
                                      : species == 30 ? 80000
                                                      : 1000; },
    [](std::int32_t species) { return species == 40 ? 0 : 3; },
    [](std::int32_t species, std::int32_t animation) {
        // Species 30 gives 60000 for each animation, so its model and largest animation make 80000
        // + 60000 = 140000. That beats species 10 with 90000 + 200 and species 20 with 1000 +
        // 70000, so each maximum has a different owner.
        return species == 20 && animation == 2 ? 70000 : species == 30 ? 60000 : 100 * animation;
    },
};

class ModelViewerPages : public ::testing::Test {
  protected:
    // The state is value-initialised on the heap, so the constructor sets just the species and a
    // frame step of -1, the value at which stepping is off.
    ModelViewerPages() {
        ModelViewer_SetLoaderForTests(&kLoader);
        mState->species = MODEL_VIEWER_START_SPECIES;
        mState->frameStep = -1;
    }
    // The loader, the request list and the pad state outlive the fixture, so they are put back
    // here, or one test's buttons and requests would reach the next.
    ~ModelViewerPages() override {
        ModelViewer_SetLoaderForTests(nullptr);
        sRequests.clear();
        gPadStates[0] = PadState{};
    }
    // Passes the three button words straight to the page handler and hands back its result. A call
    // such as Press(0, button) therefore acts as a repeat, not as a fresh press.
    std::int32_t Press(std::uint16_t pressed, std::uint16_t repeated = 0, std::uint16_t held = 0) {
        return ModelViewer_HandlePage(mState.get(), pressed, repeated, held);
    }

    std::unique_ptr<ModelViewerState> mState = std::make_unique<ModelViewerState>();
};

// Up from page 0 gives 11 and down from there gives 0, so the pages run from 0 to 11. The
// handler's result tells A with Z held (3) from A alone (2) and from B (1).
TEST_F(ModelViewerPages, PagesWrapAtBothEnds) {
    Press(0, PAD_BUTTON_D_UP);
    EXPECT_EQ(mState->page, 11);
    Press(0, PAD_BUTTON_D_DOWN);
    EXPECT_EQ(mState->page, 0);
    EXPECT_EQ(Press(PAD_BUTTON_A, 0, PAD_BUTTON_Z), 3);
    EXPECT_EQ(Press(PAD_BUTTON_A), 2);
    EXPECT_EQ(Press(PAD_BUTTON_B), 1);
}

// The hue is kept in 64ths: 11520 is 180 * 64, and one step right would be 181, which is shown as
// -179. The shades are signed bytes from -8 to 8, in bits 24 to 31 on page 5 and bits 16 to 23 on
// page 6, so a step past either end lands on the other.
TEST_F(ModelViewerPages, TheHueAndShadesWrapInShownUnitsAndAChangeIsLoaded) {
    const struct {
        std::int32_t page;
        std::int32_t start; // the colour edit value
        std::uint16_t button;
        std::int32_t shown;
    } cases[] = {
        {4, 11520, PAD_BUTTON_D_RIGHT, -179},      {4, 0xFFFF & -11520, PAD_BUTTON_D_LEFT, 179},
        {4, 64 * 10, PAD_BUTTON_D_RIGHT, 11},      {5, 8 << 24, PAD_BUTTON_D_RIGHT, -8},
        {5, -8 * (1 << 24), PAD_BUTTON_D_LEFT, 8}, {6, 0xF8 << 16, PAD_BUTTON_D_LEFT, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " from " << c.start);
        mState->page = c.page;
        mState->colourEdit = c.start;
        // With the loaded colour equal to the edited one, the press alone makes them differ, and
        // exactly one load request must follow.
        mState->colourLoaded = c.start;
        sRequests.clear();
        Press(0, c.button);
        // The unsigned shift brings the wanted byte to the bottom, and the narrowing to int8_t
        // drops the rest and restores the sign, so 0xF8 reads as -8.
        const std::int32_t shown =
            c.page == 4 ? ModelViewer_ShownHue(mState->colourEdit)
                        : static_cast<std::int8_t>(static_cast<std::uint32_t>(mState->colourEdit) >>
                                                   (c.page == 5 ? 24 : 16));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(sRequests, std::vector<std::int32_t>{MODEL_VIEWER_START_SPECIES});
        EXPECT_EQ(mState->colourLoaded, mState->colourEdit);
    }
}

TEST_F(ModelViewerPages, TheSpeciesStaysWithinItsRangeAndAChangeShowsPlainColours) {
    mState->species = 280;
    mState->colourLoaded = 5;
    Press(0, PAD_BUTTON_D_RIGHT);
    EXPECT_EQ(mState->species, 280);
    EXPECT_TRUE(sRequests.empty());
    // This step does change the species, so it makes a request and sets the loaded colour from 5
    // back to 0.
    Press(0, PAD_BUTTON_D_LEFT);
    EXPECT_EQ(mState->species, 279);
    EXPECT_EQ(mState->colourLoaded, 0);
    // Left at species 0 must ask for nothing, so the list still holds just the 279 of the step
    // before.
    mState->species = 0;
    Press(0, PAD_BUTTON_D_LEFT);
    EXPECT_EQ(sRequests, std::vector<std::int32_t>{279});
}

// 150000 + 5648 is 155648, exactly 152 * 1024, and does not warn. One byte more rounds up to 153K,
// returns 1 and shows the limit as 152K instead of the 304K that 0x4C000 bytes make.
TEST(ModelViewerSumLine, WarnsFromOneByteOverOneHundredFiftyTwoKilobytes) {
    char line[64];
    EXPECT_EQ(ModelViewer_FormatSumLine(line, sizeof line, 150000, 5648, 0x4C000), 0);
    EXPECT_EQ(std::string(line), "Sum 152K/304K");
    EXPECT_EQ(ModelViewer_FormatSumLine(line, sizeof line, 150000, 5649, 0x4C000), 1);
    EXPECT_EQ(std::string(line), "<COL1,PUSH,255,0,0,255>Sum 153K/152K<COL1,POP>");
}

// START is taken before A: from -1 both together give 0 and then 1 within one call, while A alone
// leaves -1 as it was.
TEST_F(ModelViewerPages, StartTogglesTheFrameStepAndAStepsOnce) {
    const struct {
        std::int32_t before;
        std::uint16_t pressed;
        std::int32_t after;
    } cases[] = {{-1, PAD_BUTTON_START, 0},
                 {-1, PAD_BUTTON_START | PAD_BUTTON_A, 1},
                 {0, PAD_BUTTON_A, 1},
                 {0, PAD_BUTTON_START, -1},
                 {-1, PAD_BUTTON_A, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " " << c.pressed);
        mState->frameStep = c.before;
        // The camera update takes its buttons from the global pad state, not from arguments as the
        // page handler does.
        gPadStates[0].pressed = c.pressed;
        ModelViewer_UpdateCamera(mState.get());
        EXPECT_EQ(mState->frameStep, c.after);
    }
}

// The cursor covers rows 0 to 9, and a move past row 9 scrolls the list instead. The first row
// stops at 271, since 271 + 9 is 280, the last species.
TEST_F(ModelViewerPages, TheSpeciesListScrollsWithinItsRowsAndTakesTheChosenOne) {
    mState->listFirst = 0;
    mState->listCursor = 0;
    ModelViewer_SpeciesListInput(mState.get(), 0, PAD_BUTTON_D_UP);
    EXPECT_EQ(mState->listFirst, 0);
    mState->listCursor = 9;
    ModelViewer_SpeciesListInput(mState.get(), 0, PAD_BUTTON_D_DOWN);
    EXPECT_EQ(mState->listFirst, 1);
    mState->listFirst = 265;
    ModelViewer_SpeciesListInput(mState.get(), 0, PAD_BUTTON_D_RIGHT);
    EXPECT_EQ(mState->listFirst, 271);
    // The chosen species is the first row plus the cursor, here 271 + 9 = 280.
    mState->popups[MODEL_VIEWER_POPUP_LIST].state = VIEWER_POPUP_CHOSEN;
    ModelViewer_SpeciesListInput(mState.get(), 0, 0);
    EXPECT_EQ(mState->species, 280);
}

TEST_F(ModelViewerPages, TheSurveyFindsTheLargestAndReturnsToSpecies151) {
    mState->species = 0;
    std::int32_t state = MODEL_VIEWER_SURVEY;
    int frames = 0;
    // The bound of 2000 frames makes a survey that never finishes fail the state check below
    // instead of hanging the test.
    for (; state == MODEL_VIEWER_SURVEY && frames < 2000; ++frames) {
        state = ModelViewer_Step(mState.get(), state);
    }
    EXPECT_EQ(state, MODEL_VIEWER_BROWSING);
    const ModelViewerSurvey& v = mState->survey;
    EXPECT_EQ(v.modelSpecies, 10);
    EXPECT_EQ(v.modelBytes, 90000);
    EXPECT_EQ(v.animSpecies, 20);
    EXPECT_EQ(v.animBytes, 70000);
    EXPECT_EQ(v.sumSpecies, 30);
    EXPECT_EQ(v.sumBytes, 140000);
    EXPECT_EQ(mState->species, MODEL_VIEWER_START_SPECIES);
    // Every species 0..280 asked for once, then 151 again; one step a frame.
    ASSERT_EQ(sRequests.size(), 282u);
    EXPECT_EQ(sRequests.front(), 0);
    EXPECT_EQ(sRequests[280], 280);
    EXPECT_EQ(sRequests.back(), MODEL_VIEWER_START_SPECIES);
    // 281 species in more than 562 frames means that the survey spends over two frames on a
    // species on average.
    EXPECT_GT(frames, 281 * 2);
}

} // namespace
} // namespace KorvaneTest
