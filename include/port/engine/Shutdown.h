#pragma once

// The end of a run. The process ends with _exit, without destructors, so whatever must outlive the
// run is kept by these steps: every orderly end (Port::EndProgram, the Vulkan fallback) goes
// through the one list, in its order.

namespace Port {

// The steps, in order: settings and window; the input recording's end line; the last write-back of
// the cartridges' battery saves the disk refused during the run; the renderer's own shutdown (the
// Vulkan pipeline cache is saved there); last the logger, which writes every queued line. A step that throws is reported on standard error and the rest still run. With
// `displayGone` the steps that talk to the window system are left out.
void RunShutdownSteps(bool displayGone = false);

} // namespace Port
