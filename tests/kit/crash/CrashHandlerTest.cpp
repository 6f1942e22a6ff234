/*
 * Makes child processes crash on purpose and reads what the crash handler left behind, then drives
 * the handler directly in the test process. For a crash, EXPECT_EXIT forks; the child sets up
 * logging, message box and context, faults, and must end with exit code 1. Its results come back
 * through two files in the fixture's folder, events.txt for box and callback and log.txt for the
 * report, which the parent reads afterwards. The later tests call the append, register and print
 * methods themselves and check how signal handlers are installed and put back.
 */
#include "kit/debug/CrashHandler.h"
#include "kit/core/Context.h"
#include "kit/utils/MessageBox.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <SDL3/SDL_events.h>
#include <SDL3/SDL_init.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <ucontext.h>
#include <unistd.h>
#include <vector>

namespace {

using KorvaneTest::LogCapture;
using KorvaneTest::TempDir;

// Where the dying child records the message box and the callback, in the order they happen. Set
// before the fork, so the child sees it.
std::string sEventsPath;

// Opens and closes the file on each call, so an event is kept even when the process ends right
// after it. A failed open drops the event silently.
void AppendEvent(const std::string& event) {
    const int fd = ::open(sEventsPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd >= 0) {
        const std::string line = event + "\n";
        (void)!::write(fd, line.data(), line.size());
        ::close(fd);
    }
}

// The bars let a test match the title by prefix, as in "box|Korvane has crashed|".
void RecordBox(const char* title, const char* text) {
    AppendEvent(std::string("box|") + title + "|" + text);
}

constexpr const char* kNote = "Note from the game";

// The report ends at buffer + *length. The copy takes kNote's terminator along (strlen + 1), while
// the length grows by the text alone, so the report stays a terminated string.
void AppendNote(char* buffer, std::uint64_t* length) {
    AppendEvent("callback");
    std::memcpy(buffer + *length, kNote, std::strlen(kNote) + 1);
    *length += std::strlen(kNote);
}

// Divides by zero in the processor, past any sanitizer check.
extern "C" __attribute__((noinline)) void FaultByDivision() {
    // Divides edx:eax, which holds 1, by ecx, which holds 0; the processor's fault arrives as
    // SIGFPE. volatile keeps the compiler from dropping code whose result is unused.
    asm volatile("xorl %%ecx, %%ecx\n\t"
                 "movl $1, %%eax\n\t"
                 "cltd\n\t"
                 "idivl %%ecx" ::
                     : "eax", "ecx", "edx", "cc");
}

// A closing newline adds no empty entry: "a\nb\n" gives two lines, so back() is the last line
// written.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class CrashReport : public ::testing::Test {
  protected:
    // mDir is built before this body runs, so the path already lies in this test's own folder.
    CrashReport() { sEventsPath = (mDir / "events.txt").string(); }

    // Runs in the child: a file logger, a recording message box, a Context named "Korvane" with
    // the crash handler, then the fault.
    void Crash(const std::function<void()>& fault, bool addHandler = true, bool dropContext = false,
               CrashHandlerCallback callback = AppendNote) {
        // The last argument truncates the file, so a test with several children finds the newest
        // child's log alone. The name is registered in the child, which leaves it free for the
        // next one.
        auto logger = spdlog::basic_logger_mt("crash-report", (mDir / "log.txt").string(), true);
        logger->set_level(spdlog::level::trace);
        // Level, function and message; ReportLines searches for exactly this form.
        logger->set_pattern("%l|%!|%v");
        spdlog::set_default_logger(logger);
        Kit::SetMessageBoxFunction(RecordBox);

        auto context = Kit::Context::CreateInstance("Korvane", "korvane");
        // This local pointer keeps the handler alive until the fault, even when the context is
        // dropped or was not given the handler.
        auto handler = std::make_shared<Kit::CrashHandler>(callback);
        if (addHandler) {
            context->GetChildren().Add(handler);
        }
        if (dropContext) {
            context.reset();
        }
        // The fault has to end the process: if it returns, EXPECT_EXIT fails.
        fault();
    }

    // A missing file reads as empty text, so a child that recorded nothing compares equal to "".
    std::string Events() const { return std::filesystem::exists(sEventsPath) ? mDir.Read("events.txt") : ""; }
    std::string Log() const { return std::filesystem::exists(mDir / "log.txt") ? mDir.Read("log.txt") : ""; }

    // The report as logged: the text after the critical line's prefix, without the line's end.
    std::vector<std::string> ReportLines() const {
        // The prefix stands before the report's first line alone, so everything after it in the
        // file counts as the report. Without a critical line the result is empty, and the callers'
        // size checks stop the test.
        const std::string log = Log();
        const std::string prefix = "critical|PrintCommon|";
        const std::size_t at = log.find(prefix);
        if (at == std::string::npos) {
            return {};
        }
        return Lines(log.substr(at + prefix.size()));
    }

