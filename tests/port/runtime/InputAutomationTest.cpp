#include "port/runtime/InputAutomation.h"

#include "port/runtime/ActivityMonitor.h"
#include "port/runtime/ApplicationHooks.h"
#include "port/runtime/PadStates.h"
#include "port/runtime/RecordingEnd.h"
#include "port/runtime/RetraceManager.h"
#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/TaskRunner.h"
#include "port/runtime/Threads.h"
#include "port/runtime/TimerDriver.h"
#include "port/runtime/Timers.h"

#include "support/GameThreadHarness.h"
#include "support/HostResources.h"
#include "support/HostilePaths.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace KorvaneTest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

constexpr const char* kHeader =
    "# zantvelodra input recording v1: frame, then button stick_x stick_y for pads 1-4\n";

struct Pads {
    ControllerPad pad[kControllerPadPorts] = {};
};

Pads PadOne(std::uint16_t buttons, std::int8_t x = 0, std::int8_t y = 0) {
    Pads pads;
    pads.pad[0].button = buttons;
    pads.pad[0].stickX = x;
    pads.pad[0].stickY = y;
    return pads;
}

// Every switch these tests or a developer's shell might set, unset for the test.
class InputAutomation : public ::testing::Test {
  protected:
    InputAutomation() { Port::ResetRuntimeForTests(); }
    ~InputAutomation() override {
        Port::ResetRuntimeForTests();
        Port_InstallApplicationHooks(nullptr);
    }

    // One retrace as the driver makes it: the count moves, sync points and planner, the live copy,
    // autostart, replay, bot and recording, then the paced state.
    Pads Retrace(const Pads& live = {}) {
        Port::StoreRetraceCount(Port_GetRetraceCount() + 1);
        Port_StoreLivePads(live.pad);
        Port_InputBeforePads();
        Pads pads;
        Port::CopyLivePads(pads.pad);
        Port_InputOnPads(pads.pad);
        Port::PublishPacedPads(pads.pad);
        return pads;
    }
    void RetraceTo(std::uint64_t count, const Pads& live = {}) {
        while (Port_GetRetraceCount() < count) {
            Retrace(live);
        }
    }

    TempDir mDir;
    ScopedEnv mHome{"KIT_HOME", mDir.Path().string()};
    ScopedEnv mRecord{"PORT_RECORD", std::nullopt};
    ScopedEnv mReplay{"PORT_REPLAY", std::nullopt};
    ScopedEnv mSync{"PORT_SYNC", std::nullopt};
    ScopedEnv mSyncLog{"PORT_SYNC_LOG", std::nullopt};
    ScopedEnv mControllers{"PORT_CONTROLLERS", std::nullopt};
    ScopedEnv mAutostart{"PORT_AUTOSTART", std::nullopt};
    ScopedEnv mAutoA{"PORT_AUTOA", std::nullopt};
    ScopedEnv mBotOut{"PORT_BOT_OUT", std::nullopt};
    ScopedEnv mBotIn{"PORT_BOT_IN", std::nullopt};
    ScopedEnv mPlannerOut{"PORT_PLANNER_OUT", std::nullopt};
    ScopedEnv mPlannerIn{"PORT_PLANNER_IN", std::nullopt};
    ScopedEnv mClnk{"PORT_CLNK_TIMING", std::nullopt};
    ScopedEnv mAudio{"PORT_GAME_AUDIO", std::nullopt};
    ScopedEnv mWaits{"PORT_LOAD_WAITS", std::nullopt};
    ScopedEnv mPaced{"PORT_PACED_LOGO_HOLD", std::nullopt};
    ScopedEnv mZero{"PORT_ZERO_LOGO_HOLD", std::nullopt};
    ScopedEnv mRealtime{"PORT_REALTIME", std::nullopt};
};

// ---- recording and replay --------------------------------------------------------------------

TEST_F(InputAutomation, ARecordingReplaysToTheSamePadsAndHandsBackToLiveInputAtItsEnd) {
    const std::string path = (mDir / "run.rec").string();
    {
        ScopedEnv record{"PORT_RECORD", path};
        ScopedEnv controllers{"PORT_CONTROLLERS", "1,3"};
        Port_InputSetUp();
        RetraceTo(1233);
        Retrace(PadOne(36864, -80));
        Retrace(PadOne(36864, -80)); // unchanged: no line
        Port_RecordingEnd();
    }
    const std::string text = mDir.Read("run.rec");
    EXPECT_EQ(text, std::string(kHeader) +
                        "# game audio\n# load waits\n# paced logo hold\n# zero logo hold\n# clnk timing\n"
                        "# controllers 1 3\n"
                        "1 0 0 0 0 0 0 0 0 0 0 0 0\n"
                        "# end 600\n# end 1200\n"
                        "1234 36864 -80 0 0 0 0 0 0 0 0 0 0\n"
                        "# end 1235\n");

    Port::ResetRuntimeForTests();
    ScopedEnv replay{"PORT_REPLAY", path};
    CaptureStderr();
    Port_InputSetUp();
    RetraceTo(1233, PadOne(0x0001)); // live input is overridden
    const Pads at1234 = Retrace(PadOne(0x0001));
    const Pads at1235 = Retrace(PadOne(0x0001));
    const Pads at1236 = Retrace(PadOne(0x0001));
    const std::string messages = GetCapturedStderr();
    EXPECT_EQ(at1234.pad[0].button, 36864);
    EXPECT_EQ(at1234.pad[0].stickX, -80);
    EXPECT_EQ(at1235.pad[0].button, 36864); // the end line's retrace 1235 is still replayed
    EXPECT_EQ(at1236.pad[0].button, 0x0001);
    EXPECT_THAT(messages, HasSubstr("[input] replaying 2 input changes from " + path + " (until frame 1235)\n"));
    EXPECT_THAT(messages, HasSubstr("[input] replay finished at frame 1235, live input from here\n"));
    EXPECT_EQ(Port_PluggedControllerMask(), 0b101u); // from the replayed "# controllers" line
}

