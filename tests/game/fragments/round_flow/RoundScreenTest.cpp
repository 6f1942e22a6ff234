// The round screen built over synthetic round states: the mode lookups, the line-up screen (faces
// from a picture archive of the test's own, the portraits queued in a plain portrait set, the
// pages and the stacked middle column), the result screen (flags by mode group, menus, the
// battle order) and the start that reveals the first panels.

#include "RoundFixture.h"

#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"
#include "game/fragments/round_flow/RoundScreen.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/TexturedRects.h"

#include "support/GameGraphicsData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

using Refs = std::vector<std::pair<int, int>>;

// Returns the images as a vector so that one comparison checks their number, order and values. The
// output array starts uninitialised and only the first n entries are read, so the lookup has to
// write each entry it counts in its return value.
Refs RoundBannerOf(int mode, int room, int round, int lineup) {
    RoundImageRef out[ROUND_BANNER_IMAGES];
    const int n = Round_GetRoundBanner(mode, room, round, lineup, out);
    Refs refs;
    for (int i = 0; i < n; ++i) {
        refs.emplace_back(out[i].group, out[i].index);
    }
    return refs;
}

TEST(RoundScreenLookups, PageCountsCountFourRoundsAPageAgainstTheComputerOnly) {
    // A page holds four rounds and the count stops at two: 4 rounds give 1 page, 5 give 2, and 16
    // still give 2. An empty line-up gives 0. The slot is tested as well, since slots 0 and 0xFE
    // get no page even with 8 rounds.
    struct Case {
        int slot, lineup, pages;
    } const cases[] = {{0xFF, 0, 0}, {0xFF, 1, 1}, {0xFF, 4, 1}, {0xFF, 5, 2}, {0xFF, 8, 2}, {0xFF, 16, 2},
                       {0, 8, 0},    {0xFE, 8, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Round_GetPageCount(c.slot, c.lineup), c.pages) << c.slot << " " << c.lineup;
    }
}

TEST(RoundScreenLookups, BannersAndTitlesFollowTheModeGroupRoomAndRound) {
    // The two digit tables get different values so that a row shows which table and which entry
    // was read. The cup row at round 3 must return {101, 7} from the first table, the castle rows
    // at round 2 must return {101, 9} from the second.
    gRoundBannerDigits[3] = 7;
    gRoundCastleBannerDigits[2] = 9;
    struct Case {
        int mode, room, round, lineup;
        Refs banner;
    } const cases[] = {
        // A cup's last and second-to-last rounds past round 5, then an early and a late middle round.
        {0x0001, 2, 7, 8, {{87, 3}, {110, 3}}},
        {0x0001, 2, 6, 8, {{87, 3}, {110, 5}}},
        {0x0002, 1, 3, 8, {{87, 1}, {110, 0}, {101, 7}}},
        {0x0000, 0, 6, 10, {}},
        {0x0004, 1, 0, 3, {}},
        {0x0110, 0, 0, 3, {{91, 0}}},
        {0x0720, 0, 0, 3, {{100, 0}}},
        {0x0203, 0, 0, 3, {{110, 6}}},
        {0x0300, 11, 2, 5, {{107, 0}, {101, 9}}},
        {0x0300, 15, 2, 5, {{114, 1}}},
        {0x0300, 5, 4, 5, {{111, 0}}},
        {0x0300, 5, 2, 5, {{111, 2}, {101, 9}}},
        {0x0300, 5, 6, 9, {}},
        {0x0400, 0, 0, 3, {}},
    };
    // Rounds count from zero, so round 7 of 8 is the last one and round 6 the one before it. The
    // castle follows the same count: round 4 of 5 gives the single image {111, 0}, while round 2
    // gives {111, 2} and a digit. An empty list is a valid answer and means that no round banner
    // exists.
    for (const Case& c : cases) {
        EXPECT_EQ(RoundBannerOf(c.mode, c.room, c.round, c.lineup), c.banner) << std::hex << c.mode << std::dec << " room "
                                                                              << c.room << " round " << c.round;
    }
    // Each row holds the answers of four separate lookups for one mode and room, with -1 for none.
    // They don't depend on each other: castle room 4 has no mode banner, yet its round banner
    // group is 111. The low byte of the mode can matter too: 0x0100 and 0x0110 share mode banner
    // group 92 but use round groups 110 and 91.
    struct Mode {
        int mode, room, banner[2], bannerGroup, roundGroup, title;
    } const modes[] = {
        {0x0003, 1, {110, 6}, 110, 87, 86},   {0x0005, 1, {-1, -1}, -1, -1, -1}, {0x0100, 0, {92, 0}, 92, 110, -1},
        {0x0110, 0, {92, 0}, 92, 91, -1},     {0x0200, 0, {93, 0}, 93, 110, -1}, {0x0300, 5, {96, 5}, 96, 111, 57},
        {0x0300, 15, {114, 0}, 114, 114, 79}, {0x0300, 24, {106, 0}, 106, 106, 82}, {0x0300, 4, {-1, -1}, -1, 111, -1},
        {0x0400, 0, {108, 0}, 108, -1, -1},   {0x0500, 0, {112, 1}, 112, -1, -1}, {0x0600, 0, {105, 0}, 105, -1, -1},
        {0x0700, 0, {99, 0}, 99, 110, -1},    {0x0800, 0, {-1, -1}, -1, -1, -1},
    };
    for (const Mode& m : modes) {
        // Starting from -1 lets rows without a banner compare against {-1, -1}: when the lookup
        // returns 0, the reference has to read as -1 whether or not it was written.
        RoundImageRef ref{-1, -1};
        EXPECT_EQ(Round_GetModeBanner(m.mode, m.room, &ref), m.banner[0] >= 0 ? 1 : 0) << std::hex << m.mode;
        EXPECT_EQ(ref.group, m.banner[0]) << std::hex << m.mode;
        EXPECT_EQ(ref.index, m.banner[1]) << std::hex << m.mode;
        EXPECT_EQ(Round_GetModeBannerGroup(m.mode, m.room), m.bannerGroup) << std::hex << m.mode;
        EXPECT_EQ(Round_GetRoundBannerGroup(m.mode, m.room), m.roundGroup) << std::hex << m.mode;
        EXPECT_EQ(Round_GetTitleTextId(m.mode, m.room), m.title) << std::hex << m.mode;
    }
    Round_ResetForTests();
}

