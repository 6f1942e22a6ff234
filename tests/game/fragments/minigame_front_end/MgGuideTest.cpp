// The guide layer over layouts, message groups and image groups of the test's own: the presenters'
// fades and the frame the panel, frame and player box come in, the requests and what they ignore,
// panel 5's icons, the talk text code by code and the mouth that follows it, the faces' blinks,
// node alphas by type, the message arguments, the inline digits and the pad faces.

#include "../minigame_library/MgScreenFixture.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_front_end/MgGuide.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

enum class Kind { Image, Text, Box };

struct Part {
    Kind kind;
    const char* name;
    std::uint16_t group = 0;
    std::uint16_t index = 0;
};

// A root group "SCRN" holding the parts, each at (10, 20).
Bytes Layout(const std::vector<Part>& parts) {
    Bytes out;
    auto command = [&out](std::uint16_t code, std::size_t size, const char* name) {
        const std::size_t at = out.size();
        out.resize(at + size, 0);
        out[at] = static_cast<std::uint8_t>(code >> 8);
        out[at + 1] = static_cast<std::uint8_t>(code);
        if (name != nullptr) {
            std::memcpy(out.data() + at + 4, name, 4);
        }
        return at;
    };
    auto be16 = [&out](std::size_t at, std::uint16_t v) {
        out[at] = static_cast<std::uint8_t>(v >> 8);
        out[at + 1] = static_cast<std::uint8_t>(v);
    };
    command(16, 16, "SCRN");
    command(1, 4, nullptr);
    for (const Part& p : parts) {
        const std::uint16_t code = p.kind == Kind::Image ? 18 : p.kind == Kind::Text ? 19 : 17;
        const std::size_t size = p.kind == Kind::Image ? 24 : p.kind == Kind::Text ? 36 : 52;
        const std::size_t at = command(code, size, p.name);
        be16(at + 8, 10);
        be16(at + 10, 20);
        if (p.kind == Kind::Image) {
            be16(at + 16, p.group);
            be16(at + 18, p.index);
        } else if (p.kind == Kind::Text) {
            std::memset(out.data() + at + 20, 0xFF, 8);
            be16(at + 32, p.group);
            be16(at + 34, p.index);
        } else {
            std::memset(out.data() + at + 40, 0xFF, 12);
        }
    }
    command(0, 4, nullptr);
    return out;
}

Part Image(const char* name, std::uint16_t group = 356) {
    return Part{Kind::Image, name, group, 0};
}

constexpr std::uint16_t kFaceGroup = 356;
constexpr int kTalkPanel = 3;
constexpr std::uint32_t kTalkLayout = 300;
constexpr std::uint32_t kFrameLayout = 301;

