#include "port/runtime/DisplayListTranslation.h"
#include "port/runtime/GameInterface.h"
#include "port/runtime/TranslationArena.h"

#include "support/ConsoleCode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using KorvaneTest::PutBe32;

// Raw data bound to game segments 6 and 7, as the game's segment table holds it.
struct TranslationFixture : ::testing::Test {
    std::vector<std::uint8_t> seg6 = std::vector<std::uint8_t>(0x400, 0);
    std::vector<std::uint8_t> seg7 = std::vector<std::uint8_t>(0x100, 0);
    SegmentEntry segments[16] = {};
    GameInterface game{};

    void SetUp() override {
        segments[6] = {seg6.data(), seg6.size()};
        segments[7] = {seg7.data(), seg7.size()};
        game.segments = segments;
        Port_InstallGameInterface(&game);
        Port::ResetTranslationForTests();
    }
    void TearDown() override {
        Port_InstallGameInterface(nullptr);
        Port::ResetArenaForTests();
        Port::ResetTranslationForTests();
    }
    void Cmd(std::vector<std::uint8_t>& seg, std::size_t index, std::uint32_t w0, std::uint32_t w1) {
        PutBe32(seg, 8 * index, w0);
        PutBe32(seg, 8 * index + 4, w1);
    }
    static std::uint64_t Ptr(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
};

TEST_F(TranslationFixture, RawListsTranslateWithTheirData) {
    // Segment 6: a list at 0, vertices at 0x100, a matrix at 0x200; segment 7: a called list.
    Cmd(seg6, 0, 0x01002004, 0x06000100); // G_VTX of 2 vertices
    Cmd(seg6, 1, 0xDA380003, 0x06000200); // G_MTX
    Cmd(seg6, 2, 0xDE000000, 0x07000000); // G_DL call
    Cmd(seg6, 3, 0xFD100000, 0x06000300); // G_SETTIMG
    Cmd(seg6, 4, 0xE7000000, 0x12345678); // plain command
    Cmd(seg6, 5, 0xDF000000, 0);
    for (int i = 0; i < 6; ++i) {
        seg6[0x100 + 2 * i] = 0x01, seg6[0x101 + 2 * i] = static_cast<std::uint8_t>(i);
    }
    seg6[0x10C] = 0xAA; // colour bytes are copied as they are
    PutBe32(seg6, 0x200, 0x00010002);
    Cmd(seg7, 0, 0xDF000000, 0);

    DisplayCommand* list = Port_ResolveDisplayList(0x06000000);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list[0].w0, 0x01002004u);
    const auto* v = reinterpret_cast<const std::uint8_t*>(list[0].w1);
    std::uint16_t x;
    std::memcpy(&x, v, 2);
    EXPECT_EQ(x, 0x0100);
    EXPECT_EQ(v[12], 0xAA);
    std::uint32_t word;
    std::memcpy(&word, reinterpret_cast<const void*>(list[1].w1), 4);
    EXPECT_EQ(word, 0x00010002u);
    const auto* called = reinterpret_cast<const DisplayCommand*>(list[2].w1);
    EXPECT_EQ(called[0].w0, 0xDF000000u);
    EXPECT_EQ(list[3].w1, Ptr(seg6.data() + 0x300));
    EXPECT_EQ(list[4].w1, 0x12345678u);
    EXPECT_EQ(Port_ResolveDisplayList(0xFFFFFFFF06000000ull), list) << "sign-extended address, and cached";

    Port_InvalidateDisplayListCache();
    EXPECT_NE(Port_ResolveDisplayList(0x06000000), nullptr);
}

TEST_F(TranslationFixture, ListsEndAtTheirRegionAndBranchesToZeroEnd) {
    for (std::size_t i = 0; i < seg7.size() / 8; ++i) {
        Cmd(seg7, i, 0xE7000000, 0);
    }
    DisplayCommand* list = Port_ResolveDisplayList(0x07000000);
    EXPECT_EQ(list[seg7.size() / 8].w0, 0xDF000000u) << "the walk stops at the segment's end and adds an end";

    Cmd(seg6, 0, 0xDE010000, 0); // branch to 0
    list = Port_ResolveDisplayList(0x06000000);
    EXPECT_EQ(list[0].w0, 0xDF000000u);
    EXPECT_EQ(list[0].w1, 0u);
}

