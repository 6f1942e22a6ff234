// The geometry command interpreter: runs a list of 32-bit command words and builds a tree of scene
// nodes in an arena.
//
//   1. State, word reading and the byte order of a list
//   2. Moving the cursor: jumps, calls, returns and pointer cells
//   3. Placing nodes
//   4. The command handlers, one per opcode 0x00-0x2A
//   5. Geo_Build

#include "game/graphics/Geometry.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Objects.h"
#include "game/core/Segments.h"

#include "../core/BigEndian.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/Lifting.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// Runs a geometry list and links the scene nodes it creates or names into a tree. Geo_Build resets
// the shared sGeo state, then repeatedly takes the opcode from the top byte of the word at the
// cursor and dispatches through kHandlers. A handler decodes its operands and moves the cursor
// past its command or to another list; node commands go through Place, which hangs the node under
// the one a level up. Open and close change that level, while calls and returns keep their own
// stack. A null cursor stops the loop, whether from the outermost return, an unresolved address or
// Refuse.
SceneNode* gGeoSpareNode = nullptr;

namespace {

// ---- 1. State, words and byte order --------------------------------------------------------------

constexpr int kNodeLevels = 32;
// Pushes use entries 2 to 15, which leaves room for 14 plain calls or 7 framed ones at a time.
constexpr int kCallEntries = 16;
constexpr int kFirstCallEntry = 2; // entries 0 and 1 stay zero: returning onto them ends the build
constexpr int kLastOpcode = 0x2A;

// nodes[d] is the node last placed at depth d, so nodes[nodeDepth - 1] is the parent of the next
// one. The call entries are 64 bits wide because they hold host pointers as well as packed frame
// words.
struct State {
    const std::uint8_t* cursor;
    // Set by MoveTo and not by Advance, so a list must keep one byte order between jumps.
    bool consoleOrder;
    Arena* arena;
    SceneNode* root;
    std::int16_t nodeDepth;
    SceneNode* nodes[kNodeLevels];
    std::uint64_t calls[kCallEntries];
    std::int16_t callDepth;
    // Index just past the saved word of the current frame; callDepth runs ahead of it while plain
    // calls are open inside that frame.
    std::int16_t frameBase;
};

// Shared by all builds: a second Geo_Build started before the first has returned would overwrite
// its progress.
State sGeo;

// A result that fits in 32 bits counts as unresolved and becomes null, so it is not read as a host
// pointer.
const std::uint8_t* HostBytes(std::uint64_t address) {
    const std::uint64_t host = address != 0 ? Addr_ToHost(address) : 0;
    return host > 0xFFFFFFFFull ? reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(host))
                                : nullptr;
}

// Console order inside a blob, in pointer-free data-image data, and in data-image data whose scalar
// is not a 32-bit word; host order elsewhere.
bool IsConsoleOrder(const void* p) {
    if (Port_VblobContains(p) || Port_IsPlainData(p)) {
        return true;
    }
    return Port_IsImageData(p) && Port_DataScalarSize(p) != 4;
}

