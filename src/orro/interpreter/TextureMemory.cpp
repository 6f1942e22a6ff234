// The emulated texture memory: the texture image and its resource forms, tiles, palettes, block and
// tile loads, and the load records that stand in for TMEM.
//
// Index
//   1. Helpers and traces
//   2. Texture image commands (G_SETTIMG and its hash and path forms)
//   3. Tiles and the texture scale
//   4. Palette, block and tile loads
//   5. Load records: copy, erase, resolve
//   6. Word arrays

#include "orro/interpreter/Interpreter.h"

#include "orro/interpreter/CommandMarks.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/HostRuntimeServices.h"
#include "orro/interpreter/RunLoop.h"
#include "orro/resource/TextureResource.h"

#include "kit/log/Log.h"
#include "kit/resource/archive/ArchiveManager.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/filesystemtools/AtomicFile.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace Orro {
namespace {

// ---- 1. Helpers and traces -----------------------------------------------------------------

EnvSwitch sTextureMemoryTexLog("PORT_TEXLOG");
EnvSwitch sTextureMemoryTile1Log("PORT_TILE1LOG");
EnvSwitch sTmemLog("PORT_TMEMLOG");
EnvSwitch sTimgLogI8("PORT_TIMGLOG_I8");
EnvSwitch sBadTimgCtx("PORT_BADTIMG_CTX");
EnvSwitch sDrawLogSeq("PORT_DRAWLOG_SEQ");
EnvSwitch sTexDump("PORT_TEXDUMP");
// Read as a decimal number: LoadBlock dumps loads whose dxt equals it, and takes 64 when the
// switch is not set.
EnvSwitch sTexDumpDxt("PORT_TEXDUMP_DXT");

// Budgets for the traces. Most counters stop a message after a fixed number of prints so that a
// list replayed each frame cannot flood stderr; dumps instead picks the next file name, and
// subListsShown is a one-time latch.
struct Counters {
    int badAddress = 0;
    int badContext = 0;
    int badTimg = 0;
    int badLoad = 0;
    int detailSetImage = 0;
    int detailLoad = 0;
    int timg8 = 0;
    int tile1SetTile = 0;
    int tile1Load = 0;
    int tmemLoad = 0;
    int dumps = 0;
    bool subListsShown = false;
};
Counters sCounters;

// The loads test this much memory from the image address for pending readbacks instead of working
// out their exact length first.
constexpr std::uint32_t kMiB = 1u << 20;
// CopyToTmem refuses a longer load, so a damaged size cannot make it allocate and read without
// bound.
constexpr std::uint64_t kMaxLoadBytes = 0x400000;

// Both bit positions are inclusive: WordBits(w0, 21, 23) shifts by 21 and masks with 7. The span
// must stay below 64 bits, as the mask is built by shifting a 64-bit one.
constexpr std::uint32_t WordBits(std::uint64_t word, int low, int high) {
    return static_cast<std::uint32_t>((word >> low) & ((1ull << (high - low + 1)) - 1));
}

bool IsHostPointer(std::uintptr_t value) {
    return IsReadableHostAddress(value);
}
bool IsHostPointer(const void* pointer) {
    return IsHostPointer(reinterpret_cast<std::uintptr_t>(pointer));
}

// An exact comparison is enough, since 1.0f has an exact binary form. The loads use it to stay in
// whole-number arithmetic when nothing is scaled.
bool UnitScales(const TextureResourceInfo& info) {
    return info.horizontalScale == 1.0f && info.verticalScale == 1.0f;
}

// The commands from..to around cmd, never before the start of the running list and not past its
// end command.
void DumpAround(const DisplayCommand* cmd, int from, int to, const char* format) {
    if (cmd == nullptr) {
        return;
    }
    const DisplayListStack& stack = GetDisplayListStack();
    // With no list running, the command itself is the lower bound, so nothing before it is read.
    const DisplayCommand* start = stack.listStarts.empty() ? cmd : stack.listStarts.back();
    // A start beyond the command means the command does not belong to the running list, and then
    // no earlier memory may be taken for commands either.
    if (start == nullptr || start > cmd) {
        start = cmd;
    }
    for (int k = from; k <= to; ++k) {
        if (k < 0 && cmd + k < start) {
            continue;
        }
        const DisplayCommand& c = cmd[k];
        // The caller's format must take an int, an unsigned and an unsigned long, in this order;
        // the compiler cannot check it here.
        std::fprintf(stderr, format, k, static_cast<unsigned>(c.w0 & 0xFFFFFFFFu),
                     static_cast<unsigned long>(c.w1));
        // Tested from the command onward only: an end command at a negative offset must not cut
        // the dump short before it reaches the command of interest.
        if (k >= 0 && (OpcodeOf(c) == 0xDF || OpcodeOf(c) == 0xB8)) {
            break;
        }
    }
}

// The commands of a called list, up to its end command or 14 lines.
void DumpSubList(const DisplayCommand* list) {
    for (int i = 0; i < 14; ++i) {
        std::fprintf(stderr, "        %2d: %08x %016lx\n", i, static_cast<unsigned>(list[i].w0 & 0xFFFFFFFFu),
                     static_cast<unsigned long>(list[i].w1));
        // The test follows the print, so the end command itself shows up in the trace.
        if (OpcodeOf(list[i]) == 0xDF) {
            break;
        }
    }
}

bool CallsHostList(const DisplayCommand& c) {
    // The lower limit of 4 GiB keeps 32-bit segmented addresses from being followed as pointers;
    // the readability test then covers the rest.
    return OpcodeOf(c) == 0xDE && c.w1 > 0x100000000ull && IsHostPointer(static_cast<std::uintptr_t>(c.w1));
}

// The draw log's view of the commands after a G_SETTIMG (they usually load and draw it).
void TraceFollowing(const DisplayCommand* cmd) {
    for (int k = 1; k <= 7; ++k) {
        const DisplayCommand& c = cmd[k];
        std::fprintf(stderr, "    +%d: %08x %016lx\n", k, static_cast<unsigned>(c.w0 & 0xFFFFFFFFu),
                     static_cast<unsigned long>(c.w1));
        if (CallsHostList(c)) {
            DumpSubList(reinterpret_cast<const DisplayCommand*>(c.w1));
        }
        if (OpcodeOf(c) == 0xDF || OpcodeOf(c) == 0xB8) {
            return;
        }
    }
    // Reached only when none of the seven commands ended the list. It names the lists called at +1
    // and +4 once, until the counters are reset.
    if (!sCounters.subListsShown) {
        sCounters.subListsShown = true;
        for (int k : {1, 4}) {
            if (CallsHostList(cmd[k])) {
                std::fprintf(stderr, "  sub %+d -> %p\n", k, reinterpret_cast<const void*>(cmd[k].w1));
                DumpSubList(reinterpret_cast<const DisplayCommand*>(cmd[k].w1));
            }
        }
    }
}

// Which loaded object holds an address, for the load traces.
void WhereIs(const void* address, const char** name, unsigned long* offset) {
    // Both outputs are set on every path, so callers can print them unchecked. The name points at
    // the loader's own string and must not be freed.
    Dl_info info{};
    if (address != nullptr && dladdr(address, &info) != 0 && info.dli_fname != nullptr) {
        *name = info.dli_fname;
        *offset = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(address) -
                                             reinterpret_cast<std::uintptr_t>(info.dli_fbase));
        return;
    }
    *name = "?";
    *offset = 0;
}

