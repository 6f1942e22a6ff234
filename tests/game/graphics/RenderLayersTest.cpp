// Render layers and materials: the order the filed lists run in, the translucent move, the state
// each layer caches, the render-mode and combiner words, textures, and the resident tables.

#include "game/graphics/RenderLayers.h"
#include "../DisplayListReader.h"
#include "game/core/DisplayBuffers.h"
#include "game/graphics/SceneGraph.h"
#include "../GameFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using KorvaneTest::FrameList;
using KorvaneTest::LiftedScalars;
using KorvaneTest::MarkedList;
using KorvaneTest::Markers;

// Held as 64 bits because it serves both as the first word of an expected command and as an entry
// in the 64-bit list of first words in the environment texture test.
constexpr std::uint64_t kSync = 0xE7000000u;
// One of these three is ORed onto a table word to give the expected render-mode operand: kPass
// with neither fog nor tint, kFog when the light group's fogFlag is set, kTint when the object's
// tint ends in FF. A tint wins over fog. For example, set 2, layer 5 with fog is 0x03000600 |
// 0xC8000000 = 0xCB000600.
constexpr std::uint32_t kPass = 0x0C080000u;
constexpr std::uint32_t kFog = 0xC8000000u;
constexpr std::uint32_t kTint = 0xC4000000u;

