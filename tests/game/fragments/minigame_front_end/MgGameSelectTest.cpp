// The mini-game select screen over a 4 x 3 navigation table, panel places, icons and preview
// descriptors of the test's own, with a synchronous loader of the test's own: the computer player's
// steps toward its target (tie draws scripted) and its choice with nobody playing, a human's moves
// with several directions in one frame and while the hand glides, B only in a single game and only
// with the hand at rest, A over B, the twelfth game of a series emptying MG_played, the roulette
// with one game open, PickUnplayed over played masks, the previews following the cursor (a game
// without a descriptor hides its preview), their animations, and the drawing of the board and icons.

#include "FrontEndScreenFixture.h"

#include "game/core/Heap.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_front_end/MgGameSelect.h"
#include "game/graphics/Animation.h"
#include "game/graphics/Objects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::int32_t kGameCursorSound = 52996, kGameChosenSound = 52997;
constexpr std::int32_t kPalette = 0x1234;

// A host-order animation record head of n frames, as the animation code reads it.
struct RecordHead {
    std::uint16_t words[10] = {};
    explicit RecordHead(std::uint16_t frames) { words[5] = frames; }
};

// The model the loader hands out: a model part whose header has five texture animations.
ModelHeader sHeader;
std::uint64_t sTexAnims[5];
RecordHead sTexRecord{4};
RecordHead sAnimRecord{10};
SceneModelPart sModel;

void* HeaderOf(int32_t, int32_t) {
    return &sHeader;
}

// The synchronous loader: a request is answered at once with the model above; the requests and the
// animations started are recorded. Starting an animation gives the object a record of 10 frames.
struct FakeLoading {
    static inline std::vector<std::int32_t> requests;
    static inline std::vector<std::int32_t> animations;
    static inline int waits = 0;
    static inline ModelLoader loaders[2] = {};
    static inline int created = 0;
    static const MgPreviewLoading kLoading;
};

const MgPreviewLoading FakeLoading::kLoading = {
    [] {},
    [](int32_t) { return &loaders[created++ % 2]; },
    [](ModelLoader*, int32_t model, int32_t colour) {
        requests.push_back(colour == kPalette ? model : -model);
        return 1;
    },
    [](ModelLoader*) { return ++waits; },
    [](const ModelLoader*) { return &sModel.node; },
    [](ModelLoader*, SceneObject* object, int32_t n) {
        animations.push_back(n);
        if (n < 0) {
            Obj_StopAnimation(object);
            return 0;
        }
        object->animIndex = static_cast<std::int16_t>(n);
        object->animRecord = sAnimRecord.words;
        object->animTime = 0;
        return 1;
    },
    // The select screen never asks for a cartridge creature.
    [](ModelLoader*, int32_t, int32_t, int32_t) { return 0; },
};

// Preview descriptors: game 5 has two, game 6 only the first, the others none.
MgPreviewDescriptor Descriptor(std::uint16_t model, float scale) {
    return MgPreviewDescriptor{model, {10, 11, 12, 13, 14}, {0, 1, 2, 3, 4}, scale, 0, 0x4000, 0, Vec3f{0.0f, -20.0f, 50.0f}};
}
const MgPreviewDescriptor kFirst = Descriptor(100, 2.0f);
const MgPreviewDescriptor kSecond = Descriptor(101, 3.0f);
const MgPreviewDescriptor kThird = Descriptor(102, 4.0f);

