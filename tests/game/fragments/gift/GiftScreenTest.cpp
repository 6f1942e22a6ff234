// The gift screen's flow and picture: the opening and the greeting, the conversation on A and B,
// the typewriter, the delivery with its cartridge check, the wall clock and the room from day to
// night.

#include "GiftFixture.h"

#include "../../DisplayListReader.h"
#include "../../GameFixtures.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Handles.h"
#include "game/core/Language.h"
#include "game/core/RenderTargets.h"
#include "game/core/Scheduler.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;

// Each test works on one GiftState, which the game code reaches through gGift, and moves it on
// with whole frames from Frame() or with a call to a single SurpriseGift_ function. Results are
// read from that state, from gGiftScene and from what the base fixture collects. TakeCues and
// TakeCalls hand over the entries so far and empty the list, so a bare call before a step discards
// earlier entries and leaves that step's alone.
class GiftScreen : public GiftTest {
  protected:
    GiftScreen() {
        // Fixes the rate so that durations can be counted in calls: four seconds are 240 frames,
        // and two thirds of a second are 40 clock ticks.
        Video_SetFramesPerSecondForTests(60);
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        mState.messageBoxMode = GIFT_MESSAGE_BOX_HIDDEN;
        mState.deliver = 1;
        mState.music = 68;
        mState.musicCountdown = -1;
        mState.day = 100;
        gGift = &mState;
        // An id of -1 ends the scene table, so the table starts out empty and a scene that is set
        // has no text to type. The mouth test fills in rows of its own and puts the -1 after them.
        gGiftData.scenes[0].id = -1;
    }
    ~GiftScreen() override {
        Video_SetFramesPerSecondForTests(0);
        // The handles registered by the tests point at local buffers and at the fixture's
        // pictures, so they must not outlive the test.
        Handle_ResetForTests();
    }
    // One frame of the screen with these buttons held.
    void Frame(std::uint16_t buttons = 0) {
        Hold(buttons);
        SurpriseGift_Update();
        Hold(0);
    }
    // The scene shown with its (empty) text typed out.
    void At(std::int32_t scene) {
        // The frame after the scene is set holds no button and completes the empty text. The next
        // press then counts as the answer to the scene instead of hurrying its text.
        SurpriseGift_SetScene(scene);
        Frame();
    }

    GiftState mState{};
    FrameList mFrame{0x80000};
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
};

TEST_F(GiftScreen, TheWindowsOpenForTwoFramesThenTheGreetingFitsTheVisitor) {
    struct Case {
        bool known, giftToday;
        std::uint8_t hour;
        std::int32_t scene;
    };
    // A new visitor with a gift waiting gets 23, and without a gift today it is 28 whether the
    // visitor is known or not. A known visitor's greeting follows the hour: 3 and 4 lie on either
    // side of one edge, 17 and 18 on either side of another, and 20 is the greeting on both the
    // late and the early side of midnight.
    const Case cases[] = {
        {false, true, 12, 23}, {false, false, 12, 28}, {true, false, 5, 28},
        {true, true, 4, 18},   {true, true, 17, 19},   {true, true, 18, 20}, {true, true, 3, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.known << c.giftToday << " hour " << int(c.hour));
        // Emptying the log makes the visitor unknown again, whatever the case before left. An
        // entry for day 90 then makes them known without counting as a gift on day 100, the
        // fixture's today.
        gGiftTrainerLogCount = 0;
        if (c.known) {
            SurpriseGift_UpdateTrainerLog(90);
        }
        mState.giftToday = c.giftToday ? 1 : 0;
        mState.hour = c.hour;
        mState.opening = 3;
        Frame(kA);
        // A window grows from 48 to its full width in thirds: the upper one gains (345 - 48) / 3 =
        // 99 in the first frame. It stays centred on 215, so at a width of 147 its left edge is
        // 215 - 73 = 142.
        EXPECT_EQ(mState.upper.w, 99 + 48);
        EXPECT_EQ(mState.upper.x, 215 - (99 + 48) / 2);
        Frame(kA);
        // Two thirds of the lower window's growth of 427 is 284.67, rounded to 285, which with the
        // 48 makes 333.
        EXPECT_EQ(mState.lower.w, std::lround(427 * 2 / 3.0) + 48);
        Frame(kA);
        EXPECT_EQ(mState.upper.w, 345);
        EXPECT_EQ(mState.lower.h, 136);
        EXPECT_EQ(gGiftScene, c.scene);
        EXPECT_EQ(mState.typewriter.complete, 0) << "the A of the opening did nothing";
    }
}