const DisplayCommand* CurrentListStart() {
    const DisplayListStack& stack = GetDisplayListStack();
    // Null while no list runs; the callers that compare a command against it then find it not
    // below the start.
    return stack.listStarts.empty() ? nullptr : stack.listStarts.back();
}

// Reverses every whole unit of a line copied from a word array, counting units from the array's
// start so a line that begins inside a word keeps its partial words as they are.
void UnswapLine(std::uint8_t* line, std::size_t length, std::size_t offsetInArray, int unit) {
    const std::size_t u = static_cast<std::size_t>(unit);
    // Distance to the next unit boundary. With unit 4 and an offset of 6 in the array, first is 2:
    // bytes 0 and 1 stay, 2 to 5 are reversed, and so on while a whole unit fits. The outer
    // remainder turns an aligned offset into 0 instead of 4.
    std::size_t first = (u - offsetInArray % u) % u;
    for (std::size_t j = first; j + u <= length; j += u) {
        std::reverse(line + j, line + j + u);
    }
}

// The texture must be the object the resource pointer owns: keeping that pointer in the info keeps
// the pixels alive for as long as an image or slot holds the info.
TextureResourceInfo InfoOf(const std::shared_ptr<Kit::IResource>& resource, const TextureResource& texture) {
    TextureResourceInfo info;
    info.width = texture.Width;
    info.height = texture.Height;
    info.horizontalScale = texture.HByteScale;
    info.verticalScale = texture.VPixelScale;
    info.resource = resource;
    info.type = static_cast<std::uint32_t>(texture.Type);
    info.pixelBytes = texture.ImageDataSize;
    return info;
}

// Swaps the halves of every whole unit in the odd rows of a block load's copy.
void ApplyInterleave(TmemLoadRecord& record, std::uint32_t line, bool mode32) {
    // For 32-bit texels the row is twice the tile's line and the swapped unit is 16 bytes instead
    // of 8.
    const std::size_t pitch = mode32 ? static_cast<std::size_t>(line) * 2 : line;
    const std::size_t unit = mode32 ? 16 : 8;
    // Without a complete second row there is no odd row to swap.
    if (pitch == 0 || record.length < 2 * pitch) {
        return;
    }
    std::uint8_t* bytes = record.bytes.get();
    // Visits rows 1, 3, 5 and stops before an incomplete row. With a line of 16 and 40 bytes, only
    // bytes 16 to 31 change: 16-19 trade with 20-23 and 24-27 with 28-31. A second run with the
    // same arguments restores the bytes, which ResolveTileFromTmem uses to undo an earlier line
    // length.
    for (std::size_t row = 1; (row + 1) * pitch <= record.length; row += 2) {
        std::uint8_t* r = bytes + row * pitch;
        for (std::size_t k = 0; k + unit <= pitch; k += unit) {
            std::swap_ranges(r + k, r + k + unit / 2, r + k + unit / 2);
        }
    }
}

} // namespace

void ResetTextureDiagnosticsForTests() {
    // Replacing the whole struct also refills every trace budget, so a test sees the first
    // messages again.
    sCounters = Counters{};
}

// ---- 2. Texture image commands ---------------------------------------------------------------

