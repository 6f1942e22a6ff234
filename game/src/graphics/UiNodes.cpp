// UI node trees built from layout command streams, and their drawing.
//
//   1. resident lists and drawing state
//   2. layout commands and preparing a layout
//   3. node constructors and the tree builder
//   4. finding, callbacks, the type check and image animations
//   5. drawing: the walk, boxes and frames, images, texts

#include "game/graphics/UiNodes.h"

#include "../core/BigEndian.h"
#include "DisplayWords.h"
#include "game/graphics/AssetSet.h"
#include "game/core/Heap.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/core/Segments.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/WindowBoxes.h"

#include "port/runtime/CodeAddresses.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Builds trees of UI nodes from big-endian layout commands and draws them. UiLayout_Prepare first
// loads the messages and images a layout names, UiNode_BuildTree then makes one node per node
// command and links siblings into rings, and UiNode_Draw walks the tree, calling an active node's
// callback before drawing the node so that it can still change it. Box, image and text records
// begin with a UiNode, which allows the casts once the type is checked. The static sUi holds the
// position stack and the root of the running walk, so one tree is drawn at a time.
DisplayCommand gUiFillModeList[UI_LIST_CAPACITY] = {{Game::kEndList, 0}};
DisplayCommand gUiTranslucentRectList[UI_LIST_CAPACITY] = {{Game::kEndList, 0}};
DisplayCommand gUiFrameSetupList[UI_LIST_CAPACITY] = {{Game::kEndList, 0}};
DisplayCommand gUiImageList[UI_LIST_CAPACITY] = {{Game::kEndList, 0}};
DisplayCommand gUiTiledPictureList[UI_LIST_CAPACITY] = {{Game::kEndList, 0}};

// These sizes hold with 8-byte pointers only; a field added to UiNode moves the fields of the
// other three.
static_assert(sizeof(UiNode) == 56 && sizeof(UiBoxNode) == 96 && sizeof(UiImageNode) == 80 &&
                  sizeof(UiTextNode) == 72,
              "the node records");

namespace {

using Game::Put;

// ---- 1. resident lists and drawing state -------------------------------------------------------------

constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetFillColor = 0xF7000000u;
constexpr std::uint64_t kFillRect = 0xF6000000u;
constexpr std::uint64_t kSetCombine = 0xFC000000u;
constexpr std::uint64_t kPaletteMode = 0xE3001001u;
constexpr std::int32_t kOneTexel = 1024;
constexpr std::uint32_t kTileBytes = 512;

// stack holds absolute x, y pairs and depth names the top one. root is set only while UiNode_Draw
// runs. mismatchLines counts the type mismatches reported.
struct DrawState {
    std::int32_t stack[UI_LAYOUT_MAX_DEPTH][2] = {};
    std::int32_t depth = 0;
    UiNode* root = nullptr;
    std::int32_t mismatchLines = 0;
};

DrawState sUi;

using Game::ReadBe16;
using Game::ReadBe32;

std::int16_t BeS16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(ReadBe16(p));
}

// Tests a single point, not an extent. The range reaches a screen to the left and above, so a
// picture that begins outside but hangs in is still drawn.
bool OnScreen(std::int32_t x, std::int32_t y) {
    return x >= -640 && x <= 640 && y >= -479 && y <= 480;
}

// ---- 2. layout commands and preparing a layout ------------------------------------------------------------

enum : std::uint16_t {
    kEnd = 0,
    kDescend = 1,
    kAscend = 2,
    kRoot = 15,
    kGroup = 16,
    kBox = 17,
    kImage = 18,
    kText = 19
};

// The command's size, 0 for a code that does not occur.
std::uint32_t CommandSize(std::uint16_t code) {
    // Both walks stop at a 0, since without a size the next command cannot be found.
    switch (code) {
    case kEnd:
    case kDescend:
    case kAscend:
        return 4;
    case kRoot:
    case kGroup:
        return 16;
    case kBox:
        return 52;
    case kImage:
        return 24;
    case kText:
        return 36;
    default:
        return 0;
    }
}

// A text command's font field: the value itself when its top bit is set or it is 0, else a font
// number d in its last byte for the id 1 << (d - 1) (no font for a number outside the ids).
std::uint16_t FontIdOf(std::uint32_t field) {
    if (field == 0 || (field & 0x80000000u) != 0) {
        return static_cast<std::uint16_t>(field);
    }
    // The number 3 gives the id 4; a field of 0x80000004 gives the same id directly above.
    const std::uint32_t d = field & 0xFF;
    return d >= 1 && d <= 16 ? static_cast<std::uint16_t>(1u << (d - 1)) : 0;
}

