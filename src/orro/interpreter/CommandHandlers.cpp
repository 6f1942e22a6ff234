// The command handlers: each decodes its command's bit fields and calls the interpreter.
//
// Index
//   1. Field helpers and resource lookups
//   2. Display lists (G_DL and its resource, index and depth-branch forms, G_ENDDL)
//   3. Matrices (G_MTX and its resource forms, G_POPMTX)
//   4. Vertices and triangles
//   5. Words, memory blocks and geometry modes
//   6. Other modes, combiner, colours and conversion
//   7. Tiles, texture loads and texture images
//   8. Rectangles and backgrounds
//   9. Frame buffers and colour images
//  10. No-op markers, custom shaders, directories

#include "CommandHandlers.h"

#include "orro/interpreter/CommandMarks.h"
#include "orro/interpreter/CustomShaders.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/RunLoop.h"
#include "orro/interpreter/TextureMemory.h"

#include "kit/log/Log.h"
#include "kit/resource/ResourceManager.h"

#include <cstdio>
#include <cstring>
#include <string>

// Optional hooks another module of the process may provide for the matrix trace.
extern "C" {
// Weak symbols that no module defines have a null address, so the trace must compare each of these
// three with nullptr before calling it.
__attribute__((weak)) void Port_DlBufferWhere(const void* pointer, int* buffer, unsigned long* offset);
__attribute__((weak)) int Port_DlBufferActive();
__attribute__((weak)) unsigned long Port_DlBufferBase();
}

namespace Orro::Handlers {
namespace {

using Detail::Running;

// ---- 1. Field helpers and resource lookups -------------------------------------------------

constexpr std::uint32_t Bits(std::uint64_t word, int low, int high) {
    // Cuts out bits low to high, both included: Bits(0x12345678, 16, 23) gives 0x34. The field
    // must be 1 to 63 bits wide, since a 64-bit shift is undefined, and what exceeds 32 bits is
    // dropped by the cast.
    return static_cast<std::uint32_t>((word >> low) & ((1ull << (high - low + 1)) - 1));
}
constexpr std::uint32_t Low(std::uint64_t word) {
    return static_cast<std::uint32_t>(word);
}
// Takes the low 24 bits as a two's complement number by moving its sign bit to bit 31 and shifting
// back. 0xFFFFFC becomes -4, and an opcode or tile number in the bits above falls away.
constexpr std::int32_t Signed24(std::uint64_t word) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(word) << 8) >> 8;
}
constexpr std::int16_t Signed16(std::uint32_t value) {
    return static_cast<std::int16_t>(value & 0xFFFF);
}
// The same sign extension for a 9-bit field: 0x1FF becomes -1 and 0x0FF stays 255. Bits above the
// ninth are shifted out, so callers need not clear them.
constexpr std::int16_t Signed9(std::uint32_t value) {
    return static_cast<std::int16_t>(static_cast<std::int32_t>(value << 23) >> 23);
}

// Both switches are read by Noop: this one forces the HUD anchor to 0, the next keeps kind 0x53
// from raising the 3D scene mark.
EnvSwitch sNoHudAnchor("PORT_NO_HUD_ANCHOR");
EnvSwitch sNo3dSceneMark("PORT_NO_3D_SCENE_MARK");

constexpr char kPathMarker[] = "__TESH__";
// Eight characters; the terminating zero is left out of the count, so adding this length to a
// marked path lands on its first real character.
constexpr std::size_t kPathMarkerLength = sizeof kPathMarker - 1;

// Goes through the running interpreter's segment table, so the result depends on the segments set
// at the moment the command runs. Handlers that use w1 without this call take it as a plain host
// address.
std::uintptr_t Resolve(std::uint64_t value) {
    return ResolveSegmentedAddress(&Running(), value);
}

// The word is read directly as a pointer to a path string, without segment resolution. A missing
// manager or a null path gives 0, which callers treat the same way as a resource that was not
// found.
std::uintptr_t DataByPath(std::uint64_t pathPointer) {
    Kit::ResourceManager* manager = GetInterpreterResourceManager();
    if (manager == nullptr || pathPointer == 0) {
        return 0;
    }
    return reinterpret_cast<std::uintptr_t>(
        manager->GetResourceDataByName(reinterpret_cast<const char*>(pathPointer)));
}

// The 64-bit resource hash is split over the command after the opcode: w0 = 1 and w1 = 2 give
// 0x100000002. Each word is expected to hold 32 bits, because a larger w1 would carry into the
// upper half.
std::uint64_t HashOf(const DisplayCommand& second) {
    return (second.w0 << 32) + second.w1;
}

// Takes the second command of a pair, so callers pass cmd[1] and also have to move the slot over
// it.
std::uintptr_t DataByHash(const DisplayCommand& second) {
    Kit::ResourceManager* manager = GetInterpreterResourceManager();
    if (manager == nullptr) {
        return 0;
    }
    return reinterpret_cast<std::uintptr_t>(manager->GetResourceDataByCrc(HashOf(second)));
}

DisplayCommand* AsList(std::uintptr_t address) {
    return reinterpret_cast<DisplayCommand*>(address);
}

// The three triangles' slots must name loaded vertices.
void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // One index past the limit drops the whole triangle, and the list simply goes on. This keeps
    // damaged command bytes, which can name slots up to 255, from indexing outside the vertex
    // array.
    if (a < kLoadableVertexSlots && b < kLoadableVertexSlots && c < kLoadableVertexSlots) {
        Running().EmitTriangle(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), false);
    }
}

// Unpacks red from the top byte down to alpha in the lowest: 0xFF800040 gives 255, 128, 0 and 64.
ColourRGBA ColourOf(std::uint64_t w1) {
    return ColourRGBA{static_cast<std::uint8_t>(Bits(w1, 24, 31)),
                      static_cast<std::uint8_t>(Bits(w1, 16, 23)), static_cast<std::uint8_t>(Bits(w1, 8, 15)),
                      static_cast<std::uint8_t>(Bits(w1, 0, 7))};
}

// Microcode 4 keeps the flags in the low byte with the push bit stored inverted, hence the
// exclusive or with 1; the others keep them unchanged in bits 16 to 23. The path and hash forms
// need this choice at run time, whereas Mtx and MtxLegacy each fix one of the two layouts.
std::uint8_t MatrixFlagsForMicrocode(std::uint64_t w0) {
    return GetMicrocodeIndex() == 4 ? static_cast<std::uint8_t>(Bits(w0, 0, 7) ^ 1)
                                    : static_cast<std::uint8_t>(Bits(w0, 16, 23));
}

// These two limit repeated messages: VtxWide prints at most four dumps and PushShader reports
// exhausted ids once. They last for the whole process until ResetHandlerDiagnosticsForTests clears
// them.
int sBadVtxDumps = 0;
bool sShaderIdsExhausted = false;

