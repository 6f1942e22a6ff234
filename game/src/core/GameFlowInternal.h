#pragma once

// The state loop's own handlers, shared by the files of the main thread.

namespace Game {

// State 17: the intro overlays, then the title (and the boot scene's shortcut).
void RunIntro();
// State 1: while the state stays 1, the title overlay and what its command asks for.
void RunTitleLoop();
// State 11: the debug select screen when it is offered, else the options.
void RunDebugSelectOrOptions();
void ResetTitleForTests();

} // namespace Game