// Counts from the cursor, so operands must be read before Advance; afterwards Word(1) would lie in
// a later command.
std::uint32_t Word(int n) {
    const std::uint8_t* p = sGeo.cursor + 4 * n;
    if (sGeo.consoleOrder) {
        return Game::ReadBe32(p);
    }
    std::uint32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The cast keeps the sign: 0xFFF6000A gives -10 here and 10 from Lo.
std::int16_t Hi(std::uint32_t w) {
    return static_cast<std::int16_t>(w >> 16);
}

std::int16_t Lo(std::uint32_t w) {
    return static_cast<std::int16_t>(w);
}

// In a command's first word the opcode sits above this byte: for 0x10203040, B1 is 0x20, B2 is
// 0x30 and B3 is 0x40.
std::uint8_t B1(std::uint32_t w) {
    return static_cast<std::uint8_t>(w >> 16);
}

std::uint8_t B2(std::uint32_t w) {
    return static_cast<std::uint8_t>(w >> 8);
}

std::uint8_t B3(std::uint32_t w) {
    return static_cast<std::uint8_t>(w);
}

// Scales to 65536 units per turn. The product fits in 32 bits for any short, and the last cast
// wraps: 90 gives 16384, 180 gives -32768 and 360 gives 0.
std::int16_t Degrees(std::int16_t degrees) {
    return static_cast<std::int16_t>(static_cast<std::int32_t>(degrees) * 32768 / 180);
}

// Signed 16.16 fixed point: 0x00018000 gives 1.5 and 0xFFFF0000 gives -1.0.
float Fixed(std::uint32_t w) {
    return static_cast<float>(static_cast<std::int32_t>(w)) * (1.0f / 65536.0f);
}

// The three bytes of an RGBA word (R highest), and its alpha.
struct Colour {
    std::uint8_t r, g, b, a;
};

Colour ColourOf(std::uint32_t w) {
    return {static_cast<std::uint8_t>(w >> 24), static_cast<std::uint8_t>(w >> 16),
            static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w)};
}

// Zero means no table and stays null instead of going through Addr_ToHost.
void* TablePointer(std::uint32_t address) {
    return address != 0 ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(Addr_ToHost(address)))
                        : nullptr;
}

void Advance(int bytes) {
    sGeo.cursor += bytes;
}

// A command the interpreter cannot run ends the build; the tree so far stands.
void Refuse(std::uint32_t opcode) {
    // Refusals come before any Advance, so the printed address is that of the refused command.
    std::fprintf(stderr, "[geo] bad command 0x%02x at %p\n", opcode, static_cast<const void*>(sGeo.cursor));
    sGeo.cursor = nullptr;
}

// ---- 2. Moving the cursor --------------------------------------------------------------------------

void MoveTo(std::uint64_t address) {
    // Address 0, or one that does not resolve, leaves the cursor null and ends the build without a
    // message.
    sGeo.cursor = HostBytes(address);
    if (sGeo.cursor != nullptr) {
        sGeo.consoleOrder = IsConsoleOrder(sGeo.cursor);
    }
}

// The list address a pointer cell holds, read as the cell's own data kind says.
std::uint64_t ReadCell(std::uint32_t cellAddress) {
    const std::uint8_t* cell = HostBytes(cellAddress);
    if (cell == nullptr) {
        // The MoveTo that gets this zero ends the whole build; it does not fall back to the
        // caller's list.
        return 0;
    }
    if (Port_VblobContains(cell) || Port_IsPlainData(cell)) {
        return Game::ReadBe32(cell);
    }
    // A 32-bit scalar in image data is already in host order, so it is copied without a swap.
    if (Port_IsImageData(cell) && Port_DataScalarSize(cell) == 4) {
        std::uint32_t v = 0;
        std::memcpy(&v, cell, sizeof v);
        return v;
    }
    // Any other cell holds a 64-bit host value. That includes image data of another scalar size,
    // which IsConsoleOrder would class as console order.
    std::uint64_t v = 0;
    std::memcpy(&v, cell, sizeof v);
    return v;
}

// Must run while the cursor still stands on the call; length is the size of that command, 8 bytes
// for an opcode word and one operand.
std::uint64_t ReturnAddress(int length) {
    return reinterpret_cast<std::uintptr_t>(sGeo.cursor + length);
}

// Calls refuse when the call stack has no room for what they push.
void CallWithFrame(std::uint32_t opcode, std::uint64_t target) {
    if (sGeo.callDepth + 2 > kCallEntries) {
        Refuse(opcode);
        return;
    }
    sGeo.calls[sGeo.callDepth++] = ReturnAddress(8);
    // Node depth goes above the frame base: depth 3 with base 2 packs to 0x00030002. The uint16
    // casts stop a sign from spreading into the other field.
    sGeo.calls[sGeo.callDepth++] =
        (static_cast<std::uint64_t>(static_cast<std::uint16_t>(sGeo.nodeDepth)) << 16) +
        static_cast<std::uint16_t>(sGeo.frameBase);
    // Taken after both pushes, so ReturnFromFrame finds the packed word at base - 1 and the return
    // address at base - 2.
    sGeo.frameBase = sGeo.callDepth;
    MoveTo(target);
}

