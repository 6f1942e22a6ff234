// The area map's markers: a picture of the species on every lit place, turned to face the
// camera, pulsing in the overview and coloured by how the species is met there.

#include "game/fragments/zantdex_area_map/AreaMapScreen.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/graphics/Images.h"
#include "game/graphics/MeshEffects.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/Lifting.h"

#include <cstdint>

namespace {

constexpr std::uint64_t kPrimColour = 0xFA000000u;
constexpr std::int32_t kPictureWidth = 40, kPictureHalfHeight = 20;
// 40 * 20 * 2 = 1600 bytes, which is also the offset of the second half in the picture buffer.
constexpr std::uint32_t kPictureHalfBytes = kPictureWidth * kPictureHalfHeight * 2;

static_assert(sizeof(FixedMatrix) == 64, "a marker's matrix");

void LoadPictureHalf(const void* picture, std::int32_t half) {
    if (picture == nullptr) return;
    Gfx_LoadTexture(static_cast<const std::uint8_t*>(picture) + half * kPictureHalfBytes, TEX_FMT_RGBA, TEX_SIZ_16BIT,
                    kPictureWidth, kPictureHalfHeight, 0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
}

// One piece of the marker model: its texture, then its list.
void DrawPiece(std::int32_t piece) {
    // Pieces 0 and 1 take the upper-numbered and lower-numbered rows from the species picture in
    // turn, using the piece number as the half; the other two use fixed images of group 42.
    switch (piece) {
    case 0:
    case 1: LoadPictureHalf(gAreaMapScreen.picture, piece); break;
    case 2: Image_LoadTexture(Image_Get(42, 19)); break;
    default: Image_LoadTexture(Image_Get(42, 20)); break;
    }
    const std::uint32_t address = gAreaMapSceneData.markerLists[piece];
    if (address == 0) return;
    if (const void* list = Port_LiftPointer(address)) Gfx_CallList(static_cast<const DisplayCommand*>(list));
}

// Writes the matrix into the caller's slot, which must stay valid until the display list has been
// drawn, because the list refers to it by address.
void DrawMarker(const AreaMarker& m, FixedMatrix* fixed, const Mtxf& facing, bool selected) {
    const float s = AreaMap_MarkerScale(selected ? 1 : 0, gAreaMapView.zoomed, gAreaMapView.frameCounter);
    // Turned to face the camera and scaled about its place.
    Mtxf placed{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) placed.m[i][j] = facing.m[i][j] * s;
    }
    // The map's b runs against the scene's z and c is the height, the same mapping as PlaceOf uses
    // for the camera's aim. A change to one would make the camera miss the marker.
    placed.m[3][0] = m.a;
    placed.m[3][1] = m.c;
    placed.m[3][2] = -static_cast<float>(m.b);
    placed.m[3][3] = 1.0f;
    Mtxf_ToFixedMatrix(fixed, &placed);
    Game::PutMatrix(Game::kLoadModelview, fixed);
    // The colours come with alpha 0, so the alpha can simply be or-ed in: 230 for the selected
    // place, 160 for the rest.
    Game::Put(kPrimColour, AreaMap_MarkerColour(m.flags) | (selected ? 230u : 160u));
    for (std::int32_t piece = 0; piece < 4; ++piece) DrawPiece(piece);
}

} // namespace

extern "C" {

// Looks at the low 8 bits only. 0x08 or 0x18 alone gives the first colour, 0x09 mixes both groups
// and gives the second, and 0x01 gives the third.
uint32_t AreaMap_MarkerColour(uint32_t flags) {
    // Exactly 8 is one case of bits 3-4 alone.
    const bool middle = (flags & 0x18u) != 0;
    const bool others = (flags & 0xE7u) != 0;
    if (middle && !others) return Game::Rgba(0, 128, 255, 0);
    if (middle) return Game::Rgba(200, 50, 200, 0);
    return Game::Rgba(255, 100, 100, 0);
}

// Steady when zoomed. In the overview the angle grows by 2000 per frame and wraps at 65536, about
// 33 frames a pulse; the selected marker runs between 4 and 6, the others between 2.5 and 3.5.
float AreaMap_MarkerScale(int32_t selected, int32_t zoomed, int16_t frameCounter) {
    if (zoomed != 0) return selected != 0 ? 5.0f : 3.0f;
    const auto theta = static_cast<std::uint16_t>(frameCounter * 2000);
    return selected != 0 ? 5.0f + Math_CosS(theta) : 3.0f + 0.5f * Math_SinS(theta);
}

void AreaMap_DrawMarkers(void) {
    auto* matrices = static_cast<FixedMatrix*>(Gfx_AllocDynamic(AREA_MAP_MARKERS * sizeof(FixedMatrix)));
    SceneCamera* camera = AreaMap_Camera();
    if (matrices == nullptr || camera == nullptr) return;
    Mtxf_LookAt(&camera->view, &camera->eye, &camera->target, 0);
    Mtxf facing{};
    Mtxf_InvertRotation(&facing, &camera->view);
    // The list ends at the first area below 1. As a drawn area is at least 1, a selectedArea of 0
    // highlights nothing.
    for (std::int32_t n = 0; n < AREA_MAP_MARKERS && gAreaMap.markers[n].area >= 1; ++n) {
        const AreaMarker& m = gAreaMap.markers[n];
        // A place without flags is not lit and is not drawn; its matrix slot just stays unused.
        if (m.flags == 0) continue;
        DrawMarker(m, &matrices[n], facing, m.area == gAreaMap.selectedArea);
    }
}

} // extern "C"
