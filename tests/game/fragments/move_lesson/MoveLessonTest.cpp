// The move lesson scene's flow: the message steps with a slot and with a free slot, the old move
// and the slot the write-back uses, the creature's appearance, the browser's species steps, the
// music timer, and the write-back of the taught move over the game's Cartlink code and the host's
// emulated Cartlink with a synthetic cartridge.

#include "../../cartlink/CartlinkFixture.h"

#include "game/audio/SoundFrontEnd.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Pads.h"
#include "game/fragments/move_lesson/MoveLesson.h"
#include "game/save/CreatureTables.h"
#include "game/save/RecordStreams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::int32_t kT = 30;
constexpr std::int32_t kMessages[MOVE_LESSON_STEPS] = {11, 12, 13, 14, 15, 16, 17};

std::vector<std::pair<int, std::int32_t>> sSongs;
int sStep = 0;

class Lesson : public CartlinkGameTest {
  protected:
    Lesson() {
        MoveLesson_ResetForTests();
        gMoveLesson.halfSecond = kT;
        gMoveLesson.request = &mRequest;
        std::memcpy(gMoveLessonMessages, kMessages, sizeof kMessages);
        for (int i = 0; i < MOVE_LESSON_STEPS; ++i) {
            gMoveLessonMessageTops[i] = 100 + 10 * i;
        }
        gMoveLessonWindowTemplate.width = 200;
        gMoveLessonWindowTemplate.height = 60;
        gMoveLessonWindowTemplate.centreX = 160;
        gMoveLessonWindowTemplate.grow = -1;
        sSongs.clear();
        sStep = 0;
        Sound_SetMusicListenerForTests([](std::int32_t song) { sSongs.emplace_back(sStep, song); });
    }
    ~Lesson() override {
        Sound_SetMusicListenerForTests(nullptr);
        std::memset(gPadStates, 0, sizeof gPadStates);
        gMoveData[32] = MoveData{};
        MoveLesson_ResetForTests();
    }

    void Press(std::uint16_t buttons) { gPadStates[0].pressed = buttons; }

    MoveLessonRequest mRequest{};
};

// With a slot the forgetting messages open, count and move the window; with a free slot they are
// passed over (the window stays where it was) and the new move's message opens it. The prompt's
// message resets the "next" mark.
TEST_F(Lesson, TheMessageStepsWithASlotAndWithAFreeSlot) {
    struct Window {
        std::int32_t open, counting, duration, top;
        bool operator==(const Window&) const = default;
    };
    const std::int32_t forgot = static_cast<std::int32_t>(kT * 1.3f);
    const struct {
        std::int16_t slot;
        Window after[MOVE_LESSON_STEPS];
    } cases[] = {
        {2,
         {{1, 1, 4 * kT, 100}, {1, 0, 0, 110}, {0, 1, forgot, 120}, {1, 0, 0, 130}, {0, 0, 0, 140}, {0, 0, 0, 150},
          {0, 0, 0, 160}}},
        {-1,
         {{0, 0, 0, 7}, {0, 0, 0, 7}, {0, 0, 0, 7}, {0, 0, 0, 7}, {0, 0, 0, 7}, {1, 0, 0, 150}, {0, 0, 0, 160}}},
    };
    for (const auto& c : cases) {
        mRequest.slot = c.slot;
        for (int step = 0; step < MOVE_LESSON_STEPS; ++step) {
            SCOPED_TRACE("slot " + std::to_string(c.slot) + " step " + std::to_string(step));
            gMoveLesson.window = LessonWindow{};
            gMoveLesson.window.top = 7;
            gMoveLesson.s.promptState = 2;
            MoveLesson_ShowMessage(step);
            const LessonWindow& w = gMoveLesson.window;
            EXPECT_EQ((Window{w.open, w.counting, w.duration, w.top}), c.after[step]);
            EXPECT_EQ(gMoveLesson.s.step, step);
            EXPECT_EQ(gMoveLesson.s.promptState, step == 6 ? -1 : 2);
            if (w.top != 7) {
                EXPECT_EQ(w.centreY, w.top + w.height / 2);
            }
        }
    }
}

// The slot the write-back uses: the request's, or the one after the last move known; a creature
// that knows no move keeps the values the state block started with.
TEST_F(Lesson, TheOldMoveAndTheReplacedSlot) {
    const struct {
        std::int16_t slot;
        std::uint8_t moves[4];
        std::int32_t oldMove, replacedSlot;
    } cases[] = {
        {2, {5, 6, 7, 8}, 7, 2},
        {-1, {5, 6, 0, 0}, 6, 2},
        {-1, {5, 6, 7, 8}, 8, 4},
        {-1, {0, 0, 0, 0}, 99, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.slot) + " " + std::to_string(c.oldMove));
        mRequest.slot = c.slot;
        mRequest.newMove = 33;
        std::memcpy(mRequest.monster.moves, c.moves, 4);
        gMoveLesson.oldMove = 99;
        gMoveLesson.s.replacedSlot = 3;
        MoveLesson_RequestModel();
        EXPECT_EQ(gMoveLesson.oldMove, c.oldMove);
        EXPECT_EQ(gMoveLesson.s.replacedSlot, c.replacedSlot);
        EXPECT_EQ(gMoveLesson.newMove, 33);
    }
}

