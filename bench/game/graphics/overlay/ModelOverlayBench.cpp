// The shared model overlay's per-draw work: an animated material pair (colour track, flip-book and
// scrolls on both tiles), one step of a ten-vertex mesh effect, and ten creature particles drawn.

#include "game/graphics/CreatureParticles.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/core/Heap.h"
#include "game/graphics/Materials.h"
#include "game/graphics/MatrixStack.h"
#include "game/graphics/MeshEffects.h"
#include "game/graphics/Objects.h"

#include "port/runtime/CodeAddresses.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

// Big-endian records in a relocatable-blob window, addressed by the window's console addresses.
class Blob {
  public:
    // The window is registered over memory that is never resized, so both the console addresses
    // and the pointers from Host stay good for as long as the Blob lives.
    Blob() : mBytes(0x10000) { mBase = Port_VblobAlloc(mBytes.data(), 0x10000, 0x80400000u); }
    ~Blob() { Port_VblobForget(mBytes.data(), mBytes.size()); }
    std::uint32_t Bytes(const std::vector<std::uint8_t>& b) {
        const std::uint32_t at = mUsed;
        std::memcpy(mBytes.data() + at, b.data(), b.size());
        // Rounds the next free offset up to a multiple of four, so a record of any length leaves
        // the next one aligned: 5 bytes at offset 16 end at 21, and the next record starts at 24.
        // The records together must fit in the 0x10000 bytes.
        mUsed = (at + static_cast<std::uint32_t>(b.size()) + 3u) & ~3u;
        return mBase + at;
    }
    std::uint32_t Words(std::initializer_list<std::uint32_t> words) {
        std::vector<std::uint8_t> b;
        for (std::uint32_t w : words) {
            b.insert(b.end(), {static_cast<std::uint8_t>(w >> 24), static_cast<std::uint8_t>(w >> 16),
                               static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w)});
        }
        return Bytes(b);
    }
    std::uint32_t Halves(std::initializer_list<std::uint16_t> halves) {
        std::vector<std::uint8_t> b;
        for (std::uint16_t h : halves) {
            b.insert(b.end(), {static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h)});
        }
        return Bytes(b);
    }
    std::uint8_t* Host(std::uint32_t address) { return mBytes.data() + (address - mBase); }

  private:
    std::vector<std::uint8_t> mBytes;
    std::uint32_t mBase = 0;
    // Starting at 16 keeps any record from having the window's base address itself.
    std::uint32_t mUsed = 16;
};

// The masks keep a wide or negative low half from spilling into the high one. Pair16(10, 8) gives
// 0x000A0008.
constexpr std::uint32_t Pair16(std::uint32_t hi, std::uint32_t lo) {
    return (hi & 0xFFFF) << 16 | (lo & 0xFFFF);
}

// One object with one model part, wired into the global draw state. The globals and the static
// header point into this instance, so it must stay where it is and only one may exist at a time.
struct Scene {
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(4 * 1024 * 1024);
    SceneObject object{};
    SceneModelPart part{};
    ExpressionRecord* record = nullptr;
    Blob blob;

    Scene() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        Gfx_CreateDynamicBuffers(0x40000, 1);
        const Vec3f zero{0, 0, 0};
        const Vec3s rotation{0, 0, 0};
        const Vec3f one{1, 1, 1};
        SceneNode_CreateObject(nullptr, &object, 77, &zero, &rotation, &one);
        gSceneDraw.object = &object;
        const std::uint32_t r = blob.Bytes(std::vector<std::uint8_t>(sizeof(ExpressionRecord), 0));
        record = reinterpret_cast<ExpressionRecord*>(blob.Host(r));
        // The header is static and outlives a Scene, so what the last benchmark left in it is
        // wiped before the new record goes in.
        sHeader = ModelHeader{};
        sHeader.expression = record;
        SceneNode_InitHeader(&part.node, SCENE_MODEL_PART);
        part.headerSource = reinterpret_cast<std::uintptr_t>(&Header);
        object.node.firstChild = &part.node;
        gSceneDraw.modelPart = &part;
        gMatrixStack.depth = 1;
        Mtxf_Identity(&gMatrixStack.slots[0]);
        Mtxf_Identity(&gMatrixStack.slots[1]);
        // Has to follow the identity call, which would put this element back to zero.
        gMatrixStack.slots[1].m[3][1] = 10.0f;
    }
    ~Scene() {
        gSceneDraw = SceneDrawContext{};
        gMatrixStack = MatrixStack{};
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        Heap_Init(nullptr, nullptr);
    }
    // Stores a blob address in a record field with the high byte first, whatever the host's order:
    // 0x80400010 becomes 80 40 00 10.
    static void SetBe(std::uint8_t* at, std::uint32_t v) {
        const std::uint8_t b[4] = {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                                   static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
        std::memcpy(at, b, 4);
    }
    // A host function's header is in the host form, its expression record a host pointer.
    static void* Header(int32_t, int32_t) { return &sHeader; }
    static inline ModelHeader sHeader{};
};