// Commands carry host pointers in their second word, so expected operands are built at full
// pointer width.
std::uint64_t Host(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// The commands run between the markers of two lists.
std::vector<DisplayCommand> Between(const std::vector<DisplayCommand>& commands, std::uint64_t first,
                                    std::uint64_t second) {
    // A marker is a command whose first word is 0 and whose second is its number. The search stops
    // at the first match, so a test that runs the same markers repeatedly has to rewind the list
    // between runs or search from the back.
    const auto a = std::find(commands.begin(), commands.end(), DisplayCommand{0, first});
    const auto b = std::find(commands.begin(), commands.end(), DisplayCommand{0, second});
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    // The test below therefore keeps a missing first marker, or a reversed pair, from building a
    // vector out of a backwards range. Both markers are left out of the result.
    EXPECT_TRUE(a != commands.end() && b != commands.end() && a < b);
    return a < b ? std::vector<DisplayCommand>(a + 1, b) : std::vector<DisplayCommand>{};
}

// Both numbers are raised by one so that no entry is zero, which is what a cleared table holds.
// Set 2, index 5 gives 0x03000600.
std::uint32_t TableWordFor(int set, int index) {
    return static_cast<std::uint32_t>(set + 1) << 24 | static_cast<std::uint32_t>(index + 1) << 8;
}

// What re-emitting a layer's whole state writes for a fresh layer: the look-at lights within a
// camera, the fog bit within a foggy light group.
std::vector<DisplayCommand> FreshLayerState(const LookAtRecord* lookAt, bool fog) {
    // The expected combiner comes from the same call the layers use, so a comparison against this
    // state shows that the right preset was chosen and where it was written. The packing itself is
    // checked by the RenderCombiner tests.
    DisplayCommand combine{};
    Render_SetCombinePreset(&combine, 0, 255);
    std::vector<DisplayCommand> state = {
        {kSync, 0}, {0xFA0000FFu, 0xFFFFFFFFu}, {0xE3001001u, 0}, {0xD7000000u, 0xFFFFFFFFu},
        combine,    {0xD9FFFFFFu, 0x200404u},   {0xD9F2FFFFu, 0},
    };
    // The two optional parts are appended in this order, lights before fog, because the callers
    // compare whole sequences command by command. The second light's operand lies 16 bytes into
    // the look-at record.
    if (lookAt != nullptr) {
        state.push_back({0xDC08000Au, Host(lookAt)});
        state.push_back({0xDC08030Au, Host(lookAt) + 16});
    }
    if (fog) {
        state.push_back({0xD9FFFFFFu, 0x10000u});
    }
    return state;
}

// Fills the global tables with values that reveal which entry was read, and gives each test a
// display list and two matrices. The tests then file materials and lists, and compare either the
// commands written since a mark or the commands run once the drawing is closed.
class RenderLayers : public ::testing::Test {
  protected:
    RenderLayers() {
        for (int s = 0; s < RENDER_MODE_SETS; ++s) {
            for (int i = 0; i < RENDER_MODES_PER_SET; ++i) {
                gRenderModeTable[s][i] = TableWordFor(s, i);
            }
        }
        // Colour inputs that differ per preset, alpha inputs (1, 2, 3, 4) in both cycles.
        for (int p = 0; p < COMBINE_PRESET_COUNT; ++p) {
            // Four colour inputs, then four alpha inputs, for the first cycle and then the second.
            // The first byte is the preset number, which is what makes the words of two presets
            // differ.
            const std::uint8_t in[16] = {
                static_cast<std::uint8_t>(p), 1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 1, 1, 2, 3, 4};
            std::memcpy(gCombinePresets[p], in, 16);
        }
        // Indexed by pixel size: a texture whose width is a multiple of its entry loads one way,
        // any other width another. TexturesLoadOnceWithTheirSizeAndLineWidth relies on these four
        // values.
        const std::uint16_t granularity[10] = {16, 8, 4, 2, 0, 0, 0, 0, 0, 0};
        std::memcpy(gTextureWidthGranularity, granularity, sizeof granularity);
        Mtxf identity;
        Mtxf_Identity(&identity);
        Mtxf_ToFixedMatrix(&mMatrix, &identity);
        // The same contents at another address: the "another matrix" case expects a new matrix
        // command for it, so a layer has to tell matrices apart by pointer, not by value.
        mOther = mMatrix;
    }
    // The tables are globals that outlive the fixture, so they are zeroed again for whichever test
    // runs next in the process.
    ~RenderLayers() override {
        std::memset(gRenderModeTable, 0, sizeof gRenderModeTable);
        std::memset(gCombinePresets, 0, sizeof gCombinePresets);
        std::memset(gTextureWidthGranularity, 0, sizeof gTextureWidthGranularity);
    }

    static DisplayCommand Combine(std::uint8_t preset, std::uint8_t alpha) {
        DisplayCommand c{};
        Render_SetCombinePreset(&c, preset, alpha);
        return c;
    }

    // The layer whose base state the last filing set up.
    static int InitialisedLayer() {
        // Returns -1 when nothing was filed. A flag left over from an earlier drawing would show
        // up as a second initialised layer, so this also checks that the flags are cleared from
        // one drawing to the next.
        int found = -1;
        for (int i = 0; i < RENDER_LAYER_COUNT; ++i) {
            if (Render_GetLayer(i)->initialised != 0) {
                EXPECT_EQ(found, -1) << "one layer only";
                found = i;
            }
        }
        return found;
    }

    FrameList mFrame;
    FixedMatrix mMatrix;
    FixedMatrix mOther;
};

// Lists are filed into layers 3, 0, 11, 3 and 9 as A, B, C, D, E. They run as B (0), A and D (3,
// in filing order), E (9), C (11). The marker 0xF0, put at the cursor after closing, comes last
// because the chain of layers leads back into the main list.
TEST_F(RenderLayers, FiledListsRunInLayerOrderAndTheLastLayerRunsOnIntoWhatFollows) {
    const MarkedList a(0xA), b(0xB), c(0xC), d(0xD), e(0xE);
    Render_BeginLayers(0, 0);
    Render_ApplyMaterial(3, &mMatrix);
    Render_DrawList(a.Address(), 0);
    Render_ApplyMaterial(0, &mMatrix);
    Render_DrawList(b.Address(), 0);
    Render_ApplyMaterial(11, &mMatrix);
    Render_DrawList(c.Address(), 0);
    Render_ApplyMaterial(3, &mMatrix);
    Render_DrawList(d.Address(), 0);
    Render_ApplyMaterial(9, &mMatrix);
    Render_DrawList(e.Address(), 0);
    Render_EndLayers();
    Gfx_Put(&gDlCursor, 0, 0xF0);
    EXPECT_EQ(Markers(mFrame.Executed()), (std::vector<std::uint64_t>{0xB, 0xA, 0xD, 0xE, 0xC, 0xF0}));
    EXPECT_EQ(Render_IsLayeredDrawingOpen(), 0);

    // Closing again does nothing: the chains of a closed drawing are not touched.
    const DisplayCommand* mark = gDlCursor;
    Render_EndLayers();
    EXPECT_EQ(gDlCursor, mark);
}

// A layered drawing over a list with no buffer, or with one slot left below the top and the dynamic
// data above it: the layer joins and the combiner words are refused like every other command, so
// nothing is written through the null cursor or into the dynamic data, and the line comes once.
TEST_F(RenderLayers, WithoutABufferOrOnceTheListIsFullNothingIsWrittenPastIt) {
    const MarkedList a(0xA), b(0xB);
    // The second list asks for a reset after it, so re-emitting a layer's whole state is tried
    // against the full list and the missing buffer too.
    const auto draw = [&] {
        Render_BeginLayers(0, 0);
        Render_ApplyMaterial(3, &mMatrix);
        Render_DrawList(a.Address(), 0);
        Render_ApplyMaterial(0, &mMatrix);
        Render_DrawList(b.Address(), 1);
        Render_EndLayers();
    };
    {
        SCOPED_TRACE("full");
        // Taken before the cursor is moved, so that the block lies above the top. The 0xAB pattern
        // then shows any command written over it.
        auto* data = static_cast<std::uint8_t*>(Gfx_AllocDynamic(64));
        ASSERT_NE(data, nullptr);
        std::memset(data, 0xAB, 64);
        // Leaves room for exactly one command. Since the cursor must end strictly below the top,
        // even that last slot may not be used up.
        gDlCursor = reinterpret_cast<DisplayCommand*>(gDlBuffers.top) - 1;
        testing::internal::CaptureStderr();
        draw();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_LT(reinterpret_cast<std::uint8_t*>(gDlCursor), gDlBuffers.top)
            << "the list stays below the top";
        EXPECT_TRUE(std::all_of(data, data + 64, [](std::uint8_t v) { return v == 0xAB; }))
            << "the dynamic data is untouched";
        EXPECT_NE(said.find("[gfx] the display list is full"), std::string::npos) << said;
    }
    {
        SCOPED_TRACE("no buffer");
        // Freeing the buffers leaves the cursor null, and drawing must keep it so.
        Gfx_FreeDynamicBuffers();
        testing::internal::CaptureStderr();
        draw();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(gDlCursor, nullptr);
        const std::string line = "[gfx] no display-list buffer to draw into: nothing is drawn\n";
        EXPECT_NE(said.find(line), std::string::npos) << said;
        // The first and last occurrence coincide when the line was printed once. They would also
        // coincide if it were absent, which the check before this one rules out.
        EXPECT_EQ(said.find(line), said.rfind(line)) << "one line";
    }
}

// With an alpha below 255, layers 1, 2, 3 and 4 move to 5, 7, 8 and 6, while 0 and 9 stay where
// they are. A number above 15 counts by its low four bits, so 19 files into 3; 13 and 15 end up in
// 11, the last layer.
TEST_F(RenderLayers, ATranslucentMaterialMovesToItsLayerAndNumbersPastTheLastFileLast) {
    struct Case {
        std::uint8_t alpha;
        std::int32_t layer;
        int filed;
    };
    const Case cases[] = {
        {255, 2, 2}, {128, 2, 7}, {128, 1, 5}, {128, 3, 8},  {128, 4, 6},   {1, 4, 6},
        {254, 0, 0}, {128, 9, 9}, {255, 4, 4}, {255, 19, 3}, {255, 13, 11}, {128, 15, 11},
    };
    for (const Case& c : cases) {
        Render_BeginLayers(0, 0);
        // Has to come before the material is applied, as the alpha set here decides the layer at
        // that moment. The low byte 00 of the colour means no tint.
        Render_SetObjectParams(0xFFFFFF00u, c.alpha, 0);
        Render_ApplyMaterial(c.layer, &mMatrix);
        EXPECT_EQ(InitialisedLayer(), c.filed) << "alpha " << int(c.alpha) << " layer " << c.layer;
        Render_EndLayers();
    }
}

TEST_F(RenderLayers, AlphaZeroAndTheFileNothingFlagWriteNothing) {
    const MarkedList a(0xA);
    struct Case {
        std::int32_t flags;
        std::uint8_t alpha;
    };
    // The third case sets the special flag 1 alongside the file-nothing flag and uses a
    // translucent alpha, so neither another flag nor the move to a translucent layer brings the
    // filing back.
    for (const Case& c : {Case{0, 0}, Case{RENDER_FLAG_FILE_NOTHING, 255}, Case{3, 128}}) {
        Render_BeginLayers(1, c.flags);
        Render_SetObjectParams(0xFFFFFF00u, c.alpha, 0);
        const DisplayCommand* mark = gDlCursor;
        Render_ApplyMaterial(2, &mMatrix);
        // A reset is requested as well, which would otherwise write the layer's whole state after
        // the list.
        Render_DrawList(a.Address(), 1);
        EXPECT_EQ(gDlCursor, mark) << c.flags << " " << int(c.alpha);
        Render_EndLayers();
    }
    // The cursor is not rewound between the cases, so this run covers all three drawings.
    EXPECT_EQ(Markers(mFrame.Executed()), std::vector<std::uint64_t>{});
}

TEST_F(RenderLayers, TheFirstFilingOfALayerSetsUpItsWholeState) {
    Render_BeginLayers(2, 0);
    const DisplayCommand* mark = gDlCursor;
    Render_ApplyMaterial(0, &mMatrix);
    // The order is fixed: a sync, the fog colour, the render mode, then the base state with its
    // own sync, and the matrix last. Set 2, layer 0 without fog gives the operand 0x03000100 |
    // kPass.
    std::vector<DisplayCommand> want = {
        {kSync, 0},
        {0xF8000000u, 0xFFFFFFFFu}, // no light group: its reset fog colour
        {0xE200001Cu, TableWordFor(2, 0) | kPass},
    };
    for (const DisplayCommand& c : FreshLayerState(nullptr, false)) {
        want.push_back(c);
    }
    want.push_back({0xDA380003u, Host(&mMatrix)});
    EXPECT_EQ(mFrame.Since(mark), want);
}

TEST_F(RenderLayers, OnlyWhatDiffersFromTheLayersCacheIsEmittedBetweenLists) {
    const MarkedList a(0xA), b(0xB);
    SceneLightGroup group{};
    group.fogFlag = 1;
    gSceneDraw.lightGroup = &group;
    SceneCamera camera{};
    LookAtRecord lookAt{};
    camera.lookAt = &lookAt;
    gSceneDraw.camera = &camera;
    // The camera and the foggy group are in place before any layer is opened, so each re-emitted
    // state includes the two lights and the fog bit.
    const std::vector<DisplayCommand> reset = FreshLayerState(&lookAt, true);
    std::vector<DisplayCommand> resetThenMatrix = reset;
    resetThenMatrix.push_back({0xDA380003u, Host(&mMatrix)});
    struct Case {
        const char* name;
        // Passed to the first Render_DrawList. When it is nonzero, the layer's whole state follows
        // the list and the cached matrix no longer counts, so the same matrix is written again.
        std::int32_t reset;
        FixedMatrix* secondMatrix;
        std::uint32_t secondColor;
        std::uint8_t secondPreset;
        std::vector<DisplayCommand> between;
    };
    const Case cases[] = {
        {"same material and matrix", 0, &mMatrix, 0xFFFFFFFFu, 0, {}},
        {"a reset after the first", 1, &mMatrix, 0xFFFFFFFFu, 0, resetThenMatrix},
        {"another matrix", 0, &mOther, 0xFFFFFFFFu, 0, {{0xDA380003u, Host(&mOther)}}},
        {"another colour", 0, &mMatrix, 0x11223344u, 0, {{kSync, 0}, {0xFA0000FFu, 0x11223344u}}},
        {"another colour and preset: one sync",
         0,
         &mMatrix,
         0x11223344u,
         5,
         {{kSync, 0}, {0xFA0000FFu, 0x11223344u}, Combine(5, 255)}},
    };
    // Each drawing has to start from the default white material with preset 0. The fourth case
    // leaves the colour 0x11223344 behind, yet the fifth still expects a colour command between
    // its lists, which would not appear if the old colour had carried over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Render_BeginLayers(0, 0);
        Render_ApplyMaterial(0, &mMatrix);
        Render_DrawList(a.Address(), c.reset);
        Render_SetMaterial(c.secondPreset, c.secondColor, nullptr, nullptr, 0);
        Render_ApplyMaterial(0, c.secondMatrix);
        Render_DrawList(b.Address(), 0);
        Render_EndLayers();
        EXPECT_EQ(Between(mFrame.Executed(), 0xA, 0xB), c.between);
        // Without rewinding, Between would find the markers of the first case every time.
        gDlCursor = mFrame.Start();
    }
    // What closing re-emits.
    Render_BeginLayers(0, 0);
    const DisplayCommand* mark = gDlCursor;
    Render_EndLayers();
    std::vector<DisplayCommand> closing = mFrame.Since(mark);
    // Keeps begin() + 1 valid on the next line; the first command is the placeholder.
    ASSERT_GE(closing.size(), 1u);
    EXPECT_EQ(std::vector<DisplayCommand>(closing.begin() + 1, closing.end()), reset)
        << "after the placeholder";
}

