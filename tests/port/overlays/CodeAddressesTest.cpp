/*
 * Checks how console code addresses and the addresses of loaded blobs turn into host pointers. A
 * blob gets a slot of one megabyte from 0x30000000 upward, and Port_StrpBlobLoad rewrites the
 * blob's own addresses to that slot. A code address is looked up by the overlay that its slot
 * holds, so Port_FragmentAssignSlot has to come before an overlay address can resolve; the
 * generated table is searched first, then the game's tables. Jump stubs in game memory are
 * followed for a limited number of steps.
 */
#include "SyntheticTables.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/Overlays.h"

#include "support/ConsoleCode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace KorvaneTest;

// Members are destroyed in reverse order: the fake game is uninstalled first, then the tables'
// destructor clears the overlay and blob slots. Those slots are global, so a test that kept its
// own would change the slot numbers expected by the next.
class CodeAddresses : public ::testing::Test {
  protected:
    SyntheticTables mTables;
    FakeGame mGame;
};

TEST_F(CodeAddresses, VblobRanges) {
    std::uint8_t a[64] = {}, b[64] = {};
    EXPECT_EQ(Port_VblobAlloc(a, 32, 0x80400000), 0x30000000u);
    EXPECT_EQ(Port_VblobAlloc(b, 32, 0x80500000), 0x30100000u);
    EXPECT_EQ(Port_VblobToHost(0x30100010), b + 16);
    EXPECT_EQ(Port_VblobToHost(0x30100020), nullptr) << "past its size";
    EXPECT_EQ(Port_VblobOffset(0x30100010), 0x80500010u);
    EXPECT_TRUE(Port_VblobContains(b + 31));
    EXPECT_FALSE(Port_VblobContains(b + 32));
    // The link address is converted by its megabyte, not by the blob's size: offset 0x123 is kept
    // although b has only 32 bytes.
    EXPECT_EQ(Port_VblobHostToLink(b, 0x80500123), 0x30100123u);

    // A new blob overlapping a live one displaces it.
    EXPECT_EQ(Port_VblobAlloc(b + 8, 16, 0x80600000), 0x30100000u);
    // The live blob now starts at b + 8, so b itself lies in front of it and belongs to no slot.
    EXPECT_EQ(Port_VblobHostToLink(b, 0), 0u);
    // Forgetting one byte is enough to drop the whole blob, here the last of a's 32 bytes. That
    // empties the slot at 0x30000000.
    Port_VblobForget(a + 31, 1);
    EXPECT_EQ(Port_VblobToHost(0x30000000), nullptr);
    EXPECT_EQ(Port_VblobAlloc(a, 0x100001, 0), 0u) << "more than a megabyte";
    Port_VblobFree(b + 8);
    EXPECT_EQ(Port_VblobToHost(0x30100000), nullptr);

    // Freeing a lower slot keeps the blobs above it found; freeing the last one leaves none.
    std::uint8_t c[64] = {}, d[64] = {};
    // Both slots are free at this point, so c takes the lower one and d the next.
    EXPECT_EQ(Port_VblobAlloc(c, 16, 0x80700000), 0x30000000u);
    EXPECT_EQ(Port_VblobAlloc(d, 16, 0x80800000), 0x30100000u);
    Port_VblobFree(c);
    EXPECT_TRUE(Port_VblobContains(d + 15));
    EXPECT_EQ(Port_VblobHostToLink(d, 0x80800004), 0x30100004u);
    Port_VblobFree(d);
    EXPECT_FALSE(Port_VblobContains(d));
    EXPECT_EQ(Port_VblobAlloc(d, 16, 0x80800000), 0x30000000u) << "the lowest free slot";
    EXPECT_TRUE(Port_VblobContains(d));
    Port_VblobFree(d);
}

TEST_F(CodeAddresses, ResolvesByTheSlotsOverlayAndFollowsStubs) {
    EXPECT_EQ(Port_CodeAddressToHost(0), 0u);
    // A value above 32 bits cannot be a console address and comes back unchanged.
    EXPECT_EQ(Port_CodeAddressToHost(0x123456789ull), 0x123456789ull) << "already a host function";
    EXPECT_EQ(Port_CodeAddressToHost(0x80001000), reinterpret_cast<std::uintptr_t>(&FunctionA));
    EXPECT_EQ(Port_CodeAddressToHost(0x81100100), 0u) << "slot 1 holds no overlay yet";
    // Slot 1 covers 0x81100000 to 0x811FFFFF. Giving it the overlay at ROM 0x1000 completes the
    // key (0x1000, 0x81100100), which the generated table maps to FunctionB.
    Port_FragmentAssignSlot(1, 0x1000);
    EXPECT_EQ(Port_CodeAddressToHost(0x81100100), reinterpret_cast<std::uintptr_t>(&FunctionB));

    // Stubs in game memory: 0x80200000 + 4k jumps to the next, the last to FunctionA.
    auto chain = [&](int jumps) {
        std::vector<std::uint8_t> stubs;
        for (int k = 0; k < jumps; ++k) {
            // With four jumps, k = 0 to 2 lead to 0x80200004, 0x80200008 and 0x8020000C, and k = 3
            // leads to 0x80001000.
            const std::uint32_t target = k + 1 < jumps ? 0x80200000u + 4 * (k + 1) : 0x80001000u;
            PutBe32(stubs, 4 * k, Insn::J(target));
        }
        mGame.memory[0x80200000] = stubs;
    };
    chain(4);
    EXPECT_EQ(Port_CodeAddressToHost(0x80200000), reinterpret_cast<std::uintptr_t>(&FunctionA));
    chain(5);
    EXPECT_EQ(Port_CodeAddressToHost(0x80200000), 0u) << "a fifth jump is not followed";
    std::vector<std::uint8_t> call;
    PutBe32(call, 0, Insn::Jal(0x80001000));
    mGame.memory[0x80200000] = call;
    EXPECT_EQ(Port_CodeAddressToHost(0x80200000), 0u) << "jump-and-link is not followed";
}

