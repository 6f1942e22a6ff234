#pragma once

#include <csignal>
#include <cstdint>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace KorvaneTest {

// Runs `writer` in a forked child that is killed with SIGKILL after a random delay, `rounds`
// times, calling `check` after each kill with the round number. `writer` never returns normally
// (it loops writing); `check` returns false to stop early. Reusable for any file writer that must
// survive a kill: settings, save devices, save documents.
inline int RunKilledWriters(int rounds, std::uint32_t seed, int maxDelayMicros, const std::function<void()>& writer,
                            const std::function<bool(int)>& check) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, maxDelayMicros);
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            writer();
            ::_exit(0);
        }
        if (child < 0) {
            return round;
        }
        const int micros = delay(random);
        timespec pause{0, static_cast<long>(micros) * 1000};
        ::nanosleep(&pause, nullptr);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!check(round)) {
            return round + 1;
        }
    }
    return rounds;
}

} // namespace KorvaneTest
