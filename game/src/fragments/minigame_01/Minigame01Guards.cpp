// The port's guards over mini-game 1's records: a player's pointer-holding parts found from any
// address inside the player array, and the host field of a scene object named by an offset of the
// console's model-node layout. Anything else is a fault of the game's code and ends the program.

#include "game/fragments/minigame_01/Minigame01.h"

#include "Minigame01Internal.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Translates console-style addressing into host memory. Port_F47P turns an address into an index
// into the parallel gF47P array, while Port_F47NodeField turns a console offset into a pointer to
// the matching SceneObject member. The Mg01 setters go through that second lookup for every write,
// so the layout mapping lives in one switch. The lookup returns an untyped pointer, so each caller
// must cast to the type of the field its offset selects.
static_assert(sizeof(Mg01Player) == MG01_PLAYER_BYTES, "a player keeps its console size");
static_assert(offsetof(Mg01Game, players) == 0, "the players come first");

namespace {

std::uint8_t* NodeByte(SceneObject* node, std::size_t offset) {
    return reinterpret_cast<std::uint8_t*>(node) + offset;
}

} // namespace

extern "C" {

// Any address within a record gives that record's entry: one 8 bytes into the third player divides
// down to index 2. The address just past the array is already rejected. The division relies on the
// record size asserted above.
F47P* Port_F47P(const void* address) {
    const auto base = reinterpret_cast<std::uintptr_t>(gMg01.players);
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    if (a < base || a - base >= sizeof gMg01.players) {
        std::fprintf(stderr, "[fragment47] F47P of %p outside the player array (base %p)\n", address,
                     static_cast<const void*>(gMg01.players));
        std::abort();
    }
    return &gF47P[(a - base) / MG01_PLAYER_BYTES];
}

void* Port_F47NodeField(SceneObject* node, uint32_t offset) {
    constexpr std::size_t kColour = offsetof(SceneObject, primColor);
    switch (offset) {
    case 0:
    case 1:
    case 2:
    case 3:
        return NodeByte(node, offset);
    case 20:
        return &node->node.callbackArg;
    case 24:
        return &node->id;
    case 26:
        return &node->species;
    case 28:
        return &node->renderEffect;
    case 29:
        return &node->alpha;
    case 30:
    case 32:
    case 34:
        // Console components are 2 bytes apart, so offset 32 gives index 1, the y member. This
        // needs x, y and z to lie contiguously in the host structure.
        return &(&node->rotation.x)[(offset - 30) / 2];
    case 36:
    case 40:
    case 44:
        return &(&node->position.x)[(offset - 36) / 4];
    case 48:
    case 52:
    case 56:
        return &(&node->scale.x)[(offset - 48) / 4];
    case 60:
        return &node->tint;
    case 160:
    case 161:
    case 162:
    // Offset 160 maps to byte 3 of primColor and 163 to byte 0.
    case 163:
        // The colour word's bytes run the other way on the host.
        return NodeByte(node, kColour + 163 - offset);
    case 166:
    case 167:
        // These two keep their console distance from the colour word, 6 and 7 bytes, with no
        // reversal.
        return NodeByte(node, kColour + 6 + (offset - 166));
    default:
        // Only whole matrix elements resolve: 100 gives element 1, while 98 falls through to the
        // abort.
        if (offset >= 96 && offset < 160 && offset % 4 == 0) {
            return &node->matrix.m[0][0] + (offset - 96) / 4;
        }
        std::fprintf(stderr, "[fragment47] model node offset 0x%X has no host field\n", static_cast<unsigned>(offset));
        std::abort();
    }
}

} // extern "C"

namespace Mg01 {

// Changes bit 0 alone, keeping the other flags in that byte.
void SetNodeShown(SceneObject* node, bool shown) {
    auto* flags = static_cast<std::uint8_t*>(Port_F47NodeField(node, kNodeFlags));
    *flags = static_cast<std::uint8_t>(shown ? *flags | 1u : *flags & ~1u);
}

void SetNodeAlpha(SceneObject* node, std::uint8_t alpha) {
    *static_cast<std::uint8_t*>(Port_F47NodeField(node, kNodeAlpha)) = alpha;
}

void SetNodePosition(SceneObject* node, float x, float y, float z) {
    const float v[3] = {x, y, z};
    for (std::uint32_t i = 0; i < 3; ++i) {
        *static_cast<float*>(Port_F47NodeField(node, kNodePosition + 4 * i)) = v[i];
    }
}

void SetNodeScale(SceneObject* node, float x, float y, float z) {
    const float v[3] = {x, y, z};
    for (std::uint32_t i = 0; i < 3; ++i) {
        *static_cast<float*>(Port_F47NodeField(node, kNodeScale + 4 * i)) = v[i];
    }
}

// Elements go row by row: i = 6 writes m[1][2] at offset 120.
void SetNodeMatrix(SceneObject* node, const FloatMatrix m) {
    for (std::uint32_t i = 0; i < 16; ++i) {
        *static_cast<float*>(Port_F47NodeField(node, kNodeMatrix + 4 * i)) = m[i / 4][i % 4];
    }
}

// Goes byte by byte so that the lookup handles the reversed order: r, at offset 160, lands in the
// word's last host byte.
void SetNodeTint(SceneObject* node, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const std::uint8_t v[4] = {r, g, b, a};
    for (std::uint32_t i = 0; i < 4; ++i) {
        *static_cast<std::uint8_t*>(Port_F47NodeField(node, kNodeTint + i)) = v[i];
    }
}

void SetNodeUsesMatrix(SceneObject* node) {
    *static_cast<std::uint8_t*>(Port_F47NodeField(node, kNodeObjectFlags)) |= OBJ_FLAG_USE_MATRIX;
}

} // namespace Mg01
