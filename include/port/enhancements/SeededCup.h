#pragma once

// The seeded Trial Cup's hooks are declared with the other enhancement hooks; this is its state's
// reset for tests.

#include "port/enhancements/Enhancements.h"

namespace Port::Enhancements {
// Every seed forgotten, no division active (tests only).
void ResetSeededCupForTests();
} // namespace Port::Enhancements