TEST_F(TranslationFixture, SegmentOverridesFromTheList) {
    std::vector<std::uint8_t> other(0x40, 0);
    segments[8] = {other.data(), other.size()};
    Cmd(seg6, 0, 0xDB060040, 0x08000000); // offset 0x40: segment 16, ignored
    Cmd(seg6, 1, 0xFD100000, 0x06000010);
    Cmd(seg6, 2, 0xDB060018, 0x08000000); // segment 6 := segment 8's memory
    Cmd(seg6, 3, 0xFD100000, 0x06000010);
    Cmd(seg6, 4, 0xDF000000, 0);
    DisplayCommand* list = Port_ResolveDisplayList(0x06000000);
    EXPECT_EQ(list[1].w1, Ptr(seg6.data() + 0x10));
    EXPECT_EQ(list[2].w1, Ptr(other.data()));
    EXPECT_EQ(list[3].w1, Ptr(other.data() + 0x10));
}

TEST_F(TranslationFixture, AListCallingItselfEndsTheCall) {
    Cmd(seg6, 0, 0xDE000000, 0x06000000);
    Cmd(seg6, 1, 0xDF000000, 0);
    testing::internal::CaptureStderr();
    DisplayCommand* list = Port_ResolveDisplayList(0x06000000);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("calls itself"), std::string::npos);
    EXPECT_EQ(list[0].w0, 0u);
    EXPECT_EQ(list[1].w0, 0xDF000000u);
}

// Lists of `length` commands in segment 9 where command i (from `first` on) calls command i + step,
// the rest doing nothing: every called list is the tail of another one.
struct CallPattern {
    const char* name;
    std::size_t first;
    int step;
};

// A chain of calls, each command calling the next, and calls back into the list's own past: the
// tails are shared, not copied for each caller, so the cost grows with the length, not its square.
TEST_F(TranslationFixture, ListsCallingIntoEachOthersTailsCostInProportionToTheirLength) {
    const CallPattern patterns[] = {{"each calls the next", 0, 1}, {"each calls the one before", 1, -1}};
    for (const CallPattern& pattern : patterns) {
        for (const std::size_t length : {std::size_t{4096}, std::size_t{65536}}) {
            std::vector<std::uint8_t> chain(8 * length, 0);
            for (std::size_t i = 0; i + 1 < length; ++i) {
                const std::size_t target = i + static_cast<std::size_t>(pattern.step);
                Cmd(chain, i, i < pattern.first ? 0xE7000000 : 0xDE000000,
                    i < pattern.first ? 0 : 0x09000000 + static_cast<std::uint32_t>(8 * target));
            }
            Cmd(chain, length - 1, 0xDF000000, 0);
            segments[9] = {chain.data(), chain.size()};
            Port::ResetArenaForTests();
            Port::ResetTranslationForTests();

            testing::internal::CaptureStderr(); // calls nested past the translation's depth end there
            DisplayCommand* list =
                Port_ResolveDisplayList(0x09000000 + static_cast<std::uint32_t>(8 * pattern.first));
            testing::internal::GetCapturedStderr();
            ASSERT_NE(list, nullptr);
            ASSERT_LE(Port::GetArenaStatistics().currentBytes, 2 * 16 * length + 65536)
                << pattern.name << ", " << length << " commands";
            segments[9] = {};
        }
    }
}

// The chain's first list calls the second and then branches to it, the rest of it being the
// second; followed call by call, the chain still reaches its end.
TEST_F(TranslationFixture, AChainOfCallsSharesItsTails) {
    const std::size_t length = 300;
    std::vector<std::uint8_t> chain(8 * length, 0);
    for (std::size_t i = 0; i + 1 < length; ++i) {
        Cmd(chain, i, 0xDE000000, 0x09000000 + static_cast<std::uint32_t>(8 * (i + 1)));
    }
    Cmd(chain, length - 1, 0xDF000000, 0);
    segments[9] = {chain.data(), chain.size()};
    testing::internal::CaptureStderr();
    DisplayCommand* list = Port_ResolveDisplayList(0x09000000);
    testing::internal::GetCapturedStderr();
    ASSERT_NE(list, nullptr);
    const DisplayCommand* second = Port_TranslateRawDisplayList(chain.data() + 8);
    EXPECT_EQ(list[0].w0, 0xDE000000u);
    EXPECT_EQ(list[0].w1, Ptr(second));
    EXPECT_EQ(list[1].w0, 0xDE010000u);
    EXPECT_EQ(list[1].w1, Ptr(second));
    // A list starting inside one translated already is the rest of that translation.
    const DisplayCommand* deepest = list;
    std::size_t calls = 0;
    while (calls < length && deepest[0].w0 == 0xDE000000u && deepest[0].w1 > 0xFFFFFFFFu) {
        deepest = reinterpret_cast<const DisplayCommand*>(deepest[0].w1);
        ++calls;
    }
    EXPECT_EQ(Port_TranslateRawDisplayList(chain.data() + 8 * (calls + 5)), deepest + 5);
    std::size_t n = 0;
    while (n < length && deepest[n].w0 != 0xDF000000u) {
        ++n;
    }
    EXPECT_EQ(calls + n + 1, length);
    segments[9] = {};
}