void CallWithoutFrame(std::uint32_t opcode, std::uint64_t target) {
    if (sGeo.callDepth + 1 > kCallEntries) {
        Refuse(opcode);
        return;
    }
    sGeo.calls[sGeo.callDepth++] = ReturnAddress(8);
    MoveTo(target);
}

// Unwinds to the frame whatever the called list left open: plain calls still pending are dropped
// and the node depth goes back to its value at the call. The nodes array is not restored, so a
// node the called list placed at the caller's depth is now the caller's current node.
void ReturnFromFrame(std::uint32_t opcode) {
    const std::int32_t f = sGeo.frameBase;
    // A frame base mixed up by unmatched returns would index outside the stack.
    if (f < kFirstCallEntry || f > kCallEntries) {
        Refuse(opcode);
        return;
    }
    const std::uint64_t saved = sGeo.calls[f - 1];
    sGeo.frameBase = static_cast<std::int16_t>(saved & 0xFFFF);
    sGeo.nodeDepth = static_cast<std::int16_t>(saved >> 16);
    // After unmatched returns the word read may be a return address rather than a packed frame, so
    // the depth is checked before it can index nodes.
    if (sGeo.nodeDepth < 0 || sGeo.nodeDepth >= kNodeLevels) {
        Refuse(opcode);
        return;
    }
    sGeo.callDepth = static_cast<std::int16_t>(f - 2);
    MoveTo(sGeo.calls[f - 2]);
}

// Leaves nodeDepth and frameBase alone, so opens and closes in the called list carry over to the
// caller. At the starting depth of 2 it pops entry 1, whose zero ends the build.
void ReturnWithoutFrame() {
    if (sGeo.callDepth <= 0) {
        sGeo.cursor = nullptr;
        return;
    }
    MoveTo(sGeo.calls[--sGeo.callDepth]);
}

// ---- 3. Placing nodes -------------------------------------------------------------------------------

void Place(SceneNode* node) {
    // nodes[d] keeps its earlier value in this case, so later children and settings go to that
    // node.
    if (node == nullptr) {
        return; // the arena is full: the command is still consumed
    }
    const int d = sGeo.nodeDepth;
    sGeo.nodes[d] = node;
    if (d > 0) {
        SceneGroup_AddNode(sGeo.nodes[d - 1], node);
    } else if (sGeo.root == nullptr) {
        // The first node at depth 0 is the build's result. A later one there still becomes
        // nodes[0] and receives the children that follow, but does not replace the root.
        sGeo.root = node;
    }
}

// The cast does not adjust the address, so a type placed this way must begin with its SceneNode
// part.
template <typename T>
void PlaceNode(T* node) {
    Place(node != nullptr ? reinterpret_cast<SceneNode*>(node) : nullptr);
}

// Null until something has been placed. Just after OpOpen it is still the parent, so a callback or
// bit command there changes the parent.
SceneNode* Current() {
    return sGeo.nodes[sGeo.nodeDepth];
}

// Rotation as three degree shorts, position as three shorts, in the order of the command.
Vec3s RotationDegrees(std::int16_t x, std::int16_t y, std::int16_t z) {
    return {Degrees(x), Degrees(y), Degrees(z)};
}

Vec3f Position(std::int16_t x, std::int16_t y, std::int16_t z) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// ---- 4. Handlers ---------------------------------------------------------------------------------

using Handler = void (*)(std::uint32_t w0);

void OpCallFrame(std::uint32_t) {
    CallWithFrame(0x00, Word(1));
}

void OpReturnFrame(std::uint32_t) {
    ReturnFromFrame(0x01);
}

// Pushes nothing, so a return in the target list goes back to the caller of the list that jumped.
void OpJump(std::uint32_t) {
    MoveTo(Word(1));
}

