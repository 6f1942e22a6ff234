// The results panel over four layouts of the test's own with the three picture parts, at 60 and 50
// frames a second: the winners' layouts, pictures, series flags and jingles, the fall and bounce,
// the 60-frame gate before A closes it and song 80 in either order, the computers' own close, and
// the banner of a series game without a single winner through its states and its drawing.

#include "MgScreenFixture.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_library/MgResults.h"
#include "game/graphics/AssetSet.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kResultA = 0x8000;

// Holds one panel over assets of the test's own, for a session whose player 0 is a person. The
// assets are installed before MgResult_Init, which the tests call themselves and call again for a
// new case, because a panel already on show ignores a further MgResult_ShowWinners. The order is
// therefore Init, Show, then one Update per frame.
class MgResultTest : public MgScreenTest {
  protected:
    MgResultTest() {
        // Pictures 1..4 the computers', 5..8 the people's.
        EXPECT_TRUE(InstallImageGroup(62, std::vector<SyntheticImage>(9, MakeImage(16, 8, 0, 2))));
        EXPECT_TRUE(InstallImageGroup(MG_RESULT_BANNER_GROUP, {MakeImage(8, 16, 0, 2)}));
        EXPECT_TRUE(InstallImageGroup(MG_RESULT_BANNER_TEXT_GROUP, {MakeImage(32, 8, 0, 2)}));
        // The four layouts hold the same three parts, so a test tells them apart by which of
        // mPanel.trees is shown. Trees 0 to 2 serve one to three winners; tree 3 serves nobody,
        // and also the case where all four won.
        for (std::uint32_t n = MG_RESULT_FIRST_LAYOUT; n <= MG_RESULT_NOBODY_LAYOUT; ++n) {
            EXPECT_TRUE(InstallAssetGroup(ASSET_ARCHIVE_LAYOUTS, n,
                                          MgPartsLayout({{"PL_1", 10, 10, 62, 0},
                                                         {"PL_2", 40, 10, 62, 0},
                                                         {"PL_3", 70, 10, 62, 0}})));
        }
        gPadStates[0].pressed = 0;
        mSession->humans = 1;
    }
    ~MgResultTest() override { gPadStates[0] = PadState{}; }

    void Show(const std::array<int, 4>& won) {
        MgResult_ShowWinners(&mPanel, mSession.get(), 3, won[0], won[1], won[2], won[3]);
    }
    std::int32_t Update(std::uint16_t pressed = 0) {
        gPadStates[0].pressed = pressed;
        const std::int32_t r = MgResult_Update(&mPanel);
        gPadStates[0].pressed = 0;
        return r;
    }
    // Updates until the panel first lands.
    void Land() {
        // The limit of 200 turns a panel that does not land into a failed check instead of an
        // endless loop. At 60 frames a second the landing comes on update 22 after Show: the fall
        // has then covered 0.98 * 253 = 247.9, past the 240 it started above.
        for (int u = 0; u < 200 && (mPanel.flags & MG_RESULT_RESTED) == 0; ++u) {
            Update();
        }
        ASSERT_NE(mPanel.flags & MG_RESULT_RESTED, 0u);
    }
    std::int32_t Picture(const char* name) {
        UiNode* node = UiNode_FindByName(mPanel.shown, UI_NAME(name[0], name[1], name[2], name[3]));
        return node != nullptr ? reinterpret_cast<UiImageNode*>(node)->index : -1;
    }

    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
    MgResultPanel mPanel{};
};

