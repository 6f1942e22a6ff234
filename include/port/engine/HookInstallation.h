#pragma once

// The application hands the host runtime and the game's code what they call of it: the frame
// runner's drawing and interpolation, the runtime's application hooks and the game's table of
// application services. The engine start-up calls it first; calling it again changes nothing.

namespace Port {

void InstallApplicationHooks();

} // namespace Port