void OpCall(std::uint32_t) {
    CallWithoutFrame(0x03, Word(1));
}

void OpReturn(std::uint32_t) {
    ReturnWithoutFrame();
}

void OpOpen(std::uint32_t) {
    // Level 31 is the deepest; opening from there is refused.
    if (sGeo.nodeDepth + 1 >= kNodeLevels) {
        Refuse(0x05);
        return;
    }
    // Copying the parent down replaces any node left from an earlier branch. If the first creation
    // at the new level fails, its would-be children attach to this parent instead.
    sGeo.nodes[sGeo.nodeDepth + 1] = sGeo.nodes[sGeo.nodeDepth];
    ++sGeo.nodeDepth;
    Advance(4);
}

void OpClose(std::uint32_t) {
    if (sGeo.nodeDepth <= 0) {
        Refuse(0x06);
        return;
    }
    --sGeo.nodeDepth;
    Advance(4);
}

// Links a node that already exists rather than taking one from the arena. An unresolved address
// becomes null, which Place ignores.
void OpPlaceExisting(std::uint32_t) {
    const std::uint8_t* node = HostBytes(Word(1));
    Advance(8);
    Place(const_cast<SceneNode*>(reinterpret_cast<const SceneNode*>(node)));
}

void OpCallback(std::uint32_t) {
    const std::uint32_t function = Word(1);
    const std::uint32_t w2 = Word(2);
    Advance(12);
    if (SceneNode* node = Current()) {
        // Values up to 0xFFFF pass as plain numbers; from 0x10000 on the word is an address to
        // translate. The function word is handed on untranslated.
        const std::uint64_t argument = w2 < 0x10000u ? w2 : Addr_ToHost(w2);
        SceneNode_SetCallback(node, function, argument);
    }
}

void OpGroup(std::uint32_t) {
    Advance(4);
    Place(SceneGroup_Create(sGeo.arena, nullptr));
}

void OpLink(std::uint32_t) {
    const std::uint8_t* target = HostBytes(Word(1));
    Advance(8);
    PlaceNode(SceneLink_Create(sGeo.arena, nullptr,
                               const_cast<SceneNode*>(reinterpret_cast<const SceneNode*>(target))));
}

void OpCamera(std::uint32_t w0) {
    const std::uint32_t w1 = Word(1), w2 = Word(2), w3 = Word(3), w4 = Word(4), w5 = Word(5);
    Advance(24);
    SceneCamera* camera = SceneCamera_Create(
        sGeo.arena, nullptr, static_cast<std::int16_t>(w1 >> 16), static_cast<std::int16_t>(w1),
        static_cast<std::int16_t>(w2 >> 16), static_cast<std::int16_t>(w2));
    if (camera != nullptr) {
        camera->persp.fov = static_cast<float>(w0 & 0xFFFFu);
        camera->target = Position(Hi(w3), Lo(w3), Hi(w4));
        // The command carries no eye position, just two angles in degrees and a distance. The
        // target must be filled in before this call, which takes both points.
        Vec3f_AddPolar(&camera->target, &camera->eye, static_cast<std::uint16_t>(Degrees(Lo(w4))),
                       static_cast<std::uint16_t>(Degrees(Hi(w5))), static_cast<float>(Lo(w5)));
    }
    PlaceNode(camera);
}

void OpTreeRoot(std::uint32_t w0) {
    Advance(4);
    PlaceNode(SceneTreeRoot_Create(sGeo.arena, nullptr, static_cast<std::uint16_t>(w0)));
}

void OpLightGroup(std::uint32_t w0) {
    Advance(4);
    SceneLightGroup* group = SceneLightGroup_Create(sGeo.arena, nullptr, static_cast<std::uint16_t>(w0));
    if (group != nullptr) {
        group->clockStamp = 0;
    }
    PlaceNode(group);
}