// The search returns the index of the first record that can lend its portrait, or -1. Species
// alone doesn't decide it: the shiny differs from the first record only in dvWord and is refused,
// and so is the second form of species 235.
TEST(RoundScreenLookups, ThePortraitOfATwinIsSharedButNotOfAShinyOrAnotherForm) {
    MonRecord a{};
    a.species = 25;
    a.dvWord = 0x1234;
    MonRecord twin = a;
    MonRecord shiny = a;
    shiny.dvWord = 0x2AAA;
    MonRecord formA{};
    formA.species = 235;
    formA.dvWord = 1;
    MonRecord formB = formA;
    formB.dvWord = 2;
    MonRecord formA2 = formA;
    formA2.dvWord = 10;
    // The order of this list gives the expected results: 0 stands for the plain record and 1 for
    // the form. A count of 0 must return -1 although the pointer is valid.
    const MonRecord* list[] = {&a, &formA};
    EXPECT_EQ(Round_FindSamePortrait(&twin, list, 2), 0);
    EXPECT_EQ(Round_FindSamePortrait(&shiny, list, 2), -1);
    EXPECT_EQ(Round_FindSamePortrait(&formB, list, 2), -1);
    EXPECT_EQ(Round_FindSamePortrait(&formA2, list, 2), 1) << "1 and 10 are the same form";
    EXPECT_EQ(Round_FindSamePortrait(&twin, list, 0), -1);
    // The expected variants of species 235 fit the remainder of dvWord by 9: 17 gives 8, while 1
    // and 10 both give 1 and so share a portrait. Species 234 yields 0 for the same dvWord, so the
    // word separates forms only for a species that has them.
    EXPECT_EQ(Species_GetVariant(235, 17), 8);
    EXPECT_EQ(Species_GetVariant(234, 17), 0);
}

