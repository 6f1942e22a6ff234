// Render layers and materials:
//   1. resident tables and the state of one layered drawing
//   2. command helpers: syncs, the render-mode word, branches between segments
//   3. opening, switching layers, closing
//   4. filing a list: the material applied against the layer's cache
//   5. the layer's whole state, and the combiner words

#include "game/graphics/RenderLayers.h"

#include "DisplayWords.h"
#include "game/core/DisplayBuffers.h"
#include "game/graphics/SceneGraph.h"
#include "game/core/Segments.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Lets callers file display lists in any order and still have them drawn layer by layer. All
// commands go into one buffer; each stay in a layer is a segment that ends in a placeholder, later
// rewritten as a branch to that layer's next segment or to the next used layer. Callers open with
// Render_BeginLayers, set a material, apply it to a layer, file lists and close with
// Render_EndLayers, which joins the chains. Each layer remembers the state it last sent, so only
// differences are emitted, and every command that changes that state has to keep the memory in
// step.
uint32_t gRenderModeTable[RENDER_MODE_SETS][RENDER_MODES_PER_SET];
uint8_t gCombinePresets[COMBINE_PRESET_COUNT][16];
uint16_t gTextureWidthGranularity[10];

namespace {

using namespace Game;

constexpr std::uint64_t kFogColor = 0xF8000000u;
constexpr std::uint64_t kPrimColor = 0xFA000000u;
constexpr std::uint64_t kPaletteOff = 0xE3001001u; // other-mode H, shift 14 width 2
constexpr std::uint32_t kBlendFog = 0xC8000000u;
constexpr std::uint32_t kBlendPass = 0x0C080000u;
constexpr std::uint32_t kBlendTint = 0xC4000000u;
constexpr std::uint32_t kSpecialMode = 0x107A58u;
constexpr std::uint32_t kNoLightGroupFog = 0xFFFFFFFFu;

struct LayeredDrawing {
    RenderLayer layers[RENDER_LAYER_COUNT]{};
    RenderMaterial material{};
    std::int32_t open = 0;
    std::int32_t set = 0;
    std::int32_t flags = 0;
    std::int32_t current = 0;
    std::int32_t syncEmitted = 0;
};

LayeredDrawing sDrawing;

// References from here go stale in meaning once SwitchTo changes the current layer, so callers
// fetch the layer after switching.
RenderLayer& Current() {
    return sDrawing.layers[sDrawing.current];
}

bool UsesNoTexture(std::uint8_t preset) {
    return preset == 0 || preset == 5 || preset == 10;
}

// A pipe sync unless one was emitted since the material was applied.
void Sync() {
    if (sDrawing.syncEmitted == 0) {
        Put(kPipeSync, 0);
        sDrawing.syncEmitted = 1;
    }
}

// For places where a sync is wanted whatever the mark says, such as a layer's first use.
void ForceSync() {
    Put(kPipeSync, 0);
    sDrawing.syncEmitted = 1;
}

std::int32_t LightGroupFogFlag() {
    return gSceneDraw.lightGroup != nullptr ? gSceneDraw.lightGroup->fogFlag : 0;
}

std::uint32_t LightGroupFogColor() {
    return gSceneDraw.lightGroup != nullptr ? gSceneDraw.lightGroup->fogColor : kNoLightGroupFog;
}

// The table has 11 words a set for 12 layers: layer 11 reads the next set's first word, as the
// game does, except in the last set, where that would pass the table's end and its own last word
// is taken instead. Sets beyond the game's six read the last set.
std::uint32_t TableWord(std::int32_t set, std::uint8_t index) {
    constexpr int kWords = RENDER_MODE_SETS * RENDER_MODES_PER_SET;
    // A negative set reads set 0. In the last set, index 11 gives 5 * 11 + 11 = 66, which is cut
    // to 65, the table's last word.
    const int s = std::clamp(set, 0, RENDER_MODE_SETS - 1);
    const int flat =
        std::min(s * RENDER_MODES_PER_SET + std::min<int>(index, RENDER_MODES_PER_SET), kWords - 1);
    return gRenderModeTable[flat / RENDER_MODES_PER_SET][flat % RENDER_MODES_PER_SET];
}

void EmitRenderMode(const RenderLayer& layer, bool tinted) {
    const std::uint8_t index = layer.renderModeIndex;
    std::uint32_t word = TableWord(sDrawing.set, index);
    // A tint ignores both the special mode and the light group's fog, because its own blend bits
    // take their place.
    if (tinted) {
        Put(kRenderMode, word | kBlendTint);
        return;
    }
    // The special word replaces the table's word only in set 1 and for indices 6 and 8, two of the
    // layers that translucent materials are moved to.
    if ((sDrawing.flags & RENDER_FLAG_SPECIAL_MODE) != 0 && sDrawing.set == 1 && (index == 6 || index == 8)) {
        word = kSpecialMode;
    }
    Put(kRenderMode, word | (LightGroupFogFlag() != 0 ? kBlendFog : kBlendPass));
}

// The layer goes back to the light group's fog after a tint or on its first use.
void RestoreFog(RenderLayer& layer) {
    // A low byte of 0 marks the layer as untinted; Render_ApplyMaterial tests that byte to decide
    // whether there is a tint to undo.
    layer.fogCache = 0;
    Put(kFogColor, LightGroupFogColor());
    EmitRenderMode(layer, false);
}

// A branch to the target, or an end where there is nothing to branch to.
void WriteBranch(DisplayCommand* command, const void* target) {
    if (DisplayCommand* list = Port_ResolveDisplayList(Game::PointerWord(target))) {
        *command = DisplayCommand{kBranchList, Game::PointerWord(list)};
    } else {
        *command = DisplayCommand{kEndList, 0};
    }
}

void PutCall(std::uint64_t list) {
    if (DisplayCommand* resolved = Port_ResolveDisplayList(list)) {
        Put(kCallList, Game::PointerWord(resolved));
    }
}

// Ends the current layer's segment with a placeholder and continues in layer n, joining its last
// segment to the new one.
void SwitchTo(std::int32_t n) {
    if (n == sDrawing.current) {
        // Staying in the same layer must not end its segment, so consecutive materials for one
        // layer run on without a branch.
        return;
    }
    // A full list leaves no placeholder: the layer then has no tail to join.
    DisplayCommand* tail = Gfx_TakeSlot(&gDlCursor);
    // Stored even when null, so an old tail that has already been turned into a branch is not
    // rewritten later.
    Current().chainTail = tail;
    if (tail != nullptr) {
        // The slot ends the list for now. It is overwritten when the layer is entered again or
        // when Render_EndLayers joins the layers.
        WriteBranch(tail, nullptr);
    }
    sDrawing.current = n;
    RenderLayer& layer = Current();
    if (layer.chainStart == nullptr) {
        layer.chainStart = gDlCursor;
    } else if (layer.chainTail != nullptr) {
        // Going from layer 0 to 3 and back to 0 turns the first placeholder of layer 0 into a
        // branch to the cursor, so its two segments run as one.
        WriteBranch(layer.chainTail, gDlCursor);
    }
}

// The image command's size and line-width bits.
std::uint32_t ImageSizeBits(const RenderTextureEntry& entry) {
    const int size = entry.pixelSize & 3;
    const int width = entry.width;
    const int g = gTextureWidthGranularity[size];
    // The granularity is a divisor, so 0 is handled apart: only a width of 0 then counts as whole.
    const bool whole = g == 0 ? width == 0 : width % g == 0;
    if (size == 0) {
        // A 4-bit image is described as 8-bit with half the width: 64 pixels that do not fit the
        // granularity give the width field 64 / 2 - 1 = 31.
        return whole ? 2u << 19 : 1u << 19 | (static_cast<std::uint32_t>(width / 2 - 1) & 0xFFF);
    }
    if (whole) {
        // Whole widths leave the width field at 0 and name the 16-bit size, except that 32-bit
        // images keep theirs.
        return static_cast<std::uint32_t>(size == 3 ? 3 : 2) << 19;
    }
    return static_cast<std::uint32_t>(size) << 19 | (static_cast<std::uint32_t>(width - 1) & 0xFFF);
}

void LoadMaterialTexture(RenderLayer& layer) {
    const RenderMaterial& m = sDrawing.material;
    // This is still the preset of the layer's previous material, since the new one is stored
    // later. If that preset had no texture, texturing must be switched on again.
    if (UsesNoTexture(layer.combinePreset)) {
        Put(kTextureOn, 0xFFFFFFFFu);
    }
    if (m.textureEntry == nullptr || m.textureList == 0) {
        return;
    }
    // Image and list must both match to skip the load. Render_ResetState clears only the image,
    // which is enough to force it.
    if (m.textureEntry == layer.textureEntry && m.textureList == layer.textureList) {
        return;
    }
    // The palette goes first, ahead of the image and the list that loads it; without one the
    // palette mode is switched off so that an earlier material's does not linger.
    if (m.paletteEntry != nullptr) {
        PutCall(m.paletteEntry->list);
    } else {
        Put(kPaletteOff, 0);
    }
    Put(0xFD000000u | static_cast<std::uint32_t>(m.textureEntry->format & 7) << 21 |
            ImageSizeBits(*m.textureEntry),
        m.textureEntry->image);
    PutCall(m.textureList);
    layer.textureEntry = m.textureEntry;
    layer.paletteEntry = m.paletteEntry;
    layer.textureList = m.textureList;
}

void LoadEnvironmentTexture(RenderLayer& layer) {
    // The flag is dropped by Render_ResetState, so the load is repeated after any list that was
    // filed with reset.
    if (layer.envTextureLoaded != 0) {
        return;
    }
    Put(0xFD100000u, sDrawing.material.envFlag == 2 ? 0x010019D0u : 0x01000000u);
    Put(0xF5100000u, 0x07014451u);
    Put(kLoadSync, 0);
    Put(0xF3000000u, 0x073FF100u);
    Put(kPipeSync, 0);
    Put(0xF5101000u, 0x00014451u);
    Put(0xF2000000u, 0x0007C07Cu);
    Put(kTextureOn, 0x11941194u);
    Put(kGeometryMode | 0xFFFFFFu, 0x40000u);
    Put(kGeometryMode | 0xF7FFFFu, 0);
    Put(0xFC127FFFu, 0xFFFFF238u);
    layer.envTextureLoaded = 1;
}

// Render_ApplyMaterial and Render_DrawList share this test, so a list whose material was skipped
// is skipped as well and does not draw with the previous material's state.
bool Filing() {
    return sDrawing.open != 0 && (sDrawing.flags & RENDER_FLAG_FILE_NOTHING) == 0 &&
           sDrawing.material.alpha != 0;
}

} // namespace

