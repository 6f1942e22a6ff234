// Scheduling of in-between pictures against fake drawing, retraces, lag, tasks and clock: how long
// a series is, when each picture is drawn, what cuts a series short, and the lateness budget.

#include "port/interp/FrameMatching.h"
#include "port/interp/InterpRecords.h"
#include "port/interp/PictureScheduling.h"
#include "port/runtime/FrameHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One retrace at 60 Hz in nanoseconds, 1e9 / 60 rounded up, in the unit of mNow; the log shows it
// as 16.7 ms.
constexpr std::int64_t kPeriod = 16666667;

struct Picture {
    // False for the picture drawn inside Port_InterpolateFrames, true for one drawn by a later
    // Port_InterpHoldCheck, even when that is the exact last picture at fraction 1.
    bool inBetween;
    bool capture;
    bool overrides;
    // Copied from the target at the moment of drawing, because drawAndPresent is not told the
    // fraction itself.
    float fraction;
};

// The interpreter's side of a series, answering as the test says and noting what it was told.
class FakeTarget : public Port::InterpSeriesTarget {
  public:
    bool complete = true;
    bool coveringMoves = false;
    bool incremental = true;
    float fraction = 1.0f;
    int saves = 0;
    // The argument of the latest save: true when the series must put the interpreter's state back,
    // as with an incomplete picture.
    bool savedRestore = false;
    int restores = 0;
    int ends = 0;

    bool IsCompletePicture(Orro::DisplayCommand*) override { return complete; }
    void Prepare2DInterpolation(Orro::DisplayCommand*) override {}
    bool CoveringRectMoves() override { return coveringMoves; }
    bool CanInterpolateIncremental(Orro::DisplayCommand*) override { return incremental; }
    void SaveSeriesState(bool restore) override {
        ++saves;
        savedRestore = restore;
    }
    void RestoreSeriesState() override { ++restores; }
    void EndSeriesState() override { ++ends; }
    void SetPictureFraction(float t) override { fraction = t; }
};

// Stands in for everything the scheduler asks of the port, so that a test decides the retrace
// count, the clock and whether a game frame waits, and reads back what was drawn. Neither count
// moves by itself: Frame advances mRetrace only, and a test adds to mNow by hand. Frame therefore
// starts a series, and adding to mNow and calling Port_InterpHoldCheck continues it.
class PictureScheduling : public ::testing::Test {
  protected:
    void SetUp() override {
        // Cleared before Reset, which has the switches read again; a value left in the environment
        // would otherwise change what the tests see.
        for (const char* name : kSwitches) {
            unsetenv(name);
        }
        Reset();
    }
    void TearDown() override {
        for (const char* name : kSwitches) {
            unsetenv(name);
        }
        Port::ResetInterpSchedulingForTests();
        Port::ResetInterpRecordsForTests();
        Port::ResetInterpMatchingForTests();
    }

    // Reads the switches again and starts from nothing.
    void Reset() {
        // Tests call this again after setenv, since a switch set later would not be noticed. Only
        // mPictures and mPlain start over here: mRetrace, mNow, mSpeed, mHasTarget, mShots and the
        // target's counters keep their values across a second call.
        Port::ResetInterpSchedulingForTests();
        Port::ResetInterpRecordsForTests();
        Port::ResetInterpMatchingForTests();
        Port::InterpSchedulingServices s;
        // These callbacks hold `this`, so they may be called only while the fixture lives.
        s.drawAndPresent = [this](Orro::DisplayCommand*, const Port::MatrixOverrides* o, bool inBetween,
                                  bool capture) {
            mPictures.push_back({inBetween, capture, o != nullptr, mTarget->fraction});
        };
        s.drawGameFrame = [this](Orro::DisplayCommand*) {
            ++mPlain;
            return true;
        };
        s.runFrameCommands = [this](Orro::DisplayCommand*, const Port::MatrixOverrides*) { ++mUnpresented; };
        s.saveScreenshotPpm = [this](const char* path) {
            mShots.emplace_back(path);
            return true;
        };
        s.retraceCount = [this] { return mRetrace; };
        s.speed = [this] { return mSpeed; };
        s.retraceLag = [this] { return mLag; };
        s.tasksPending = [this] { return mPending; };
        s.nowNs = [this] { return mNow; };
        s.interpreter = [this] { return mHasTarget ? mTarget : nullptr; };
        // The setting always asks for interpolation; the last test turns it off through
        // PORT_INTERPOLATE, which wins over it.
        s.interpolateSetting = [] { return 1; };
        Port::SetInterpSchedulingServices(std::move(s));
        Port::InterpExchangeRecording(true);
        mPictures.clear();
        mPlain = 0;
    }

