// The introduction's and the notice's step machines frame by frame: the waits and slides, the
// typing, the blink, when A counts, the colour flash, and a message longer than the text buffer.

#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Pads.h"
#include "game/fragments/sequence/SeqIntro.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The fixture's two listeners append here in the order the sounds are asked for. They capture
// nothing, so the lists have to live outside the test object, and the fixture empties both before
// each test.
std::vector<std::int32_t> gCues;
std::vector<std::int32_t> gSongs;

class SeqStepTest : public ::testing::Test {
  protected:
    SeqStepTest() {
        gCues.clear();
        gSongs.clear();
        Sound_SetCueListenerForTests([](std::int32_t cue) { gCues.push_back(cue); });
        Sound_SetMusicListenerForTests([](std::int32_t song) { gSongs.push_back(song); });
        // The steps read the pressed buttons straight from this array and no pad is polled here,
        // so a press set by one test would stay down into the next unless it is cleared at both
        // ends.
        std::memset(gPadStates, 0, sizeof gPadStates);
    }
    ~SeqStepTest() override {
        Sound_SetCueListenerForTests(nullptr);
        Sound_SetMusicListenerForTests(nullptr);
        std::memset(gPadStates, 0, sizeof gPadStates);
    }
};

// Starts with the figure and the window off opposite sides of the screen. Fields not named stay
// zero, so the machine begins in state 0.
SeqIntro StartIntro(const char* text) {
    SeqIntro s{};
    s.figureX = 680;
    s.figureY = 54;
    s.windowX = -470;
    s.windowY = 287;
    s.mouth = 3;
    s.running = 1;
    SeqIntro_SetText(&s, text);
    return s;
}

// Steps until the state changes; the steps taken.
template <typename Screen>
int StepsInState(Screen& s, void (*step)(Screen*)) {
    // The step that changes the state is counted too. The limit of 1000 turns a state that never
    // ends into a failed count instead of a hang.
    const auto state = s.state;
    int n = 0;
    while (s.state == state && n < 1000) {
        step(&s);
        ++n;
    }
    return n;
}

int StepsInState(SeqIntro& s) {
    return StepsInState(s, &SeqIntro_Step);
}

TEST_F(SeqStepTest, IntroWaitsSlidesAndWaitsAgainBeforeTyping) {
    SeqIntro s = StartIntro("ab");
    EXPECT_EQ(StepsInState(s), 21);
    EXPECT_EQ(gCues, (std::vector<std::int32_t>{166, 165}));
    // The window goes from -470 to 82. Six steps bring it to 10, and the seventh would reach 90
    // but must stop at 82.
    EXPECT_EQ(StepsInState(s), 7) << "the window's 552 pixels at 80 a frame";
    EXPECT_EQ(s.figureX, 184);
    EXPECT_EQ(s.windowX, 82);
    EXPECT_EQ(StepsInState(s), 21);
    EXPECT_EQ(s.state, 3);
}

TEST_F(SeqStepTest, IntroTypesTwoCharactersAFrameAndStopsAtNewlines) {
    struct Case {
        const char* text;
        std::vector<std::string> frames;
        std::size_t cues;
    };
    // For the first text the frames copy "ab", the newline alone, "cd" and then the single "e"
    // that is left. Newlines by themselves sound nothing, and an empty text still takes one frame
    // to end.
    const Case cases[] = {
        {"ab\ncde", {"ab", "ab\n", "ab\ncd", "ab\ncde"}, 2},
        {"\n\n\n", {"\n", "\n\n", "\n\n\n"}, 0},
        {"", {""}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        SeqIntro s = StartIntro(c.text);
        s.state = 3;
        gCues.clear();
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            // Checked before every frame so that typing can't end early. With the check for state
            // 4 after the loop, it pins the exact frame on which typing ends.
            ASSERT_EQ(s.state, 3) << "frame " << i;
            SeqIntro_Step(&s);
            EXPECT_EQ(std::string(s.shown), c.frames[i]) << "frame " << i;
        }
        EXPECT_EQ(s.state, 4) << "the frame copying the last character ends the typing";
        EXPECT_EQ(s.mouth, 3);
        // The parentheses matter: this builds c.cues copies of cue 295, where braces would make a
        // list of two numbers.
        EXPECT_EQ(gCues, std::vector<std::int32_t>(c.cues, 295));
    }
}