extern "C" {

void Render_BeginLayers(int32_t set, int32_t flags) {
    Put(kPipeSync, 0);
    Put(kCycleType, 0x100000u);
    if ((set & 1) != 0) {
        Put(kGeometryMode | 0xFFFFFFu, 1);
    } else {
        Put(kGeometryMode | 0xFFFFFEu, 0);
    }
    for (int i = 0; i < RENDER_LAYER_COUNT; ++i) {
        RenderLayer& l = sDrawing.layers[i];
        // These starting values match what Render_ResetState sends on the layer's first use, so
        // later comparisons are made against real state.
        l = RenderLayer{};
        l.primColor = 0xFFFFFFFFu;
        l.fogCache = 0xFFFFFF00u;
        l.renderModeIndex = static_cast<std::uint8_t>(i);
        l.levelByte = 0xFF;
    }
    sDrawing.material = RenderMaterial{};
    sDrawing.material.alpha = 0xFF;
    sDrawing.material.primColor = 0xFFFFFFFFu;
    sDrawing.material.tintWord = 0xFFFFFF00u;
    sDrawing.set = set;
    sDrawing.flags = flags;
    // Layer 0 is entered without SwitchTo, so its start is recorded here, after the opening
    // commands.
    sDrawing.layers[0].chainStart = gDlCursor;
    sDrawing.current = 0;
    sDrawing.syncEmitted = 0;
    sDrawing.open = 1;
}

void Render_EndLayers(void) {
    // Without an open drawing the chains would point into an old list.
    if (sDrawing.open == 0) {
        return;
    }
    constexpr int kLast = RENDER_LAYER_COUNT - 1;
    // Ends in the last layer so that its segment runs straight on into whatever the caller writes
    // next; its tail therefore needs no branch.
    SwitchTo(kLast);
    if (sDrawing.layers[0].chainTail != nullptr) {
        // Links each used layer to the next used one. If only 0, 3 and 11 were used, the tail of 0
        // branches to the start of 3 and the tail of 3 to the start of 11.
        for (int i = 0; i != kLast;) {
            int j = i + 1;
            while (j < kLast && sDrawing.layers[j].chainStart == nullptr) {
                ++j;
            }
            if (sDrawing.layers[i].chainTail != nullptr) {
                WriteBranch(sDrawing.layers[i].chainTail, sDrawing.layers[j].chainStart);
            }
            i = j;
        }
    }
    Render_ResetState();
    if ((sDrawing.set & 1) != 0) {
        Put(kGeometryMode | 0xFFFFFEu, 0);
    }
    sDrawing.open = 0;
}

void Render_SetMaterial(uint8_t preset, uint32_t color, const RenderTextureEntry* textureEntry,
                        const RenderPaletteEntry* paletteEntry, uint64_t textureList) {
    RenderMaterial& m = sDrawing.material;
    m.combinePreset = preset;
    m.primColor = color;
    m.textureEntry = textureEntry;
    m.paletteEntry = paletteEntry;
    m.textureList = textureList;
}

void Render_SetObjectParams(uint32_t tintWord, uint8_t alpha, uint8_t envMode) {
    sDrawing.material.tintWord = tintWord;
    sDrawing.material.alpha = alpha;
    sDrawing.material.envMode = envMode;
}

void Render_ApplyMaterial(int32_t layer, const FixedMatrix* matrix) {
    if (!Filing()) {
        return;
    }
    RenderMaterial& m = sDrawing.material;
    // Tested on the full number before it is masked: 132 qualifies, while plain 4, which files
    // into the same layer, does not.
    const bool environmentLayer = layer == 1 || layer == 2 || layer == 3 || layer == 7 || layer == 132;
    m.envFlag = environmentLayer ? m.envMode : 0;
    std::int32_t n = layer & 15;
    if (m.alpha != 255) {
        constexpr std::int32_t kTranslucent[] = {0, 5, 7, 8, 6};
        if (n >= 1 && n <= 4) {
            // Translucent materials in layers 1 to 4 move to later ones: with alpha 128, layer 3
            // becomes 8, and 132, which masks to 4, becomes 6. Other layers keep their number.
            n = kTranslucent[n];
        }
    }
    // Numbers 12 to 15 from the data have no layer of their own: they draw last.
    n = std::min(n, RENDER_LAYER_COUNT - 1);
    SwitchTo(n);
    sDrawing.syncEmitted = 0;
    RenderLayer& l = Current();

    if (l.initialised == 0) {
        // The layer's segment follows commands of some other layer in the buffer, so nothing the
        // hardware holds can be relied on and the full state is sent once.
        ForceSync();
        RestoreFog(l);
        Render_ResetState();
        l.initialised = 1;
    }

    const std::uint32_t tint = m.tintWord;
    // The low byte decides whether there is a tint. After 0x00FF0080 a second object with the same
    // word emits nothing, and one with 0xFFFFFF00 brings the light group's fog back.
    if ((tint & 0xFF) != 0 && tint != l.fogCache) {
        Sync();
        Put(kFogColor, tint);
        EmitRenderMode(l, true);
        l.fogCache = tint;
    } else if ((tint & 0xFF) == 0 && (l.fogCache & 0xFF) != 0) {
        ForceSync();
        RestoreFog(l);
    }

    if (m.envFlag != 0) {
        LoadEnvironmentTexture(l);
    } else {
        if (l.envTextureLoaded != 0) {
            // The environment map replaced the loaded texture and changed the geometry mode. The
            // reset also clears the cached texture, which would otherwise match and not be loaded
            // again.
            Render_ResetState();
        }
        if (!UsesNoTexture(m.combinePreset)) {
            LoadMaterialTexture(l);
        } else if (!UsesNoTexture(l.combinePreset)) {
            Put(kTextureOff, 0xFFFFFFFFu);
            l.textureEntry = nullptr;
            l.paletteEntry = nullptr;
            l.textureList = 0;
        }
    }

    if (m.primColor != l.primColor || m.alpha != l.levelByte) {
        Sync();
        Put(kPrimColor | m.alpha, m.primColor);
        l.primColor = m.primColor;
        l.levelByte = m.alpha;
    }
    if (m.combinePreset != l.combinePreset) {
        Sync();
        if (DisplayCommand* slot = Gfx_TakeSlot(&gDlCursor))
            Render_SetCombinePreset(slot, m.combinePreset, m.alpha);
        l.combinePreset = m.combinePreset;
    }
    if (matrix != l.matrix) {
        // Stored even if the matrix cannot be resolved, so the same pointer is not tried again for
        // each following list in this layer.
        l.matrix = matrix;
        if (void* resolved = Port_ResolveMatrix(Game::PointerWord(matrix))) {
            Put(kLoadModelview, Game::PointerWord(resolved));
        }
    }
}

void Render_DrawList(uint64_t list, int32_t reset) {
    if (!Filing()) {
        return;
    }
    if (list != 0) {
        // Addresses in this range belong to fragments and are turned into host addresses first;
        // others go to the resolver unchanged.
        if (list >= 0x81000000u && list <= 0x8FFFFFFFu) {
            list = Fragment_ToHost(static_cast<std::uint32_t>(list));
        }
        PutCall(list);
    }
    if (reset != 0) {
        // For lists that change state on their own: afterwards the layer's cache and the hardware
        // agree again.
        Render_ResetState();
    }
}

void Render_ResetState(void) {
    RenderLayer& l = Current();
    l.textureEntry = nullptr;
    l.paletteEntry = nullptr;
    l.matrix = nullptr;
    l.envTextureLoaded = 0;
    sDrawing.syncEmitted = 1;
    Put(kPipeSync, 0);
    // Colour and level are sent from the cache and kept, whereas textures and matrix are
    // forgotten, so the next material has to load them again.
    Put(kPrimColor | l.levelByte, l.primColor);
    Put(kPaletteOff, 0);
    Put(UsesNoTexture(l.combinePreset) ? kTextureOff : kTextureOn, 0xFFFFFFFFu);
    if (DisplayCommand* slot = Gfx_TakeSlot(&gDlCursor))
        Render_SetCombinePreset(slot, l.combinePreset, l.levelByte);
    Put(kGeometryMode | 0xFFFFFFu, 0x200404u);
    Put(kGeometryMode | 0xF2FFFFu, 0);
    // Drawn outside a camera there is no look-at record to send.
    if (gSceneDraw.camera != nullptr && gSceneDraw.camera->lookAt != nullptr) {
        const LookAtRecord* lookAt = gSceneDraw.camera->lookAt;
        Put(0xDC08000Au, Game::PointerWord(&lookAt->light[0]));
        Put(0xDC08030Au, Game::PointerWord(&lookAt->light[1]));
    }
    if (LightGroupFogFlag() != 0) {
        // Has to follow the two commands above, since the second of them clears this very bit
        // (0xF2FFFF leaves out 0x0D0000, which contains 0x10000).
        Put(kGeometryMode | 0xFFFFFFu, 0x10000u);
    }
}

void Render_SetCombinePreset(DisplayCommand* command, uint8_t preset, uint8_t alpha) {
    std::uint8_t inputs[16];
    // A preset number from the data past the table gets the plain untextured one.
    std::memcpy(inputs, gCombinePresets[preset < COMBINE_PRESET_COUNT ? preset : 0], sizeof inputs);
    // At full alpha the last four inputs are fixed, so presets then differ only in their first
    // twelve; the change is made on a copy, leaving the table as it is.
    if (alpha == 255) {
        inputs[12] = 7;
        inputs[13] = 7;
        inputs[14] = 7;
        inputs[15] = 0;
    }
    Render_BuildCombine(command, inputs);
}

// Each input is cut to the width of its field, so a value that is too large cannot spill into a
// neighbour: 31 in input 0, a 4-bit field, becomes 15.
void Render_BuildCombine(DisplayCommand* command, const uint8_t in[16]) {
    const auto b = [in](int i, std::uint32_t mask, int shift) {
        return (static_cast<std::uint32_t>(in[i]) & mask) << shift;
    };
    command->w0 =
        0xFC000000u | b(0, 15, 20) | b(2, 31, 15) | b(4, 7, 12) | b(6, 7, 9) | b(8, 15, 5) | b(10, 31, 0);
    command->w1 = b(1, 15, 28) | b(9, 15, 24) | b(12, 7, 21) | b(14, 7, 18) | b(3, 7, 15) | b(5, 7, 12) |
                  b(7, 7, 9) | b(11, 7, 6) | b(13, 7, 3) | b(15, 7, 0);
}

const RenderMaterial* Render_GetMaterial(void) {
    return &sDrawing.material;
}

const RenderLayer* Render_GetLayer(int32_t n) {
    return n >= 0 && n < RENDER_LAYER_COUNT ? &sDrawing.layers[n] : nullptr;
}

int32_t Render_IsLayeredDrawingOpen(void) {
    return sDrawing.open;
}

void Render_ResetForTests(void) {
    sDrawing = LayeredDrawing{};
}

} // extern "C"