class MgGameSelectTest : public MgFrontEndScreenTest {
  protected:
    MgGameSelectTest() {
        // Games in 3 rows of 4; the table wraps at the edges.
        for (int g = 0; g < MG_GAME_COUNT; ++g) {
            const int r = g / 4, c = g % 4;
            gMgSelectNav[g][0] = static_cast<std::uint8_t>((r + 2) % 3 * 4 + c);
            gMgSelectNav[g][1] = static_cast<std::uint8_t>((r + 1) % 3 * 4 + c);
            gMgSelectNav[g][2] = static_cast<std::uint8_t>(r * 4 + (c + 3) % 4);
            gMgSelectNav[g][3] = static_cast<std::uint8_t>(r * 4 + (c + 1) % 4);
            gMgGameSelectStartPositions[g] = Vec3f{0.0f, -300.0f, 0.0f};
            gMgGameSelectRestPositions[g] = Vec3f{70.0f * c - 105.0f, 60.0f - 60.0f * r, 0.0f};
            gMgGameSelectConfirmPositions[g] = Vec3f{70.0f * c - 105.0f, 60.0f - 60.0f * r, 200.0f};
            gMgGameSelectIcons[g] = MG_GAME_COUNT - 1 - g;
        }
        gMgGameSelectPreviews[10] = &kFirst;
        gMgGameSelectPreviews[11] = &kSecond;
        gMgGameSelectPreviews[12] = &kThird;
        gMgGameSelectPalette = kPalette;
        sHeader = ModelHeader{};
        sHeader.texAnimCount = 5;
        sHeader.texAnimations = sTexAnims;
        for (std::uint64_t& a : sTexAnims) {
            a = reinterpret_cast<std::uintptr_t>(sTexRecord.words);
        }
        SceneModelPart_Create(nullptr, &sModel, 0, nullptr, 0, nullptr, 0, nullptr, 0);
        Model_SetHeaderSource(&sModel.node, reinterpret_cast<std::uintptr_t>(&HeaderOf));
        FakeLoading::requests.clear();
        FakeLoading::animations.clear();
        FakeLoading::waits = 0;
        MgGameSelect_UseLoading(&FakeLoading::kLoading);
        mSession->game = 5;
    }
    ~MgGameSelectTest() override {
        if (mStarted) {
            MgGameSelect_End(&Select());
        }
        MgGameSelect_UseLoading(nullptr);
        std::memset(gMgSelectNav, 0, sizeof gMgSelectNav);
        std::memset(gMgGameSelectStartPositions, 0, sizeof gMgGameSelectStartPositions);
        std::memset(gMgGameSelectRestPositions, 0, sizeof gMgGameSelectRestPositions);
        std::memset(gMgGameSelectConfirmPositions, 0, sizeof gMgGameSelectConfirmPositions);
        std::memset(gMgGameSelectIcons, 0, sizeof gMgGameSelectIcons);
        std::memset(gMgGameSelectPreviews, 0, sizeof gMgGameSelectPreviews);
        gMgGameSelectPalette = 0;
    }

    static MgGameSelect& Select() { return gMgSelectState.gameSelect; }
    static std::int32_t SelectFrame(Pads p = {}) {
        return Frame([] { return MgGameSelect_Update(&Select()); }, p);
    }
    // Set up and started for the player; run until choosing with the hand at rest.
    void Begin(std::uint8_t kind, std::uint8_t humans, std::int32_t player) {
        mSession->kind = kind;
        mSession->humans = humans;
        MgGameSelect_Init(&Select(), mSession.get());
        MgGameSelect_Start(&Select(), player);
        mStarted = true;
        RestHand();
        ASSERT_EQ(Select().state, MG_SCREEN_CHOOSING);
        TakeEffects();
    }
    static void RestHand() {
        for (int f = 0; f < 60 && (Select().state == MG_SCREEN_ARRIVING || MgGameSelect_IsCursorPast(&Select(), 0) == 0); ++f) {
            SelectFrame();
        }
    }
    static std::int32_t FinishSelect() {
        return Finish([] { return MgGameSelect_Update(&Select()); }, MG_GAME_SELECT_BUSY);
    }
    static MgObj* Preview(int p) {
        for (MgObj* obj = Select().previewPool.head; obj != nullptr; obj = obj->next) {
            if (obj->extra == &Select().previews[p]) {
                return obj;
            }
        }
        return nullptr;
    }
    static bool Shown(const MgObj* obj) { return (obj->node.node.flags & SCENE_NODE_ACTIVE) != 0; }

    bool mStarted = false;
};