void BM_Mat_EmitMaterial_AnimatedPair(benchmark::State& state) {
    Scene s;
    Blob& b = s.blob;
    const std::uint32_t format = b.Words({0x00020000u, 0, Pair16(32, 32)});
    const std::uint32_t images = b.Words({1, 2, 3, 4, 5, 6, 7, 8});
    const std::uint32_t list = b.Words({8, images});
    // Braced lists are evaluated left to right and before the call, so the inner records are laid
    // down first and their addresses are ready for the outer one. The sizes go together: four
    // halves, then 20 bytes as four times five and 16 as four times four, like the 5-byte and
    // 4-byte records in colors.
    const std::uint32_t track = b.Words({Pair16(1, 64), Pair16(4, 0), b.Halves({0, 16, 32, 48}),
                                         b.Bytes(std::vector<std::uint8_t>(20, 0x80)),
                                         b.Bytes(std::vector<std::uint8_t>(16, 0x40))});
    const std::uint32_t scroll = b.Halves({0, 0, 1, 1, 32, 32});
    const std::uint32_t colors = b.Words({b.Bytes(std::vector<std::uint8_t>(16, 3)), b.Bytes({1, 2, 3, 4, 5}),
                                          b.Bytes({6, 7, 8, 9})});
    const std::uint32_t a = b.Words({b.Words({0x06000000u, 0, format}), b.Words({Pair16(2, 0), scroll, track, list}),
                                     colors, 0});
    // The second tile shares the scroll but has zeros where the first has its track, image list
    // and colours, so only the first carries those animations.
    const std::uint32_t second =
        b.Words({b.Words({0x06000800u, 0, format}), b.Words({Pair16(1, 2), scroll, 0, 0}), 0, 0});
    const std::uint32_t pair = b.Words({a, second});
    DisplayCommand buffer[64];
    std::uint16_t clock = 0;
    for (auto _ : state) {
        // The clock must move before the phases are updated, or each round would work from the old
        // time. It is unsigned, so after 65535 it wraps to 0.
        gEffectClock = ++clock;
        Gfx_UpdateEffectPhases();
        benchmark::DoNotOptimize(Mat_EmitMaterial(buffer, pair, 1, nullptr, 0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Mat_EmitMaterial_AnimatedPair);

void BM_MeshEffect_Run_TenVertices(benchmark::State& state) {
    Scene s;
    Blob& b = s.blob;
    // The table is global, so it is cleared before kinds 1 to 3 are filled in, and again at the
    // end for whatever runs next.
    std::memset(&gMeshKinds, 0, sizeof gMeshKinds);
    gMeshKinds.rigid[1] = 1;
    gMeshKinds.gain[2] = 1;
    gMeshKinds.cls[2] = 1;
    gMeshKinds.cls[3] = 2;
    gMeshKinds.link[1] = gMeshKinds.link[2] = gMeshKinds.link[3] = 5;
    gMeshSpringGains[0] = 0.5f;
    // Two rigid roots, four springs, four hanging free vertices in a strip.
    std::vector<std::uint8_t> vertices;
    // Lays out two columns and five rows, 10 apart: vertex 7 lands at x 10, y -30. Each vertex
    // takes 16 bytes, six big-endian halves and four single bytes.
    for (int v = 0; v < 10; ++v) {
        const std::int16_t x = static_cast<std::int16_t>(10 * (v % 2));
        const std::int16_t y = static_cast<std::int16_t>(-10 * (v / 2));
        for (std::int16_t h : {x, y, static_cast<std::int16_t>(0), static_cast<std::int16_t>(0),
                               static_cast<std::int16_t>(0), static_cast<std::int16_t>(0)}) {
            vertices.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(h) >> 8));
            vertices.push_back(static_cast<std::uint8_t>(h));
        }
        vertices.insert(vertices.end(), {0, 127, 0, 255});
    }
    // The parts must agree with each other: 10 vertices and 8 triangles call for 24 corner
    // indices, ten kinds and ten vertex numbers. The list with 0xFFFF holds one run per vertex,
    // closed by that value: 0 leads to 2, 1 to 3, up to 7 to 9, and the last two runs are empty.
    // Changing the vertex count means changing all of them.
    const std::uint32_t words[8] = {
        Pair16(3, 0),
        Pair16(10, 8),
        b.Halves({0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4, 4, 5, 6, 5, 7, 6, 6, 7, 8, 7, 9, 8}),
        b.Halves({2, 0xFFFF, 3, 0xFFFF, 4, 0xFFFF, 5, 0xFFFF, 6, 0xFFFF, 7, 0xFFFF, 8, 0xFFFF, 9, 0xFFFF, 0xFFFF,
                  0xFFFF}),
        b.Halves({1, 1, 2, 2, 2, 2, 3, 3, 3, 3}),
        b.Halves({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
        b.Bytes(vertices),
        0,
    };
    for (int i = 0; i < 8; ++i) {
        // The source is kept in big-endian byte order. On a little-endian host 0x000A0008 is
        // stored as 0x08000A00, whose bytes in memory are 00 0A 00 08.
        gMeshEffectSource[i] = __builtin_bswap32(words[i]);
    }
    const std::uint32_t effect = b.Bytes(std::vector<std::uint8_t>(sizeof(MeshEffect), 0));
    Scene::SetBe(s.record->meshEffects[0], effect);
    s.record->tickChanged = 1;
    // Run once before timing, so that work done only for a fresh, zeroed effect stays out of the
    // result.
    MeshEffect_Run();
    for (auto _ : state) {
        // Only entry 0 of meshEffects is filled, so every round has to start from it again.
        s.record->effectIndex = 0;
        MeshEffect_Run();
        benchmark::ClobberMemory();
    }
    AssetCache_ResetForTests();
    std::memset(&gMeshKinds, 0, sizeof gMeshKinds);
}
BENCHMARK(BM_MeshEffect_Run_TenVertices);

void BM_Particle_DrawAll_TenParticles(benchmark::State& state) {
    Scene s;
    const std::uint32_t block = s.blob.Bytes(std::vector<std::uint8_t>(PARTICLES_PER_MODEL * sizeof(ParticleRecord), 0));
    // The block's address must be in the record before the object is set up, and the particles are
    // filled in only after that.
    Scene::SetBe(s.record->particleBlock, block);
    Particle_SetUpObject(&s.object);
    auto* records = reinterpret_cast<ParticleRecord*>(s.blob.Host(block));
    for (int i = 0; i < PARTICLES_PER_MODEL; ++i) {
        records[i].active = 1;
        // Gives every particle a different age, from 0 upwards, so they are not all drawn in the
        // same state.
        records[i].age = static_cast<std::int16_t>(i);
        records[i].scale = Vec3f{1, 1, 1};
    }
    s.record->tickChanged = 0;
    DisplayCommand buffer[160];
    // Each draw takes matrix space from this end of the buffer. Putting the saved value back every
    // round keeps a long run from using it up.
    std::uint8_t* top = gDlBuffers.top;
    for (auto _ : state) {
        gDlBuffers.top = top; // the matrices of the previous round
        benchmark::DoNotOptimize(Particle_DrawAll(buffer));
        benchmark::ClobberMemory();
    }
    // This state is global and would otherwise outlast the Scene it was set up with.
    gParticleState = ParticleState{};
}
BENCHMARK(BM_Particle_DrawAll_TenParticles);

} // namespace