// In a battle byte the high half is the side and the low half the member, which makes the portrait
// side * perSide + member: with six a side, 0x15 is 6 + 5 = 11. Portraits that were named come
// first in the order of their bytes, the others follow in ascending order, and orderCount counts
// only the named ones. The first row shows that 0xFF ends the list, as the 0x00 and 0x01 behind it
// add nothing.
TEST(RoundScreenLookups, TheBattleOrderSkipsBytesThatNameNoPortrait) {
    RoundRecord block{};
    RoundState state{};
    state.block = &block;
    RoundScreen screen{};
    screen.state = &state;
    struct Case {
        std::vector<std::uint8_t> data;
        int perSide, count;
        std::vector<std::int16_t> order;
    } const cases[] = {
        {{0xFF, 0x00, 0x01}, 3, 0, {0, 1, 2, 3, 4, 5}},
        // Side 2, member 3 of three, and a portrait named twice would run past the twelve entries.
        {{0x10, 0x25, 0x03, 0x01, 0x10, 0xFF}, 3, 2, {3, 1, 0, 2, 4, 5}},
        {{0x15, 0x05, 0x00, 0x0F, 0x11, 0x10, 0x01, 0x02, 0x03, 0x04, 0x12, 0x13}, 6, 11,
         {11, 5, 0, 7, 6, 1, 2, 3, 4, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        // The rest of the buffer is filled with the end mark, so bytes from the row before can't
        // be read as further entries behind a shorter one.
        std::memset(block.battleData, 0xFF, sizeof block.battleData);
        std::memcpy(block.battleData, c.data.data(), c.data.size());
        // A pattern that is no valid portrait index is put in first, so an entry the function
        // fails to write shows up in the comparison. Only the first 2 * perSide entries are
        // compared, as no more are in use.
        std::memset(screen.order, 0x7F, sizeof screen.order);
        Round_BuildBattleOrder(&screen, c.perSide);
        EXPECT_EQ(screen.orderCount, c.count);
        EXPECT_EQ(std::vector<std::int16_t>(screen.order, screen.order + 2 * c.perSide), c.order);
    }
}

// A picture is recognised by its width, which the test data sets to face * 10 + variant: 641 is
// face 64, variant 1, and 703 is face 70, variant 3. A missing picture gives -1, so expected
// values can state absence too.
int FaceOf(const ImageRecord* picture) {
    return picture != nullptr ? picture->width : -1;
}

// Lists the panel types in the order of the screen's array, leaving out free entries. The expected
// lists therefore pin the order in which panels are placed as well as their number.
std::vector<int> Types(const RoundScreen& screen) {
    std::vector<int> types;
    for (const RoundPanel& panel : screen.panels) {
        if (panel.type != ROUND_PANEL_FREE) {
            types.push_back(panel.type);
        }
    }
    return types;
}

// The pointer leads into gRoundScreen's own array, so opening another screen can change the panel
// behind it. It is null when the screen has no such panel, which several tests check for.
const RoundPanel* Panel(int type, int index = 0) {
    return RoundScreen_FindPanel(type, index, gRoundScreen.panels, ROUND_SCREEN_PANELS);
}

// The fields not named here stay zero. With the defaults this makes records that differ only in
// species, and two calls with the same species and dvWord count as the same portrait whatever
// their hp.
MonRecord Mon(std::uint8_t species, std::uint16_t dv = 0, std::uint16_t hp = 0, std::uint16_t maxHp = 0) {
    MonRecord mon{};
    mon.species = species;
    mon.dvWord = dv;
    mon.hp = hp;
    mon.maxHp = maxHp;
    return mon;
}

// Fixture for the tests that open a whole screen. Its constructor supplies every picture, text and
// image before Run installs them, so a test that needs other assets has to put them in before it
// calls Run.
class RoundScreens : public RoundTest {
  protected:
    RoundScreens() {
        Game::Round::SetScreenFakesForTests(nullptr);
        // The heights are indexed by panel type. The three types stacked on the line-up screen
        // have 100, 30 and 20, all different, so that a y position tells which panels lie above:
        // 100 is below the page, 130 below the page and the mode banner. A change here shifts the
        // positions expected in the tests.
        const std::int16_t heights[ROUND_PANEL_TYPES] = {0, 100, 30, 20, 150, 40, 150, 150, 120, 0, 60, 80};
        std::memcpy(gRoundPanelHeights, heights, sizeof heights);
        // Face 64 is the lone player's, 65 the one for two players, and 70 the trainers', with
        // four variants. Face 66 is left out on purpose: the test of a missing side face asks for
        // it.
        PutPictures(64, Faces(64, 2));
        PutPictures(65, Faces(65, 1));
        PutPictures(70, Faces(70, 4));
        PutMessages(18, Texts(18));
        PutMessages(72, Texts(72));
        PutMessages(76, {"Quote zero", "Two\nlines"});
        PutImages(284, ImageGroupFile({MakeImage(24, 8, 0, 2)}));
        PutImages(104, ImageGroupFile({MakeImage(32, 16, 0, 2)}));
    }

    // Message i of the group reads "<group>.<i>" ("#01" in the round texts).
    static std::vector<std::string> Texts(int group) {
        std::vector<std::string> texts;
        for (int i = 0; i < 100; ++i) {
            texts.push_back(std::to_string(group) + "." + std::to_string(i));
        }
        // Three texts of group 18 are formats rather than plain labels. #01 takes a number and #10
        // and #11 take strings, so text 56 can join a class and a stage into a line such as "18.91
        // - Round 3".
        if (group == 18) {
            texts[75] = "Round #01";
            texts[76] = "Castle #01";
            texts[56] = "#10 - #11";
        }
        return texts;
    }

    // The body on the game thread with the images, messages and pictures open.
    void Run(const std::function<void()>& body) {
        Install();
        OnGameThread([&] {
            Heap_PushTag(GAME_TAG('T', 'S', 'C', 'R'));
            RomAssetTable_Load();
            Assets_Init(ASSETS_IMAGES | ASSETS_MESSAGES | ASSETS_PICTURES);
            for (const int group : {18, 72, 76}) {
                Message_LoadGroup(group);
            }
            body();
            Assets_Forget();
            Heap_PopTag(GAME_TAG('T', 'S', 'C', 'R'));
        });
    }

    // One player against the computer (or the slots given), the line-up's trainers with face 70.
    static RoundState State(RoundRecord& block, std::int16_t lineup) {
        RoundState state{};
        state.block = &block;
        state.lineupCount = lineup;
        for (int j = 0; j < ROUND_LINEUP_CAPACITY; ++j) {
            // The variants repeat every four trainers, so round 5 shows variant 1, picture 701.
            // Entries past the line-up get face -1, which leaves their picture null.
            state.faceOf[j] = {static_cast<std::int16_t>(j < lineup ? 70 : -1), static_cast<std::int16_t>(j % 4)};
        }
        for (int s = 0; s < 2; ++s) {
            state.side[s].players = 1;
            state.side[s].slot[0] = block.slot[s];
            state.side[s].slot[1] = MATCH_PLAYER_NONE;
        }
        return state;
    }
};

// Three rounds fit on one page, and round 1 of 3 is the second-to-last. The panels get their final
// places when the screen opens, while offsetDy holds how far away they start: a screen height
// above or below.
TEST_F(RoundScreens, TheLineUpShowsBothTeamsThePageAndTheStackedBanners) {
    RoundRecord block = Block(0x0000, 2, {0, MATCH_PLAYER_COMPUTER});
    block.round = 1;
    block.series = 1;
    // The first two members are twins and the computer's first member is a third copy, so sharing
    // is tested both within a team and across the two. The computer's second member differs from
    // them only by its shiny dvWord.
    block.team[0][0] = Mon(25, 0x1234);
    block.team[0][1] = Mon(25, 0x1234);
    block.team[0][2] = Mon(7);
    block.team[1][0] = Mon(25, 0x1234);
    block.team[1][1] = Mon(25, 0x2AAA);
    std::strcpy(reinterpret_cast<char*>(block.playerInfo[0]), "PLAYER");
    Run([&] {
        RoundState state = State(block, 3);
        // Twelve portraits are two teams of six, so entry 7 is team 1, member 1. The same split
        // gives the computer's team panel its first portrait, 6.
        state.portraits = PortraitSet_Create(nullptr, 12, 8, 8);
        ASSERT_NE(state.portraits, nullptr);
        ASSERT_EQ(RoundScreen_Open(&state, ROUND_SCREEN_LINEUP), 1);
        const RoundScreen& screen = gRoundScreen;
        EXPECT_EQ(screen.flags, ROUND_FLAG_ACTIVE | ROUND_FLAG_REVEAL);
        EXPECT_EQ(screen.step, 0);
        EXPECT_EQ(FaceOf(screen.sideFace[0]), 641) << "a lone player's face 64, variant 1";
        EXPECT_EQ(FaceOf(screen.sideFace[1]), 641);
        EXPECT_EQ((std::vector<int>{FaceOf(screen.lineupFace[0]), FaceOf(screen.lineupFace[1]),
                                    FaceOf(screen.lineupFace[2]), FaceOf(screen.lineupFace[3])}),
                  (std::vector<int>{700, 701, 702, -1}));
        EXPECT_EQ(screen.flight.emblem, 1);
        EXPECT_EQ(screen.flight.spinSpeed, 4 << 16);
        EXPECT_EQ(screen.flight.toX, 272);
        EXPECT_EQ(screen.flight.fromY, 192);

        EXPECT_EQ(Types(screen), (std::vector<int>{1, 2, 3, 4, 4}));
        EXPECT_EQ(screen.pageCount, 1);
        // Each stacked panel lands at layoutTop + 41 + its slot's y. The page is at 50 + 41 + 0 =
        // 91, the mode banner at 50 + 41 + 100 = 191 and the round banner at 50 + 41 + 130 = 221.
        ASSERT_EQ(screen.layoutCount, 3);
        EXPECT_EQ(screen.layout[1].y, 100);
        EXPECT_EQ(screen.layout[2].y, 130);
        EXPECT_EQ(screen.layoutTop, 50) << "(200 + 30 + 20 - 150) / 2";
        const RoundPanel* page = Panel(ROUND_PANEL_PAGE);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->width, 420);
        EXPECT_EQ(page->x + page->width / 2, 321);
        EXPECT_EQ(page->y, 50 + 41);
        EXPECT_EQ(page->flags, 15) << "the series' frames";
        EXPECT_EQ(page->offsetDy, -480);
        EXPECT_EQ(page->part.page.entries, 3);
        EXPECT_EQ(page->part.page.currentPosition, 1);
        // Round 0 is already behind the player, so two of the three entries, the current one and
        // the one after it, are still to be revealed. The upcoming marks {0, 1, 1} say the same
        // for each entry.
        EXPECT_EQ(page->part.page.toReveal, 2);
        EXPECT_EQ(std::vector<int>(page->part.page.upcoming, page->part.page.upcoming + 3), (std::vector<int>{0, 1, 1}));
        EXPECT_EQ(page->part.page.cover[2], 255);
        EXPECT_EQ(FaceOf(page->part.page.face[2]), 702);
        EXPECT_EQ(page->part.page.beaten[0], 0) << "marks only on the result screen";
        const RoundPanel* mode = Panel(ROUND_PANEL_MODE_BANNER);
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->part.banner.imageCount, 2) << "the series' image, then the cup's";
        EXPECT_EQ(mode->y, 50 + 41 + 100);
        EXPECT_EQ(mode->offsetDy, 480) << "below with a single page";
        const RoundPanel* round = Panel(ROUND_PANEL_ROUND_BANNER);
        ASSERT_NE(round, nullptr);
        EXPECT_EQ(round->part.banner.imageCount, 2) << "the class and the second-to-last round";
        EXPECT_EQ(round->y, 50 + 41 + 130);

        const RoundPanel* player = Panel(ROUND_PANEL_TEAM, 0);
        const RoundPanel* computer = Panel(ROUND_PANEL_TEAM, 1);
        ASSERT_NE(player, nullptr);
        ASSERT_NE(computer, nullptr);
        EXPECT_STREQ(player->part.team.name, "PLAYER");
        EXPECT_STREQ(computer->part.team.name, "72.41") << "no round table: the common title";
        EXPECT_EQ(FaceOf(computer->part.team.face), 701) << "the current round's trainer";
        EXPECT_EQ(FaceOf(player->part.team.face), 641);
        EXPECT_EQ(computer->part.team.first, 6);
        EXPECT_EQ(computer->y, 242);
        EXPECT_EQ(computer->part.team.cover[5], 255);

        // Twins share the first one's portrait, an empty slot keeps its own, a shiny gets its own.
        EXPECT_EQ(std::vector<int>(screen.portraitSource, screen.portraitSource + 8),
                  (std::vector<int>{0, 0, 2, 3, 4, 5, 0, 7}));
        const PortraitEntry* entries = state.portraits->entries;
        // The loop covers only portraits that are their own source and hold a record. Each entry
        // must point at the record inside the block rather than at a copy, so the block has to
        // stay alive as long as the portraits are in use.
        for (const int queued : {0, 2, 7}) {
            EXPECT_EQ(entries[queued].state & 1, 1) << queued;
            EXPECT_EQ(entries[queued].creature, reinterpret_cast<std::uintptr_t>(&block.team[queued / 6][queued % 6]));
            EXPECT_EQ(entries[queued].drawCallback, &Round_DrawPortraitBackground);
        }
        // These entries stay unqueued for different reasons: 1 and 6 borrow portrait 0, while 3
        // belongs to an empty slot and has nothing to draw even though it is its own source.
        for (const int skipped : {1, 3, 6}) {
            EXPECT_EQ(entries[skipped].state, 0) << skipped;
        }
    });
}