// The computer player steps every 16 frames to the neighbour nearest its target by game number:
// up first, down, left and right replacing it when nearer, or on a tie when a draw of 100 falls
// below 49; on its target it presses A once 31 frames have passed.
TEST_F(MgGameSelectTest, TheComputerStepsTowardItsTarget) {
    struct Case {
        const char* name;
        std::uint8_t nav[4];
        std::int32_t target, frames;
        std::uint32_t draw;
        std::uint16_t press;
        std::int32_t framesAfter;
    };
    const Case cases[] = {
        {"nearest", {1, 9, 4, 6}, 7, 16, 0, kRight, 0},
        {"a tie taken", {6, 8, 0, 0}, 7, 16, 48, kDown, 0},
        {"a tie left", {6, 8, 0, 0}, 7, 16, 149, kUp, 0},
        {"left ties the best", {6, 3, 8, 0}, 7, 20, 10, kLeft, 0},
        {"right ties the best", {6, 0, 0, 8}, 7, 16, 200, kRight, 0},
        {"not yet", {1, 9, 4, 6}, 7, 15, 0, 0, 15},
        {"on the target early", {1, 9, 4, 6}, 5, 30, 0, 0, 30},
        {"on the target", {1, 9, 4, 6}, 5, 31, 0, kA, 31},
    };
    MgGameSelect& s = Select();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memcpy(gMgSelectNav[5], c.nav, 4);
        s.cursor = 5;
        s.target = c.target;
        s.frames = c.frames;
        ScriptNextDraw(c.draw);
        EXPECT_EQ(MgGameSelect_ComputerInput(&s), c.press);
        EXPECT_EQ(s.frames, c.framesAfter);
    }
}

// With nobody playing the computer chooses in a single game too: its hand is the computer's, it
// walks to the target PickUnplayed gave it and picks it.
TEST_F(MgGameSelectTest, WithNobodyPlayingTheComputerChooses) {
    ASSERT_TRUE(InstallImageGroup(MG_GAME_SELECT_HAND_GROUP, std::vector<SyntheticImage>(10, MakeImage(4, 4, 0, 2))));
    ScriptNextDraw(0);
    Begin(0, 0, -1);
    EXPECT_EQ(Select().mode, MG_GAME_SELECT_MANUAL);
    EXPECT_EQ(Select().cursorParts[0].picture, Image_Get(MG_GAME_SELECT_HAND_GROUP, 1));
    const std::int32_t target = Select().target;
    EXPECT_EQ(FinishSelect(), MG_GAME_SELECT_CHOSEN);
    EXPECT_EQ(mSession->game, target);
    EXPECT_EQ(Select().cursor, target);
}

// A navigation table that does not lead to the computer's target (the all-zero table of missing
// data; a 6 x 2 grid whose left and right wrap, where the nearest number from 5 to 6 goes 5, 4,
// 5, ...) holds the computer's hand for 12 steps; then it takes the target, with one line saying
// that its walk did not get there, and chooses it.
TEST_F(MgGameSelectTest, TheComputerTakesATargetItsWalkDoesNotReach) {
    const auto zeros = [](int, int) { return 0; };
    const auto wrappingRows = [](int g, int d) {
        const int r = g / 6, c = g % 6;
        const int to[4] = {(1 - r) * 6 + c, (1 - r) * 6 + c, r * 6 + (c + 5) % 6, r * 6 + (c + 1) % 6};
        return to[d];
    };
    const struct {
        const char* name;
        int (*nav)(int, int);
    } cases[] = {{"all zeros", zeros}, {"wrapping rows", wrappingRows}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int g = 0; g < MG_GAME_COUNT; ++g) {
            for (int d = 0; d < 4; ++d) {
                gMgSelectNav[g][d] = static_cast<std::uint8_t>(c.nav(g, d));
            }
        }
        Begin(0, 0, -1);
        Select().cursor = 5;
        Select().target = 6;
        Select().frames = 0;
        Select().computerSteps = 0;
        testing::internal::CaptureStderr();
        std::int32_t result = MG_GAME_SELECT_BUSY;
        int frames = 0;
        for (; frames < 600 && result == MG_GAME_SELECT_BUSY; ++frames) {
            result = SelectFrame();
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, MG_GAME_SELECT_CHOSEN);
        EXPECT_EQ(mSession->game, 6);
        EXPECT_LT(frames, 16 * 14 + 31 + 60) << "12 steps, the jump, A and the confirm moves";
        EXPECT_EQ(errors, "[minigame] the computer's walk did not reach game 6 from game 5 in 12 steps: it takes "
                          "the game\n");
        MgGameSelect_End(&Select());
        mStarted = false;
    }
}