class MgGuideTest : public MgScreenTest {
  protected:
    MgGuideTest() : MgScreenTest(0x30000) {
        UseDistinctEffects();
        std::vector<SyntheticImage> pictures;
        for (int i = 0; i < 12; ++i) {
            pictures.push_back(MakeImage(8, 4, 0, 2, static_cast<std::uint8_t>(i + 1)));
        }
        for (std::uint32_t group : {356u, 357u, 368u, 369u, 437u, 440u}) {
            EXPECT_TRUE(InstallImageGroup(group, pictures));
        }
        Install(MG_GUIDE_LAYOUT_PRESENTER_P, {Image("PLM1"), Image("PRM1"), Image("PMM1"), Image("BLM1")});
        Install(MG_GUIDE_LAYOUT_PRESENTER_K, {Image("KLM1"), Image("KRM1"), Image("KMM1")});
        Install(kTalkLayout, {Image("PIC1"), Part{Kind::Text, "PAKU", MG_GUIDE_MESSAGE_GROUP, 1}});
        Install(MG_GUIDE_LAYOUT_PAD_PANEL, {Image("DGA1"), Image("DG_1"), Image("DG_2")});
        Install(kFrameLayout, {Part{Kind::Box, "DBOX"}, Image("DM_C")});
        Install(MG_GUIDE_LAYOUT_PLAYER_BOX, {Image("DB_C"), Image("DB_M"), Image("DB_P")});
        std::vector<std::string> texts(60, "x");
        texts[1] = "ab.";
        texts[55] = "top";
        texts[56] = "middle";
        texts[57] = "low";
        texts[20] = "seven";
        EXPECT_TRUE(InstallMessageGroup(MG_GUIDE_MESSAGE_GROUP, texts));
        gMgGuidePresenterLayouts[0] = MG_GUIDE_LAYOUT_PRESENTER_P;
        gMgGuidePresenterLayouts[1] = MG_GUIDE_LAYOUT_PRESENTER_K;
        gMgGuidePanelLayouts[kTalkPanel] = kTalkLayout;
        gMgGuidePanelLayouts[MG_GUIDE_PANEL_ICONS] = MG_GUIDE_LAYOUT_PAD_PANEL;
        gMgGuidePanelLayouts[6] = kTalkLayout;
        gMgGuideFrameLayouts[1] = kFrameLayout;
        gMgGuidePlayerBoxLayout = MG_GUIDE_LAYOUT_PLAYER_BOX;
        for (int s = 0; s < 6; ++s) {
            mMouthImages[s] = {static_cast<std::uint32_t>(10 * s + 1), static_cast<std::uint32_t>(10 * s + 2)};
            gMgGuideFace0Mouths[s] = MgGuideMouthSequence{mMouthImages[s].data(), 2};
        }
        mSession->humans = 0x5;
        std::memcpy(mSession->players[2].trainerCard + 2, "ASH", 4);
        MgGuide_Init(&mGuide, mSession.get());
    }
    ~MgGuideTest() override {
        MgObj_DestroyPoolFrom(&gMgGuideGroup, &mGuide.iconPool);
        gMgGuide = nullptr;
        std::memset(gMgGuidePresenterLayouts, 0, sizeof gMgGuidePresenterLayouts);
        std::memset(gMgGuidePanelLayouts, 0, sizeof gMgGuidePanelLayouts);
        std::memset(gMgGuideFrameLayouts, 0, sizeof gMgGuideFrameLayouts);
        gMgGuidePlayerBoxLayout = 0;
        std::memset(gMgGuideFace0Mouths, 0, sizeof gMgGuideFace0Mouths);
        std::memset(gMgGuideComputerName, 0, sizeof gMgGuideComputerName);
        std::memset(gMgGuideGoals, 0, sizeof gMgGuideGoals);
        std::memset(gMgGuideDigitImages, 0, sizeof gMgGuideDigitImages);
        std::memset(gMgGuidePadFace1, 0, sizeof gMgGuidePadFace1);
    }

    static void Install(std::uint32_t n, const std::vector<Part>& parts) {
        EXPECT_TRUE(InstallAssetGroup(ASSET_ARCHIVE_LAYOUTS, n, Layout(parts)));
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            MgGuide_Update();
        }
    }
    // The presenter in and settled: eight updates at 32 a frame.
    void Settle(int speaker) {
        MgGuide_SetSpeaker(speaker);
        Frames(9);
    }
    static const char* Argument(int slot) { return Assets_Get()->arguments[slot].text; }
    static std::uint32_t Number(int slot) { return Assets_Get()->arguments[slot].number; }

    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
    MgGuide mGuide{};
    std::vector<std::uint32_t> mMouthImages[6];
};