TEST_F(GiftScreen, BAtTheQuestionDeclinesAndAFinishesAfterTheFarewell) {
    At(6);
    Frame(kB);
    EXPECT_EQ(gGiftScene, 7);
    EXPECT_EQ(mState.declined, 1);
    // This frame types out scene 7's empty text. Its cues are then dropped, so the 2 below can
    // come from nothing but the closing A.
    Frame();
    TakeCues();
    Frame(kA);
    EXPECT_EQ(mState.finished, 1);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{2}));

    mState.finished = 0;
    // The second half answers the same question with A. The declined flag still stands from the
    // first half, so this branch is judged by its scene and first cue.
    At(6);
    TakeCues();
    Frame(kA);
    EXPECT_EQ(gGiftScene, 58);
    EXPECT_EQ(TakeCues().front(), 344);
}

TEST_F(GiftScreen, ADeliveryThatFailsWaitsForTheSameCartridgeThenWritesAgain) {
    At(58);
    Frame();
    EXPECT_EQ(mState.deliveryStep, 1);
    Frame();
    EXPECT_EQ(mState.deliveryStep, 2);
    // The write fails, and the four check results are used up one per frame, front to back: 1
    // shows the busy box, 3 reports another cartridge, and 2 means that the same one is back. The
    // first check falls in the very frame of the failed write.
    mStoreResult = 0;
    sChecks = {1, 0, 3, 2};
    TakeCues();
    Frame();
    EXPECT_EQ(mState.check, 1);
    EXPECT_EQ(gLabMessageBox.mode, 1) << "the check at once: busy";
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{5}));
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"storeAll 1", "check 1"}));
    // Writing would succeed from here on, so what still holds the delivery back is the wait for
    // the cartridge.
    mStoreResult = 1;
    Frame();
    Frame();
    EXPECT_EQ(gLabMessageBox.mode, 3) << "another cartridge";
    Frame();
    EXPECT_EQ(mState.check, 2);
    EXPECT_EQ(gLabMessageBox.mode, 0);
    TakeCalls();
    Frame();
    EXPECT_TRUE(TakeCalls().empty()) << "two frames after the same cartridge came back";
    Frame();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"storeAll 1", "powerOff 1"}));
    EXPECT_EQ(gLabMessageBox.mode, GIFT_MESSAGE_BOX_HIDDEN);
    EXPECT_EQ(mState.deliveryStep, 0);
    EXPECT_EQ(gGiftScene, 9) << "an item for the cartridge";
    EXPECT_EQ(mState.music, 50);
    EXPECT_EQ(TakeSongs(), (std::vector<std::int32_t>{50}));
}

// A cartridge behind a file is never pulled out: a delivery whose game's save the flash refused,
// with the cartridge still in, is tried again after four seconds and then goes on to its scene.
TEST_F(GiftScreen, ADeliveryTheDiskRefusedIsTriedAgainWhileTheCartridgeStaysIn) {
    At(58);
    Frame();
    Frame();
    ASSERT_EQ(mState.deliveryStep, 2);
    // Here the cartridge store keeps its usual result and the flash is what fails. The counts are
    // far above what one frame should use up, and they are cleared right after it, so the later
    // retry meets a working flash and the wait alone delays it.
    mFlash.failNextErases = mFlash.failNextPrograms = 1000;
    Frame();
    mFlash.failNextErases = mFlash.failNextPrograms = 0;
    EXPECT_EQ(mState.check, 1);
    EXPECT_EQ(gLabMessageBox.mode, 2);
    TakeCalls();
    // Frames 1 to 239 of the wait must all show the box in mode 2. The Frame() after the loop is
    // the 240th, four seconds at 60 frames a second, and makes the single retry.
    for (int frame = 1; frame < 240; ++frame) {
        Frame();
        ASSERT_EQ(gLabMessageBox.mode, 2) << frame;
    }
    EXPECT_EQ(std::count(mCalls.begin(), mCalls.end(), "storeAll 1"), 0) << "nothing tried while waiting";
    Frame();
    EXPECT_EQ(std::count(mCalls.begin(), mCalls.end(), "storeAll 1"), 1);
    EXPECT_EQ(gLabMessageBox.mode, GIFT_MESSAGE_BOX_HIDDEN);
    EXPECT_EQ(mState.deliveryStep, 0);
    EXPECT_EQ(gGiftDelivered, 1);
}

