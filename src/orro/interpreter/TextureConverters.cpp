// The texture converters: console texels (big-endian, 4 to 32 bits) to 8-bit RGBA in the conversion
// buffer, cut to the size the tile really uses, and the alpha bleed for filtered textures.
//
// Every converter reads only the bytes its source holds (past them it reads zero) and writes only
// inside the conversion buffer; a picture that would not fit is not uploaded.

#include "orro/interpreter/Interpreter.h"

#include "orro/backends/GfxRenderingAPI.h"
#include "orro/interpreter/EnvSwitch.h"

#include "kit/log/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Orro {
namespace {

// When this switch is set, BleedAlpha returns before touching the picture.
EnvSwitch sNoAlphaBleed("PORT_NO_ALPHA_BLEED");

// This equals 1024 x 1024 texels. A picture of exactly this size is still bled; a larger one is
// left as it is.
constexpr std::size_t kMaxBleedTexels = 1048576;

// 5-bit components expand as c * 255 / 31.
constexpr std::uint8_t kExpand5[32] = {0,   8,   16,  24,  32,  41,  49,  57,  65,  74,  82,
                                       90,  98,  106, 115, 123, 131, 139, 148, 156, 164, 172,
                                       180, 189, 197, 205, 213, 222, 230, 238, 246, 255};

// The bytes join high first into five bits each of red, green and blue, then one alpha bit. F8 01
// gives red 31, green 0, blue 0 and alpha 1, written as 255, 0, 0, 255.
inline void Rgba5551(std::uint8_t* out, std::uint8_t hi, std::uint8_t lo) {
    const std::uint16_t v = static_cast<std::uint16_t>(hi << 8 | lo);
    out[0] = kExpand5[v >> 11];
    out[1] = kExpand5[(v >> 6) & 31];
    out[2] = kExpand5[(v >> 1) & 31];
    out[3] = (v & 1) ? 255 : 0;
}

} // namespace

// Gives code outside this unnamed namespace the same conversion the converters use.
void ExpandRgba5551(std::uint8_t* out, std::uint8_t hi, std::uint8_t lo) {
    Rgba5551(out, hi, lo);
}

namespace {

// The bytes a converter reads, with how many of them exist.
struct SourceBytes {
    // Null means there is no source at all. The converters test for it before asking for a row,
    // since Row itself does not.
    const std::uint8_t* data = nullptr;
    std::size_t readable = 0;