// ---- 2. Display lists ----------------------------------------------------------------------

// Push or branch to a found target, as G_DL does with its branch flag.
bool CallOrBranch(DisplayCommand** slot, const DisplayCommand* cmd, DisplayCommand* target, bool branch) {
    // A call with no target is skipped by returning false, so the list carries on with its next
    // command. The originating command is handed to the push along with the target.
    if (!branch) {
        return target != nullptr ? PushDisplayList(target, cmd) : false;
    }
    // A branch gives up the rest of the current list, so with nowhere to go the list has to end,
    // just as EndDl would end it, instead of running on into the commands behind the branch.
    if (target == nullptr) {
        PopDisplayList();
        return true;
    }
    *slot = target;
    // The slot already points at the target here, and the true results in this function go with a
    // position that has been set, not one still to be stepped on from.
    return BranchDisplayList(cmd);
}

} // namespace

bool Dl(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    DisplayCommand* target = AsList(Resolve(cmd->w1));
    // Recorded before the jump and with both the raw word and its resolved target, so a call whose
    // target turns out null is noted too.
    RecordDlCall(cmd, cmd->w1, target);
    // Bit 16 of w0 is the branch flag: clear means call and come back, set means continue in the
    // target without returning.
    return CallOrBranch(slot, cmd, target, (cmd->w0 & 0x10000) != 0);
}

bool EndDl(DisplayCommand**) {
    // Ends the effect of Marker, which makes ObjRectangle and BgCopy skip their drawing. The end
    // of any list clears it, including one that was called after the marker was set.
    Running().mMarkerSet = false;
    PopDisplayList();
    return true;
}

bool DlFilePath(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    DisplayCommand* target = AsList(DataByPath(cmd->w1));
    // Unlike Dl, a target that is not found leaves the current list running even for a branch,
    // because this returns before CallOrBranch could pop the list.
    if (target == nullptr) {
        return false;
    }
    return CallOrBranch(slot, cmd, target, (cmd->w0 & 0x10000) != 0);
}

bool DlHash(DisplayCommand** slot) {
    DisplayCommand* cmd = *slot;
    // The branch form takes its target from w1 as an address and does not look at the hash in the
    // second command. Only the call form below uses the hash.
    if ((cmd->w0 & 0x10000) != 0) {
        DisplayCommand* target = AsList(Resolve(cmd->w1));
        // With no target the slot is left on the second command, so stepping on from there does
        // not execute the hash words as a command.
        if (target == nullptr) {
            *slot = cmd + 1;
            return false;
        }
        *slot = target;
        // A branch replaces the current list, so the start recorded for it is overwritten in place
        // and no entry is added. listStarts must hold at least one entry here.
        GetDisplayListStack().listStarts.back() = target;
        return true;
    }
    *slot = cmd + 1;
    // The slot was moved onto the hash command before this push, so the calling list resumes
    // behind the pair and not on the hash.
    DisplayCommand* target = AsList(DataByHash(cmd[1]));
    return target != nullptr ? PushDisplayList(target, cmd) : false;
}

bool DlIndex(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    // The top byte of w1 is the segment and the rest counts units of 16 bytes: 0x06000003 means
    // segment 6, offset 48. The largest product, 0xFFFFFF0, still fits in 32 bits.
    const std::uint32_t segment = Bits(cmd->w1, 24, 31);
    const std::uint32_t offset = Bits(cmd->w1, 0, 23) * 16u;
    const Interpreter& interpreter = Running();
    std::uintptr_t target;
    // Segment numbers past the table have no base.
    if (segment < 16 && interpreter.mSegments[segment] != 0) {
        target = interpreter.mSegments[segment] + offset;
    } else {
        // Without a segment base the pair is put together again with the byte offset, so
        // 0x06000003 becomes 0x06000030, and is offered to the installed resolver. When there is
        // no resolver the value itself serves as the address.
        const std::uint32_t value = segment << 24 | offset;
        const AddressResolver resolver = GetAddressResolver();
        target = resolver != nullptr ? reinterpret_cast<std::uintptr_t>(resolver(value)) : value;
    }
    return CallOrBranch(slot, cmd, AsList(target), (cmd->w0 & 0x10000) != 0);
}

bool BranchZTesh(DisplayCommand** slot) {
    DisplayCommand* cmd = *slot;
    *slot = cmd + 1;
    const Interpreter& interpreter = Running();
    // The slot already stands on the hash command, so both ways of not branching below continue
    // behind the pair.
    const std::uint32_t vertex = Bits(cmd->w0, 0, 7);
    // The limit is read as an unsigned 32-bit integer and then converted, so it is not a float bit
    // pattern.
    const float depth = static_cast<float>(Low(cmd->w1));
    // Bit 1 of the extra geometry mode takes the branch whatever the depth, even for a vertex
    // number that is out of range.
    const bool forced = (interpreter.mGeometry->extraGeometryMode & 2) != 0;
    // The slot check comes first so that short-circuiting prevents a read outside the vertex
    // array. The branch is taken when the limit is at or beyond the vertex's z: limit 500 accepts
    // z = 500 and refuses 501.
    const bool nearer = vertex < kLoadableVertexSlots && depth >= interpreter.mGeometry->vertices[vertex].z;
    if (!forced && !nearer) {
        return false;
    }
    DisplayCommand* target = AsList(DataByHash(cmd[1]));
    if (target == nullptr) {
        return false;
    }
    *slot = target;
    return BranchDisplayList(cmd);
}

// ---- 3. Matrices ---------------------------------------------------------------------------

namespace {

void TraceMatrixThatLooksLikeACommand(const DisplayCommand* cmd, std::uintptr_t address) {
    // The words are read from memory below, so the address must be a host pointer; values that fit
    // in 32 bits are taken as unresolved and left alone. With the frame draw log off this costs
    // one test per matrix.
    if (!IsFrameDrawLogOn() || address <= 0xFFFFFFFFull) {
        return;
    }
    std::uint32_t words[2];
    // Copying the bytes avoids any demand on the alignment or type of the memory behind the
    // address.
    std::memcpy(words, reinterpret_cast<const void*>(address), sizeof words);
    // Only data that resembles a command is reported: a first word whose top byte lies in 0xD7 to
    // 0xFE, followed by a zero word.
    if (words[0] < 0xD7000000u || words[0] > 0xFEFFFFFFu || words[1] != 0) {
        return;
    }
    // Buffer number -1 in the output means that no hook filled it in.
    int mtxBuffer = -1, cmdBuffer = -1;
    unsigned long mtxOffset = 0, cmdOffset = 0;
    if (Port_DlBufferWhere != nullptr) {
        Port_DlBufferWhere(reinterpret_cast<const void*>(address), &mtxBuffer, &mtxOffset);
        Port_DlBufferWhere(cmd, &cmdBuffer, &cmdOffset);
    }
    const int active = Port_DlBufferActive != nullptr ? Port_DlBufferActive() : -1;
    const unsigned long base = Port_DlBufferBase != nullptr ? Port_DlBufferBase() : 0;
    std::fprintf(stderr, "[mtxwhere] mtx buf%d+0x%lx cmd buf%d+0x%lx active=%d\n", mtxBuffer, mtxOffset,
                 cmdBuffer, cmdOffset, active);
    // The difference is cut to 28 bits for printing. Without the base hook, base is 0 and the
    // figure is just the low 28 bits of the address.
    std::fprintf(stderr, "[mtxdl] off=0x%lx cmd=%p w1=0x%lx -> %p; list:", (address - base) & 0x0FFFFFFFul,
                 static_cast<const void*>(cmd), static_cast<unsigned long>(cmd->w1),
                 reinterpret_cast<void*>(address));
    Detail::DumpContext(cmd, " [%d]%08lx/%lx", true);
    std::fputc('\n', stderr);
}

} // namespace

