// The model loader on a game thread with its own thread answering: model requests and their
// answers (the same species at once, double buffering, special loaders), curves into the area
// behind a model, archive entries through the work block, the colour shift of a model part's
// tables, the species display table and creature model data read from the cartridge image, and
// portrait sets and model views fed by the loader.

#include "game/graphics/ModelLoader.h"

#include "game/graphics/Animation.h"
#include "game/graphics/AssetSet.h"
#include "game/core/Color.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/core/DisplayBuffers.h"
#include "game/graphics/GraphicsServices.h"
#include "game/core/Dma.h"
#include "game/core/Heap.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/Objects.h"
#include "game/core/RomAssetTable.h"
#include "game/core/RomLoader.h"
#include "game/graphics/SceneGraph.h"
#include "../LoaderFixture.h"
#include "support/GameGraphicsData.h"

#include "port/runtime/CodeAddresses.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// Indices into the ROM asset table, where entry n is the word at 4 * n.
constexpr std::uint32_t kModelAsset = 6;
constexpr std::uint32_t kCurveAsset = 7;
constexpr std::uint32_t kEntryAsset = 8;
constexpr std::uint32_t kDisplayAsset = 10;
constexpr std::uint32_t kCreatureModels = 4;
constexpr std::uint32_t kCreatureModels2 = 17;
constexpr std::uint32_t kCreaturePatterns = 18;
// The model archive has entries 0 to 7. Higher species numbers have no model here.
constexpr std::int32_t kSpeciesCount = 8;
constexpr std::uint32_t kSlot = 3;

// Reads a word in console order from any alignment and on any host.
std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// A colour table whose entries step by 0x42, with bit 0 set so the colours are opaque.
// Colours(0x0844) starts 0x0845, 0x0887. Starts that differ in bit 0 alone give equal tables.
Bytes Colours(std::uint16_t first) {
    Bytes c(SPECIES_MODEL_DATA_BYTES);
    for (std::size_t i = 0; i < c.size() / 2; ++i) {
        PutBe16(c, 2 * i, static_cast<std::uint16_t>((first + 0x42 * i) | 1));
    }
    return c;
}

// Builds a cartridge image with small archives for the assets the loader reads, and runs test
// bodies on a game thread. The model header carries its species number as modelId, which is how
// tests tell what was loaded.
class ModelLoading : public LoaderTest {
  protected:
    ModelLoading() {
        std::vector<Bytes> models;
        for (std::uint16_t s = 0; s < kSpeciesCount; ++s) {
            models.push_back(ModelBlobFile(s));
        }
        // Entry 6 is the compressed model. It is larger than the others, so its expanded size can
        // be told apart.
        models[6] = PersFile(ModelBlobFile(6, 0x2000), 0x2004 + 16);
        PutAsset(kModelAsset, ArchiveFile(models, kSlot));
        // Species 2 has two curves, the second much larger than the first. Other species get an
        // empty archive, which is why the curve tests use species 2.
        PutAsset(kCurveAsset, SparseArchive(kSpeciesCount, {{2, ArchiveFile({CurveBlock(), CurveBlock(0x2000)}, 0)}},
                                            ArchiveFile({}, 0)));
        // Entry 0 goes through the JPEG decoder and entry 1 is raw, so both ways into the entry
        // buffer are covered.
        PutAsset(kEntryAsset, ArchiveFile({JpegFile(64, Pattern(32)), Pattern(48, 5)}, 0));
        PutAsset(5, ArchiveFile({Pattern(48)}, 0));
        PutAsset(14, ArchiveFile({Pattern(16)}, 0));
        // The table goes in after the assets, when their offsets are known. A test that adds an
        // asset later has to put the table again.
        mRom.Put(ROM_ASSET_TABLE_ROM_START, mTable);
    }
    // The state cleared here is global and would carry over into the next test. The display list
    // cursor may still point into a vector of the finished test.
    ~ModelLoading() override {
        Model_ResetForTests();
        ModelView_ResetForTests();
        ModelHeaderCache_ResetForTests();
        Species_ResetDisplayTableForTests();
        Assets_ResetForTests();
        Port::ResetVblobsForTests();
        gDlCursor = nullptr;
        gPortraitSettleFrames = 0;
    }

    // Adds the file to the image and enters its offset in the table in console order. mAssetAt
    // keeps the offset for tests that read the image back.
    void PutAsset(std::uint32_t asset, const Bytes& file) {
        const std::uint32_t at = mRom.Add(file);
        PutBe32(mTable, 4 * asset, at);
        mAssetAt[asset] = at;
    }

    // The body runs with the asset table read, the model system set up and the loader thread
    // started.
    void Run(const std::function<void()>& body) {
        // The order matters: the asset table is read before anything looks up an asset, and the
        // thread starts once the model system stands. A failed ASSERT in body returns from body
        // alone, so the thread is still stopped.
        RunOnGameThread([&] {
            RomAssetTable_Load();
            Model_InitSystem();
            Model_InitSystem2();
            ModelLoader_StartThread();
            body();
            ModelLoader_StopThreadForTests();
        });
    }