// The scene to leave is passed in, so the branches can be asked for in any order. The conditions
// pile up, however: the log entry, the save bits and the received marks set on the way stay in
// force for the later lines.
TEST_F(GiftScreen, TheNextSceneOnADependsOnTheDayAndTheGifts) {
    EXPECT_EQ(SurpriseGift_NextScene(2), 6);
    SurpriseGift_UpdateTrainerLog(100);
    EXPECT_EQ(SurpriseGift_NextScene(2), 5) << "a gift to this trainer today";
    mExtra[1509] = 5;
    EXPECT_EQ(SurpriseGift_NextScene(3), 4);
    for (std::int32_t pattern = 0; pattern < 7; ++pattern) {
        gGiftVisitPattern = pattern;
        static constexpr std::int32_t kScenes[7] = {55, 56, 57, 26, 22, 21, 27};
        EXPECT_EQ(SurpriseGift_NextScene(19), kScenes[pattern]);
    }
    EXPECT_EQ(SurpriseGift_NextScene(23), 2);
    // Every decoration's flag is its own; nine of them set.
    for (std::int32_t d = 0; d < 36; ++d) {
        gGiftData.decorationFlags[d] = static_cast<std::uint16_t>(720 + d);
        if (d < 9) {
            Cartlink_SetSaveBit(StorageTest::kPort, 720 + d);
        }
    }
    EXPECT_EQ(SurpriseGift_NextScene(23), 2);
    // Flags 720 to 728 are nine and still lead to 2; this one is the tenth and turns the answer to
    // 24. It lies apart from the others, so the flags are counted wherever they stand in the
    // table.
    Cartlink_SetSaveBit(StorageTest::kPort, 720 + 20);
    EXPECT_EQ(SurpriseGift_NextScene(23), 24);
    // Bit 712 is outside the decorations' 720 to 755 and takes precedence over their count.
    Cartlink_SetSaveBit(StorageTest::kPort, 712);
    EXPECT_EQ(SurpriseGift_NextScene(23), 46);
    EXPECT_EQ(SurpriseGift_NextScene(46), 25);
    std::fill(gGiftReceived + GIFT_ITEM_ENTRIES, gGiftReceived + GIFT_ITEM_ENTRIES + 11, 1);
    EXPECT_EQ(SurpriseGift_NextScene(24), 2);

    // Leaving scene 9 does more than look up a number: it also replaces the jingle, 50, with the
    // talk's music, 68.
    mState.music = 50;
    EXPECT_EQ(SurpriseGift_NextScene(9), 2) << "no rank: the outcome leaves 2";
    EXPECT_EQ(mState.music, 68);
    EXPECT_EQ(TakeSongs(), (std::vector<std::int32_t>{68}));
    // -1 means that nothing follows. Scene 7 is the farewell, after which A ends the screen; an
    // unknown scene such as 99 falls back to 2.
    EXPECT_EQ(SurpriseGift_NextScene(7), -1);
    EXPECT_EQ(SurpriseGift_NextScene(99), 2);
}