TEST_F(SeqStepTest, IntroMouthCyclesWhileTypingAndTheEyesBlinkEveryThirtyFrames) {
    // Forty characters at two a frame last 20 frames, so all seven steps fall inside the typing.
    // The mouth starts at 3 and wraps from 5 to 0.
    SeqIntro s = StartIntro(std::string(40, 'x').c_str());
    s.state = 3;
    std::vector<int> mouths;
    for (int i = 0; i < 7; ++i) {
        SeqIntro_Step(&s);
        mouths.push_back(s.mouth);
    }
    EXPECT_EQ(mouths, (std::vector<int>{4, 5, 0, 1, 2, 3, 4}));
    SeqIntro b = StartIntro("");
    b.state = 4;
    b.arrowTimer = 2;
    std::vector<int> phases;
    for (int i = 0; i < 36; ++i) {
        SeqIntro_Step(&b);
        phases.push_back(b.blinkPhase);
    }
    const std::vector<int> open(29, 0);
    // The first 29 steps leave the eyes open. Step 30 starts the blink, phases 1 to 5 take one
    // frame each, and step 35 is back at 0.
    EXPECT_EQ(std::vector<int>(phases.begin(), phases.begin() + 29), open);
    EXPECT_EQ(std::vector<int>(phases.begin() + 29, phases.end()), (std::vector<int>{1, 2, 3, 4, 5, 0, 0}));
}

TEST_F(SeqStepTest, IntroTakesAOnlyInTheLastState) {
    for (std::uint16_t state = 0; state <= 3; ++state) {
        SeqIntro s = StartIntro("abcdef");
        s.state = state;
        // Set again for each state, and seen by exactly one step, so a state that took A would
        // clear running at once.
        gPadStates[0].pressed = PAD_BUTTON_A;
        SeqIntro_Step(&s);
        EXPECT_EQ(s.running, 1) << "state " << state;
    }
    SeqIntro s = StartIntro("");
    s.state = 4;
    s.arrowTimer = 2;
    gCues.clear();
    gPadStates[0].pressed = PAD_BUTTON_A;
    SeqIntro_Step(&s);
    EXPECT_EQ(s.running, 0);
    EXPECT_EQ(s.fullPicture, 1);
    EXPECT_EQ(gCues, std::vector<std::int32_t>{140});
}

TEST_F(SeqStepTest, IntroCutsAMessageLongerThanItsBuffer) {
    SeqIntro s = StartIntro(std::string(400, 'm').c_str());
    EXPECT_EQ(std::strlen(s.source), std::size_t{SEQ_INTRO_TEXT_BYTES - 1});
    s.state = 3;
    // 200 frames at two characters each would be enough even for all 400 characters, so reaching
    // the limit means that typing didn't stop.
    for (int i = 0; i < 200 && s.state == 3; ++i) SeqIntro_Step(&s);
    EXPECT_EQ(s.state, 4);
    EXPECT_EQ(std::string(s.shown), std::string(SEQ_INTRO_TEXT_BYTES - 1, 'm'));
}

// Adds a notice with its windows below and above the screen. Tier 0 gets the same colours the
// windows start with, so a finished flash can be compared with them, and the flash colours differ
// from both.
class NoticeStepTest : public SeqStepTest {
  protected:
    NoticeStepTest() {
        gSeqNoticeTiers[0].colourA = kColourA;
        gSeqNoticeTiers[0].colourB = kColourB;
        std::memset(gSeqNoticeFlashA, 200, 3);
        std::memset(gSeqNoticeFlashB, 150, 3);
        n.windows[0] = NoticeWindow{115, 560, 0, 0, {10, 20, 30}, {40, 50, 60}};
        n.windows[1] = NoticeWindow{115, -280, 0, 0, {10, 20, 30}, {40, 50, 60}};
        n.running = 1;
    }
    // The tier table is global and outlives the test, so the entry is put back to its empty value.
    ~NoticeStepTest() override { gSeqNoticeTiers[0] = SeqNoticeTier{}; }