void OpFlatLayer(std::uint32_t w0) {
    Advance(4);
    // The mask keeps 0 to 7: a low byte of 0x0A gives 2.
    Place(SceneFlatLayer_Create(sGeo.arena, nullptr, static_cast<std::uint8_t>(w0 & 7)));
}

void OpPerspLayer(std::uint32_t w0) {
    Advance(4);
    Place(ScenePerspLayer_Create(sGeo.arena, nullptr, static_cast<std::uint8_t>(w0 & 7)));
}

void OpFill(std::uint32_t w0) {
    Advance(4);
    PlaceNode(SceneFill_Create(sGeo.arena, nullptr, B1(w0), B2(w0), B3(w0)));
}

void OpDepthClear(std::uint32_t) {
    Advance(4);
    Place(SceneDepthClear_Create(sGeo.arena, nullptr));
}

void OpFog(std::uint32_t w0) {
    const std::uint32_t w1 = Word(1);
    Advance(8);
    // The command has room for three colour bytes, so alpha is fixed at 255.
    PlaceNode(SceneFog_Create(sGeo.arena, nullptr, Hi(w1), Lo(w1), B1(w0), B2(w0), B3(w0), 255));
}

void OpLight(std::uint32_t) {
    const std::uint32_t w1 = Word(1);
    const Colour c = ColourOf(Word(2));
    Advance(12);
    PlaceNode(SceneLight_Create(sGeo.arena, nullptr, static_cast<std::uint16_t>(Degrees(Hi(w1))),
                                static_cast<std::uint16_t>(Degrees(Lo(w1))), c.r, c.g, c.b, c.a));
}

// Consumes three words and places nothing, so the current node stays as it was.
void OpSkip12(std::uint32_t) {
    Advance(12);
}

void OpAmbient(std::uint32_t w0) {
    Advance(4);
    PlaceNode(SceneAmbient_Create(sGeo.arena, nullptr, B1(w0), B2(w0), B3(w0)));
}

void OpModelPart(std::uint32_t w0) {
    const std::uint32_t w1 = Word(1), w2 = Word(2), w3 = Word(3), w4 = Word(4);
    Advance(20);
    // Word 1 supplies two operands, its second byte and its low half; the last argument is bit 16
    // of word 0.
    PlaceNode(SceneModelPart_Create(sGeo.arena, nullptr, B3(w0), TablePointer(w2), B1(w1), TablePointer(w3),
                                    static_cast<std::uint16_t>(w1), TablePointer(w4),
                                    static_cast<std::uint16_t>((w0 >> 16) & 1)));
}

void OpInfo(std::uint32_t w0) {
    const std::uint32_t w1 = Word(1);
    Advance(8);
    PlaceNode(SceneInfo_Create(sGeo.arena, nullptr, B1(w0), static_cast<std::uint16_t>(w1 >> 16),
                               static_cast<std::uint16_t>(w1), static_cast<std::uint16_t>(w0)));
}

void OpRange(std::uint32_t) {
    const std::uint32_t w1 = Word(1);
    Advance(8);
    PlaceNode(SceneRange_Create(sGeo.arena, nullptr, Hi(w1), Lo(w1)));
}

void OpSwitch(std::uint32_t w0) {
    Advance(4);
    PlaceNode(SceneSwitch_Create(sGeo.arena, nullptr, B1(w0), Lo(w0)));
}

void OpTransform(std::uint32_t) {
    const std::uint32_t w1 = Word(1), w2 = Word(2), w3 = Word(3);
    Advance(16);
    // Six shorts run across three words: rotation ends in the upper half of word 2 and position
    // starts in its lower half.
    const Vec3s rotation = RotationDegrees(Hi(w1), Lo(w1), Hi(w2));
    const Vec3f position = Position(Lo(w2), Hi(w3), Lo(w3));
    PlaceNode(SceneTransform_Create(sGeo.arena, nullptr, &position, &rotation));
}

void OpScale(std::uint32_t) {
    const Vec3f scale = {Fixed(Word(1)), Fixed(Word(2)), Fixed(Word(3))};
    Advance(16);
    PlaceNode(SceneScale_Create(sGeo.arena, nullptr, &scale));
}

