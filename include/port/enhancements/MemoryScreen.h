#pragma once

/* The trainer memory screen of the entry choice screen: the game-side hook that handles its
 * buttons and publishes what the window draws, and the window's textures. */

#include <imgui.h>

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#include <cstdint>
#include <vector>

extern "C" {
/* 1 when the panel took the pad's input this frame (the pad's words are then cleared). */
int32_t Enh_ShowMemoryScreen(int32_t port);
/* Big-endian 5-5-5-1 texels of a width x height picture (each 1..64, within `size` bytes) to RGBA,
 * rows top first; odd rows of an interleaved picture read texel x from x XOR 2. */
bool MemoryScreen_ConvertPicture(const uint8_t* texels, size_t size, int32_t width, int32_t height,
                                 bool interleaved, std::vector<uint8_t>& rgba);
}

namespace Orro {
class GfxRenderingAPI;
}

namespace Port::Enhancements {
/* The GUI texture of a cached picture, made once; null for a negative id, a picture not cached
 * yet or without a renderer. */
ImTextureID MemoryScreen_GetTexture(std::int32_t id);
/* The round's trainers and their text groups, in place of the trainer tables (tests only; a
 * negative count restores the tables). */
void SetMemoryScreenTableForTests(std::int32_t count, const std::uint8_t* textGroups);
void SetMemoryScreenRendererForTests(Orro::GfxRenderingAPI* api);
/* The console time the visit gap is measured on (tests only; null restores port_osGetTime). */
void SetMemoryScreenClockForTests(std::uint64_t (*now)());
void ResetMemoryScreenForTests();
} // namespace Port::Enhancements
#endif
