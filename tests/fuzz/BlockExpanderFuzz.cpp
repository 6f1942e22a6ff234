// The game library's block expansion: a fuzzed compressed block stream expanded within the sizes
// of its buffers; and fuzzed bytes encoded by the test encoder must expand back to themselves.
//
// Input: a byte choosing the case (even: the rest is a stream; odd: the rest is data to encode),
// then the bytes.
#include "FuzzSeeds.h"

#include "port/runtime/BlockExpander.h"
#include "support/BlockEncoder.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    std::vector<std::uint8_t> text;
    for (const char c : std::string("the quick brown fox jumps over the lazy dog; the quick brown fox again, again, again")) {
        text.push_back(static_cast<std::uint8_t>(c));
    }
    std::vector<std::uint8_t> runs(600, 0xAA);
    runs.insert(runs.end(), text.begin(), text.end());
    for (const auto& [name, data] : {std::pair{"text", text}, std::pair{"long-runs", runs}}) {
        std::vector<std::uint8_t> stream = KorvaneTest::EncodeBlock(data);
        stream.insert(stream.begin(), 0);
        seeds.Add(std::string("stream-") + name, stream);
        std::vector<std::uint8_t> raw = data;
        raw.insert(raw.begin(), 1);
        seeds.Add(std::string("encode-") + name, raw);
    }
    // A stream whose first back-reference reaches before the output's start.
    seeds.Add("stream-reaches-back",
              std::vector<std::uint8_t>{0, 'M', 'I', 'O', '0', 0, 0, 0, 8, 0, 0, 0, 20, 0, 0, 0, 22, 0, 0, 0, 0, 0x10, 0x05});
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    if ((data[0] & 1) == 0) {
        // Exactly the stream's bytes, so a read past them is seen.
        const std::vector<std::uint8_t> stream(data + 1, data + size);
        if (stream.size() < 16) {
            return 0;
        }
        const std::size_t limit = std::min<std::size_t>(Port::ExpandedBlockSize(stream.data()), 1 << 20);
        std::vector<std::uint8_t> output(limit);
        const std::uint32_t written = Port::ExpandBlock(stream.data(), output.data(), output.size(), stream.size());
        if (written > limit) {
            std::abort();
        }
        return 0;
    }
    // The test encoder searches its whole window for every byte: a kilobyte keeps it quick.
    const std::vector<std::uint8_t> original(data + 1, data + std::min<std::size_t>(size, 1 + 1024));
    const std::vector<std::uint8_t> stream = KorvaneTest::EncodeBlock(original);
    std::vector<std::uint8_t> output(original.size());
    const std::uint32_t written = Port::ExpandBlock(stream.data(), output.data(), output.size(), stream.size());
    if (written != original.size() || output != original) {
        std::fprintf(stderr, "%zu bytes encoded expanded to %u different ones\n", original.size(), written);
        std::abort();
    }
    return 0;
}