// A failed open clears the flags and places no panels, but the portraits are queued all the same,
// so a caller can't take a queued portrait as a sign that the screen opened.
TEST_F(RoundScreens, AMissingSideFaceLeavesTheScreenInactiveButQueuesThePortraits) {
    RoundRecord block = Block(0x0000, 1, {0, MATCH_PLAYER_COMPUTER});
    block.faceOverride[1] = 66;
    block.variantOverride[1] = 0;
    block.team[1][0] = Mon(9);
    Run([&] {
        RoundState state = State(block, 3);
        state.portraits = PortraitSet_Create(nullptr, 12, 8, 8);
        EXPECT_EQ(RoundScreen_Open(&state, ROUND_SCREEN_LINEUP), 0);
        EXPECT_EQ(gRoundScreen.flags, 0);
        EXPECT_TRUE(Types(gRoundScreen).empty());
        EXPECT_EQ(gRoundScreen.lineupFace[0], nullptr);
        EXPECT_EQ(state.portraits->entries[6].state & 1, 1);
        EXPECT_EQ(RoundScreen_Start(), 0);
        // An inactive screen reports that it is not idle. A loop that waits for idle must
        // therefore check the result of the open or the start first, or it would wait without end.
        EXPECT_EQ(RoundScreen_IsIdle(), 0);

        // The mode's own face with its variant, and the two players' face.
        block.faceOverride[1] = 70;
        block.variantOverride[1] = 3;
        // With two players on the side the picture is face 65 instead of 64, variant 0, hence 650.
        // The block was changed after the state was built, which works because the state points at
        // it.
        state.side[0].players = 2;
        EXPECT_EQ(RoundScreen_Open(&state, ROUND_SCREEN_LINEUP), 1);
        EXPECT_EQ(FaceOf(gRoundScreen.sideFace[0]), 650);
        EXPECT_EQ(FaceOf(gRoundScreen.sideFace[1]), 703);
        EXPECT_EQ(FaceOf(Panel(ROUND_PANEL_TEAM, 1)->part.team.face), 703) << "the mode's face stays";
        EXPECT_EQ(RoundScreen_Open(&state, 2), 1) << "another kind builds nothing";
        EXPECT_TRUE(Types(gRoundScreen).empty());
    });
}

// Six rounds against the computer make two pages, of four and two entries, and against another
// player none. The layout count is the pages plus the banners: the castle row has 2 pages, a mode
// banner and a round banner, so 4. The team and message panels are outside the stack.
TEST_F(RoundScreens, TheModeGroupDecidesTheRevealTheRoundBannerAndThePages) {
    struct Case {
        std::uint16_t mode;
        std::uint8_t side1;
        bool table;
        std::vector<int> types;
        bool reveal;
        int layout;
    } const cases[] = {
        {0x0300, MATCH_PLAYER_COMPUTER, true, {1, 1, 2, 3, 4, 4, 5}, false, 4},
        {0x0400, MATCH_PLAYER_COMPUTER, false, {1, 1, 2, 4, 4}, false, 3},
        {0x0500, MATCH_PLAYER_COMPUTER, false, {1, 1, 2, 4, 4}, true, 3},
        {0x0600, MATCH_PLAYER_COMPUTER, false, {1, 1, 2, 4, 4}, true, 3},
        {0x0100, 1, false, {2, 3, 4, 4}, true, 2},
    };
    Bytes table = Table({TrainerRow{}});
    for (const Case& c : cases) {
        RoundRecord block = Block(c.mode, 5, {0, c.side1});
        Run([&] {
            RoundState state = State(block, 6);
            // Every case gets its own copy of the table bytes, so whatever the screen does to them
            // in one case can't reach the next. The copy lives until the body ends, as long as the
            // state points to it.
            std::vector<std::uint8_t> rows(table);
            state.table = c.table ? reinterpret_cast<RoundTable*>(rows.data()) : nullptr;
            ASSERT_EQ(RoundScreen_Open(&state, ROUND_SCREEN_LINEUP), 1);
            EXPECT_EQ(Types(gRoundScreen), c.types) << std::hex << c.mode;
            EXPECT_EQ((gRoundScreen.flags & ROUND_FLAG_REVEAL) != 0, c.reveal) << std::hex << c.mode;
            EXPECT_EQ(gRoundScreen.layoutCount, c.layout) << std::hex << c.mode;
            // Only the rows with two pages enter this block. The second page takes the last layout
            // slot, below the banners, and enters from below, while the mode banner now comes from
            // above; with a single page the banner comes from below instead.
            if (c.types.size() > 1 && c.types[1] == 1) {
                const RoundPanel* second = Panel(ROUND_PANEL_PAGE, 1);
                EXPECT_EQ(second->part.page.entries, 2);
                EXPECT_EQ(second->width, 286);
                EXPECT_EQ(second->offsetDy, 480);
                EXPECT_EQ(second->layoutSlot, c.layout - 1);
                EXPECT_EQ(second->part.page.toReveal, c.reveal ? 0 : 2) << "after the current page";
                EXPECT_EQ(Panel(ROUND_PANEL_MODE_BANNER)->offsetDy, -480) << "above with two pages";
            }
        });
    }
}