    // count bytes from offset: in place when they are all there, else copied into the scratch row
    // with zeros past the end.
    const std::uint8_t* Row(std::size_t offset, std::size_t count) const {
        // The offset is compared first so that the subtraction cannot wrap below zero.
        if (offset <= readable && count <= readable - offset) {
            return data + offset;
        }
        // One buffer serves all padded rows, so a returned pointer holds only until the next
        // padded call. Callers finish with a row before they ask for another.
        static std::vector<std::uint8_t> scratch;
        if (scratch.size() < count) {
            scratch.resize(count);
        }
        std::fill(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(count), 0);
        // Here the source ends inside the row. With 10 readable bytes, offset 8 and count 4, two
        // bytes are copied and two stay zero.
        if (offset < readable) {
            std::memcpy(scratch.data(), data + offset, readable - offset);
        }
        return scratch.data();
    }
};

// The width and height a tile really uses of a load, for the converters that cut their picture.
struct Cut {
    std::uint32_t width;
    std::uint32_t height;
};

// Tile corners count quarter texels and the high corner is inclusive, hence the added 4. Corners 0
// and 124 give (124 + 4) / 4 = 32 texels. A result of 0 means the tile gives no usable size, and
// CutToTile then does not cut to it.
std::uint32_t TileSide(float low, float high) {
    return low < high ? static_cast<std::uint32_t>(std::lroundf((high - low + 4.0f) * 0.25f)) : 0;
}

// Starts from the size of the load and only ever shrinks it, first to the wrap period and then to
// the tile. Each axis is decided on its own, except for the area test, which they share.
Cut CutToTile(const TileDescriptor& t, const TmemSlot& slot, std::uint32_t w, std::uint32_t h) {
    const std::uint32_t tileW = TileSide(t.uls, t.lrs);
    const std::uint32_t tileH = TileSide(t.ult, t.lrt);
    const std::uint64_t loadArea = static_cast<std::uint64_t>(w) * h;
    const std::uint64_t tileArea = static_cast<std::uint64_t>(tileW) * tileH;
    // False only when the load is larger than the tile but under 13/8 of its area. For a 32x32
    // tile of 1024 texels, a load of 1280 gives false, while 1024 or 1664 gives true. The 64-bit
    // products keep the comparison from overflowing.
    const bool area = tileArea == 0 || loadArea <= tileArea || loadArea * 8 >= tileArea * 13;
    // The mask is a power of two: 5 means the texture repeats every 32 texels. Zero means no mask.
    const std::uint64_t maskS = t.maskS != 0 ? 1ull << t.maskS : 0;
    const std::uint64_t maskT = t.maskT != 0 ? 1ull << t.maskT : 0;
    const bool clampS = (t.cmS & 2) != 0;
    const bool clampT = (t.cmT & 2) != 0;
    // The axis repeats and one period covers the whole tile.
    const bool wrapS = !clampS && t.maskS != 0 && maskS >= tileW;
    const bool wrapT = !clampT && t.maskT != 0 && maskT >= tileH;
    // Texels beyond one period are never reached, so the load can shrink to it. Periods smaller
    // than the tile are left out, which keeps this step from cutting below the tile size.
    if (t.maskS != 0 && maskS >= tileW && maskS < w) {
        w = static_cast<std::uint32_t>(maskS);
    }
    if (t.maskT != 0 && maskT >= tileH && maskT < h) {
        h = static_cast<std::uint32_t>(maskT);
    }
    const bool unitScales = slot.info.horizontalScale == 1.0f && slot.info.verticalScale == 1.0f;
    // At unit scale, when the area test holds or the axis wraps, the width is cut to the tile only
    // if the axis clamps. Otherwise any wider load is cut. A 40x32 load on a 32x32 tile fails the
    // area test and becomes 32 wide, but with a wrap mask of 6 it keeps its 40.
    if (unitScales && (area || wrapS)) {
        if (clampS && tileW != 0 && tileW < w) {
            w = tileW;
        }
    } else if (tileW != 0 && tileW < w) {
        w = tileW;
    }
    // The same choice for the height, using the vertical wrap and clamp.
    if (unitScales && (area || wrapT)) {
        if (clampT && tileH != 0 && tileH < h) {
            h = tileH;
        }
    } else if (tileH != 0 && tileH < h) {
        h = tileH;
    }
    return {w, h};
}

// The line size the converters work with: the slot's, or the tile's where the load left none of its
// own.
std::uint32_t LineSize(const TmemSlot& slot, const TileDescriptor& t, bool rgba32) {
    std::uint32_t line = slot.lineSize;
    // When line, full line and size are all equal, the load is one long run with no row length of
    // its own. A slot with 2048 in all three and a tile line of 64 is then read as 64-byte rows.
    if (line == 0 || (line == slot.size && (slot.size == 0 || slot.size == slot.fullImageLineSize))) {
        // The line of a 32-bit tile covers half the bytes of a row, so it is doubled.
        line = rgba32 ? t.line * 2 : t.line;
    }
    return line;
}

} // namespace

namespace {

// What a converter reads: the replacement of a blended import, else the import's slot.
SourceBytes SourceOf(const Interpreter& in, bool blended) {
    // Depends on mImportSlot naming the slot being imported, so it must be set before any
    // converter runs.
    const TmemSlot& slot = in.mDisplay->tmem[in.mImportSlot];
    if (blended) {
        // Without a registered replacement, a blended import falls through to the slot's own
        // bytes.
        if (const BlendedTexture* registration = in.FindBlendedTexture(slot.info)) {
            return {registration->replacement, registration->replacementBytes};
        }
    }
    // A console address left by a load that could not be copied is not readable here.
    const auto value = reinterpret_cast<std::uintptr_t>(slot.data);
    if (!IsReadableHostAddress(value)) {
        // An empty result has null data, which the converters report before they stop.
        return {};
    }
    return {slot.data, slot.readableBytes};
}

} // namespace