TEST_F(InputAutomation, ReplayingTheDefaultRecordingContinuesInAFileOfItsOwn) {
    const std::string original = std::string(kHeader) + "5 4096 0 0 0 0 0 0 0 0 0 0 0\n";
    mDir.Write("last_input.rec", original);
    ScopedEnv replay{"PORT_REPLAY", (mDir / "last_input.rec").string()};
    CaptureStderr();
    Port_InputSetUp();
    RetraceTo(6);
    Port_RecordingEnd();
    GetCapturedStderr();
    EXPECT_EQ(mDir.Read("last_input.rec"), original);
    const std::string continued = mDir.Read("last_input_continued.rec");
    EXPECT_THAT(continued, HasSubstr("5 4096 0 0 0 0 0 0 0 0 0 0 0\n"));
    EXPECT_THAT(continued, HasSubstr("# end 6\n"));
}

TEST_F(InputAutomation, AnEmptyRecordSwitchRecordsNothing) {
    ScopedEnv record{"PORT_RECORD", ""};
    Port_InputSetUp();
    RetraceTo(3, PadOne(kPadButtonA));
    Port_RecordingEnd();
    EXPECT_FALSE(std::filesystem::exists(mDir / "last_input.rec"));
    EXPECT_EQ(Port_GetRecordingCrashDescriptor(), -1);
}

TEST_F(InputAutomation, TheCrashPathEndsTheOpenRecordingThroughItsDescriptor) {
    ScopedEnv record{"PORT_RECORD", (mDir / "crash.rec").string()};
    Port_InputSetUp();
    RetraceTo(2, PadOne(kPadButtonB));
    EXPECT_EQ(Port_RecordingEndOnCrash(Port_GetRetraceCount()), 0);
    EXPECT_THAT(mDir.Read("crash.rec"), HasSubstr("1 16384 0 0 0 0 0 0 0 0 0 0 0\n# end 2\n"));
}

struct SettingCase {
    const char* name;
    const char* fileLines;                // after the header
    std::optional<const char*> clnkSwitch; // PORT_CLNK_TIMING
    bool on;
    bool message;
};

TEST_F(InputAutomation, RecordedSettingsFollowTheReplayedFileUnlessTheirSwitchIsSet) {
    const SettingCase cases[] = {
        {"the recording has the line", "# clnk timing\n", std::nullopt, true, false},
        {"the recording predates it", "# game audio\n", std::nullopt, false, true},
        {"the switch wins", "", "1", true, false},
        {"the switch turns it off", "# clnk timing\n", "0", false, false},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Port::ResetRuntimeForTests();
        mDir.Write("old.rec", std::string(kHeader) + c.fileLines);
        ScopedEnv replay{"PORT_REPLAY", (mDir / "old.rec").string()};
        ScopedEnv clnk{"PORT_CLNK_TIMING", c.clnkSwitch ? std::optional<std::string>(*c.clnkSwitch) : std::nullopt};
        CaptureStderr();
        EXPECT_EQ(Port_CartlinkTimingEnabled(), c.on);
        EXPECT_EQ(Port_CartlinkTimingEnabled(), c.on); // read once: no second message
        const std::string messages = GetCapturedStderr();
        const std::string line = "[replay] Cartlink timing off (the replayed recording predates it)\n";
        EXPECT_EQ(messages, c.message ? line : "");
    }
}

TEST_F(InputAutomation, AnUnreadableReplayIsReportedAndCountsAsARecordingWithoutSettings) {
    ScopedEnv replay{"PORT_REPLAY", (mDir / "missing.rec").string()};
    ScopedEnv record{"PORT_RECORD", (mDir / "new.rec").string()};
    CaptureStderr();
    Port_InputSetUp();
    const std::string messages = GetCapturedStderr();
    EXPECT_THAT(messages, HasSubstr("[input] cannot read replay file " + (mDir / "missing.rec").string() + "\n"));
    EXPECT_THAT(messages, HasSubstr("[replay] the Vantix logo's one-second hold off"));
    EXPECT_EQ(mDir.Read("new.rec"), kHeader);
}

// A replay path that names no recording (a FIFO, a device, a folder, an oversized file, a loop of
// links, a file the user cannot read, nothing) is said at once and the run goes on without a replay.
TEST_F(InputAutomation, AReplayPathThatIsNoRecordingIsRefusedAtOnce) {
    constexpr std::uint64_t kBound = 256ull << 20;
    for (const KorvaneTest::Hostile kind : KorvaneTest::kHostilePaths) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        Port::ResetRuntimeForTests();
        const std::filesystem::path path = mDir / ("replay" + std::to_string(static_cast<int>(kind)));
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, kBound);
        ScopedEnv replay{"PORT_REPLAY", path.string()};
        ScopedEnv record{"PORT_RECORD", ""};
        CaptureStderr();
        Port_InputSetUp();
        const std::string messages = GetCapturedStderr();
        // A link into a missing folder is a missing file, said as one.
        EXPECT_THAT(messages, HasSubstr("[input] cannot read replay file " + path.string() +
                                        (kind == KorvaneTest::Hostile::DanglingLink ? "\n" : ": it ")));
        EXPECT_EQ(KorvaneTest::HostileFound(path, kBound), KorvaneTest::HostileName(kind));
    }
}