bool Interpreter::HandleTextureImageCommand(DisplayCommand** slot) {
    // Handles three forms: a hash (0x20), a path (0x25) and a plain address. Each ends in
    // SetTextureImage or leaves the previous image in force. Control flow goes through the slot,
    // which is moved forward when more commands are consumed; the return value is false on every
    // path.
    DisplayCommand* cmd = *slot;
    const std::uint64_t w0 = cmd->w0;
    const auto format = static_cast<std::uint8_t>(WordBits(w0, 21, 23));
    const auto size = static_cast<std::uint8_t>(WordBits(w0, 19, 20));
    // The field stores the width minus one: 319 stands for 320 texels, and 0 gives a width of 1.
    const std::uint32_t width = WordBits(w0, 0, 11) + 1;
    const std::uint8_t op = OpcodeOf(*cmd);

    if (op == 0x20) {
        // The path hash rides in the second command; a miss also skips the command after the pair.
        DisplayCommand* second = cmd + 1;
        *slot = second;
        // The first word supplies the upper 32 bits and the second the lower: words 1 and 2 form
        // 0x100000002.
        const std::uint64_t hash = (second->w0 << 32) + second->w1;
        const char* path = nullptr;
        if (mResourceManager) {
            if (auto archives = mResourceManager->GetArchiveManager()) {
                path = archives->HashToCString(hash);
            }
        }
        // Covers an absent resource manager, an absent archive manager and an unknown hash alike.
        if (path == nullptr) {
            *slot = second + 1;
            return false;
        }
        std::shared_ptr<Kit::IResource> resource = LoadTextureResource(path);
        auto* texture = dynamic_cast<TextureResource*>(resource.get());
        // The cast of a null pointer is null too, so a failed load and a resource of another kind
        // both end here.
        if (texture == nullptr) {
            KIT_LOG_ERROR("G_SETTIMG_TESH_HASH: Texture is null");
            *slot = second + 1;
            return false;
        }
        // A texture without pixels leaves the previous image in force, and just the pair is
        // consumed.
        if (texture->ImageData != nullptr) {
            // This writes into the display list itself: the first command of the pair now carries
            // the pixel address.
            cmd->w1 = reinterpret_cast<std::uintptr_t>(texture->ImageData);
            SetTextureImage(format, size, width, texture->Flags, InfoOf(resource, *texture),
                            texture->ImageData);
        }
        return false;
    }

    if (op == 0x25) {
        // No path at all keeps the previous image without an error message.
        if (cmd->w1 == 0) {
            return false;
        }
        std::shared_ptr<Kit::IResource> resource =
            LoadTextureResource(reinterpret_cast<const char*>(cmd->w1));
        auto* texture = dynamic_cast<TextureResource*>(resource.get());
        // Unlike the hash form, a miss leaves the slot alone, so the following command still runs,
        // with the previous image.
        if (texture == nullptr) {
            KIT_LOG_ERROR("G_SETTIMG_TESH_FILEPATH: Texture is null");
            return false;
        }
        SetTextureImage(format, size, width, texture->Flags, InfoOf(resource, *texture), texture->ImageData);
        return false;
    }

    // G_SETTIMG.
    const std::uint64_t w1 = cmd->w1;
    const std::uintptr_t resolved = ResolveSegmentedAddress(this, w1);
    // Kept for the traces in CopyToTmem, which show the commands around it. It is recorded before
    // the address is checked, so that a command with a bad address can be found as well.
    mLastSetImage = cmd;
    const DisplayCommand* list = CurrentListStart();
    if (IsFrameDrawLogOn()) {
        std::fprintf(stderr, "[timg] w1=0x%lx -> %p fmt=%u siz=%u from list %p\n",
                     static_cast<unsigned long>(w1), reinterpret_cast<const void*>(resolved), format, size,
                     static_cast<const void*>(list));
        if (sDrawLogSeq.IsSet()) {
            TraceFollowing(cmd);
        }
    }
    // An upper half of all ones is the shape of a sign-extended 32-bit value; such words are
    // reported with their surroundings, four times at most.
    if (w1 >= 0xFFFFFFFF00000000ull && (w1 & 0xFFFFFFFFu) >= 0xA0000000u && sCounters.badTimg < 4) {
        ++sCounters.badTimg;
        std::fprintf(stderr, "[badtimg] w1=0x%lx list %p:\n", static_cast<unsigned long>(w1),
                     static_cast<const void*>(list));
        DumpAround(cmd, -6, 4, "    %+3d: %08x %016lx\n");
    }
    if (sTextureMemoryTile1Log.IsSet() && format == 4 && size == 2 && sCounters.detailSetImage < 2) {
        ++sCounters.detailSetImage;
        std::fprintf(stderr, "[detail] settimg w1=0x%lx -> %p list %p\n", static_cast<unsigned long>(w1),
                     reinterpret_cast<const void*>(resolved), static_cast<const void*>(list));
        DumpAround(cmd, -8, 8, "    %+3d: %08x %016lx\n");
    }
    if (sTimgLogI8.IsSet() && format == 4 && size == 1 && sCounters.timg8 < 40) {
        ++sCounters.timg8;
        std::fprintf(stderr, "[timg8] w1=0x%lx -> %p list %p\n", static_cast<unsigned long>(w1),
                     reinterpret_cast<const void*>(resolved), static_cast<const void*>(list));
    }

    // A zero address keeps the image that was set before.
    if (resolved == 0) {
        return false;
    }
    // An unreadable address also keeps the previous image. A message appears only for values that
    // fit in 32 bits, such as a segmented address that did not become a host pointer.
    if (!IsHostPointer(resolved)) {
        if (resolved <= 0xFFFFFFFFull && sCounters.badAddress < 5) {
            ++sCounters.badAddress;
            std::fprintf(stderr, "[timg] bad address 0x%lx from w1=0x%lx\n",
                         static_cast<unsigned long>(resolved), static_cast<unsigned long>(w1));
            if (sBadTimgCtx.IsSet() && sCounters.badContext < 2) {
                ++sCounters.badContext;
                DumpAround(cmd, -12, 4, "  [badctx] %+3d: %08x %016lx\n");
            }
        }
        return false;
    }

    const auto* address = reinterpret_cast<const std::uint8_t*>(resolved);
    TextureResourceInfo info;
    std::uint32_t flags = 0;
    // The address may lead to the text of a resource path instead of pixels. The pixels, flags and
    // scales then come from the loaded texture, and the address of the text is dropped.
    if (IsResourcePathAddress(resolved)) {
        std::shared_ptr<Kit::IResource> resource =
            LoadTextureResource(reinterpret_cast<const char*>(resolved));
        auto* texture = dynamic_cast<TextureResource*>(resource.get());
        if (texture == nullptr) {
            // The command after it would load from a picture that is not there.
            *slot = cmd + 1;
            return false;
        }
        address = texture->ImageData;
        flags = texture->Flags;
        info = InfoOf(resource, *texture);
    }
    SetTextureImage(format, size, width, flags, info, address);
    return false;
}

// Does the path lookup for a pointer that is not in a G_SETTIMG command. Segments are not resolved
// and a plain address passes through unchecked. On failure the outputs hold the original value,
// zero flags and an empty info, so the caller must test the result before using the address.
bool Interpreter::ResolveTexturePointer(std::uintptr_t value, const std::uint8_t*& address,
                                        std::uint32_t& flags, TextureResourceInfo& info) {
    address = reinterpret_cast<const std::uint8_t*>(value);
    flags = 0;
    info = TextureResourceInfo{};
    if (!IsResourcePathAddress(value)) {
        return true;
    }
    std::shared_ptr<Kit::IResource> resource = LoadTextureResource(reinterpret_cast<const char*>(value));
    auto* texture = dynamic_cast<TextureResource*>(resource.get());
    // A texture without pixels counts as a failure here, as the caller would get no address to
    // read.
    if (texture == nullptr || texture->ImageData == nullptr) {
        return false;
    }
    address = texture->ImageData;
    flags = texture->Flags;
    info = InfoOf(resource, *texture);
    return true;
}

// Records where the pixels are and copies none of them; the next load reads them. That load
// therefore sees what the memory holds then, not what it held at this call.
void Interpreter::SetTextureImage(std::uint8_t format, std::uint8_t size, std::uint32_t width,
                                  std::uint32_t flags, const TextureResourceInfo& info,
                                  const std::uint8_t* address) {
    if (sTextureMemoryTexLog.IsSet()) {
        std::fprintf(stderr, "[tex] timg fmt=%u siz=%u w=%u addr=%p\n", format, size, width,
                     static_cast<const void*>(address));
    }
    // One byte is enough to catch an image that starts inside a pending area. The loads test a
    // larger span once they are about to read.
    CompletePendingReadbacks(address, 1);
    TextureImage& image = mDisplay->textureImage;
    image.address = address;
    image.format = format;
    image.size = size;
    image.width = width;
    image.flags = flags;
    // The copied info shares ownership of its resource, so the address stays valid until another
    // image is set.
    image.info = info;
}

