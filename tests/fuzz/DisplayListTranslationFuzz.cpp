// Display-list translation and its pointer checks: fuzzed console data in game segments 6, 7 and
// 8 translated into host lists, vertices, matrices and descriptors. Whatever translation hands back
// is either the value it was given (an address it could not resolve) or memory that must be whole:
// the target reads every byte of it.
//
// Input: twelve bytes of request (list offset, vertex offset and count, element index), then the
// bytes of segment 6; segment 7 repeats its first KiB and segment 8 is 64 bytes of it reversed.
// Inputs go up to 64 KiB, so that lists of thousands of commands are tried.
#include "FuzzSeeds.h"

#include "port/runtime/DisplayListTranslation.h"
#include "port/runtime/GameInterface.h"
#include "port/runtime/TranslationArena.h"
#include "support/ConsoleCode.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// The input cap (scripts/fuzz and CTest give libFuzzer this -max_len): room for long lists.
constexpr std::size_t kMaxInput = 65536;

volatile std::uint8_t sSink;

void Touch(const void* memory, std::size_t bytes) {
    const auto* p = static_cast<const volatile std::uint8_t*>(memory);
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        sum = static_cast<std::uint8_t>(sum + p[i]);
    }
    sSink = sum;
}

bool Resolved(const void* result, std::uint64_t given) {
    return result != nullptr && reinterpret_cast<std::uintptr_t>(result) != given &&
           reinterpret_cast<std::uintptr_t>(result) != (given & 0xFFFFFFFFu);
}

// Walks a translated list: its commands, and the lists it calls, to their end. Translated lists
// share their tails (a list ends in a branch to one already translated), so each is walked once.
void Walk(const DisplayCommand* list, int depth, std::unordered_set<const DisplayCommand*>& visited) {
    if (!visited.insert(list).second) {
        return;
    }
    for (int i = 0; i < 1 << 16; ++i) {
        const DisplayCommand& cmd = list[i];
        const std::uint32_t op = static_cast<std::uint32_t>(cmd.w0 >> 24);
        if (op == 0xDF) {
            return;
        }
        if (op == 0xDE) {
            if (depth < 64 && cmd.w1 > 0xFFFFFFFFu) {
                Walk(reinterpret_cast<const DisplayCommand*>(cmd.w1), depth + 1, visited);
            }
            // A branch ends the list, whether it went anywhere or not.
            if ((cmd.w0 & 0x10000) != 0) {
                return;
            }
        }
    }
}