std::uint8_t LineHeightOf(std::uint16_t fontId) {
    switch (fontId) {
    case 1:
        return 12;
    case 2:
        return 14;
    case 4:
        return 18;
    case 8:
        return 22;
    case 16:
        return 26;
    case 32:
        return 34;
    default:
        return 0;
    }
}

const std::uint8_t* LayoutBytes(const void* layout) {
    return reinterpret_cast<const std::uint8_t*>(
        static_cast<std::uintptr_t>(Addr_ToHost(reinterpret_cast<std::uintptr_t>(layout))));
}

} // namespace

extern "C" {

// Walks the stream flat, since the level does not matter for loading. Returns 1 if every load
// succeeded, also for an empty layout, and gathers in outMask, which may be null, the ids of the
// fonts used.
int32_t UiLayout_Prepare(const void* layout, uint32_t* outMask) {
    if (outMask != nullptr) {
        *outMask = 0;
    }
    const std::uint8_t* p = LayoutBytes(layout);
    std::int32_t ok = 1;
    while (p != nullptr) {
        const std::uint16_t code = ReadBe16(p);
        const std::uint32_t size = CommandSize(code);
        if (code == kEnd || size == 0) {
            break;
        }
        if (code == kText) {
            // With &= the remaining loads still run after a failure.
            ok &= Message_LoadGroup(ReadBe16(p + 32)) != 0 ? 1 : 0;
            if (outMask != nullptr) {
                *outMask |= FontIdOf(ReadBe32(p + 16));
            }
        } else if (code == kImage) {
            // Byte 21 is the tiled flag: 0 means an image of the group at 16, otherwise field 18
            // names a whole texture, which DrawTiledPicture later expects to be loaded already.
            ok &= (p[21] == 0 ? Image_LoadGroup(ReadBe16(p + 16)) != 0
                              : Assets_GetTexture(ReadBe16(p + 18)) != nullptr)
                      ? 1
                      : 0;
        } else if (code == kBox) {
            for (std::uint32_t i = 0; i < 4; ++i) {
                ok &= Image_LoadGroup(ReadBe16(p + 24 + 4 * i)) != 0 ? 1 : 0;
            }
        }
        p += size;
    }
    return ok;
}

// ---- 3. node constructors and the tree builder -----------------------------------------------------------

void UiNode_InitGroup(UiNode* node, uint8_t type, uint32_t name, int16_t x, int16_t y, int16_t w, int16_t h) {
    node->type = type;
    node->mirror = 0;
    node->flags = UI_NODE_ACTIVE | UI_NODE_SHOWN;
    node->name = name;
    node->x = x;
    node->y = y;
    node->width = w;
    node->height = h;
    // A lone node is a ring of one. Walks over siblings therefore end on meeting the first child
    // again, not on a null.
    node->previous = node;
    node->next = node;
    node->firstChild = nullptr;
    node->callback = nullptr;
    node->value = 0;
}

} // extern "C"

namespace {

// Without an arena the node is built in the caller's memory, which must hold the whole Record and
// not just a UiNode. With an arena, node is ignored, and the constructors pass on a null from a
// failed allocation.
template <typename Record>
Record* Take(Arena* arena, UiNode* node) {
    if (arena == nullptr) {
        return reinterpret_cast<Record*>(node);
    }
    // Nodes hold pointers: 8-byte alignment keeps them readable.
    return static_cast<Record*>(Arena_Alloc(arena, sizeof(Record), 8));
}

} // namespace

