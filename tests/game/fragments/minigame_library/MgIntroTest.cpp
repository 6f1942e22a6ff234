// The opening screen over two-node layouts of the test's own: its answer to Start and B and to four
// computers, the frame and the player bars with their 72-frame pulse, the names (a nickname that
// does not end inside its field among them), the named parts and stretch pairs it sets up; and the
// library's HUD digits, slot positions, pulse callbacks and name texts.

#include "MgScreenFixture.h"

#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/graphics/Objects.h"

#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

using IntroPart = MgLayoutPart;

constexpr std::uint32_t PartName(const char* n) {
    return UI_NAME(n[0], n[1], n[2], n[3]);
}

class MgIntroTest : public MgScreenTest {
  protected:
    MgIntroTest() {
        for (PadState& pad : gPadStates) {
            pad.pressed = 0;
        }
        // Group 427: the bar, the computer's badge, then the four players' badges, each 1 + e rows
        // high so that a drawn rectangle tells its entry; group 428 the cartridge mark.
        std::vector<SyntheticImage> bars;
        for (int e = 0; e < 6; ++e) {
            bars.push_back(MakeImage(8, static_cast<std::uint16_t>(1 + e), 0, 2));
        }
        EXPECT_TRUE(InstallImageGroup(MG_INTRO_BAR_GROUP, bars));
        EXPECT_TRUE(InstallImageGroup(MG_INTRO_MARK_GROUP, {MakeImage(8, 9, 0, 2)}));
        EXPECT_TRUE(InstallImageGroup(50, {MakeImage(16, 8, 0, 2), MakeImage(16, 8, 0, 2)}));
    }
    ~MgIntroTest() override {
        for (PadState& pad : gPadStates) {
            pad.pressed = 0;
        }
        MgIntroScreenCurrent = nullptr;
        std::memset(gMgIntroTitleColours, 0, sizeof gMgIntroTitleColours);
        std::memset(gMgHudDigitImages, 0, sizeof gMgHudDigitImages);
    }
    void Layout(std::uint32_t n, const std::vector<IntroPart>& parts) {
        ASSERT_TRUE(InstallAssetGroup(ASSET_ARCHIVE_LAYOUTS, n, MgPartsLayout(parts)));
    }
    UiNode* Part(const char* name) { return UiNode_FindByName(mScreen.tree, PartName(name)); }

    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
    MgIntroScreen mScreen{};
};

TEST_F(MgIntroTest, StartBeginsBGoesBackOnlyInASingleGameAndComputersStartByThemselves) {
    struct Case {
        std::uint8_t kind, humans;
        std::uint16_t pressed;
        std::int32_t want;
    };
    const Case cases[] = {
        {0, 1, 0x1000, MG_INTRO_START}, {1, 1, 0x1000, MG_INTRO_START}, {0, 1, 0x4000, MG_INTRO_BACK},
        {1, 1, 0x4000, MG_INTRO_WAIT},  {0, 1, 0x8000, MG_INTRO_WAIT},  {0, 1, 0x5000, MG_INTRO_START},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.pressed);
        mSession->kind = c.kind;
        mSession->humans = c.humans;
        MgIntro_Init(97, &mScreen, mSession.get());
        gPadStates[0].pressed = c.pressed;
        EXPECT_EQ(MgIntro_Update(&mScreen), c.want);
    }
    // Four computers: every button on the update after two seconds' worth, whatever was pressed.
    for (int fps : {60, 50}) {
        SCOPED_TRACE(fps);
        SetFramesPerSecond(fps);
        mSession->kind = 0;
        mSession->humans = 0;
        MgIntro_Init(97, &mScreen, mSession.get());
        gPadStates[0].pressed = 0;
        for (int u = 1; u <= 2 * fps; ++u) {
            gPadStates[0].pressed = u == 10 ? 0x0020 : 0;
            ASSERT_EQ(MgIntro_Update(&mScreen), MG_INTRO_WAIT) << u;
        }
        EXPECT_EQ(MgIntro_Update(&mScreen), MG_INTRO_START);
    }
}