// A human's own controller moves the hand: of several directions in one frame the last in the order
// up, down, left, right wins, taken from the game the hand stood on, with one panned cursor sound;
// a move waits for the hand to pass half of its glide, and other controllers are not read.
TEST_F(MgGameSelectTest, AHumansMovesFollowTheNavigationTable) {
    Begin(0, 0x3, 1);
    SelectFrame({0, kUp | kRight});
    EXPECT_EQ(Select().cursor, 6);
    EXPECT_EQ(TakeEffects(), std::vector<std::int32_t>{kGameCursorSound});
    SelectFrame({0, kDown});
    EXPECT_EQ(Select().cursor, 6) << "the hand has only started to glide";
    EXPECT_TRUE(TakeEffects().empty());
    SelectFrame();
    SelectFrame();
    SelectFrame({0, kDown | kLeft});
    EXPECT_EQ(Select().cursor, 5) << "left of 6, past half of the glide";
    SelectFrame({kLeft, 0});
    RestHand();
    EXPECT_EQ(Select().cursor, 5) << "controller 1 is not the player's";
}

// B goes back only in a single game and only while the hand rests, leaving MG_game on the cursor; A
// with it chooses.
TEST_F(MgGameSelectTest, BGoesBackOnlyInASingleGameWithTheHandAtRest) {
    mSession->round[3] = 1;
    Begin(1, 0x1, 0);
    SelectFrame({kB});
    EXPECT_EQ(Select().state, MG_SCREEN_CHOOSING) << "a series";
    MgGameSelect_End(&Select());

    Begin(0, 0x1, 0);
    SelectFrame({kRight});
    SelectFrame({kB});
    EXPECT_EQ(Select().state, MG_SCREEN_CHOOSING) << "the hand glides";
    RestHand();
    SelectFrame({kB});
    EXPECT_EQ(Select().state, MG_SCREEN_GOING_BACK);
    EXPECT_EQ(Cues(), std::vector<std::int32_t>{3});
    EXPECT_EQ(FinishSelect(), MG_GAME_SELECT_BACK);
    EXPECT_EQ(mSession->game, 6);
    MgGameSelect_End(&Select());

    Begin(0, 0x1, 0);
    SelectFrame({kA | kB});
    EXPECT_EQ(TakeEffects(), std::vector<std::int32_t>{kGameChosenSound});
    EXPECT_EQ(FinishSelect(), MG_GAME_SELECT_CHOSEN);
    EXPECT_EQ(Cues().size(), 1u);
}

// The twelfth game of a series: its bit completes MG_played, which is stored as 0 at once, as the
// choice is confirmed with the cover set to alpha 100.
TEST_F(MgGameSelectTest, TheTwelfthGameOfASeriesEmptiesThePlayedMask) {
    mSession->round[3] = 1;
    mSession->played = static_cast<std::uint16_t>(MG_ALL_GAMES_PLAYED & ~(1u << 5));
    Begin(1, 0x1, 0);
    SelectFrame({kA});
    EXPECT_EQ(TakeEffects(), std::vector<std::int32_t>{kGameChosenSound});
    SelectFrame();
    EXPECT_EQ(Select().state, MG_SCREEN_CONFIRMED);
    EXPECT_EQ(mSession->played, 0);
    EXPECT_EQ(gMgSelectState.cover.target, 100);
    EXPECT_EQ(FinishSelect(), MG_GAME_SELECT_CHOSEN);
    EXPECT_EQ(mSession->game, 5);
}