TEST_F(TranslationFixture, VerticesPastTheirRegionAreZero) {
    for (std::size_t i = 0; i < seg7.size(); ++i) {
        seg7[i] = 0x11;
    }
    auto* v = static_cast<const std::uint8_t*>(Port_ResolveVertices(0x070000F0, 2));
    EXPECT_EQ(v[0], 0x11);
    EXPECT_EQ(v[16], 0) << "the second vertex lies past segment 7";
    int host[4] = {};
    EXPECT_EQ(Port_ResolveVertices(Ptr(host), 1), host) << "host vertices stay";
    EXPECT_EQ(Port_ResolveMatrix(Ptr(host)), host);
    EXPECT_EQ(Port_ResolveDisplayList(0), nullptr);
    EXPECT_EQ(Port_ResolveDisplayList(0x09000000), reinterpret_cast<DisplayCommand*>(0x09000000)) << "unbound segment";
}

// An offset at or past the end of a segment's data names nothing: the command keeps its console
// address, which the interpreter's resolver refuses too, instead of a host pointer past the data.
TEST_F(TranslationFixture, AddressesPastTheirSegmentDoNotResolve) {
    Cmd(seg6, 0, 0xDE000000, 0x07000100); // call exactly at segment 7's end
    Cmd(seg6, 1, 0x01001002, 0x070000F8); // one vertex that starts inside: kept, its tail zero
    Cmd(seg6, 2, 0xDA380003, 0x07FFFFF0); // a matrix far past the end
    Cmd(seg6, 3, 0xDB060018, 0x07000080); // segment 6 := the middle of segment 7
    Cmd(seg6, 4, 0xDE010000, 0x06000080); // branch past what that leaves of segment 7
    DisplayCommand* list = Port_ResolveDisplayList(0x06000000);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list[0].w1, 0x07000100u);
    EXPECT_GT(list[1].w1, 0xFFFFFFFFu);
    EXPECT_EQ(list[2].w1, 0x07FFFFF0u);
    EXPECT_EQ(list[4].w1, 0x06000080u);
    for (const std::uint32_t address : {0x07000100u, 0x07FFFFF0u, 0x06000400u}) {
        bool ok = true;
        EXPECT_EQ(Port_ResolveGameAddress(address, &ok), nullptr) << std::hex << address;
        EXPECT_FALSE(ok);
    }
    bool ok = false;
    EXPECT_EQ(Port_ResolveGameAddress(0x070000FF, &ok), seg7.data() + 0xFF);
    EXPECT_TRUE(ok);
}

TEST_F(TranslationFixture, DescriptorsAndTriples) {
    const std::uint8_t descriptor[12] = {1, 2, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x80, 0x10, 0x20, 0x30};
    std::memcpy(seg6.data() + 12, descriptor, 12);
    auto* d = static_cast<const std::uint8_t*>(Port_ResolveDescriptorElement(0x06000000, 1, 16));
    std::uint16_t half;
    std::memcpy(&half, d + 2, 2);
    EXPECT_EQ(d[0], 1);
    EXPECT_EQ(half, 0x1234);
    std::uint64_t address;
    std::memcpy(&address, d + 8, 8);
    EXPECT_EQ(address, 0x80102030u);
    EXPECT_EQ(Port_ConvertRawDescriptor(Ptr(seg6.data() + 12)), d) << "cached";

    PutBe32(seg6, 0x40 + 12, 7);
    PutBe32(seg6, 0x40 + 16, 8);
    PutBe32(seg6, 0x40 + 20, 0xFFFFFFFF);
    auto* t = static_cast<const std::uint8_t*>(Port_ResolveTripleElement(0x06000040, 1));
    std::uint32_t first;
    std::uint64_t third;
    std::memcpy(&first, t, 4);
    std::memcpy(&third, t + 16, 8);
    EXPECT_EQ(first, 7u);
    EXPECT_EQ(third, 0xFFFFFFFFu);
}

} // namespace