TEST_F(MgIntroTest, WithoutItsLayoutTheScreenDrawsTheFrameAndThePlayerBars) {
    // The record held another game's screen before.
    Layout(105, {{"TL1C", 0, 0, 51, 0}});
    mSession->humans = 0x5;
    MgIntro_Init(105, &mScreen, mSession.get());
    ASSERT_NE(mScreen.tree, nullptr);
    // An object of that game is left in the shared group; its heap is gone with the game.
    SceneObject left{};
    Obj_InitInGroup(&left, &MgSharedGroup);
    MgIntro_Init(999, &mScreen, mSession.get());
    EXPECT_EQ(mScreen.tree, nullptr);
    EXPECT_EQ(MgSharedGroup.firstChild, nullptr);
    EXPECT_EQ(mScreen.playerMask, 0);
    Mark();
    MgIntro_Draw(&mScreen);
    const std::vector<DisplayCommand> drawn = Drawn();
    const std::vector<DisplayCommand> fills = OpsOf(drawn, 0xF6);
    ASSERT_EQ(fills.size(), 8u);
    auto rect = [](std::uint64_t x0, std::uint64_t y0, std::uint64_t x1, std::uint64_t y1) {
        return DisplayCommand{0xF6000000u | x1 << 14 | y1 << 2, x0 << 14 | y0 << 2};
    };
    EXPECT_EQ(fills[0], rect(21, 15, 298, 15));
    EXPECT_EQ(fills[3], rect(298, 15, 298, 222));
    EXPECT_EQ(fills[4], rect(22, 16, 297, 16));
    EXPECT_EQ(fills[7], rect(297, 16, 297, 221));
    const std::vector<DisplayCommand> fillColours = OpsOf(drawn, 0xF7);
    ASSERT_EQ(fillColours.size(), 2u);
    EXPECT_EQ(fillColours[0].w1, 0x00010001u);
    EXPECT_EQ(fillColours[1].w1, 0x9CE79CE7u);

    // Per player: the bar and its mirrored end 14 pixels apart from y 39, then the badges: no
    // cartridge marks and, with nothing set up, computers' badges.
    const std::vector<DrawnRect> rects = TexRectsOf(drawn);
    ASSERT_EQ(rects.size(), 12u);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const DrawnRect& bar = rects[2 * k];
        const DrawnRect& end = rects[2 * k + 1];
        EXPECT_EQ(bar.x0, 187);
        EXPECT_EQ(bar.y0, 39 + 14 * k);
        EXPECT_EQ(bar.x1 - bar.x0, 98);
        EXPECT_EQ(end.x0, 285);
        EXPECT_EQ(end.x1 - end.x0, 8);
        EXPECT_EQ(end.dsdx, -1024);
        const DrawnRect& badge = rects[8 + k];
        EXPECT_EQ(badge.x0, 189);
        EXPECT_EQ(badge.y0, 41 + 14 * k);
        EXPECT_EQ(badge.y1 - badge.y0, 2);
    }
    const std::vector<DisplayCommand> prims = OpsOf(drawn, 0xFA);
    ASSERT_EQ(prims.size(), 4u);
    EXPECT_EQ(prims[0].w1, 0x2F2FC3FFu);
    EXPECT_EQ(prims[3].w1, 0xDD8200FFu);
}