// The speaker fades in by 32 a frame and the other out; the requested panel, frame and player box
// come in only on the update that starts from 223 or more, all three on the same frame.
TEST_F(MgGuideTest, ThePanelComesInOnlyOnceItsPresenterIsIn) {
    EXPECT_EQ(gMgGuide, &mGuide);
    ASSERT_NE(mGuide.presenters[0].tree, nullptr);
    ASSERT_NE(mGuide.panels[kTalkPanel].tree, nullptr);
    EXPECT_EQ(mGuide.panels[0].tree, nullptr) << "no layout";
    MgGuide_SetSpeaker(0);
    MgGuide_SetPanel(kTalkPanel);
    MgGuide_SetFrame(1);
    MgGuide_SetPlayerBox(0);
    const int alphas[] = {32, 64, 96, 128, 160, 192, 224, 255, 255};
    for (int f = 0; f < 9; ++f) {
        Frames(1);
        EXPECT_EQ(mGuide.presenters[0].shown, alphas[f]) << f;
        const std::uint8_t in = f >= 7 ? 0xFF : 0;
        EXPECT_EQ(mGuide.panels[kTalkPanel].shown, in) << f;
        EXPECT_EQ(mGuide.frames[1].shown, in) << f;
        EXPECT_EQ(mGuide.playerBoxEntry.shown, in) << f;
    }
    MgGuide_SetSpeaker(1);
    Frames(1);
    EXPECT_EQ(mGuide.presenters[0].shown, 223);
    EXPECT_EQ(mGuide.presenters[1].shown, 32);
    EXPECT_EQ(mGuide.panels[kTalkPanel].shown, 0);
    MgGuide_SetSpeaker(-1);
    Frames(8);
    EXPECT_EQ(mGuide.presenters[0].shown, 0);
    EXPECT_EQ(mGuide.presenters[1].shown, 0);
}

// Values outside each request's range change nothing; panel 5 creates the four icons at their
// places, leaving it frees them.
TEST_F(MgGuideTest, RequestsOutOfRangeAreIgnoredAndPanelFiveOwnsTheIcons) {
    MgGuide_InitIcons(&mGuide);
    MgGuide_SetSpeaker(2);
    MgGuide_SetPanel(50);
    MgGuide_SetFrame(4);
    MgGuide_SetPlayerBox(1);
    EXPECT_EQ(mGuide.speaker, -1);
    EXPECT_EQ(mGuide.panel, -1);
    EXPECT_EQ(mGuide.frame, -1);
    EXPECT_EQ(mGuide.playerBox, -1);
    MgGuide_SetPanel(MG_GUIDE_PANEL_ICONS);
    EXPECT_EQ(mGuide.iconPool.used, 4);
    const float xs[] = {-64.0f, -20.0f, 24.0f, 68.0f};
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(mGuide.icons[p].node.position.x, xs[p]);
        EXPECT_EQ(mGuide.icons[p].node.position.y, -38.0f);
        EXPECT_EQ(mGuide.icons[p].node.scale.x, 0.0f);
        EXPECT_EQ(mGuide.icons[p].node.node.callbackArg, reinterpret_cast<std::uintptr_t>(&mGuide.iconPool));
    }
    MgGuide_SetPanel(MG_GUIDE_PANEL_ICONS);
    EXPECT_EQ(mGuide.iconPool.used, 4) << "the same panel again";
    MgGuide_SetPanel(7);
    EXPECT_EQ(mGuide.iconPool.used, 0);
}