TEST_F(MgResultTest, TheWinnersChooseTheLayoutTheirPicturesTheSeriesFlagsAndTheJingle) {
    struct Case {
        std::uint8_t kind, humans;
        std::array<int, 4> won;
        int tree;
        std::vector<std::int32_t> pictures;
        bool nobody, banner;
    };
    // Whatever is not zero in won counts as a win, the 7 included. In the first row humans 0x2
    // makes player 1 a person, whose picture is 5 + 1 = 6, and the computer player 3 has 1 + 3 =
    // 4; two winners give tree 1. With kind 1 the banner comes for three winners or none but not
    // for one, and the last row gets none because its kind is 0.
    const Case cases[] = {
        {0, 0x2, {0, 1, 0, 7}, 1, {6, 4}, false, false},
        {1, 0x0, {1, 1, 1, 0}, 2, {1, 2, 3}, false, true},
        {1, 0x1, {0, 0, 1, 0}, 0, {3}, false, false},
        {1, 0x1, {0, 0, 0, 0}, 3, {}, true, true},
        {0, 0xF, {1, 1, 1, 1}, 3, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        mSession->kind = c.kind;
        mSession->humans = c.humans;
        for (MgScore& score : mSession->entries) {
            score.flags = 0x21;
        }
        MgResult_Init(&mPanel, mSession.get());
        ASSERT_NE(mPanel.trees[3], nullptr);
        const std::vector<QueuedCmd> sounds = MgSoundsOf([&] { Show(c.won); });
        EXPECT_EQ(mPanel.shown, mPanel.trees[c.tree]);
        for (std::size_t j = 0; j < c.pictures.size(); ++j) {
            EXPECT_EQ(Picture(j == 0 ? "PL_1" : j == 1 ? "PL_2" : "PL_3"), c.pictures[j]) << j;
        }
        EXPECT_EQ(mPanel.shown->y, -240);
        // The expected commands come from making the same calls in a second recording, so the
        // comparison covers the order, song before effect, as well as the numbers.
        EXPECT_EQ(sounds, MgSoundsOf([&] {
                      Sound_PlayMusic(c.nobody ? 56 : 55);
                      Sound_PlayEffectWithArg(c.nobody ? 7689 : 51727, c.nobody ? 40 : 36);
                  }));
        for (int k = 0; k < 4; ++k) {
            // The flags start at 0x21 so that both outcomes show. With kind 1 bit 0 is rewritten
            // from the player's result and 0x20 is kept, giving 0x21 for a winner and 0x20 for a
            // loser; with kind 0 the 0x21 stays.
            const std::uint8_t want = c.kind == 1 ? static_cast<std::uint8_t>(0x20 | (c.won[k] != 0)) : 0x21;
            EXPECT_EQ(mSession->entries[k].flags, want) << k;
        }
        EXPECT_EQ((mPanel.flags & MG_RESULT_BANNER) != 0, c.banner);
        // Shown already: a second call changes nothing.
        UiNode* shown = mPanel.shown;
        EXPECT_TRUE(MgSoundsOf([] {}).empty());
        EXPECT_TRUE(MgSoundsOf([&] { Show({1, 0, 0, 0}); }).empty());
        EXPECT_EQ(mPanel.shown, shown);
    }
}

// Every layout's fonts count, not the last one's alone: a text part in font 5 (flag 16) in the
// first layout and one in font 2 (flag 2) in the last.
TEST_F(MgResultTest, TheTextFlagsGatherTheFontsOfEveryLayout) {
    // Builds a layout with one text part by inserting 36 bytes in front of an empty layout's last
    // four, which must stay at the end. Byte 1 of the part, 19, makes it a text part, and bytes 16
    // to 19 take the font, high byte first: font 5 becomes 0, 0, 0, 5.
    auto textLayout = [](std::uint32_t font) {
        Bytes layout = MgPartsLayout({});
        const std::size_t at = layout.size() - 4;
        layout.insert(layout.begin() + static_cast<std::ptrdiff_t>(at), 36, 0);
        layout[at + 1] = 19;
        for (int b = 0; b < 4; ++b) {
            layout[at + 16 + b] = static_cast<std::uint8_t>(font >> (24 - 8 * b));
        }
        return layout;
    };
    for (std::uint32_t n = MG_RESULT_FIRST_LAYOUT; n <= MG_RESULT_NOBODY_LAYOUT; ++n) {
        const std::uint32_t font = n == MG_RESULT_FIRST_LAYOUT ? 5 : n == MG_RESULT_NOBODY_LAYOUT ? 2 : 0;
        ASSERT_TRUE(InstallAssetGroup(ASSET_ARCHIVE_LAYOUTS, n, font != 0 ? textLayout(font) : MgPartsLayout({})));
    }
    MgResult_Init(&mPanel, mSession.get());
    EXPECT_EQ(mPanel.textFlags, 16u | 2u);
}

TEST_F(MgResultTest, ThePanelFallsFasterAtFiftyFramesASecondAndBouncesBackAThirdOfItsSpeed) {
    for (int fps : {60, 50}) {
        SCOPED_TRACE(fps);
        SetFramesPerSecond(fps);
        MgResult_Init(&mPanel, mSession.get());
        EXPECT_EQ(Update(), 0) << "hidden";
        EXPECT_EQ(mPanel.y, -240.0f);
        Show({1, 0, 0, 0});
        // The test's own model of the fall: speed grows by this step, 0.98 at 60 frames a second
        // and 1.176 at 50, and is then added to y. The floats are compared for equality, so the
        // order of the operations has to match the panel's, or the rounding may differ. At 60 the
        // first landing turns a speed of about 21.56 into about -6.47.
        const float step = 58.8f / static_cast<float>(fps);
        float y = -240.0f, speed = 0.0f;
        int landings = 0;
        for (int u = 1; u <= 3 * fps; ++u) {
            speed += step;
            y += speed;
            if (y > 0.0f) {
                y = 0.0f;
                speed *= -0.3f;
                ++landings;
            }
            Update();
            ASSERT_EQ(mPanel.speed, speed) << u;
            ASSERT_EQ(mPanel.y, y) << u;
            ASSERT_EQ(mPanel.shown->y, static_cast<int>(std::lround(y))) << u;
            ASSERT_EQ((mPanel.flags & MG_RESULT_RESTED) != 0, landings > 0) << u;
        }
        EXPECT_GT(landings, 2);
    }
}

TEST_F(MgResultTest, AClosesOnlyAfterSixtyRestFramesAndSongEightyStartsOnce) {
    // A held from the landing on: the close on the sixtieth frame at rest starts song 80 at once.
    MgResult_Init(&mPanel, mSession.get());
    Show({1, 0, 0, 0});
    Land();
    ASSERT_EQ(mPanel.restFrames, 1);
    // The landing update already counts as the first frame at rest, so 58 more presses, on frames
    // 2 to 59, must be refused before the sixtieth closes the panel.
    for (int rest = 2; rest < 60; ++rest) {
        ASSERT_EQ(Update(kResultA), 0) << rest;
    }
    std::int32_t closed = 0;
    std::vector<QueuedCmd> sounds = MgSoundsOf([&] { closed = Update(kResultA); });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(sounds, MgSoundsOf([] {
                  Sound_PlayEffect(52994);
                  Sound_PlayMusic(80);
              }));
    EXPECT_EQ(mPanel.flags, 0u);
    EXPECT_EQ(Update(kResultA), 0) << "closed once";

    // A pressed late: song 80 starts at 120 frames at rest, and the close does not start it again.
    MgResult_Init(&mPanel, mSession.get());
    Show({0, 1, 0, 0});
    Land();
    for (int rest = 2; rest < 120; ++rest) {
        ASSERT_TRUE(MgSoundsOf([&] { Update(); }).empty()) << rest;
    }
    // Without a press the song does not wait for the close: 118 silent updates bring the count
    // from 1 to 119, and the next one starts song 80. The closing press later must then queue its
    // effect alone.
    EXPECT_EQ(MgSoundsOf([&] { Update(); }), MgSoundsOf([] { Sound_PlayMusic(80); }));
    Update();
    sounds = MgSoundsOf([&] { closed = Update(kResultA); });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(sounds, MgSoundsOf([] { Sound_PlayEffect(52994); }));
}

TEST_F(MgResultTest, WithoutAPersonThePanelClosesOnTheFirstIdleReportAfterSixtyRestFrames) {
    for (int fps : {60, 50}) {
        SCOPED_TRACE(fps);
        SetFramesPerSecond(fps);
        mSession->humans = 0;
        MgResult_Init(&mPanel, mSession.get());
        Show({0, 0, 1, 0});
        std::vector<int> rest;
        int closedAt = 0;
        for (int u = 1; u <= 6 * fps && closedAt == 0; ++u) {
            // Closing may reset the count, so the closing update is recorded as the count before
            // it plus one.
            const int before = mPanel.restFrames;
            if (Update() == 1) {
                closedAt = u;
            }
            rest.push_back(closedAt != 0 ? before + 1 : mPanel.restFrames);
        }
        ASSERT_NE(closedAt, 0);
        // Idle reports come fps + 1 updates apart. At 60 frames a second the panel lands on update
        // 22, so the report on update 61 finds 40 frames at rest and is passed over, and the one
        // on update 122 finds 101 and closes. Because a report goes by before the close, the index
        // in the last check does not fall below zero.
        EXPECT_EQ(closedAt % (fps + 1), 0) << "an idle report";
        EXPECT_GE(rest[closedAt - 1], 60);
        EXPECT_LT(rest[closedAt - 1 - (fps + 1)], 60) << "the report before came too early";
    }
}

TEST_F(MgResultTest, TheBannerOfASeriesWithoutOneWinnerRisesWidensAndShowsItsText) {
    mSession->kind = 1;
    MgResult_Init(&mPanel, mSession.get());
    Show({1, 0, 0, 1});
    std::vector<QueuedCmd> sounds;
    for (int u = 0; u < 200 && (mPanel.flags & MG_RESULT_RESTED) == 0; ++u) {
        sounds = MgSoundsOf([&] { Update(); });
    }
    EXPECT_EQ(mPanel.stamp.state, MG_STAMP_RISING);
    EXPECT_EQ(sounds, MgSoundsOf([] { Sound_PlayEffect(53009); })) << "started on the first landing";
    // Rising at 1.47 more each frame from y 240 (the landing's own update moved it once).
    float y = 240.0f - 1.47f, speed = -1.47f;
    EXPECT_EQ(mPanel.stamp.y, y);
    std::vector<int> states;
    std::vector<std::vector<QueuedCmd>> frameSounds;
    while (mPanel.stamp.state != MG_STAMP_DONE && states.size() < 100) {
        frameSounds.push_back(MgSoundsOf([&] { Update(); }));
        states.push_back(mPanel.stamp.state);
        // The model moves on while the stamp still rises. Its thirteenth step, counting the
        // landing's, would give 240 - 1.47 * 91 = 106.23, past the end of the rise, where the
        // stamp is expected at exactly 108.
        if (states.size() == 1 || states.back() == MG_STAMP_RISING) {
            speed -= 1.47f;
            y += speed;
        }
        if (states.back() == MG_STAMP_RISING) {
            EXPECT_EQ(mPanel.stamp.y, y);
        }
        if (states.back() == MG_STAMP_WIDENING && states.size() >= 2 && states[states.size() - 2] == MG_STAMP_RISING) {
            EXPECT_EQ(mPanel.stamp.y, 108.0f);
            EXPECT_EQ(frameSounds.back(), MgSoundsOf([] { Sound_PlayEffect(53008); }));
        }
    }
    ASSERT_EQ(mPanel.stamp.state, MG_STAMP_DONE);
    // Eight widening steps, the third with its sound; nine steps of the text fading in.
    const auto first = [&](int state) {
        // Gives the index of the first update that ended in the state, or -1. states and
        // frameSounds grow together, so the index serves both, and the distance between two such
        // indexes is the number of updates spent in the earlier state.
        for (std::size_t i = 0; i < states.size(); ++i) {
            if (states[i] == state) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    const int widening = first(MG_STAMP_WIDENING), text = first(MG_STAMP_TEXT), done = first(MG_STAMP_DONE);
    EXPECT_EQ(text - widening, 8);
    EXPECT_EQ(done - text, 9);
    EXPECT_EQ(frameSounds[widening + 2], MgSoundsOf([] { Sound_PlayEffect(53015); }));
    EXPECT_NEAR(mPanel.stamp.size, 180.0f, 1e-3f);
    EXPECT_NEAR(mPanel.stamp.x, 70.0f, 1e-3f);
    EXPECT_EQ(mPanel.stamp.colour[3], 255);

    // Drawn: the body from x - 20 as wide as 20 + size, the mirrored end after it, the text.
    Mark();
    MgResult_Draw(&mPanel);
    const std::vector<DrawnRect> rects = TexRectsOf(Written());
    ASSERT_EQ(rects.size(), 3u + 3u);
    // The first three rectangles are the panel's pictures. With x at 70 and size at 180 the body
    // starts at 70 - 20 = 50 and is 20 + 180 = 200 wide, so the end piece follows at 250. Its step
    // of -1024 is minus one texel a pixel, which runs through the picture backwards.
    const DrawnRect& body = rects[3];
    EXPECT_EQ(body.x0, 50);
    EXPECT_EQ(body.y0, 108);
    EXPECT_EQ(body.x1 - body.x0, 200);
    EXPECT_EQ(body.y1 - body.y0, 16);
    const DrawnRect& end = rects[4];
    EXPECT_EQ(end.x0, 250);
    EXPECT_EQ(end.x1 - end.x0, 8);
    EXPECT_EQ(end.dsdx, -1024);
    EXPECT_EQ(rects[5].x0, 70);
    EXPECT_EQ(rects[5].y0, 115);
    const std::vector<DisplayCommand> prims = OpsOf(Written(), 0xFA);
    ASSERT_FALSE(prims.empty());
    EXPECT_EQ(prims.back().w1, 0xFFFFFFFFu);
}

TEST_F(MgResultTest, ASingleSeriesWinnerGetsNoBanner) {
    mSession->kind = 1;
    MgResult_Init(&mPanel, mSession.get());
    Show({0, 1, 0, 0});
    Land();
    // Sixty frames past the landing are more than a banner needs to rise, widen and show its text,
    // so a stamp still off is not merely late. The session's person keeps the panel from closing
    // by itself meanwhile.
    for (int u = 0; u < 60; ++u) {
        Update();
    }
    EXPECT_EQ(mPanel.stamp.state, MG_STAMP_OFF);
    Mark();
    MgResult_Draw(&mPanel);
    EXPECT_EQ(TexRectsOf(Written()).size(), 3u) << "the panel's three pictures only";
}

} // namespace
} // namespace KorvaneTest