    // The game builds a frame into its buffer with one matrix that moves a little each frame, and
    // hands it over.
    Orro::DisplayCommand* GameFrame(bool recorded = true) {
        // Two buffers take turns, so successive frames have different addresses. Only the
        // addresses matter; nothing is written into the buffers here.
        char* buffer = mBuffers[mNext++ % 2];
        mMatrix[12] += 0x10000;
        Port_InterpEndGameFrame(buffer);
        if (recorded) {
            Port_InterpRecordMatrix(mMatrix, 0x401000);
        }
        // mNext has already moved on, so this names the buffer the next GameFrame call will use,
        // and the matrix above stays with the frame being returned.
        Port_InterpEndGameFrame(mBuffers[mNext % 2]);
        return reinterpret_cast<Orro::DisplayCommand*>(buffer);
    }
    // A game frame drawn `retraces` after the previous one.
    void Frame(std::uint64_t retraces, bool force = false, bool recorded = true) {
        mRetrace += retraces;
        Port_InterpolateFrames(GameFrame(recorded), force);
    }

    // A switch that a test sets has to be listed here, or it would stay set for the tests that run
    // after it.
    static constexpr const char* kSwitches[] = {
        "PORT_INTERPOLATE",       "PORT_INTERP_IMMEDIATE",   "PORT_INTERP_BUDGET",
        "PORT_INTERP_OLD_BUDGET", "PORT_INTERP_LAG_MS",      "PORT_DEBUG_INTERP_HOLD",
        "PORT_INTERP_SHOW_FORCED", "PORT_INTERP_LOG",        "PORT_INTERP_SHOTS",
        "PORT_SCREENSHOT_DIR",
    };

    std::shared_ptr<FakeTarget> mTarget = std::make_shared<FakeTarget>();
    bool mHasTarget = true;
    std::vector<Picture> mPictures;
    int mPlain = 0;
    int mUnpresented = 0;
    std::vector<std::string> mShots;
    // Frame numbers in the logs and screenshot names count from here: two calls of Frame(2) give
    // frames 102 and 104.
    std::uint64_t mRetrace = 100;
    double mSpeed = 1.0;
    std::int64_t mLag = 0;
    bool mPending = false;
    std::int64_t mNow = 1000000000;
    char mBuffers[2][16] = {};
    std::uint32_t mMatrix[16] = {0x10000, 0, 0, 0, 0, 0x10000, 0, 0, 0, 0, 0x10000, 0, 0, 0, 0, 0x10000};
    int mNext = 0;
};

TEST_F(PictureScheduling, TwoRetracesApartGiveAHalfwayPictureAtOnceAndTheExactOneAPeriodLater) {
    Frame(2);
    ASSERT_EQ(mPlain, 1) << "the first frame has nothing to start from";
    // Frame 104 is 2 retraces after 102, so the series has two pictures, at fractions 1/2 and 1,
    // and the first is drawn within this call.
    Frame(2);
    ASSERT_EQ(mPictures.size(), 1u);
    EXPECT_FALSE(mPictures[0].inBetween);
    EXPECT_TRUE(mPictures[0].overrides);
    EXPECT_FLOAT_EQ(mPictures[0].fraction, 0.5f);
    EXPECT_EQ(mTarget->saves, 1);
    EXPECT_FALSE(mTarget->savedRestore) << "a complete picture with no moving cover repaints";

    // One nanosecond short of the period draws nothing; the next nanosecond makes the picture due,
    // so the limit itself counts as due.
    mNow += kPeriod - 1;
    Port_InterpHoldCheck();
    EXPECT_EQ(mPictures.size(), 1u) << "not due yet";
    mNow += 1;
    Port_InterpHoldCheck();
    ASSERT_EQ(mPictures.size(), 2u);
    EXPECT_TRUE(mPictures[1].inBetween);
    EXPECT_FLOAT_EQ(mPictures[1].fraction, 1.0f);
    EXPECT_EQ(mTarget->ends, 1) << "the series is over";
    Port_InterpHoldCheck();
    EXPECT_EQ(mPictures.size(), 2u);
}