std::string Request(std::uint32_t list, std::uint32_t vertices, std::uint16_t count, std::uint16_t index) {
    std::vector<std::uint8_t> bytes(12);
    KorvaneTest::PutBe32(bytes, 0, list);
    KorvaneTest::PutBe32(bytes, 4, vertices);
    bytes[8] = static_cast<std::uint8_t>(count >> 8), bytes[9] = static_cast<std::uint8_t>(count);
    bytes[10] = static_cast<std::uint8_t>(index >> 8), bytes[11] = static_cast<std::uint8_t>(index);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    std::vector<std::uint8_t> seg(0x800, 0);
    const auto cmd = [&](std::size_t index, std::uint32_t w0, std::uint32_t w1) {
        KorvaneTest::PutBe32(seg, 8 * index, w0);
        KorvaneTest::PutBe32(seg, 8 * index + 4, w1);
    };
    cmd(0, 0x01002004, 0x06000100); // vertices
    cmd(1, 0xDA380003, 0x06000200); // matrix
    cmd(2, 0xDE000000, 0x07000000); // call into segment 7 (a copy of segment 6's start)
    cmd(3, 0xFD100000, 0x06000300); // texture image
    cmd(4, 0xDB060018, 0x08000000); // segment 6 := segment 8
    cmd(5, 0xDE010000, 0x06000040); // branch
    cmd(8, 0xDC08000A, 0x06000280); // light
    cmd(9, 0xDF000000, 0);
    for (std::size_t i = 0; i < 0x40; ++i) {
        seg[0x100 + i] = static_cast<std::uint8_t>(i);
        seg[0x200 + i] = static_cast<std::uint8_t>(0x40 - i);
    }
    const std::string bytes(seg.begin(), seg.end());
    seeds.Add("list-with-data", Request(0x06000000, 0x06000100, 4, 1) + bytes);
    seeds.Add("sign-extended", Request(0xFFFFFFFF, 0x060007F0, 8, 200) + bytes);
    seeds.Add("unbound-segments", Request(0x09000000, 0x0F000000, 64, 0) + bytes);
    seeds.Add("self-call", Request(0x06000010, 0x80000000, 1, 3) + std::string("\0\0\0\0\0\0\0\0\xDE\0\0\0\x06\0\0\x10", 16));

    // As long as an input may be: every command calls the next, the last ends the list.
    std::vector<std::uint8_t> chain(kMaxInput - 12, 0);
    for (std::size_t i = 0; 8 * (i + 2) <= chain.size(); ++i) {
        KorvaneTest::PutBe32(chain, 8 * i, 0xDE000000);
        KorvaneTest::PutBe32(chain, 8 * i + 4, 0x06000000 + static_cast<std::uint32_t>(8 * (i + 1)));
    }
    KorvaneTest::PutBe32(chain, chain.size() / 8 * 8 - 8, 0xDF000000);
    seeds.Add("long-chain", Request(0x06000000, 0x06000008, 1, 0) + std::string(chain.begin(), chain.end()));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KorvaneFuzz::Input input(data, size);
    const std::uint32_t listAddress = input.Word();
    const std::uint32_t vertexAddress = input.Word();
    const std::uint32_t count = static_cast<std::uint32_t>(input.Byte() << 8 | input.Byte()) % 1024;
    const std::uint32_t index = static_cast<std::uint32_t>(input.Byte() << 8 | input.Byte());
    // Exact sizes, so that a read past a segment is seen.
    const std::string_view rest = input.Rest();
    std::vector<std::uint8_t> seg6(rest.begin(), rest.end());
    std::vector<std::uint8_t> seg7(seg6.begin(), seg6.begin() + std::min<std::size_t>(seg6.size(), 1024));
    std::vector<std::uint8_t> seg8(seg6.rbegin(), seg6.rbegin() + std::min<std::size_t>(seg6.size(), 64));

    SegmentEntry segments[16] = {};
    segments[6] = {seg6.empty() ? nullptr : seg6.data(), seg6.size()};
    segments[7] = {seg7.empty() ? nullptr : seg7.data(), seg7.size()};
    segments[8] = {seg8.empty() ? nullptr : seg8.data(), seg8.size()};
    GameInterface game{};
    game.segments = segments;
    Port_InstallGameInterface(&game);
    Port::ResetTranslationForTests();

    std::unordered_set<const DisplayCommand*> visited;
    if (DisplayCommand* list = Port_ResolveDisplayList(listAddress); Resolved(list, listAddress)) {
        Walk(list, 0, visited);
    }
    const std::uint64_t extended = 0xFFFFFFFF00000000ull | listAddress;
    if (DisplayCommand* list = Port_ResolveDisplayList(extended); Resolved(list, extended)) {
        Walk(list, 0, visited);
    }
    if (void* v = Port_ResolveVertices(vertexAddress, count); Resolved(v, vertexAddress)) {
        Touch(v, std::size_t{count} * 16);
    }
    if (void* m = Port_ResolveMatrix(vertexAddress); Resolved(m, vertexAddress)) {
        Touch(m, 64);
    }
    if (void* d = Port_ResolveDescriptorElement(vertexAddress, index % 64, 16); Resolved(d, vertexAddress)) {
        Touch(d, 16);
    }
    if (void* d = Port_ConvertRawDescriptor(vertexAddress); Resolved(d, vertexAddress)) {
        Touch(d, 16);
    }
    if (void* t = Port_ResolveTripleElement(listAddress, index % 64); Resolved(t, listAddress)) {
        Touch(t, 24);
    }
    {
        std::lock_guard lock(Port::TranslationMutex());
        bool ok = false;
        Port_ResolveGameAddress(vertexAddress, &ok);
    }

    Port_InstallGameInterface(nullptr);
    Port::ResetArenaForTests();
    Port::ResetTranslationForTests();
    return 0;
}
