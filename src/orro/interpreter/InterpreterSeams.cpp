// The texture steps of triangle assembly, and the frame analysis's calls from the run loop. The
// frame-analysis bodies here are the least the run loop needs until that code is in place.

#include "orro/interpreter/Interpreter.h"

#include "orro/backends/GfxRenderingAPI.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/TextureMemory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace Orro {
namespace {

EnvSwitch sInterpreterSeamsTexLog("PORT_TEXLOG");

} // namespace

// Textures of a draw: import what changed, then the sizes, clamp bits and sampler of each texture
// the combiner reads. Texture 0 read from a render target's memory samples the target itself.
void Interpreter::PrepareDrawTextures(const CombinerRecord& record, DrawTextures& textures) {
    DisplayProcessorState& dp = *mDisplay;
    const std::uint8_t first = dp.firstTile;
    textures.texture[0].tile = first;
    textures.texture[1].tile = static_cast<std::uint8_t>(first <= 1 ? first + 1 : first);
    const bool linear = ((dp.otherModeH >> 12) & 3) != 0;
    for (int i = 0; i < 2; ++i) {
        if (!record.textureUsed[i]) {
            continue;
        }
        DrawTexture& t = textures.texture[i];
        const TileDescriptor& tile = dp.tiles[t.tile];
        const TmemSlot& slot = dp.tmem[tile.slot & 1];

        // The render target holding texture 0's memory, asked only while no target is drawn into.
        RenderTarget target;
        float row = 0.0f, column = 0.0f;
        const std::uint8_t* memory = slot.source != nullptr ? slot.source : slot.data;
        const bool fromTarget =
            i == 0 && !mTargetActive &&
            SampleRenderTarget(reinterpret_cast<std::uintptr_t>(memory), target, row, column);

        // b. Import what changed.
        if (dp.texturesChanged[i]) {
            SubmitVertexBuffer();
            if (fromTarget) {
                if (sInterpreterSeamsTexLog.IsSet()) {
                    std::fprintf(stderr, "[rtt] bind fb %d (%ux%u) for %p row %.0f\n", target.framebuffer,
                                 target.width, target.height, static_cast<const void*>(memory),
                                 static_cast<double>(row));
                }
                mRenderingApi->SelectTextureFb(target.framebuffer);
                // The unit no longer holds a cache entry's texture.
                mApiState.boundTextures[0] = nullptr;
            } else {
                ImportTexture(i, t.tile, false);
            }
            if (slot.blended) {
                ImportBlendMask(i + 2, t.tile);
            }
            if (slot.replacementPresent) {
                ImportTexture(i + 4, t.tile, true);
            }
            dp.texturesChanged[i] = false;
        }

        // c. The texture's size from its slot.
        std::uint32_t bytesPerLine = 0;
        std::uint32_t height = 0;
        if (slot.lineSize != 0 && (slot.lineSize != slot.size || slot.fullImageLineSize != slot.lineSize)) {
            bytesPerLine = slot.lineSize;
            height = slot.size / slot.lineSize;
        } else {
            bytesPerLine = tile.line * (tile.size == 3 ? 2 : 1);
            height = slot.loadedSize / (bytesPerLine == 0 ? 1 : bytesPerLine);
        }
        std::uint32_t width = 0;
        switch (tile.size) {
        case 0:
            width = bytesPerLine * 2;
            break;
        case 1:
            width = bytesPerLine;
            break;
        case 2:
            width = bytesPerLine / 2;
            break;
        default:
            width = bytesPerLine / 4;
            break;
        }

        // d. The tile rectangle, in quarter texels.
        const float tileWidth =
            tile.lrs > tile.uls ? static_cast<float>(std::lroundf((tile.lrs - tile.uls + 4) * 0.25f)) : 0.0f;
        const float tileHeight =
            tile.lrt > tile.ult ? static_cast<float>(std::lroundf((tile.lrt - tile.ult + 4) * 0.25f)) : 0.0f;
        const auto tw = static_cast<std::uint32_t>(tileWidth);
        const auto th = static_cast<std::uint32_t>(tileHeight);

        // e. Mask limits.
        if (tile.maskS != 0 && (1u << tile.maskS) >= tw) {
            width = std::min(width, 1u << tile.maskS);
        }
        if (tile.maskT != 0 && (1u << tile.maskT) >= th) {
            height = std::min(height, 1u << tile.maskT);
        }

        // f. Tile limits.
        if (slot.info.horizontalScale == 1.0f && slot.info.verticalScale == 1.0f) {
            const std::uint64_t area = static_cast<std::uint64_t>(tw) * th;
            const std::uint64_t texels = static_cast<std::uint64_t>(width) * height;
            const bool big = area != 0 && texels > area && texels * 8 < area * 13;
            const bool clampS = (tile.cmS & 2) != 0, clampT = (tile.cmT & 2) != 0;
            if (!(!clampS && ((tile.maskS != 0 && (1u << tile.maskS) >= tw) || !big)) && tw != 0) {
                width = std::min(width, tw);
            }
            if (!(!clampT && ((tile.maskT != 0 && (1u << tile.maskT) >= th) || !big)) && th != 0) {
                height = std::min(height, th);
            }
        } else {
            if (tw != 0) {
                width = std::min(width, tw);
            }
            if (th != 0) {
                height = std::min(height, th);
            }
        }

        // g.
        if (fromTarget) {
            width = target.width;
            height = target.height;
            t.renderTarget = true;
            t.columnOffset = column;
            t.rowOffset = row;
        }

        // h. Clamping done by the program.
        std::uint32_t modeS = tile.cmS, modeT = tile.cmT;
        if ((modeS & 2) && ((modeS & 1) || width != tw)) {
            textures.clampBits |= static_cast<std::uint8_t>(1u << (2 * i));
            modeS &= ~2u;
        }
        if ((modeT & 2) && ((modeT & 1) || height != th)) {
            textures.clampBits |= static_cast<std::uint8_t>(1u << (2 * i + 1));
            modeT &= ~2u;
        }

        // i. Sampler, set only on a change.
        if (TextureCacheEntry* e = mApiState.boundTextures[i];
            e != nullptr && (e->linear != linear || e->clampS != modeS || e->clampT != modeT)) {
            SubmitVertexBuffer();
            if (slot.replacementPresent) {
                mRenderingApi->SetSamplerParameters(i + 4, linear, modeS, modeT);
            }
            mRenderingApi->SetSamplerParameters(i, linear, modeS, modeT);
            e->linear = linear;
            e->clampS = modeS;
            e->clampT = modeT;
        }

        t.width = width == 0 ? 1.0f : static_cast<float>(width);
        t.height = height == 0 ? 1.0f : static_cast<float>(height);
        t.tileWidth = tileWidth;
        t.tileHeight = tileHeight;
        t.prepared = true;
    }
}

void Interpreter::ReserveTextureCache(std::size_t) {}

void Interpreter::ReleaseTextureResources() {
    mDisplay->textureImage.info.resource.reset();
    mDisplay->tmem[0].info.resource.reset();
    mDisplay->tmem[1].info.resource.reset();
    // The backend's textures go with the backend; the cache must not name them any more.
    mTextureCache.recency.clear();
    mTextureCache.map.clear();
    mTextureCache.freeIds.clear();
    for (TextureCacheEntry*& bound : mApiState.boundTextures) {
        bound = nullptr;
    }
    mImportEntry = nullptr;
}

// The bound cache entry holds the size this draw computed.
bool Interpreter::TextureMatchesDraw(int i, const DrawTextures& textures) const {
    const TextureCacheEntry* e = mApiState.boundTextures[i];
    const DrawTexture& t = textures.texture[i];
    return t.prepared && e != nullptr && static_cast<float>(e->width) == t.width &&
           static_cast<float>(e->height) == t.height;
}

} // namespace Orro
