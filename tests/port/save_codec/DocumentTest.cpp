// The document's pooled blocks: freed on any thread, kept intact when the thread that made them
// ends, and reused rather than piled up.
#include "port/save_codec/Document.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using json = velodra_save::Document;

// Small values, long strings (heap buffers) and a long array (a block too big for the pool).
json Sample(int seed) {
    json document = json::object();
    for (int i = 0; i < 300; ++i) {
        document["entry" + std::to_string(i)] = {{"n", seed + i},
                                                 {"name", std::string(40, static_cast<char>('a' + i % 26))},
                                                 {"flags", {true, false, nullptr}}};
    }
    document["long"] = json::array();
    for (int i = 0; i < 100; ++i) {
        document["long"].push_back(seed * i);
    }
    return document;
}

void ExpectSample(const json& document, int seed) {
    ASSERT_EQ(document.size(), 301u);
    EXPECT_EQ(document["entry7"]["n"], seed + 7);
    EXPECT_EQ(document["entry299"]["name"], std::string(40, static_cast<char>('a' + 299 % 26)));
    EXPECT_EQ(document["long"][99], seed * 99);
}

// Threads that each build and check documents, taking chunks wherever the pool has them.
void RunWorkers(int seed) {
    std::vector<std::thread> workers;
    for (int t = 0; t < 3; ++t) {
        workers.emplace_back([seed, t] {
            for (int round = 0; round < 3; ++round) {
                const json document = Sample(seed + 10 * t + round);
                ExpectSample(document, seed + 10 * t + round);
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
}

TEST(DocumentPool, BlocksFreedOnAnyThreadAndAfterTheirThreadEndedStayIntactUntilThen) {
    // Made on threads that end before their documents are read and freed here.
    std::vector<json> orphans(3);
    for (int i = 0; i < 3; ++i) {
        std::thread([&orphans, i] { orphans[i] = Sample(i); }).join();
    }
    // Made here and freed on another thread, while this one keeps allocating.
    std::vector<json> handedOver;
    for (int i = 0; i < 4; ++i) {
        handedOver.push_back(Sample(10 + i));
    }
    std::thread freer([documents = std::move(handedOver)]() mutable {
        for (int i = 0; i < 4; ++i) {
            ExpectSample(documents[i], 10 + i);
        }
        documents.clear();
    });
    std::vector<json> local;
    for (int i = 0; i < 4; ++i) {
        local.push_back(Sample(20 + i));
    }
    freer.join();

    // Chunks that still hold the ended threads' live blocks must not be handed to new threads.
    RunWorkers(100);
    for (int i = 0; i < 3; ++i) {
        ExpectSample(orphans[i], i);
    }
    // Once freed, they are empty, and new threads take them over.
    orphans.clear();
    RunWorkers(200);
    for (int i = 0; i < 4; ++i) {
        ExpectSample(local[i], 20 + i);
    }
}

TEST(DocumentPool, AnEndedThreadsBlocksFreedOnSeveralThreadsAtOnceHandItsChunksOnOnce) {
    for (int round = 0; round < 4; ++round) {
        // Many small documents, so that the chunks' blocks are spread over all freeing threads.
        std::vector<json> made(64);
        std::thread([&made, round] {
            for (std::size_t i = 0; i < made.size(); ++i) {
                made[i] = {{"n", round}, {"i", i}, {"list", {1, 2, 3}}};
            }
        }).join();
        std::vector<std::thread> freers;
        for (int t = 0; t < 4; ++t) {
            freers.emplace_back([&made, t] {
                for (std::size_t i = static_cast<std::size_t>(t); i < made.size(); i += 4) {
                    made[i] = nullptr;
                }
            });
        }
        // A chunk handed on twice would be cut by two of these at once.
        RunWorkers(1000 * round);
        for (std::thread& freer : freers) {
            freer.join();
        }
        RunWorkers(1000 * round + 500);
    }
}

TEST(DocumentPool, DocumentsBuiltAndFreedInTurnReuseTheSameChunks) {
    std::thread([] {
        std::set<const void*> chunks;
        for (int round = 0; round < 50; ++round) {
            json document = Sample(round);
            for (const char* key : {"entry0", "entry150", "entry299"}) {
                chunks.insert(velodra_save::node_pool::ChunkOf(&document[key]));
            }
            // Freed here: the next round is laid out in the same chunks.
        }
        // One document fills a few chunks; without reuse, the rounds would have touched 150.
        EXPECT_LE(chunks.size(), 8u);
    }).join();
}

} // namespace