bool Mtx(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    const std::uintptr_t address = Resolve(cmd->w1);
    // Traced before the matrix is applied, so the log line is already out if its contents cause
    // trouble further on.
    TraceMatrixThatLooksLikeACommand(cmd, address);
    // This layout stores the push bit inverted: a low byte of 0 arrives at ApplyMatrix as 1,
    // meaning push.
    Running().ApplyMatrix(static_cast<std::uint8_t>(Bits(cmd->w0, 0, 7) ^ 1), address);
    return false;
}

bool MtxLegacy(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    Running().ApplyMatrix(static_cast<std::uint8_t>(Bits(cmd->w0, 16, 23)), Resolve(cmd->w1));
    return false;
}

bool MtxFilePath(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    // A matrix that cannot be found is skipped, and the one in force stays as it is.
    if (const std::uintptr_t address = DataByPath(cmd->w1)) {
        Running().ApplyMatrix(MatrixFlagsForMicrocode(cmd->w0), address);
    }
    return false;
}

bool MtxHash(DisplayCommand** slot) {
    DisplayCommand* cmd = *slot;
    *slot = cmd + 1;
    // The second command has been stepped over whether or not the lookup succeeds, so a missing
    // matrix cannot leave the hash to be run as a command.
    if (const std::uintptr_t address = DataByHash(cmd[1])) {
        Running().ApplyMatrix(MatrixFlagsForMicrocode(cmd->w0), address);
    }
    return false;
}

bool PopMtx(DisplayCommand** slot) {
    // The word gives a size in bytes and a matrix takes 64 of them, so 128 pops two. Anything
    // below 64 pops none.
    Running().PopMatrices(static_cast<std::uint32_t>((*slot)->w1 >> 6));
    return false;
}

bool PopMtxLegacy(DisplayCommand**) {
    Running().PopMatrices(1);
    return false;
}

// ---- 4. Vertices and triangles -------------------------------------------------------------

namespace {

void LoadVerticesAt(const DisplayCommand* cmd, std::uintptr_t address) {
    // Bits 1 to 7 name the slot after the last one loaded, so the first is found by subtracting:
    // count 8 with end 20 fills slots 12 to 19. The subtraction is done on signed values because
    // the fields are independent.
    const std::uint32_t count = Bits(cmd->w0, 12, 19);
    const int first = static_cast<int>(Bits(cmd->w0, 1, 7)) - static_cast<int>(count);
    Running().TransformVertices(count, first, address);
}

} // namespace

bool VtxWide(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    const std::uintptr_t address = Resolve(cmd->w1);
    // A usable vertex pointer is expected above the low 4 GiB and within 48 bits. A segmented
    // address that did not resolve still fits in 32 bits and is caught here before anything reads
    // through it.
    if (address < 0x100000000ull || address > 0xFFFFFFFFFFFFull) {
        // Only the first four bad loads are printed, since a broken list repeated each frame would
        // flood the log; later ones are skipped silently.
        if (sBadVtxDumps < 4) {
            ++sBadVtxDumps;
            std::fprintf(stderr, "[badvtx] w1=%016lx -> %p, cmd=%p, context:\n",
                         static_cast<unsigned long>(cmd->w1), reinterpret_cast<void*>(address),
                         static_cast<const void*>(cmd));
            Detail::DumpContext(cmd, "  %+d: %016lx %016lx\n", false);
        }
        return false;
    }
    LoadVerticesAt(cmd, address);
    return false;
}

bool Vtx(DisplayCommand** slot) {
    return VtxWide(slot);
}

bool VtxFilePath(DisplayCommand** slot) {
    DisplayCommand* cmd = *slot;
    *slot = cmd + 1;
    // The load is described by the second command: w0 is the count, the upper half of w1's low 32
    // bits the first slot, the lower half the starting vertex. At 16 bytes per vertex, a starting
    // vertex of 3 skips 48 bytes.
    const DisplayCommand& second = cmd[1];
    if (const std::uintptr_t data = DataByPath(cmd->w1)) {
        Running().TransformVertices(static_cast<std::size_t>(second.w0),
                                    static_cast<int>(Bits(second.w1, 16, 31)),
                                    data + 16 * Bits(second.w1, 0, 15));
    }
    return false;
}

bool VtxHash(DisplayCommand** slot) {
    DisplayCommand* cmd = *slot;
    *slot = cmd + 1;
    // A value below 1 MiB is still a byte offset into the resource, and anything larger is an
    // address stored by an earlier run. Offset 0x40 therefore starts at the fifth vertex of the
    // resource. The list has to be writable for this.
    if (cmd->w1 < 0x100000) {
        const std::uintptr_t data = DataByHash(cmd[1]);
        if (data == 0) {
            return false;
        }
        // Later runs of this list take the host address directly.
        cmd->w1 = data + cmd->w1;
    }
    LoadVerticesAt(cmd, static_cast<std::uintptr_t>(cmd->w1));
    return false;
}

bool VtxLegacy01(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    // Bits 0 to 15 hold the byte length of the load, and dropping four bits divides it by the 16
    // bytes of a vertex: 0x0100 means 16 vertices. The first slot is given directly, not through
    // an end slot.
    Running().TransformVertices(Bits(cmd->w0, 4, 15), static_cast<int>(Bits(cmd->w0, 16, 19)),
                                Resolve(cmd->w1));
    return false;
}

bool VtxLegacy23(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    // Here the count has its own six bits, and the first slot is stored doubled, which is why its
    // field starts at bit 17 and not 16.
    Running().TransformVertices(Bits(cmd->w0, 10, 15), static_cast<int>(Bits(cmd->w0, 17, 23)),
                                Resolve(cmd->w1));
    return false;
}

bool ModifyVtx(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    // The slot number is stored doubled, so a low half of 0x000A means slot 5. The new coordinates
    // are passed on packed in one 32-bit word.
    Running().SetVertexTexCoords(Bits(cmd->w0, 1, 15), Low(cmd->w1));
    return false;
}

