#pragma once

// What the library's files share: its data in the overlay's image, and their resets for tests.

#include <cstdint>

namespace AcademyLibDetail {

// Host bytes at the console address of the library's data, or null while nothing is lifted there.
const void* LiftedData(std::uint32_t address);

void ResetBackground();
void ResetProgress();
void ResetNodeFx();

} // namespace AcademyLibDetail
