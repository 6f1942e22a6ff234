#pragma once

namespace Port::RuntimeSwitches {

// Each environment switch is read once, on first use, and cached.
bool Trace();       // PORT_TRACE set: the "[os]" lines
bool TraceStacks(); // PORT_TRACE begins with '2': "@stack" lines at every blocking receive
bool TraceOps();    // PORT_TRACE_OPS set: the "[op]" lines
bool TraceTimers(); // PORT_TRACE_TIMERS set: the "[timer]" lines
bool Realtime();    // PORT_REALTIME set: the host's clock and timer threads
double Speed();     // Port_ParseSpeed, once

void ResetForTests();

} // namespace Port::RuntimeSwitches
