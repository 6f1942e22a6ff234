#pragma once

// What the game select's flow and its objects share: the screen being updated (its objects'
// callbacks read it) and the model loading of its previews.

#include "game/fragments/minigame_front_end/MgGameSelect.h"

namespace MgGameSelectDetail {

MgGameSelect* Current();
void SetCurrent(MgGameSelect* select);
const MgPreviewLoading& Loading();
// Game g's preview p, or null for none (g outside 0..11 too).
const MgPreviewDescriptor* Descriptor(std::int32_t g, std::int32_t p);
// The hand, or null before it was spawned.
MgObj* Hand(const MgGameSelect& select);

} // namespace MgGameSelectDetail