// A series' roulette with every game but game 4 played: past its minimum it stops on the open game
// when a draw modulo 13 - 11 = 2 is 0, here at the second pass; the last game played empties the
// mask, and 31 frames later the choice is confirmed with its sound.
TEST_F(MgGameSelectTest, TheRouletteWithOneGameOpenStopsOnIt) {
    mSession->played = static_cast<std::uint16_t>(MG_ALL_GAMES_PLAYED & ~(1u << 4));
    Begin(1, 0x1, 0);
    MgGameSelect& s = Select();
    ASSERT_EQ(s.mode, MG_GAME_SELECT_ROULETTE);
    EXPECT_GE(s.rouletteMinimum, 6);
    EXPECT_LE(s.rouletteMinimum, 18);
    int passes = 0;
    for (int f = 0; f < 400 && s.roulettePhase == 0; ++f) {
        if (s.cursor == 3 && s.rouletteSteps >= s.rouletteMinimum) {
            ScriptNextDraw(passes++ == 0 ? 1 : 2);
        }
        SelectFrame();
    }
    ASSERT_EQ(s.roulettePhase, 1);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(s.cursor, 4);
    EXPECT_EQ(mSession->played, 0);
    TakeEffects();
    for (int f = 0; f < 30; ++f) {
        SelectFrame();
    }
    EXPECT_EQ(s.state, MG_SCREEN_CHOOSING);
    SelectFrame();
    EXPECT_EQ(s.state, MG_SCREEN_CONFIRMED);
    EXPECT_EQ(TakeEffects(), std::vector<std::int32_t>{kGameChosenSound});
    EXPECT_EQ(FinishSelect(), MG_GAME_SELECT_CHOSEN);
    EXPECT_EQ(mSession->game, 4);
}

// PickUnplayed moves a draw modulo 145 times to the next unplayed game from game 0 (a full mask is
// emptied first); MarkPlayed stores a full mask as 0.
TEST_F(MgGameSelectTest, PickUnplayedSkipsThePlayedGames) {
    struct Case {
        std::uint16_t played;
        std::uint32_t draw;
        std::int32_t game;
        std::uint16_t after;
    };
    const Case cases[] = {
        {0, 145, 0, 0},         {0, 5, 5, 0},          {0, 13, 1, 0},          {0x0002, 1, 2, 0x0002},
        {0x0001, 0, 0, 0x0001}, {0x0FFE, 3, 0, 0x0FFE}, {0x0FFF, 3, 3, 0},       {0x07FF, 144, 11, 0x07FF},
    };
    for (const Case& c : cases) {
        mSession->played = c.played;
        ScriptNextDraw(c.draw);
        EXPECT_EQ(MgGameSelect_PickUnplayed(mSession.get()), c.game) << c.played << " " << c.draw;
        EXPECT_EQ(mSession->played, c.after);
    }
    mSession->played = 0x0F0F;
    MgGameSelect_MarkPlayed(mSession.get(), 0x0030);
    EXPECT_EQ(MgGameSelect_CountPlayed(mSession.get()), 10);
    MgGameSelect_MarkPlayed(mSession.get(), 0x00C0);
    EXPECT_EQ(mSession->played, 0);
}

// The previews show the cursor's game: its two descriptors' models through each preview's own loader
// with the palette value, growing in at the start; the next game's at once; without a descriptor a
// preview hides, and nothing is asked of the loader.
TEST_F(MgGameSelectTest, ThePreviewsFollowTheCursor) {
    Begin(0, 0x1, 0);
    EXPECT_EQ(FakeLoading::requests, (std::vector<std::int32_t>{100, 101}));
    EXPECT_EQ(FakeLoading::waits, 2);
    EXPECT_NE(Select().previews[0].loader, Select().previews[1].loader);
    ASSERT_NE(Preview(0), nullptr);
    EXPECT_FLOAT_EQ(Preview(1)->node.scale.x, 3.0f) << "grown in";
    EXPECT_EQ(Preview(1)->node.rotation.y, 0x4000);
    EXPECT_EQ(Preview(0)->node.node.firstChild, &sModel.node);
    FakeLoading::requests.clear();

    SelectFrame({kRight});
    SelectFrame();
    EXPECT_EQ(FakeLoading::requests, std::vector<std::int32_t>{102});
    EXPECT_TRUE(Shown(Preview(0)));
    EXPECT_FLOAT_EQ(Preview(0)->node.scale.x, 4.0f) << "at once";
    EXPECT_FALSE(Shown(Preview(1)));
    RestHand();
    FakeLoading::requests.clear();
    SelectFrame({kRight});
    SelectFrame();
    EXPECT_TRUE(FakeLoading::requests.empty());
    EXPECT_FALSE(Shown(Preview(0)));
    EXPECT_FALSE(Shown(Preview(1)));
    EXPECT_EQ(Select().previews[0].game, 7);
}