    TempDir mDir;
};

} // namespace

TEST_F(CrashReport, DivisionByZeroWritesTheReportShowsTheBoxThenRunsTheCallbackAndLogsOnce) {
    EXPECT_EXIT(Crash(FaultByDivision), ::testing::ExitedWithCode(1), "");

    // The box comes before the callback. The log entry comes last, since it already holds the
    // callback's note.
    EXPECT_EQ(Events(),
              "box|Korvane has crashed|Korvane has crashed. Please include the logs when you report "
              "this crash.\ncallback\n");
    EXPECT_EQ(Count(Log(), "critical|"), 1u);

    const std::vector<std::string> lines = ReportLines();
    ASSERT_GE(lines.size(), 24u);
    EXPECT_EQ(lines[0], "Signal: 8");
    EXPECT_EQ(lines[1], "ERRONEUS ARITHEMETIC OPERATION");
    EXPECT_EQ(lines[2], "Registers:");
    const char* labels[] = {"RAX: ", "RDI: ", "RSI: ", "RDX: ", "RCX: ", "R8:  ", "R9:  ", "R10: ", "R11: ",
                            "RSP: ", "RBX: ", "RBP: ", "R12: ", "R13: ", "R14: ", "R15: ", "RIP: ", "EFL: "};
    for (std::size_t i = 0; i < 18; ++i) {
        const std::string& line = lines[3 + i];
        // Labels are padded to five characters, so a line has 5 + 2 + 16 = 23 characters and its
        // digits start at index 7.
        EXPECT_EQ(line.substr(0, 7), std::string(labels[i]) + "0x");
        EXPECT_EQ(line.size(), 23u) << line;
        EXPECT_EQ(line.find_first_not_of("0123456789ABCDEF", 7), std::string::npos) << line;
    }
    // The registers are the faulting thread's: the instruction pointer is inside the division.
    const std::uint64_t rip = std::stoull(lines[19].substr(7), nullptr, 16);
    // A divide fault saves the address of the idivl itself, and the few instructions before it
    // take far less than 64 bytes.
    const auto start = reinterpret_cast<std::uintptr_t>(&FaultByDivision);
    EXPECT_GE(rip, start);
    EXPECT_LT(rip, start + 64);

    EXPECT_EQ(lines[21], "Traceback:");
    std::size_t frame = 1;
    // Stops before the last line, which is the note. frame ends one past the last number, so at
    // least 3 means two frames or more.
    for (std::size_t i = 22; i + 1 < lines.size(); ++i, ++frame) {
        EXPECT_EQ(lines[i].rfind(std::to_string(frame) + " ", 0), 0u) << lines[i];
    }
    EXPECT_GE(frame, 3u);
    EXPECT_EQ(lines.back(), kNote);
}

TEST_F(CrashReport, EachFaultSignalHasItsNameAndTheBoxNamesTheApplicationWhileItsContextLives) {
    struct Case {
        int signal;
        const char* name;
        bool dropContext;
        const char* title;
    };
    // The last row drops the context before the fault: the box falls back to "Application", yet
    // the report is still written.
    const Case cases[] = {
        {SIGILL, "ILLEGAL INSTRUCTION", false, "Korvane has crashed"},
        {SIGABRT, "ABORT", false, "Korvane has crashed"},
        {SIGSEGV, "INVALID ACCESS TO STORAGE", true, "Application has crashed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Events are appended, so those of the previous row have to go first.
        std::filesystem::remove(sEventsPath);
        EXPECT_EXIT(Crash([&] { std::raise(c.signal); }, true, c.dropContext), ::testing::ExitedWithCode(1),
                    "");
        const std::vector<std::string> lines = ReportLines();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "Signal: " + std::to_string(c.signal));
        EXPECT_EQ(lines[1], c.name);
        EXPECT_EQ(lines[2], "Registers:");
        EXPECT_EQ(Events().rfind(std::string("box|") + c.title + "|", 0), 0u) << Events();
    }
}