// The recording and the sync log, named as a FIFO (with no reader), a link to a device, a folder, a
// loop of links, a link into a missing folder or a file the user cannot write, are refused at once in
// a line and left as they are; the run goes on without them.
TEST_F(InputAutomation, ARecordingOrSyncLogThatIsNoFileIsRefusedAtOnce) {
    const KorvaneTest::HostileStartFile recording = KorvaneTest::StartFile("last_input.rec");
    for (const bool syncLog : {false, true}) {
        for (const KorvaneTest::Hostile kind : KorvaneTest::HostileKindsFor(recording)) {
            SCOPED_TRACE(std::string(syncLog ? "sync log: " : "recording: ") +
                         KorvaneTest::HostileName(kind));
            Port::ResetRuntimeForTests();
            std::filesystem::remove_all(mDir / recording.file);
            std::filesystem::remove_all(mDir / "sync.log");
            const std::filesystem::path path = mDir / (syncLog ? "sync.log" : recording.file);
            const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, 0);
            ScopedEnv record{"PORT_RECORD", syncLog ? std::optional<std::string>("") : std::nullopt};
            ScopedEnv log{"PORT_SYNC_LOG",
                          syncLog ? std::optional<std::string>(path.string()) : std::nullopt};
            const std::string what =
                syncLog ? "[sync] cannot write the sync log " : "[input] cannot write the input recording ";
            CaptureStderr();
            Port_InputSetUp();
            Retrace();
            const std::string messages = GetCapturedStderr();
            EXPECT_THAT(messages, HasSubstr(what + path.string() + ": it "));
            EXPECT_EQ(KorvaneTest::HostileFound(path, 0), KorvaneTest::HostileName(kind));
        }
    }
}

// ---- the parser, on outside bytes -------------------------------------------------------------

TEST(RecordingParser, SkipsWhatDoesNotParseAndTruncatesWhatDoes) {
    const std::string text = std::string(kHeader) +
                             "# boot scene state:5\r\n"
                             "# controllers 2 9 4\n"
                             "# end 77\n"
                             "# end 12\n"
                             "# something newer\n"
                             "10 65537 200 -129 1 2 3 4 5 6 7 8 9\n"           // truncated to 16 and 8 bits
                             "11 1 2 3\n"                                     // too few numbers
                             "12 99999999999999999999999 0 0 0 0 0 0 0 0 0 0 0\n" // saturates, then truncates
                             "x 1 2 3 4 5 6 7 8 9 10 11 12\n"
                             "13 1 0 0 0 0 0 0 0 0 0 0 0 trailing words\n"
                             "14 1 0 0" + std::string(1, '\0') + " 0 0 0 0 0 0 0 0 0\n" +
                             "15 -1 0 0 0 0 0 0 0 0 0 0 0";
    const Port::ParsedRecording parsed = Port::ParseRecording(text.data(), text.size());
    ASSERT_EQ(parsed.records.size(), 4u);
    EXPECT_EQ(parsed.records[0].frame, 10u);
    EXPECT_EQ(parsed.records[0].pads[0].button, 1);
    EXPECT_EQ(parsed.records[0].pads[0].stickX, -56);
    EXPECT_EQ(parsed.records[0].pads[0].stickY, 127);
    EXPECT_EQ(parsed.records[0].pads[3].stickY, 9);
    EXPECT_EQ(parsed.records[1].frame, 12u);
    EXPECT_EQ(parsed.records[1].pads[0].button, 0xFFFF);
    EXPECT_EQ(parsed.records[2].frame, 13u);
    EXPECT_EQ(parsed.records[3].frame, 15u);
    EXPECT_EQ(parsed.records[3].pads[0].button, 0xFFFF);
    EXPECT_EQ(parsed.endLine, 12u);
    EXPECT_EQ(parsed.bootScene, "state:5");
    EXPECT_EQ(parsed.controllers, "2 9 4");
    EXPECT_EQ(parsed.comments, (std::vector<std::string>{std::string(kHeader, std::strlen(kHeader) - 1),
                                                         "# boot scene state:5\r", "# controllers 2 9 4",
                                                         "# something newer"}))
        << "the \"# end\" lines are read, not kept";

    EXPECT_TRUE(Port::ParseRecording(nullptr, 10).records.empty());
    EXPECT_TRUE(Port::ParseRecording("", 0).records.empty());
}

// The file's bound is no bound on what is kept of it: a file of "#" lines keeps a few of them, cut
// short, and one of more input changes than a recording holds is refused as a whole.
TEST_F(InputAutomation, AReplayKeepsABoundedPartOfWhatItReads) {
    std::string comments = std::string(kHeader) + "# clnk timing\n";
    for (std::size_t i = 0; i < 4 * Port::kKeptRecordingComments; ++i) {
        comments += "# " + std::string(2 * Port::kKeptCommentLength, 'c') + "\n# end 5\n";
    }
    const Port::ParsedRecording parsed = Port::ParseRecording(comments.data(), comments.size());
    ASSERT_EQ(parsed.comments.size(), Port::kKeptRecordingComments);
    for (const std::string& comment : parsed.comments) {
        EXPECT_LE(comment.size(), Port::kKeptCommentLength);
    }
    mDir.Write("comments.rec", comments);
    {
        ScopedEnv replay{"PORT_REPLAY", (mDir / "comments.rec").string()};
        EXPECT_TRUE(Port_CartlinkTimingEnabled()) << "the header's lines are among those kept";
    }

    Port::ResetRuntimeForTests();
    std::string changes;
    const std::string line = "1 0 0 0 0 0 0 0 0 0 0 0 0\n";
    changes.reserve(line.size() * (Port::kLargestReplayChanges + 1));
    for (std::size_t i = 0; i <= Port::kLargestReplayChanges; ++i) {
        changes += line;
    }
    EXPECT_FALSE(Port::ParseRecording(changes.data(), changes.size() - line.size()).tooManyChanges);

    const std::filesystem::path path = mDir.Write("changes.rec", changes);
    changes = {};
    ScopedEnv replay{"PORT_REPLAY", path.string()};
    ScopedEnv record{"PORT_RECORD", ""};
    CaptureStderr();
    Port_InputSetUp();
    const std::string messages = GetCapturedStderr();
    EXPECT_THAT(messages,
                HasSubstr("[input] cannot read replay file " + path.string() + ": it holds more than " +
                          std::to_string(Port::kLargestReplayChanges) + " input changes\n"));
    EXPECT_THAT(messages, Not(HasSubstr("[input] replaying")));
    EXPECT_EQ(Port::ReplayRecordsHeldForTests(), 0u);
}