extern "C" {

UiNode* UiNode_CreateRoot(Arena* arena, UiNode* node) {
    UiNode* root = Take<UiNode>(arena, node);
    if (root != nullptr) {
        UiNode_InitGroup(root, UI_NODE_ROOT, UI_NAME('R', 'O', 'O', 'T'), 0, 0, 0, 0);
    }
    return root;
}

UiNode* UiNode_CreateGroup(Arena* arena, UiNode* node, uint32_t name, int16_t x, int16_t y, int16_t w,
                           int16_t h) {
    UiNode* group = Take<UiNode>(arena, node);
    if (group != nullptr) {
        UiNode_InitGroup(group, UI_NODE_GROUP, name, x, y, w, h);
    }
    return group;
}

UiNode* UiNode_CreateBox(Arena* arena, UiNode* node, uint32_t name, int16_t x, int16_t y, int16_t w,
                         int16_t h, int16_t innerX, int16_t innerY, int16_t innerW, int16_t innerH,
                         const UiImageRef frameImages[4], uint32_t colour1, uint32_t colour2,
                         uint32_t colour3) {
    auto* box = Take<UiBoxNode>(arena, node);
    if (box == nullptr) {
        return nullptr;
    }
    UiNode_InitGroup(&box->node, UI_NODE_BOX, name, x, y, w, h);
    box->innerX = innerX;
    box->innerY = innerY;
    box->innerWidth = innerW;
    box->innerHeight = innerH;
    std::memcpy(box->frameImages, frameImages, sizeof box->frameImages);
    // Stored as bytes in the order red, green, blue, alpha, whatever the machine's order, so that
    // fill1[3] is the alpha DrawBox tests.
    Game::WriteBe32(box->fill1, colour1);
    Game::WriteBe32(box->fill2, colour2);
    Game::WriteBe32(box->frame, colour3);
    box->unused = 0;
    return &box->node;
}

// A new image has no animation and draws with opaque white and opaque black as its two colours.
// flags 1 is kept as mirror 2, flags 2 as mirror 1, and 3 stays 3.
UiNode* UiNode_CreateImage(Arena* arena, UiNode* node, uint32_t name, int16_t x, int16_t y, int16_t w,
                           int16_t h, uint16_t group, uint16_t index, uint8_t flags, uint8_t tiled,
                           uint8_t columns, uint8_t rows) {
    auto* image = Take<UiImageNode>(arena, node);
    if (image == nullptr) {
        return nullptr;
    }
    UiNode_InitGroup(&image->node, UI_NODE_IMAGE, name, x, y, w, h);
    // The command's bit 0 flips, its bit 1 mirrors: the node keeps them the other way round.
    image->node.mirror = static_cast<std::uint8_t>((flags & 1) << 1 | (flags & 2) >> 1);
    image->group = group;
    image->index = index;
    image->combine = 1;
    image->tiled = tiled;
    image->columns = columns;
    image->rows = rows;
    Game::WriteBe32(image->prim, 0xFFFFFFFFu);
    Game::WriteBe32(image->env, 0x000000FFu);
    image->anim = nullptr;
    return &image->node;
}

UiNode* UiNode_CreateText(Arena* arena, UiNode* node, uint32_t name, int16_t x, int16_t y, int16_t w,
                          int16_t h, uint16_t fontId, uint32_t colour1, uint32_t colour2, uint8_t align,
                          uint8_t align2, uint16_t group, uint16_t index) {
    auto* text = Take<UiTextNode>(arena, node);
    if (text == nullptr) {
        return nullptr;
    }
    UiNode_InitGroup(&text->node, UI_NODE_TEXT, name, x, y, w, h);
    text->fontId = fontId;
    text->lineHeight = LineHeightOf(fontId);
    // Two 4-bit values in one byte: align 1 and align2 2 give 0x21. DrawText reads the low half.
    text->align = static_cast<std::uint8_t>((align & 0x0F) | (align2 << 4));
    Game::WriteBe32(text->colour1, colour1);
    Game::WriteBe32(text->colour2, colour2);
    text->group = group;
    text->index = index;
    return &text->node;
}

// Appends, so children draw in the order they were added. The node's old links are overwritten, so
// it must not sit in another ring.
void UiNode_AddChild(UiNode* parent, UiNode* node) {
    UiNode* first = parent->firstChild;
    if (first == nullptr) {
        parent->firstChild = node;
        node->previous = node;
        node->next = node;
        return;
    }
    // The first child's previous is the last one, so no search is needed. Appending C to A, B sets
    // four links: B to C and C to A, both ways.
    UiNode* last = first->previous;
    last->next = node;
    node->previous = last;
    node->next = first;
    first->previous = node;
}

} // extern "C"

namespace {

// The caller has already filtered out level, end and unknown commands, so what falls to the
// default is a text. A root uses none of the command's fields.
UiNode* MakeNode(Arena* arena, const std::uint8_t* c) {
    const std::uint16_t code = ReadBe16(c);
    if (code == kRoot) {
        return UiNode_CreateRoot(arena, nullptr);
    }
    const std::uint32_t name = ReadBe32(c + 4);
    const std::int16_t x = BeS16(c + 8), y = BeS16(c + 10), w = BeS16(c + 12), h = BeS16(c + 14);
    switch (code) {
    case kGroup:
        return UiNode_CreateGroup(arena, nullptr, name, x, y, w, h);
    case kBox: {
        UiImageRef frameImages[4];
        for (std::uint32_t i = 0; i < 4; ++i) {
            frameImages[i] = {ReadBe16(c + 24 + 4 * i), ReadBe16(c + 26 + 4 * i)};
        }
        return UiNode_CreateBox(arena, nullptr, name, x, y, w, h, BeS16(c + 16), BeS16(c + 18), BeS16(c + 20),
                                BeS16(c + 22), frameImages, ReadBe32(c + 40), ReadBe32(c + 44),
                                ReadBe32(c + 48));
    }
    case kImage:
        return UiNode_CreateImage(arena, nullptr, name, x, y, w, h, ReadBe16(c + 16), ReadBe16(c + 18), c[20],
                                  c[21], c[22], c[23]);
    default:
        return UiNode_CreateText(arena, nullptr, name, x, y, w, h, FontIdOf(ReadBe32(c + 16)),
                                 ReadBe32(c + 20), ReadBe32(c + 24), c[28], c[29], ReadBe16(c + 32),
                                 ReadBe16(c + 34));
    }
}

} // namespace