void Interpreter::CompletePendingReadbacks(const void* begin, std::size_t length) {
    if (begin == nullptr) {
        return;
    }
    const auto b = reinterpret_cast<std::uintptr_t>(begin);
    // The range is half open, from begin up to but not including begin plus length. The readback
    // must finish first, or the load would copy pixels from before the drawing.
    if (PendingReadbackOverlaps(b, b + length)) {
        ReadBackTargets();
    }
}

// ---- 3. Tiles and the texture scale ----------------------------------------------------------

void Interpreter::SetTile(std::uint8_t format, std::uint8_t size, std::uint16_t line, std::uint16_t tmem,
                          std::uint8_t tile, std::uint8_t palette, std::uint8_t cmt, std::uint8_t maskt,
                          std::uint8_t shiftt, std::uint8_t cms, std::uint8_t masks, std::uint8_t shifts) {
    if (sTextureMemoryTexLog.IsSet()) {
        std::fprintf(stderr,
                     "[tex] tile%u fmt=%u siz=%u line=%u tmem=%u pal=%u cms=%u masks=%u cmt=%u maskt=%u\n",
                     tile, format, size, line, tmem, palette, cms, masks, cmt, maskt);
    }
    // There are eight descriptors, and the mask wraps a larger number: tile 9 lands on 1.
    TileDescriptor& t = mDisplay->tiles[tile & 7];
    t.format = format;
    t.size = size;
    // Without a mask there is nothing to wrap: the console clamps.
    t.cmS = (cms == 0 && masks == 0) ? 2 : cms;
    // The value 2 is clamp. A wrap mode of 0 with a mask set stays 0.
    t.cmT = (cmt == 0 && maskt == 0) ? 2 : cmt;
    t.maskS = masks;
    t.maskT = maskt;
    t.shiftS = shifts;
    t.shiftT = shiftt;
    // The units differ between these two fields: the line is turned from 8-byte words into bytes
    // (8 becomes 64), while tmem stays in words and every reader multiplies it by 8.
    t.line = static_cast<std::uint32_t>(line) * 8;
    t.tmem = tmem;
    // The console's field is four bits; a background record hands over a whole word.
    t.palette = palette & 0x0F;
    // Two slots stand for the whole memory: address 0 uses the first, any other address the
    // second. Loads pick their slot through this field, so the tile must be set before the load
    // that goes through it.
    t.slot = tmem != 0 ? 1 : 0;
    // Both flags are raised whichever slot the tile uses, because a descriptor change can alter
    // what either texture samples.
    mDisplay->texturesChanged[0] = true;
    mDisplay->texturesChanged[1] = true;
    if (IsFrameDrawLogOn()) {
        std::fprintf(stderr, "[seq] settile %u fmt=%u siz=%u line=%u tmem=%u\n", tile, format, size, line,
                     tmem);
    }
    if (sTextureMemoryTile1Log.IsSet() && (tmem != 0 || tile == 1) && sCounters.tile1SetTile < 400) {
        ++sCounters.tile1SetTile;
        std::fprintf(stderr, "[tile1] settile %u fmt=%u siz=%u line=%u tmem=%u\n", tile, format, size, line,
                     tmem);
    }
}

void Interpreter::SetTileSize(std::uint8_t tile, std::uint16_t uls, std::uint16_t ult, std::uint16_t lrs,
                              std::uint16_t lrt) {
    if (sTextureMemoryTexLog.IsSet()) {
        std::fprintf(stderr, "[tex] tsize%u %u %u %u %u\n", tile, uls, ult, lrs, lrt);
    }
    // The corners are stored as given. LoadTile treats the same fields as quarter texels.
    TileDescriptor& t = mDisplay->tiles[tile & 7];
    t.uls = uls;
    t.ult = ult;
    t.lrs = lrs;
    t.lrt = lrt;
    mDisplay->texturesChanged[0] = true;
    mDisplay->texturesChanged[1] = true;
}

// The scales belong to the geometry state, which the vertex loads read.
void Interpreter::SetTextureScale(std::uint16_t scaleS, std::uint16_t scaleT, std::uint8_t tile,
                                  std::uint8_t on) {
    if (sTextureMemoryTexLog.IsSet()) {
        std::fprintf(stderr, "[tex] texture sc=%x tc=%x tile=%u on=%u\n", scaleS, scaleT, tile, on);
    }
    mGeometry->textureScaleS = scaleS;
    mGeometry->textureScaleT = scaleT;
    // Must come before firstTile is overwritten below. Repeating the command with the same tile
    // then does not mark the textures as changed.
    if (tile != mDisplay->firstTile) {
        mDisplay->texturesChanged[0] = true;
        mDisplay->texturesChanged[1] = true;
    }
    mDisplay->firstTile = tile;
}

// ---- 4. Palette, block and tile loads --------------------------------------------------------

void Interpreter::LoadTlut(std::uint8_t tile, std::uint16_t highIndex) {
    // Places a palette by its TMEM address. The area from word 256 up is modelled as two buffers
    // of 256 bytes, 128 colours each; a lower address is served by a pointer alone. palettes says
    // where to read the colours, paletteSources where they came from.
    DisplayProcessorState& dp = *mDisplay;
    const std::uint8_t* source = dp.textureImage.address;
    CompletePendingReadbacks(source, kMiB);
    const std::uint32_t tmem = dp.tiles[tile & 7].tmem;
    // A length in bytes, two per entry: a highest index of 255 gives 512.
    const std::uint32_t count = (static_cast<std::uint32_t>(highIndex) + 1) * 2;
    if (IsFrameDrawLogOn()) {
        std::fprintf(stderr, "[seq] tlut tmem=%u entries=%u src=%p\n", tmem * 8, highIndex + 1u,
                     static_cast<const void*>(source));
    }
    // Before any G_SETTIMG (or after one that did not resolve) there is nothing to read.
    if (!IsHostPointer(source)) {
        return;
    }
    std::size_t offset = 0;
    if (count <= sizeof mPaletteScratch) {
        // Data from a word array has its bytes reversed within each word, so it is put in order in
        // the scratch buffer, and the rest of the function reads from there.
        if (const int unit = FindWordArray(source, &offset); unit != 0) {
            std::memcpy(mPaletteScratch, source, count);
            UnswapLine(mPaletteScratch, count, offset, unit);
            source = mPaletteScratch;
        }
    }
    // Each palette entry fills an 8-byte TMEM word but only two bytes of a buffer, so the word
    // address times 2 is the buffer position, with the palette area starting at 512.
    const std::uint32_t w = tmem * 2;
    // Below the palette area nothing is copied: the palette pointer refers to the source itself.
    if (w < 512) {
        dp.palettes[1] = source;
        dp.paletteSources[1] = source;
    } else if (highIndex == 255 && tmem == 256) {
        // A full palette of 256 entries at the start of the area is split: the first 128 colours
        // go to buffer 0, the rest to buffer 1.
        std::memcpy(dp.paletteBuffers[0], source, 256);
        std::memcpy(dp.paletteBuffers[1], source + 256, 256);
        dp.palettes[0] = dp.paletteBuffers[0];
        dp.palettes[1] = dp.paletteBuffers[1];
        dp.paletteSources[0] = source;
        dp.paletteSources[1] = source + 256;
    } else if (w - 512 < 256) {
        // Word 272, the second palette of 16 colours, gives 544 - 512 = 32, which is byte 32 of
        // buffer 0.
        const std::uint32_t at = w - 512;
        // The copy is cut off at the end of this buffer: at position 224, a load of 64 bytes
        // writes 32. Colours outside the written span keep their earlier values, so several small
        // palettes can share a buffer.
        std::memcpy(dp.paletteBuffers[0] + at, source, std::min(count, 256 - at));
        dp.palettes[0] = dp.paletteBuffers[0];
        dp.paletteSources[0] = source;
    } else {
        // The second buffer begins at word 384, where 768 - 768 gives 0.
        const std::uint32_t at = w - 768;
        std::memcpy(dp.paletteBuffers[1] + at, source, std::min(count, 256 - at));
        dp.palettes[1] = dp.paletteBuffers[1];
        dp.paletteSources[1] = source;
    }
}