// The state's line-up entry picks the trainer's row and its quote entry picks the message. Quote 1
// has two lines, so the final height is 2 * 20 plus an inset of 24 above and below: 88. The box
// starts at 128 by 16.
TEST_F(RoundScreens, TheMessageBoxGrowsToTheQuoteAndTheTeamTakesTheTrainersClass) {
    RoundRecord block = Block(0x0100, 0, {0, MATCH_PLAYER_COMPUTER});
    Bytes rows = Table({TrainerRow{5, 1, 0, {}}});
    Run([&] {
        RoundState state = State(block, 1);
        state.table = reinterpret_cast<RoundTable*>(rows.data());
        state.lineup[0] = 0;
        state.quote[0] = 1;
        ASSERT_EQ(RoundScreen_Open(&state, ROUND_SCREEN_LINEUP), 1);
        const RoundPanel* box = Panel(ROUND_PANEL_MESSAGE);
        ASSERT_NE(box, nullptr);
        EXPECT_STREQ(box->part.message.text, "Two\nlines");
        EXPECT_EQ(box->part.message.finalHeight, 20 * 2 + 48);
        EXPECT_EQ(box->part.message.startWidth, 128);
        EXPECT_EQ(box->part.message.startHeight, 16);
        EXPECT_EQ(box->part.message.insetY, 24);
        EXPECT_EQ(box->flags & ROUND_PANEL_FLASH, 0);
        EXPECT_EQ(Panel(ROUND_PANEL_TEAM, 0)->flags & ROUND_PANEL_FLASH, ROUND_PANEL_FLASH);
        EXPECT_STREQ(Panel(ROUND_PANEL_TEAM, 1)->part.team.name, "72.4") << "class 5 of the current row";

        // The panel is built a second time outside the screen's array, so the open screen's own
        // panel stays as it was. For the same trainer the name is now null instead of the class
        // text, so code that uses a team's name has to allow for null.
        gRoundScreen.flags |= ROUND_FLAG_NO_EMPTY_NAME;
        RoundPanel panel{};
        RoundPanel_Init(&gRoundScreen, &panel, ROUND_PANEL_TEAM, 1);
        EXPECT_EQ(panel.part.team.name, nullptr);
    });
}

// Seven rounds make two pages, so four panels are revealed, pages before banners. The teams stay
// hidden at this point. An opened screen is idle at step 0, and a second start returns 0 because
// the screen has already left that step.
TEST_F(RoundScreens, StartRevealsThePagesAndBannersOnceAndIdleFollowsTheStep) {
    RoundRecord block = Block(0x0000, 1, {0, MATCH_PLAYER_COMPUTER});
    Run([&] {
        RoundState state = State(block, 7);
        ASSERT_EQ(RoundScreen_Open(&state, ROUND_SCREEN_LINEUP), 1);
        EXPECT_EQ(RoundScreen_IsIdle(), 1);
        EXPECT_EQ(RoundScreen_Start(), 1);
        EXPECT_EQ(RoundScreen_IsIdle(), 0);
        EXPECT_EQ(gRoundScreen.step, 1);
        ASSERT_EQ(gRoundScreen.drawCount, 4);
        const int expected[][2] = {{1, 0}, {1, 1}, {2, 0}, {3, 0}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(gRoundScreen.drawList[i]->type, expected[i][0]);
            EXPECT_EQ(gRoundScreen.drawList[i]->index, expected[i][1]);
            EXPECT_EQ(gRoundScreen.drawList[i]->life, ROUND_LIFE_ENTERING);
        }
        EXPECT_EQ(Panel(ROUND_PANEL_TEAM, 0)->life, ROUND_LIFE_HIDDEN);
        EXPECT_EQ(RoundScreen_Start(), 0) << "already started";
    });
}

// One row of the result tables: the state to open and the complete flags expected from it. The
// continues and cupMode values don't go into the state but are answered by the application hooks.
struct ResultCase {
    std::uint16_t mode;
    std::uint8_t outcome;
    std::int16_t round, count;
    bool flawless;
    std::int32_t continues, cupMode;
    std::uint8_t side1;
    std::uint16_t flags;
};

constexpr std::uint8_t kComputerSlot = MATCH_PLAYER_COMPUTER;
// Each mode group with its outcomes (won, lost, a draw), last rounds and the castle's cup format.
constexpr ResultCase kResultCases[] = {
    {0x0000, 0, 1, 3, true, 0, 0, kComputerSlot, 0x1 | 0x40 | 0x2 | 0x4 | 0x10},
    {0x0000, 4, 2, 3, false, 0, 0, kComputerSlot, 0x1 | 0x40 | 0x4},
    {0x0000, 1, 2, 3, true, 0, 0, kComputerSlot, 0x1 | 0x40 | 0x2 | 0x10},
    {0x0100, 0, 0, 3, false, 0, 0, kComputerSlot, 0x1 | 0x20},
    {0x0200, 0, 0, 3, false, 0, 0, kComputerSlot, 0x1 | 0x8 | 0x10},
    {0x0200, 0, 0, 3, false, 0, 0, 1, 0x1 | 0x8 | 0x10 | 0x800},
    {0x0300, 0, 1, 3, true, 0, 1, kComputerSlot, 0x1 | 0x4 | 0x10 | 0x40},
    {0x0300, 0, 2, 3, true, 2, 1, kComputerSlot, 0x1 | 0x2 | 0x40 | 0x100 | 0x200},
    {0x0300, 0, 1, 3, false, 0, 0, kComputerSlot, 0x1 | 0x40 | 0x100 | 0x10},
    {0x0300, 1, 1, 3, false, 0, 0, kComputerSlot, 0x1 | 0x40 | 0x10},
    {0x0400, 0, 0, 3, false, 0, 0, kComputerSlot, 0x1},
    {0x0700, 1, 0, 3, false, 0, 0, kComputerSlot, 0x1},
    {0x0500, 0, 0, 3, false, 0, 0, 2, 0x1 | 0x10 | 0x20 | 0x800},
    {0x0500, 1, 0, 3, false, 0, 0, kComputerSlot, 0x1 | 0x10 | 0x20},
    {0x0600, 1, 0, 1, false, 0, 0, kComputerSlot, 0x1 | 0x10},
    {0x0200, 1, 0, 3, false, 0, 0, kComputerSlot, 0x1 | 0x8 | 0x10},
    {0x0600, 0, 0, 1, false, 0, 0, kComputerSlot, 0x1 | 0x200},
    {0x0600, 2, 0, 1, false, 0, 0, kComputerSlot, 0x1 | 0x10},
    {0x0900, 0, 0, 1, false, 0, 0, kComputerSlot, 0x1 | 0x10},
};