    // The leading :: is needed because this member hides the free functions of the same name.
    int StepsInState() { return ::StepsInState(n, &SeqNotice_Step); }

    static constexpr std::uint8_t kColourA[3] = {10, 20, 30};
    static constexpr std::uint8_t kColourB[3] = {40, 50, 60};
    SeqNotice n{};
};

TEST_F(NoticeStepTest, WindowsSlideFlashBackAndLeaveOnATheLongWay) {
    EXPECT_EQ(StepsInState(), 16);
    EXPECT_EQ(gCues, (std::vector<std::int32_t>{169, 169}));
    EXPECT_EQ(gSongs, std::vector<std::int32_t>{79});
    // 405 pixels need eight full moves and a ninth for the last five. The other window has only
    // 367 to go, from -280 to 87.
    EXPECT_EQ(StepsInState(), 9) << "window 1's 405 pixels at 50 a frame";
    EXPECT_EQ(n.windows[1].y, 87);
    EXPECT_EQ(n.windows[0].colourState, 2);
    // The colour began at 40, so this one step added 50 on the way to the flash's 150.
    EXPECT_EQ(n.windows[0].b[0], 90) << "one colour step on arrival";
    // The flash is over long before the counter's 86 frames.
    for (int i = 0; i < 84; ++i) SeqNotice_Step(&n);
    EXPECT_EQ(n.windows[0].colourState, 0);
    EXPECT_EQ(std::memcmp(n.windows[0].a, kColourA, 3), 0);
    EXPECT_EQ(n.state, 2);
    EXPECT_EQ(gSongs.size(), 1u);
    SeqNotice_Step(&n);
    EXPECT_EQ(gSongs, (std::vector<std::int32_t>{79, 37})) << "85 frames into the flash";
    SeqNotice_Step(&n);
    EXPECT_EQ(n.state, 3);

    gCues.clear();
    // Nothing clears the press between steps, so A counts as pressed on all 61 of them and only
    // the last one acts on it.
    gPadStates[0].pressed = PAD_BUTTON_A;
    for (int i = 0; i < 60; ++i) SeqNotice_Step(&n);
    EXPECT_EQ(n.state, 3) << "A before 60 frames of the wait is ignored";
    SeqNotice_Step(&n);
    EXPECT_EQ(n.state, 4);
    EXPECT_EQ(gCues, (std::vector<std::int32_t>{167, 168}));
    gPadStates[0].pressed = 0;
    EXPECT_EQ(StepsInState(), 8) << "window 2's 535 pixels at 70 a frame";
    EXPECT_EQ(n.leaving, 1);
    for (int i = 0; i < 12; ++i) SeqNotice_Step(&n);
    EXPECT_EQ(n.running, 1);
    SeqNotice_Step(&n);
    EXPECT_EQ(n.running, 0) << "13 frames after the windows have left";
}

TEST_F(NoticeStepTest, TheEightyFifthFrameStartsTheMusicWhileTheFlashStillRuns) {
    n.state = 2;
    n.windows[0].colourState = n.windows[1].colourState = 2;
    for (int i = 0; i < 84; ++i) {
        // Written before every step, so whatever the step does to the colour state is undone.
        // Holding one window is enough to keep the notice in state 2.
        n.windows[0].colourState = 2; // a flash that never ends
        SeqNotice_Step(&n);
    }
    EXPECT_TRUE(gSongs.empty());
    SeqNotice_Step(&n);
    EXPECT_EQ(gSongs, std::vector<std::int32_t>{37});
    for (int i = 0; i < 100; ++i) {
        n.windows[0].colourState = 2;
        SeqNotice_Step(&n);
    }
    EXPECT_EQ(n.state, 2) << "the state waits for the colours";
    // 185 steps have run by now, yet the counter stands at 101.
    EXPECT_EQ(n.counter, 101) << "the counter stops past 100";
}

} // namespace