namespace {

// Looks the texture up by the slot's info, so the loads call it after that field is filled in.
void MarkBlended(const Interpreter& in, TmemSlot& slot) {
    const BlendedTexture* blended = in.FindBlendedTexture(slot.info);
    slot.blended = blended != nullptr ? 1 : 0;
    slot.replacementPresent = blended != nullptr && blended->replacement != nullptr ? 1 : 0;
}

// CopyToTmem hands back the source pointer when it refuses a load. Comparing with the newest
// record tells the two results apart: only a real copy narrows the readable length and gives the
// slot a share of the bytes, which then outlive the record if a later load erases it.
void PointSlotAtCopy(TmemSlot& slot, const TmemLoadRecords& records, const std::uint8_t* copy) {
    if (!records.empty() && copy == records.back().bytes.get()) {
        slot.readableBytes = records.back().length;
        slot.keepAlive = records.back().bytes;
    }
}

} // namespace

// Fills the tile's slot from the current image as one run of bytes. The upper-left corner is
// ignored. Pixels of a resource are read in place, while those of plain memory are copied into a
// load record, so later writes to that memory do not change the loaded texture.
void Interpreter::LoadBlock(std::uint8_t tile, std::uint16_t, std::uint16_t, std::uint32_t lrs,
                            std::uint16_t dxt) {
    DisplayProcessorState& dp = *mDisplay;
    const TextureImage& image = dp.textureImage;
    CompletePendingReadbacks(image.address, kMiB);
    const bool readable = IsHostPointer(image.address);
    // The size is known only for a resource; for plain memory SIZE_MAX stands for no known limit.
    const std::size_t imageBytes = image.info.resource ? image.info.pixelBytes : SIZE_MAX;

    // 2048 texels of 16 bits are exactly the 4096 bytes that are written out.
    if (sTexDump.IsSet() && lrs == 2047 && image.size == 2 && readable && imageBytes >= 4096) {
        const long wanted = sTexDumpDxt.IsSet() ? std::strtol(sTexDumpDxt.Value().c_str(), nullptr, 10) : 64;
        if (dxt == wanted) {
            char path[4096];
            // The number wraps after 40, so tex_00.bin is overwritten by the forty-first dump.
            std::snprintf(path, sizeof path, "%s/tex_%02d.bin", sTexDump.Value().c_str(),
                          sCounters.dumps % 40);
            ++sCounters.dumps;
            Kit::WriteFileAtomically(path, image.address, 4096);
        }
    }
    if (sTextureMemoryTexLog.IsSet()) {
        std::fprintf(stderr, "[tex] loadblock t%u siz=%u lrs=%u dxt=%u data:", tile, image.size, lrs, dxt);
        if (readable) {
            for (std::size_t i = 0; i < std::min<std::size_t>(24, imageBytes); ++i) {
                std::fprintf(stderr, "%02x", image.address[i]);
            }
        }
        std::fputc('\n', stderr);
    }

    // lrs is the index of the last texel, hence the added one: 2047 at 16 bits per texel gives
    // 2048 texels and 4096 bytes. It is widened first so that the sum cannot wrap.
    const std::uint64_t texels = static_cast<std::uint64_t>(lrs) + 1;
    std::uint64_t b = 0;
    switch (image.size) {
    case 0:
        // Two texels share a byte, and an odd count is rounded down.
        b = texels / 2;
        break;
    case 1:
        b = texels;
        break;
    case 2:
        b = texels * 2;
        break;
    default:
        b = texels * 4;
        break;
    }
    const TextureResourceInfo& info = image.info;
    std::uint64_t s = b;
    if (!UnitScales(info)) {
        // Each scale is truncated by itself, so the order counts: 5 bytes at 1.5 by 1.5 become 7
        // and then 10, while a single product of 11.25 would give 11.
        s = static_cast<std::uint64_t>(
            std::trunc(std::trunc(static_cast<double>(b) * info.horizontalScale) * info.verticalScale));
    }
    const TileDescriptor& t = dp.tiles[tile & 7];
    TmemSlot& slot = dp.tmem[t.slot];
    // loadedSize is the size the command asked for and size the scaled one; they are equal when
    // nothing is scaled.
    slot.loadedSize = static_cast<std::uint32_t>(b);
    slot.size = static_cast<std::uint32_t>(s);

    // Unless a row length can be derived below, the whole load counts as a single line.
    std::uint64_t line = s;
    // An image width of 1 says nothing about the rows, so the single line stays.
    if (image.width >= 2) {
        // A scaled picture takes its row length from its real height: 8192 bytes over 64 rows give
        // 128 a row.
        if (!UnitScales(info) && info.height != 0 && s % info.height == 0) {
            line = s / info.height;
        } else {
            std::uint64_t w = 0;
            switch (image.size) {
            case 0:
                w = (image.width + 1) / 2;
                break;
            case 1:
                w = image.width;
                break;
            case 2:
                w = static_cast<std::uint64_t>(image.width) * 2;
                break;
            default:
                w = static_cast<std::uint64_t>(image.width) * 4;
                break;
            }
            // The image width is believed only if the load holds several whole rows. A width of 32
            // at 16 bits makes rows of 64 bytes: a load of 2048 bytes gets lines of 64, but 2080
            // leaves a remainder of 32 and stays one line.
            line = (w != 0 && w < s && s % w == 0) ? w : s;
        }
    }
    slot.fullImageLineSize = slot.lineSize = static_cast<std::uint32_t>(line);
    slot.flags = image.flags;
    slot.info = info;
    slot.data = slot.source = image.address;
    slot.readableBytes = imageBytes;
    // Letting go of the old bytes before the copy allows TmemBytes to hand the same buffer out
    // again, which it does only when nobody else holds it.
    slot.keepAlive.reset();

    if (info.resource) {
        // The resource is read in place; an older record there must not shadow it at import.
        EraseTmemRange(static_cast<std::uint32_t>(t.tmem) * 8, std::max<std::uint32_t>(slot.loadedSize, 8));
    } else {
        slot.data = CopyToTmem(t.tmem, image.address, static_cast<std::uint32_t>(s),
                               static_cast<std::uint32_t>(s), 1);
        PointSlotAtCopy(slot, mTmemRecords, slot.data);
        // With dxt at zero the load does not tell where rows begin. The swap of the odd rows is
        // postponed to ResolveTileFromTmem, which knows the line length of the tile that reads the
        // data.
        if (dxt == 0) {
            if (TmemLoadRecord* record =
                    NewestRecordAt(mTmemRecords, static_cast<std::uint32_t>(t.tmem) * 8)) {
                record->interleavePending = 1;
            }
        }
    }
    MarkBlended(*this, slot);
    dp.texturesChanged[t.slot] = true;
}