TEST_F(MgIntroTest, CartridgeNamesPulseEverySeventyTwoFramesAndAreDrawnOnlyToTheirFieldsEnd) {
    TestFont font;
    ASSERT_TRUE(InstallTestFont(font, 1));
    ASSERT_TRUE(InstallMessageGroup(MG_INTRO_MESSAGE_GROUP, std::vector<std::string>(68, "i")));
    // Player 0 plays a creature from the cartridge whose nickname fills its field; the trainer's
    // name behind it must not show.
    MgRosterEntry own{};
    own.slot = 1;
    std::memset(own.mon.nickname, 'W', sizeof own.mon.nickname);
    std::memcpy(own.mon.trainerName, "WWWW", 4);
    MgRosterEntry fallback{};
    fallback.mon.species = 123;
    std::memset(fallback.mon.nickname, 'W', 5);
    mSession->humans = 0x1;
    mSession->creatureUsed[0][2] = &own;
    for (int k = 1; k < 4; ++k) {
        mSession->creatureUsed[k][2] = &fallback;
    }
    Layout(107, {{"TL1C", 0, 0, 51, 0}});
    MgIntro_Init(107, &mScreen, mSession.get());
    EXPECT_EQ(mScreen.playerMask, 0x1);
    EXPECT_EQ(mScreen.fromCartridge[0], 1);
    EXPECT_EQ(mScreen.fromCartridge[1], 0);
    EXPECT_EQ(mScreen.creatureName[2], Message_Get(MG_INTRO_MESSAGE_GROUP, 50)) << "species 123, player 2";

    // The mark's alpha follows glow = sin(5 f degrees) + 0.5, the badge's the opposite.
    std::vector<std::uint32_t> markAlpha;
    for (int f = 1; f <= 145; ++f) {
        // Each frame in a list of its own: 145 of them overrun the buffer.
        Gfx_RestartDisplayList();
        Mark();
        MgIntro_Draw(&mScreen);
        const std::vector<DisplayCommand> envs = OpsOf(Drawn(), 0xFB);
        ASSERT_GE(envs.size(), 6u) << "the bars', the mark's and the badges' before the text's";
        const double glow = std::sin(5.0 * f * std::numbers::pi / 180.0) + 0.5;
        EXPECT_NEAR(static_cast<double>(envs[1].w1), std::clamp(glow * 255.0, 0.0, 255.0), 2.0) << f;
        EXPECT_NEAR(static_cast<double>(envs[2].w1), std::clamp((1.0 - glow) * 255.0, 0.0, 255.0), 2.0) << f;
        EXPECT_EQ(envs[3].w1, 255u) << "a default creature's badge stays";
        markAlpha.push_back(static_cast<std::uint32_t>(envs[1].w1));
        if (f == 145) {
            // The mark, then the badges: player 1's own, then computers'; then the glyphs: 12 of
            // the nickname and 1 of each default text, each drawn twice (shadow). The tree's title
            // part has no picture.
            const std::vector<DrawnRect> rects = TexRectsOf(Drawn());
            ASSERT_EQ(rects.size(), 8u + 1u + 4u + 2u * (12u + 3u));
            EXPECT_EQ(rects[8].x0, 192);
            EXPECT_EQ(rects[8].y1 - rects[8].y0, 9);
            EXPECT_EQ(rects[9].y1 - rects[9].y0, 3);
            EXPECT_EQ(rects[10].y1 - rects[10].y0, 2);
        }
    }
    for (int f = 0; f + 72 < 145; ++f) {
        EXPECT_EQ(markAlpha[f], markAlpha[f + 72]) << f + 1;
    }
}

