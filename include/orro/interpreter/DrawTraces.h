#pragma once

#include "orro/interpreter/CombinerRecord.h"
#include "orro/interpreter/GeometryState.h"

namespace Orro {

class Interpreter;

// The per-draw diagnostic lines of triangle assembly ("[seq] FLOOR", "[draw]", "[tex1]" while the
// frame's draw log is on; "[tile1] FLOOR" with PORT_TILE1LOG). Cheap when every switch is off.
void TraceTriangleDraw(Interpreter& interpreter, const TransformedVertex* const (&v)[3],
                       const CombinerRecord& record);

// Forgets the per-frame sets and the line budget (tests only).
void ResetDrawTracesForTests();

} // namespace Orro