extern "C" {

// stack[d] is the last node made at level d, so a new node's parent is stack[depth - 1]. Returns
// the first node of level 0, or null when there is no arena or no node.
UiNode* UiNode_BuildTree(Arena* arena, const void* layout) {
    UiNode* stack[UI_LAYOUT_MAX_DEPTH] = {};
    std::int32_t depth = 0;
    UiNode* result = nullptr;
    const std::uint8_t* c = LayoutBytes(layout);
    while (c != nullptr) {
        const std::uint16_t code = ReadBe16(c);
        const std::uint32_t size = CommandSize(code);
        if (code == kEnd || size == 0) {
            break;
        }
        if (code == kDescend || code == kAscend) {
            // Layout fields come from the cartridge image: a walk that would leave the node stack ends.
            if (code == kDescend ? depth + 1 >= UI_LAYOUT_MAX_DEPTH : depth == 0) {
                break;
            }
            if (code == kDescend) {
                // The copy lets two descends in a row keep the parent: after A, descend, descend,
                // a node B finds A in stack[1].
                stack[depth + 1] = stack[depth];
                ++depth;
            } else {
                --depth;
            }
            c += size;
            continue;
        }
        UiNode* node = arena != nullptr ? MakeNode(arena, c) : nullptr;
        // A null is stored too, so the children of a node that failed are not linked to an older
        // one.
        stack[depth] = node;
        if (node != nullptr) {
            if (depth == 0) {
                // Further nodes at level 0 are not linked to the result.
                if (result == nullptr) {
                    result = node;
                }
            } else if (stack[depth - 1] != nullptr) {
                UiNode_AddChild(stack[depth - 1], node);
            }
        }
        c += size;
    }
    return result;
}

// ---- 4. finding, callbacks, the type check and image animations
// --------------------------------------------

void UiNode_SetCallback(UiNode* node, uint64_t callbackAddress, uint64_t value) {
    if (node == nullptr) {
        return;
    }
    // Set before the callback runs, so that UI_EVENT_BOUND already sees it. Address 0 removes the
    // callback but still stores the value.
    node->value = value;
    if (callbackAddress == 0) {
        node->callback = nullptr;
        return;
    }
    node->callback = reinterpret_cast<UiNodeCallback>(
        static_cast<std::uintptr_t>(Port_CodeAddressToHost(callbackAddress)));
    if (node->callback != nullptr) {
        node->callback(UI_EVENT_BOUND, node);
    }
}

// Depth first: the node itself, then each child's whole subtree in order, so of two equal names
// the one reached first wins.
UiNode* UiNode_Find(UiNode* node, uint32_t name) {
    if (node == nullptr) {
        return nullptr;
    }
    if (node->name == name) {
        return node;
    }
    UiNode* first = node->firstChild;
    for (UiNode* child = first; child != nullptr;) {
        if (UiNode* found = UiNode_Find(child, name)) {
            return found;
        }
        child = child->next != first ? child->next : nullptr;
    }
    return nullptr;
}

UiNode* UiNode_FindByName(UiNode* node, uint32_t name) {
    return UiNode_Find(node, name);
}

void UiNode_ReportTypeMismatch(const UiNode* node, int32_t expectedType, const char* sourceFile,
                               int32_t line) {
    if (node == nullptr || sUi.mismatchLines >= UI_TYPE_MISMATCH_LINES) {
        return;
    }
    ++sUi.mismatchLines;
    // The name is printed as four characters, top byte first: 0x524F4F54 reads ROOT.
    const auto c = [&](int shift) { return static_cast<char>(node->name >> shift); };
    std::fprintf(stderr, "[ui] %s:%d: node '%c%c%c%c' is type %d, the code reads it as type %d\n",
                 sourceFile != nullptr ? sourceFile : "?", line, c(24), c(16), c(8), c(0), node->type,
                 expectedType);
}

// Only the pointer is kept: the state belongs to the caller and must outlive its use by the node.
// Until UiNode_SetImageAnim gives it a sequence, the node shows its own image.
void UiNode_AttachImageAnim(UiNode* node, UiImageAnim* state) {
    if (node == nullptr || node->type != UI_NODE_IMAGE || state == nullptr) {
        return;
    }
    *state = UiImageAnim{0, 0, 1, nullptr};
    reinterpret_cast<UiImageNode*>(node)->anim = state;
}

void UiNode_SetImageAnim(UiNode* node, const UiImageAnimSequence* sequence) {
    if (node == nullptr || node->type != UI_NODE_IMAGE) {
        return;
    }
    if (UiImageAnim* state = reinterpret_cast<UiImageNode*>(node)->anim) {
        // The first step adds one before it compares, so -1 gives entry 0 its full duration.
        state->counter = -1;
        state->entry = 0;
        state->sequence = sequence;
    }
}

// Counts one step and returns the image to show, or -2 when there is nothing to play. With
// durations 2 and 3, entry 0 is returned for two calls and entry 1 for three; then it starts over
// or, with flag bit 0 set, holds entry 1.
int32_t UiImageAnim_Step(UiImageAnim* state) {
    if (state == nullptr || (state->enabled & 1) == 0 || state->sequence == nullptr ||
        state->sequence->count <= 0 || state->sequence->entries == nullptr) {
        return -2;
    }
    const UiImageAnimSequence& seq = *state->sequence;
    if (state->entry < 0 || state->entry >= seq.count) {
        state->entry = 0;
    }
    ++state->counter;
    if (state->counter >= seq.entries[state->entry].duration) {
        if (state->entry + 1 < seq.count) {
            ++state->entry;
            state->counter = 0;
        } else if ((seq.flags & 1) != 0) {
            state->counter = seq.entries[state->entry].duration;
        } else {
            state->entry = 0;
            state->counter = 0;
        }
    }
    return seq.entries[state->entry].image;
}

// Previews the next counter value without changing the state, and gives 0 when the current entry's
// duration would run out.
int32_t UiImageAnim_PeekStep(const UiImageAnim* state) {
    if (state == nullptr || state->sequence == nullptr || state->sequence->count <= 0) {
        return 0;
    }
    const std::int32_t next = state->counter + 1;
    const std::int32_t entry = state->entry >= 0 && state->entry < state->sequence->count ? state->entry : 0;
    return next >= state->sequence->entries[entry].duration ? 0 : next;
}

int32_t UiImageAnim_IsAtEnd(const UiNode* node) {
    if (node == nullptr || node->type != UI_NODE_IMAGE) {
        return 0;
    }
    const UiImageAnim* state = reinterpret_cast<const UiImageNode*>(node)->anim;
    if (state == nullptr || state->sequence == nullptr || state->sequence->count <= 0) {
        return 0;
    }
    const UiImageAnimSequence& seq = *state->sequence;
    // True from the last step of the last entry: with duration 3, from counter 2. A held animation
    // stays true, a looping one until it wraps.
    return state->entry == seq.count - 1 && state->counter >= seq.entries[state->entry].duration - 1 ? 1 : 0;
}

// ---- 5. drawing: the walk, boxes and frames, images, texts
// -------------------------------------------------

void UiPos_Push(int32_t x, int32_t y) {
    // Slot 0 is the origin set by UiNode_Draw, so the first push fills slot 1. On a full stack the
    // top slot is overwritten.
    if (sUi.depth < UI_LAYOUT_MAX_DEPTH - 1) {
        ++sUi.depth;
    }
    sUi.stack[sUi.depth][0] = x;
    sUi.stack[sUi.depth][1] = y;
}

void UiPos_Pop(void) {
    if (sUi.depth > 0) {
        --sUi.depth;
    }
}

int32_t UiPos_IsVisible(int32_t x, int32_t y) {
    return OnScreen(x, y) ? 1 : 0;
}

void UiNode_GetDrawPos(int32_t out[2]) {
    // In a child's draw callback the top is the parent's absolute position, without the child's
    // own x and y; outside a walk the answer is 0, 0.
    out[0] = sUi.root != nullptr ? sUi.stack[sUi.depth][0] : 0;
    out[1] = sUi.root != nullptr ? sUi.stack[sUi.depth][1] : 0;
}

void Rgb_Copy(uint8_t* dst, const uint8_t* src) {
    std::memcpy(dst, src, 3);
}

uint16_t Rgb_ToRgba5551(const uint8_t* rgb) {
    // Drops the low 3 bits of each colour and sets the alpha bit: 255, 0, 0 gives 0xF801.
    return static_cast<std::uint16_t>((rgb[0] >> 3) << 11 | (rgb[1] >> 3) << 6 | (rgb[2] >> 3) << 1 | 1);
}

uint32_t Ui_ClearBits4To7(uint32_t v) {
    return v & ~0xF0u;
}

} // extern "C"

