#pragma once

// What the academy overlay's files share: its data in the overlay's image, and the resets of a
// visit's state.

#include <cstdint>

namespace AcademyDetail {

// Host bytes at the console address of the overlay's data, or null while nothing is lifted there.
const void* LiftedData(std::uint32_t address);
// A call of one of the overlay's display lists; nothing while it is not lifted.
void CallOverlayList(std::uint32_t address);

// The species grids' loaders and the type lists as the overlay's data starts them.
void ResetSpecies();

} // namespace AcademyDetail