// Cuts a rectangle out of the current image. Corners are inclusive and in quarter texels. As with
// LoadBlock, a resource is read in place and plain memory is copied, but here the rows are packed
// together in the copy.
void Interpreter::LoadTile(std::uint8_t tile, std::uint16_t uls, std::uint16_t ult, std::uint16_t lrs,
                           std::uint16_t lrt) {
    DisplayProcessorState& dp = *mDisplay;
    const TextureImage& image = dp.textureImage;
    CompletePendingReadbacks(image.address, kMiB);
    if (sTextureMemoryTexLog.IsSet()) {
        std::fprintf(stderr, "[tex] loadtile t%u %u %u %u %u\n", tile, uls, ult, lrs, lrt);
    }
    // The shift that turns texels into bytes: 2 for 32-bit, 1 for 16-bit, and 0 for the smaller
    // sizes, which count one byte per texel.
    const int k = image.size == 3 ? 2 : image.size == 2 ? 1 : 0;
    // A lower-right corner before the upper-left one loads nothing.
    const std::int64_t columns = std::max<std::int64_t>(0, ((static_cast<std::int64_t>(lrs) - uls) >> 2) + 1);
    // An lrt of 124 with an ult of 0 gives 31 + 1 = 32 rows. The subtraction is signed so that a
    // reversed pair turns negative and is raised to 0 instead of wrapping to a huge count.
    const std::int64_t rows = std::max<std::int64_t>(0, ((static_cast<std::int64_t>(lrt) - ult) >> 2) + 1);
    std::uint64_t l = static_cast<std::uint64_t>(columns) << k;
    const std::uint64_t m = static_cast<std::uint64_t>(rows) * l;
    std::uint64_t o = static_cast<std::uint64_t>(image.width) << k;
    const TextureResourceInfo& info = image.info;
    std::uint64_t t = 0;
    std::uint64_t u = m;
    if (UnitScales(info)) {
        // Byte offset of the upper-left corner. For uls 16 and ult 8 in a 16-bit image 64 wide, it
        // is 4 * 2 + 2 * 128 = 264.
        t = (static_cast<std::uint64_t>(uls / 4) << k) + static_cast<std::uint64_t>(ult / 4) * o;
    } else {
        const double h = info.horizontalScale, v = info.verticalScale;
        u = static_cast<std::uint64_t>(static_cast<double>(m) * (v * h));
        // Rows grow by the vertical scale and the sum by the horizontal one. With both at 2, a
        // line of 64 bytes, row 2 and column byte 8, this is (2 * 2 * 64 + 8) * 2 = 528. It needs
        // the unscaled line length, so it comes before the next two assignments.
        t = static_cast<std::uint64_t>(
            std::trunc((static_cast<double>(ult / 4) * v * static_cast<double>(o) +
                        static_cast<double>(static_cast<std::uint64_t>(uls / 4) << k)) *
                       h));
        o = static_cast<std::uint64_t>(std::trunc(static_cast<double>(o) * h));
        l = static_cast<std::uint64_t>(std::trunc(static_cast<double>(l) * h));
    }
    TileDescriptor& td = dp.tiles[tile & 7];
    TmemSlot& slot = dp.tmem[td.slot];
    slot.loadedSize = static_cast<std::uint32_t>(m);
    slot.size = static_cast<std::uint32_t>(u);
    slot.fullImageLineSize = static_cast<std::uint32_t>(o);
    slot.lineSize = static_cast<std::uint32_t>(l);
    slot.flags = image.flags;
    slot.info = info;
    // A null image stays null: adding the offset would make it look like an address.
    slot.data = slot.source = image.address != nullptr ? image.address + t : nullptr;
    slot.keepAlive.reset();
    slot.readableBytes = SIZE_MAX;
    if (info.resource) {
        // What is left of the picture after the corner; a corner beyond the end leaves 0 readable
        // bytes instead of a wrapped difference.
        slot.readableBytes = info.pixelBytes > t ? info.pixelBytes - t : 0;
        EraseTmemRange(static_cast<std::uint32_t>(td.tmem) * 8, std::max<std::uint32_t>(slot.loadedSize, 8));
    }
    // An empty rectangle has a row length of 0, which the row count below could not be divided by.
    if (!info.resource && l != 0) {
        slot.data = CopyToTmem(td.tmem, slot.data, static_cast<std::uint32_t>(l),
                               static_cast<std::uint32_t>(o), static_cast<std::uint32_t>(u / l));
        PointSlotAtCopy(slot, mTmemRecords, slot.data);
        // Rows were the image's full width apart in the source but lie directly one after another
        // in the copy.
        slot.fullImageLineSize = static_cast<std::uint32_t>(l);
    }
    MarkBlended(*this, slot);
    // A tile load also sets the tile's size, which LoadBlock leaves alone.
    td.uls = uls;
    td.ult = ult;
    td.lrs = lrs;
    td.lrt = lrt;
    dp.texturesChanged[td.slot] = true;
}