namespace {

void LoadFrameImage(const ImageRecord* p) {
    Gfx_LoadTexture(Image_GetPixels(p), p->format, p->bitSize, p->width, p->height, 1, 0, TEX_CLAMP,
                    TEX_CLAMP, 0, 0, 0, 0);
}

// The frame image 1:1 at (x, y), or stretched over w x h: a zero step repeats its first column or row.
void DrawFrameImage(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t dsdx,
                    std::int32_t dtdy) {
    Gfx_DrawTexRect(x, y, w, h, 0, 0, dsdx, dtdy, 0);
}

// Draws the inside, then the frame over it. An opaque box with two colours gets the shaded
// background, one with a single colour a plain fill, a translucent one a blended rectangle.
void DrawBox(const UiBoxNode& box, std::int32_t x, std::int32_t y) {
    if (!OnScreen(x, y) || box.innerWidth <= 0 || box.innerHeight <= 0) {
        return;
    }
    std::uint8_t fill2[4];
    std::memcpy(fill2, box.fill2, 4);
    const bool opaque = box.fill1[3] == 255;
    if (opaque) {
        // fill1 alone decides the opacity. Giving the copy the same alpha makes the comparison
        // below depend on red, green and blue only.
        fill2[3] = 255;
    }
    const bool shaded = opaque && std::memcmp(box.fill1, fill2, 4) != 0;
    const std::int32_t x0 = x + box.innerX, y0 = y + box.innerY, w = box.innerWidth, h = box.innerHeight;
    if (shaded) {
        Window_DrawBackground(x0, y0, w, h, box.fill1, fill2);
    } else if (opaque) {
        Gfx_CallList(gUiFillModeList);
        // The fill register takes two 16-bit pixels, so the colour is doubled: 0xF801 becomes
        // 0xF801F801.
        Put(kSetFillColor, std::uint64_t{Rgb_ToRgba5551(box.fill1)} * 0x10001u);
        const auto corner = [](std::int32_t cx, std::int32_t cy) {
            return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx) & 0x3FF) << 14) |
                   (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cy) & 0x3FF) << 2);
        };
        // Fill mode includes the lower right pixel, hence the - 1: x0 = 10 and w = 20 end at 29.
        Put(kFillRect | corner(x0 + w - 1, y0 + h - 1), corner(x0, y0));
    } else {
        Gfx_CallList(gUiTranslucentRectList);
        Gfx_FillRectRgba(x0, y0, w, h, box.fill1[0], box.fill1[1], box.fill1[2], box.fill1[3]);
    }
    Gfx_CallList(gUiFrameSetupList);
    Put(kSetEnvColor, shaded ? 0xFFFFFFFFu : ReadBe32(box.frame));
    const UiImageRef* p = box.frameImages;
    const auto same = [](const UiImageRef& a, const UiImageRef& b) {
        return a.group == b.group && a.index == b.index;
    };
    if (same(p[0], p[1]) && same(p[0], p[2]) && same(p[0], p[3])) {
        UiFrame_DrawMirrored(x, y, box.node.width, box.node.height, Image_Get(p[2].group, p[2].index));
    } else {
        UiFrame_DrawFour(x, y, box.node.width, box.node.height, Image_Get(p[0].group, p[0].index),
                         Image_Get(p[1].group, p[1].index), Image_Get(p[2].group, p[2].index),
                         Image_Get(p[3].group, p[3].index));
    }
}