// A model-less creature has no motion to wait for; with a slot the creature's part waits for frame
// 90 first, with a free slot it does not, and it goes on only once the camera has settled.
TEST_F(Lesson, TheCreatureAppearsAfterFrameNinetyUnlessTheSlotIsFree) {
    const struct {
        std::int16_t slot;
        std::int32_t frame, settled, state;
    } cases[] = {{2, 10, 1, 8}, {2, 91, 1, 9}, {-1, 10, 1, 9}, {2, 91, 0, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.slot) + " at " + std::to_string(c.frame));
        mRequest.slot = c.slot;
        gMoveLesson.s.state = 8;
        gMoveLesson.s.frame = c.frame;
        gMoveLesson.s.settled = c.settled;
        gMoveLesson.s.animRunning = 0;
        MoveLesson_StepAppear();
        EXPECT_EQ(gMoveLesson.s.state, c.state);
        if (c.state == 9) {
            EXPECT_EQ(gMoveLesson.s.frame, 0);
            EXPECT_EQ(gMoveLesson.s.step, 4);
            EXPECT_EQ(gMoveLesson.s.animRunning, 1) << "the special motion plays";
        }
    }
}

// The browser steps through the species with R (past 251 back to 1), back with L (not below 1),
// the same one again with Z, and forward with Z or L once it has idled for 20 T.
TEST_F(Lesson, TheBrowserStepsThroughTheSpecies) {
    const struct {
        std::int32_t species;
        std::uint16_t button;
        std::int32_t idle;
        std::int32_t species2, state;
    } cases[] = {
        {251, PAD_BUTTON_R, 0, 1, 7},      {5, PAD_BUTTON_L, 0, 4, 7},       {1, PAD_BUTTON_L, 0, 1, 7},
        {5, PAD_BUTTON_Z, 0, 5, 7},        {5, PAD_BUTTON_Z, 20 * kT, 6, 7}, {5, PAD_BUTTON_L, 20 * kT, 6, 7},
        {5, PAD_BUTTON_A, 0, 5, 9},
    };
    gMoveLesson.standalone = 1;
    gMoveLesson.request = &gMoveLesson.standaloneRequest;
    gMoveLesson.standaloneRequest.slot = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.species) + " button " + std::to_string(c.button));
        gMoveLesson.species = c.species;
        gMoveLesson.idle = c.idle;
        gMoveLesson.s.state = 9;
        Press(c.button);
        MoveLesson_StepShown();
        EXPECT_EQ(gMoveLesson.species, c.species2);
        EXPECT_EQ(gMoveLesson.s.state, c.state);
        if (c.state == 7) {
            EXPECT_EQ(gMoveLesson.idle, 0);
        }
    }
}

// The new move's message and the prompt take A once their "next" mark has faded in, or at once
// when no window is open to fade it in (the data opens none): the lesson never waits for ever.
TEST_F(Lesson, APromptTakesAOnceItsMarkIsShownOrWithoutAWindow) {
    mRequest.slot = -1;
    const struct {
        std::int32_t step, promptState, open;
        std::uint16_t pressed;
        std::int32_t stateAfter, stepAfter;
    } cases[] = {
        {6, -1, 1, PAD_BUTTON_A, 9, 6}, {6, 2, 1, PAD_BUTTON_A, 10, 6}, {6, -1, 0, PAD_BUTTON_A, 10, 6},
        {6, 1, 0, 0, 9, 6},             {5, 1, 1, PAD_BUTTON_A, 9, 5},  {5, 1, 0, PAD_BUTTON_A, 9, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + " mark " + std::to_string(c.promptState) + " window " +
                     std::to_string(c.open));
        gMoveLesson.s.state = 9;
        gMoveLesson.s.step = c.step;
        gMoveLesson.s.promptState = c.promptState;
        gMoveLesson.window = LessonWindow{};
        gMoveLesson.window.open = c.open;
        Press(c.pressed);
        MoveLesson_StepShown();
        EXPECT_EQ(gMoveLesson.s.state, c.stateAfter);
        EXPECT_EQ(gMoveLesson.s.step, c.stepAfter);
    }
}

