#include "port/runtime/ConsoleLibrary.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Comparing bit patterns makes a difference of one float step fail and tells +0 from -0, which
// compare equal as floats.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

TEST(ConsoleLibrary, SineAndCosineMatchTheLibraryBitForBit) {
    struct Case {
        const char* name;
        float (*function)(float);
        float input;
        std::uint32_t expected;
    };
    // The expected values are the port's own results, not the host's: beyond the supported range
    // both functions give +0, even the cosine, and infinity is treated the same way for the sine.
    const Case cases[] = {
        {"sin 1", port_sinf, 1.0f, 0x3F576AA4},
        {"cos 1 (one step above the correctly rounded value)", port_cosf, 1.0f, 0x3F0A5141},
        {"sin 100", port_sinf, 100.0f, 0xBF01A12E},
        {"cos 0", port_cosf, 0.0f, Bits(1.0f)},
        {"sin of a huge value", port_sinf, 3.0e8f, Bits(0.0f)},
        {"cos of a huge value", port_cosf, 3.0e8f, Bits(0.0f)},
        {"sin of a tiny value is the value", port_sinf, 1.0e-5f, Bits(1.0e-5f)},
        {"sin of infinity", port_sinf, std::numeric_limits<float>::infinity(), Bits(0.0f)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bits(c.function(c.input)), c.expected) << c.name;
    }
    // NaN is checked apart from the table because many bit patterns are NaN, so no single expected
    // value would do.
    EXPECT_TRUE(std::isnan(port_sinf(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(port_cosf(std::numeric_limits<float>::quiet_NaN())));
}

TEST(ConsoleLibrary, PolynomialPathStaysWithinAStepOfTheTrueValue) {
    for (float x : {0.5f, -0.5f, 1.2f, 2.0f, -3.0f, 10.0f, -1000.0f}) {
        // The reference is computed in double so that its own error does not count. The tolerance
        // grows with the argument: about 2e-7 at 0.5, but 2e-7 x 11 = 2.2e-6 at -1000.
        EXPECT_NEAR(port_sinf(x), std::sin(static_cast<double>(x)), 2e-7 * (1 + std::fabs(x) / 100)) << x;
        EXPECT_NEAR(port_cosf(x), std::cos(static_cast<double>(x)), 2e-7 * (1 + std::fabs(x) / 100)) << x;
    }
}

// Appending gathers the text in order even if it arrives in pieces. Handing the destination back
// keeps a caller that passes the result on to its next call writing to the same string.
void* CollectingSink(void* destination, const char* text, std::uint64_t length) {
    static_cast<std::string*>(destination)->append(text, length);
    return destination;
}

// port_Printf takes a va_list, so a variadic wrapper is needed to build one. The result is held in
// n because va_end has to run before the return.
std::int32_t CallPrintf(std::string* out, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::int32_t n = port_Printf(CollectingSink, out, format, arguments);
    va_end(arguments);
    return n;
}

TEST(ConsoleLibrary, PrintfHandsTheSinkAtMost1023Characters) {
    std::string out;
    const std::string longText(2000, 'x');
    // The return value counts the characters handed to the sink, not the length the full text
    // would have had: 2000 are offered, and both the count and the text stop at 1023.
    EXPECT_EQ(CallPrintf(&out, "%s", longText.c_str()), 1023);
    EXPECT_EQ(out, std::string(1023, 'x'));

    // The sink appends, so the first text has to go before the second can be compared.
    out.clear();
    EXPECT_EQ(CallPrintf(&out, "%d-%s", 42, "ok"), 5);
    EXPECT_EQ(out, "42-ok");
}

TEST(ConsoleLibrary, MemoryHelpers) {
    std::uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Bytes 0 to 3 go to 2 to 5, so bytes 2 and 3 are both source and target. A plain forward copy
    // would overwrite them before reading them and leave 1 2 1 2 1 2 7 8.
    port_bcopy(bytes, bytes + 2, 4); // overlapping move, source first
    const std::uint8_t moved[8] = {1, 2, 1, 2, 3, 4, 7, 8};
    EXPECT_EQ(port_bcmp(bytes, moved, 8), 0);
    bytes[7] = 9;
    EXPECT_EQ(port_bcmp(bytes, moved, 8), 1);
    // A length of zero compares equal although the last bytes now differ.
    EXPECT_EQ(port_bcmp(bytes, moved, 0), 0);
    port_bzero(bytes, 3);
    EXPECT_EQ(bytes[0] + bytes[1] + bytes[2], 0);
    EXPECT_EQ(bytes[3], 2);
    // A negative length copies nothing. moved[0] is 1, so a copy would show in bytes[0], which the
    // clearing above left at 0.
    port_bcopy(moved, bytes, -1);
    EXPECT_EQ(bytes[0], 0);
}

TEST(ConsoleLibrary, RegistersShareOneShadowWhateverTheSegment) {
    // The two addresses differ only in their segment bits, and both must lead to the same host
    // word.
    EXPECT_EQ(Port_IoRegisterPtr(0xA4040010), Port_IoRegisterPtr(0x04040010));
    auto* reg = static_cast<std::uint32_t*>(Port_IoRegisterPtr(0x04400000));
    *reg = 0x1234;
    EXPECT_EQ(*static_cast<std::uint32_t*>(Port_IoRegisterPtr(0xA4400000)), 0x1234u);
    // An address inside a word leads to the start of that word: 0x13 rounds down to 0x10.
    EXPECT_EQ(Port_IoRegisterPtr(0x04040013), Port_IoRegisterPtr(0x04040010));
}

TEST(ConsoleLibrary, FixedAnswers) {
    EXPECT_EQ(port_osSetIntMask(0), 1u);
    EXPECT_EQ(port_MemorySize(), 0x800000u);
    EXPECT_EQ(port_SpStatusRead(), 0u);
    // The third element is a guard: clearing more than two 64-bit values would change the 7.
    std::uint64_t pair[3] = {~0ull, ~0ull, 7};
    EXPECT_EQ(Port_ZeroPair(pair), 0);
    EXPECT_EQ(pair[0], 0u);
    EXPECT_EQ(pair[1], 0u);
    EXPECT_EQ(pair[2], 7u);
}

// Each call returns the word set before it, so the calls depend on their order, and the first
// expects a thread whose word is still 0. The low two bits pick the rounding: 0x103 ends in binary
// 11 and rounds downward, yet comes back whole from the next call. The final 0 restores rounding
// to nearest for whatever runs later on this thread.
TEST(ConsoleLibrary, FpuControlWordIsPerThreadAndSetsRounding) {
    EXPECT_EQ(Port_SetFpuControl(1), 0u);
    EXPECT_EQ(std::fegetround(), FE_TOWARDZERO);
    EXPECT_EQ(Port_SetFpuControl(0x103), 1u);
    EXPECT_EQ(std::fegetround(), FE_DOWNWARD);
    EXPECT_EQ(Port_SetFpuControl(0), 0x103u);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

TEST(ConsoleLibrary, AudioSwitchIsReadOnce) {
    struct Case {
        const char* value;
        int expected;
    };
    // In these cases a leading 0 is what switches audio off, so "0ff" gives 0 while "no" leaves it
    // on. A null value stands for the variable being unset.
    const Case cases[] = {{nullptr, 1}, {"0", 0}, {"0ff", 0}, {"1", 1}, {"", 1}, {"no", 1}};
    for (const Case& c : cases) {
        // The answer is kept after the first read, so without this reset each case would see the
        // result of the one before.
        Port::ResetConsoleLibraryForTests();
        KorvaneTest::ScopedEnv env("PORT_AUDIO", c.value ? std::optional<std::string>(c.value) : std::nullopt);
        EXPECT_EQ(Port_AudioEnabled(), c.expected) << (c.value ? c.value : "(unset)");
    }
    Port::ResetConsoleLibraryForTests();
    {
        // The override lives only in this inner block, so the check after it has to be answered
        // from the kept value.
        KorvaneTest::ScopedEnv off("PORT_AUDIO", "0");
        EXPECT_EQ(Port_AudioEnabled(), 0);
    }
    EXPECT_EQ(Port_AudioEnabled(), 0) << "the first answer is kept";
    Port::ResetConsoleLibraryForTests();
}

} // namespace

#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"

namespace {

// The first check needs a process in which no console variables are installed yet, which is why
// the last line takes them out again.
TEST(ConsoleLibrary, DebugMenuFollowsEitherSetting) {
    EXPECT_EQ(Port_DebugMenuEnabled(), 0) << "no settings yet";
    auto variables = std::make_shared<Kit::ConsoleVariable>(nullptr);
    CVarBridgeSetConsoleVariable(variables);
    EXPECT_EQ(Port_DebugMenuEnabled(), 0);
    CVarSetInteger("gEnhancements.DebugMenu", 1);
    EXPECT_EQ(Port_DebugMenuEnabled(), 1);
    // The first setting goes back to 0 so that the second is tested alone. Its value of 2 still
    // gives 1: the result is a flag, not the setting's value.
    CVarSetInteger("gEnhancements.DebugMenu", 0);
    CVarSetInteger("gLauncher.Debug", 2);
    EXPECT_EQ(Port_DebugMenuEnabled(), 1);
    CVarBridgeSetConsoleVariable(nullptr);
}

} // namespace