// ---- sync points ------------------------------------------------------------------------------

struct SyncCase {
    const char* name;
    std::int64_t markAfterRetrace; // -1: never
    const char* markName;
    std::uint64_t retraces;
    std::uint64_t gameFrame;
    const char* logLine;
};

TEST_F(InputAutomation, SyncPointsHoldTheGameFrameUntilThePhaseIsMarkedOrTheWaitTimesOut) {
    const SyncCase cases[] = {
        {"marked during the hold", 150, "cmd", 151, 101, "sync 0 cmd 100 waited 51\n"},
        {"held while unmarked", 150, "cmd", 150, 100, ""},
        {"marked before the hold", 0, "cmd", 101, 101, "sync 0 cmd 100 waited 1\n"},
        {"another phase's mark", 150, "move", 200, 100, ""},
        {"timed out", -1, "", 6101, 101, "sync 0 cmd 100 waited 6001 timeout\n"},
        {"held up to the timeout", -1, "", 6100, 100, ""},
    };
    for (const SyncCase& c : cases) {
        SCOPED_TRACE(c.name);
        Port::ResetRuntimeForTests();
        ScopedEnv sync{"PORT_SYNC", "junk,100:cmd"};
        ScopedEnv log{"PORT_SYNC_LOG", (mDir / "sync.log").string()};
        ScopedEnv record{"PORT_RECORD", ""};
        CaptureStderr();
        Port_InputSetUp();
        if (c.markAfterRetrace == 0) {
            Port_MarkPhase(c.markName);
        }
        while (Port_GetRetraceCount() < c.retraces) {
            Retrace();
            if (static_cast<std::int64_t>(Port_GetRetraceCount()) == c.markAfterRetrace) {
                Port_MarkPhase(c.markName);
            }
        }
        EXPECT_EQ(GetCapturedStderr(), "[sync] 1 sync points\n");
        EXPECT_EQ(Port_GetGameFrame(), c.gameFrame);
        Port::ResetRuntimeForTests(); // closes the log
        EXPECT_EQ(mDir.Read("sync.log"), c.logLine);
    }
}

// ---- autostart --------------------------------------------------------------------------------

TEST_F(InputAutomation, AutostartPressesStartFor150MsOfEveryPeriodFromFrame481On) {
    struct Case {
        std::uint64_t frame;
        const char* autoA;
        std::uint16_t buttons;
    };
    const Case cases[] = {
        {1, nullptr, 0},            // 16 ms, before frame 481
        {480, nullptr, 0},          // 8,000 ms
        {600, nullptr, 0x1000},     // 10,000 ms
        {608, nullptr, 0x1000},     // 10,133 ms
        {609, nullptr, 0},          // 10,150 ms
        {900, nullptr, 0x1000},     // 15,000 ms
        {600, "1", 0x9000},         // Start and A
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        Port::ResetRuntimeForTests();
        ScopedEnv autostart{"PORT_AUTOSTART", "0"};
        ScopedEnv autoA{"PORT_AUTOA", c.autoA ? std::optional<std::string>(c.autoA) : std::nullopt};
        Port::StoreRetraceCount(c.frame - 1);
        EXPECT_EQ(Retrace().pad[0].button, c.buttons);
    }
}

// ---- pad read ---------------------------------------------------------------------------------

// The enhancement above the runtime holds the extra button back for two reads after a screen asks.
int sExtraHeldBack = 0;
std::uint8_t FakeTickAnalogToDigital() {
    if (sExtraHeldBack == 0) {
        return 0;
    }
    --sExtraHeldBack;
    return 1;
}