    // The table as it will stand in the image, with room for the whole ROM range.
    Bytes mTable = Bytes(ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START);
    std::uint32_t mAssetAt[ROM_ASSET_TABLE_COUNT] = {};
};

// Covers the life of a request: ask, have the thread load, take the answer. A repeat of both
// species and colour value is answered from what is already in memory, unless the species is on
// the always-reload list.
TEST_F(ModelLoading, TheThreadLoadsAModelAndTheSameSpeciesIsAnsweredAtOnce) {
    Run([&] {
        ModelLoader* loader = ModelLoader_Create(MODEL_LOADER_MODELS);
        ASSERT_NE(loader, nullptr);
        ASSERT_NE(loader->modelBuffers[0], nullptr);
        // Without the double-buffer flag there is no second buffer.
        EXPECT_EQ(loader->modelBuffers[1], nullptr);
        EXPECT_EQ(ModelLoader_Poll(loader), 0) << "nothing asked";
        ASSERT_EQ(ModelLoader_RequestModel(loader, 5, 0), 1);
        EXPECT_EQ(ModelLoader_RequestModel(loader, 4, 0), 0) << "one model request at a time";
        // The thread may have finished by now. The loader's visible fields change when Poll or
        // Wait takes the answer, so a caller can go on using the old model until then.
        EXPECT_EQ(loader->currentModel, nullptr) << "nothing changes before the answer is taken";
        ASSERT_EQ(ModelLoader_Wait(loader), 1);
        ASSERT_NE(loader->currentModel, nullptr);
        EXPECT_EQ(loader->currentModel->modelId, 5);
        EXPECT_EQ(loader->currentModel->animCount, 1);
        EXPECT_EQ(loader->currentModel->animations[0], 1u);
        EXPECT_EQ(loader->pending, 0);
        // The size is rounded up to 1024 bytes, so the curve area behind the model starts at a
        // multiple of 1024 from the buffer's start and gets the rest of the buffer.
        EXPECT_EQ(loader->modelSize % 1024, 0);
        EXPECT_EQ(loader->curveAreas[0], loader->modelBuffers[0] + loader->modelSize);
        EXPECT_EQ(loader->curveCapacity[0], MODEL_BUFFER_SIZE - loader->modelSize);
        ModelHeader* first = loader->currentModel;

        // Throws away the reads recorded so far, so the check below sees those of the repeated
        // request.
        TakeRomReads();
        ASSERT_EQ(ModelLoader_RequestModel(loader, 5, 0), 1);
        EXPECT_EQ(ModelLoader_Poll(loader), 1) << "answered without the thread";
        EXPECT_EQ(loader->currentModel, first);
        EXPECT_NE(loader->curveAreas[0], nullptr) << "the curve area stays";
        // No ROM read at all shows that the answer came from the model already loaded.
        EXPECT_TRUE(TakeRomReads().empty());

        // The same species with another colour value is a different request, as the loaded colours
        // depend on it.
        ASSERT_EQ(ModelLoader_RequestModel(loader, 5, 0x10000), 1);
        ModelLoader_Wait(loader);
        EXPECT_EQ(loader->colour, 0x10000) << "another colour value loads again";
        EXPECT_FALSE(TakeRomReads().empty());

        // The list ends at -1. Species 5 is its second entry, so a search that looked at the first
        // alone would miss it.
        gModelAlwaysReloadList[0] = 3;
        gModelAlwaysReloadList[1] = 5;
        gModelAlwaysReloadList[2] = -1;
        ASSERT_EQ(ModelLoader_RequestModel(loader, 5, 0x10000), 1);
        ModelLoader_Wait(loader);
        EXPECT_FALSE(TakeRomReads().empty()) << "species on the always-reload list load every time";
    });
}

TEST_F(ModelLoading, DoubleBufferedModelsAlternateBuffersAndSingleOnesReuseTheFirst) {
    // Loader flags with the buffer index expected after each request in turn.
    struct Case {
        std::int32_t flags;
        std::vector<std::int32_t> buffers;
    };
    const Case cases[] = {
        {MODEL_LOADER_MODELS | MODEL_LOADER_DOUBLE, {1, 0, 1}},
        {MODEL_LOADER_MODELS, {0, 0, 0}},
    };
    Run([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.flags);
            const std::int32_t tag = GAME_TAG('T', 'E', 'S', 'T');
            // The tag brackets what the case allocates, so the next case starts from the same
            // heap.
            Heap_PushTag(tag);
            ModelLoader* loader = ModelLoader_Create(c.flags);
            ASSERT_NE(loader, nullptr);
            std::vector<std::int32_t> seen;
            std::int32_t species = 1;
            for (std::size_t i = 0; i < c.buffers.size(); ++i) {
                // A new species for each request. A repeated one would be answered without a load
                // and would not change the buffer.
                ASSERT_EQ(ModelLoader_RequestModel(loader, species++, 0), 1);
                ModelLoader_Wait(loader);
                ASSERT_NE(loader->currentModel, nullptr);
                seen.push_back(Model_GetBufferIndex(loader->currentModel));
                // With two buffers the first load already goes to buffer 1 and the following ones
                // alternate, so the model on show is not overwritten while the next one loads.
                EXPECT_EQ(loader->bufferIndex, seen.back());
                const std::uint8_t* buffer = loader->modelBuffers[seen.back()];
                // The header must lie inside the buffer its index names, not merely report that
                // index.
                EXPECT_GE(reinterpret_cast<const std::uint8_t*>(loader->currentModel), buffer);
                EXPECT_LT(reinterpret_cast<const std::uint8_t*>(loader->currentModel), buffer + MODEL_BUFFER_SIZE);
            }
            EXPECT_EQ(seen, c.buffers);
            Heap_PopTag(tag);
        }
    });
}