// The table is read as one flat run of 11 entries per set. Set 2, layer 11 is entry 2 * 11 + 11 =
// 33, the first of set 3. Set 5, layer 11 would be entry 66, one past the end, so the last entry,
// 65, is read. With flag 1 in set 1, layers 6 and 8 use a fixed word instead, unless the object is
// tinted.
TEST_F(RenderLayers, TheRenderModeWordFollowsSetLayerFogTintAndFlags) {
    struct Case {
        const char* name;
        std::int32_t set, flags, layer;
        std::uint8_t fogFlag;
        std::uint32_t tint;
        std::uint32_t want;
    };
    const Case cases[] = {
        {"pass", 2, 0, 0, 0, 0xFFFFFF00u, TableWordFor(2, 0) | kPass},
        {"fog", 2, 0, 5, 1, 0xFFFFFF00u, TableWordFor(2, 5) | kFog},
        {"special layer 6", 1, 1, 6, 0, 0xFFFFFF00u, 0x107A58u | kPass},
        {"special layer 8 with fog", 1, 1, 8, 1, 0xFFFFFF00u, 0x107A58u | kFog},
        {"special only in set 1", 0, 1, 6, 0, 0xFFFFFF00u, TableWordFor(0, 6) | kPass},
        {"special only with the flag", 1, 0, 8, 0, 0xFFFFFF00u, TableWordFor(1, 8) | kPass},
        {"tint replaces nothing", 1, 1, 6, 1, 0x102030FFu, TableWordFor(1, 6) | kTint},
        {"layer 11 reads the next set's first", 2, 0, 11, 0, 0xFFFFFF00u, TableWordFor(3, 0) | kPass},
        {"layer 11 of the last set reads its own last", 5, 0, 11, 0, 0xFFFFFF00u,
         TableWordFor(5, 10) | kPass},
        {"layer 14 files into 11", 5, 0, 14, 0, 0xFFFFFF00u, TableWordFor(5, 10) | kPass},
        {"a set past the table reads the last", 7, 0, 3, 0, 0xFFFFFF00u, TableWordFor(5, 3) | kPass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneLightGroup group{};
        group.fogFlag = c.fogFlag;
        gSceneDraw.lightGroup = &group;
        gDlCursor = mFrame.Start();
        Render_BeginLayers(c.set, c.flags);
        Render_SetObjectParams(c.tint, 255, 0);
        const DisplayCommand* mark = gDlCursor;
        Render_ApplyMaterial(c.layer, &mMatrix);
        const std::vector<DisplayCommand> written = mFrame.Since(mark);
        // Searched from the back because a tinted first filing writes two render modes, the base
        // one and then the tinted one, and the later one is in force when the list runs.
        const auto last = std::find_if(written.rbegin(), written.rend(),
                                       [](const DisplayCommand& w) { return w.w0 == 0xE200001Cu; });
        ASSERT_NE(last, written.rend());
        EXPECT_EQ(last->w1, c.want);
        Render_EndLayers();
    }
}

// A and B share a tint, so nothing is written between them. C has none, so the group's fog colour
// and the plain mode return behind one sync. D matches C and again needs nothing.
TEST_F(RenderLayers, ATintIsSetOnceAndTheLightGroupsFogComesBackAfterIt) {
    const MarkedList a(0xA), b(0xB), c(0xC), d(0xD);
    SceneLightGroup group{};
    group.fogColor = 0x80808080u;
    gSceneDraw.lightGroup = &group;
    Render_BeginLayers(0, 0);
    Render_SetObjectParams(0x102030FFu, 255, 0);
    Render_ApplyMaterial(0, &mMatrix);
    Render_DrawList(a.Address(), 0);
    Render_ApplyMaterial(0, &mMatrix);
    Render_DrawList(b.Address(), 0);
    Render_SetObjectParams(0xFFFFFF00u, 255, 0);
    Render_ApplyMaterial(0, &mMatrix);
    Render_DrawList(c.Address(), 0);
    Render_ApplyMaterial(0, &mMatrix);
    Render_DrawList(d.Address(), 0);
    Render_EndLayers();
    const std::vector<DisplayCommand> run = mFrame.Executed();
    EXPECT_EQ(Between(run, 0xA, 0xB), std::vector<DisplayCommand>{});
    EXPECT_EQ(Between(run, 0xB, 0xC),
              (std::vector<DisplayCommand>{
                  {kSync, 0}, {0xF8000000u, 0x80808080u}, {0xE200001Cu, TableWordFor(0, 0) | kPass}}));
    EXPECT_EQ(Between(run, 0xC, 0xD), std::vector<DisplayCommand>{});
    // Everything run before the first marker: the layer's base state and the tint. Searching for
    // the two tint commands as an adjacent pair also proves that nothing comes between them.
    const std::vector<DisplayCommand> before(run.begin(),
                                             std::find(run.begin(), run.end(), DisplayCommand{0, 0xA}));
    const std::vector<DisplayCommand> tint = {{0xF8000000u, 0x102030FFu},
                                              {0xE200001Cu, TableWordFor(0, 0) | kTint}};
    EXPECT_NE(std::search(before.begin(), before.end(), tint.begin(), tint.end()), before.end())
        << "the tint after the base state, without a sync of its own";
}

TEST_F(RenderLayers, TexturesLoadOnceWithTheirSizeAndLineWidth) {
    const MarkedList textureList(0x7E), paletteList(0x9A), a(0xA), b(0xB);
    const RenderPaletteEntry palette{paletteList.Address()};
    struct Case {
        std::uint8_t pixelSize;
        std::int16_t width;
        std::uint32_t bits;
    };
    // The low bits hold the line width less one, above them the size used for loading. With 4-bit
    // pixels and width 24, not a multiple of 16, the line is 24 / 2 = 12 bytes, giving 0x080000 |
    // 11. With 16-bit pixels and width 30, not a multiple of 4, it is 0x100000 | 29. A width that
    // is a multiple leaves the line field at zero.
    const Case cases[] = {
        {0, 16, 0x100000u}, // 4-bit, a multiple of 16
        {0, 24, 0x08000Bu}, // 4-bit otherwise: 8-bit lines of width / 2
        {1, 24, 0x100000u}, {1, 20, 0x080013u}, {2, 30, 0x10001Du}, {3, 8, 0x180000u},
        {3, 7, 0x180006u},  {4, 5, 0x080001u}, // a pixel size of the data's own keeps its two bits: 4-bit
                                               // here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.pixelSize) << " " << c.width);
        gDlCursor = mFrame.Start();
        // The first field, 5, goes in at bit 21 of the image command: 5 << 21 = 0xA00000, hence
        // 0xFDA00000 below.
        const RenderTextureEntry texture{5, c.pixelSize, c.width, 0, 0x0A001000u};
        Render_BeginLayers(0, 0);
        const DisplayCommand* mark = gDlCursor;
        Render_SetMaterial(1, 0xFFFFFFFFu, &texture, nullptr, textureList.Address());
        Render_ApplyMaterial(0, &mMatrix);
        std::vector<DisplayCommand> written = mFrame.Since(mark);
        const auto image = std::find_if(written.begin(), written.end(),
                                        [](const DisplayCommand& w) { return w.w0 >> 24 == 0xFD; });
        ASSERT_NE(image, written.end());
        EXPECT_EQ(*image, (DisplayCommand{0xFDA00000u | c.bits, 0x0A001000u}));
        // Looking back two commands is valid because the layer's base state is written before the
        // texture. The full order is texture on, palette mode, image, then the texture's own list.
        EXPECT_EQ(image[-2], (DisplayCommand{0xD7000002u, 0xFFFFFFFFu}))
            << "texture on after an untextured preset";
        EXPECT_EQ(image[-1], (DisplayCommand{0xE3001001u, 0})) << "no palette";
        EXPECT_EQ(image[1], (DisplayCommand{0xDE000000u, textureList.Address()}));
        Render_EndLayers();
    }

    gDlCursor = mFrame.Start();
    const RenderTextureEntry texture{2, 2, 32, 0, 0x0A002000u};
    const RenderTextureEntry other{2, 2, 32, 0, 0x0A003000u};
    Render_BeginLayers(0, 0);
    Render_SetMaterial(3, 0xFFFFFFFFu, &texture, &palette, textureList.Address());
    Render_ApplyMaterial(0, &mMatrix);
    Render_DrawList(a.Address(), 0);
    Render_ApplyMaterial(0, &mMatrix);
    Render_DrawList(b.Address(), 0);
    // The palette and both lists stay the same and just the texture entry changes, yet the palette
    // list runs again ahead of the texture list.
    Render_SetMaterial(3, 0xFFFFFFFFu, &other, &palette, textureList.Address());
    Render_ApplyMaterial(0, &mMatrix);
    Render_DrawList(a.Address(), 0);
    // Preset 5 uses no texture, so although an entry is still passed, nothing is loaded and
    // texturing is switched off.
    Render_SetMaterial(5, 0xFFFFFFFFu, &other, &palette, textureList.Address());
    Render_ApplyMaterial(0, &mMatrix);
    Render_DrawList(b.Address(), 0);
    Render_EndLayers();
    const std::vector<DisplayCommand> run = mFrame.Executed();
    EXPECT_EQ(Markers(run), (std::vector<std::uint64_t>{0x9A, 0x7E, 0xA, 0xB, 0x9A, 0x7E, 0xA, 0xB}))
        << "loaded again only for another texture";
    // Both markers run twice, so the last pair is found from the back. base() of a reverse
    // iterator points one past its element: right after A as it stands, and at B itself once
    // stepped back by one, which leaves exactly the commands between them.
    const auto lastA = std::find(run.rbegin(), run.rend(), DisplayCommand{0, 0xA}).base();
    const auto lastB = std::find(run.rbegin(), run.rend(), DisplayCommand{0, 0xB}).base() - 1;
    EXPECT_EQ(std::vector<DisplayCommand>(lastA, lastB),
              (std::vector<DisplayCommand>{{0xD7000000u, 0xFFFFFFFFu}, {kSync, 0}, Combine(5, 255)}))
        << "an untextured preset turns the texture off";
    EXPECT_EQ(Render_GetLayer(0)->textureEntry, nullptr);
}

TEST_F(RenderLayers, TheEnvironmentTextureLoadsOnceInItsLayersAndResetsTheStateWhenLeft) {
    // Just the first words, compared as an unbroken run. The image address sits in a second word
    // and differs by mode, so it is checked separately.
    const std::vector<std::uint64_t> load = {0xFD100000u, 0xF5100000u, 0xE6000000u, 0xF3000000u,
                                             kSync,       0xF5101000u, 0xF2000000u, 0xD7000002u,
                                             0xD9FFFFFFu, 0xD9F7FFFFu, 0xFC127FFFu};
    struct Case {
        std::int32_t layer;
        std::uint8_t mode;
        std::uint32_t image;
    };
    // 132 is 128 + 4. Plain layer 4 takes no environment texture with the same mode and alpha, as
    // the end of this test shows, so the 128 bit is what allows it here.
    for (const Case& c : {Case{1, 1, 0x01000000u}, Case{7, 2, 0x010019D0u}, Case{132, 1, 0x01000000u}}) {
        SCOPED_TRACE(c.layer);
        gDlCursor = mFrame.Start();
        Render_BeginLayers(0, 0);
        Render_SetObjectParams(0xFFFFFF00u, 255, c.mode);
        Render_ApplyMaterial(c.layer, &mMatrix);
        const std::vector<DisplayCommand> first = mFrame.Since(mFrame.Start());
        std::vector<std::uint64_t> opcodes;
        for (const DisplayCommand& w : first) {
            opcodes.push_back(w.w0);
        }
        const auto at = std::search(opcodes.begin(), opcodes.end(), load.begin(), load.end());
        ASSERT_NE(at, opcodes.end());
        EXPECT_EQ(first[at - opcodes.begin()].w1, c.image);
        EXPECT_EQ(Render_GetMaterial()->envFlag, c.mode);
        const DisplayCommand* mark = gDlCursor;
        Render_ApplyMaterial(c.layer, &mMatrix);
        EXPECT_EQ(gDlCursor, mark) << "already loaded";
        Render_SetObjectParams(0xFFFFFF00u, 255, 0);
        Render_ApplyMaterial(c.layer, &mMatrix);
        // Makes sure something was written before the command at the mark is read.
        ASSERT_GT(gDlCursor, mark);
        EXPECT_EQ(*mark, (DisplayCommand{kSync, 0})) << "the layer's state again";
        Render_EndLayers();
    }
    // Other layers take no environment texture.
    gDlCursor = mFrame.Start();
    Render_BeginLayers(0, 0);
    Render_SetObjectParams(0xFFFFFF00u, 255, 1);
    Render_ApplyMaterial(4, &mMatrix);
    // The mode was requested, but the material records 0 for a layer that doesn't take the
    // texture.
    EXPECT_EQ(Render_GetMaterial()->envFlag, 0);
    Render_EndLayers();
}

// Combiner inputs by their meaning: colour a/b 15 and c 31 are zero, d 4 is the shade; alpha 7 is
// zero, 4 the shade, 1 the texel; colour 1 is the texel, 4 the shade. The words are the fixed ones
// of the shade combiner, the wipe window's and the environment texture's.
TEST(RenderCombiner, InputsPackIntoTheCombinerWords) {
    struct Case {
        std::uint8_t in[16];
        DisplayCommand want;
    };
    // In the second case the first word is 0xFC000000 | 1 << 20 | 4 << 15 | 7 << 12 | 7 << 9 | 1
    // << 5 | 4 = 0xFC127E24, from a, c, alpha a and alpha c of the first cycle, then a and c of
    // the second. The 0xFF row shows that inputs are cut to their field's width: the top one would
    // otherwise spill into the opcode and turn FC into FF.
    const Case cases[] = {
        {{15, 15, 31, 4, 7, 7, 7, 4, 15, 15, 31, 4, 7, 7, 7, 4}, {0xFCFFFFFFu, 0xFFFE793Cu}},
        {{1, 15, 4, 7, 7, 7, 7, 1, 1, 15, 4, 7, 7, 7, 7, 1}, {0xFC127E24u, 0xFFFFF3F9u}},
        {{1, 15, 4, 7, 7, 7, 7, 1, 15, 15, 31, 0, 7, 7, 7, 0}, {0xFC127FFFu, 0xFFFFF238u}},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         {0xFCFFFFFFu, 0xFFFFFFFFu}},
    };
    for (const Case& c : cases) {
        DisplayCommand command{};
        Render_BuildCombine(&command, c.in);
        EXPECT_EQ(command, c.want);
    }
}