std::int32_t RoundedStep(std::int32_t cells, std::int32_t size) {
    // Texels per pixel in 1/1024 for cells of 16 texels: 20 cells over 640 pixels give 512. size
    // must not be 0.
    return static_cast<std::int32_t>(std::lround(1024.0 * cells * 16 / size));
}

// The texels that follow the pointer inside its heap block; unbounded for memory off the heap.
std::uint64_t BytesAfter(const void* p) {
    void* block = Heap_FindBlock(p, nullptr);
    if (block == nullptr) {
        return UINT64_MAX;
    }
    const auto used =
        static_cast<std::uint64_t>(static_cast<const std::uint8_t*>(p) - static_cast<std::uint8_t*>(block));
    const std::uint64_t size = Heap_GetBlockSize(block);
    return size > used ? size - used : 0;
}

void DrawTiledPicture(const UiImageNode& image, std::int32_t x, std::int32_t y) {
    const auto* texture = static_cast<const std::uint8_t*>(Assets_GetLoadedTexture(image.index));
    const std::int32_t columns = image.columns, rows = image.rows, width = image.node.width,
                       height = image.node.height;
    // A picture of no size would divide by zero; one whose tiles run past its entry reads outside it.
    if (texture == nullptr || width <= 0 || height <= 0 ||
        BytesAfter(texture) < std::uint64_t{kTileBytes} * static_cast<std::uint64_t>(columns * rows)) {
        return;
    }
    Gfx_CallList(gUiTiledPictureList);
    // DrawImage has checked that columns and rows are not 0. Cells are whole pixels, so the
    // picture fills its node only when the size divides evenly.
    const std::int32_t cw = width / columns, ch = height / rows;
    const std::int32_t dsdx = RoundedStep(columns, width), dtdy = RoundedStep(rows, height);
    for (std::int32_t i = 0; i < rows; ++i) {
        for (std::int32_t j = 0; j < columns; ++j) {
            // Tiles are stored row by row, 512 bytes each: with 20 columns, row 1, column 2 is
            // tile 22 at byte 11,264.
            Gfx_LoadTexture(texture + kTileBytes * static_cast<std::uint32_t>(j + i * columns), TEX_FMT_RGBA,
                            TEX_SIZ_16BIT, 16, 16, 0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
            Gfx_DrawTexRect(x + j * cw, y + i * ch, cw, ch, 0, 0, dsdx, dtdy, 0);
        }
    }
}

void DrawImage(UiImageNode& image, std::int32_t x, std::int32_t y) {
    if (image.tiled != 0 && image.columns != 0 && image.rows != 0) {
        DrawTiledPicture(image, x, y);
        return;
    }
    std::int32_t index = image.index;
    if (UiImageAnim* anim = image.anim;
        anim != nullptr && (anim->enabled & 1) != 0 && anim->sequence != nullptr) {
        // Steps before the visibility test, so an animation runs on while off screen, and once per
        // draw call. -1 shows nothing this time; -2 leaves the node's own image.
        const std::int32_t shown = UiImageAnim_Step(anim);
        if (shown == -1) {
            return;
        }
        if (shown >= 0) {
            index = shown;
        }
    }
    const ImageRecord* record = Image_Get(image.group, index);
    if (record == nullptr || !OnScreen(x, y)) {
        return;
    }
    // The low half chooses the combiner, the high half the render mode. Any other combiner value
    // skips the setup, and the image is drawn with the modes already in force.
    const std::int32_t combiner = image.combine & 0x0F;
    if (combiner == 1 || combiner == 2) {
        Gfx_CallList(gUiImageList);
        Put(kSetCombine | (combiner == 1 ? 0x119623u : 0x309661u), combiner == 1 ? 0xFF2FFFFFu : 0x552EFF7Fu);
        const std::int32_t mode = image.combine >> 4;
        Put(Game::kRenderMode, mode == 1 ? 0x0F0A4000u : mode == 2 ? 0x0F0A7008u : 0x00504240u);
        Put(kSetPrimColor, ReadBe32(image.prim));
        Put(kSetEnvColor, ReadBe32(image.env));
    }
    const bool indexed = record->format == TEX_FMT_CI;
    // Palette lookup is switched on just for colour-indexed images and off again below, or later
    // textures would be looked up too.
    if (indexed) {
        Put(kPaletteMode, 0x8000);
    }
    const std::uint32_t flags =
        (image.node.mirror & 3u) |
        ((image.node.mirror & 4u) != 0 ? std::uint32_t{IMAGE_WITH_MIRRORED_COPY} : 0u);
    Image_DrawEx(x, y, record, 0, flags, 0);
    if (indexed) {
        Put(kPaletteMode, 0);
    }
    Gfx_CallList(g2dRestoreList);
}

void DrawText(const UiTextNode& node, std::int32_t x, std::int32_t y) {
    char buffer[TEXT_BUFFER_BYTES];
    const char* text = Message_Expand(buffer, sizeof buffer, node.group, node.index);
    if (node.fontId == 0 || text == nullptr) {
        return;
    }
    const std::int32_t width = Text_Measure(node.fontId, 0, text);
    const std::int32_t align = node.align & 0x0F;
    // With x = 200 and a text 50 pixels wide: 1 ends it there (left 150), 0 centres it (175), any
    // other value starts it there.
    const std::int32_t left = align == 1 ? x - width : align == 0 ? x - width / 2 : x;
    if (!OnScreen(left, y) || Text_GetState() == nullptr) {
        return;
    }
    Text_Begin();
    Text_SetFont(node.fontId, 0);
    Text_SetLineHeight(node.lineHeight);
    const std::uint8_t* c1 = node.colour1;
    const std::uint8_t* c2 = node.colour2;
    Text_SetColor(c1[0], c1[1], c1[2], c1[3]);
    // Two different colours need the two-colour glyphs, with colour2 as the primitive colour. The
    // direct glyphs are set again afterwards for the next text.
    if (std::memcmp(c1, c2, 4) != 0) {
        Text_UseTwoColorGlyphs();
        Text_SetPrimColor(c2[0], c2[1], c2[2], c2[3]);
        Text_DrawString(Text_GetState(), left, y, text, 1);
        Text_UseDirectGlyphs();
    } else {
        Text_DrawString(Text_GetState(), left, y, text, 1);
    }
    Text_End();
}

} // namespace

