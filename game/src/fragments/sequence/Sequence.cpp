// The overlay's entry, the lifecycle its five modes share and the ways it reads its own data.

#include "game/fragments/sequence/Sequence.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"
#include "game/core/Fragments.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/Text.h"

#include <cstdint>
#include <cstdio>

namespace {

// Routes a mode number to the run function of its scene and supplies the opening and closing steps
// such scenes share. Seq_Begin pushes the mode's heap tag and opens a screen from its kModes row;
// Seq_End closes the screen, releases the text, asset and buffer state and pops the same tag, so
// both need the same mode number. The remaining helpers read big-endian data and turn the
// overlay's offsets and code words into host pointers.
constexpr std::uint32_t kSegment = 1;
constexpr std::uint32_t kSegmentRomStart = 0x446E30u;
constexpr std::uint32_t kSegmentRomEnd = 0x447D00u;

// Tags compare as big-endian words: a three-letter tag has a zero high byte.
constexpr std::int32_t Tag3(char a, char b, char c) {
    // 'E', 'N', 'D' gives 0x00454E44.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << 16 | static_cast<std::uint32_t>(b) << 8 |
                                     static_cast<std::uint32_t>(c));
}

// Indexed by mode number, so the rows must keep the order of the SEQ_MODE_ values.
constexpr SeqModeSetup kModes[SEQ_MODES] = {
    {GAME_TAG('O', 'P', 'E', 'N'), 0x14000, 1, 0, 2, 1, 2, 3, 16},
    {Tag3('C', 'A', 'P'), 0x18000, 0, 1, 3, 1, 2, 35, 19},
    {Tag3('E', 'N', 'D'), 0x18000, 0, 1, 3, 1, 2, 33, 6},
    {Tag3('R', 'A', 'I'), 0x10000, 1, 0, 2, 0, 2, 7, 28},
    {Tag3('Q', 'X', 'D'), 0x10000, 1, 0, 2, 0, 2, 7, 12},
};

} // namespace

extern "C" {

Arena* Seq_FreeHeapArena(void) {
    const std::int32_t free = Heap_GetFreeBytes();
    // Asks for the whole free heap, so other heap allocations belong before it. The sign is tested
    // first because a negative count would turn into a huge unsigned size.
    return free > 0 ? Arena_Create(static_cast<std::uint32_t>(free), 0) : nullptr;
}

SceneCamera* Seq_FindCamera(SceneNode* root) {
    return SceneGroup_FindCamera(root);
}

const FragmentRegistryEntry gSequenceFragment = {SEQ_ROM_START, SEQ_CONSOLE_BASE, Seq_Entry, SEQ_NAME, SEQ_ROM_END};

uint32_t Seq_Entry(uint32_t mode, void* argument) {
    switch (mode) {
    case SEQ_MODE_OPENING: return static_cast<std::uint32_t>(SeqOpening_Run());
    case SEQ_MODE_CEREMONY: return static_cast<std::uint32_t>(SeqCeremony_Run(argument));
    case SEQ_MODE_ENDING: return static_cast<std::uint32_t>(SeqEnding_Run());
    case SEQ_MODE_INTRO: return static_cast<std::uint32_t>(SeqIntro_Run());
    case SEQ_MODE_NOTICE:
        // For this mode the argument carries a small number in the pointer itself and is not
        // dereferenced.
        return static_cast<std::uint32_t>(
            SeqNotice_Run(static_cast<std::int16_t>(reinterpret_cast<std::uintptr_t>(argument))));
    default: return 0;
    }
}

// Out-of-range modes give null here, whereas Seq_Begin and Seq_End index the table unchecked and
// need a valid mode.
const SeqModeSetup* Seq_ModeSetup(uint32_t mode) {
    return mode < SEQ_MODES ? &kModes[mode] : nullptr;
}

GameScreen* Seq_Begin(uint32_t mode) {
    const SeqModeSetup& m = kModes[mode];
    // The tag is pushed before the screen is opened so that the screen's buffers fall under it.
    Heap_PushTag(m.tag);
    GameScreen* screen =
        Screen_OpenWithBuffers(m.displayListBytes, m.resolution, m.option, m.framebuffers, m.depth, m.level);
    if (screen == nullptr) {
        // Nothing could be shown: the scene is skipped as if it had played to its end.
        std::fputs("[sequence] no room for its screen: the scene is skipped\n", stderr);
        // Undoes the push at once, so after a null result the caller must not call Seq_End.
        Heap_PopTag(m.tag);
    }
    return screen;
}

void Seq_LoadSharedSegment(void) {
    Segment_LoadRom(kSegment, kSegmentRomStart, kSegmentRomEnd, 0);
}

// Runs in reverse of Seq_Begin: the screen goes first and the heap tag last, after everything that
// may live under it has been let go.
void Seq_End(uint32_t mode) {
    Screen_Close();
    // The opening's text state goes with its heap region.
    if (mode != SEQ_MODE_OPENING) Text_Free();
    // The ceremony forgets its assets before the dynamic buffers are freed; the other modes do it
    // the other way round.
    if (mode == SEQ_MODE_CEREMONY) {
        Assets_Forget();
        Gfx_FreeDynamicBuffers();
    } else {
        Gfx_FreeDynamicBuffers();
        Assets_Forget();
    }
    Heap_PopTag(kModes[mode].tag);
}

// Reading byte by byte works at any alignment and on any host byte order: 0x12, 0x34 gives 0x1234.
uint16_t Seq_Be16(const void* bytes, uint32_t offset) {
    const auto* b = static_cast<const std::uint8_t*>(bytes) + offset;
    return static_cast<std::uint16_t>(b[0] << 8 | b[1]);
}

uint32_t Seq_Be32(const void* bytes, uint32_t offset) {
    return static_cast<std::uint32_t>(Seq_Be16(bytes, offset)) << 16 | Seq_Be16(bytes, offset + 2);
}

const uint8_t* Seq_RawData(uint32_t offset, uint32_t length) {
    return Port_SegmentDataPointer(SEQ_ADDRESS(offset), length);
}

// The stored word is a console address, so it has to be translated and can't simply be cast to a
// pointer.
void* Seq_CodeFromWord(const void* bytes, uint32_t offset) {
    return Port_GameFunctionToHost(Seq_Be32(bytes, offset));
}

} // extern "C"