TEST_F(InputAutomation, ThePadReadTurnsTheExtraButtonIntoZAndKeepsItsPressEdge) {
    ApplicationHooks hooks{};
    hooks.tickAnalogToDigital = FakeTickAnalogToDigital;
    Port_InstallApplicationHooks(&hooks);
    sExtraHeldBack = 0;
    struct Step {
        const char* name;
        std::uint16_t paced;
        bool holdBack; // the enhancements keep the extra button for themselves
        std::uint16_t read;
        std::uint8_t edge;
    };
    const Step steps[] = {
        {"pressed", 0x8040, false, 0xA000, 1},
        {"held", 0x8040, false, 0xA000, 0},
        {"released", 0x8000, false, 0x8000, 0},
        {"pressed, held back", 0x0040, true, 0x0000, 1},
        {"held, still held back", 0x0040, false, 0x0000, 0}, // the countdown runs two reads
        {"held, no longer held back", 0x0040, false, 0x2000, 0},
        {"released again", 0x0000, false, 0x0000, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Pads paced = PadOne(s.paced);
        paced.pad[2].button = s.paced; // the ports are independent
        Port::PublishPacedPads(paced.pad);
        if (s.holdBack) {
            sExtraHeldBack = 2;
        }
        Pads read;
        Port_ReadPads(read.pad);
        EXPECT_EQ(read.pad[0].button, s.read);
        EXPECT_EQ(Port_ExtraButtonPressed(0), s.edge);
        EXPECT_EQ(Port_ExtraButtonPressed(2), s.edge);
        EXPECT_EQ(Port_ExtraButtonPressed(1), 0);
    }
    EXPECT_EQ(Port_ExtraButtonPressed(-1), 0);
    EXPECT_EQ(Port_ExtraButtonPressed(4), 0);
}

TEST_F(InputAutomation, InRealTimeThePadReadTakesTheLivePads) {
    ScopedEnv realtime{"PORT_REALTIME", "1"};
    Port_StoreLivePads(PadOne(kPadButtonStart, 5).pad);
    Port::PublishPacedPads(PadOne(kPadButtonA).pad);
    Pads read;
    Port_ReadPads(read.pad);
    EXPECT_EQ(read.pad[0].button, kPadButtonStart);
    EXPECT_EQ(read.pad[0].stickX, 5);
}

// ---- bot and planner over pipes ---------------------------------------------------------------

// How a script ends once its replies are given: it closes its write end and reads on until the
// system closes its own, or it exits, both ends closed at once and nothing more read. Or it never
// gets that far: it never opens its ends, or opens its write end (the system's input) and exits.
// Or it reads the next request and holds both ends open without a word, until the test lets it go.
enum class ScriptEnding { ClosesItsWriteEnd, Exits, NeverOpens, OpensOneEndAndExits, HoldsItsEndsSilent };

// The far end of a pair of pipes: reads the system's lines and answers each request with the
// next reply of its list; an empty optional ends the script instead.
class ScriptThread {
  public:
    using Replies = std::vector<std::optional<std::string>>;

    ScriptThread(std::filesystem::path out, std::filesystem::path in, Replies replies,
                 ScriptEnding ending = ScriptEnding::ClosesItsWriteEnd)
        : mOut(std::move(out)), mIn(std::move(in)),
          mOpensOneEnd(ending == ScriptEnding::OpensOneEndAndExits) {
        EXPECT_EQ(::mkfifo(mOut.c_str(), 0600), 0);
        EXPECT_EQ(::mkfifo(mIn.c_str(), 0600), 0);
        mThread = std::thread([this, replies = std::move(replies), ending] { Run(replies, ending); });
    }
    ~ScriptThread() { Join(); }
    // Everything the system wrote, once the script has ended.
    std::vector<std::string> Lines() {
        Join();
        return mLines;
    }
    // Until a holding script has read the request it does not answer.
    void WaitUntilHolding() { mHolding.wait(false); }

  private:
    void Join() {
        mLetGo.store(true);
        mLetGo.notify_all();
        // A script that opens its write end after the system gave up would wait for a reader for
        // ever: a reader that comes and goes lets its open end.
        while (mOpensOneEnd && !mDone.load()) {
            const int reader = ::open(mIn.c_str(), O_RDONLY | O_NONBLOCK);
            if (reader >= 0) {
                ::close(reader);
            }
            std::this_thread::yield();
        }
        if (mThread.joinable()) {
            mThread.join();
        }
    }

    void Run(const Replies& replies, ScriptEnding ending) {
        if (ending == ScriptEnding::NeverOpens) {
            return;
        }
        if (ending == ScriptEnding::OpensOneEndAndExits) {
            if (std::FILE* toSystem = std::fopen(mIn.c_str(), "w")) {
                std::fclose(toSystem);
            }
            mDone.store(true);
            return;
        }
        // The system opens its output first, then its input.
        std::FILE* fromSystem = std::fopen(mOut.c_str(), "r");
        std::FILE* toSystem = std::fopen(mIn.c_str(), "w");
        char line[16384];
        for (const std::optional<std::string>& reply : replies) {
            // A request ends with its frame line (bot) or its "?" line (planner).
            while (std::fgets(line, sizeof(line), fromSystem) != nullptr) {
                mLines.emplace_back(line);
                if (line[0] == '{' || std::strcmp(line, "?\n") == 0) {
                    break;
                }
            }
            if (!reply) {
                break;
            }
            std::fputs(reply->c_str(), toSystem);
            std::fflush(toSystem);
        }
        if (ending == ScriptEnding::HoldsItsEndsSilent) {
            while (std::fgets(line, sizeof(line), fromSystem) != nullptr) {
                mLines.emplace_back(line);
                if (line[0] == '{' || std::strcmp(line, "?\n") == 0) {
                    break;
                }
            }
            mHolding.store(true);
            mHolding.notify_all();
            mLetGo.wait(false);
        }
        std::fclose(toSystem);
        while (ending == ScriptEnding::ClosesItsWriteEnd &&
               std::fgets(line, sizeof(line), fromSystem) != nullptr) {
            mLines.emplace_back(line);
        }
        std::fclose(fromSystem);
    }

    std::filesystem::path mOut;
    std::filesystem::path mIn;
    std::vector<std::string> mLines;
    bool mOpensOneEnd;
    std::atomic<bool> mDone{false};
    std::atomic<bool> mHolding{false};
    std::atomic<bool> mLetGo{false};
    std::thread mThread;
};

TEST_F(InputAutomation, TheBotSeesEachFrameAndDrivesThePadsUntilItClosesItsPipe) {
    ScopedEnv out{"PORT_BOT_OUT", (mDir / "bot.out").string()};
    ScopedEnv in{"PORT_BOT_IN", (mDir / "bot.in").string()};
    ScopedEnv from{"PORT_BOT_FROM", "2"};
    ScopedEnv record{"PORT_RECORD", ""};
    ScriptThread script(mDir / "bot.out", mDir / "bot.in",
                        {"pad 1 32768 10 -10\npad 4 4096 0 0\nok\n",
                         "pad 5 1 2 3\nhello\nok\n", // unknown replies; the live pads are released
                         "stop\nok\n",
                         std::nullopt});
    CaptureStderr();
    Port_InputSetUp();
    const Pads live = PadOne(kPadButtonB);
    const Pads first = Retrace(live); // before the bot's first frame: live input
    const Pads second = Retrace(live);
    const Pads third = Retrace(live);
    Retrace(live);
    const Pads closed = Retrace(live); // the script closed its pipe: cleared this retrace
    const Pads after = Retrace(live);
    const std::uint64_t stopFrame = Port::StopFrame();
    Port::ResetRuntimeForTests(); // closes the system's ends, so the script sees the end of its input
    const std::vector<std::string> lines = script.Lines();
    const std::string messages = GetCapturedStderr();

    EXPECT_EQ(first.pad[0].button, kPadButtonB);
    EXPECT_EQ(second.pad[0].button, 32768);
    EXPECT_EQ(second.pad[0].stickX, 10);
    EXPECT_EQ(second.pad[0].stickY, -10);
    EXPECT_EQ(second.pad[3].button, 4096);
    EXPECT_EQ(third.pad[0].button, 0);
    EXPECT_EQ(stopFrame, 5u);
    EXPECT_EQ(closed.pad[0].button, 0);
    EXPECT_EQ(after.pad[0].button, kPadButtonB);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("{\"frame\":2,\"v\":{\"D_8650C5E4\":0,", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), "}}\n");
    EXPECT_EQ(lines[0].find(' '), std::string::npos);
    EXPECT_THAT(messages, HasSubstr("[bot] on, from frame 2\n"));
    EXPECT_THAT(messages, HasSubstr("[bot] unknown reply: pad 5 1 2 3\n[bot] unknown reply: hello\n"));
    EXPECT_THAT(messages, HasSubstr("[bot] the script closed its pipe\n"));
}

