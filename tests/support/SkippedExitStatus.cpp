// Linked into every test binary: how a run's end reaches CTest and tests/support/run-to-the-end.
// A run whose every case was skipped (a display or GPU the tests need is missing and
// KORVANE_TEST_ALLOW_SKIP is set, or a check that cannot be made as root) exits with the status CTest
// counts as skipped, instead of reporting a pass for cases that never ran. A run with any failure
// keeps GoogleTest's own status, and says so in the runner's file too, since a status can still be
// changed after GoogleTest's end.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include <gtest/gtest.h>

#ifndef KORVANE_TEST_SKIPPED_EXIT
#error "KORVANE_TEST_SKIPPED_EXIT names the exit status of a run whose cases were all skipped"
#endif

namespace {

// The runner's file (TEST_PREMATURE_EXIT_FILE), and the process it belongs to: a child that a case
// forked and that went on into GoogleTest's run (a fault of that case) must not end the parent's.
// A plain array: it is read by an exit handler, after other globals may be gone.
char sRunFile[PATH_MAX] = "";
pid_t sOwner = 0;

bool OwnsRunFile() {
    return sRunFile[0] != '\0' && ::getpid() == sOwner;
}

void MarkRunFile(const char* state) {
    if (!OwnsRunFile()) {
        return;
    }
    if (std::FILE* file = std::fopen(sRunFile, "w"); file != nullptr) {
        std::fputs(state, file);
        std::fclose(file);
    }
}

void RemoveRunFile() {
    if (OwnsRunFile()) {
        std::remove(sRunFile);
    }
}

class RunEnd : public testing::EmptyTestEventListener {
    void OnTestProgramStart(const testing::UnitTest&) override { MarkRunFile("running"); }

    void OnTestProgramEnd(const testing::UnitTest& unit) override {
        if (!unit.Passed()) {
            MarkRunFile("failed");
            return;
        }
        RemoveRunFile();
        if (unit.successful_test_count() == 0 && unit.skipped_test_count() > 0) {
            std::fflush(stdout);
            std::exit(KORVANE_TEST_SKIPPED_EXIT);
        }
    }
};

// A listing of the cases (--gtest_list_tests) calls no listener: its end is the program's own.
void RemoveRunFileAfterListing() {
    if (GTEST_FLAG_GET(list_tests)) {
        RemoveRunFile();
    }
}

const bool kInstalled = [] {
    // Taken out of the environment before any case runs, so that no process a case starts has it.
    // (A path too long to keep stays there, for GoogleTest's own handling of it.)
    if (const char* file = std::getenv("TEST_PREMATURE_EXIT_FILE");
        file != nullptr && *file != '\0' && std::strlen(file) < sizeof(sRunFile)) {
        std::strcpy(sRunFile, file);
        sOwner = ::getpid();
        std::atexit(RemoveRunFileAfterListing);
        ::unsetenv("TEST_PREMATURE_EXIT_FILE");
    }
    testing::UnitTest::GetInstance()->listeners().Append(new RunEnd);
    return true;
}();

} // namespace
