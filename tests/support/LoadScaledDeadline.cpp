/*
 * Stretches a time limit by how overloaded the machine is. The clock starts in the constructor,
 * and Passed() compares the elapsed time with the base first, then with the scaled allowance,
 * which can grow but not shrink.
 */
#include "support/LoadScaledDeadline.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace KorvaneTest {

std::chrono::milliseconds ScaledByLoad(std::chrono::milliseconds base) {
    double load = 0.0;
    const double processors = std::max(1u, std::thread::hardware_concurrency());
    // A load of 24 on 8 processors turns 100 ms into 300 ms; a load below the processor count, or
    // a failed reading, leaves the base as it is.
    const double factor = ::getloadavg(&load, 1) == 1 ? std::max(1.0, load / processors) : 1.0;
    return std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(static_cast<double>(base.count()) * factor));
}

LoadScaledDeadline::LoadScaledDeadline(std::chrono::milliseconds base)
    : mBase(base), mAllowed(ScaledByLoad(base)), mStart(std::chrono::steady_clock::now()), mLoadRead(mStart) {}

bool LoadScaledDeadline::Passed() {
    const auto now = std::chrono::steady_clock::now();
    if (now - mStart <= mBase) {
        return false;
    }
    // The load changes slowly: once a second is enough, and the longest allowance seen counts.
    if (now - mLoadRead >= std::chrono::seconds(1)) {
        mLoadRead = now;
        mAllowed = std::max(mAllowed, ScaledByLoad(mBase));
    }
    return now - mStart > mAllowed;
}

} // namespace KorvaneTest