TEST_F(InputAutomation, ABotThatCannotBeOpenedSaysSoAndStaysOff) {
    ScopedEnv out{"PORT_BOT_OUT", (mDir / "no" / "such" / "out").string()};
    ScopedEnv in{"PORT_BOT_IN", (mDir / "in").string()};
    ScopedEnv record{"PORT_RECORD", ""};
    CaptureStderr();
    Port_InputSetUp();
    EXPECT_EQ(Retrace(PadOne(kPadButtonA)).pad[0].button, kPadButtonA);
    EXPECT_THAT(GetCapturedStderr(),
                HasSubstr("[bot] cannot open " + (mDir / "no" / "such" / "out").string() + " / " +
                          (mDir / "in").string() + ": " + (mDir / "in").string() +
                          ": No such file or directory; going on without the bot\n"));
}

// A reply end that is neither a FIFO nor a file of replies is refused at once with the feature's
// line: a device would give replies without end (/dev/zero) or none ever, and what cannot be opened
// says why.
TEST_F(InputAutomation, AReplyEndThatIsNeitherAFifoNorAFileIsRefusedAtOnce) {
    using KorvaneTest::Hostile;
    for (const bool planner : {false, true}) {
        for (const Hostile kind : KorvaneTest::kHostilePaths) {
            // A FIFO is a script's; a regular file, of any size, is one of replies.
            if (kind == Hostile::Fifo || kind == Hostile::OverBound) {
                continue;
            }
            const std::string tag = planner ? "planner" : "bot";
            SCOPED_TRACE(tag + ": " + KorvaneTest::HostileName(kind));
            Port::ResetRuntimeForTests();
            const std::filesystem::path in = mDir / (tag + ".in." + std::to_string(static_cast<int>(kind)));
            const std::filesystem::path out = mDir / (tag + ".out");
            const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, in, 0);
            ScopedEnv outEnv{planner ? "PORT_PLANNER_OUT" : "PORT_BOT_OUT", out.string()};
            ScopedEnv inEnv{planner ? "PORT_PLANNER_IN" : "PORT_BOT_IN", in.string()};
            // Nothing is asked at the first frame: a reply end taken is not read there.
            ScopedEnv from{"PORT_BOT_FROM", "1000"};
            ScopedEnv idle{"PORT_PLANNER_IDLE", "1000"};
            ScopedEnv record{"PORT_RECORD", ""};
            const std::string why = kind == Hostile::LinkToDevice ? " is neither a FIFO nor a regular file"
                                    : kind == Hostile::Folder     ? " is a folder"
                                    : kind == Hostile::LinkLoop   ? std::string(": ") + std::strerror(ELOOP)
                                    : kind == Hostile::DanglingLink
                                        ? std::string(": ") + std::strerror(ENOENT)
                                        : std::string(": ") + std::strerror(EACCES);
            CaptureStderr();
            Port_InputSetUp();
            Retrace(PadOne(kPadButtonA));
            const std::string messages = GetCapturedStderr();
            EXPECT_THAT(messages,
                        HasSubstr("[" + tag + "] cannot open " + out.string() + " / " + in.string() + ": " +
                                  in.string() + why + "; going on without the " + tag + "\n"));
            EXPECT_THAT(messages, Not(HasSubstr("[" + tag + "] on")));
            EXPECT_EQ(KorvaneTest::HostileFound(in, 0), KorvaneTest::HostileName(kind));
        }
    }
}

TEST_F(InputAutomation, ThePlannerSchedulesPressesOfPadOneAndIsAskedWhenIdleOnPollsAndAtCommands) {
    ScopedEnv out{"PORT_PLANNER_OUT", (mDir / "plan.out").string()};
    ScopedEnv in{"PORT_PLANNER_IN", (mDir / "plan.in").string()};
    ScopedEnv idle{"PORT_PLANNER_IDLE", "5"};
    ScopedEnv record{"PORT_RECORD", ""};
    // The far press's release saturates: wrapped, it would land at 11, inside the first press.
    ScriptThread script(mDir / "plan.out", mDir / "plan.in",
                        {"p 10 32768 3\np 18446744073709551611 16384 16\npoll 8\nwhat\nok\n", // idle 5
                         "p 3 16384 2\nstop 40\nok\n", // poll 8: a late press
                         "ok\n",                       // cmd 11
                         std::nullopt});               // idle 16
    CaptureStderr();
    Port_InputSetUp();
    std::vector<std::uint16_t> buttons;
    for (int frame = 1; frame <= 16; ++frame) {
        buttons.push_back(Retrace(PadOne(kPadButtonB)).pad[0].button);
        if (frame == 11) {
            Port_MarkPhase("cmd");
            Port_MarkPhase("move");
        }
    }
    const std::uint64_t stopFrame = Port::StopFrame();
    Port::ResetRuntimeForTests();
    const std::vector<std::string> lines = script.Lines();
    const std::string messages = GetCapturedStderr();
    // Planned presses replace live input all along; 10..12 hold A.
    EXPECT_EQ(buttons, (std::vector<std::uint16_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 32768, 32768, 32768, 0, 0, 0, 0}));
    EXPECT_EQ(lines, (std::vector<std::string>{"idle 5\n", "?\n", "poll 8\n", "?\n", "cmd 11\n", "?\n", "move 11\n",
                                               "idle 16\n", "?\n"}));
    EXPECT_EQ(stopFrame, 40u);
    EXPECT_THAT(messages, HasSubstr("[planner] on\n"));
    EXPECT_THAT(messages, HasSubstr("[planner] unknown reply: what\n"));
    EXPECT_THAT(messages, HasSubstr("[planner] press at 3 is not after frame 8\n"));
    EXPECT_THAT(messages, HasSubstr("[planner] the script closed its pipe\n"));
}

