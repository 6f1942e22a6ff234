#pragma once

#include <cstdint>

// The number of allocations through operator new the process has made so far.
std::int64_t AllocationCount();
