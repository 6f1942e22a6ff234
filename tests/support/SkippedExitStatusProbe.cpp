// The cases tests/support/expect-exit-statuses runs, a filter at a time, to check the exit status a
// run of skipped cases gets (SkippedExitStatus.cpp) and that a run which did not reach GoogleTest's
// end, or failed, fails whatever status it ends with (run-to-the-end). Never run by CTest on their
// own: Fails fails.
#include <csignal>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/Unprivileged.h"

#ifndef KORVANE_TEST_SKIPPED_EXIT
#error "KORVANE_TEST_SKIPPED_EXIT names the exit status of a run whose cases were all skipped"
#endif

namespace {

// As a global's constructor that ends the program would, before GoogleTest starts; only when asked.
const bool kEndsBeforeGoogleTest = [] {
    if (std::getenv("KORVANE_PROBE_EXIT_AT_START") != nullptr) {
        std::exit(0);
    }
    return true;
}();

// A global whose destructor ends the process with 0, once a case arms it.
struct ExitsWithZeroWhenDestroyed {
    bool armed = false;
    ~ExitsWithZeroWhenDestroyed() {
        if (armed) {
            ::_exit(0);
        }
    }
} sExitsWithZeroWhenDestroyed;

} // namespace

TEST(Probe, Skips) {
    GTEST_SKIP() << "skipped on purpose";
}

TEST(Probe, Passes) {
    SUCCEED();
}

TEST(Probe, Fails) {
    FAIL() << "failed on purpose";
}

// As a program's path that ends it would, reached from a case without a death test around it.
TEST(Probe, CallsExit) {
    std::exit(0);
}

TEST(Probe, CallsUnderscoreExit) {
    ::_exit(0);
}

TEST(Probe, CallsSkippedExit) {
    std::exit(KORVANE_TEST_SKIPPED_EXIT);
}

TEST(Probe, FailsLater) {
    FAIL() << "failed on purpose, after a case that ended the process";
}

TEST(Probe, DISABLED_Fails) {
    FAIL() << "a disabled case ran";
}

TEST(Probe, IsKilled) {
    std::raise(SIGKILL);
}

// Each ends as its sanitizer does at a report, with the status scripts/test gives it.
TEST(Probe, EndsAsAThreadSanitizerReportDoes) {
    ::_exit(66);
}

TEST(Probe, EndsAsAnAddressSanitizerReportDoes) {
    ::_exit(67);
}

TEST(Probe, EndsAsAnUndefinedBehaviorSanitizerReportDoes) {
    ::_exit(68);
}

// A failed run whose status is set to 0 after GoogleTest's end.
TEST(Probe, FailsThenAnExitHandlerExitsWithZero) {
    std::atexit([] { ::_exit(0); });
    FAIL() << "failed on purpose, before an exit handler ends the process with 0";
}

TEST(Probe, FailsThenAGlobalsDestructorExitsWithZero) {
    sExitsWithZeroWhenDestroyed.armed = true;
    FAIL() << "failed on purpose, before a global's destructor ends the process with 0";
}

// A case that runs a GoogleTest binary, this one, as a plain child process.
TEST(Probe, RunsItselfAsAChild) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl("/proc/self/exe", "probe", "--gtest_filter=Probe.Passes", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// The unprivileged run's body (as root, in a child process) passing, failing, skipping and ending
// its process.
TEST(Probe, PassesAsUnprivilegedUser) {
    KorvaneTest::AsUnprivilegedUser({}, [] { SUCCEED(); });
}

TEST(Probe, FailsAsUnprivilegedUser) {
    KorvaneTest::AsUnprivilegedUser({}, [] { ADD_FAILURE() << "failed on purpose"; });
}

TEST(Probe, SkipsAsUnprivilegedUser) {
    KorvaneTest::AsUnprivilegedUser({}, [] { GTEST_SKIP() << "skipped on purpose"; });
}

TEST(Probe, CallsExitAsUnprivilegedUser) {
    KorvaneTest::AsUnprivilegedUser({}, [] { std::exit(0); });
}