// A script's end is the feature's, however the script goes: the system's next write into a pipe
// nobody reads fails (SIGPIPE is ignored, as the program does at its start) or its next read
// finds the end.
class IgnoredBrokenPipes {
  public:
    IgnoredBrokenPipes() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &mPrevious);
    }
    ~IgnoredBrokenPipes() { sigaction(SIGPIPE, &mPrevious, nullptr); }
    IgnoredBrokenPipes(const IgnoredBrokenPipes&) = delete;
    IgnoredBrokenPipes& operator=(const IgnoredBrokenPipes&) = delete;

  private:
    struct sigaction mPrevious {};
};

// Descriptors of this process open on the file.
int DescriptorsOn(const std::filesystem::path& file) {
    const std::filesystem::path target = std::filesystem::canonical(file);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == target) {
            ++count;
        }
    }
    return count;
}

struct EndingCase {
    const char* name;
    bool planner;
    ScriptThread::Replies replies;
    ScriptEnding ending;
    int retraces; // the last of them meets the script's end, unless at the move
    bool atMove;  // the script has gone when the game marks "move"
};

TEST_F(InputAutomation, AScriptThatEndsTurnsItsFeatureOffWithItsPipesClosedAndTheGameGoesOn) {
    IgnoredBrokenPipes ignored;
    using enum ScriptEnding;
    // The bot is asked every frame; the planner every second frame (idle 2).
    const EndingCase cases[] = {
        {"bot: closes its write end", false, {"pad 1 32768 0 0\nok\n", "ok\n"}, ClosesItsWriteEnd, 3, false},
        {"bot: exits after two replies", false, {"pad 1 32768 0 0\nok\n", "ok\n"}, Exits, 3, false},
        {"bot: exits before the first reply", false, {}, Exits, 1, false},
        {"planner: closes its write end", true, {"ok\n"}, ClosesItsWriteEnd, 4, false},
        {"planner: exits after a reply", true, {"ok\n"}, Exits, 4, false},
        {"planner: exits before the first reply", true, {}, Exits, 2, false},
        {"planner: gone at the move line", true, {"ok\n"}, Exits, 3, true},
        {"bot: never opens", false, {}, NeverOpens, 1, false},
        {"bot: opens one end and exits", false, {}, OpensOneEndAndExits, 1, false},
        {"planner: never opens", true, {}, NeverOpens, 1, false},
        {"planner: opens one end and exits", true, {}, OpensOneEndAndExits, 1, false},
        // The last retrace waits for a reply that never comes, until the program's quit ends the wait.
        {"bot: answers once, then holds its ends silent", false, {"ok\n"}, HoldsItsEndsSilent, 2, false},
        {"planner: answers once, then holds its ends silent", true, {"ok\n"}, HoldsItsEndsSilent, 4, false},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Port::ResetRuntimeForTests();
        const std::string tag = c.planner ? "planner" : "bot";
        const std::filesystem::path outPath = mDir / (tag + ".out");
        const std::filesystem::path inPath = mDir / (tag + ".in");
        std::filesystem::remove(outPath);
        std::filesystem::remove(inPath);
        ScopedEnv out{c.planner ? "PORT_PLANNER_OUT" : "PORT_BOT_OUT", outPath.string()};
        ScopedEnv in{c.planner ? "PORT_PLANNER_IN" : "PORT_BOT_IN", inPath.string()};
        ScopedEnv idle{"PORT_PLANNER_IDLE", "2"};
        ScopedEnv record{"PORT_RECORD", ""};
        const std::size_t before = OpenDescriptors();
        ScriptThread script(outPath, inPath, c.replies, c.ending);
        const bool connects = c.ending != NeverOpens && c.ending != OpensOneEndAndExits;
        if (!connects) {
            Port::SetScriptConnectTimeForTests(std::chrono::milliseconds(200));
        }
        CaptureStderr();
        Port_InputSetUp();
        const bool holds = c.ending == HoldsItsEndsSilent;
        for (int i = 0; i < c.retraces - (holds ? 1 : 0); ++i) {
            Retrace(PadOne(kPadButtonB));
        }
        if (holds) {
            std::promise<void> done;
            std::future<void> ended = done.get_future();
            std::thread last([&] {
                Retrace(PadOne(kPadButtonB));
                done.set_value();
            });
            script.WaitUntilHolding();
            Port_RequestQuit();
            // Only a guard against a hang: the quit ends the wait at once.
            const bool quit = ended.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
            EXPECT_TRUE(quit) << "the wait for a silent script outlived the quit";
            script.Lines(); // lets it go: its ends close, and a wait that outlived the quit ends
            last.join();
        }
        if (c.atMove) {
            script.Lines(); // the script has gone by itself
            Port_MarkPhase("move");
        }
        // Whatever the ending, the script's write end is closed by now: any descriptor left on that
        // pipe is the system's.
        const int left = DescriptorsOn(inPath);
        if (left != 0) {
            Port::ResetRuntimeForTests(); // so that a script reading on sees its end
        }
        script.Lines(); // before the capture ends: its flush of every stream waits for a reading script
        const std::string atEnd = GetCapturedStderr();
        EXPECT_EQ(left, 0) << "the system's end of the reply pipe is still open";
        // A script that never connects is said at once with the end it left open: the output end,
        // which the system opens first and waits on, is the one such a script never reads.
        const std::string line =
            holds      ? "[" + tag + "] the program is ending: no longer waiting for the script\n"
            : connects ? "[" + tag + "] the script closed its pipe\n"
                       : "[" + tag + "] cannot open " + outPath.string() + " / " + inPath.string() +
                             ": no script opened its end of " + outPath.string() +
                             " within 0.2 s; going on without the " + tag + "\n";
        EXPECT_THAT(atEnd, HasSubstr(line));
        EXPECT_EQ(atEnd.find(line), atEnd.rfind(line)) << "said once";
        if (left != 0) {
            continue;
        }
        EXPECT_EQ(OpenDescriptors(), before);

        CaptureStderr();
        for (int i = 0; i < 3; ++i) {
            const Pads pads = Retrace(PadOne(kPadButtonB));
            // The bot's pads give way to live input again; the planner's replay of nothing holds.
            EXPECT_EQ(pads.pad[0].button, c.planner && connects ? 0 : kPadButtonB);
        }
        Port_MarkPhase("move");
        EXPECT_EQ(GetCapturedStderr(), "");
        EXPECT_EQ(Port_GetGameFrame(), static_cast<std::uint64_t>(c.retraces + 3));
    }
}