bool Tri1Wide(DisplayCommand** slot) {
    const std::uint64_t w0 = (*slot)->w0;
    // Each index byte holds twice the slot number, so reading from its second bit halves it: a
    // byte of 0x0A names slot 5. Tri2 and the Legacy23 handlers use the same encoding.
    Triangle(Bits(w0, 17, 23), Bits(w0, 9, 15), Bits(w0, 1, 7));
    return false;
}

bool Tri2(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    Triangle(Bits(cmd->w0, 17, 23), Bits(cmd->w0, 9, 15), Bits(cmd->w0, 1, 7));
    Triangle(Bits(cmd->w1, 17, 23), Bits(cmd->w1, 9, 15), Bits(cmd->w1, 1, 7));
    return false;
}

bool QuadLegacy23(DisplayCommand** slot) {
    const std::uint64_t w1 = (*slot)->w1;
    // The quad becomes two triangles that share the corner from bits 17 to 23 and the one from
    // bits 1 to 7. With corners 0, 1, 2, 3 they are 0-1-2 and 0-2-3, which keeps the same winding
    // for both.
    Triangle(Bits(w1, 17, 23), Bits(w1, 9, 15), Bits(w1, 1, 7));
    Triangle(Bits(w1, 17, 23), Bits(w1, 1, 7), Bits(w1, 25, 31));
    return false;
}

bool Tri1Tesh(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    // These indices are plain bytes, neither doubled nor multiplied, so all values up to 255 can
    // be named. The first sits in w0 and the other two in w1.
    Triangle(Bits(cmd->w0, 0, 7), Bits(cmd->w1, 16, 23), Bits(cmd->w1, 0, 7));
    return false;
}

bool Tri1Legacy01(DisplayCommand** slot) {
    const std::uint64_t w1 = (*slot)->w1;
    // This microcode stores the slot number times ten, so a byte of 50 names slot 5.
    Triangle(Bits(w1, 16, 23) / 10, Bits(w1, 8, 15) / 10, Bits(w1, 0, 7) / 10);
    return false;
}

bool Tri1Legacy23(DisplayCommand** slot) {
    const std::uint64_t w1 = (*slot)->w1;
    Triangle(Bits(w1, 17, 23), Bits(w1, 9, 15), Bits(w1, 1, 7));
    return false;
}

// ---- 5. Words, memory blocks and geometry modes --------------------------------------------

bool MoveWord(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    // The value is passed on whole and unresolved, since some words it stores may be host
    // addresses that need all 64 bits.
    Running().StoreWord(static_cast<std::uint8_t>(Bits(cmd->w0, 16, 23)),
                        static_cast<std::uint16_t>(Bits(cmd->w0, 0, 15)), cmd->w1);
    return false;
}

bool MoveWordLegacy(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    // Same operation with the fields the other way round: the index is in the low byte and the
    // offset in the 16 bits above it.
    Running().StoreWordLegacy(static_cast<std::uint8_t>(Bits(cmd->w0, 0, 7)),
                              static_cast<std::uint16_t>(Bits(cmd->w0, 8, 23)), cmd->w1);
    return false;
}

bool MoveMem(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    const std::uintptr_t address = Resolve(cmd->w1);
    // Targets in the first 64 KiB, null among them, cannot be real data, so the load is dropped
    // and the old block stays.
    if (address < 0x10000) {
        return false;
    }
    const std::uint8_t index = static_cast<std::uint8_t>(Bits(cmd->w0, 0, 7));
    // The command counts the offset in units of 8 bytes, so an offset byte of 3 gives 24. The
    // result is cut to 8 bits.
    const std::uint8_t offset = index == 10 ? static_cast<std::uint8_t>(Bits(cmd->w0, 8, 15) * 8)
                                            : static_cast<std::uint8_t>(Bits(cmd->w0, 5, 12));
    Running().LoadMemoryBlock(index, offset, address);
    return false;
}

bool MoveMemHash(DisplayCommand** slot) {
    DisplayCommand* cmd = *slot;
    *slot = cmd + 1;
    const std::uintptr_t data = DataByHash(cmd[1]);
    if (data == 0) {
        return false;
    }
    // In the hash form the index and offset share w1, because the data address comes from the
    // second command.
    const std::uint8_t index = static_cast<std::uint8_t>(Bits(cmd->w1, 24, 31));
    if (GetMicrocodeIndex() == 4) {
        Running().LoadMemoryBlock(index, static_cast<std::uint8_t>(Bits(cmd->w1, 16, 23)), data);
    } else {
        // The legacy loader has no offset parameter, so an offset byte of exactly 1 is applied by
        // moving the data pointer 8 bytes on.
        Running().LoadMemoryBlockLegacy(index, data + (Bits(cmd->w1, 8, 15) == 1 ? 8 : 0));
    }
    return false;
}

bool PopMemLegacy(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    Running().LoadMemoryBlockLegacy(static_cast<std::uint8_t>(Bits(cmd->w0, 16, 23)), Resolve(cmd->w1));
    return false;
}

bool GeometryMode(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    // w0 carries the bits to keep, so it is inverted to give the bits to clear; w1 carries those
    // to set. The field has 24 bits, so the inversion always clears the top byte as well: 0xFFFFFF
    // gives 0xFF000000.
    Running().ChangeGeometryMode(~Bits(cmd->w0, 0, 23), Low(cmd->w1));
    return false;
}

bool ClearGeometryMode(DisplayCommand** slot) {
    Running().ChangeGeometryMode(Low((*slot)->w1), 0);
    return false;
}

bool SetGeometryMode(DisplayCommand** slot) {
    Running().ChangeGeometryMode(0, Low((*slot)->w1));
    return false;
}

bool ExtraGeometryMode(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    Running().ChangeExtraGeometryMode(~Bits(cmd->w0, 0, 23), Low(cmd->w1));
    return false;
}

// ---- 6. Other modes, combiner, colours and conversion --------------------------------------

namespace {

void StoreOtherMode(std::uint64_t word) {
    DisplayProcessorState& dp = *Running().mDisplay;
    dp.otherModeL = static_cast<std::uint32_t>(word);
    dp.otherModeH = static_cast<std::uint32_t>(word >> 32);
}

// Joins the halves with H in the upper 32 bits, so one mask and one merge serve all four partial
// setters. StoreOtherMode splits the word in the same way, and the two must stay matched.
std::uint64_t OtherModeWord() {
    const DisplayProcessorState& dp = *Running().mDisplay;
    return static_cast<std::uint64_t>(dp.otherModeH) << 32 | dp.otherModeL;
}

std::uint64_t ShiftLeft(std::uint64_t value, std::int64_t count) {
    // Shifting by a negative count or by 64 and more is undefined in C++. The mask wraps the count
    // into 0 to 63, so odd field values in a command still give a defined result.
    return value << (count & 63);
}

} // namespace