// A preview starts its descriptor's first animations; at the end of one it picks another idle pair
// (a draw & 3), and in the chosen state it plays at double speed and ends on the chosen animation. A
// preview without a texture animation at its end starts the rare one when a draw falls below 0.05.
TEST_F(MgGameSelectTest, ThePreviewsAnimate) {
    Begin(0, 0x1, 0);
    EXPECT_EQ(FakeLoading::animations, (std::vector<std::int32_t>{10, 10}));
    SceneObject& node = Preview(0)->node;
    EXPECT_EQ(node.texAnimIndex, 0);

    FakeLoading::animations.clear();
    node.animTime = 9 << 16;
    node.texAnimFrame = 0;
    ScriptNextDraw(2);
    SelectFrame();
    EXPECT_EQ(FakeLoading::animations[0], -1);
    EXPECT_EQ(FakeLoading::animations[1], 12);
    EXPECT_EQ(node.texAnimIndex, 2);

    node.texAnimFrame = 3;
    ScriptNextDraw(0);
    SelectFrame();
    EXPECT_EQ(node.texAnimIndex, 4) << "the rare one";

    FakeLoading::animations.clear();
    SelectFrame({kA});
    RestHand();
    SelectFrame();
    ASSERT_EQ(Select().state, MG_SCREEN_CONFIRMED);
    node.animTime = 9 << 16;
    SelectFrame();
    EXPECT_EQ(node.animSpeed, 0x20000);
    EXPECT_EQ(FakeLoading::animations.back(), 14);
}

// The board and each game's icon are drawn into their own images; the icon is group 370's entry of
// the game's data; set-up and end leave the heap as it was.
TEST_F(MgGameSelectTest, TheBoardAndIconsAreDrawnIntoTheirImages) {
    std::vector<SyntheticImage> icons;
    for (std::uint8_t i = 0; i < MG_GAME_COUNT; ++i) {
        icons.push_back(MakeImage(8, 8, 0, 2, static_cast<std::uint8_t>(i + 1)));
    }
    ASSERT_TRUE(InstallImageGroup(MG_GAME_SELECT_ICON_GROUP, icons));
    const std::int32_t free = Heap_GetFreeBytes();
    Begin(0, 0x1, 0);
    Mark();
    MgGameSelect_Draw(&Select());
    const std::vector<DisplayCommand> targets = OpsOf(Written(), 0xFF);
    ASSERT_EQ(targets.size(), 13u);
    EXPECT_EQ(targets[0].w1, reinterpret_cast<std::uintptr_t>(Select().board.image->pixels));
    const std::vector<DisplayCommand> textures = OpsOf(Written(), 0xFD);
    for (int g = 0; g < MG_GAME_COUNT; ++g) {
        EXPECT_EQ(targets[1 + g].w1, reinterpret_cast<std::uintptr_t>(Select().games[g].image->pixels)) << g;
        EXPECT_EQ(MgGameSelect_GamePicture(g), Image_Get(MG_GAME_SELECT_ICON_GROUP, MG_GAME_COUNT - 1 - g));
    }
    EXPECT_EQ(textures.back().w1,
              reinterpret_cast<std::uintptr_t>(Image_GetPixels(Image_Get(MG_GAME_SELECT_ICON_GROUP, 0))));
    MgGameSelect_End(&Select());
    mStarted = false;
    EXPECT_EQ(Heap_GetFreeBytes(), free);
}

} // namespace
} // namespace KorvaneTest