TEST_F(ModelLoading, SpecialLoadersServeOnlySpecies252And280) {
    Run([&] {
        EXPECT_EQ(ModelLoader_CreateSpecial(5), nullptr);
        // The two species get loaders of different size, 0x1E000 and 0x9800 bytes.
        ModelLoader* a = ModelLoader_CreateSpecial(252);
        ModelLoader* b = ModelLoader_CreateSpecial(280);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->capacity, 0x1E000);
        EXPECT_EQ(b->capacity, 0x9800);
        EXPECT_EQ(a->special, 1);
        // An ordinary species is turned down before anything is queued, so pending stays zero.
        EXPECT_EQ(ModelLoader_RequestModel(a, 5, 0), 0);
        EXPECT_EQ(a->pending, 0);
        // The loader made for 252 also accepts 280. The species is checked against the pair, not
        // against the one given at creation.
        EXPECT_EQ(ModelLoader_RequestModel(a, 280, 0), 1);
        ModelLoader_Wait(a);
        EXPECT_EQ(a->currentModel, nullptr) << "no such entry: the answer keeps no model";
        // Waited for even though the result is not looked at, so no request is open when the body
        // ends.
        EXPECT_EQ(ModelLoader_RequestModel(a, 252, 0), 1);
        ModelLoader_Wait(a);
    });
}

TEST_F(ModelLoading, ACurveLoadsIntoTheAreaBehindItsModelAndResolvesInsideItsBlob) {
    Run([&] {
        ModelLoader* loader = ModelLoader_Create(MODEL_LOADER_MODELS);
        // The curve goes behind a model, so until a model has been taken there is no area to load
        // into.
        EXPECT_EQ(ModelLoader_RequestCurve(loader, 0, 2, 0), 0) << "no curve area before a model";
        ModelLoader_RequestModel(loader, 2, 0);
        ModelLoader_Wait(loader);
        // A loader has two buffers, so index 2 is out of range. Index 1 is in range but was not
        // allocated for this loader.
        EXPECT_EQ(ModelLoader_RequestCurve(loader, 2, 2, 0), 0) << "buffer 2";
        EXPECT_EQ(ModelLoader_RequestCurve(loader, 1, 2, 0), 0) << "buffer 1 has no curve area";
        ASSERT_EQ(ModelLoader_RequestCurve(loader, 0, 2, 0), 1);
        EXPECT_EQ(ModelLoader_RequestCurve(loader, 0, 2, 0), 0) << "one curve request at a time";
        ASSERT_EQ(ModelLoader_WaitCurve(loader), 1);
        auto* record = static_cast<std::uint8_t*>(loader->currentCurve);
        ASSERT_NE(record, nullptr);
        EXPECT_GE(record, loader->curveAreas[0]);
        EXPECT_EQ(loader->curveSize % 1024, 0);
        // The record starts 0x10 bytes into its block, so stepping back gives the base that the
        // table offsets count from.
        const std::uint8_t* block = record - 0x10;
        for (std::uint32_t t = 0; t < 4; ++t) {
            // The record holds four table addresses from byte 12 on, in console order. They must
            // lead to the block's place in the curve area: table 2, for example, to block + 0x60.
            EXPECT_EQ(Port_VblobToHost(Be32(record + 12 + 4 * t)), block + 0x40 + 0x10 * t) << "table " << t;
        }
        EXPECT_EQ(ModelLoader_RequestCurve(loader, 0, 2, 1), 1) << "the next curve once the answer is taken";
        ModelLoader_WaitCurve(loader);
    });
}

// An object of a loaded model plays a curve the loader fetches for it, and asks for it only once.
ModelHeader* sLoadedHeader = nullptr;
// The header source is a plain function without a context argument, so the header has to come from
// a static that the test sets.
void* LoadedHeader(std::int32_t, std::int32_t) {
    return sLoadedHeader;
}