TEST_F(MgIntroTest, TheLayoutsPartsGetTheirColoursPicturesAnimationsAndCallbacks) {
    gMgIntroTitleColours[11] = {0x11223344u, 0x55667788u};
    std::vector<IntroPart> parts = {{"TL1C", 0, 0, 50, 0}, {"ZT3C", 0, 0, 50, 0}, {"A_M2", 0, 0, 50, 0},
                                    {"A_M1", 0, 0, 50, 0}, {"WD1A", 10, 20, 50, 1}, {"WD1B", 10, 80, 50, 0}};
    for (int n = 1; n <= 8; ++n) {
        parts.push_back({nullptr, 0, 0, 50, 0});
    }
    std::vector<std::string> evp;
    evp.reserve(8);
    for (int n = 1; n <= 8; ++n) {
        evp.push_back("EVP" + std::to_string(n));
        parts[6 + n - 1].name = evp.back().c_str();
    }
    Layout(105, parts);
    MgIntro_Init(105, &mScreen, mSession.get());
    ASSERT_NE(mScreen.tree, nullptr);
    EXPECT_EQ(mScreen.textFlags & 3u, 3u);
    const auto* title = reinterpret_cast<const UiImageNode*>(Part("TL1C"));
    EXPECT_EQ(title->combine & 0x0F, 2);
    EXPECT_EQ(std::memcmp(title->prim, "\x11\x22\x33\x44", 4), 0);
    EXPECT_EQ(std::memcmp(title->env, "\x55\x66\x77\x88", 4), 0);
    const auto* third = reinterpret_cast<const UiImageNode*>(Part("ZT3C"));
    EXPECT_EQ(std::memcmp(third->prim, "\xD1\x1C\x1C\xFF", 4), 0);
    EXPECT_NE(reinterpret_cast<const UiImageNode*>(Part("A_M2"))->anim, nullptr) << "layout 105's button";
    EXPECT_EQ(reinterpret_cast<const UiImageNode*>(Part("A_M1"))->anim, nullptr) << "not layout 105's";
    for (int n = 1; n <= 8; ++n) {
        const UiNode* node = Part(evp[n - 1].c_str());
        EXPECT_EQ(node->callback, &MgIntro_OnPairPulseNode) << n;
        EXPECT_EQ(node->value, n == 8 ? 1u : 0u) << n;
        EXPECT_EQ(node->flags & UI_NODE_SHOWN, 0) << "drawn by its callback";
    }
    // The stretch pair: from the second frame on, WD1A's picture reaches down to WD1B.
    EXPECT_EQ(Part("WD1B")->flags & UI_NODE_SHOWN, 0);
    MgIntro_Draw(&mScreen);
    Mark();
    MgIntro_Draw(&mScreen);
    bool stretched = false;
    for (const DrawnRect& r : TexRectsOf(Drawn())) {
        stretched = stretched || (r.x0 == 10 && r.y0 == 20 && r.x1 - r.x0 == 16 && r.y1 - r.y0 == 60);
    }
    EXPECT_TRUE(stretched);
    EXPECT_EQ(MgUi_SetPartColours(mScreen.tree, PartName("NONE"), 1, 2), nullptr);
}

TEST_F(MgIntroTest, PulseCallbacksDrawTheirNodeWithAPulsingAlpha) {
    Layout(111, {{"DBP1", 4, 6, 50, 0}});
    MgIntro_Init(111, &mScreen, mSession.get());
    UiNode* node = Part("DBP1");
    ASSERT_NE(node, nullptr);
    struct Case {
        void (*callback)(std::int32_t, UiNode*);
        std::uint64_t value;
        std::int32_t frames;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {MgIntro_OnPulseNode, 0, 18, 0xFFE600FFu},     // the top of the sine: 455 - 100, clamped
        {MgIntro_OnPulseNode, 0, 54, 0xFFE60000u},     // the bottom: invisible
        {MgIntro_OnPulseNode, 0, 90, 0xFFE600FFu},     // 72 frames on
        {MgIntro_OnPulseNode, 0, 0, 0xFFE60080u},      // 227.5 - 100, rounded up
        {MgIntro_OnPairPulseNode, 1, 18, 0x8CDCFF00u}, // the opposite phase
        {MgIntro_OnPairPulseNode, 0, 18, 0xFFE600FFu},
        {MgIntro_OnWavePulseNode, 2, 17, 0xFFE600FFu}, // 10 x (17 - 8) = 90 degrees
        {MgIntro_OnWavePulseNode, 2, 35, 0xFFE60000u}, // 270
        // 9 - 12 taken unsigned: mod 360 it is 253, 2530 = 10 degrees (signed, -30 would give 14)
        {MgIntro_OnWavePulseNode, 3, 9, 0xFFE600A7u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " " << c.value);
        mScreen.frames = c.frames;
        node->value = c.value;
        node->flags |= UI_NODE_SHOWN;
        c.callback(UI_EVENT_BOUND, node);
        EXPECT_EQ(node->flags & UI_NODE_SHOWN, 0);
        Mark();
        c.callback(UI_EVENT_DRAW, node);
        const std::vector<DisplayCommand> drawn = Drawn();
        const std::vector<DisplayCommand> envs = OpsOf(drawn, 0xFB);
        ASSERT_EQ(envs.size(), 1u);
        EXPECT_EQ(envs[0].w1, c.colour);
        const std::vector<DrawnRect> rects = TexRectsOf(drawn);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].x0, 4);
        EXPECT_EQ(rects[0].y0, 6);
    }
}