// ---- 5. Load records -------------------------------------------------------------------------

const std::uint8_t* Interpreter::CopyToTmem(std::uint32_t tmemWord, const std::uint8_t* source,
                                            std::uint32_t lineBytes, std::uint32_t stride,
                                            std::uint32_t lines) {
    const std::uint32_t start = tmemWord * 8;
    // Multiplied in 64 bits, so an oversized load is seen by the limit below instead of wrapping
    // to a small length.
    const std::uint64_t length = static_cast<std::uint64_t>(lineBytes) * lines;
    const auto len32 = static_cast<std::uint32_t>(std::min<std::uint64_t>(length, 0xFFFFFFFFu));

    if (IsFrameDrawLogOn() || sTextureMemoryTile1Log.IsSet()) {
        const char* name;
        unsigned long offset;
        WhereIs(source, &name, &offset);
        if (IsFrameDrawLogOn()) {
            std::fprintf(stderr, "[seq] load tmem=%u len=%u src=%p (%s+0x%lx)\n", tmemWord, len32,
                         static_cast<const void*>(source), name, offset);
        }
        if (sTextureMemoryTile1Log.IsSet() && (tmemWord != 0 || length > 2048)) {
            if (tmemWord == 256 && sCounters.detailLoad < 2 && mLastSetImage != nullptr &&
                mLastSetImage >= CurrentListStart()) {
                ++sCounters.detailLoad;
                std::fprintf(stderr, "[detail] settimg at %p:\n", static_cast<const void*>(mLastSetImage));
                DumpAround(mLastSetImage, -10, 6, "    %+3d: %08x %016lx\n");
            }
            if (sCounters.tile1Load < 100000) {
                ++sCounters.tile1Load;
                std::fprintf(stderr, "[tile1] load tmem=%u len=%u src=%p (%s+0x%lx)\n", tmemWord, len32,
                             static_cast<const void*>(source), name, offset);
            }
        }
    }
    // Picks out loads that begin in the lower half of TMEM, or right at its end, and reach past
    // byte 2048, where palettes live.
    if (sTmemLog.IsSet() && tmemWord <= 256 && start + length > 2048 && sCounters.tmemLoad < 300) {
        ++sCounters.tmemLoad;
        std::fprintf(stderr, "[tmem] load start=%u len=%u src=%p (line %u x %u)\n", start, len32,
                     static_cast<const void*>(source), lineBytes, lines);
    }

    // A refused load returns the source pointer itself, which is how the callers notice that no
    // record was made.
    if (!IsHostPointer(source) || lineBytes == 0 || lines == 0 || length > kMaxLoadBytes) {
        if (reinterpret_cast<std::uintptr_t>(source) >= 0xFFFFFFFF00000000ull && mLastSetImage != nullptr &&
            sCounters.badLoad < 3) {
            ++sCounters.badLoad;
            std::fprintf(stderr, "[badload] src=%p tmem=%u len=%u, last settimg at %p:\n",
                         static_cast<const void*>(source), tmemWord, len32,
                         static_cast<const void*>(mLastSetImage));
            if (mLastSetImage >= CurrentListStart()) {
                DumpAround(mLastSetImage, -6, 4, "    %+3d: %08x %016lx\n");
            }
        }
        // The range is erased even though nothing is copied: the command would have overwritten
        // it, and an older record left there would be taken for the new texture. A load without
        // length clears one 8-byte word.
        EraseTmemRange(start, length != 0 ? len32 : 8);
        return source;
    }

    // The range is cleared before the new record is added, which would otherwise be cut as well.
    EraseTmemRange(start, len32);
    TmemLoadRecord record;
    record.start = start;
    record.length = len32;
    record.source = source;
    record.bytes = TmemBytes(len32);
    std::size_t arrayOffset = 0;
    const int unit = FindWordArray(source, &arrayOffset);
    for (std::uint32_t i = 0; i < lines; ++i) {
        std::uint8_t* line = record.bytes.get() + static_cast<std::size_t>(i) * lineBytes;
        std::memcpy(line, source + static_cast<std::size_t>(i) * stride, lineBytes);
        if (unit != 0) {
            // The unit boundaries belong to the array and not to the copy, so each row passes its
            // own offset within the array.
            UnswapLine(line, lineBytes, arrayOffset + static_cast<std::size_t>(i) * stride, unit);
        }
    }
    // New records go to the back, where PointSlotAtCopy looks for them. The returned pointer
    // survives growth of the vector, as the bytes are a separate allocation.
    mTmemRecords.push_back(std::move(record));
    return mTmemRecords.back().bytes.get();
}

// Removes a byte range from the records and keeps what sticks out on either side. Erasing 2048 to
// 3072 from a record of 0 to 4096 leaves a head of 0 to 2048 and a tail of 3072 to 4096.
void Interpreter::EraseTmemRange(std::uint32_t start, std::uint32_t length) {
    const std::uint64_t end = static_cast<std::uint64_t>(start) + length;
    const auto overlaps = [&](const TmemLoadRecord& record) {
        // The ranges are half open: a record that ends exactly where the erased range starts is
        // not touched.
        return record.start < end && start < static_cast<std::uint64_t>(record.start) + record.length;
    };
    // Most loads land on memory no record holds: nothing to rebuild.
    if (std::none_of(mTmemRecords.begin(), mTmemRecords.end(), overlaps)) {
        return;
    }
    // The pieces left of the records the range touches, then every record it did not touch: the
    // pieces count as older than all of those.
    TmemLoadRecords& survivors = mTmemRecordsScratch;
    survivors.clear();
    for (TmemLoadRecord& record : mTmemRecords) {
        if (!overlaps(record)) {
            continue;
        }
        const std::uint64_t recordEnd = static_cast<std::uint64_t>(record.start) + record.length;
        if (record.start < start) {
            TmemLoadRecord head;
            head.start = record.start;
            head.length = start - record.start;
            head.source = record.source;
            // A piece gets a buffer of its own, as the old one is retired whole and may still be
            // read through a slot.
            head.bytes = TmemBytes(head.length);
            std::memcpy(head.bytes.get(), record.bytes.get(), head.length);
            survivors.push_back(std::move(head));
        }
        if (recordEnd > end) {
            // Offset of the tail within the old record; both the bytes and the source address move
            // on by it.
            const auto cut = static_cast<std::uint32_t>(end - record.start);
            TmemLoadRecord tail;
            tail.start = static_cast<std::uint32_t>(end);
            tail.length = static_cast<std::uint32_t>(recordEnd - end);
            tail.source = record.source != nullptr ? record.source + cut : nullptr;
            tail.bytes = TmemBytes(tail.length);
            std::memcpy(tail.bytes.get(), record.bytes.get() + cut, tail.length);
            survivors.push_back(std::move(tail));
        }
        // Comes after both pieces are copied, since it takes the bytes away. Start and length stay
        // in the record, so the second pass still recognises it as touched.
        RetireTmemBytes(record);
    }
    for (TmemLoadRecord& record : mTmemRecords) {
        if (!overlaps(record)) {
            survivors.push_back(std::move(record));
        }
    }
    // Swapping keeps the storage of both vectors for the next call; the clear then drops the
    // emptied old records.
    mTmemRecords.swap(survivors);
    survivors.clear();
}

