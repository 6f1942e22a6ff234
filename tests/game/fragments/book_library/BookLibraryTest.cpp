// The book library: the states of species and lettered forms, the view hand-off, the type icons,
// and the type background's cycle, its resume and its records.

#include "../lab_library/LabFixture.h"

#include "game/core/Video.h"
#include "game/fragments/book_library/BookLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// Checks the book library by writing its globals directly and reading back what its calls leave
// there or draw. The constructor points gBookRecord at the fixture's own record and fills three
// background records: those of types 7 and 9, and the last one, which has no key here. The
// background tests choose a phase with BookLib_SetBackgroundTypes and then step it by drawing,
// because the phase moves on with the frames drawn. Tests that look at the output call Mark first,
// so that Written gives back only the commands that follow.
class BookLibrary : public LabTest {
  protected:
    BookLibrary() {
        gBookRecord = &mRecord;
        gBookLibData.keys[0] = 7;
        gBookLibData.keys[1] = 9;
        gBookLibData.records[0] = Look(150, 60);
        gBookLibData.records[1] = Look(30, 90);
        gBookLibData.records[BOOK_BACKGROUND_RECORDS - 1] = Look(200, 10);
    }
    // gBookRecord points at a member of this fixture, so the library is reset here, while that
    // member still exists.
    ~BookLibrary() override { BookLib_ResetForTests(); }
    // Only the red of the primitive colour and the blue of the environment colour differ between
    // records, so one channel of each colour shows which record is in use and how far it has
    // faded. The alphas are not zero, so a fade that touched them would be seen.
    static BookTypeBackground Look(std::uint8_t red, std::uint8_t envBlue) {
        BookTypeBackground r{};
        r.prim[0] = red;
        r.prim[3] = 255;
        r.env[2] = envBlue;
        r.env[3] = 128;
        r.repeatX = 2.0f;
        r.repeatY = 1.0f;
        return r;
    }
    // The phases the background goes through, each with the frames it lasted.
    static std::vector<std::pair<int, int>> Cycle(int frames) {
        std::vector<std::pair<int, int>> runs;
        for (int i = 0; i < frames; ++i) {
            BookLib_DrawBackground(0);
            // The phase is read after the draw, so a frame that changes the phase counts for the
            // new one. A phase that comes back later starts a run of its own.
            if (runs.empty() || runs.back().first != gBookBackground.phase) {
                runs.emplace_back(gBookBackground.phase, 0);
            }
            ++runs.back().second;
        }
        return runs;
    }
    BookRecord mRecord{};
};

TEST_F(BookLibrary, StatesReadTheFormsInALetteredListAndTheSpeciesOtherwise) {
    mRecord.speciesStates[201 - 1] = 1;
    mRecord.speciesStates[251 - 1] = 3;
    mRecord.formStates[0] = 2;
    mRecord.formStates[1] = 3;
    mRecord.formStates[25] = 2;
    struct Case {
        std::int32_t kind, id, state;
    };
    // speciesStates is indexed by species less one and formStates by letter less one. Id 201 is
    // the first letter and ids from 254 the following ones, so 278 is letter 26 and reads
    // formStates[25]. The regional list gives 254 and 278 the state of species 201. An id outside
    // the range of its list gives 0.
    const Case cases[] = {
        {BOOK_LIST_REGIONAL, 201, 1}, {BOOK_LIST_REGIONAL, 254, 1}, {BOOK_LIST_REGIONAL, 278, 1},
        {BOOK_LIST_NUMBER, 251, 3},   {BOOK_LIST_NUMBER, 252, 0},   {BOOK_LIST_NUMBER, 0, 0},
        {BOOK_LIST_FORMS_SEEN, 201, 2}, {BOOK_LIST_FORMS_SEEN, 254, 3}, {BOOK_LIST_FORMS_LETTER, 278, 2},
        {BOOK_LIST_FORMS_LETTER, 5, 0},
    };
    for (const Case& c : cases) {
        mRecord.listKind = c.kind;
        EXPECT_EQ(BookLib_GetSpeciesState(c.id), c.state) << "kind " << c.kind << " id " << c.id;
    }
    EXPECT_EQ(BookLib_FormLetter(201), 1);
    EXPECT_EQ(BookLib_FormLetter(254), 2);
    EXPECT_EQ(BookLib_FormLetter(278), 26);
}

TEST_F(BookLibrary, AViewsRotationGoesThroughTheRecordAndBack) {
    SceneObject root{};
    root.rotation = {100, -200, 300};
    // The value needs more than 16 bits, so a hand-off through a halfword would lose it.
    root.animTime = 0x30000;
    ModelView view{};
    view.object = &root;
    view.spinSpeed = 48;
    view.spinDelay = 77;
    EXPECT_EQ(BookLib_SaveView(&view), 77);
    // The second object and view start at zero, so matching values can only have come through the
    // record.
    SceneObject other{};
    ModelView next{};
    next.object = &other;
    BookLib_RestoreView(&next);
    EXPECT_EQ(other.rotation.x, 100);
    EXPECT_EQ(other.rotation.y, -200);
    EXPECT_EQ(other.rotation.z, 300);
    EXPECT_EQ(other.animTime, 0x30000);
    EXPECT_EQ(next.spinSpeed, 48);
    EXPECT_EQ(next.spinDelay, 77);
}

