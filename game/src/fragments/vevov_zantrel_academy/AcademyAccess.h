#pragma once

// What the academy overlay's files share: its data in the overlay's image, and the resets of a
// visit's state.

#include "../academy_shared_library/AcademyLibAccess.h"

#include <cstdint>

namespace AcademyDetail {

// Host bytes at the console address of the overlay's data, or null while nothing is lifted there;
// the library reads its own data the same way.
using AcademyLibDetail::LiftedData;
// A call of one of the overlay's display lists; nothing while it is not lifted.
inline void CallOverlayList(std::uint32_t address) {
    AcademyLibDetail::CallLibraryList(address);
}

// The species grids' loaders and the type lists as the overlay's data starts them.
void ResetSpecies();

} // namespace AcademyDetail