TEST(RenderCombiner, AtAlpha255TheSecondCycleAlphaPassesTheFirstCyclesAlpha) {
    // The second cycle's alpha inputs are all different, so each can be recognised by its place in
    // the word. Entry 0 gets the same bytes because preset 200 is expected to fall back to it.
    const std::uint8_t preset[16] = {1, 15, 4, 7, 7, 7, 7, 1, 1, 15, 4, 7, 1, 2, 3, 4};
    std::memcpy(gCombinePresets[6], preset, 16);
    std::memcpy(gCombinePresets[0], preset, 16);
    DisplayCommand opaque{}, translucent{}, past{};
    Render_SetCombinePreset(&opaque, 6, 255);
    Render_SetCombinePreset(&translucent, 6, 254);
    Render_SetCombinePreset(&past, 200, 254);
    // Covers the four three-bit fields of the second cycle's alpha: a at bit 21, c at 18, b at 3
    // and d at 0. The rest of the word must not depend on the alpha.
    constexpr std::uint64_t kSecondAlpha = 0xFC003Fu;
    EXPECT_EQ(opaque.w0, translucent.w0);
    EXPECT_EQ(opaque.w1 & ~kSecondAlpha, translucent.w1 & ~kSecondAlpha);
    EXPECT_EQ(opaque.w1 & kSecondAlpha, 0xFC0038u) << "7, 7, 7, 0";
    EXPECT_EQ(translucent.w1 & kSecondAlpha, 1u << 21 | 3u << 18 | 2u << 3 | 4u);
    EXPECT_EQ(past, translucent) << "a preset past the table reads the first";
    // This test has no fixture to clear the table for it.
    std::memset(gCombinePresets, 0, sizeof gCombinePresets);
}

