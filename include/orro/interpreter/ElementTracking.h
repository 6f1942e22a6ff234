#pragma once

#include "orro/interpreter/ElementTables.h"

// The frame interpolation's side of the 2D element tables: the switch that turns it off and the
// reset of the replay snapshot.

namespace Orro {

// PORT_INTERP_2D: false when it is set to a value whose integer is 0 (read once).
bool ElementInterpolationEnabled();

// The element tables, the replay mark and the replay snapshot back to their start (tests).
void ResetElementTrackingForTests();

} // namespace Orro