TEST_F(PictureScheduling, FramesWithoutASeriesAreDrawnPlainly) {
    struct Case {
        const char* name;
        std::uint64_t retraces;
        bool force;
        bool recorded;
        double speed;
        bool target;
        const char* line; // in the frame line, with the log on
    };
    // Each case changes one condition of a frame that would otherwise start a series. Without an
    // interpreter the length is still worked out as 2, but no matrices are prepared and the frame
    // is drawn plainly.
    const Case cases[] = {
        {"five retraces apart", 5, false, true, 1.0, true, "recorded k 0 "},
        {"force", 2, true, true, 1.0, true, "recorded k 0 "},
        {"a frame without record", 2, false, false, 1.0, true, "no record k 0 "},
        {"no interpreter", 2, false, true, 1.0, false, "recorded k 2 repaint 0 mats 0 "},
        {"speed 2", 2, false, true, 2.0, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("PORT_INTERP_LOG", "1", 1);
        Reset();
        Frame(2);
        // Set after the first frame, which thus still runs with the previous case's values. That
        // does no harm, as a first frame is plain in any case.
        mSpeed = c.speed;
        mHasTarget = c.target;
        testing::internal::CaptureStderr();
        Frame(c.retraces, c.force, c.recorded);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(mPictures.empty());
        // The first frame and the one under test.
        EXPECT_EQ(mPlain, 2);
        if (c.line != nullptr) {
            EXPECT_NE(err.find(c.line), std::string::npos) << err;
        } else {
            EXPECT_FALSE(Port::InterpIsRecording()) << "recording stops";
        }
    }
}

TEST_F(PictureScheduling, AWaitingGameFrameDropsTheRestButARestoringSeriesDrawsItsLastPicture) {
    setenv("PORT_INTERP_LOG", "1", 1);
    Reset();
    mTarget->complete = false; // incremental: the interpreter's state must be restored
    Frame(3);
    // Frame 106 is 3 retraces after 103: pictures at 1/3, 2/3 and 1, of which only the first is
    // drawn now.
    Frame(3);
    ASSERT_EQ(mPictures.size(), 1u);
    EXPECT_TRUE(mTarget->savedRestore);
    EXPECT_FLOAT_EQ(mPictures[0].fraction, 1.0f / 3.0f);

    mPending = true;
    mNow += kPeriod + 1; // the second picture is due
    testing::internal::CaptureStderr();
    Port_InterpHoldCheck();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[interp] drop at frame 106 picture 2/3: next game frame waiting (lag 0.0 ms, 16.7 ms after "
                       "the first)\n"),
              std::string::npos)
        << err;
    // The 2/3 picture is skipped and the series jumps to fraction 1, because a restoring series
    // must leave the interpreter in the state of the exact frame.
    ASSERT_EQ(mPictures.size(), 2u) << "the exact last picture, presented";
    EXPECT_FLOAT_EQ(mPictures[1].fraction, 1.0f);
    EXPECT_EQ(mTarget->ends, 1);
    EXPECT_NE(err.find("[interp] late at frame 106: an in-between picture dropped late\n"), std::string::npos)
        << "a due picture was lost\n"
        << err;

    // A newer frame cutting a restoring series short draws the last picture without presenting it.
    mPending = false;
    // Frame 109 starts a new series and adds its 1/3 picture, the third in all.
    Frame(3);
    ASSERT_EQ(mPictures.size(), 3u);
    // Frame 112 finds that series unfinished. Its last picture goes through runFrameCommands,
    // which counts in mUnpresented, and then the new series presents its own first picture, the
    // fourth.
    Frame(3);
    EXPECT_EQ(mUnpresented, 1);
    EXPECT_EQ(mPictures.size(), 4u) << "only the new series' first picture was presented";
}

