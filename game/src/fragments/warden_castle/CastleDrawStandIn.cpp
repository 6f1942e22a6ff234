// Stand-in for the castle's drawing until it is built: of the frame only the announcement is
// drawn, the blot while it runs and the window over the covered map.

#include "game/fragments/warden_castle/Castle.h"

extern "C" {

void Castle_DrawArea(void) {
    if (Castle_IsEventIdle() == 0) {
        Blot_DrawFrame();
    }
    if (Blot_IsCovered() != 0) {
        Castle_DrawEventWindow();
    }
}

} // extern "C"
