#pragma once

#include <cstdio>
#include <cstdlib>

namespace KorvaneTest {

// How many random cases a randomised test runs: `perRun` in an ordinary run, that many times
// KORVANE_TEST_DEPTH (a whole number from 1 up) for a deeper one, such as
// `KORVANE_TEST_DEPTH=20 scripts/test -R Kill`. The cases of a deeper run begin with the ordinary
// run's, so a failure seen there is seen again.
inline int CaseCount(int perRun) {
    const char* depth = std::getenv("KORVANE_TEST_DEPTH");
    if (depth == nullptr || *depth == '\0') {
        return perRun;
    }
    char* end = nullptr;
    const long factor = std::strtol(depth, &end, 10);
    if (*end != '\0' || factor < 1 || factor > 1000) {
        std::fprintf(stderr, "KORVANE_TEST_DEPTH=%s is not a whole number from 1 to 1000; running %d cases\n",
                     depth, perRun);
        return perRun;
    }
    return perRun * static_cast<int>(factor);
}

} // namespace KorvaneTest
