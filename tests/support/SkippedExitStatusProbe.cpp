// The cases tests/support/expect-exit-statuses runs, a filter at a time, to check the exit status a
// run of skipped cases gets (SkippedExitStatus.cpp) and that a case ending the process fails the run
// (run-to-the-end). Never run by CTest on their own: Fails fails.
#include <cstdlib>

#include <unistd.h>

#include <gtest/gtest.h>

#ifndef KORVANE_TEST_SKIPPED_EXIT
#error "KORVANE_TEST_SKIPPED_EXIT names the exit status of a run whose cases were all skipped"
#endif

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