TEST_F(GiftScreen, TheTypewriterTypesThreeASpeedsItToSixAndATagIsOneCharacter) {
    char text[] = "ABCD<tag>EFGHIJKLMN";
    GiftTypewriter t{};
    t.text = Handle_Register(text);
    t.length = static_cast<std::int16_t>(std::strlen(text));
    t.perFrame = 3;
    Hold(0);
    // The calls show ABC, then D, the whole tag and E as three characters, then F to K as six
    // while A is held, and last the remaining L, M and N. The result is 1 in the call that
    // completes the text and 0 before and after it.
    EXPECT_EQ(SurpriseGift_AdvanceText(&t), 0);
    EXPECT_STREQ(t.shown, "ABC");
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{342}));
    EXPECT_EQ(SurpriseGift_AdvanceText(&t), 0);
    EXPECT_STREQ(t.shown, "ABCD<tag>E");
    Hold(kA);
    EXPECT_EQ(SurpriseGift_AdvanceText(&t), 0);
    EXPECT_STREQ(t.shown, "ABCD<tag>EFGHIJK");
    Hold(kA);
    TakeCues();
    EXPECT_EQ(SurpriseGift_AdvanceText(&t), 1);
    EXPECT_STREQ(t.shown, text);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{343, 342}));
    EXPECT_EQ(SurpriseGift_AdvanceText(&t), 0) << "complete: nothing more";
}

TEST_F(GiftScreen, TheClockCarriesIntoTheNextDayOfTheWeek) {
    mState.hour = 23;
    mState.minute = 59;
    mState.second = 59;
    mState.weekday = 6;
    mState.retraces = 20;
    // 20 retraces carried over and 40 newly elapsed make 60, one full second with nothing left
    // over. That second rolls 23:59:59 on weekday 6 over to midnight on weekday 0. The 59 retraces
    // further down fall one short, so neither the time nor the cue moves.
    mState.lastRetrace = Sched_GetRetraceCount() - 40;
    SurpriseGift_TickClock(1);
    EXPECT_EQ((std::vector<int>{mState.hour, mState.minute, mState.second, mState.weekday}),
              (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(mState.retraces, 0);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{341}));
    mState.lastRetrace = Sched_GetRetraceCount() - 59;
    SurpriseGift_TickClock(1);
    EXPECT_EQ(mState.second, 0);
    EXPECT_TRUE(TakeCues().empty());
}

TEST_F(GiftScreen, TheJingleGivesWayToTheTalkTwoThirdsOfASecondAfterItEnds) {
    mState.music = 50;
    // Voices were active at the last tick and none are now, which is how the end of the jingle is
    // noticed. That tick sets the countdown to 40, 39 more pass in silence, and the 40th starts
    // the talk's music.
    mState.voicesActive = 1;
    mState.lastRetrace = Sched_GetRetraceCount();
    SurpriseGift_TickClock(1);
    ASSERT_EQ(mState.musicCountdown, 40) << "no voices in the test's sound";
    for (int i = 0; i < 39; ++i) {
        SurpriseGift_TickClock(1);
    }
    EXPECT_TRUE(TakeSongs().empty());
    SurpriseGift_TickClock(1);
    EXPECT_EQ(TakeSongs(), (std::vector<std::int32_t>{68}));
    EXPECT_EQ(mState.music, 68);
}

TEST_F(GiftScreen, OnceTheTextIsOutTheMouthRestsAsTheSceneSays) {
    // The first two rows differ in their id and third value alone, and that decides whether the
    // mouth rests at 0 or at 2.
    gGiftData.scenes[0] = {5, 1, 0, 0};
    gGiftData.scenes[1] = {6, 1, 1, 0};
    gGiftData.scenes[2] = {-1, 0, 0, 0};
    struct Case {
        std::int32_t scene;
        std::uint8_t rest;
    };
    for (const Case c : {Case{5, 0}, Case{6, 2}}) {
        // The mouth may be moving either way when the text ends, and it must come to the same rest
        // from both. Twenty steps give it time to settle.
        for (const std::int8_t direction : {-1, 1}) {
            SurpriseGift_SetScene(c.scene);
            mState.typewriter.complete = 1;
            mState.mouthDirection = direction;
            for (int i = 0; i < 20; ++i) {
                SurpriseGift_Animate();
            }
            EXPECT_EQ(mState.mouthState, c.rest) << "scene " << c.scene << " direction " << int(direction);
        }
    }
    // Mode 2 keeps it open whatever the text.
    gGiftData.scenes[0].mouthMode = 2;
    SurpriseGift_SetScene(5);
    SurpriseGift_Animate();
    EXPECT_EQ(mState.mouthState, 2);
}