bool SetOtherModeL(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    const std::int64_t n = Bits(cmd->w0, 0, 7), s = Bits(cmd->w0, 8, 15);
    // n is the field length less one, and s is stored so that 31 - s - n gives the lowest bit. For
    // n = 28 and s = 0 the mask is 29 ones moved up by 3, or 0xFFFFFFF8. The new bits in w1 are
    // already in position.
    const std::uint64_t mask = ShiftLeft(ShiftLeft(2, n) - 1, 31 - s - n);
    StoreOtherMode((OtherModeWord() & ~mask) | cmd->w1);
    return false;
}

bool SetOtherModeH(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    const std::int64_t n = Bits(cmd->w0, 0, 7), s = Bits(cmd->w0, 8, 15);
    // Like the L form but 32 places higher, where H lives in the joined word: n = 1 and s = 18
    // clear bits 44 and 45, which are bits 12 and 13 of H.
    const std::uint64_t mask = ShiftLeft(ShiftLeft(2, n) - 1, 63 - s - n);
    StoreOtherMode((OtherModeWord() & ~mask) | static_cast<std::uint64_t>(Low(cmd->w1)) << 32);
    return false;
}

bool SetOtherModeLLegacy(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    const std::int64_t n = Bits(cmd->w0, 0, 7), s = Bits(cmd->w0, 8, 15);
    // The older layout states the length and the lowest bit directly: n = 29 and s = 3 give the
    // mask 0xFFFFFFF8. A length of 0 gives an empty mask.
    const std::uint64_t mask = ShiftLeft(ShiftLeft(1, n) - 1, s);
    StoreOtherMode((OtherModeWord() & ~mask) | cmd->w1);
    return false;
}

bool SetOtherModeHLegacy(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    const std::int64_t n = Bits(cmd->w0, 0, 7), s = Bits(cmd->w0, 8, 15);
    const std::uint64_t mask = ShiftLeft(ShiftLeft(1, n) - 1, s + 32);
    StoreOtherMode((OtherModeWord() & ~mask) | static_cast<std::uint64_t>(Low(cmd->w1)) << 32);
    return false;
}

bool SetOtherMode(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    DisplayProcessorState& dp = *Running().mDisplay;
    // Replaces both halves outright. H receives only 24 bits because the top byte of the command's
    // 32-bit word is the opcode.
    dp.otherModeH = Bits(cmd->w0, 0, 23);
    dp.otherModeL = Low(cmd->w1);
    return false;
}

bool SetCombine(DisplayCommand** slot) {
    const std::uint64_t w0 = (*slot)->w0, w1 = (*slot)->w1;
    struct Field {
        bool fromW1;
        int low, high, at;
    };
    // Each row copies one field from its place in w0 or w1 to bit `at` of the combined word. Rows
    // 1 to 8 fill bits 0 to 27 for the first cycle and rows 9 to 16 repeat the same widths in bits
    // 28 to 55 for the second. Within a cycle come the four colour inputs, then the four alpha
    // inputs. Destinations must not overlap, since the fields are merged with a plain or.
    static constexpr Field kFields[] = {
        {false, 20, 23, 0},  {true, 28, 31, 4},  {false, 15, 19, 8}, {true, 15, 17, 13},
        {false, 12, 14, 16}, {true, 12, 14, 19}, {false, 9, 11, 22}, {true, 9, 11, 25},
        {false, 5, 8, 28},   {true, 24, 27, 32}, {false, 0, 4, 36},  {true, 6, 8, 41},
        {true, 21, 23, 44},  {true, 3, 5, 47},   {true, 18, 20, 50}, {true, 0, 2, 53},
    };
    std::uint64_t combine = 0;
    for (const Field& f : kFields) {
        combine |= static_cast<std::uint64_t>(Bits(f.fromW1 ? w1 : w0, f.low, f.high)) << f.at;
    }
    Running().mDisplay->combineWord = combine;
    return false;
}

bool SetFillColor(DisplayCommand** slot) {
    // Only the low 16 bits are used, as a 5-5-5-1 colour. Five-bit channels are stretched so that
    // 31 reaches 255, and 16 becomes 131 after integer division; the single alpha bit gives 0 or
    // 255.
    const std::uint32_t c = Bits((*slot)->w1, 0, 15);
    Running().mDisplay->fillColour = ColourRGBA{static_cast<std::uint8_t>(Bits(c, 11, 15) * 255 / 31),
                                                static_cast<std::uint8_t>(Bits(c, 6, 10) * 255 / 31),
                                                static_cast<std::uint8_t>(Bits(c, 1, 5) * 255 / 31),
                                                static_cast<std::uint8_t>((c & 1) != 0 ? 255 : 0)};
    return false;
}

bool SetFogColor(DisplayCommand** slot) {
    Running().mDisplay->fogColour = ColourOf((*slot)->w1);
    return false;
}

bool SetBlendColor(DisplayCommand** slot) {
    Running().mDisplay->blendColour = ColourOf((*slot)->w1);
    return false;
}

bool SetEnvColor(DisplayCommand** slot) {
    Running().mDisplay->envColour = ColourOf((*slot)->w1);
    return false;
}

bool SetPrimColor(DisplayCommand** slot) {
    DisplayProcessorState& dp = *Running().mDisplay;
    dp.primLodFraction = static_cast<std::uint8_t>(Bits((*slot)->w0, 0, 7));
    dp.primColour = ColourOf((*slot)->w1);
    return false;
}

bool SetIntensity(DisplayCommand** slot) {
    Running().mDisplay->grayscaleColour = ColourOf((*slot)->w1);
    return false;
}

bool SetGrayscale(DisplayCommand** slot) {
    // Any bit set anywhere in the 64-bit word turns it on. The colour itself comes from
    // SetIntensity and is kept while this is off.
    Running().mDisplay->grayscale = (*slot)->w1 != 0;
    return false;
}

bool SetKeyGB(DisplayCommand** slot) {
    DisplayProcessorState& dp = *Running().mDisplay;
    const std::uint64_t w1 = (*slot)->w1;
    dp.keyCentreG = static_cast<std::uint8_t>(Bits(w1, 24, 31));
    dp.keyScaleG = static_cast<std::uint8_t>(Bits(w1, 16, 23));
    dp.keyCentreB = static_cast<std::uint8_t>(Bits(w1, 8, 15));
    dp.keyScaleB = static_cast<std::uint8_t>(Bits(w1, 0, 7));
    return false;
}

bool SetKeyR(DisplayCommand** slot) {
    DisplayProcessorState& dp = *Running().mDisplay;
    dp.keyCentreR = static_cast<std::uint8_t>(Bits((*slot)->w1, 8, 15));
    dp.keyScaleR = static_cast<std::uint8_t>(Bits((*slot)->w1, 0, 7));
    return false;
}

