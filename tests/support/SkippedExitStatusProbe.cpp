// The cases tests/support/expect-exit-statuses runs, a filter at a time, to check the exit status a
// run of skipped cases gets (SkippedExitStatus.cpp). Never run by CTest on their own: Fails fails.
#include <gtest/gtest.h>

TEST(Probe, Skips) {
    GTEST_SKIP() << "skipped on purpose";
}

TEST(Probe, Passes) {
    SUCCEED();
}

TEST(Probe, Fails) {
    FAIL() << "failed on purpose";
}