TEST_F(BookLibrary, TypeIconsFollowTheirTable) {
    std::vector<LabImage> icons(18, LabImage{8, 8, 0, 2});
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // Each icon gets a width of its own, so the drawn width names the image: code 0 uses image
        // 12, which is 8 + 2 * 12 = 32 pixels wide. Code 99, outside the table, draws image 3 as
        // codes 10 and 19 do.
        icons[i].width = static_cast<std::uint16_t>(8 + 2 * i);
    }
    InstallImageGroup(332, icons);
    for (const auto& [code, index] : {std::pair{0, 12}, {9, 16}, {10, 3}, {19, 3}, {20, 6}, {27, 4}, {99, 3}}) {
        Mark();
        BookLib_DrawTypeIcon(10, 20, code);
        const std::vector<TexRect> rects = TexRects(Written());
        ASSERT_EQ(rects.size(), 1u) << code;
        EXPECT_EQ(rects[0].x1 - rects[0].x0, 8 + 2 * index) << "code " << code;
    }
}

TEST_F(BookLibrary, TwoTypesHoldTwoSecondsAndFadeAQuarterSecondAtEitherRate) {
    gBookBackgroundAnimating = 1;
    // A quarter of a second at 50 frames is 12.5, which is cut to 12.
    for (const auto& [fps, hold, fade] : {std::tuple{60, 120, 15}, {50, 100, 12}}) {
        Video_SetFramesPerSecondForTests(fps);
        BookLib_LoadBackground();
        BookLib_SetBackgroundTypes(7, 9, BOOK_PHASE_START, 0);
        EXPECT_EQ(gBookBackground.phase, BOOK_PHASE_HOLD_A);
        // Two holds and four fades make one full cycle, and the ten extra frames show the first
        // hold starting again. At 60 frames that is 240 + 60 + 10 = 310 draws, the sum of the runs
        // below.
        const std::vector<std::pair<int, int>> runs = Cycle(2 * hold + 4 * fade + 10);
        // The first hold has done its first frame at the start.
        const std::vector<std::pair<int, int>> want = {{2, hold - 1}, {3, fade}, {4, fade}, {5, hold},
                                                       {6, fade},     {7, fade}, {2, 11}};
        EXPECT_EQ(runs, want) << fps << " frames a second";
    }
    // One type, or a species only seen (the type of no key: the last record), stays put.
    BookLib_SetBackgroundTypes(9, 9, BOOK_PHASE_START, 0);
    EXPECT_EQ(gBookBackground.phase, BOOK_PHASE_STATIC);
    mRecord.speciesStates[25 - 1] = 1;
    BookLib_SetSpeciesBackground(25, BOOK_PHASE_START);
    EXPECT_EQ(gBookBackground.phase, BOOK_PHASE_STATIC);
    // 200 is the red of the last record, so neither key was matched.
    EXPECT_EQ(gBookBackground.prim[0], 200);
    // 300 frames are longer than a whole cycle at 50 frames a second (248), so a background that
    // still moved would show more than one run.
    EXPECT_EQ(Cycle(300).size(), 1u);
}

TEST_F(BookLibrary, AResumeInTheMiddleOfAFadeShowsTheSameColour) {
    Video_SetFramesPerSecondForTests(60);
    BookLib_LoadBackground();
    gBookBackgroundAnimating = 1;
    BookLib_SetBackgroundTypes(7, 9, BOOK_PHASE_FADE_A_OUT, 0);
    Cycle(7);
    const std::vector<std::uint8_t> fading = {gBookBackground.prim[0], gBookBackground.env[2]};
    EXPECT_EQ(fading, (std::vector<std::uint8_t>{80, 32})) << "150 and 60 less seven fifteenths";
    // The last argument is the number of frames already spent in the phase: starting at 7 must
    // give what seven draws from 0 gave, 150 - 70 = 80 and 60 - 28 = 32.
    BookLib_SetBackgroundTypes(7, 9, BOOK_PHASE_FADE_A_OUT, 7);
    EXPECT_EQ((std::vector<std::uint8_t>{gBookBackground.prim[0], gBookBackground.env[2]}), fading);
    BookLib_SetBackgroundTypes(7, 9, BOOK_PHASE_FADE_B_IN, 5);
    EXPECT_EQ(gBookBackground.prim[0], 10) << "30 in fifteen steps from black";
    EXPECT_EQ(gBookBackground.prim[3], 255) << "the alphas do not fade";

    // The animation switch off freezes the phase and the scrolling.
    gBookBackgroundAnimating = 0;
    gBookLibData.records[1].scroll[0] = 3;
    // Only ten frames of this fade are left, so 40 draws would reach another phase if it still
    // advanced.
    const std::vector<std::pair<int, int>> frozen = Cycle(40);
    EXPECT_EQ(frozen, (std::vector<std::pair<int, int>>{{BOOK_PHASE_FADE_B_IN, 40}}));
    EXPECT_EQ(gBookBackground.offsets[0], 0);
}

TEST_F(BookLibrary, TheViewsBackgroundRepeatsItsTexturesAcrossTheView) {
    BookLib_SetBackgroundTypes(7, 7, BOOK_PHASE_START, 0);
    ModelView view{};
    view.width = 100;
    view.height = 80;
    Mark();
    BookLib_DrawViewBackground(&view, 1);
    const std::vector<DisplayCommand> written = Written();
    const std::vector<TexRect> rects = TexRects(written);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].dsdx, 655) << "two times 32 texels over 100 pixels";
    // One repeat of 32 texels over 80 pixels is 0.4 texel a pixel, and 0.4 * 1024 = 409.6 is
    // rounded up, while 655.36 above is rounded down.
    EXPECT_EQ(rects[0].dtdy, 410);
    // Texture origins count 32 to the texel, so this is half a texel before the edge.
    EXPECT_EQ(rects[0].s, -16);
    bool secondMode = false;
    for (const DisplayCommand& c : written) {
        secondMode |= c.w0 == 0xE200001Cu && c.w1 == 0x0C184340u;
    }
    EXPECT_TRUE(secondMode);
}

} // namespace
} // namespace KorvaneTest