TEST_F(InputAutomation, ThePlannersPressesKeepOnlyThoseStillToComeInTheReplayList) {
    ScopedEnv out{"PORT_PLANNER_OUT", (mDir / "plan.out").string()};
    ScopedEnv in{"PORT_PLANNER_IN", (mDir / "plan.in").string()};
    ScopedEnv idle{"PORT_PLANNER_IDLE", "1"};
    ScopedEnv record{"PORT_RECORD", ""};
    // Asked at every frame f, the script presses A at f + 1 for one frame.
    constexpr int kFrames = 300;
    ScriptThread::Replies replies;
    for (int f = 1; f <= kFrames; ++f) {
        replies.emplace_back("p " + std::to_string(f + 1) + " 32768 1\nok\n");
    }
    ScriptThread script(mDir / "plan.out", mDir / "plan.in", replies);
    CaptureStderr();
    Port_InputSetUp();
    std::size_t most = 0;
    int pressed = 0;
    for (int f = 1; f <= kFrames; ++f) {
        pressed += Retrace().pad[0].button == 32768 ? 1 : 0;
        most = std::max(most, Port::ReplayRecordsHeldForTests());
    }
    Port::ResetRuntimeForTests();
    script.Lines();
    GetCapturedStderr();
    // Presses at 2..300 were applied at their frames, each released at the next one's press...
    EXPECT_EQ(pressed, kFrames - 1);
    // ...and the list never held more than the frame's two applied records and the three to come.
    EXPECT_LE(most, 5u);
}

// ---- frame waits ------------------------------------------------------------------------------

struct WaitCase {
    const char* name;
    const char* clnkTiming;
    std::function<void()> wait;
    bool waits;
    std::uint64_t countdown; // ticks of the wait's timer
};

TEST(FrameWaits, TheGameClockTimesTheWaitsOfADeterministicRun) {
    const WaitCase cases[] = {
        {"one frame", nullptr, Port_SleepOneFrame, true, PORT_TICKS_PER_RETRACE},
        {"accessory timing", "1", Port_CartlinkTimingWait, true, 8192},
        {"accessory timing off", "0", Port_CartlinkTimingWait, false, 0},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv replay{"PORT_REPLAY", std::nullopt};
        ScopedEnv clnk{"PORT_CLNK_TIMING", c.clnkTiming ? std::optional<std::string>(c.clnkTiming) : std::nullopt};
        GameThreadHarness harness;
        const int thread = harness.AddThread(7, 10, [&c](GameThreadHarness& h) {
            h.Log("before");
            c.wait();
            h.Log("after");
        });
        port_osStartThread(harness.Record(thread));
        harness.WaitUntilIdle();
        if (!c.waits) {
            EXPECT_EQ(harness.Steps(), (std::vector<std::string>{"before", "after"}));
            continue;
        }
        EXPECT_EQ(harness.Steps(), (std::vector<std::string>{"before"}));
        // The clock has moved a little since the game started: the timer is due just after its countdown.
        EXPECT_FALSE(Port::FireDueTimer(c.countdown - 1));
        EXPECT_TRUE(Port::FireDueTimer(c.countdown + 100000));
        harness.WaitUntilIdle();
        EXPECT_EQ(harness.Steps(), (std::vector<std::string>{"before", "after"}));
    }
}

// ---- boot scene of a replay -------------------------------------------------------------------

TEST_F(InputAutomation, AReplayFromAnotherBootSceneEndsTheRunUnlessTheCheckIsOff) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    mDir.Write("scene.rec", std::string(kHeader) + "# boot scene state:5\n");
    ScopedEnv replay{"PORT_REPLAY", (mDir / "scene.rec").string()};
    ScopedEnv record{"PORT_RECORD", ""};
    EXPECT_EXIT(Port_InputSetUp(), ::testing::ExitedWithCode(2),
                "\\[boot-scene\\] ERROR: .*scene.rec recorded with PORT_BOOT_SCENE=state:5 but this run has "
                "\\(none\\): set PORT_BOOT_SCENE to the recorded value");
    ScopedEnv check{"PORT_BOOT_SCENE_CHECK", "0"};
    CaptureStderr();
    Port_InputSetUp();
    EXPECT_THAT(GetCapturedStderr(), HasSubstr("[boot-scene] WARNING: "));
}

} // namespace
} // namespace KorvaneTest