TEST_F(ModelLoading, AnObjectOfALoadedModelPlaysTheCurveItsAnimationListNames) {
    Run([&] {
        ModelLoader* loader = ModelLoader_Create(MODEL_LOADER_MODELS);
        ModelLoader_RequestModel(loader, 2, 0);
        ModelLoader_Wait(loader);
        sLoadedHeader = loader->currentModel;
        ASSERT_NE(sLoadedHeader, nullptr);
        ASSERT_EQ(sLoadedHeader->animCount, 1);

        SceneModelPart part{};
        SceneNode_InitHeader(&part.node, SCENE_MODEL_PART);
        // The source is registered as an integer that holds the function's address.
        Model_SetHeaderSource(&part.node, reinterpret_cast<std::uintptr_t>(&LoadedHeader));
        SceneObject object{};
        SceneNode_InitHeader(&object.node, SCENE_OBJECT);
        // The object carries no model itself. Its header is found through the model part hung
        // below it.
        object.node.firstChild = &part.node;
        // -1 stands for no animation yet, so index 0 counts as a change and is loaded.
        object.animIndex = -1;

        // Looks up entry 0 of the header's animation list, asks the loader for that curve and
        // waits, so record and index are set on return.
        ASSERT_EQ(Obj_LoadAnimation(loader, &object, 0), 1);
        ASSERT_NE(loader->currentCurve, nullptr);
        EXPECT_EQ(object.animRecord, loader->currentCurve);
        EXPECT_EQ(object.animIndex, 0);
        EXPECT_EQ(loader->pending & MODEL_REQUEST_CURVE, 0) << "the answer was taken";
        // A byte of the loaded block's filler: a second load would write it again.
        std::uint8_t& filler = static_cast<std::uint8_t*>(loader->currentCurve)[0x2F];
        // Flipping the byte makes it differ from the ROM data, so a silent reload would be
        // visible.
        filler = static_cast<std::uint8_t>(~filler);
        const std::uint8_t marked = filler;
        EXPECT_EQ(Obj_LoadAnimation(loader, &object, 0), 1);
        EXPECT_EQ(filler, marked) << "already playing: nothing is loaded again";
        // animCount is 1, so 0 is the last valid index.
        EXPECT_EQ(Obj_LoadAnimation(loader, &object, 1), 0) << "beyond the header's list";
        // The header lies in the loader's memory and must not be used after this body.
        sLoadedHeader = nullptr;
    });
}

TEST_F(ModelLoading, ACurveTooLargeForItsAreaIsAnsweredEmptyWithAMessage) {
    Run([&] {
        // Declared before the loader and therefore alive as long as the loader's pointer into it.
        std::vector<std::uint8_t> memory(0x2000 + 16);
        ModelLoader loader;
        // Sets up a loader in the caller's storage with a capacity of 0x2000 bytes. The buffer is
        // supplied by the next statement.
        ModelLoader_InitInPlace(&loader, MODEL_LOADER_MODELS, 0x2000);
        loader.modelBuffers[0] = memory.data();
        ModelLoader_RequestModel(&loader, 2, 0);
        ModelLoader_Wait(&loader);
        ASSERT_NE(loader.currentModel, nullptr);
        // Curve 0 is small and fits, which gives the failed load below something to leave in
        // place.
        ASSERT_EQ(ModelLoader_RequestCurve(&loader, 0, 2, 0), 1);
        ModelLoader_WaitCurve(&loader);
        void* fitting = loader.currentCurve;
        ASSERT_NE(fitting, nullptr);
        // What the model left of the 0x2000 bytes. Curve 1 is made with size 0x2000 and cannot fit
        // in the rest.
        const std::int32_t capacity = loader.curveCapacity[0];
        testing::internal::CaptureStderr();
        // The request is still accepted. That the curve is too large shows when the thread
        // answers.
        ASSERT_EQ(ModelLoader_RequestCurve(&loader, 0, 2, 1), 1);
        ModelLoader_WaitCurve(&loader);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(loader.currentCurve, fitting) << "the previous curve stays";
        EXPECT_NE(err.find("[animation-load] curve 1 of model 2 did not fit in " + std::to_string(capacity) +
                           " bytes"),
                  std::string::npos)
            << err;
    });
}

// Writes a fixed pattern of 64 bytes, the size the JPEG entry announces, so a test can see that
// the decoder ran and where its output went.
std::uint32_t FakeModelDecode(void* out, std::uint32_t outSize, const void*) {
    std::memset(out, 0x5A, 64);
    return outSize >= 64 ? 64 : 0;
}