// The hooks are lambdas without captures, so a case passes its values through these two variables.
// They are read at each call, which lets a test change them after the hooks are installed.
std::int32_t sContinues;
std::int32_t sCupMode;

class ResultScreens : public RoundScreens {
  protected:
    ResultScreens() {
        mApp.Enh_GetWdcContinues = [] { return sContinues; };
        mApp.Enh_IsWdcCupMode = [] { return sCupMode; };
        InstallApplication();
    }

    // The result screen of the case opened over its state (with the table given), then the body.
    void OpenResult(const ResultCase& c, RoundTable* table, const std::function<void(RoundState&)>& body) {
        sContinues = c.continues;
        sCupMode = c.cupMode;
        RoundRecord block = Block(c.mode, 5, {0, c.side1});
        block.outcome = c.outcome;
        block.round = c.round;
        block.roundCount = c.count;
        Run([&] {
            RoundState state = State(block, c.count);
            state.flawless = c.flawless ? 1 : 0;
            state.table = table;
            ASSERT_EQ(RoundScreen_Open(&state, ROUND_SCREEN_RESULT), 1);
            body(state);
        });
    }
};

TEST_F(ResultScreens, TheResultFlagsFollowTheModeGroupAndTheOutcome) {
    for (const ResultCase& c : kResultCases) {
        OpenResult(c, nullptr, [&](RoundState&) {
            // The flags are compared as a whole, so a surplus bit fails just like a missing one.
            // The checks below tie each panel to its flag, so a flag can't be set without its
            // panel or the other way round.
            EXPECT_EQ(gRoundScreen.flags, c.flags) << std::hex << c.mode << " outcome " << int{c.outcome} << " round "
                                                   << c.round;
            const RoundPanel* menu = Panel(ROUND_PANEL_MENU);
            EXPECT_EQ(menu != nullptr, (c.flags & ROUND_FLAG_MENU) != 0);
            EXPECT_EQ(Panel(ROUND_PANEL_TITLE) != nullptr, (c.flags & ROUND_FLAG_TITLE) != 0);
            EXPECT_EQ(Panel(ROUND_PANEL_MODE_BANNER) != nullptr, (c.flags & ROUND_FLAG_BANNERS) != 0);
            EXPECT_EQ(gRoundScreen.pageCount, (c.flags & ROUND_FLAG_PAGES) != 0 ? 1 : 0);
        });
    }
}

// Every result screen, with and without a round table, steps to idle with A pressed now and then:
// none waits on a panel that is not on the screen. With a table and no menu the screen goes on (2).
TEST_F(ResultScreens, EveryResultScreenComesToRest) {
    // Short waits keep each screen's whole run well inside the frame limit below. The steps taken
    // stay the same; only the time spent in them shrinks.
    gRoundTimings.messageTime = 5;
    gRoundTimings.holdLimit = 3;
    gRoundTimings.menuCloseWait = 2;
    gRoundLeaveFrames = 4;
    gRoundMoveFrames = 4;
    // A table with a single trainer row, otherwise zero. It is static because states in several
    // cases point to it, and aligned because it is read through a RoundTable pointer.
    alignas(8) static std::uint8_t oneRow[sizeof(RoundTable) + sizeof(RoundTrainer)] = {1};
    for (RoundTable* table : {static_cast<RoundTable*>(nullptr), reinterpret_cast<RoundTable*>(oneRow)}) {
        for (const ResultCase& c : kResultCases) {
            OpenResult(c, table, [&](RoundState& state) {
                ASSERT_EQ(RoundScreen_Start(), 1);
                // The frame limit turns a screen that never comes to rest into a failure that
                // names its step, where waiting for idle alone would hang the run.
                for (int frame = 0; frame < 3000 && RoundScreen_IsIdle() == 0; ++frame) {
                    // A is reported on one frame in eight and cleared on the others, so the screen
                    // sees separate presses with gaps rather than a button that is held.
                    PadStatePtrs[0]->pressed = frame % 8 == 0 ? PAD_BUTTON_A : 0;
                    RoundSeq_Step();
                }
                // The pad state is global, so the button is cleared before the next case opens its
                // screen.
                PadStatePtrs[0]->pressed = 0;
                EXPECT_NE(RoundScreen_IsIdle(), 0)
                    << std::hex << c.mode << std::dec << " outcome " << int{c.outcome} << " round " << c.round
                    << (table != nullptr ? " with" : " without") << " a table, stuck at step " << gRoundScreen.step;
                if (table != nullptr && (c.flags & ROUND_FLAG_MENU) == 0) {
                    EXPECT_EQ(state.result, 2) << std::hex << c.mode;
                }
            });
        }
    }
}

