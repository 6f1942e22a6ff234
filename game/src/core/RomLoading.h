#pragma once

// The loader's entry for the game's own modules that need to know how much data a load produced.

#include "game/core/Pools.h"

#include <cstdint>

namespace Game {

// length: the file's length for a raw file, the size in memory for a compressed one, the bytes
// written for a picture. data is null when nothing was loaded.
struct LoadedFile {
    std::uint8_t* data = nullptr;
    std::uint64_t length = 0;
};

// Into the arena when one is given (temporaries on heap side 1), else a block on the side.
LoadedFile LoadRomFile(Arena* arena, std::uint32_t romStart, std::uint32_t romEnd, std::int32_t side);

} // namespace Game
