// The render layers filing a frame's model lists, with the share of state commands their cache
// leaves out, model-header lookups that hit the header cache, and a whole scene tree drawn.

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/graphics/Objects.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/SceneGraph.h"

#include "orro/interpreter/RenderTargets.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// This must stay kObjects * kMaterials (50 * 20): File divides the list number by kMaterials to
// find the object, and a larger count would index past the matrices.
constexpr int kLists = 1000;
constexpr int kMaterials = 20;
constexpr int kObjects = 50;

struct BenchHeap {
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(8 * 1024 * 1024);
    BenchHeap() { Heap_Init(buffer.data(), buffer.data() + buffer.size()); }
    // The heap is taken away here, before the buffer member under it is destroyed.
    ~BenchHeap() {
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
    }
};

// One set of arguments for filing a list. The texture is an index into SceneFrame's textures, and
// the layer runs from 0 to 5.
struct Material {
    std::uint8_t preset;
    std::uint32_t color;
    std::uint8_t alpha;
    int texture; // -1 none
    int layer;
};

// A frame of 50 objects of 20 lists each, every list with one of 20 materials: untextured and
// textured presets, four textures, a few translucent and tinted ones, filed into six layers.
struct SceneFrame {
    SceneFrame() {
        Gfx_CreateDynamicBuffers(0x40000, 1);
        for (int p = 0; p < COMBINE_PRESET_COUNT; ++p) {
            for (int i = 0; i < 16; ++i) {
                // The mask keeps each byte within 0 to 7, and neighbouring presets differ in every
                // byte, so presets 0 to 4, the ones the materials use, are all distinct.
                gCombinePresets[p][i] = static_cast<std::uint8_t>((p + i) & 7);
            }
        }
        for (int i = 0; i < 10; ++i) {
            gTextureWidthGranularity[i] = 4;
        }
        for (int t = 0; t < 4; ++t) {
            textures[t] = RenderTextureEntry{2, 2, static_cast<std::int16_t>(32 << (t & 1)), 0,
                                             0x06001000u + 0x800u * t};
        }
        for (int m = 0; m < kMaterials; ++m) {
            // Every fifth material is untextured and takes preset 0. Material 13, for example, is
            // textured: preset 2, colour 0xFFFFFF9C, alpha 128, texture 1, layer 1. The largest
            // colour term, 19 * 12 = 228, still fits the low byte, so no two materials share a
            // colour.
            const bool textured = m % 5 != 0;
            materials[m] =
                Material{static_cast<std::uint8_t>(textured ? 1 + m % 4 : 0),
                         0xFFFFFF00u | static_cast<std::uint32_t>(m * 12),
                         static_cast<std::uint8_t>(m % 7 == 6 ? 128 : 255), textured ? m % 4 : -1, m % 6};
        }
        for (int o = 0; o < kObjects; ++o) {
            Mtxf m;
            const Vec3f t{static_cast<float>(o), 0, 0};
            Mtxf_Translate(&m, &t);
            Mtxf_ToFixedMatrix(&matrices[o], &m);
        }
        // Both lists hold nothing but their end command, so the benchmark measures the filing and
        // not the contents of the lists.
        list[0] = DisplayCommand{0xDF000000u, 0};
        texture[0] = DisplayCommand{0xDF000000u, 0};
    }
    ~SceneFrame() {
        // The tables and buffer pointers are globals, so they are cleared for the benchmarks that
        // run afterwards.
        std::memset(gCombinePresets, 0, sizeof gCombinePresets);
        std::memset(gTextureWidthGranularity, 0, sizeof gTextureWidthGranularity);
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
    }

    void File(int i) {
        // Lists come object by object, each going through all 20 materials. List 199 is object 9
        // with material 19: a tinted object (every tenth is), texture 3, layer 1.
        const int object = i / kMaterials;
        const Material& m = materials[i % kMaterials];
        Render_SetObjectParams(object % 10 == 9 ? 0x204060FFu : 0xFFFFFF00u, m.alpha, 0);
        Render_SetMaterial(m.preset, m.color, m.texture >= 0 ? &textures[m.texture] : nullptr, nullptr,
                           m.texture >= 0 ? textureList : 0);
        Render_ApplyMaterial(m.layer, &matrices[object]);
        Render_DrawList(reinterpret_cast<std::uintptr_t>(list), 0);
    }

    void Frame() {
        // Going back to the start of the same buffer lets each frame overwrite the last, so the
        // buffer does not fill up over the iterations.
        gDlCursor = gDlBuffers.buffers[gDlBuffers.index];
        Render_BeginLayers(1, 0);
        for (int i = 0; i < kLists; ++i) {
            File(i);
        }
        Render_EndLayers();
    }

    RenderTextureEntry textures[4];
    Material materials[kMaterials];
    FixedMatrix matrices[kObjects];
    DisplayCommand list[1];
    DisplayCommand texture[1];
    // This points into the object itself, so a copied SceneFrame would still refer to the texture
    // list of the original.
    std::uint64_t textureList = reinterpret_cast<std::uintptr_t>(texture);
};