TEST_F(PictureScheduling, TheOldRulesBudgetGivesOnePicturePerFrameFor61ThenFor121Frames) {
    setenv("PORT_INTERP_OLD_BUDGET", "1", 1);
    setenv("PORT_INTERP_LOG", "1", 1);
    Reset();
    Frame(2);
    // Three frames whose series lose a due picture to the next frame, then the budget.
    const auto losingFrames = [&](int n) {
        // There is no Port_InterpHoldCheck here, so a second picture falls due and is lost when
        // the next frame arrives. The first frame of a run only starts a series: after
        // losingFrames(3) two losses have happened, at 106 and 108, and the third comes with the
        // next frame.
        for (int i = 0; i < n; ++i) {
            mNow += kPeriod;
            Frame(2);
        }
    };
    const auto plainFramesInARow = [&] {
        int plain = 0;
        for (;;) {
            // A frame that leaves mPlain unchanged has started a series. That frame ends the count
            // and is not part of it.
            const int before = mPlain;
            mNow += kPeriod;
            Frame(2);
            if (mPlain == before) {
                return plain;
            }
            ++plain;
        }
    };
    testing::internal::CaptureStderr();
    losingFrames(3);
    int plain = plainFramesInARow();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[interp] overrun at frame 110: pictures dropped in 3 game frames in a row\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("[interp] budget: one picture per game frame for 60 frames (overrun 1)\n"), std::string::npos)
        << err;
    // Frame 110 brings the third loss and is already drawn plainly; the 60 budget frames follow
    // it, so 61 in all, from 110 to 230.
    EXPECT_EQ(plain, 61);

    testing::internal::CaptureStderr();
    // Frame 232 ended the last count by starting a series. Frames 234 and 236 lose one picture
    // each and 238 the third, which makes the second overrun and doubles the budget to 120 frames.
    losingFrames(2); // the series just started is the first of three
    plain = plainFramesInARow();
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("for 120 frames (overrun 2)"), std::string::npos) << err;
    EXPECT_EQ(plain, 121);
}

TEST_F(PictureScheduling, EightLateSeriesOfSixteenStartTheBudget) {
    setenv("PORT_INTERP_LOG", "1", 1);
    Reset();
    Frame(2);
    testing::internal::CaptureStderr();
    for (int series = 0; series < 15; ++series) {
        Frame(2);
        // Late series show their second picture after the next frame was due.
        const bool late = series % 2 == 0;
        // The next game frame is due two periods after the first picture, and a late series passes
        // that by 2 ms and 1 ns. The even ones of 0 to 14 are late, which makes 8.
        mNow += late ? 2 * kPeriod + 2000001 : kPeriod;
        Port_InterpHoldCheck();
        // Every series draws both pictures, so lateness alone is counted here and no dropped
        // picture.
        ASSERT_EQ(mTarget->ends, series + 1);
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[interp] late at frame 104: a picture ended after the next game frame was due\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find(": 8 of the last 15 series of pictures came late\n"), std::string::npos) << err;
    const int plain = mPlain;
    Frame(2);
    EXPECT_EQ(mPlain, plain + 1) << "the next game frame starts the budget";
}

TEST_F(PictureScheduling, AGenerationChangeEndsTheSeriesWithoutFurtherPictures) {
    Frame(3);
    Frame(3);
    ASSERT_EQ(mPictures.size(), 1u);
    // The series still has two pictures to go. It is not a restoring one, so no last picture is
    // owed either.
    Port_BumpGeneration();
    // Makes the second picture due, so that its absence can only come from the generation change.
    mNow += kPeriod;
    Port_InterpHoldCheck();
    EXPECT_EQ(mPictures.size(), 1u);
    EXPECT_EQ(mTarget->ends, 1);
}

TEST_F(PictureScheduling, ShotsNameEveryPictureOfTheWantedFrames) {
    setenv("PORT_INTERP_SHOTS", "104-106", 1);
    setenv("PORT_SCREENSHOT_DIR", "/tmp/shots", 1);
    Reset();
    Frame(2); // 102: outside the range, drawn plainly
    Frame(2); // 104: a series of two
    mNow += kPeriod;
    Port_InterpHoldCheck();
    // The names hold the retrace count in five digits, then the picture's number and the length of
    // the series.
    const std::vector<std::string> expected = {"/tmp/shots/interp_00104_1of2.ppm", "/tmp/shots/interp_00104_2of2.ppm"};
    EXPECT_EQ(mShots, expected);
    ASSERT_EQ(mPictures.size(), 2u);
    EXPECT_TRUE(mPictures[1].capture) << "in-between pictures of wanted frames are captured";

    Port::InterpExchangeRecording(false);
    setenv("PORT_INTERPOLATE", "0", 1);
    Reset();
    // Inside the wanted range. mShots still holds the two earlier names, so only its last entry is
    // looked at below.
    mRetrace = 105;
    Port_InterpolateFrames(GameFrame(), false);
    EXPECT_EQ(mShots.back(), "/tmp/shots/interp_00105_1of1.ppm") << "a plain frame is one picture of one";
    // A wanted plain frame goes through drawAndPresent with capture set, not through drawGameFrame
    // as frame 102 did.
    ASSERT_EQ(mPictures.size(), 1u);
    EXPECT_TRUE(mPictures[0].capture);
}

} // namespace
