// Building a model of 100 scene nodes from its geometry command list, the list in console order
// inside a blob and in host order.

#include "game/graphics/GraphicsServices.h"
#include "game/core/Pools.h"
#include "game/graphics/SceneGraph.h"
#include "game/core/Segments.h"

#include "port/runtime/CodeAddresses.h"
#include "support/ConsoleCode.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// One model part and 3 * 33 joint nodes make the 100 nodes; the "nodes" counter reports how many
// were really built.
constexpr int kJoints = 33; // a model part and three nodes a joint

// A model part, then per joint: the joint, one level down its joint list and a list.
std::vector<std::uint32_t> ModelList() {
    // Six opening words, 13 for each joint and three closing ones: 6 + 33 * 13 + 3 = 438 words, or
    // 1,752 bytes.
    std::vector<std::uint32_t> w = {0x17000002u, 0x00010000u, 0, 0, 0, 0x05000000u};
    for (int j = 0; j < kJoints; ++j) {
        const auto n = static_cast<std::uint32_t>(j);
        // The joint number goes into the first word twice and stays at 32 or below, so the two
        // copies cannot overlap. The addresses step by 16: the first run ends at 0x06000300, short
        // of the second one's start at 0x06000800.
        const std::vector<std::uint32_t> joint = {0x1D000000u | n << 16 | n,
                                                  0x00010002u,
                                                  0x00030100u,
                                                  0x02000300u,
                                                  0x10000u,
                                                  0x10000u,
                                                  0x10000u,
                                                  0x05000000u,
                                                  0x1E010000u | n,
                                                  0x06000100u + 16 * n,
                                                  0x22020000u,
                                                  0x06000800u + 16 * n,
                                                  0x06000000u};
        w.insert(w.end(), joint.begin(), joint.end());
    }
    w.insert(w.end(), {0x06000000u, 0x02000000u, 0});
    return w;
}

int CountNodes(const SceneNode* node) {
    if (node == nullptr) {
        return 0;
    }
    int n = 1;
    // Siblings form a ring, so the walk ends on coming back to the first child, not on a null
    // pointer. An only child is its own next and is counted once.
    if (const SceneNode* first = node->firstChild) {
        const SceneNode* c = first;
        do {
            n += CountNodes(c);
            c = c->next;
        } while (c != first);
    }
    return n;
}

void BM_GeoBuild(benchmark::State& state) {
    const bool console = state.range(0) == 1;
    const std::vector<std::uint32_t> words = ModelList();
    std::vector<std::uint8_t> list(words.size() * 4);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (console) {
            KorvaneTest::PutBe32(list, 4 * i, words[i]);
        } else {
            std::memcpy(list.data() + 4 * i, &words[i], 4);
        }
    }
    std::uint32_t address = 0;
    if (console) {
        address = Port_VblobAlloc(list.data(), static_cast<std::uint32_t>(list.size()), 0);
    } else {
        // With the list at the base of segment 5, its first word has the segmented address
        // 0x05000000.
        Segment_Set(5, list.data(), list.size());
        address = 0x05000000u;
    }
    // 64-bit elements keep the buffer aligned for the Arena record, which lies at its very start.
    std::vector<std::uint64_t> arenaBuffer(64 * 1024 / 8);
    Arena_Init(arenaBuffer.data(), 64 * 1024);
    auto* arena = reinterpret_cast<Arena*>(arenaBuffer.data());
    // This build is outside the timed loop: it only supplies the node count for the counters.
    const int nodes = CountNodes(Geo_Build(arena, address));
    for (auto _ : state) {
        // Without the reset each build would add to the last and use up the 64 KiB; it also leaves
        // arena->used holding the bytes of a single build.
        Arena_Reset(arena);
        benchmark::DoNotOptimize(Geo_Build(arena, address));
    }
    state.counters["nodes"] = nodes;
    state.counters["arena_bytes"] = static_cast<double>(arena->used);
    state.SetItemsProcessed(state.iterations() * nodes);
    if (console) {
        // The list is a local vector, so its address must be withdrawn before the function
        // returns.
        Port_VblobFree(list.data());
    } else {
        Segment_Clear(5);
    }
}
BENCHMARK(BM_GeoBuild)->ArgName("console_order")->Arg(0)->Arg(1);

} // namespace