// The state commands written by filing one list: neither its call nor the end of a layer's
// segment.
std::int64_t StateCommandsOfFiling(SceneFrame& frame, int i) {
    const DisplayCommand* before = gDlCursor;
    frame.File(i);
    std::int64_t n = 0;
    for (const DisplayCommand* c = before; c < gDlCursor; ++c) {
        // The address is compared as well as the command, so a call to any other list, such as the
        // texture's, still counts as state.
        const bool listCall = c->w0 == 0xDE000000u && c->w1 == reinterpret_cast<std::uintptr_t>(frame.list);
        n += listCall || c->w0 == 0xDF000000u ? 0 : 1;
    }
    return n;
}

void BM_RenderLayersFileAFrame(benchmark::State& state) {
    // The heap is declared first so that it is destroyed last, after the frame has cleared the
    // display buffer globals.
    BenchHeap heap;
    SceneFrame frame;
    for (auto _ : state) {
        frame.Frame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kLists);

    // The share of state commands the cache leaves out: what each filing writes in the frame,
    // against what it writes as the first filing of a fresh drawing (the whole state).
    std::int64_t cached = 0, uncached = 0;
    // Both counting passes run after the timed loop, so they do not affect the time. This one
    // files all lists in a single drawing, in the same order as Frame.
    gDlCursor = gDlBuffers.buffers[gDlBuffers.index];
    Render_BeginLayers(1, 0);
    for (int i = 0; i < kLists; ++i) {
        cached += StateCommandsOfFiling(frame, i);
    }
    Render_EndLayers();
    for (int i = 0; i < kLists; ++i) {
        gDlCursor = gDlBuffers.buffers[gDlBuffers.index];
        // A new begin and end around each list means that no state is carried over from the list
        // before it.
        Render_BeginLayers(1, 0);
        uncached += StateCommandsOfFiling(frame, i);
        Render_EndLayers();
    }
    state.counters["state_per_list"] = static_cast<double>(cached) / kLists;
    state.counters["full_state_per_list"] = static_cast<double>(uncached) / kLists;
    // If, say, 3,000 commands were written with the cache and 12,000 without, the share would be
    // 0.75.
    state.counters["share_removed"] = 1.0 - static_cast<double>(cached) / static_cast<double>(uncached);
}
BENCHMARK(BM_RenderLayersFileAFrame)->Unit(benchmark::kMicrosecond);

// Lookups of variant 0 for models whose blobs all have a cached header; the full cache is searched
// from its start, so the models are spread over all 128 entries.
void BM_ModelGetHeaderCacheHit(benchmark::State& state) {
    BenchHeap heap;
    // The cache is global, so entries left by earlier code must go before it is filled here.
    ModelHeaderCache_ResetForTests();
    std::vector<SceneModelPart*> parts;
    // Only the addresses of these headers matter to the lookups; nothing here fills in their
    // contents.
    static ModelHeader headers[MODEL_HEADER_CACHE_ENTRIES];
    for (int i = 0; i < MODEL_HEADER_CACHE_ENTRIES; ++i) {
        // The blob is never read here: its address serves as the key. The same address is set as
        // the part's source and stored in the cache, which is what makes the lookups hit. Blobs
        // and parts are not freed singly, as the whole heap is dropped at the end.
        auto* blob = static_cast<std::uint8_t*>(Heap_Alloc(64, 0));
        auto* part = static_cast<SceneModelPart*>(Heap_Alloc(sizeof(SceneModelPart), 0));
        SceneModelPart_Create(nullptr, part, 0, nullptr, 0, nullptr, 0, nullptr, 0);
        Model_SetHeaderSource(&part->node, reinterpret_cast<std::uintptr_t>(blob));
        ModelHeaderCache_Store(reinterpret_cast<std::uintptr_t>(blob), &headers[i]);
        parts.push_back(part);
    }
    std::size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Model_GetHeader(&parts[n]->node, 0));
        // 37 has no factor in common with 128, so the index goes 0, 37, 74, 111, 20 and so on, and
        // reaches every entry once in 128 lookups.
        n = (n + 37) % parts.size();
    }
    state.SetItemsProcessed(state.iterations());
    // The entries refer to blobs on this benchmark's heap, so they are dropped while it still
    // exists.
    ModelHeaderCache_ResetForTests();
}
BENCHMARK(BM_ModelGetHeaderCacheHit);

// A battle-sized scene drawn whole: a camera, a light group with two lights and the ambient, a
// perspective layered group and 50 objects, each a model part of 20 joints (five limbs of four)
// with a joint list on every joint.
struct DrawScene {
    static constexpr int kJoints = 20;
    static constexpr int kLimb = 4;