bool SetConvert(DisplayCommand** slot) {
    const std::uint64_t w0 = (*slot)->w0, w1 = (*slot)->w1;
    std::int16_t* k = Running().mDisplay->convert;
    k[0] = Signed9(Bits(w0, 13, 21));
    k[1] = Signed9(Bits(w0, 4, 12));
    // This coefficient straddles the two words, with its upper four bits at the bottom of w0 and
    // its lower five at the top of w1. 0xF and 0x1F join to 0x1FF, which Signed9 turns into -1.
    k[2] = Signed9(Bits(w0, 0, 3) << 5 | Bits(w1, 27, 31));
    k[3] = Signed9(Bits(w1, 18, 26));
    k[4] = Signed9(Bits(w1, 9, 17));
    k[5] = Signed9(Bits(w1, 0, 8));
    return false;
}

bool SetPrimDepth(DisplayCommand** slot) {
    // Takes 15 bits and leaves out the top bit of the half word, so the depth ranges from 0 to
    // 0x7FFF.
    Running().mDisplay->primDepth = static_cast<std::uint16_t>(Bits((*slot)->w1, 16, 30));
    return false;
}

bool SetZImg(DisplayCommand** slot) {
    Running().mDisplay->depthImage = Resolve((*slot)->w1);
    return false;
}

// ---- 7. Tiles, texture loads and texture images --------------------------------------------

bool Texture(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    // The last argument is the on flag, read from bit 1 upwards, so a low byte of 2 arrives as 1.
    // TextureLegacy reads the entire byte instead, where 1 already means on.
    Running().SetTextureScale(
        static_cast<std::uint16_t>(Bits(cmd->w1, 16, 31)), static_cast<std::uint16_t>(Bits(cmd->w1, 0, 15)),
        static_cast<std::uint8_t>(Bits(cmd->w0, 8, 10)), static_cast<std::uint8_t>(Bits(cmd->w0, 1, 7)));
    return false;
}

bool TextureLegacy(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    Running().SetTextureScale(
        static_cast<std::uint16_t>(Bits(cmd->w1, 16, 31)), static_cast<std::uint16_t>(Bits(cmd->w1, 0, 15)),
        static_cast<std::uint8_t>(Bits(cmd->w0, 8, 10)), static_cast<std::uint8_t>(Bits(cmd->w0, 0, 7)));
    return false;
}