// Song 49 plays at the creature part's frame 5 and song 87 5 T + 6 frames after it.
TEST_F(Lesson, TheMusicTimerStartsTheSecondSongFiveTPlusSixFramesAfterTheFirst) {
    mRequest.slot = 2;
    gMoveLesson.s.cameraMode = 4;
    std::int32_t state = 8;
    for (sStep = 0; sStep < 200; ++sStep) {
        state = MoveLesson_Step(state);
    }
    EXPECT_EQ(state, 8) << "the camera never settled";
    ASSERT_EQ(sSongs.size(), 2u);
    EXPECT_EQ(sSongs[0].second, 49);
    EXPECT_EQ(sSongs[1].second, 87);
    EXPECT_EQ(sSongs[1].first - sSongs[0].first, 5 * kT + 6);
}

// The write-back over a second-generation cartridge with a party of three and a box of two.
class LessonWriteBack : public Lesson {
  protected:
    LessonWriteBack() {
        HandheldSave save(HandheldGeneration::Second);
        save.Seal();
        Plug(0, save);
        Scan();
        mLoaded = Cartlink_LoadAllScanSpecies(0) == 1;
        Write(0x20, {10, 11, 12});
        Write(0x21, {20, 21});
        gMoveData[32] = MoveData{0, 40, 0, 255, 35, 0};
    }

    static void Write(std::int32_t kind, const std::vector<std::uint8_t>& species) {
        std::vector<MonRecord> mons(species.size());
        for (std::size_t i = 0; i < species.size(); ++i) {
            mons[i].species = species[i];
            mons[i].moves[0] = 1;
            mons[i].moves[1] = 2;
            mons[i].moves[2] = 3;
            mons[i].moves[3] = 4;
            std::memset(mons[i].pp, 10, 4);
            mons[i].level = 20;
        }
        RecordStream* out = RecordStream_Open(kind, 0, 0, RECORD_STREAM_REWRITE);
        ASSERT_NE(out, nullptr);
        RecordStream_Write(mons.data(), static_cast<std::int32_t>(mons.size()), out);
        RecordStream_Close(out);
    }
    static std::vector<MonRecord> Read(std::int32_t kind) {
        std::vector<MonRecord> mons(30);
        RecordStream* in = RecordStream_Open(kind, 0, 0, RECORD_STREAM_READ);
        if (in == nullptr) {
            return {};
        }
        mons.resize(static_cast<std::size_t>(RecordStream_Read(mons.data(), 30, in)));
        RecordStream_Close(in);
        return mons;
    }
    // Each creature's moves and PP bytes, as four pairs.
    static std::vector<std::vector<std::uint8_t>> Moves(const std::vector<MonRecord>& mons) {
        std::vector<std::vector<std::uint8_t>> out;
        for (const MonRecord& m : mons) {
            out.push_back({m.moves[0], m.moves[1], m.moves[2], m.moves[3], m.pp[0], m.pp[1], m.pp[2], m.pp[3]});
        }
        return out;
    }

    bool mLoaded = false;
};

// Only the slot's move and PP change, in the party (source 0) or in a box (source n, record n - 1).
TEST_F(LessonWriteBack, TheMoveAndItsPPGoIntoTheCreaturesSlot) {
    ASSERT_TRUE(mLoaded);
    const struct {
        std::uint8_t source, entry;
        std::int32_t slot, kind;
    } cases[] = {{0, 1, 2, 0x20}, {1, 0, 0, 0x21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.source});
        auto expected = Moves(Read(c.kind));
        ASSERT_GT(expected.size(), c.entry);
        expected[c.entry][c.slot] = 33;
        expected[c.entry][4 + c.slot] = 35;
        mRequest.newMove = 33;
        mRequest.source = c.source;
        mRequest.entry = c.entry;
        gMoveLesson.s.replacedSlot = c.slot;
        EXPECT_EQ(MoveLesson_WriteBack(0), 1);
        EXPECT_EQ(Moves(Read(c.kind)), expected);
    }
}

// Nothing is written, and it is said, for a full creature asked to learn into a free slot (the
// slot after its fourth move), an entry past the record's, or a record that cannot be read.
TEST_F(LessonWriteBack, NothingIsWrittenWithoutASlotAnEntryOrTheRecord) {
    ASSERT_TRUE(mLoaded);
    const auto before = Moves(Read(0x20));
    const struct {
        std::int32_t slot;
        std::uint8_t entry;
        std::int32_t port;
        const char* said;
    } cases[] = {
        {4, 0, 0, "[move lesson] no move slot to write\n"},
        {1, 3, 0, "[move lesson] no move slot to write\n"},
        {1, 0, 4, "[move lesson] the creature's record could not be read; nothing is written\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        mRequest.newMove = 33;
        mRequest.source = 0;
        mRequest.entry = c.entry;
        gMoveLesson.s.replacedSlot = c.slot;
        testing::internal::CaptureStderr();
        EXPECT_EQ(MoveLesson_WriteBack(c.port), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(Moves(Read(0x20)), before);
    }
}

} // namespace
} // namespace KorvaneTest
