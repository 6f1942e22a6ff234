// Scene draw routines of the lighting: the light group that starts each lit subtree, fog, up to
// seven lights, the ambient entry with the upload of the table, and the restore after a subtree
// that added lights.

#include "game/graphics/SceneDraw.h"

#include "DisplayWords.h"
#include "game/graphics/Animation.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/graphics/MatrixStack.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using namespace Game;

// Eight bytes of ambient entry, then seven lights of 16 bytes each: 8 + 7 * 16 = 120. A higher
// kMaxLights needs a larger table.
constexpr std::uint32_t kLightTableBytes = 120;
constexpr int kMaxLights = 7;
constexpr std::uint64_t kFogWord = 0xDB080000u;
constexpr std::uint64_t kLightCountWord = 0xDB020000u;
constexpr std::uint64_t kLightSlot = 0xDC08000Au;
constexpr std::uint64_t kFogColor = 0xF8000000u;
// The low 24 bits are a mask of the mode bits to keep. All ones keep everything, so this word only
// adds the bits in its second half.
constexpr std::uint64_t kSetGeometry = kGeometryMode | 0xFFFFFFu;

// Light slot n + 2 of the move-memory command (slots 0 and 1 hold the look-at record).
std::uint64_t LightSlot(int n) {
    // A slot is three units of eight bytes, so light 0 gives 6 and the ambient entry after seven
    // lights gives 3 * 7 + 6 = 27.
    return kLightSlot | static_cast<std::uint64_t>(3 * n + 6) << 8;
}

std::uint8_t* LightEntry(const SceneLightGroup* g, int n) {
    return g->lightTable + 8 + 16 * n;
}

// The light count word, the lights from the first one given, and the ambient entry after them.
void UploadFrom(const SceneLightGroup* g, int first) {
    // The commands carry addresses into the table, not colours. The ambient entry is sent on each
    // call because its slot follows the last light and so moves with the count.
    Put(kLightCountWord, 24u * g->lightCount);
    for (int i = first; i < g->lightCount; ++i) {
        Put(LightSlot(i), PointerWord(LightEntry(g, i)));
    }
    Put(LightSlot(g->lightCount), PointerWord(g->lightTable));
}

} // namespace