TEST_F(ModelLoading, EntriesDecodeIntoTheEntryBufferAndCompressedModelsExpand) {
    // Set before Run starts the loader thread, so the thread finds it from its first request on.
    Rom_SetJpegDecoderForTests(FakeModelDecode);
    Run([&] {
        ModelLoader* loader = ModelLoader_Create(MODEL_LOADER_MODELS | MODEL_LOADER_ENTRIES);
        ASSERT_NE(loader->entryBuffers[0], nullptr);
        ASSERT_EQ(ModelLoader_RequestEntry(loader, 0), 1);
        // Entry requests are also taken one at a time.
        EXPECT_EQ(ModelLoader_RequestEntry(loader, 1), 0);
        ModelLoader_WaitEntry(loader);
        auto* entry = static_cast<std::uint8_t*>(loader->currentEntry);
        // The decoded data ends up in the loader's own entry buffer, and the next entry is loaded
        // after this one has been taken.
        ASSERT_EQ(entry, loader->entryBuffers[0]);
        EXPECT_EQ(entry[0], 0x5A);
        EXPECT_EQ(entry[63], 0x5A);
        ModelLoader_RequestEntry(loader, 1);
        ModelLoader_WaitEntry(loader);
        EXPECT_EQ(0, std::memcmp(loader->currentEntry, Pattern(48, 5).data(), 48)) << "a raw entry is copied";

        ModelLoader_RequestModel(loader, 6, 0);
        ModelLoader_Wait(loader);
        ASSERT_NE(loader->currentModel, nullptr);
        EXPECT_EQ(loader->currentModel->modelId, 6);
        // At least 0x2000 bytes means that the size counts the expanded model and not the
        // compressed file.
        EXPECT_GE(loader->modelSize, 0x2000);
    });
}

// Loads without a separate wait: on return the model and its curve are both taken and nothing is
// pending. Species 2 is used because it has curves.
TEST_F(ModelLoading, LoadNowTakesTheModelAndItsFirstCurve) {
    Run([&] {
        ModelLoader* loader = ModelLoader_Create(MODEL_LOADER_MODELS | MODEL_LOADER_DOUBLE);
        ModelHeader* h = ModelLoader_LoadNow(loader, 2);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->modelId, 2);
        EXPECT_EQ(loader->pending, 0);
        EXPECT_NE(loader->currentCurve, nullptr);
        // A null header belongs to no buffer and gives -1.
        EXPECT_EQ(Model_GetBufferIndex(nullptr), -1);
    });
}

// ---- Colour tables ---------------------------------------------------------------------------------

TEST_F(ModelLoading, TheColourShiftChangesOnlyTheEntriesThatAskForIt) {
    constexpr std::uint32_t kShift = 0x2D000000u; // a hue turn
    Run([&] {
        // Console order: a blob with a texture table of four entries and a palette table of two.
        std::vector<std::uint8_t> blob(0x400);
        // Registers the buffer and returns the 32-bit address of its first byte, which the table
        // entries use as the base for their links.
        const std::uint32_t link = Port_VblobAlloc(blob.data(), static_cast<std::uint32_t>(blob.size()), 0);
        ASSERT_NE(link, 0u);
        std::uint8_t* textures = blob.data() + 0x10;
        std::uint8_t* palettes = blob.data() + 0x60;
        struct Texture {
            std::uint8_t apply, kind;
            std::uint16_t count;
            std::uint32_t at;
            bool shifted;
        };
        // In order: an entry to be shifted, one whose apply flag keeps it unchanged, one with the
        // top bit of its count set to skip it, and one of kind 3, whose colours are 32 bits wide
        // where kind 2 has 16.
        const Texture table[] = {
            {0, 2, 2, 0x100, true}, {1, 2, 2, 0x110, false}, {0, 2, 0x8002, 0x120, false}, {0, 3, 2, 0x130, true},
        };
        Bytes init(blob.size());
        for (std::size_t i = 0; i < 4; ++i) {
            // A texture entry is 12 bytes: flag at 0, kind at 1, count at 6 and colour address at
            // 8, written high byte first as the blob is in console order.
            const Texture& t = table[i];
            textures[12 * i] = t.apply;
            textures[12 * i + 1] = t.kind;
            textures[12 * i + 6] = static_cast<std::uint8_t>(t.count >> 8);
            textures[12 * i + 7] = static_cast<std::uint8_t>(t.count);
            const std::uint32_t a = link + t.at;
            textures[12 * i + 8] = static_cast<std::uint8_t>(a >> 24);
            textures[12 * i + 9] = static_cast<std::uint8_t>(a >> 16);
            textures[12 * i + 10] = static_cast<std::uint8_t>(a >> 8);
            textures[12 * i + 11] = static_cast<std::uint8_t>(a);
        }
        const std::uint32_t paletteCounts[] = {2, 0x80000002u};
        // A palette entry is 8 bytes, a count and an address. Here the skip mark is the top bit of
        // a 32-bit count.
        for (std::size_t i = 0; i < 2; ++i) {
            const std::uint32_t a = link + 0x140 + 0x10 * static_cast<std::uint32_t>(i);
            for (int b = 0; b < 4; ++b) {
                palettes[8 * i + b] = static_cast<std::uint8_t>(paletteCounts[i] >> (24 - 8 * b));
                palettes[8 * i + 4 + b] = static_cast<std::uint8_t>(a >> (24 - 8 * b));
            }
        }
        // Fills all the colour areas, 16 bytes apart, with the same red. Two entries use 4 or 8
        // bytes, so there is untouched colour behind them that would show an overrun.
        for (std::size_t at = 0x100; at < 0x160; at += 2) {
            blob[at] = 0xF8; // red, opaque
            blob[at + 1] = 0x01;
        }
        const std::vector<std::uint8_t> before = blob;
        SceneModelPart part{};
        // With no arena given, the node is set up in the local part.
        SceneModelPart_Create(nullptr, &part, 4, textures, 2, palettes, 0, nullptr, 0);
        Model_ApplyColourShift(&part.node, kShift);
        const std::uint16_t red = 0xF801;
        const std::uint16_t turned = Color_ShiftRgba5551(red, kShift);
        // A shift that left red as it is would make the checks below pass without any work done.
        ASSERT_NE(turned, red);
        const auto at16 = [&](std::size_t at) { return static_cast<std::uint16_t>(blob[at] << 8 | blob[at + 1]); };
        // The count is 2, so 0x100 and 0x102 change and 0x104 does not.
        EXPECT_EQ(at16(0x100), turned);
        EXPECT_EQ(at16(0x102), turned);
        EXPECT_EQ(at16(0x104), red) << "past the count";
        EXPECT_EQ(at16(0x110), red) << "apply flag set";
        EXPECT_EQ(at16(0x120), red) << "skip bit";
        // Kind 3 reads the same bytes as one 32-bit colour, 0xF801F801, and shifts it as a whole.
        EXPECT_EQ(Be32(&blob[0x130]), Color_ShiftRgba8888(0xF801F801u, kShift));
        EXPECT_EQ(at16(0x140), turned) << "palette";
        EXPECT_EQ(at16(0x150), red) << "palette skip bit";
        // Returns the colours of the first texture entry.
        EXPECT_EQ(Model_FindColourData(&part.node), blob.data() + 0x100);
        // Unregistered while the vector behind it still exists.
        Port_VblobFree(blob.data());
    });
}

