/*
 * Tests the expansion of compressed blocks through three entry points: two that take only source
 * and destination, and one that is also given the size of each. Encoder output checks the round
 * trip, while streams assembled by Stream reach cases an encoder would not produce. The returned
 * count is the number of bytes really written, which can be less than the size in the header.
 */
#include "port/runtime/BlockExpander.h"
#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/GameLibrary.h"

#include "support/BlockEncoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A stream written by hand: header, control words, back-references, literals.
Bytes Stream(std::uint32_t size, std::vector<std::uint32_t> control, Bytes backRefs, Bytes literals) {
    Bytes out;
    auto put32 = [&](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) {
            out.push_back(static_cast<std::uint8_t>(v >> s));
        }
    };
    // The header takes 16 bytes and the control words follow it. With one control word the
    // back-references start at 20, and two bytes of them put the literals at 22.
    const auto backRefOffset = static_cast<std::uint32_t>(16 + 4 * control.size());
    put32(0x59617930);
    put32(size);
    put32(backRefOffset);
    put32(static_cast<std::uint32_t>(backRefOffset + backRefs.size()));
    for (auto w : control) {
        put32(w);
    }
    out.insert(out.end(), backRefs.begin(), backRefs.end());
    out.insert(out.end(), literals.begin(), literals.end());
    return out;
}

TEST(BlockExpander, EncodedDataComesBackThroughAllThreeEntries) {
    Bytes data;
    for (int i = 0; i < 3000; ++i) {
        data.push_back(static_cast<std::uint8_t>(i % 7 == 0 ? i : (i / 13) & 0xFF));
    }
    data.insert(data.end(), 600, 0xAB); // long runs take the literal-length form
    const Bytes block = KorvaneTest::EncodeBlock(data);
    // Literals alone would make the block larger than the data, so this proves that
    // back-references are in use.
    ASSERT_LT(block.size(), data.size());

    Bytes viaPort(data.size() + 8, 0xEE);
    EXPECT_EQ(Port_ExpandBlock(block.data(), viaPort.data()), data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), viaPort.begin()));
    EXPECT_EQ(viaPort[data.size()], 0xEE) << "nothing past the expanded size";

    Bytes viaLibrary(data.size());
    Decomp_ExpandBlock(block.data(), viaLibrary.data());
    EXPECT_EQ(viaLibrary, data);

    // Room for 100 of the 3,600 bytes: expansion must stop there and still give the right prefix.
    Bytes bounded(100);
    EXPECT_EQ(Port::ExpandBlock(block.data(), bounded.data(), bounded.size(), block.size()), 100u);
    EXPECT_TRUE(std::equal(bounded.begin(), bounded.end(), data.begin()));
}

TEST(BlockExpander, HandWrittenStreams) {
    struct Case {
        const char* name;
        Bytes stream;
        Bytes expected;
    };
    // Control bits are read from the top, 1 for a literal and 0 for a back-reference, so
    // 0x80000000 means one literal, then references. In a reference the top four bits are n, for n
    // + 2 bytes, and the other twelve are the distance minus 1.
    const Case cases[] = {
        // 1 literal 'A', then a back-reference n=1 (3 bytes) at distance 1: overlapping repeat.
        {"overlap repeats", Stream(4, {0x80000000}, {0x10, 0x00}, {'A'}), {'A', 'A', 'A', 'A'}},
        // n = 0 takes its length from the literal stream: 0 + 18.
        {"length from the literals", Stream(19, {0x80000000}, {0x00, 0x00}, {'B', 0}), Bytes(19, 'B')},
        // A reference longer than what is left is cut at the expanded size.
        {"cut at the expanded size", Stream(3, {0x80000000}, {0xF0, 0x00}, {'C'}), Bytes(3, 'C')},
        {"empty", Stream(0, {0xFFFFFFFF}, {}, {'x'}), {}},
        // Distance 2 with one byte written reaches before the output: stop with what is there.
        {"reference before the start", Stream(10, {0x80000000}, {0x10, 0x01}, {'D'}), {'D'}},
    };
    for (const Case& c : cases) {
        // Port_ExpandBlock is given no output size, so this must hold the longest result, 19
        // bytes.
        Bytes out(32, 0);
        const std::uint32_t n = Port_ExpandBlock(c.stream.data(), out.data());
        ASSERT_EQ(n, c.expected.size()) << c.name;
        EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), out.begin())) << c.name;
    }
}

TEST(BlockExpander, NeverReadsPastTheGivenSource) {
    // The header promises 50 bytes but the 23-byte stream holds three literals, so three come out.
    // A source of 10 bytes does not even cover the header and gives none.
    const Bytes stream = Stream(50, {0xFFFFFFFF}, {}, {'a', 'b', 'c'});
    Bytes out(50, 0);
    EXPECT_EQ(Port::ExpandBlock(stream.data(), out.data(), out.size(), stream.size()), 3u);
    EXPECT_EQ(Port::ExpandBlock(stream.data(), out.data(), out.size(), 10), 0u);
}

} // namespace