namespace {

void SetTileSizeFrom(const DisplayCommand& cmd) {
    // The upper left corner comes from w0 and the lower right from w1, in quarter texels: 124
    // stands for texel 31. The three-bit tile number cannot exceed 7.
    Running().SetTileSize(
        static_cast<std::uint8_t>(Bits(cmd.w1, 24, 26)), static_cast<std::uint16_t>(Bits(cmd.w0, 12, 23)),
        static_cast<std::uint16_t>(Bits(cmd.w0, 0, 11)), static_cast<std::uint16_t>(Bits(cmd.w1, 12, 23)),
        static_cast<std::uint16_t>(Bits(cmd.w1, 0, 11)));
}

float FloatBits(std::uint64_t word) {
    const std::uint32_t bits = Low(word);
    float value;
    // Reinterprets the low 32 bits as a float without a numeric conversion; copying is the defined
    // way to do this in C++.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

bool SetTileSize(DisplayCommand** slot) {
    SetTileSizeFrom(**slot);
    return false;
}

// An in-between tile coordinate, held to what the 12-bit field of the plain command can name; a NaN
// or infinite value from damaged words would otherwise reach integer conversions later.
float TileCoordinate(float value) {
    // NaN fails every comparison, so testing for >= 0 sends it to 0 along with the negatives.
    // Positive infinity passes the test and is held to 4095.
    return value >= 0.0f ? std::min(value, 4095.0f) : 0.0f;
}

bool SetTileSizeInterp(DisplayCommand** slot) {
    DisplayCommand* cmd = *slot;
    *slot = cmd + 2;
    Interpreter& interpreter = Running();
    // The float words apply only to the frame chosen by SetTargetInterpIndex. On other frames the
    // command has no effect, but its two extra commands have already been stepped over.
    if (interpreter.mTargetInterpolationIndex != interpreter.mInterpolationIndex) {
        return false;
    }
    // The plain form must come first, so that the fractional coordinates written below replace its
    // whole-number ones.
    SetTileSizeFrom(*cmd);
    TileDescriptor& tile = interpreter.mDisplay->tiles[Bits(cmd->w1, 24, 26)];
    tile.uls = TileCoordinate(FloatBits(cmd[1].w0));
    tile.ult = TileCoordinate(FloatBits(cmd[1].w1));
    tile.lrs = TileCoordinate(FloatBits(cmd[2].w0));
    tile.lrt = TileCoordinate(FloatBits(cmd[2].w1));
    return false;
}

bool SetTileSizeLerp(DisplayCommand** slot) {
    DisplayCommand* cmd = *slot;
    *slot = cmd + 4;
    Interpreter& interpreter = Running();
    const float f = interpreter.mLerpFactor;
    const float a[4] = {FloatBits(cmd[1].w0), FloatBits(cmd[1].w1), FloatBits(cmd[2].w0),
                        FloatBits(cmd[2].w1)};
    const float b[4] = {FloatBits(cmd[3].w0), FloatBits(cmd[3].w1), FloatBits(cmd[4].w0),
                        FloatBits(cmd[4].w1)};
    DisplayProcessorState& dp = *interpreter.mDisplay;
    TileDescriptor& tile = dp.tiles[Bits(cmd->w1, 24, 26)];
    // Each edge moves from a to b by the lerp factor: from 10 to 14 at 0.25 gives 11. The clamp
    // comes after the blend, so a factor outside 0 to 1 cannot push the result out of range.
    tile.uls = TileCoordinate(a[0] + f * (b[0] - a[0]));
    tile.ult = TileCoordinate(a[1] + f * (b[1] - a[1]));
    tile.lrs = TileCoordinate(a[2] + f * (b[2] - a[2]));
    tile.lrt = TileCoordinate(a[3] + f * (b[3] - a[3]));
    // This path writes the tile directly and does not go through SetTileSize, so it has to mark
    // both textures as changed itself.
    dp.texturesChanged[0] = true;
    dp.texturesChanged[1] = true;
    return false;
}

bool SetTargetInterpIndex(DisplayCommand** slot) {
    Running().mTargetInterpolationIndex = Low((*slot)->w1);
    return false;
}

bool LoadTlut(DisplayCommand** slot) {
    const std::uint64_t w1 = (*slot)->w1;
    // Bits 14 to 23 hold the index of the last palette entry, so 255 stands for a full palette of
    // 256.
    Running().LoadTlut(static_cast<std::uint8_t>(Bits(w1, 24, 26)),
                       static_cast<std::uint16_t>(Bits(w1, 14, 23)));
    return false;
}

bool LoadBlock(DisplayCommand** slot) {
    const std::uint64_t w1 = (*slot)->w1;
    // The start coordinates in the command are not used; the load begins at 0, 0.
    Running().LoadBlock(static_cast<std::uint8_t>(Bits(w1, 24, 26)), 0, 0, Bits(w1, 12, 23),
                        static_cast<std::uint16_t>(Bits(w1, 0, 11)));
    return false;
}

bool LoadBlockWide(DisplayCommand** slot) {
    DisplayCommand* cmd = *slot;
    *slot = cmd + 1;
    // Here the last texel index gets a 32-bit word of its own, past the 4095 limit of LoadBlock's
    // 12-bit field. The tile number moves to w0 and the line step to the second command to make
    // room.
    Running().LoadBlock(static_cast<std::uint8_t>(Bits(cmd->w0, 0, 2)), 0, 0, Low(cmd->w1),
                        static_cast<std::uint16_t>(Bits(cmd[1].w1, 0, 11)));
    return false;
}

bool LoadTile(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    Running().LoadTile(
        static_cast<std::uint8_t>(Bits(cmd->w1, 24, 26)), static_cast<std::uint16_t>(Bits(cmd->w0, 12, 23)),
        static_cast<std::uint16_t>(Bits(cmd->w0, 0, 11)), static_cast<std::uint16_t>(Bits(cmd->w1, 12, 23)),
        static_cast<std::uint16_t>(Bits(cmd->w1, 0, 11)));
    return false;
}

bool SetTile(DisplayCommand** slot) {
    const std::uint64_t w0 = (*slot)->w0, w1 = (*slot)->w1;
    const auto u8 = [](std::uint32_t v) { return static_cast<std::uint8_t>(v); };
    Running().SetTile(u8(Bits(w0, 21, 23)), u8(Bits(w0, 19, 20)), static_cast<std::uint16_t>(Bits(w0, 9, 17)),
                      static_cast<std::uint16_t>(Bits(w0, 0, 8)), u8(Bits(w1, 24, 26)), u8(Bits(w1, 20, 23)),
                      u8(Bits(w1, 18, 19)), u8(Bits(w1, 14, 17)), u8(Bits(w1, 10, 13)), u8(Bits(w1, 8, 9)),
                      u8(Bits(w1, 4, 7)), u8(Bits(w1, 0, 3)));
    return false;
}

bool SetTextureImage(DisplayCommand** slot) {
    return Running().HandleTextureImageCommand(slot);
}

bool SetTextureImageHash(DisplayCommand** slot) {
    return Running().HandleTextureImageCommand(slot);
}

bool InvalTexCache(DisplayCommand** slot) {
    const auto address = static_cast<std::uintptr_t>((*slot)->w1);
    // Zero drops the whole texture cache. Any other value is used as a host address, without
    // segment resolution, to drop the entries for one texture.
    if (address == 0) {
        ResetTextureCache();
    } else {
        Running().InvalidateTexture(address);
    }
    return false;
}

bool RegBlendedTex(DisplayCommand** slot) {
    return Running().HandleBlendedTextureCommand(slot);
}

// ---- 8. Rectangles and backgrounds ---------------------------------------------------------

bool TexRect(DisplayCommand** slot) {
    DisplayCommand* cmd = *slot;
    *slot = cmd + 2;
    // The lower right corner is in w0 and the upper left in w1. The two following commands carry,
    // in their w1, the starting texture coordinates and then the signed steps per pixel. Opcode
    // 0xE5 is the flipped rectangle, which shares this handler.
    Running().TextureRectangle(
        static_cast<std::int32_t>(Bits(cmd->w1, 12, 23)), static_cast<std::int32_t>(Bits(cmd->w1, 0, 11)),
        static_cast<std::int32_t>(Bits(cmd->w0, 12, 23)), static_cast<std::int32_t>(Bits(cmd->w0, 0, 11)),
        static_cast<std::uint8_t>(Bits(cmd->w1, 24, 26)), Signed16(Bits(cmd[1].w1, 16, 31)),
        Signed16(Bits(cmd[1].w1, 0, 15)), Signed16(Bits(cmd[2].w1, 16, 31)), Signed16(Bits(cmd[2].w1, 0, 15)),
        OpcodeOf(*cmd) == 0xE5);
    return false;
}

bool TexRectWide(DisplayCommand** slot) {
    DisplayCommand* cmd = *slot;
    *slot = cmd + 2;
    // Coordinates have 24 signed bits here, so a rectangle may start left of or above the screen,
    // which the 12-bit form cannot express. The tile number shares w1 with a coordinate, and
    // Signed24 discards it.
    Running().TextureRectangle(Signed24(cmd[1].w0), Signed24(cmd[1].w1), Signed24(cmd->w0), Signed24(cmd->w1),
                               static_cast<std::uint8_t>(Bits(cmd->w1, 24, 26)),
                               Signed16(Bits(cmd[2].w0, 16, 31)), Signed16(Bits(cmd[2].w0, 0, 15)),
                               Signed16(Bits(cmd[2].w1, 16, 31)), Signed16(Bits(cmd[2].w1, 0, 15)), false);
    return false;
}

bool FillRect(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    Running().FillRectangle(
        static_cast<std::int32_t>(Bits(cmd->w1, 12, 23)), static_cast<std::int32_t>(Bits(cmd->w1, 0, 11)),
        static_cast<std::int32_t>(Bits(cmd->w0, 12, 23)), static_cast<std::int32_t>(Bits(cmd->w0, 0, 11)));
    return false;
}

bool FillWideRect(DisplayCommand** slot) {
    DisplayCommand* cmd = *slot;
    *slot = cmd + 1;
    // Signed coordinates again allow edges off screen: 0xFFFFFC is -4, one pixel to the left in
    // quarter-pixel units.
    Running().FillRectangle(Signed24(cmd[1].w0), Signed24(cmd[1].w1), Signed24(cmd->w0), Signed24(cmd->w1));
    return false;
}

bool ImageRect(DisplayCommand** slot) {
    DisplayCommand* cmd = *slot;
    *slot = cmd + 2;
    // Ten signed halves in reading order, beginning with w1 of the first command because its w0
    // holds the opcode and tile. ImageRectangle relies on this order.
    const std::int16_t values[10] = {
        Signed16(Bits(cmd->w1, 16, 31)),   Signed16(Bits(cmd->w1, 0, 15)),
        Signed16(Bits(cmd[1].w0, 16, 31)), Signed16(Bits(cmd[1].w0, 0, 15)),
        Signed16(Bits(cmd[1].w1, 16, 31)), Signed16(Bits(cmd[1].w1, 0, 15)),
        Signed16(Bits(cmd[2].w0, 16, 31)), Signed16(Bits(cmd[2].w0, 0, 15)),
        Signed16(Bits(cmd[2].w1, 16, 31)), Signed16(Bits(cmd[2].w1, 0, 15)),
    };
    Running().ImageRectangle(static_cast<std::uint8_t>(Bits(cmd->w0, 0, 2)), values);
    return false;
}

bool ObjRectangle(DisplayCommand** slot) {
    Interpreter& interpreter = Running();
    // Skipped between a Marker and the next end of a list. BgCopy obeys the same flag, while
    // Bg1Cyc draws regardless.
    if (!interpreter.mMarkerSet) {
        interpreter.DrawObjectSprite(static_cast<std::uintptr_t>((*slot)->w1));
    }
    return false;
}

bool Bg1Cyc(DisplayCommand** slot) {
    Running().DrawBackground1Cycle(static_cast<std::uintptr_t>((*slot)->w1));
    return false;
}

bool BgCopy(DisplayCommand** slot) {
    Interpreter& interpreter = Running();
    if (!interpreter.mMarkerSet) {
        interpreter.DrawBackgroundCopy(static_cast<std::uintptr_t>((*slot)->w1));
    }
    return false;
}

// ---- 9. Frame buffers and colour images ----------------------------------------------------

bool Framebuffer(DisplayCommand** slot) {
    // Triangles still waiting in the buffer belong to the target in use so far, so they are
    // submitted before the command can switch or copy frame buffers. ReadFramebuffer needs the
    // same order, or the copy would lack them.
    Running().SubmitVertexBuffer();
    return Running().HandleFramebufferCommand(slot);
}

bool ReadFramebuffer(DisplayCommand** slot) {
    Running().SubmitVertexBuffer();
    return Running().HandleFramebufferCommand(slot);
}

bool SetCImg(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    Running().SetColorImage(static_cast<std::uint8_t>(Bits(cmd->w0, 21, 23)),
                            static_cast<std::uint8_t>(Bits(cmd->w0, 19, 20)), Bits(cmd->w0, 0, 10),
                            Resolve(cmd->w1));
    return false;
}

bool SetScissor(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    // The upper left corner is in w0 and the lower right in w1, the reverse of FillRect.
    Running().SetScissor(
        0, static_cast<std::int32_t>(Bits(cmd->w0, 12, 23)), static_cast<std::int32_t>(Bits(cmd->w0, 0, 11)),
        static_cast<std::int32_t>(Bits(cmd->w1, 12, 23)), static_cast<std::int32_t>(Bits(cmd->w1, 0, 11)));
    return false;
}

// ---- 10. No-op markers, custom shaders, directories ----------------------------------------

bool NoEffect(DisplayCommand**) {
    return false;
}

bool Marker(DisplayCommand** slot) {
    Running().mMarkerSet = true;
    *slot += 1;
    return false;
}

bool Noop(DisplayCommand** slot) {
    const DisplayCommand* cmd = *slot;
    // Bits 16 to 23 choose the marker, and the low 16 bits are its argument. Kinds not listed
    // below are ignored.
    const std::uint32_t kind = Bits(cmd->w0, 16, 23);
    const std::uint32_t value = Bits(cmd->w0, 0, 15);
    CommandMarks& marks = GetCommandMarks();
    switch (kind) {
    case 7:
        GetDisplayListStack().openDisps.push_back(OpenDisp{reinterpret_cast<const char*>(cmd->w1), value});
        break;
    case 8: {
        auto& disps = GetDisplayListStack().openDisps;
        // A close without an open is only reported, since pop_back on an empty container is
        // undefined.
        if (disps.empty()) {
            KIT_LOG_WARN("CLOSE_DISPS without matching open {}:{}", kind, value);
        } else {
            disps.pop_back();
        }
        break;
    }
    case 0x50:
        marks.NoopMark50 = value != 0;
        break;
    case 0x51:
        marks.NoopMark51 = value != 0;
        break;
    case 0x52:
        // Argument 1 gives -1, 2 gives 1 and 3 gives 2; any other argument, or the environment
        // switch, gives 0.
        marks.HudAnchor = sNoHudAnchor.IsSet() ? 0 : value == 1 ? -1 : value == 2 ? 1 : value == 3 ? 2 : 0;
        break;
    case 0x53: {
        const Interpreter* current = &Running();
        // The mark is only raised here, so a zero argument does not take it back. Scenes drawn
        // into an off-screen frame buffer do not count.
        if (value != 0 && !sNo3dSceneMark.IsSet() && !current->mDrawingToFramebuffer) {
            marks.SceneMark3d = true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

bool PushShader(DisplayCommand** slot) {
    const std::uintptr_t name = Resolve((*slot)->w1);
    // The marker must be present, because the next step skips its eight characters without looking
    // at them.
    if (!IsResourcePathAddress(name)) {
        KIT_LOG_ERROR(
            "G_PUSH_SHADER: Shader is not a valid TESH resource name, unable to register push shader");
        return false;
    }
    const std::uint64_t id = RegisterCustomShader(reinterpret_cast<const char*>(name) + kPathMarkerLength);
    // The shader identity carries the id in 16 bits with 0xFFFF for none.
    if (id >= 0xFFFF) {
        if (!sShaderIdsExhausted) {
            sShaderIdsExhausted = true;
            KIT_LOG_ERROR("G_PUSH_SHADER: more than 65535 custom shaders, drawing with the default shader");
        }
        return false;
    }
    Running().mCustomShaderStack.push_back(id);
    return false;
}

bool PopShader(DisplayCommand**) {
    auto& stack = Running().mCustomShaderStack;
    // A pop with nothing pushed is ignored, because pop_back on an empty stack is undefined.
    if (!stack.empty()) {
        stack.pop_back();
    }
    return false;
}

bool PushCd(DisplayCommand** slot) {
    const std::uint64_t w1 = (*slot)->w1;
    if (w1 == 0) {
        return false;
    }
    const char* path = reinterpret_cast<const char*>(w1);
    // The marker is optional here: marked and plain paths lead to the same directory.
    if (IsResourcePathAddress(w1)) {
        path += kPathMarkerLength;
    }
    std::string directory(path);
    const std::size_t cut = directory.find_last_of("/\\");
    // Keeps what precedes the last slash of either kind: "__TESH__maps/room/a" leaves "maps/room".
    // A path without any slash is kept whole.
    if (cut != std::string::npos) {
        directory.resize(cut);
    }
    Running().mResourceDirectories.push_back(std::move(directory));
    return false;
}

void ResetHandlerDiagnosticsForTests() {
    // Lets a test see the limited messages again, whatever earlier tests have triggered in the
    // same process.
    sBadVtxDumps = 0;
    sShaderIdsExhausted = false;
}

} // namespace Orro::Handlers
