#pragma once

// When the X server goes away, the X library ends its client with exit(), whose destructors then
// run under the program's threads and crash. This installs the program's own handler for the
// lost connection instead: a clear line on standard error and in the log, the steps of an orderly
// end that need no display, and status 1. A process forked to show a message box just ends.
// Nothing happens where the X library is not installed; safe to call again.

namespace Port {

void WatchForDisplayLoss();

} // namespace Port