TEST_F(CrashReport, AHandlerThatWasNeverAddedEndsTheProcessWithoutAReport) {
    // Exit code 1, not death by SIGSEGV, shows that the handler took the signal although it is no
    // child of the context.
    EXPECT_EXIT(Crash([] { std::raise(SIGSEGV); }, false), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(Count(Log(), "critical|"), 0u);
}

namespace {

void FaultAgain(char*, std::uint64_t*) {
    AppendEvent("callback");
    std::raise(SIGSEGV);
    // Reached only if the process survives the second signal; the test expects this event to be
    // absent.
    AppendEvent("after the second fault");
}

} // namespace

TEST_F(CrashReport, AFaultWhileTheReportIsWrittenEndsTheProcessAtOnce) {
    EXPECT_EXIT(Crash([] { std::raise(SIGFPE); }, true, false, FaultAgain), ::testing::ExitedWithCode(1), "");
    // Skips the first line, the box, and compares the rest.
    EXPECT_EQ(Events().substr(Events().find('\n') + 1), "callback\n");
    EXPECT_EQ(Count(Log(), "critical|"), 0u);
}

TEST(CrashHandler, AppendsStopAtTheCapacityAndKeepTheReportTerminated) {
    Kit::CrashHandler handler;
    EXPECT_TRUE(handler.CheckStrLen(std::string(Kit::CrashHandler::kReportCapacity, 'x').c_str()));
    EXPECT_FALSE(handler.CheckStrLen(std::string(Kit::CrashHandler::kReportCapacity + 1, 'x').c_str()));

    // The newline brings the length to capacity - 2, which leaves room for two characters. "bcd"
    // needs three, so the check refuses it, and AppendLine stores "bc" without a newline.
    const std::string nearlyFull(Kit::CrashHandler::kReportCapacity - 3, 'a');
    handler.AppendLine(nearlyFull.c_str());
    EXPECT_EQ(handler.GetReportLength(), nearlyFull.size() + 1);
    EXPECT_FALSE(handler.CheckStrLen("bcd"));
    handler.AppendLine("bcd");
    EXPECT_EQ(handler.GetReportLength(), Kit::CrashHandler::kReportCapacity);
    // On a full report both kinds of append change nothing.
    handler.AppendStrTrunc("more");
    handler.AppendStr("more");
    EXPECT_EQ(handler.GetReportLength(), Kit::CrashHandler::kReportCapacity);
    EXPECT_EQ(std::strlen(handler.GetReport()), Kit::CrashHandler::kReportCapacity);
    EXPECT_EQ(std::string(handler.GetReport()).substr(nearlyFull.size()), "\nbc");
}

TEST(CrashHandler, RegistersAreWrittenInTheirOrderAsSixteenUpperCaseDigits) {
    ucontext_t context{};
    const int order[] = {REG_RAX, REG_RDI, REG_RSI, REG_RDX, REG_RCX, REG_R8,  REG_R9,  REG_R10, REG_R11,
                         REG_RSP, REG_RBX, REG_RBP, REG_R12, REG_R13, REG_R14, REG_R15, REG_RIP, REG_EFL};
    for (int i = 0; i < 18; ++i) {
        // The low digits hold the register's place in the order, so a swapped pair shows: R10 has
        // index 7 and prints a final 7.
        context.uc_mcontext.gregs[order[i]] = static_cast<greg_t>(0xABCDEF0000000000ULL + i);
    }
    // The small value shows the zero padding, and -1 shows that the signed register type is
    // printed as 64 unsigned bits.
    context.uc_mcontext.gregs[REG_RAX] = 0x1F;
    context.uc_mcontext.gregs[REG_EFL] = -1;

    Kit::CrashHandler handler;
    handler.PrintRegisters(&context);
    EXPECT_EQ(handler.GetReport(), std::string("Registers:\n"
                                               "RAX: 0x000000000000001F\n"
                                               "RDI: 0xABCDEF0000000001\n"
                                               "RSI: 0xABCDEF0000000002\n"
                                               "RDX: 0xABCDEF0000000003\n"
                                               "RCX: 0xABCDEF0000000004\n"
                                               "R8:  0xABCDEF0000000005\n"
                                               "R9:  0xABCDEF0000000006\n"
                                               "R10: 0xABCDEF0000000007\n"
                                               "R11: 0xABCDEF0000000008\n"
                                               "RSP: 0xABCDEF0000000009\n"
                                               "RBX: 0xABCDEF000000000A\n"
                                               "RBP: 0xABCDEF000000000B\n"
                                               "R12: 0xABCDEF000000000C\n"
                                               "R13: 0xABCDEF000000000D\n"
                                               "R14: 0xABCDEF000000000E\n"
                                               "R15: 0xABCDEF000000000F\n"
                                               "RIP: 0xABCDEF0000000010\n"
                                               "EFL: 0xFFFFFFFFFFFFFFFF\n"));
}

namespace {

void ClaimTooMuch(char* buffer, std::uint64_t* length) {
    // Overwrites the terminator and claims text that was not written, so PrintCommon has to limit
    // the length and terminate the report again.
    buffer[*length] = '!';
    *length = 40000;
}

} // namespace

TEST(CrashHandler, TheCallbackEndsTheLoggedReportAndCannotStretchItPastItsCapacity) {
    {
        LogCapture log;
        Kit::CrashHandler handler(AppendNote);
        handler.AppendLine("Signal: 8");
        // AppendNote also records an event, which is not wanted here.
        sEventsPath = "/dev/null";
        handler.PrintCommon();
        EXPECT_TRUE(log.HasLine("critical", "Signal: 8"));
        EXPECT_TRUE(log.Contains("Signal: 8\nNote from the game\n"));
    }
    LogCapture log;
    Kit::CrashHandler handler(AppendNote);
    // Replaces the constructor's callback, so the note must be missing from this report.
    handler.SetCrashCallback(ClaimTooMuch);
    handler.AppendStr("x");
    handler.PrintCommon();
    EXPECT_EQ(handler.GetReportLength(), Kit::CrashHandler::kReportCapacity);
    EXPECT_EQ(handler.GetReport()[Kit::CrashHandler::kReportCapacity], '\0');
    EXPECT_TRUE(log.Contains("critical|"));
    EXPECT_FALSE(log.Contains("Note from the game"));
}

TEST(CrashHandler, AQuitSignalPutsOneQuitEventInTheQueueAndWritesNoReport) {
    ASSERT_TRUE(SDL_Init(SDL_INIT_EVENTS)) << SDL_GetError();
    LogCapture log;
    auto context = Kit::Context::CreateInstance("Korvane", "korvane");
    auto handler = std::make_shared<Kit::CrashHandler>();
    context->GetChildren().Add(handler);

    std::raise(SIGQUIT);
    SDL_Event event{};
    // Waits up to ten seconds, so the event need not be queued when raise returns. The poll after
    // it shows that no second one follows.
    ASSERT_TRUE(SDL_WaitEventTimeout(&event, 10000));
    EXPECT_EQ(event.type, SDL_EVENT_QUIT);
    EXPECT_FALSE(SDL_PollEvent(&event));
    EXPECT_EQ(handler->GetReportLength(), 0u);
    EXPECT_FALSE(log.Contains("critical|"));
    SDL_Quit();
}

namespace {

void StandInHandler(int) {}

// The handler a signal has now, as one pointer whatever form it was installed in.
const void* HandlerOf(int signalNumber) {
    struct sigaction action {};
    // With a null new action sigaction only reads. SA_SIGINFO tells which of the two handler
    // fields is valid, as they may share storage.
    sigaction(signalNumber, nullptr, &action);
    return (action.sa_flags & SA_SIGINFO) != 0 ? reinterpret_cast<const void*>(action.sa_sigaction)
                                               : reinterpret_cast<const void*>(action.sa_handler);
}

} // namespace

// The process's own handlers (the sanitizers' among them) come back with the last crash handler, so a
// later fault is reported as before and Ctrl+C works again.
TEST(CrashHandler, TheLastToGoPutsBackTheHandlersThatWereThereBefore) {
    struct sigaction standIn {};
    sigemptyset(&standIn.sa_mask);
    standIn.sa_handler = &StandInHandler;
    struct sigaction termBefore {};
    // Gives SIGTERM a handler with a known address before a crash handler takes over, so the
    // restored state can be recognised.
    ASSERT_EQ(sigaction(SIGTERM, &standIn, &termBefore), 0);
    const void* segvBefore = HandlerOf(SIGSEGV);
    struct sigaction intBefore {};
    ASSERT_EQ(sigaction(SIGINT, nullptr, &intBefore), 0);
    const void* standInPointer = reinterpret_cast<const void*>(&StandInHandler);

    auto first = std::make_unique<Kit::CrashHandler>();
    auto second = std::make_unique<Kit::CrashHandler>();
    EXPECT_NE(HandlerOf(SIGTERM), standInPointer);
    EXPECT_NE(HandlerOf(SIGSEGV), segvBefore);
    first.reset();
    EXPECT_NE(HandlerOf(SIGTERM), standInPointer) << "a crash handler still lives";
    // A handler installed over ours is left alone.
    struct sigaction intOurs {};
    // Takes SIGINT over while second still lives. Its end then restores SIGTERM and SIGSEGV but
    // must not touch SIGINT.
    ASSERT_EQ(sigaction(SIGINT, &standIn, &intOurs), 0);
    second.reset();
    EXPECT_EQ(HandlerOf(SIGTERM), standInPointer);
    EXPECT_EQ(HandlerOf(SIGSEGV), segvBefore);
    EXPECT_EQ(HandlerOf(SIGINT), standInPointer);

    // A new crash handler installs its handlers again.
    {
        Kit::CrashHandler again;
        EXPECT_NE(HandlerOf(SIGTERM), standInPointer);
    }
    EXPECT_EQ(HandlerOf(SIGTERM), standInPointer);

    // Handlers belong to the whole process, so later tests would otherwise run with
    // StandInHandler.
    sigaction(SIGINT, &intBefore, nullptr);
    sigaction(SIGTERM, &termBefore, nullptr);
}