extern "C" {

void SceneDraw_LightGroup(SceneNode* node) {
    auto* g = reinterpret_cast<SceneLightGroup*>(node);
    if (node->firstChild != nullptr) {
        g->fogFlag = 0;
        g->fogColor = 0xFFFFFFFFu;
        g->lightCount = 0;
        g->firstUpload = 0;
        g->pointLightCount = 0;
        // Without a table, or when the matrix stack gives no base, the whole subtree is left out.
        // The clock stamp below is written either way.
        g->lightTable = static_cast<std::uint8_t*>(Gfx_AllocDynamic(kLightTableBytes));
        if (g->lightTable != nullptr) {
            // Only the ambient colour is cleared, because a white ambient node reads it back
            // before anything else may have set it.
            std::memset(g->lightTable, 0, 3);
            // The mask drops the bits that the fog and ambient nodes add (0x10000, 0x20000,
            // 0x400000), so a group does not inherit them from the one before.
            Put(kGeometryMode | 0x80F9FAu, 0);
            Put(kSetGeometry, 0x200404u);
            Put(kTextureOff, 0xFFFFFFFFu);
            Put(kCycleType, 0x100000u);
            Anim_ResetStack();
            TexAnim_ResetStack();
            if (FixedMatrix* base = MatrixStack_Reset(nullptr)) {
                ScaleStack_Reset();
                PutMatrix(kLoadModelview, base);
                gSceneDraw.lightGroup = g;
                SceneDraw_DrawChildren(node);
                gSceneDraw.lightGroup = nullptr;
            }
        }
    }
    g->clockStamp = gEffectClock;
}

// An empty range (far = near) would divide by zero: such a fog changes nothing.
void SceneDraw_Fog(SceneNode* node) {
    SceneLightGroup* g = gSceneDraw.lightGroup;
    const auto* fog = reinterpret_cast<const SceneFog*>(node);
    const std::int32_t span = fog->farZ - fog->nearZ;
    if (g == nullptr || span == 0) {
        return;
    }
    g->fogFlag = 1;
    g->fogColor = fog->color;
    const std::int32_t multiplier = 128000 / span;
    // With near 900 and far 1000 the multiplier is 1280 and the offset (128000 - 230400) / 100 =
    // -1024. The mask on the offset keeps its sign bits out of the multiplier's half of the word.
    const std::int32_t offset = (128000 - 256 * fog->nearZ) / span;
    Put(kFogWord,
        static_cast<std::uint32_t>(multiplier) << 16 | (static_cast<std::uint32_t>(offset) & 0xFFFF));
    Put(kSetGeometry, 0x10000u);
    Put(kFogColor, fog->color);
}

void SceneDraw_Light(SceneNode* node) {
    SceneLightGroup* g = gSceneDraw.lightGroup;
    if (g == nullptr || g->lightCount >= kMaxLights) {
        return;
    }
    const auto* light = reinterpret_cast<const SceneLight*>(node);
    std::uint8_t* e = LightEntry(g, g->lightCount);
    const auto r = static_cast<std::uint8_t>(light->color >> 24);
    const auto gr = static_cast<std::uint8_t>(light->color >> 16);
    const auto b = static_cast<std::uint8_t>(light->color >> 8);
    const auto a = static_cast<std::uint8_t>(light->color);
    e[0] = e[4] = r;
    e[1] = e[5] = gr;
    e[2] = e[6] = b;
    if (light->point != 0) {
        e[3] = light->constant;
        e[7] = light->linear;
        std::memcpy(e + 8, &light->position, 6);
        e[14] = light->quadratic;
        ++g->pointLightCount;
    } else {
        // A directional light keeps its direction as signed bytes of length 120, which fits the
        // range of -128 to 127. Pitch 0 and yaw 0 give (0, 0, 120).
        e[3] = e[7] = a;
        const float cp = Math_CosS(light->pitch);
        e[8] = static_cast<std::uint8_t>(static_cast<std::int32_t>(120.0f * cp * Math_SinS(light->yaw)));
        e[9] = static_cast<std::uint8_t>(static_cast<std::int32_t>(120.0f * Math_SinS(light->pitch)));
        e[10] = static_cast<std::uint8_t>(static_cast<std::int32_t>(120.0f * cp * Math_CosS(light->yaw)));
    }
    ++g->lightCount;
    // Lights are only collected until one has this bit. If the ambient node came after two lights
    // and two more follow with the bit on the last, lights 2 and 3 are sent and the ambient entry
    // moves to index 4.
    if ((node->byteA & 1) != 0) {
        UploadFrom(g, g->firstUpload);
    }
}

void SceneDraw_Ambient(SceneNode* node) {
    SceneLightGroup* g = gSceneDraw.lightGroup;
    if (g == nullptr) {
        return;
    }
    const auto* ambient = reinterpret_cast<const SceneAmbient*>(node);
    std::uint8_t* t = g->lightTable;
    // White means "keep the colour in force": after (40, 50, 60), a white node leaves 40, 50, 60.
    // The first white node of a group keeps the cleared black.
    if (ambient->r == 255 && ambient->g == 255 && ambient->b == 255) {
        std::memcpy(t + 4, t, 3);
    } else {
        t[0] = t[4] = ambient->r;
        t[1] = t[5] = ambient->g;
        t[2] = t[6] = ambient->b;
    }
    // The count here is the base that the restore returns to and from which later lights are
    // uploaded.
    g->firstUpload = g->lightCount;
    Put(kSetGeometry, 0x20000u);
    if (g->pointLightCount > 0) {
        Put(kSetGeometry, 0x400000u);
    }
    UploadFrom(g, 0);
}

void SceneDraw_LightRestore(SceneNode* /*node*/) {
    SceneLightGroup* g = gSceneDraw.lightGroup;
    if (g == nullptr || g->firstUpload == g->lightCount) {
        return;
    }
    g->lightCount = g->firstUpload;
    // Everything is sent again, since a light added after the base took the slot where the ambient
    // entry has to be.
    UploadFrom(g, 0);
}

} // extern "C"