// Conversion buffer room for width x height; logs and says false when there is none.
static bool Fits(Interpreter& in, const char* converter, std::uint32_t width, std::uint32_t height) {
    // The buffer is allocated on first need, so a converter calls this before writing texels.
    if (in.mPixelBuffer == nullptr || in.mPixelBufferBytes == 0) {
        in.AllocatePixelBuffer();
    }
    // Four output bytes per texel, multiplied in 64 bits so that large sizes cannot wrap and pass
    // the test.
    if (static_cast<std::uint64_t>(width) * height * 4 > in.mPixelBufferBytes) {
        KIT_LOG_ERROR("{}: a {}x{} texture does not fit the conversion buffer; not uploaded", converter,
                      width, height);
        return false;
    }
    return true;
}

void Interpreter::ImportTextureRgba16(std::uint8_t tile, bool blended) {
    const TileDescriptor& t = mDisplay->tiles[tile];
    const TmemSlot& slot = mDisplay->tmem[mImportSlot];
    const SourceBytes src = SourceOf(*this, blended);
    if (src.data == nullptr) {
        KIT_LOG_ERROR("ImportTextureRgba16: null texture address for tile {}", tile);
        return;
    }
    const std::uint32_t line = LineSize(slot, t, false);
    // Without a line size there is no row count, and the division below would be by zero. An empty
    // picture is uploaded instead.
    if (line == 0) {
        UploadTexture(mPixelBuffer.get(), 0, 0);
        return;
    }
    // Two bytes make a texel, so a line of 64 and a size of 2048 give 32x32 before the cut.
    const Cut cut = CutToTile(t, slot, line / 2, slot.size / line);
    if (!Fits(*this, "ImportTextureRgba16", cut.width, cut.height)) {
        return;
    }
    if (cut.height == 0) {
        UploadTexture(mPixelBuffer.get(), cut.width, 0);
        return;
    }
    // If the full line equals the whole slot, rows follow each other at the cut width. Otherwise
    // each step covers a line of the full image, passing over texels outside the load. Clearing
    // the low bit starts every row on a whole texel.
    const std::size_t stride =
        (slot.fullImageLineSize == slot.size ? std::size_t{cut.width} * 2 : slot.fullImageLineSize) &
        ~std::size_t{1};
    std::uint8_t* out = mPixelBuffer.get();
    for (std::uint32_t y = 0; y < cut.height; ++y) {
        const std::uint8_t* row = src.Row(y * stride, std::size_t{cut.width} * 2);
        for (std::uint32_t x = 0; x < cut.width; ++x, out += 4) {
            Rgba5551(out, row[x * 2], row[x * 2 + 1]);
        }
    }
    // These two bits select the texture filter. Zero is point sampling, which does not mix
    // neighbours and so needs no bleed. The bleed has to come before the upload, as it edits the
    // buffer in place.
    if (((mDisplay->otherModeH >> 12) & 3) != 0) {
        BleedAlpha(mPixelBuffer.get(), cut.width, cut.height);
    }
    UploadTexture(mPixelBuffer.get(), cut.width, cut.height);
}