// ---- Species display data ------------------------------------------------------------------------

TEST_F(ModelLoading, TheDisplayTableIsReadFromTheImageAndWritingItBackLeavesItReadable) {
    // Rows are 16 bytes and species count from 1, so species 5 is the row at 16 * 4. Its scale is
    // in hundredths: 250 reads as 2.5.
    Bytes table(SPECIES_DISPLAY_TABLE_BYTES);
    PutBe16(table, 16 * 4, 250);         // species 5: scale 2.5
    table[16 * 4 + 3] = 7;               // display frame
    PutBe32(table, 16 * 4 + 4, 0x33);    // alternate palette
    PutBe16(table, 16 * 4 + 8, 0xFFF0);  // lower bound -16
    // The offsets are packed as signed 10-bit fields. The top ten bits are all ones, which is -1
    // for x, and the lowest ten are 0x200, which is -512 for z.
    PutBe32(table, 16 * 4 + 12, 0xFFC00200u);
    PutAsset(kDisplayAsset, table);
    // The image still holds the table from the constructor, without the display asset.
    mRom.Put(ROM_ASSET_TABLE_ROM_START, mTable);
    Run([&] {
        Species_LoadDisplayTable();
        // Run after the load, after the write and after a second load, so a byte swap left behind
        // by any of these steps shows.
        const auto check = [] {
            EXPECT_FLOAT_EQ(Species_GetModelScale(5), 2.5f);
            EXPECT_EQ(Species_GetDisplayFrame(5), 7);
            EXPECT_EQ(Species_GetAltPaletteId(5), 0x33);
            // The bound comes back as its 16 raw bits, so -16 reads as 0xFFF0.
            EXPECT_EQ(Species_GetHueBound(5, 0), 0xFFF0);
            Vec3f v{};
            Species_GetModelOffset(5, &v);
            EXPECT_EQ(v.x, -1);
            EXPECT_EQ(v.z, -512);
        };
        check();
        Species_WriteDisplayTable();
        check(); // the resident table keeps its byte order
        Bytes rom(SPECIES_DISPLAY_TABLE_BYTES);
        // Reads the table's range straight from the image, past the resident copy. Zero means
        // success.
        ASSERT_EQ(Dma_ReadRom(rom.data(), mAssetAt[kDisplayAsset], mAssetAt[kDisplayAsset] + SPECIES_DISPLAY_TABLE_BYTES, 0), 0);
        EXPECT_EQ(rom, table) << "the ROM copy is in the ROM's byte order";
        Species_LoadDisplayTable();
        check();
    });
}