// A two-byte character is one code, a tag one pause (10); an unclosed tag or a character cut short
// by the end stops at the terminator and ends the speaking.
TEST_F(MgGuideTest, TheTalkTextIsReadCodeByCode) {
    struct Case {
        const char* text;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"a <TEX,1>b", {'a', ' ', 10, 'b', 0}},
        {"\xA1\xA3z", {0xA1A3, 'z', 0}},
        {"a<TEX", {'a', 0, 0}},
        {"a\xA1", {'a', 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MgGuide_ClearText();
        MgGuide_SetText(c.text);
        std::vector<int> codes;
        for (std::size_t i = 0; i < c.codes.size(); ++i) {
            codes.push_back(MgGuide_NextCode());
        }
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(mGuide.speaking, 0);
        EXPECT_LE(mGuide.textPos, static_cast<std::int16_t>(std::strlen(c.text)));
    }
    struct Sequence {
        int code, sequence;
    };
    const Sequence sequences[] = {{10, 0},     {32, 0},     {0xA1A1, 0}, {33, 1},  {46, 1},   {63, 1},
                                  {0xA1A3, 1}, {0xA1A9, 1}, {0xA1AA, 1}, {'a', 3}, {'b', 4}, {0xA1A2, 4}};
    for (const Sequence& s : sequences) {
        EXPECT_EQ(MgGuide_TalkSequence(s.code), s.sequence) << s.code;
    }
}

// Settled on the talk panel, presenter 0's mouth says the PAKU message a code a sequence: the panel
// hands its message over on the frame it comes in, then each code starts a sequence whose two images
// show for one frame and two (its counter steps before it is read), with a closed frame between
// codes, until the terminator ends the speaking. While the presenter fades in nothing is read; a
// change of panel clears the text, and coming back restarts it from its first character.
TEST_F(MgGuideTest, TheMouthFollowsThePanelsMessage) {
    MgGuide_SetPanel(kTalkPanel);
    MgGuide_SetSpeaker(0);
    Frames(7);
    EXPECT_EQ(mGuide.text, nullptr) << "still fading in";
    Frames(1);
    EXPECT_STREQ(mGuide.text, "ab.");
    EXPECT_EQ(mGuide.textPos, 0);
    std::vector<int> mouth;
    for (int f = 0; f < 13; ++f) {
        Frames(1);
        mouth.push_back(mGuide.face0.mouthImage);
    }
    // 'a' takes sequence 3, 'b' 4, '.' 1; then the end.
    EXPECT_EQ(mouth, (std::vector<int>{-1, 31, 32, 32, -1, 41, 42, 42, -1, 11, 12, 12, -1}));
    EXPECT_EQ(mGuide.speaking, 0);
    MgGuide_SetPanel(kTalkPanel);
    EXPECT_NE(mGuide.text, nullptr) << "the same panel keeps the text";
    MgGuide_SetPanel(-1);
    EXPECT_EQ(mGuide.text, nullptr);
    MgGuide_SetPanel(kTalkPanel);
    Frames(2);
    EXPECT_EQ(mGuide.textPos, 1);
    EXPECT_EQ(mGuide.speaking, 1);
    // Panel 6 is never settled: no code is read there.
    MgGuide_SetPanel(6);
    Frames(3);
    EXPECT_EQ(mGuide.textPos, 0);
    EXPECT_EQ(mGuide.face0.mouthImage, -1);
}

// A blink runs through its seven frames two updates a frame and stops on the last; one starts when
// the draw of the game's generator is a multiple of 61 (and face 2 mumbles on 1 in 21).
TEST_F(MgGuideTest, FacesBlinkAtRandom) {
    MgGuideFace face{};
    face.flags = MG_GUIDE_BLINKING;
    std::vector<std::uint32_t> frames;
    for (int i = 0; i < 13; ++i) {
        MgGuide_BlinkStep(&face, 7, 2, 1);
        frames.push_back(face.blinkFrame);
    }
    EXPECT_EQ(frames, (std::vector<std::uint32_t>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 0}));
    // A seed whose next draw is a multiple of 61 starts a blink, one that is not does not.
    std::uint32_t seed = 0;
    while ((seed * 1664525u + 1013904223u) % 61 != 0) {
        ++seed;
    }
    for (std::uint32_t s : {seed, seed + 1}) {
        face = MgGuideFace{};
        Random_SetSeed(s);
        MgGuide_BlinkStep(&face, 7, 2, 1);
        EXPECT_EQ(face.flags & MG_GUIDE_BLINKING, s == seed ? MG_GUIDE_BLINKING : 0u) << s;
    }
    // Not settled: the frame stays 0 even while blinking.
    face.flags = MG_GUIDE_BLINKING;
    face.blinkCounter = 3;
    MgGuide_BlinkStep(&face, 7, 2, 0);
    EXPECT_EQ(face.blinkFrame, 0u);
}

