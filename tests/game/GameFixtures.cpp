/*
 * Gives tests the game's global state in a known form and takes it back when the object goes out
 * of scope. Each class here sets up globals in its constructor, such as the heap, the display-list
 * cursor, a lookup table or the lifting tables, and clears them in its destructor. Because the
 * state is shared by the whole process, two live objects of the same class would overwrite each
 * other. FrameList builds on TestHeap and reads its commands back through DisplayListReader.
 */
#include "GameFixtures.h"
#include "DisplayListReader.h"

#include "game/core/Arctangent.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/graphics/MatrixStack.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/SceneGraph.h"

#include "orro/interpreter/RenderTargets.h"
#include "port/runtime/ApplicationHooks.h"
#include "port/runtime/CodeAddresses.h"
#include "port/runtime/DisplayListTranslation.h"
#include "port/runtime/Lifting.h"
#include "port/runtime/Overlays.h"
#include "port/runtime/RomImage.h"
#include "port/runtime/TranslationArena.h"

#include <cmath>
#include <cstring>

namespace KorvaneTest {

namespace {
int sDrops = 0;
void CountDrop() {
    ++sDrops;
}
} // namespace

TestHeap::TestHeap(std::size_t size, std::size_t skew) : mBuffer(size + skew + 16), mSize(size), mSkew(skew) {
    Heap_Init(Start(), End());
}

TestHeap::~TestHeap() {
    // Detaches the heap while mBuffer still exists; the vector is freed after this body.
    Heap_Init(nullptr, nullptr);
    // The heap told the renderer of every block; nothing drains that queue here.
    Orro::ResetRenderTargetQueueForTests();
    Port::ResetVblobsForTests();
}

namespace {
void ClearSceneState() {
    gSceneDraw = SceneDrawContext{};
    gMatrixStack = MatrixStack{};
    gScaleStack = ScaleStack{};
    Render_ResetForTests();
    SceneDraw_ResetForTests();
}
} // namespace

// With the defaults the heap is 4 * 0x8000 + 0x10000 = 0x30000 bytes, which leaves 0x10000 for
// each of the two buffers.
FrameList::FrameList(std::uint32_t consoleSize, std::uint32_t heapBytes) : mHeap(4 * consoleSize + heapBytes) {
    ClearSceneState();
    Gfx_CreateDynamicBuffers(consoleSize, 1);
}

FrameList::~FrameList() {
    ClearSceneState();
    // The buffers lie in mHeap, which goes after this body, so the globals must let go of them
    // first.
    gDlBuffers = DlBufferPair{};
    gDlCursor = nullptr;
}

DisplayCommand* FrameList::Start() const {
    return gDlBuffers.buffers[gDlBuffers.index];
}

std::vector<DisplayCommand> FrameList::Executed() const {
    return DisplayListReader::Run(Start(), gDlCursor);
}

std::vector<DisplayCommand> FrameList::Since(const DisplayCommand* mark) const {
    // A plain copy of the span, calls included and not followed. The mark must lie in the current
    // buffer, at or before the cursor.
    return std::vector<DisplayCommand>(mark, static_cast<const DisplayCommand*>(gDlCursor));
}

SyntheticSineTable::SyntheticSineTable() {
    for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) {
        // 4096 steps make a full turn: entry 1024 is a quarter turn and holds 1.0.
        gSineTable[i] = static_cast<float>(std::sin(6.283185307179586 * i / 4096));
    }
}

SyntheticSineTable::~SyntheticSineTable() {
    std::memset(gSineTable, 0, sizeof gSineTable);
}

SyntheticAtanTable::SyntheticAtanTable() {
    for (int i = 0; i < ATAN_TABLE_ENTRIES; ++i) {
        // The index is a ratio in 1/1024 steps and the value an angle with 65536 to the turn:
        // entry 1024 is the ratio 1, an eighth of a turn, 8192.
        gAtanTable[i] = static_cast<std::uint16_t>(std::lround(std::atan(i / 1024.0) / 6.283185307179586 * 65536.0));
    }
}

SyntheticAtanTable::~SyntheticAtanTable() {
    std::memset(gAtanTable, 0, sizeof gAtanTable);
}

TranslationDrops::TranslationDrops() {
    ApplicationHooks hooks{};
    hooks.interpBumpGeneration = CountDrop;
    Port_InstallApplicationHooks(&hooks);
    // Zeroed after the install, so a drop reported during it is not counted.
    sDrops = 0;
}

TranslationDrops::~TranslationDrops() {
    Port_InstallApplicationHooks(nullptr);
    Port::ResetVblobsForTests();
    Port::ResetOverlaysForTests();
    Port::ResetArenaForTests();
    Port::ResetTranslationForTests();
    Port::ResetLiftingForTests();
}

LiftedSymbol::LiftedSymbol(const DataImageSymbol& symbol, const DataImageType& type,
                           const DataImageField& field)
    : mSymbol(symbol), mType(type), mField(field) {
    // The tables point at this object's own members, which is why it cannot be copied and why the
    // destructor uninstalls them.
    mTables.segments = mSegments;
    mTables.segmentCount = 2;
    mTables.symbols = &mSymbol;
    mTables.symbolCount = 1;
    mTables.types = &mType;
    mTables.typeCount = 1;
    mTables.fields = &mField;
    mTables.fieldCount = 1;
    mTables.displayCommandType = -1;
    Port_InstallGameTables(&mTables);
    Port::SetWordArrayRegistrar([](const void*, std::size_t, int) {});
    Port_BuildLiftImages(0);
}

LiftedSymbol::~LiftedSymbol() {
    Port::ResetLiftingForTests();
    Port::SetWordArrayRegistrar(nullptr);
    Port_InstallGameTables(nullptr);
}

// Reading also resets, so each call gives the drops since the one before.
int TranslationDrops::Take() {
    const int drops = sDrops;
    sDrops = 0;
    return drops;
}

LiftedScalars::LiftedScalars(const std::vector<std::uint8_t>& rom, std::uint32_t imageOffset,
                             std::uint32_t width, const std::vector<Table>& tables) {
    const auto w = static_cast<std::int32_t>(width);
    mType = DataImageType{width, width, 0, 1};
    mField = DataImageField{DATA_FIELD_SCALAR, 0, 0, w, 1, w, w, -1, 0, 0, 0, 0};
    std::uint32_t offset = imageOffset;
    for (const Table& t : tables) {
        // With imageOffset 0x100, width 2 and counts 3 and 4, the symbols get addresses 0x80000500
        // and 0x80000506.
        mSymbols.push_back(
            DataImageSymbol{0x80000400 + offset, width * t.count, t.count, 0, 0, 0, offset, t.storage});
        offset += width * t.count;
    }
    Port::SetRomImageForTests(rom);
    mTables.segments = mSegments;
    mTables.segmentCount = 2;
    // Taken after the loop, since push_back may move the vector's storage.
    mTables.symbols = mSymbols.data();
    mTables.symbolCount = static_cast<std::uint32_t>(mSymbols.size());
    mTables.types = &mType;
    mTables.typeCount = 1;
    mTables.fields = &mField;
    mTables.fieldCount = 1;
    mTables.displayCommandType = -1;
    Port_InstallGameTables(&mTables);
    Port::SetWordArrayRegistrar([](const void*, std::size_t, int) {});
    Port_BuildLiftImages(0);
}

LiftedScalars::~LiftedScalars() {
    Port::ResetLiftingForTests();
    Port::SetWordArrayRegistrar(nullptr);
    Port_InstallGameTables(nullptr);
    Port::SetRomImageForTests({});
}

} // namespace KorvaneTest