// Each row gives the menu's kind, its number of options, whether it has a line for the continues,
// and its place. An option is 20 high: kind 7 with three options measures 88, kind 6 with two
// measures 68.
TEST_F(RoundScreens, TheResultMenuFollowsTheModeOutcomeAndContinues) {
    struct Case {
        std::uint16_t mode;
        std::uint8_t outcome;
        std::int32_t continues;
        int kind, options, line, y, height;
    } const cases[] = {
        {0x0001, 3, 0, 2, 4, 1, 232, 149}, {0x0002, 3, 0, 3, 3, 1, 232, 129}, {0x0000, 0, 0, 1, 2, 1, 232, 129},
        {0x0200, 0, 0, 0, 3, 0, 303, 88},  {0x0300, 0, 1, 1, 2, 1, 232, 129}, {0x0300, 2, 1, 2, 4, 1, 232, 149},
        {0x0300, 0, 0, 4, 2, 0, 232, 112}, {0x0300, 1, 0, 5, 2, 0, 232, 92},  {0x0500, 0, 0, 7, 3, 0, 303, 88},
        {0x0600, 1, 0, 6, 2, 0, 303, 68},  {0x0900, 1, 0, 1, 2, 1, 232, 129},
    };
    mApp.Enh_GetWdcContinues = [] { return sContinues; };
    InstallApplication();
    // The first option of the lost cup's list needs a continue.
    gRoundMenuOptions[2][0].needsContinue = 1;
    for (const Case& c : cases) {
        sContinues = c.continues;
        RoundRecord block = Block(c.mode, 5, {0, MATCH_PLAYER_COMPUTER});
        block.outcome = c.outcome;
        block.roundCount = 3;
        Run([&] {
            RoundState state = State(block, 3);
            ASSERT_EQ(RoundScreen_Open(&state, ROUND_SCREEN_RESULT), 1);
            const RoundPanel* menu = Panel(ROUND_PANEL_MENU);
            ASSERT_NE(menu, nullptr) << std::hex << c.mode;
            EXPECT_EQ(menu->part.menu.kind, c.kind) << std::hex << c.mode;
            EXPECT_EQ(menu->part.menu.optionCount, c.options);
            EXPECT_EQ(menu->part.menu.continuesLine, c.line);
            EXPECT_EQ(menu->y, c.y);
            EXPECT_EQ(menu->height, c.height);
            EXPECT_EQ(menu->part.menu.options, Round_GetMenuOptions(c.kind));
            EXPECT_EQ(menu->part.menu.cursor, c.kind == 2 ? 1 : 0) << "past a disabled first option";
        });
    }
    EXPECT_EQ(gRoundMenuOptions[2][0].enabled, 0);
    EXPECT_EQ(gRoundMenuOptions[2][1].enabled, 1);
    // Kinds 4 and 1 use one and the same list, so an option changed for one of them changes for
    // the other too.
    EXPECT_EQ(Round_GetMenuOptions(4), Round_GetMenuOptions(1));
}

// Unlike the line-up, the result screen takes its members from the state's sides, three a side, so
// the portrait set has 6 entries and the computer's begin at 3. It stacks nothing: the layout
// count is 0 and a panel's layout slot is -1.
TEST_F(RoundScreens, TheResultShowsTheMembersThatFoughtTheEmblemsAndTheRecord) {
    RoundRecord block = Block(0x0000, 1, {0, MATCH_PLAYER_COMPUTER});
    block.outcome = 0;
    block.round = 5;
    block.roundCount = 8;
    Round_SetWins(&block, 0, 5);
    Round_SetWins(&block, 1, 2);
    // The computer's member 1 fought first, then the player's member 0. With three a side these
    // are portraits 3 + 1 = 4 and 0, and the rest follow in ascending order: 1, 2, 3, 5.
    const std::uint8_t order[] = {0x11, 0x00};
    std::memset(block.battleData, 0xFF, sizeof block.battleData);
    std::memcpy(block.battleData, order, sizeof order);
    Bytes rows = Table({TrainerRow{}});
    Run([&] {
        RoundState state = State(block, 8);
        state.table = reinterpret_cast<RoundTable*>(rows.data());
        state.side[0].members[0] = 3;
        state.side[1].members[0] = 2;
        state.side[0].team[0] = Mon(25, 0, 10, 40);
        state.side[0].team[1] = Mon(25, 0, 0, 30);
        state.side[1].team[0] = Mon(25);
        state.side[1].team[1] = Mon(4, 0, 7, 9);
        state.portraits = PortraitSet_Create(nullptr, 6, 8, 8);
        ASSERT_EQ(RoundScreen_Open(&state, ROUND_SCREEN_RESULT), 1);
        const RoundScreen& screen = gRoundScreen;
        EXPECT_EQ(Types(screen), (std::vector<int>{6, 6, 5, 7, 7, 8, 9, 10, 11}));
        // Entries 1 and 3 borrow portrait 0, since their records match it in species and dvWord.
        // The differing hp doesn't matter.
        EXPECT_EQ(std::vector<int>(screen.portraitSource, screen.portraitSource + 6), (std::vector<int>{0, 0, 2, 0, 4, 5}));
        EXPECT_EQ(screen.orderCount, 2);
        EXPECT_EQ(std::vector<int>(screen.order, screen.order + 6), (std::vector<int>{4, 0, 1, 2, 3, 5}));
        EXPECT_EQ(screen.layoutCount, 0);

        const RoundPanel* player = Panel(ROUND_PANEL_RESULT_TEAM, 0);
        const RoundPanel* computer = Panel(ROUND_PANEL_RESULT_TEAM, 1);
        EXPECT_EQ(player->part.result.winner, 0);
        EXPECT_EQ(FaceOf(player->part.result.face), 641);
        EXPECT_EQ(FaceOf(computer->part.result.face), 701) << "round 5's trainer, as on the line-up";
        EXPECT_EQ(player->part.result.brought, 3);
        EXPECT_EQ(computer->part.result.brought, 2);
        EXPECT_EQ(computer->part.result.first, 3);
        EXPECT_EQ(std::vector<int>(player->part.result.order, player->part.result.order + 3), (std::vector<int>{0, 1, 2}));
        // The computer's members run in the opposite direction to the player's. The order of
        // battle isn't applied here: member 1, who fought first, stays in the middle, and the
        // battle order is kept in the screen's own list.
        EXPECT_EQ(std::vector<int>(computer->part.result.order, computer->part.result.order + 3),
                  (std::vector<int>{2, 1, 0}));
        EXPECT_EQ(player->part.result.targetHp[0], 10);
        EXPECT_EQ(player->part.result.shownHp[0], 10);
        EXPECT_EQ(player->part.result.maxHp[1], 30);
        EXPECT_EQ(computer->part.result.maxHp[1], 9);
        EXPECT_EQ(player->part.result.coverTimer[2], -1);
        EXPECT_EQ(player->layoutSlot, -1);

        const RoundPanel* row0 = Panel(ROUND_PANEL_EMBLEMS, 0);
        const RoundPanel* row1 = Panel(ROUND_PANEL_EMBLEMS, 1);
        // A row of emblems stands for four rounds, not for a side. Round 5 was just won: rounds 0
        // to 3 fill the first row, which awards nothing now, and round 5 is row 5 / 4 = 1,
        // position 5 % 4 = 1. The filled count of 2 covers rounds 4 and 5.
        EXPECT_EQ(row0->part.emblems.filled, 4);
        EXPECT_EQ(row0->part.emblems.awarding, -1);
        EXPECT_EQ(row1->part.emblems.filled, 2);
        EXPECT_EQ(row1->part.emblems.awarding, 1);
        const RoundPanel* record = Panel(ROUND_PANEL_RECORD);
        EXPECT_EQ(record->part.record.wins[0], 5);
        EXPECT_EQ(record->part.record.wins[1], 2);
        EXPECT_EQ(record->part.record.slots[1][0], MATCH_PLAYER_COMPUTER);
        EXPECT_EQ(record->part.record.slots[0][1], MATCH_PLAYER_NONE);
        EXPECT_EQ(record->flags & ROUND_PANEL_FLASH, 0);
        const RoundPanel* title = Panel(ROUND_PANEL_TITLE);
        EXPECT_EQ(title->y, 129);
        EXPECT_EQ(title->x, (640 - title->width) / 2);
        EXPECT_EQ(Panel(ROUND_PANEL_CONTINUE)->width, 407);
        // Without fonts the texts measure 0: the title panel is the series image, its gap and the margin.
        EXPECT_EQ(title->width, 80);
        // The panel is initialised again after a change to the block, which works because it reads
        // the block at that moment. The series image adds its width of 24 and a gap of 4 to the
        // margin of 80. The value is put back below so that the start runs on the state the screen
        // was opened with.
        block.series = 1;
        RoundPanel series{};
        RoundPanel_Init(&gRoundScreen, &series, ROUND_PANEL_TITLE, 0);
        EXPECT_EQ(series.width, 24 + 4 + 80);
        EXPECT_EQ(series.flags, ROUND_PANEL_SERIES | ROUND_PANEL_PHASE_A | ROUND_PANEL_PHASE_B);
        block.series = 0;

        EXPECT_EQ(RoundScreen_Start(), 1);
        // At the start only the two result panels are in the draw list, though the screen already
        // holds all its panels. The comparison is by address, so the list has to refer to the
        // screen's own panels and not to copies.
        ASSERT_EQ(screen.drawCount, 2);
        EXPECT_EQ(screen.drawList[0], player);
        EXPECT_EQ(screen.drawList[1], computer);
    });
}