// Images take the alpha as it is, boxes and texts are shown only at full alpha.
TEST_F(MgGuideTest, NodeAlphasFollowTheNodeType) {
    UiNode* tree = mGuide.frames[1].tree;
    ASSERT_NE(tree, nullptr);
    auto* box = reinterpret_cast<UiBoxNode*>(UiNode_FindByName(tree, UI_NAME('D', 'B', 'O', 'X')));
    auto* image = reinterpret_cast<UiImageNode*>(UiNode_FindByName(tree, UI_NAME('D', 'M', '_', 'C')));
    auto* text = reinterpret_cast<UiTextNode*>(
        UiNode_FindByName(mGuide.panels[kTalkPanel].tree, UI_NAME('P', 'A', 'K', 'U')));
    ASSERT_TRUE(box != nullptr && image != nullptr && text != nullptr);
    for (int alpha : {128, 255, 0}) {
        MgGuide_SetTreeAlpha(tree, alpha);
        MgGuide_SetTreeAlpha(mGuide.panels[kTalkPanel].tree, alpha);
        const int full = alpha == 255 ? 255 : 0;
        EXPECT_EQ(image->prim[3], alpha);
        EXPECT_EQ(box->fill1[3], full);
        EXPECT_EQ(box->fill2[3], full);
        EXPECT_EQ(box->frame[3], full);
        EXPECT_EQ(text->colour1[3], full);
        EXPECT_EQ(text->colour2[3], full);
    }
}

// The player's name argument: a human's trainer-card name, a computer's the four-byte name of the
// data; goals outside 5..9 are goal 7; the quiz record's text and number.
TEST_F(MgGuideTest, TheMessageArgumentsComeFromTheSessionAndTheData) {
    std::memcpy(gMgGuideComputerName, "COMP", 4);
    MgGuide_SetPlayer(2);
    EXPECT_STREQ(Argument(21), "ASH");
    MgGuide_SetPlayer(1);
    EXPECT_STREQ(Argument(21), "COMP") << "ended after its four bytes";
    EXPECT_EQ(mGuide.player, 1);

    gMgGuideGoals[2] = MgGuideGoal{17, {}, 20};
    MgGuide_SetGoalArgs(12);
    EXPECT_EQ(Number(1), 7u);
    EXPECT_EQ(Number(2), 17u);
    EXPECT_STREQ(Argument(84), "seven");

    struct Case {
        int k;
        const char* text;
    };
    for (const Case& c : {Case{2, "top"}, Case{1, "middle"}, Case{0, "low"}, Case{9, "low"}}) {
        MgGuide_SetQuizRecordArgs(c.k);
        EXPECT_STREQ(Argument(83), c.text) << c.k;
    }
}

// Hundreds, tens and ones as the inline digits show them: the hundreds look at n mod 1000, the tens
// at n itself; each digit is the picture the data names for it.
TEST_F(MgGuideTest, TheInlineDigitsOfTheNumber) {
    struct Case {
        std::uint32_t n;
        int hundreds, tens, ones;
    };
    const Case cases[] = {{105, 1, 0, 5}, {50, 10, 5, 0}, {5, 10, 10, 5}, {1005, 10, 0, 5}, {999, 9, 9, 9}};
    for (const Case& c : cases) {
        EXPECT_EQ(MgGuide_Digit(c.n, 0), c.hundreds) << c.n;
        EXPECT_EQ(MgGuide_Digit(c.n, 1), c.tens) << c.n;
        EXPECT_EQ(MgGuide_Digit(c.n, 2), c.ones) << c.n;
    }
    for (int d = 0; d <= 10; ++d) {
        gMgGuideDigitImages[d] = static_cast<std::uint8_t>(11 - d);
    }
    mGuide.number = 50;
    InlineImageSlot slot{};
    slot.value = 0;
    MgGuide_InlineDigitCallback(&slot, nullptr);
    EXPECT_EQ(slot.image, Image_Get(MG_GUIDE_DIGIT_GROUP, 1)) << "the blank";
    slot.value = 1;
    MgGuide_InlineDigitCallback(&slot, nullptr);
    EXPECT_EQ(slot.image, Image_Get(MG_GUIDE_DIGIT_GROUP, 6));
    mGuide.player = 2;
    MgGuide_InlinePlayerCallback(&slot, nullptr);
    EXPECT_EQ(slot.image, Image_Get(MG_GUIDE_PLAYER_GROUP, 6)) << "a human's picture";
    mGuide.player = 1;
    MgGuide_InlinePlayerCallback(&slot, nullptr);
    EXPECT_EQ(slot.image, Image_Get(MG_GUIDE_PLAYER_GROUP, 1));
}