void OpJoint(std::uint32_t w0) {
    const std::uint32_t w1 = Word(1), w2 = Word(2), w3 = Word(3);
    const Vec3f scale = {Fixed(Word(4)), Fixed(Word(5)), Fixed(Word(6))};
    Advance(28);
    // Position before rotation here, both as raw shorts.
    const Vec3s position = {Hi(w1), Lo(w1), Hi(w2)};
    // No Degrees step as in OpTransform: a stored 90 stays 90 instead of becoming 16384.
    const Vec3s rotation = {Lo(w2), Hi(w3), Lo(w3)};
    // Bit 8 of word 0 is inverted into flag 0, and bit 9 is copied into flag 1. Low halves of
    // 0x0000, 0x0100, 0x0200 and 0x0300 give 1, 0, 3 and 2.
    const auto flags = static_cast<std::uint8_t>(((w0 & 0x100u) == 0 ? 1u : 0u) | ((w0 >> 9) & 1u) << 1);
    PlaceNode(SceneJoint_Create(sGeo.arena, nullptr, B1(w0), flags, B3(w0), &position, &rotation, &scale));
}

void OpJointList(std::uint32_t w0) {
    const std::uint32_t w1 = Word(1);
    Advance(8);
    // Word 1 goes on as the raw 32-bit value, not as a host pointer.
    PlaceNode(SceneJointList_Create(sGeo.arena, nullptr, B1(w0), w1, Lo(w0)));
}

void OpObject(std::uint32_t w0) {
    const std::uint32_t w1 = Word(1), w2 = Word(2), w3 = Word(3), w4 = Word(4), w5 = Word(5);
    Advance(24);
    const Vec3s rotation = RotationDegrees(Hi(w1), Lo(w1), Hi(w2));
    const Vec3f position = Position(Lo(w2), Hi(w3), Lo(w3));
    // Scale is stored in hundredths, unlike the 16.16 words of OpScale: 150 gives 1.5.
    const Vec3f scale = {static_cast<float>(Hi(w4)) / 100.0f, static_cast<float>(Lo(w4)) / 100.0f,
                         static_cast<float>(Hi(w5)) / 100.0f};
    PlaceNode(SceneNode_CreateObject(sGeo.arena, nullptr, Lo(w0), &position, &rotation, &scale));
}

void OpMatrixList(std::uint32_t w0) {
    const std::uint32_t w1 = Word(1), w2 = Word(2), w3 = Word(3), w4 = Word(4);
    Advance(20);
    const Vec3s rotation = RotationDegrees(Hi(w1), Lo(w1), Hi(w2));
    const Vec3f position = Position(Lo(w2), Hi(w3), Lo(w3));
    PlaceNode(SceneMatrixList_CreateFromPose(sGeo.arena, nullptr, B1(w0), w4, &position, &rotation));
}

void OpBillboardList(std::uint32_t w0) {
    const std::uint32_t w1 = Word(1), w2 = Word(2), w3 = Word(3);
    Advance(16);
    // The position starts in the low half of the opcode word, which leaves word 1 for y and z.
    const Vec3f position = Position(Lo(w0), Hi(w1), Lo(w1));
    PlaceNode(SceneBillboardList_Create(sGeo.arena, nullptr, B1(w0), w3, &position, Fixed(w2)));
}

void OpList(std::uint32_t w0) {
    const std::uint32_t w1 = Word(1);
    Advance(8);
    PlaceNode(SceneList_Create(sGeo.arena, nullptr, B1(w0), w1));
}

void OpTextureSwap(std::uint32_t w0) {
    const std::uint32_t w1 = Word(1), w2 = Word(2);
    const Colour c = ColourOf(Word(3));
    Advance(16);
    PlaceNode(SceneTextureSwap_Create(sGeo.arena, nullptr, B1(w0), static_cast<std::uint16_t>(w0), w1,
                                      static_cast<std::uint16_t>(w2 >> 16), static_cast<std::uint16_t>(w2),
                                      c.r, c.g, c.b, c.a));
}