extern "C" {

// p1 to p4 are the upper left, upper right, lower left and lower right corner. One load serves a
// corner and the edges taken from the same image, so the draws must stay behind their load. The
// top edge comes from p2, the left from p3, the bottom and right from p4.
void UiFrame_DrawFour(int32_t x, int32_t y, int32_t w, int32_t h, const ImageRecord* p1,
                      const ImageRecord* p2, const ImageRecord* p3, const ImageRecord* p4) {
    if (p1 == nullptr || p2 == nullptr || p3 == nullptr || p4 == nullptr) {
        return;
    }
    LoadFrameImage(p1);
    DrawFrameImage(x, y, p1->width, p1->height, kOneTexel, kOneTexel);
    LoadFrameImage(p2);
    // Step 0 across stretches the first column of p2. If the corners fill the width the remainder
    // is 0 or less, and Gfx_DrawTexRectTile drops the rectangle.
    DrawFrameImage(x + p1->width, y, w - p1->width - p2->width, p2->height, 0, kOneTexel);
    DrawFrameImage(x + w - p2->width, y, p2->width, p2->height, kOneTexel, kOneTexel);
    LoadFrameImage(p3);
    DrawFrameImage(x, y + p1->height, p3->width, h - p1->height - p3->height, kOneTexel, 0);
    DrawFrameImage(x, y + h - p3->height, p3->width, p3->height, kOneTexel, kOneTexel);
    LoadFrameImage(p4);
    DrawFrameImage(x + p3->width, y + h - p3->height, w - p3->width - p4->width, p4->height, 0, kOneTexel);
    DrawFrameImage(x + w - p4->width, y + p2->height, p4->width, h - p4->height - p2->height, kOneTexel, 0);
    DrawFrameImage(x + w - p4->width, y + h - p4->height, p4->width, p4->height, kOneTexel, kOneTexel);
}

void UiFrame_DrawMirrored(int32_t x, int32_t y, int32_t w, int32_t h, const ImageRecord* p) {
    Image_DrawFrame(x, y, w, h, p);
}

void UiNode_DrawChildren(UiNode* node, int32_t x, int32_t y) {
    UiNode* first = node != nullptr ? node->firstChild : nullptr;
    for (UiNode* child = first; child != nullptr;) {
        // The parent's position is pushed for each child before its callback, so that
        // UiNode_GetDrawPos works there; the pop below runs for inactive children too.
        UiPos_Push(x, y);
        // An inactive node is skipped with its whole subtree and gets no callback.
        if ((child->flags & UI_NODE_ACTIVE) != 0) {
            if (child->callback != nullptr) {
                child->callback(UI_EVENT_DRAW, child);
            }
            // Position and flags are read after the callback, so a callback can still move or hide
            // its node for this draw.
            const std::int32_t px = child->x + sUi.stack[sUi.depth][0];
            const std::int32_t py = child->y + sUi.stack[sUi.depth][1];
            // Hiding affects the node's own picture only; its children are still drawn.
            const bool shown = (child->flags & UI_NODE_SHOWN) != 0;
            switch (child->type) {
            case UI_NODE_GROUP:
                UiNode_DrawChildren(child, px, py);
                break;
            case UI_NODE_ROOT:
                UiNode_DrawChildren(child, px + child->x, py + child->y);
                break;
            case UI_NODE_BOX:
                if (shown) {
                    DrawBox(*reinterpret_cast<UiBoxNode*>(child), px, py);
                }
                UiNode_DrawChildren(child, px, py);
                break;
            case UI_NODE_IMAGE:
                if (shown) {
                    DrawImage(*reinterpret_cast<UiImageNode*>(child), px, py);
                }
                UiNode_DrawChildren(child, px, py);
                break;
            case UI_NODE_TEXT:
                if (shown) {
                    DrawText(*reinterpret_cast<UiTextNode*>(child), px, py);
                }
                UiNode_DrawChildren(child, px, py);
                break;
            default:
                break;
            }
        }
        UiPos_Pop();
        child = child->next != first ? child->next : nullptr;
    }
}

// Starts a walk at the origin. The root's callback runs, but the root itself is not drawn,
// whatever its type; only its children are.
void UiNode_Draw(UiNode* root) {
    if (root == nullptr || (root->flags & UI_NODE_ACTIVE) == 0) {
        return;
    }
    sUi.depth = 0;
    sUi.stack[0][0] = 0;
    sUi.stack[0][1] = 0;
    sUi.root = root;
    if (root->callback != nullptr) {
        root->callback(UI_EVENT_DRAW, root);
    }
    UiNode_DrawChildren(root, root->x, root->y);
    sUi.root = nullptr;
}

// Draws one node outside the walk, with no callback and no flag test; an attached animation still
// advances.
void UiNode_DrawImageNode(UiImageNode* node, int32_t x, int32_t y) {
    if (node != nullptr) {
        DrawImage(*node, x, y);
    }
}

void UiNode_DrawTextNode(UiTextNode* node, int32_t x, int32_t y) {
    if (node != nullptr) {
        DrawText(*node, x, y);
    }
}

void UiNode_ResetForTests(void) {
    sUi = DrawState{};
}

} // extern "C"
