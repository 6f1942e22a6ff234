#pragma once

// The main loop's per-turn work and the frame-loop services the start-up calls.

extern "C" {
// One main-loop turn's window, GUI and pad work; false once the program must end.
bool Port_MainLoopStep(void);
// Turns the aspect and resolution settings into the GUI's view variables and the renderer's scale.
void Port_ApplyAspectSettings(void);
}