// The nine slots go to the text state for "<TEX,0>".."<TEX,8>"; the animated ones step through their
// cycle every second frame of the guide.
TEST_F(MgGuideTest, TheInlineImagesAreHandedToTheTextState) {
    TestFont font;
    ASSERT_TRUE(InstallTestFont(font, 1));
    for (int i = 0; i < 13; ++i) {
        gMgGuideInlineCycle0[i] = static_cast<std::uint32_t>(12 - i % 12);
    }
    MgGuide_InitInlineImages(&mGuide);
    EXPECT_EQ(Text_GetState()->inlineSlots, mGuide.inlineImages);
    EXPECT_EQ(Text_GetState()->inlineSlotCount, MG_GUIDE_INLINE_SLOTS);
    EXPECT_EQ(mGuide.inlineImages[0].image, Image_Get(MG_GUIDE_INLINE_GROUP_A, 12));
    EXPECT_EQ(mGuide.inlineImages[4].callback, nullptr);
    EXPECT_EQ(mGuide.inlineImages[4].image, Image_Get(MG_GUIDE_INLINE_GROUP_FIXED, 0));
    EXPECT_EQ(mGuide.inlineImages[8].value, 2);
    mGuide.frameCounter = 26 + 5;
    mGuide.inlineImages[0].callback(&mGuide.inlineImages[0], nullptr);
    EXPECT_EQ(mGuide.inlineImages[0].image, Image_Get(MG_GUIDE_INLINE_GROUP_A, 10));
    std::memset(gMgGuideInlineCycle0, 0, sizeof gMgGuideInlineCycle0);
}

// A human's pad face looks about while the stick is off centre and rests when it is centred; L and
// R together grow its icon (52993 once), the cheer word flips it (52994) and plays states 3 and 4,
// which ignore the stick, back to rest. A computer's face draws nothing.
TEST_F(MgGuideTest, PadFacesFollowTheirControllers) {
    MgGuide_InitIcons(&mGuide);
    MgGuide_SetPanel(MG_GUIDE_PANEL_ICONS);
    UiImageNode face{};
    face.node.type = UI_NODE_IMAGE;
    face.group = kFaceGroup;
    face.node.value = 0;
    auto draw = [&face] { MgGuide_PadFaceCallback(UI_EVENT_DRAW, &face.node); };
    draw();
    EXPECT_EQ(mGuide.padFaces[0].state, 0);
    gPadStates[0].x = 10.0f;
    draw();
    EXPECT_EQ(mGuide.padFaces[0].state, 1);
    gPadStates[0].held = 0x0030;
    const std::vector<QueuedCmd> grow = MgSoundsOf([&] { draw(); });
    EXPECT_EQ(grow, MgSoundsOf([] { Sound_PlayEffect(52993); }));
    EXPECT_NE(mGuide.icons[0].flags & MG_GUIDE_ICON_GROW, 0u);
    EXPECT_TRUE(MgSoundsOf([&] { draw(); }).empty()) << "already growing";
    gPadStates[0].held = 0x00B0;
    const std::vector<QueuedCmd> cheer = MgSoundsOf([&] { draw(); });
    EXPECT_EQ(cheer, MgSoundsOf([] { Sound_PlayEffect(52994); }));
    EXPECT_EQ(mGuide.padFaces[0].state, 3);
    gPadStates[0] = PadState{};
    std::vector<int> states;
    for (int i = 0; i < 30; ++i) {
        draw();
        states.push_back(mGuide.padFaces[0].state);
    }
    EXPECT_EQ(states[6], 3) << "the stick is not read";
    EXPECT_EQ(states[8], 4);
    EXPECT_EQ(states[25], 0);

    face.node.value = 1;
    Mark();
    MgGuide_PadFaceCallback(UI_EVENT_DRAW, &face.node);
    EXPECT_TRUE(Written().empty());
}

} // namespace
} // namespace KorvaneTest