// The game's own tables are searched after the generated one, by the same (overlay, address) key.
TEST_F(CodeAddresses, TheGamesOwnTablesAreSearchedAfterTheGeneratedOne) {
    const CodeAddressEntry first[] = {{0x1000, 0x81100200, &FunctionA}, {0x2000, 0x81100100, &FunctionA}};
    // The first entry repeats a key of the generated table with the other function, so the pointer
    // returned shows which table answered.
    const CodeAddressEntry second[] = {{0x1000, 0x81100100, &FunctionA}, {0x1000, 0x81100300, &FunctionB}};
    const CodeAddressTable tables[] = {{first, 2}, {second, 2}};
    mGame.game.codeTables = tables;
    mGame.game.codeTableCount = 2;
    Port_FragmentAssignSlot(1, 0x1000);
    EXPECT_EQ(Port_CodeAddressToHost(0x81100100), reinterpret_cast<std::uintptr_t>(&FunctionB))
        << "the generated table's entry first";
    EXPECT_EQ(Port_CodeAddressToHost(0x81100200), reinterpret_cast<std::uintptr_t>(&FunctionA));
    EXPECT_EQ(Port_CodeAddressToHost(0x81100300), reinterpret_cast<std::uintptr_t>(&FunctionB))
        << "the second table";
    EXPECT_EQ(Port_CodeAddressToHost(0x81100204), 0u);
    // The same slot now stands for another overlay, so 0x81100100 matches the (0x2000, 0x81100100)
    // entry and 0x81100200 has no match left.
    Port_FragmentAssignSlot(1, 0x2000);
    EXPECT_EQ(Port_CodeAddressToHost(0x81100100), reinterpret_cast<std::uintptr_t>(&FunctionA))
        << "another overlay";
    EXPECT_EQ(Port_CodeAddressToHost(0x81100200), 0u);
    // The tables are locals of this test while mGame lives until the fixture is destroyed, so the
    // pointers are cleared before the arrays go.
    mGame.game.codeTables = nullptr;
    mGame.game.codeTableCount = 0;
}

TEST_F(CodeAddresses, BlobsRelocateIntoTheirSlot) {
    OverlayImage overlay;
    overlay.words = {{0x40, 0x80400120}, {0x44, 0x80500120}, {0x48, 0x80400004}};
    // The entry for 0x3FE names a word that would end at 0x402, past the image's 0x400 bytes.
    overlay.relocations = {AddressRelocation(0x40), AddressRelocation(0x44), AddressRelocation(0x3FE),
                           0x05000048 /* another type */};
    overlay.words.push_back({0x300, 0xFFFFFFFF}); // zero-initialised part
    std::vector<std::uint8_t> blob = overlay.Build();

    Port_StrpBlobPrepare(blob.data());
    const std::vector<std::uint8_t> prepared = blob;
    Port_StrpBlobPrepare(blob.data());
    EXPECT_EQ(blob, prepared) << "preparing twice changes nothing";

    const std::uint32_t link = Port_StrpBlobLoad(blob.data());
    ASSERT_EQ(link, 0x30000000u);
    auto word = [&](std::size_t at) {
        // The first byte is widened before the shift because a plain byte promotes to int, where
        // 0x80 << 24 would reach the sign bit.
        return static_cast<std::uint32_t>(blob[at]) << 24 | blob[at + 1] << 16 | blob[at + 2] << 8 |
               blob[at + 3];
    };
    EXPECT_EQ(word(0x40), 0x30000120u);
    EXPECT_EQ(word(0x44), 0x80500120u) << "another megabyte stays";
    EXPECT_EQ(word(0x48), 0x80400004u) << "not a type-2 entry";
    EXPECT_EQ(word(0x300), 0u) << "zero-initialised from the table on";
    EXPECT_EQ(word(0x200), 0u) << "the table itself too";
    EXPECT_EQ(Port_VblobOffset(0x30000040), 0x80400040u);
}

TEST_F(CodeAddresses, ATableThatDoesNotFitIsNotApplied) {
    OverlayImage overlay;
    overlay.words = {{0x40, 0x80400120}};
    overlay.relocationOffset = 0x3F8;
    overlay.relocations = {AddressRelocation(0x40),
                           AddressRelocation(0x40)}; // 4 + 8 bytes from 0x3F8 pass 0x400
    std::vector<std::uint8_t> blob = overlay.Build();
    // Build may have made room for the whole table; the buffer is held to 0x400 bytes so that the
    // table really runs past its end, at 0x404.
    blob.resize(0x400);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Port_StrpBlobLoad(blob.data()), 0x30000000u);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("does not fit"), std::string::npos);
    // The word still begins with the 0x80 of 0x80400120; an applied relocation would have made it
    // 0x30.
    EXPECT_EQ(blob[0x40], 0x80);
}

} // namespace
