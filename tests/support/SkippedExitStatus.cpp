// Linked into every test binary. A run whose every case was skipped (a display or GPU the tests
// need is missing and KORVANE_TEST_ALLOW_SKIP is set, or a check that cannot be made as root)
// exits with the status CTest counts as skipped, instead of reporting a pass for cases that never
// ran. A run with any failure keeps GoogleTest's own status.
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#ifndef KORVANE_TEST_SKIPPED_EXIT
#error "KORVANE_TEST_SKIPPED_EXIT names the exit status of a run whose cases were all skipped"
#endif

namespace {

class SkippedExitStatus : public testing::EmptyTestEventListener {
    void OnTestProgramEnd(const testing::UnitTest& unit) override {
        if (unit.Passed() && unit.successful_test_count() == 0 && unit.skipped_test_count() > 0) {
            std::fflush(stdout);
            // This is GoogleTest's end, but exit leaves before GoogleTest removes the file that says
            // the run is still going (tests/support/run-to-the-end), so it goes here.
            if (const char* running = std::getenv("TEST_PREMATURE_EXIT_FILE"); running != nullptr && *running != '\0') {
                std::remove(running);
            }
            std::exit(KORVANE_TEST_SKIPPED_EXIT);
        }
    }
};

const bool kInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new SkippedExitStatus);
    return true;
}();

}  // namespace