// The shown number is one above the round: round 2 reads "Round 3". Near the end a stage text
// replaces it, 18.88 for the second-to-last round of a cup and 18.87 for the last. Room 0 names no
// class, so the line is the stage alone, and a mode without such a line gives an empty string.
TEST_F(RoundScreens, TheRoundLineNamesTheClassAndTheStage) {
    struct Case {
        std::uint16_t mode;
        std::int16_t room, round, lineup;
        const char* line;
    } const cases[] = {
        {0x0000, 2, 2, 8, "18.91 - Round 3"}, {0x0001, 3, 6, 8, "18.92 - 18.88"}, {0x0000, 0, 7, 8, "18.87"},
        {0x0300, 11, 1, 5, "Round 2"},         {0x0300, 5, 1, 5, "Castle 2"},      {0x0300, 5, 4, 5, "18.77"},
        {0x0300, 24, 4, 5, "18.81"},           {0x0100, 0, 0, 3, ""},
    };
    // The number placeholders are printed with this global format, so it has to be set before any
    // line is built. It is cleared again at the end because it would otherwise remain for later
    // tests.
    std::strcpy(gMessageNumberFormat, "%d");
    Run([&] {
        for (const Case& c : cases) {
            char line[64];
            // The buffer starts full of letters without an end mark, so the empty line of the last
            // row passes only if the function really writes a terminator.
            std::memset(line, 'x', sizeof line);
            Round_FormatRoundLine(line, sizeof line, c.mode, c.room, c.round, c.lineup);
            EXPECT_STREQ(line, c.line) << std::hex << c.mode << std::dec << " room " << c.room;
        }
    });
    gMessageNumberFormat[0] = 0;
}

TEST_F(RoundScreens, ThePortraitBackgroundStretchesImage104AcrossThePortraitsFrame) {
    Run([&] {
        FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
        FrameImage portrait{0, FRAME_IMAGE_16BIT, 118, 78, nullptr, nullptr};
        PortraitEntry entry{};
        entry.image = &portrait;
        std::vector<DisplayCommand> list(64);
        // The drawing writes through the global cursor, which is pointed at a local list here. It
        // has to be put back before the body ends, because the list is released then and the
        // cursor would be left pointing into it.
        const DlCursor saved = gDlCursor;
        gDlCursor = list.data();
        Gfx_SetRenderTarget(&gDlCursor, &target);
        // The mark is taken after the render target is set, so the commands of that call aren't
        // counted as part of the background.
        const DisplayCommand* mark = gDlCursor;
        Round_DrawPortraitBackground(&entry);
        // Without its image the callback must write no command at all, not even a colour. The
        // portrait is then drawn later without an error, and the same call works once the group is
        // loaded.
        EXPECT_EQ(gDlCursor, mark) << "nothing before image (104, 0) is loaded";

        ASSERT_EQ(Image_LoadGroup(104), 1);
        Round_DrawPortraitBackground(&entry);
        std::vector<DisplayCommand> written(mark, static_cast<const DisplayCommand*>(gDlCursor));
        ASSERT_GE(written.size(), 2u);
        EXPECT_EQ(written[0].w0 >> 24, 0xFBu);
        EXPECT_EQ(written[0].w1, 0x9B9BFFFFu);
        EXPECT_EQ(written[1].w0 >> 24, 0xFAu);
        EXPECT_EQ(written[1].w1, 0x000000FFu);
        ASSERT_EQ(written.back().w0 >> 24, 0xF1u);
        // The steps are in 1/1024 of a texel per pixel. The upper half is 32 * 1024 / 78 = 420,
        // the lower half is 1024, one texel for each pixel.
        EXPECT_EQ(written.back().w1, (32u * 1024 / 78) << 16 | 1024u) << "the image's width over the portrait's height";
        // The rectangle is three commands long and comes last, so it starts three from the end.
        // Its corner is given in quarter pixels, 118 * 4 = 472 and 78 * 4 = 312, which is the full
        // size of the portrait and not that of the 640 by 480 target.
        const DisplayCommand& rect = written[written.size() - 3];
        EXPECT_EQ(rect.w0 >> 24, 0xE4u);
        EXPECT_EQ((rect.w0 >> 12) & 0xFFF, 118u * 4);
        EXPECT_EQ(rect.w0 & 0xFFF, 78u * 4);
        gDlCursor = saved;
    });
}

} // namespace
} // namespace KorvaneTest