TEST_F(ModelLoading, CreatureModelDataTakesTheColourVariationOrTheShinyData) {
    // The two archives start from different colours, 0x0840 and 0x1080, so the result tells which
    // one was used. Entry i belongs to species i + 1.
    std::vector<std::pair<std::size_t, Bytes>> normals, seconds;
    for (std::size_t i = 0; i < 8; ++i) {
        normals.push_back({i, Colours(static_cast<std::uint16_t>(0x0840 + i))});
        seconds.push_back({i, Colours(static_cast<std::uint16_t>(0x1080 + i))});
    }
    PutAsset(kCreatureModels, SparseArchive(240, normals, Pattern(16)));
    PutAsset(kCreatureModels2, SparseArchive(240, seconds, Pattern(16)));
    PutAsset(kCreaturePatterns, ArchiveFile({Colours(0x2000), Colours(0x2100), Colours(0x2200)}, 0));
    mRom.Put(ROM_ASSET_TABLE_ROM_START, mTable);
    Run([&] {
        Bytes buffer(SPECIES_MODEL_DATA_BYTES);
        // The archives are reached through the current asset set, so without one the load gives
        // null.
        EXPECT_EQ(Species_LoadModelData(buffer.data(), 5, nullptr), nullptr) << "no asset set";
        Assets_Init(ASSETS_CREATURE_MODELS);
        // Row 4 is species 5. -1 marks it as having no alternate palette, while row 5, species 6,
        // gets one.
        gSpeciesDisplayTable[4].altPalette = -1; // species 5: no alternate palette
        gSpeciesDisplayTable[5].altPalette = 0x20000000; // a hue turn
        // Together with the record's fields this gives a hue that is not zero, which the ASSERT
        // below makes sure of. With hue 0 the creature case could not be told from the species
        // case.
        gSpeciesDisplayTable[4].hueUpper = 100;
        MonRecord plain{};
        plain.species = 5;
        plain.trainerId = 7;
        plain.nickname[0] = 'N';
        MonRecord shiny = plain;
        // The copy differs from plain in dvWord alone, so a different result comes from that
        // field.
        shiny.dvWord = 0x2AAA;
        MonRecord shinyWithPalette = shiny;
        shinyWithPalette.species = 6;
        MonRecord patterned{};
        patterned.species = 235;
        patterned.dvWord = 11; // pattern 2
        const std::uint32_t hue = static_cast<std::uint32_t>(Species_ComputeHue(&plain));
        ASSERT_NE(hue, 0u);
        // Takes the colours by value and returns a shifted copy, reading and writing console order
        // as the loaded data does.
        const auto shifted = [](Bytes colours, std::uint32_t v) {
            for (std::size_t i = 0; i < colours.size(); i += 2) {
                const std::uint16_t c = Color_ShiftRgba5551(Mem_ReadBE16(&colours[i]), v);
                colours[i] = static_cast<std::uint8_t>(c >> 8);
                colours[i + 1] = static_cast<std::uint8_t>(c);
            }
            return colours;
        };
        struct Case {
            const char* what;
            std::int32_t species;
            const MonRecord* record;
            Bytes want;
        };
        // With a record given, its species is used and the argument may be 0. A shiny record
        // without an alternate palette takes the second archive. With one it takes the normal
        // colours, shifted by the palette value in place of the hue. Species 235 takes one of the
        // three pattern tables.
        const Case cases[] = {
            {"species", 5, nullptr, Colours(0x0844)},
            {"creature", 0, &plain, shifted(Colours(0x0844), hue)},
            {"shiny without a palette", 0, &shiny, Colours(0x1084)},
            {"shiny with a palette", 0, &shinyWithPalette, shifted(Colours(0x0845), 0x20000000)},
            {"patterns", 0, &patterned, Colours(0x2200)},
        };
        for (const Case& c : cases) {
            // Cleared so that the colours of the previous case cannot pass for this one's.
            std::fill(buffer.begin(), buffer.end(), 0);
            EXPECT_EQ(Species_LoadModelData(buffer.data(), c.species, c.record), buffer.data()) << c.what;
            EXPECT_EQ(buffer, c.want) << c.what;
        }
        // The archives have 240 entries, so species 280 is out of their range.
        EXPECT_EQ(Species_LoadModelData(buffer.data(), 280, nullptr), nullptr);
    });
}

// ---- Views and portraits ---------------------------------------------------------------------------