TEST_F(MgIntroTest, DigitsScaleTheirPicturesAndStepsAndSlotsSit39PixelsApart) {
    ASSERT_TRUE(InstallImageGroup(MG_HUD_DIGIT_GROUP, {MakeImage(8, 12, 0, 2), MakeImage(10, 12, 0, 2)}));
    gMgHudDigitImages[1] = 1;
    MgHud_LoadDigits();
    struct Case {
        std::int32_t n;
        float sx, sy;
        int w, h, dsdx, dtdy;
    };
    for (const Case c : {Case{1, 1.0f, 1.0f, 10, 12, 1024, 1024}, Case{21, 2.0f, 2.0f, 20, 24, 512, 512},
                         Case{10, 1.5f, 0.5f, 12, 6, 683, 2048}}) {
        SCOPED_TRACE(c.n);
        Mark();
        MgHud_DrawDigit(30, 40, c.n, c.sx, c.sy);
        const std::vector<DrawnRect> rects = TexRectsOf(Drawn());
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].x1 - rects[0].x0, c.w);
        EXPECT_EQ(rects[0].y1 - rects[0].y0, c.h);
        EXPECT_EQ(rects[0].dsdx, c.dsdx);
        EXPECT_EQ(rects[0].dtdy, c.dtdy);
    }
    // Slot n lies on screen at x 46.5 + 39 n for a camera whose half view has tangent t.
    const double t = std::tan(113.0 / 4096.0 * 2.0 * std::numbers::pi);
    for (const auto& [slot, screenX] : {std::pair{0, 46.5}, std::pair{6, 280.5}}) {
        float out[3] = {9, 9, 9};
        MgHud_SlotToWorld(out, slot);
        EXPECT_NEAR(out[0], (screenX / 160.0 - 1.0) * t * 1000.0 * 4.0 / 3.0, 0.05) << slot;
        EXPECT_NEAR(out[1], t * 1000.0 * 0.45416665, 0.05);
        EXPECT_EQ(out[2], 0.0f);
    }
}

TEST_F(MgIntroTest, DefaultNameTextsGoByLayoutSpeciesAndPlayer) {
    struct Case {
        std::uint32_t layout;
        std::int32_t player;
        std::uint8_t species;
        std::int32_t want;
    };
    const Case cases[] = {{107, 2, 1, 46},  {107, 2, 123, 50}, {107, 1, 212, 53}, {106, 0, 172, 8}, {106, 3, 1, 15},
                          {108, 1, 175, 17}, {103, 2, 173, 26}, {110, 0, 173, 4},  {154, 3, 1, 67}, {97, 3, 1, 3},
                          {999, 1, 123, 1}};
    for (const Case& c : cases) {
        MonRecord mon{};
        mon.species = c.species;
        EXPECT_EQ(MgIntro_NameTextIndex(c.layout, c.player, &mon), c.want) << c.layout << " " << c.player;
    }
    EXPECT_EQ(MgIntro_GameOfLayout(111), 9);
    EXPECT_EQ(MgIntro_GameOfLayout(97), 0);
    EXPECT_EQ(MgIntro_GameOfLayout(42), 0);
    EXPECT_EQ(MgLib_ReturnOne(), 1);

    // A default creature shows its text even with a nickname; no creature, no name.
    ASSERT_TRUE(InstallMessageGroup(MG_INTRO_MESSAGE_GROUP, std::vector<std::string>(68, "x")));
    Message_LoadGroup(MG_INTRO_MESSAGE_GROUP);
    MgRosterEntry entry{};
    std::memcpy(entry.mon.nickname, "NICK", 4);
    mSession->creatureUsed[1][9] = &entry;
    MgIntro_GetPlayerNames(111, &mScreen, mSession.get());
    EXPECT_EQ(mScreen.creatureName[1], Message_Get(MG_INTRO_MESSAGE_GROUP, 41));
    EXPECT_EQ(mScreen.fromCartridge[1], 0);
    EXPECT_EQ(mScreen.creatureName[0], nullptr);
}

} // namespace
} // namespace KorvaneTest
