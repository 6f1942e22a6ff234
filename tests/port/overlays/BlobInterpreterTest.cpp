/*
 * Runs short hand-assembled MIPS sequences through Port_RunBlobCode and checks the value they
 * leave in register 2, the return register. The sequences go into an OverlayImage, which Prepared
 * builds and passes through Port_StrpBlobPrepare before the run; the jump word at the blob's start
 * leads to the code at 0x80400020. Code that the interpreter refuses yields 0 and a line on
 * stderr, which RunCode hands back to its caller.
 */
#include "SyntheticTables.h"

#include "port/runtime/BlobInterpreter.h"
#include "port/runtime/CodeAddresses.h"

#include "support/ConsoleCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace KorvaneTest;

std::vector<std::uint8_t> Prepared(const OverlayImage& overlay) {
    std::vector<std::uint8_t> blob = overlay.Build();
    Port_StrpBlobPrepare(blob.data());
    return blob;
}

// GoogleTest allows one stderr capture at a time, so a caller takes the text through err and must
// not capture around this call. The argument a0 arrives in register 4: with a0 = 10, Addiu(2, 4,
// 5) returns 15.
std::uint32_t RunCode(const std::vector<std::uint32_t>& code, std::string* err = nullptr, std::uint32_t a0 = 0) {
    OverlayImage overlay;
    overlay.code = code;
    const auto blob = Prepared(overlay);
    testing::internal::CaptureStderr();
    const std::uint32_t result = Port_RunBlobCode(blob.data(), a0, 0);
    const std::string out = testing::internal::GetCapturedStderr();
    if (err) {
        *err = out;
    }
    return result;
}

TEST(BlobInterpreter, GettersReturnTheirValue) {
    using namespace Insn;
    EXPECT_EQ(RunCode({Lui(2, 0x8012), Jr(31), Ori(2, 2, 0x3456)}), 0x80123456u) << "or immediate in the delay slot";
    EXPECT_EQ(RunCode({Addiu(2, 4, 5), Jr(31), Nop()}, nullptr, 10), 15u);
    // A branch over a load, then a load from the blob itself.
    EXPECT_EQ(RunCode({Beq(0, 0, 2), Nop(), Lui(2, 1), Lui(3, 0x8040), Lw(2, 0, 3), Jr(31), Nop()}),
              KorvaneTest::Insn::J(0x80400020)) << "the jump word at the blob's start";
    EXPECT_EQ(RunCode({Lui(3, 0x8040), Lbu(2, 1, 3), Jr(31), Nop()}), 0x10u) << "byte 1 of the jump 0x08100008";
    // The blob is big-endian, so offset 2 is the low half of 0x08100008.
    EXPECT_EQ(RunCode({Lui(3, 0x8040), Lh(2, 2, 3), Jr(31), Nop()}), 0x0008u);
    EXPECT_EQ(RunCode({Sw(4, 8, 29), Jr(31), Addiu(2, 0, 7)}), 7u) << "add immediate unsigned in the delay slot";
    EXPECT_EQ(RunCode({Jr(31), I(8, 0, 2, 7)}), 0u) << "add immediate (trapping form) is not allowed in a delay slot";
    EXPECT_EQ(RunCode({Sw(4, 8, 29), Addiu(2, 0, 7), Jr(31), Sw(4, 12, 29)}), 7u) << "stores to the stack are skipped";
}

TEST(BlobInterpreter, AddressesInsideTheBlobBecomeItsLinkAddress) {
    using namespace Insn;
    OverlayImage overlay;
    overlay.code = {Lui(2, 0x8040), Jr(31), Ori(2, 2, 0x0100)};
    auto blob = Prepared(overlay);
    EXPECT_EQ(Port_RunBlobCode(blob.data(), 0, 0), 0x80400100u) << "no slot: the console value";
    // With the slot in place the same code's result moves by its offset in the blob: 0x80400100 -
    // 0x80400000 + 0x30000000 = 0x30000100.
    ASSERT_EQ(Port_VblobAlloc(blob.data(), 0x400, 0x80400000), 0x30000000u);
    EXPECT_EQ(Port_RunBlobCode(blob.data(), 0, 0), 0x30000100u);
    Port::ResetVblobsForTests();
}

TEST(BlobInterpreter, RefusalsPrintOneLine) {
    using namespace Insn;
    struct Case {
        const char* name;
        std::vector<std::uint32_t> code;
        std::string expected;
    };
    // The arg 3 is the a0 passed by the loop below. In the call row, the jump target gives
    // 0x0c000000 | (0x80400100 >> 2 & 0x03ffffff) = 0x0c100040.
    const Case cases[] = {
        {"a call", {Jal(0x80400100), Nop()}, "at 0x80400020 (insn 0x0c100040, arg 3)"},
        {"a store elsewhere", {Sw(2, 0, 4)}, "at 0x80400020 (insn 0xac820000, arg 3)"},
        {"a load outside", {Lw(2, 0, 0), Jr(31), Nop()}, "at 0x80400020 (insn 0x8c020000, arg 3)"},
        {"an endless loop", {J(0x80400020), Nop()}, "cannot run fragment code at 0x80400020 (insn 0x00000000, arg 3)"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(RunCode(c.code, &err, 3), 0u) << c.name;
        // Each row is cut to its part from "at " onward, so the loop row, written with the full
        // text, is matched in the same form as the others.
        EXPECT_NE(err.find("[blob-entry] cannot run fragment code " + c.expected.substr(c.expected.find("at "))),
                  std::string::npos)
            << c.name << ": " << err;
    }
    EXPECT_EQ(Port_RunBlobCode(nullptr, 0, 0), 0u);
}

} // namespace