TEST_F(ModelLoading, APortraitSetRendersItsPendingEntriesInOrderAfterTheSettleCount) {
    // Global, read by the portrait update and set back to 0 by the fixture's destructor.
    gPortraitSettleFrames = 2;
    Run([&] {
        // Rendering writes display commands through the global cursor, so it needs real memory to
        // write to.
        std::vector<DisplayCommand> list(4096);
        gDlCursor = list.data();
        ModelLoader* loader = ModelLoader_Create(MODEL_LOADER_MODELS);
        PortraitSet* set = PortraitSet_Create(loader, 3, 8, 8);
        ASSERT_NE(set, nullptr);
        EXPECT_TRUE(PortraitSet_IsIdle(set));
        // The species are queued up front though the loader takes one model request at a time. The
        // updates below work through them.
        for (std::int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(PortraitSet_SetSpecies(set, i, 3 + i), 1);
        }
        EXPECT_EQ(PortraitSet_SetSpecies(set, 3, 1), 0) << "past the size";
        EXPECT_EQ(PortraitSet_SetClearColor(set, 3, 1), 0);
        EXPECT_EQ(PortraitSet_GetImage(set, 3), nullptr);
        std::vector<std::int32_t> rendered, finished;
        std::vector<bool> idle;
        // The bound on frames ends the test with a failed check if an entry never finishes, where
        // an open loop would hang.
        for (int frame = 0; frame < 30 && finished.size() < 3; ++frame) {
            const FrameImage* before = Gfx_GetRenderTarget();
            const std::int32_t done = PortraitSet_Update(set, 1);
            // A changed render target is the sign that this update drew a portrait. Matching it
            // against the entries' images gives the index.
            if (Gfx_GetRenderTarget() != before) {
                for (std::int32_t i = 0; i < 3; ++i) {
                    if (Gfx_GetRenderTarget() == set->entries[i].image) {
                        rendered.push_back(i);
                        // At the moment of drawing the loader must hold this entry's species, 3 +
                        // i, and not a neighbour's.
                        EXPECT_EQ(loader->currentModel->modelId, 3 + i);
                    }
                }
            }
            // Update returns the index of an entry finished in this call, and -1 otherwise.
            if (done >= 0) {
                finished.push_back(done);
                idle.push_back(PortraitSet_IsIdle(set));
            }
        }
        EXPECT_EQ(rendered, (std::vector<std::int32_t>{0, 1, 2}));
        EXPECT_EQ(finished, (std::vector<std::int32_t>{0, 1, 2}));
        // The set is idle as soon as the last entry is done and not before.
        EXPECT_EQ(idle, (std::vector<bool>{false, false, true}));
        EXPECT_EQ(PortraitSet_Update(set, 1), -1) << "nothing pending";
    });
}

// Without the loader thread no request would be answered: each pending portrait is finished at
// once, without a model, and the set goes idle instead of waiting for good.
TEST_F(ModelLoading, APortraitSetWithoutTheLoaderThreadFinishesItsEntriesUnrendered) {
    // Calls RunOnGameThread directly, because Run would start the loader thread.
    RunOnGameThread([&] {
        RomAssetTable_Load();
        Model_InitSystem();
        ModelLoader* loader = ModelLoader_Create(MODEL_LOADER_MODELS);
        PortraitSet* set = PortraitSet_Create(loader, 2, 8, 8);
        ASSERT_NE(set, nullptr);
        PortraitSet_SetSpecies(set, 0, 3);
        PortraitSet_SetSpecies(set, 1, 4);
        std::vector<std::int32_t> finished;
        // Stops at idle or after 10 updates, so a set that keeps waiting fails the check below and
        // does not hang.
        for (int frame = 0; frame < 10 && !PortraitSet_IsIdle(set); ++frame) {
            if (const std::int32_t done = PortraitSet_Update(set, 1); done >= 0) {
                finished.push_back(done);
            }
        }
        EXPECT_TRUE(PortraitSet_IsIdle(set));
        EXPECT_EQ(finished, (std::vector<std::int32_t>{0, 1}));
        EXPECT_EQ(loader->pending, 0) << "nothing was asked of the missing thread";
    });
}

TEST_F(ModelLoading, AModelViewShowsASpeciesAndRefusesWhileALoadIsPending) {
    Run([&] {
        ModelLoader* loader = ModelLoader_Create(MODEL_LOADER_MODELS);
        ModelView* view = ModelView_Create(loader, 16, 16);
        ASSERT_NE(view, nullptr);
        // Row 3 is species 4. Its scale of 150 hundredths must reach the view as 1.5.
        gSpeciesDisplayTable[3].scale = 150;
        // A new view waits for its load, so the model is there and the pending bit clear on
        // return.
        EXPECT_EQ(ModelView_ShowSpecies(view, 4), 1);
        EXPECT_EQ(loader->currentModel->modelId, 4);
        EXPECT_EQ(view->state & MODEL_VIEW_PENDING, 0);
        EXPECT_FLOAT_EQ(view->scale, 1.5f);
        EXPECT_EQ(view->spinSpeed, 256);

        // With the flag off, ShowSpecies returns as soon as the request is made and leaves the
        // pending bit set.
        view->waitFlag = 0;
        EXPECT_EQ(ModelView_ShowSpecies(view, 5), 1);
        EXPECT_EQ(view->state & MODEL_VIEW_PENDING, MODEL_VIEW_PENDING);
        EXPECT_EQ(ModelView_ShowSpecies(view, 6), 0) << "a load is pending";
        EXPECT_EQ(view->request, 5u) << "the refused request left the view unchanged";
        // Takes the answer from the loader directly, behind the view's back, so the view's pending
        // bit is still set and is cleared by hand next.
        ModelLoader_Wait(loader);
        view->state &= static_cast<std::uint16_t>(~MODEL_VIEW_PENDING);
        // With the bit clear the poll reports the species of the last accepted request, 5, and not
        // the refused 6.
        EXPECT_EQ(ModelView_PollLoad(view), 5);
    });
}

} // namespace
} // namespace KorvaneTest