// The source bytes are already in output order, so rows are copied whole. The line, cut and stride
// follow the same steps as the 16-bit converter, with four bytes per texel.
void Interpreter::ImportTextureRgba32(std::uint8_t tile, bool blended) {
    const TileDescriptor& t = mDisplay->tiles[tile];
    const TmemSlot& slot = mDisplay->tmem[mImportSlot];
    const SourceBytes src = SourceOf(*this, blended);
    if (src.data == nullptr) {
        KIT_LOG_ERROR("ImportTextureRgba32: null texture address for tile {}", tile);
        return;
    }
    const std::uint32_t line = LineSize(slot, t, true);
    if (line == 0) {
        UploadTexture(mPixelBuffer.get(), 0, 0);
        return;
    }
    const Cut cut = CutToTile(t, slot, line / 4, slot.size / line);
    if (!Fits(*this, "ImportTextureRgba32", cut.width, cut.height)) {
        return;
    }
    if (cut.height == 0) {
        UploadTexture(mPixelBuffer.get(), cut.width, 0);
        return;
    }
    // Clearing the low two bits keeps every row on a four-byte texel boundary.
    const std::size_t stride =
        (slot.fullImageLineSize == slot.size ? std::size_t{cut.width} * 4 : slot.fullImageLineSize) &
        ~std::size_t{3};
    std::uint8_t* out = mPixelBuffer.get();
    const std::size_t rowBytes = std::size_t{cut.width} * 4;
    for (std::uint32_t y = 0; y < cut.height; ++y) {
        std::memcpy(out + y * rowBytes, src.Row(y * stride, rowBytes), rowBytes);
    }
    if (((mDisplay->otherModeH >> 12) & 3) != 0) {
        BleedAlpha(mPixelBuffer.get(), cut.width, cut.height);
    }
    UploadTexture(mPixelBuffer.get(), cut.width, cut.height);
}

void Interpreter::ImportTextureCi4(std::uint8_t tile, bool blended) {
    const TileDescriptor& t = mDisplay->tiles[tile];
    const TmemSlot& slot = mDisplay->tmem[mImportSlot];
    const SourceBytes src = SourceOf(*this, blended);
    if (src.data == nullptr) {
        KIT_LOG_ERROR("ImportTextureCi4: null texture address for tile {}", tile);
        return;
    }
    // The sixteen 4-bit palettes lie in two halves of eight, and a missing half stops the import
    // with nothing uploaded.
    const std::uint8_t* palette = mDisplay->palettes[t.palette / 8];
    if (palette == nullptr) {
        KIT_LOG_WARN("CI4: null palette slot {} for palIdx={}", t.palette / 8, t.palette);
        return;
    }
    // Each palette takes 16 colours of 2 bytes. Palette 10 lies in half 1, at byte 320 % 256 = 64.
    palette += (t.palette * 32) % 256;
    const std::uint32_t line = LineSize(slot, t, false);
    // The line length in bytes, stretched when the picture is a scaled replacement. Each byte
    // holds two texels, so the width passed to the cut is twice this.
    std::uint32_t o = line;
    if (slot.info.horizontalScale != 1.0f) {
        o = static_cast<std::uint32_t>(std::trunc(static_cast<double>(line) * slot.info.horizontalScale));
    }
    // Scaling can truncate the line to zero. The height is then taken as zero, and the empty
    // upload below handles it.
    const Cut cut = CutToTile(t, slot, o * 2, o != 0 ? slot.size / o : 0);
    if (!Fits(*this, "ImportTextureCi4", cut.width, cut.height)) {
        return;
    }
    if (cut.height == 0) {
        UploadTexture(mPixelBuffer.get(), cut.width, 0);
        return;
    }
    const std::size_t strideTexels =
        2 * std::size_t{slot.fullImageLineSize == slot.size ? o : slot.fullImageLineSize};
    std::uint8_t* out = mPixelBuffer.get();
    for (std::uint32_t y = 0; y < cut.height; ++y) {
        const std::size_t first = y * strideTexels;
        // An odd stride starts a row inside a byte.
        const std::size_t firstByte = first / 2;
        // Rounds up so that an odd width still reads its last half byte: 5 texels from an even
        // start need 3 bytes.
        const std::size_t count = (first % 2 + cut.width + 1) / 2;
        const std::uint8_t* row = src.Row(firstByte, count);
        for (std::uint32_t x = 0; x < cut.width; ++x, out += 4) {
            const std::size_t n = first % 2 + x;
            const std::uint8_t b = row[n / 2];
            // The first texel of a byte is in its high half.
            const std::uint8_t index = (n % 2 == 0) ? b >> 4 : b & 15;
            Rgba5551(out, palette[index * 2], palette[index * 2 + 1]);
        }
    }
    if (((mDisplay->otherModeH >> 12) & 3) != 0) {
        BleedAlpha(mPixelBuffer.get(), cut.width, cut.height);
    }
    UploadTexture(mPixelBuffer.get(), cut.width, cut.height);
}