    DrawScene() {
        Gfx_CreateDynamicBuffers(0x40000, 1);
        // The default scale is a global; the destructor puts the old value back.
        savedScale = gDefaultScale[0];
        gDefaultScale[0] = Vec3f{1, 1, 1};
        list[0] = DisplayCommand{0xDF000000u, 0};
        camera = SceneCamera_Create(nullptr, Make<SceneCamera>(), 0, 0, 320, 240);
        SceneGroup_Create(nullptr, &root);
        SceneGroup_AddNode(&root, &camera->node);
        SceneLightGroup* group = SceneLightGroup_Create(nullptr, Make<SceneLightGroup>(), 1);
        SceneGroup_AddNode(&camera->node, &group->node);
        for (int i = 0; i < 2; ++i) {
            SceneLight* l = SceneLight_Create(nullptr, Make<SceneLight>(), 0x2000,
                                              static_cast<std::uint16_t>(i << 14), 200, 200, 200, 255);
            SceneGroup_AddNode(&group->node, &l->node);
        }
        SceneAmbient* ambient = SceneAmbient_Create(nullptr, Make<SceneAmbient>(), 60, 60, 60);
        SceneGroup_AddNode(&group->node, &ambient->node);
        SceneNode* layer = ScenePerspLayer_Create(nullptr, Make<SceneNode>(), 1);
        SceneGroup_AddNode(&group->node, layer);
        const Vec3s still{0, 0, 0};
        const Vec3f one{1, 1, 1};
        const std::uint64_t address = reinterpret_cast<std::uintptr_t>(list);
        // Each object adds 42 nodes: itself, its model part, 20 joints and 20 joint lists. With
        // the seven nodes from the root to the layer, the tree has 50 * 42 + 7 = 2,107.
        for (int o = 0; o < kObjects; ++o) {
            // The objects stand in a row 40 apart, from x = -1000 to x = 960, all at the same
            // depth.
            const Vec3f at{static_cast<float>(o * 40 - 1000), 0, -2000};
            SceneObject* object = SceneNode_CreateObject(nullptr, Make<SceneObject>(), -1, &at, &still, &one);
            object->id = 1;
            SceneGroup_AddNode(layer, &object->node);
            SceneModelPart* part =
                SceneModelPart_Create(nullptr, Make<SceneModelPart>(), 0, nullptr, 0, nullptr, 0, nullptr, 0);
            SceneGroup_AddNode(&object->node, &part->node);
            SceneNode* parent = &part->node;
            for (int j = 0; j < kJoints; ++j) {
                // Every fourth joint starts again at the model part. Joints 0 to 3 form a chain,
                // each the child of the one before, and joint 4 begins the next limb.
                if (j % kLimb == 0) {
                    parent = &part->node;
                }
                const Vec3s offset{0, 10, 0};
                SceneJoint* joint = SceneJoint_Create(nullptr, Make<SceneJoint>(),
                                                      static_cast<std::uint8_t>(j), j % 2 == 0 ? 0 : 1,
                                                      static_cast<std::uint16_t>(j), &offset, &still, &one);
                SceneGroup_AddNode(parent, &joint->node);
                SceneJointList* skin = SceneJointList_Create(nullptr, Make<SceneJointList>(),
                                                             static_cast<std::uint8_t>(1 + j % 3), address,
                                                             static_cast<std::int16_t>(j));
                SceneGroup_AddNode(&joint->node, &skin->node);
                parent = &joint->node;
            }
        }
    }
    ~DrawScene() {
        gDefaultScale[0] = savedScale;
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
    }

    template <typename T>
    T* Make() {
        // The scene owns every node as a zeroed block of bytes. A growing vector moves only the
        // pointers, so nodes handed out earlier keep their addresses. No constructor or destructor
        // of T runs, so T must be a plain record that its create function fills in.
        nodes.push_back(std::make_unique<std::uint8_t[]>(sizeof(T) + 16));
        return reinterpret_cast<T*>(nodes.back().get());
    }

    // One frame: the buffer starts again, the tree is drawn; the commands written.
    std::int64_t Frame() {
        Gfx_SwapDynamicBuffers();
        // There are two buffers, so the second swap returns to the one used last time and every
        // frame is drawn into the same one.
        Gfx_SwapDynamicBuffers();
        const DisplayCommand* start = gDlCursor;
        Obj_DrawTree(&root);
        return gDlCursor - start;
    }

    std::vector<std::unique_ptr<std::uint8_t[]>> nodes;
    SceneNode root;
    SceneCamera* camera = nullptr;
    DisplayCommand list[1];
    Vec3f savedScale{};
};

void BM_ObjDrawTreeFiftyObjectsOfTwentyJoints(benchmark::State& state) {
    BenchHeap heap;
    DrawScene scene;
    std::int64_t commands = 0;
    for (auto _ : state) {
        commands = scene.Frame();
        benchmark::ClobberMemory();
    }
    state.counters["commands"] = static_cast<double>(commands);
    // The bytes used in the buffer, less 16 for each command, leave the other data the draw placed
    // there. This must be read before another swap and while the scene is alive, as its destructor
    // clears gDlBuffers.
    state.counters["dynamic_bytes"] =
        static_cast<double>(gDlBuffers.size - Gfx_GetDynamicFree() - commands * 16);
}
BENCHMARK(BM_ObjDrawTreeFiftyObjectsOfTwentyJoints)->Unit(benchmark::kMicrosecond);

} // namespace