class GiftPicture : public GiftScreen {
  protected:
    // Each picture is 300 cells, 20 by 15, of 512 bytes. Pictures() tells the two apart by
    // address, not by the fill values.
    GiftPicture() : mDay(20 * 15 * 512, 1), mNight(20 * 15 * 512, 2) {
        mState.dayPicture = Handle_Register(mDay.data());
        mState.nightPicture = Handle_Register(mNight.data());
        mState.lastRetrace = Sched_GetRetraceCount();
    }
    std::vector<DisplayCommand> DrawAt(std::uint8_t hour, std::uint8_t minute, std::uint8_t second,
                                       std::uint16_t retraces) {
        mState.hour = hour;
        mState.minute = minute;
        mState.second = second;
        mState.retraces = retraces;
        // Marking the list before drawing limits the result to this one frame, so several draws
        // can share a list.
        DisplayCommand* mark = gDlCursor;
        SurpriseGift_Draw(1);
        return mFrame.Since(mark);
    }
    // The pictures whose pixels the frame loads, in order: 'd' day, 'n' night.
    std::string Pictures(const std::vector<DisplayCommand>& commands) const {
        std::string out;
        for (const DisplayCommand& c : commands) {
            // The top byte of w0 is the command, and 0xFD carries the address of the pixels to
            // load in w1. Addresses outside both pictures belong to other parts of the screen and
            // are passed over.
            if ((c.w0 >> 24) != 0xFD) {
                continue;
            }
            const auto* p = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(c.w1));
            if (p >= mDay.data() && p < mDay.data() + mDay.size()) {
                out += 'd';
            } else if (p >= mNight.data() && p < mNight.data() + mNight.size()) {
                out += 'n';
            }
        }
        return out;
    }
    std::vector<std::uint8_t> mDay;
    std::vector<std::uint8_t> mNight;
};

TEST_F(GiftPicture, TheRoomCrossFadesInTheChangeOverSecondOnly) {
    std::vector<DisplayCommand> frame = DrawAt(12, 0, 0, 0);
    EXPECT_EQ(Pictures(frame), std::string(300, 'd'));
    frame = DrawAt(18, 0, 0, 0);
    EXPECT_EQ(Pictures(frame), std::string(300, 'n'));

    struct Case {
        std::uint8_t hour;
        std::uint16_t retraces;
        const char* order;
        std::uint32_t alpha;
    };
    // Into 17:59:59 from the day toward the night, into 03:59:59 from the night toward the day.
    for (const Case c : {Case{17, 30, "dn", 128}, Case{3, 15, "nd", 64}}) {
        frame = DrawAt(c.hour, 59, 59, c.retraces);
        const std::string pictures = Pictures(frame);
        ASSERT_EQ(pictures.size(), 600u);
        // The outgoing picture is drawn first and the incoming one over it, which makes 600 loads
        // for 300 cells. The alpha follows the part of the second that has passed: 30 of 60
        // retraces give 128, 15 give 64.
        EXPECT_EQ(pictures.substr(0, 2), c.order) << "each cell from both";
        bool mixed = false;
        for (const DisplayCommand& cmd : frame) {
            mixed |= (cmd.w0 >> 24) == 0xFA && (cmd.w1 & 0xFF) == c.alpha;
        }
        EXPECT_TRUE(mixed) << "hour " << int(c.hour);
    }
    frame = DrawAt(17, 59, 58, 30);
    EXPECT_EQ(Pictures(frame), std::string(300, 'd')) << "the second before";
}

} // namespace
} // namespace KorvaneTest