void Interpreter::ImportTextureCi8(std::uint8_t tile, bool blended) {
    const TileDescriptor& t = mDisplay->tiles[tile];
    const TmemSlot& slot = mDisplay->tmem[mImportSlot];
    const SourceBytes src = SourceOf(*this, blended);
    if (src.data == nullptr) {
        KIT_LOG_ERROR("ImportTextureCi8: null texture address for tile {}", tile);
        return;
    }
    const std::uint8_t* palettes[2] = {mDisplay->palettes[0], mDisplay->palettes[1]};
    // An index can reach either half of the palette, so both must exist before any texel is
    // converted.
    if (palettes[0] == nullptr || palettes[1] == nullptr) {
        KIT_LOG_WARN("CI8: null palette (pal0={}, pal1={})", static_cast<const void*>(palettes[0]),
                     static_cast<const void*>(palettes[1]));
        return;
    }
    const std::uint32_t line = LineSize(slot, t, false);
    std::uint32_t o = line;
    if (slot.info.horizontalScale != 1.0f) {
        o = static_cast<std::uint32_t>(std::trunc(static_cast<double>(line) * slot.info.horizontalScale));
    }
    // One byte is one texel, so the scaled line is the width itself.
    const Cut cut = CutToTile(t, slot, o, o != 0 ? slot.size / o : 0);
    if (!Fits(*this, "ImportTextureCi8", cut.width, cut.height)) {
        return;
    }
    if (cut.height == 0) {
        UploadTexture(mPixelBuffer.get(), cut.width, 0);
        return;
    }
    const std::size_t stride = slot.fullImageLineSize;
    std::uint8_t* out = mPixelBuffer.get();
    for (std::uint32_t y = 0; y < cut.height; ++y) {
        const std::uint8_t* row = src.Row(y * stride, cut.width);
        for (std::uint32_t x = 0; x < cut.width; ++x, out += 4) {
            const std::uint8_t index = row[x];
            // The top bit picks the half and the other seven bits the entry. Index 200 reads half
            // 1 at entry 72, byte 144.
            const std::uint8_t* entry = palettes[index >> 7] + (index & 127) * 2;
            Rgba5551(out, entry[0], entry[1]);
        }
    }
    if (((mDisplay->otherModeH >> 12) & 3) != 0) {
        BleedAlpha(mPixelBuffer.get(), cut.width, cut.height);
    }
    UploadTexture(mPixelBuffer.get(), cut.width, cut.height);
}

namespace {

// The intensity and intensity-alpha converters share their shape: texels per line from the line
// size, rows from the slot size, no cut and no bleed.
enum class Ia { IA4, IA8, IA16, I4, I8 };

} // namespace