// Reuses a retired buffer of exactly this length or allocates one. The contents are not
// initialised either way, so the caller must write every byte.
std::shared_ptr<std::uint8_t[]> Interpreter::TmemBytes(std::uint32_t length) {
    for (auto it = mRetiredTmemBytes.begin(); it != mRetiredTmemBytes.end(); ++it) {
        // A count of 1 means that only the retired list holds the buffer. With a higher one a slot
        // may still be reading it, and writing new pixels would change that texture.
        if (it->length == length && it->bytes.use_count() == 1) {
            std::shared_ptr<std::uint8_t[]> bytes = std::move(it->bytes);
            mRetiredTmemBytes.erase(it);
            return bytes;
        }
    }
    return std::make_shared_for_overwrite<std::uint8_t[]>(length);
}

void Interpreter::RetireTmemBytes(TmemLoadRecord& record) {
    // A few are enough for the loads that come back frame after frame.
    constexpr std::size_t kKept = 8;
    if (record.bytes == nullptr) {
        return;
    }
    // The list is in order of retirement, so the front entry is the oldest. Dropping it releases
    // only this list's share of the bytes.
    if (mRetiredTmemBytes.size() >= kKept) {
        mRetiredTmemBytes.erase(mRetiredTmemBytes.begin());
    }
    TmemLoadRecord& retired = mRetiredTmemBytes.emplace_back();
    retired.length = record.length;
    retired.bytes = std::move(record.bytes);
}

// Points the tile's slot at the newest record that holds its TMEM address. This lets a tile read
// data that was loaded through another tile, or start in the middle of a load.
void Interpreter::ResolveTileFromTmem(std::uint8_t tile) {
    DisplayProcessorState& dp = *mDisplay;
    const TileDescriptor& t = dp.tiles[tile & 7];
    const std::uint32_t address = static_cast<std::uint32_t>(t.tmem) * 8;
    TmemLoadRecord* record = NewestRecordAt(mTmemRecords, address);
    // No record means the slot stays as the load left it, which is the case for resources read in
    // place.
    if (record == nullptr) {
        return;
    }
    if (record->interleavePending && t.line != 0 && t.line % 8 == 0) {
        const bool mode32 = t.size == 3;
        // The bytes are swapped in place, so the line length and mode last applied are remembered;
        // repeating the swap for an unchanged tile would undo it.
        if (record->appliedLine != t.line || (record->applied32 != 0) != mode32) {
            // Another line length was applied before. The same swap run again takes it back, so
            // that the new one starts from the bytes as loaded.
            if (record->appliedLine != 0) {
                ApplyInterleave(*record, record->appliedLine, record->applied32 != 0);
            }
            ApplyInterleave(*record, t.line, mode32);
            record->appliedLine = t.line;
            record->applied32 = mode32 ? 1 : 0;
        }
    }
    const std::uint32_t f = address - record->start;
    TmemSlot& slot = dp.tmem[t.slot];
    // The slot already reads this spot, so the sizes and row length set by the load are kept.
    if (slot.data == record->bytes.get() + f) {
        return;
    }
    slot.data = record->bytes.get() + f;
    slot.source = record->source != nullptr ? record->source + f : nullptr;
    // From a position inside the record only the rest counts: starting 1024 bytes into a record of
    // 4096 leaves 3072.
    slot.loadedSize = slot.size = record->length - f;
    if (t.line != 0) {
        slot.lineSize = slot.fullImageLineSize = t.line;
    }
    slot.flags = 0;
    // The bytes come from a record and not from a resource, so scales, flags and replacement marks
    // of the slot's former texture must not be applied to them.
    slot.info = TextureResourceInfo{};
    slot.blended = 0;
    slot.replacementPresent = 0;
    slot.readableBytes = record->length - f;
    slot.keepAlive = record->bytes;
}

// The order of the tests matters: the prefix check reads memory at the address, so it runs last,
// after odd values and unreadable addresses are ruled out.
bool IsResourcePathAddress(std::uint64_t value) {
    // Values from damaged lists land anywhere; console addresses and unmappable ones are never read.
    return (value & 1) == 0 && IsReadableHostAddress(static_cast<std::uintptr_t>(value)) &&
           Kit::ResourceManager::HasResourcePathPrefix(reinterpret_cast<const char*>(value));
}

// ---- 6. Word arrays --------------------------------------------------------------------------

int FindWordArray(const void* address, std::size_t* offset) {
    WordArrayRegistry& registry = GetWordArrayRegistry();
    // Sorted on first use after a change. Code that adds an array has to clear the flag, or the
    // binary search below runs on unsorted entries.
    if (!registry.sorted) {
        std::sort(registry.arrays.begin(), registry.arrays.end(),
                  [](const WordArray& a, const WordArray& b) { return a.begin < b.begin; });
        registry.sorted = true;
    }
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    // Finds the first array that begins after the address; the one before it is the only
    // candidate. With arrays at 100 to 200 and 300 to 340, address 310 finds the second with
    // offset 10, while 250 falls back to the first and fails its end test.
    auto it =
        std::upper_bound(registry.arrays.begin(), registry.arrays.end(), a,
                         [](std::uintptr_t value, const WordArray& entry) { return value < entry.begin; });
    // The address lies before every array, or there are none, and there is no entry to step back
    // to.
    if (it == registry.arrays.begin()) {
        return 0;
    }
    --it;
    if (a >= it->end) {
        return 0;
    }
    // The offset is written only when an array is found; on a return of 0 the caller's value stays
    // as it was.
    if (offset != nullptr) {
        *offset = a - it->begin;
    }
    return it->unit;
}

const std::uint8_t* Interpreter::NewestTmemSource(std::uint32_t tmemByte) {
    const TmemLoadRecord* record = NewestRecordAt(mTmemRecords, tmemByte);
    // This is the address the record was loaded from, without adding the distance of tmemByte from
    // the record's start.
    return record != nullptr ? record->source : nullptr;
}

} // namespace Orro
