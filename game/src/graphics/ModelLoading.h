#pragma once

// What the model loader's thread and its building helpers share.

#include "game/graphics/ModelLoader.h"

#include "port/runtime/OsRecords.h"

#include <cstdint>

namespace Game {

// Reads [start, end) of the ROM into the destination. On the model-loader thread the pieces are
// answered on the thread's own reply queue, so a game thread reading the ROM at the same time
// never takes the thread's answers; elsewhere through the shared helpers. 0, or -1.
std::int32_t ModelReadRom(void* destination, std::uint32_t start, std::uint32_t end);
// The reply queue of the calling thread's ROM reads (null: the shared helpers).
void SetModelReadQueue(MessageQueue* queue);
// The host records of a loaded part-list entry, their geometry built; null when none.
ModelListRecord* ModelListFromEntry(Arena* arena, const std::uint8_t* entry);

} // namespace Game