void OpAnchor(std::uint32_t w0) {
    Advance(4);
    PlaceNode(SceneAnchor_Create(sGeo.arena, nullptr, Lo(w0)));
}

void OpSetBit2(std::uint32_t) {
    Advance(4);
    // Changes the current node instead of placing one, so it must follow that node's command; with
    // no node yet it is just consumed.
    if (SceneNode* node = Current()) {
        node->byteA |= 0x04;
    }
}

void OpShadow(std::uint32_t w0) {
    const std::uint32_t w1 = Word(1), w2 = Word(2), w3 = Word(3);
    const Colour c = ColourOf(Word(4));
    Advance(20);
    // The halves of word 2 are passed ahead of those of word 1, so argument order differs from
    // command order.
    PlaceNode(SceneShadow_Create(sGeo.arena, nullptr, B1(w0), Hi(w2), Lo(w2), B2(w0), B3(w0), Hi(w1), Lo(w1),
                                 w3, c.r, c.g, c.b, c.a));
}

void OpCallCell(std::uint32_t) {
    // Word 1 is the address of a cell that holds the list address, one step further than OpCall.
    CallWithoutFrame(0x27, ReadCell(Word(1)));
}

void OpSetBit0(std::uint32_t) {
    Advance(4);
    if (SceneNode* node = Current()) {
        node->byteA |= 0x01;
    }
}

void OpLightRestore(std::uint32_t) {
    Advance(4);
    Place(SceneLightRestore_Create(sGeo.arena, nullptr));
}

void OpCallFrameCell(std::uint32_t) {
    CallWithFrame(0x2A, ReadCell(Word(1)));
}

// A list holding 0x12 has no command to run there.
void OpNone(std::uint32_t) {
    Refuse(0x12);
}

// The position in this table is the opcode. Handlers that can refuse also name their opcode as a
// literal, so moving one means changing both.
constexpr Handler kHandlers[kLastOpcode + 1] = {
    OpCallFrame,     OpReturnFrame, OpJump,      OpCall,       OpReturn,     OpOpen,          OpClose,
    OpPlaceExisting, OpCallback,    OpGroup,     OpLink,       OpCamera,     OpTreeRoot,      OpLightGroup,
    OpFlatLayer,     OpPerspLayer,  OpFill,      OpDepthClear, OpNone,       OpFog,           OpLight,
    OpSkip12,        OpAmbient,     OpModelPart, OpInfo,       OpRange,      OpSwitch,        OpTransform,
    OpScale,         OpJoint,       OpJointList, OpObject,     OpMatrixList, OpBillboardList, OpList,
    OpTextureSwap,   OpAnchor,      OpSetBit2,   OpShadow,     OpCallCell,   OpSetBit0,       OpLightRestore,
    OpCallFrameCell,
};
// 0x2A + 1 = 43; the length comes from kLastOpcode, not from the number of handlers listed.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == 43);

} // namespace

// ---- 5. Geo_Build -----------------------------------------------------------------------------------

extern "C" SceneNode* Geo_Build(Arena* arena, uint32_t list) {
    // Clearing everything also zeroes call entries 0 and 1, which the outermost return relies on
    // to stop.
    sGeo = State{};
    sGeo.arena = arena;
    sGeo.callDepth = kFirstCallEntry;
    sGeo.frameBase = kFirstCallEntry;
    gGeoSpareNode = nullptr;
    MoveTo(list);
    while (sGeo.cursor != nullptr) {
        const std::uint32_t w0 = Word(0);
        const std::uint32_t opcode = w0 >> 24;
        // Checked before the lookup, since the top byte can reach 0xFF and the table ends at 0x2A.
        if (opcode > kLastOpcode) {
            Refuse(opcode);
            break;
        }
        kHandlers[opcode](w0);
    }
    // Null if nothing was placed at depth 0; after a refusal, the tree as built up to that
    // command.
    return sGeo.root;
}