// Shared body of the intensity imports. The kind sets the texels per line, the row bytes and how
// each texel unpacks; the name is used only in log messages.
static void ConvertIntensity(Interpreter& in, Ia kind, std::uint8_t tile, bool blended, const char* name) {
    const TileDescriptor& t = in.mDisplay->tiles[tile];
    const TmemSlot& slot = in.mDisplay->tmem[in.mImportSlot];
    const SourceBytes src = SourceOf(in, blended);
    if (src.data == nullptr) {
        KIT_LOG_ERROR("{}: null texture address for tile {}", name, tile);
        return;
    }
    const std::uint32_t line = LineSize(slot, t, false);
    if (line == 0) {
        // A 0x0 picture always fits, so this call serves to have the buffer allocated before its
        // pointer is passed on.
        if (Fits(in, name, 0, 0)) {
            in.UploadTexture(in.mPixelBuffer.get(), 0, 0);
        }
        return;
    }
    const bool fourBit = kind == Ia::IA4 || kind == Ia::I4;
    // A 64-byte line holds 128 four-bit texels, 64 eight-bit ones or 32 sixteen-bit ones.
    const std::uint32_t width = fourBit ? line * 2 : kind == Ia::IA16 ? line / 2 : line;
    const std::uint32_t height = slot.size / line;
    if (!Fits(in, name, width, height)) {
        return;
    }
    std::size_t stride = slot.fullImageLineSize == slot.size ? line : slot.fullImageLineSize;
    // Sixteen-bit texels need an even stride so that no row starts between intensity and alpha.
    if (kind == Ia::IA16) {
        stride = (slot.fullImageLineSize == slot.size ? std::size_t{width} * 2 : slot.fullImageLineSize) &
                 ~std::size_t{1};
    }
    const std::size_t rowBytes = fourBit            ? (width + 1) / 2
                                 : kind == Ia::IA16 ? std::size_t{width} * 2
                                                    : width;
    const std::int32_t ciAsI = in.mImportCiAsI;
    std::uint8_t* out = in.mPixelBuffer.get();
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = src.Row(y * stride, rowBytes);
        for (std::uint32_t x = 0; x < width; ++x, out += 4) {
            switch (kind) {
            case Ia::IA4: {
                const std::uint8_t n = (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 15;
                // Three bits of intensity times 36 give 0 to 252. The remaining low bit is alpha,
                // fully on or off.
                const auto i = static_cast<std::uint8_t>((n >> 1) * 36);
                out[0] = out[1] = out[2] = i;
                out[3] = (n & 1) ? 255 : 0;
                break;
            }
            case Ia::IA8: {
                const std::uint8_t b = row[x];
                // Multiplying by 17 spreads 0 to 15 over 0 to 255 exactly. The high half is
                // intensity, the low half alpha.
                out[0] = out[1] = out[2] = static_cast<std::uint8_t>((b >> 4) * 17);
                out[3] = static_cast<std::uint8_t>((b & 15) * 17);
                break;
            }
            case Ia::IA16:
                // Both parts already have eight bits and are copied as they are.
                out[0] = out[1] = out[2] = row[x * 2];
                out[3] = row[x * 2 + 1];
                break;
            case Ia::I4: {
                const std::uint8_t n = (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 15;
                // A value of -1 selects plain expansion, where 5 becomes 85. Any other value
                // supplies the upper four bits: with 3, the same 5 becomes 53.
                const auto v = static_cast<std::uint8_t>(ciAsI != -1 ? ciAsI * 16 + n : n * 17);
                // Intensity also fills alpha, so a black texel is fully transparent.
                out[0] = out[1] = out[2] = out[3] = v;
                break;
            }
            case Ia::I8:
                out[0] = out[1] = out[2] = out[3] = row[x];
                break;
            }
        }
    }
    in.UploadTexture(in.mPixelBuffer.get(), width, height);
}

void Interpreter::ImportTextureIA4(std::uint8_t tile, bool blended) {
    ConvertIntensity(*this, Ia::IA4, tile, blended, "ImportTextureIA4");
}
void Interpreter::ImportTextureIA8(std::uint8_t tile, bool blended) {
    ConvertIntensity(*this, Ia::IA8, tile, blended, "ImportTextureIA8");
}
void Interpreter::ImportTextureIA16(std::uint8_t tile, bool blended) {
    ConvertIntensity(*this, Ia::IA16, tile, blended, "ImportTextureIA16");
}
void Interpreter::ImportTextureI4(std::uint8_t tile, bool blended) {
    ConvertIntensity(*this, Ia::I4, tile, blended, "ImportTextureI4");
}
void Interpreter::ImportTextureI8(std::uint8_t tile, bool blended) {
    ConvertIntensity(*this, Ia::I8, tile, blended, "ImportTextureI8");
}

// Uploads the source memory directly, without the conversion buffer, so it must already be tightly
// packed 8-bit RGBA.
void Interpreter::ImportTextureImg(std::uint8_t tile, bool blended) {
    const TmemSlot& slot = mDisplay->tmem[mImportSlot];
    const SourceBytes src = SourceOf(*this, blended);
    if (src.data == nullptr) {
        KIT_LOG_ERROR("ImportTextureImg: null texture address for tile {}", tile);
        return;
    }
    const std::uint32_t width = slot.info.width, height = slot.info.height;
    // No Row call pads a short source here, so the whole picture must be present before the
    // pointer is handed over.
    if (static_cast<std::uint64_t>(width) * height * 4 > src.readable) {
        KIT_LOG_ERROR("ImportTextureImg: the image holds fewer bytes than a {}x{} texture; not uploaded",
                      width, height);
        return;
    }
    UploadTexture(src.data, width, height);
}

// Handles pictures whose bytes are already RGBA. It uploads the source in place when the tile
// covers the entire resource, else gathers the loaded rows in the conversion buffer and works out
// a size for them.
void Interpreter::ImportTextureRaw(std::uint8_t tile, bool blended) {
    const TileDescriptor& t = mDisplay->tiles[tile];
    const TmemSlot& slot = mDisplay->tmem[mImportSlot];
    // Types 4 and 3 hold palette indices, so they go to the converters that look up colours.
    if (slot.info.type == 4) {
        ImportTextureCi8(tile, blended);
        return;
    }
    if (slot.info.type == 3) {
        ImportTextureCi4(tile, blended);
        return;
    }
    const SourceBytes src = SourceOf(*this, blended);
    if (src.data == nullptr) {
        KIT_LOG_ERROR("ImportTextureRaw: null texture address for tile {}", tile);
        return;
    }
    const std::uint32_t lineBytes = t.size == 3 ? t.line * 2 : t.line;
    // Bytes per row after scaling. A 64-byte line at scale 4 gives 256, the row of a 64-texel RGBA
    // picture.
    const auto m =
        static_cast<std::uint32_t>(std::trunc(lineBytes * static_cast<double>(slot.info.horizontalScale)));
    // Rows after scaling: 2048 loaded bytes over 64-byte lines are 32 rows, or 64 at scale 2. A
    // zero line gives zero rows instead of a division by zero.
    const auto o = static_cast<std::uint32_t>(
        lineBytes != 0
            ? std::trunc(static_cast<double>(slot.loadedSize / lineBytes) * slot.info.verticalScale)
            : 0);
    const std::uint32_t resourceW = slot.info.width, resourceH = slot.info.height;
    // Row length and row count must both match the resource, and all its bytes must be readable,
    // as nothing is padded on this path.
    if (resourceW * 4u == m && o == resourceH &&
        static_cast<std::uint64_t>(resourceW) * o * 4 <= src.readable) {
        UploadTexture(src.data, resourceW, o);
        return;
    }

    const std::uint32_t r = slot.info.pixelBytes;
    // Copies no more than the resource is said to hold, even when the load is larger.
    const std::uint32_t n = std::min(slot.size, r);
    std::uint32_t rowLength = slot.lineSize;
    std::uint32_t stride = slot.fullImageLineSize;
    // A load larger than the resource drops its row layout, and the whole resource is copied as a
    // single run.
    if (slot.size > r) {
        rowLength = stride = r;
    }
    if (mPixelBuffer == nullptr || mPixelBufferBytes == 0) {
        AllocatePixelBuffer();
    }
    // Since n is at most the slot size, this is the slot size. It counts the zero tail written
    // below as well as the copied bytes.
    const std::uint64_t written = std::max(n, slot.size);
    if (written > mPixelBufferBytes) {
        KIT_LOG_ERROR("ImportTextureRaw: {} bytes do not fit the conversion buffer; not uploaded", written);
        return;
    }
    std::uint8_t* out = mPixelBuffer.get();
    // With a zero row length the loop would never advance, so nothing is copied.
    if (rowLength != 0) {
        std::size_t done = 0;
        for (std::size_t row = 0; done < n; ++row) {
            // The last row may be partial; the smaller count stops the copy at n bytes.
            const std::size_t count = std::min<std::size_t>(rowLength, n - done);
            std::memcpy(out + done, src.Row(row * stride, count), count);
            done += count;
        }
    }
    // Clears the part of the load beyond the resource: a load of 5000 bytes over 4096 leaves 904
    // zero bytes.
    if (slot.size > r) {
        std::memset(out + r, 0, slot.size - r);
    }
    std::uint32_t rows = rowLength != 0 ? n / rowLength : 0;
    std::uint32_t width = rowLength / 4;
    // A negative limit becomes zero before the cast, which would otherwise turn it into a huge
    // number.
    const auto maxSize = static_cast<std::uint32_t>(std::max(mRenderingApi->GetMaxTextureSize(), 0));
    // The gathered layout is unusable if it is wider than the renderer allows, or if it is a
    // single row longer than the tile's own. The resource's size is used when it accounts for
    // exactly the copied bytes, else the scaled tile size.
    if (width > maxSize || (m != 0 && rows < 2 && rowLength > m)) {
        if (static_cast<std::uint64_t>(resourceW) * resourceH * 4 == n) {
            width = resourceW;
            rows = resourceH;
        } else {
            width = m / 4;
            rows = o;
        }
    }
    // The size may have changed since the byte check above, so it is tested against the buffer
    // again.
    if (!Fits(*this, "ImportTextureRaw", width, rows)) {
        return;
    }
    UploadTexture(out, width, rows);
}

// Gives each fully transparent texel the average colour of its visible neighbours, so that
// filtering at an edge does not blend in an unrelated hidden colour. Alpha is not changed, so the
// texel stays transparent.
void Interpreter::BleedAlpha(std::uint8_t* pixels, std::uint32_t width, std::uint32_t height) {
    if (sNoAlphaBleed.IsSet() || width == 0 || height == 0 ||
        static_cast<std::uint64_t>(width) * height > kMaxBleedTexels) {
        return;
    }
    const std::size_t bytes = std::size_t{width} * height * 4;
    // Grows once to the largest picture bled, then is reused.
    static std::vector<std::uint8_t> copy;
    if (copy.size() < bytes) {
        copy.resize(bytes);
    }
    std::memcpy(copy.data(), pixels, bytes);
    // Signed sizes let the neighbour positions go to -1 and be rejected by the range test.
    const auto w = static_cast<std::int64_t>(width), h = static_cast<std::int64_t>(height);
    for (std::int64_t y = 0; y < h; ++y) {
        for (std::int64_t x = 0; x < w; ++x) {
            std::uint8_t* texel = pixels + (y * w + x) * 4;
            // Any alpha above zero counts as visible, and such texels keep their colour.
            if (texel[3] != 0) {
                continue;
            }
            std::uint32_t r = 0, g = 0, b = 0, count = 0;
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                for (std::int64_t dx = -1; dx <= 1; ++dx) {
                    const std::int64_t nx = x + dx, ny = y + dy;
                    // Skips the texel itself and positions outside the picture. Edges do not wrap
                    // round, so a corner has at most three neighbours.
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) {
                        continue;
                    }
                    const std::uint8_t* n = copy.data() + (ny * w + nx) * 4;
                    // Only visible neighbours count. A filled texel keeps zero alpha and is not a
                    // source for others, so colour spreads by one texel only.
                    if (n[3] != 0) {
                        r += n[0];
                        g += n[1];
                        b += n[2];
                        ++count;
                    }
                }
            }
            // With no visible neighbour the old colour stays, and the division by zero is avoided.
            // Two neighbours with red 255 and 100 give 355 / 2 = 177.
            if (count != 0) {
                texel[0] = static_cast<std::uint8_t>(r / count);
                texel[1] = static_cast<std::uint8_t>(g / count);
                texel[2] = static_cast<std::uint8_t>(b / count);
            }
        }
    }
}

} // namespace Orro