// The tables are lifted from the cartridge image as the program does at start.
TEST(RenderTables, TheResidentTablesAreLiftedFromTheImage) {
    constexpr std::uint32_t kImage = 0x1000;
    std::vector<std::uint8_t> rom(kImage + 0x400);
    // Each entry is stored as the bytes 0F 00 00 i, so a lift in the wrong byte order would show.
    // The last entry is 5 * 11 + 10 = 65, or 0x41.
    for (int i = 0; i < RENDER_MODE_SETS * RENDER_MODES_PER_SET; ++i) {
        rom[kImage + 4 * i] = 0x0F;
        rom[kImage + 4 * i + 3] = static_cast<std::uint8_t>(i);
    }
    {
        // The lift happens on construction. The block ends before the checks, so they also show
        // that the values stay after the object is gone.
        const LiftedScalars words(rom, kImage, 4,
                                  {{gRenderModeTable, RENDER_MODE_SETS * RENDER_MODES_PER_SET}});
    }
    EXPECT_EQ(gRenderModeTable[0][0], 0x0F000000u);
    EXPECT_EQ(gRenderModeTable[5][10], 0x0F000041u);
    // Zeroes the image so that bytes of the previous table can't pass for the next one.
    rom.assign(kImage + 0x400, 0);
    for (int i = 0; i < COMBINE_PRESET_COUNT * 16; ++i) {
        rom[kImage + i] = static_cast<std::uint8_t>(i);
    }
    { const LiftedScalars bytes(rom, kImage, 1, {{gCombinePresets, COMBINE_PRESET_COUNT * 16}}); }
    // Bytes are numbered straight through the presets: 1 * 16 + 2 = 18 here and 14 * 16 + 15 = 239
    // below, which still fits in a byte.
    EXPECT_EQ(gCombinePresets[1][2], 18);
    EXPECT_EQ(gCombinePresets[14][15], 239);
    rom.assign(kImage + 0x400, 0);
    // Bytes 6 and 7 make up the 16-bit entry 3, high byte first.
    rom[kImage + 6] = 0x12;
    rom[kImage + 7] = 0x34;
    { const LiftedScalars shorts(rom, kImage, 2, {{gTextureWidthGranularity, 10}}); }
    EXPECT_EQ(gTextureWidthGranularity[3], 0x1234);
    std::memset(gRenderModeTable, 0, sizeof gRenderModeTable);
    std::memset(gCombinePresets, 0, sizeof gCombinePresets);
    std::memset(gTextureWidthGranularity, 0, sizeof gTextureWidthGranularity);
}

} // namespace
