#include "port/runtime/AudioTaskInterpreter.h"

#include "port/runtime/AudioAddressRegistry.h"
#include "port/runtime/RomImage.h"

#include "support/AudioListBuilder.h"
#include "support/AudioSyntheticFrame.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using KorvaneTest::AudioHost;
using KorvaneTest::AudioListBuilder;
using KorvaneTest::ScopedEnv;

// Resampler-table entries the image search looks for (the table's first eight).
constexpr std::array<int16_t, 8> kTableHead = {0x0C39, 0x66AD, 0x0D46, -33, 0x0B39, 0x6696, 0x0E5F, -40};

class AudioTaskInterpreterTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetAll(); }
    // Tests that read standard error must not see a trace switched on from outside.
    ScopedEnv mNoTrace{"PORT_TRACE_ACMD", std::nullopt};
    void TearDown() override { ResetAll(); }

    static void ResetAll() {
        Port_ResetAudioAddressesForTests();
        Port_ResetAudioTaskInterpreterForTests();
        Port_SetRomImageForTests(nullptr, 0);
        Port_ReadAudioWorkMemoryForTests(sMem.data());
    }

    // The working memory in the console's byte order: what the last run left, for the next one.
    static uint8_t* Mem() { return sMem.data(); }
    static std::array<uint8_t, AUDIO_WORK_MEMORY_SIZE> sMem;

    // Working-memory samples are big-endian.
    static void Put(uint32_t address, std::initializer_list<int> samples) {
        for (int s : samples) {
            const auto v = static_cast<uint16_t>(s);
            Mem()[address & 0xFFF] = static_cast<uint8_t>(v >> 8);
            Mem()[(address + 1) & 0xFFF] = static_cast<uint8_t>(v);
            address += 2;
        }
    }
    static void PutBytes(uint32_t address, std::initializer_list<int> bytes) {
        for (int b : bytes) {
            Mem()[address++ & 0xFFF] = static_cast<uint8_t>(b);
        }
    }
    static int16_t At(uint32_t address) {
        return static_cast<int16_t>((Mem()[address & 0xFFE] << 8) | Mem()[(address & 0xFFE) + 1]);
    }
    static std::vector<int16_t> Samples(uint32_t address, size_t n) {
        std::vector<int16_t> out;
        for (size_t i = 0; i < n; ++i) {
            out.push_back(At(address + 2 * static_cast<uint32_t>(i)));
        }
        return out;
    }

    static void Run(const AudioListCmd* commands, uint32_t bytes) {
        Port_WriteAudioWorkMemoryForTests(sMem.data());
        Port_RunAudioTask(commands, bytes);
        Port_ReadAudioWorkMemoryForTests(sMem.data());
    }
    static void Run(AudioListBuilder& list) { Run(list.Commands(), list.Bytes()); }

    // Runs the list and returns what it printed on standard error.
    static std::string RunCaptured(AudioListBuilder& list) {
        ::testing::internal::CaptureStderr();
        Run(list);
        return ::testing::internal::GetCapturedStderr();
    }

    // A synthetic cartridge image with the resampler table at an even offset and its first 16
    // bytes again, as a decoy, at an odd offset before it.
    static std::vector<uint8_t> RomWithTable(size_t tableOffset, const std::array<int16_t, 256>& table) {
        std::vector<uint8_t> rom(tableOffset + 1024, 0x5A);
        auto putBe = [&](size_t at, int16_t v) {
            rom[at] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
            rom[at + 1] = static_cast<uint8_t>(v);
        };
        for (size_t i = 0; i < 8; ++i) {
            putBe(0x41 + 2 * i, kTableHead[i]);
        }
        for (size_t i = 0; i < 256; ++i) {
            putBe(tableOffset + 2 * i, table[i]);
        }
        return rom;
    }
};

std::array<uint8_t, AUDIO_WORK_MEMORY_SIZE> AudioTaskInterpreterTest::sMem{};

// The three ways the interpreter can run a command's samples, which must agree bit for bit: one at a
// time, in 128-bit blocks, and in 256-bit blocks where the processor has them (elsewhere the same
// as the 128-bit ones).
enum class Forms { PerSample, Narrow, Wide };
constexpr Forms kAllForms[] = {Forms::PerSample, Forms::Narrow, Forms::Wide};

const char* Name(Forms forms) {
    switch (forms) {
    case Forms::PerSample:
        return "per-sample forms";
    case Forms::Narrow:
        return "128-bit block forms";
    default:
        return "256-bit block forms";
    }
}

// After a reset.
void Choose(Forms forms) {
    Port_SetAudioTaskScalarOnlyForTests(forms == Forms::PerSample ? 1 : 0);
    Port_SetAudioTaskWideFormsForTests(forms == Forms::Wide ? 1 : 0);
}

std::vector<int16_t> Repeat(int16_t v, size_t n) {
    return std::vector<int16_t>(n, v);
}

// ---------------------------------------------------------------------------------------------
// List walking

TEST_F(AudioTaskInterpreterTest, RunsWholeCommandsOnlyAndNothingBelowEightBytes) {
    Put(0x300, {1, 2, 3, 4, 5, 6, 7, 8});
    Put(0x500, {-1});
    AudioListBuilder list;
    list.CopyBuf(0x300, 0x400, 16).CopyBuf(0x300, 0x500, 16);
    const AudioListCmd* cmds = list.Commands();
    Run(cmds, 7);
    EXPECT_EQ(Samples(0x400, 8), Repeat(0, 8));
    // 15 bytes: the second command is cut off.
    Run(cmds, 15);
    EXPECT_EQ(Samples(0x400, 8), (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(At(0x500), -1);
    Port_RunAudioTask(nullptr, 0);
}

TEST_F(AudioTaskInterpreterTest, StatePersistsFromOneTaskToTheNext) {
    // SETIO and the ramp volume in one task, the commands using them in the next.
    AudioListBuilder first;
    first.SetIo(0x100, 0x200, 16).RampVol(0x8000, 0x8000);
    Run(first);

    Put(0x100, {100, 200, 300, 400, 500, 600, 700, 800});
    AudioListBuilder second;
    second.HoldResample(0x8000, 0).RampMix(0, 8, 0x100, 0x400, 0x500, 0x600, 0x700);
    Run(second);
    EXPECT_EQ(Samples(0x200, 8), (std::vector<int16_t>{100, 200, 300, 400, 500, 600, 700, 800}));
    EXPECT_EQ(Samples(0x400, 8), (std::vector<int16_t>{50, 100, 150, 200, 250, 300, 350, 400}));
}

// ---------------------------------------------------------------------------------------------
// Working memory

TEST_F(AudioTaskInterpreterTest, BuffersWrapAtTheEndOfWorkingMemory) {
    for (uint32_t i = 0; i < 16; ++i) {
        Mem()[0x100 + i] = static_cast<uint8_t>(0xA0 + i);
    }
    std::memset(Mem() + 10, 0xEE, 4);

    AudioListBuilder list;
    list.CopyBuf(0x100, 4090, 16);
    Run(list);
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(Mem()[4090 + i], 0xA0 + i);
    }
    for (uint32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(Mem()[i], 0xA6 + i);
    }
    EXPECT_EQ(Mem()[10], 0xEE);

    // Samples: bit 0 of the address is ignored, and a run of them crosses 4095 as well.
    std::memset(Mem(), 0, 4096);
    Put(4092, {1000, 2000, 3000, 4000});
    Put(0x200, {1, 1, 1, 1, 1, 1, 1, 1});
    AudioListBuilder add;
    add.SatAdd(1, 0x201, 4093);
    Run(add);
    EXPECT_EQ(Samples(4092, 4), (std::vector<int16_t>{1001, 2001, 3001, 4001}));
    EXPECT_EQ(At(8), 1);
}

TEST_F(AudioTaskInterpreterTest, CopyBufGoesThroughATemporaryBufferOfAtMost4096Bytes) {
    for (uint32_t i = 0; i < 4096; ++i) {
        Mem()[i] = static_cast<uint8_t>(i * 7 + i / 256);
    }
    std::vector<uint8_t> before(Mem(), Mem() + 4096);

    // 5000 bytes copy 4096: the whole memory turns by 16 bytes, as if read out first.
    AudioListBuilder list;
    list.CopyBuf(0, 16, 5000);
    Run(list);
    for (uint32_t i = 0; i < 4096; ++i) {
        ASSERT_EQ(Mem()[(16 + i) % 4096], before[i]) << i;
    }

    // Overlapping forward copy, a count rounded up to 16, and a count of 0.
    Put(0x800, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    AudioListBuilder overlap;
    overlap.CopyBuf(0x800, 0x804, 3).CopyBuf(0x800, 0x900, 0);
    Put(0x900, {-1});
    Run(overlap);
    EXPECT_EQ(Samples(0x800, 12), (std::vector<int16_t>{1, 2, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12}));
    EXPECT_EQ(At(0x900), -1);
}

TEST_F(AudioTaskInterpreterTest, ZeroBufRoundsUpTo16AndZeroDoesNothing) {
    std::memset(Mem(), 0x11, 4096);
    AudioListBuilder list;
    list.ZeroBuf(0x100, 17).ZeroBuf(0x200, 0).ZeroBuf(4088, 16);
    Run(list);
    EXPECT_EQ(Mem()[0xFF], 0x11);
    for (uint32_t i = 0x100; i < 0x120; ++i) {
        EXPECT_EQ(Mem()[i], 0) << i;
    }
    EXPECT_EQ(Mem()[0x120], 0x11);
    EXPECT_EQ(Mem()[0x200], 0x11);
    EXPECT_EQ(Mem()[4087], 0x11);
    EXPECT_EQ(Mem()[4095], 0);
    EXPECT_EQ(Mem()[7], 0);
    EXPECT_EQ(Mem()[8], 0x11);
}

TEST_F(AudioTaskInterpreterTest, LoadBuffAndSaveBuffAlignBothEndsAndSwapNativeSamples) {
    alignas(16) uint8_t host[64];
    for (int i = 0; i < 64; ++i) {
        host[i] = static_cast<uint8_t>(i);
    }
    std::memset(Mem(), 0, 4096);

    // Native order: a pointer 5 bytes into an aligned block and an address with low bits set load
    // from the block's start to the aligned address, each 16-bit word byte-swapped.
    AudioListBuilder load;
    load.LoadBuff(2, 0x105, AudioHost::Native(host + 5)).LoadBuff(1, 0x200, AudioHost::BigEndian(host + 16));
    load.LoadBuff(0, 0x300, AudioHost::Native(host));
    Run(load);
    for (uint32_t i = 0; i < 32; i += 2) {
        EXPECT_EQ(Mem()[0x100 + i], i + 1) << i;
        EXPECT_EQ(Mem()[0x100 + i + 1], i) << i;
    }
    EXPECT_EQ(Mem()[0x120], 0);
    for (uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(Mem()[0x200 + i], 16 + i);
    }
    EXPECT_EQ(Mem()[0x300], 0);

    alignas(16) uint8_t outNative[32] = {};
    alignas(16) uint8_t outBig[16] = {};
    Put(0x400, {0x0102, 0x0304, 0x0506, 0x0708, 0x090A, 0x0B0C, 0x0D0E, 0x0F10});
    AudioListBuilder save;
    save.SaveBuff(1, 0x407, AudioHost::Native(outNative + 3))
        .SaveBuff(1, 0x400, AudioHost::BigEndian(outBig));
    Run(save);
    int16_t native[8];
    std::memcpy(native, outNative, sizeof native);
    EXPECT_EQ(native[0], 0x0102);
    EXPECT_EQ(native[7], 0x0F10);
    EXPECT_EQ(outBig[0], 0x01);
    EXPECT_EQ(outBig[1], 0x02);
    EXPECT_EQ(outBig[15], 0x10);
}

TEST_F(AudioTaskInterpreterTest, LoadBuffEndingPastTheMemoryWrapsToTheStart) {
    uint8_t host[32];
    for (int i = 0; i < 32; ++i) {
        host[i] = static_cast<uint8_t>(0x80 + i);
    }
    AudioListBuilder list;
    list.LoadBuff(2, 4080, AudioHost::BigEndian(host));
    Run(list);
    EXPECT_EQ(Mem()[4080], 0x80);
    EXPECT_EQ(Mem()[4095], 0x8F);
    EXPECT_EQ(Mem()[0], 0x90);
    EXPECT_EQ(Mem()[15], 0x9F);
}

// ---------------------------------------------------------------------------------------------
// Errors

TEST_F(AudioTaskInterpreterTest, ErrorsPrintTheirLineAndOnlySixteenPrintInAProcess) {
    AudioListBuilder list;
    list.Raw(0x03000001, 0xDEADBEEF).Raw(0x09000000, 0).Raw(0x10000000, 0).Raw(0x18000000, 0);
    list.Raw(0xFF123456, 0x00ABCDEF);
    list.LoadBuff(1, 0, AudioHost::None()).SaveBuff(1, 0, AudioHost::Native(nullptr));
    std::string out = RunCaptured(list);
    EXPECT_EQ(out, "[audio] unknown audio command: 03000001 deadbeef\n"
                   "[audio] unknown audio command: 09000000 00000000\n"
                   "[audio] unknown audio command: 10000000 00000000\n"
                   "[audio] unknown audio command: 18000000 00000000\n"
                   "[audio] unknown audio command: ff123456 00abcdef\n"
                   "[audio] LOADBUFF without address: 14010000 00000000\n"
                   "[audio] SAVEBUFF without address: 15010000 00000000\n");

    // Seven so far; nine more print, then nothing.
    AudioListBuilder more;
    for (int i = 0; i < 12; ++i) {
        more.Raw(0x20000000u + static_cast<uint32_t>(i), 0);
    }
    more.Noop();
    out = RunCaptured(more);
    EXPECT_NE(out.find("20000008"), std::string::npos);
    EXPECT_EQ(out.find("20000009"), std::string::npos);
    EXPECT_EQ(RunCaptured(list), "");
}

// ---------------------------------------------------------------------------------------------
// Trace

TEST_F(AudioTaskInterpreterTest, TraceSwitchSelectsThreeTasksAndIsReadOnce) {
    struct Case {
        std::optional<std::string> value;
        std::vector<int> traced;
    };
    const Case cases[] = {{std::nullopt, {}}, {"0", {0, 1, 2}},
                          {"5", {5, 6, 7}},   {"2", {2, 4}}, // task 3 is empty but counts
                          {"-1", {}},         {"9223372036854775807", {}}};
    for (const Case& c : cases) {
        ResetAll();
        std::optional<ScopedEnv> env;
        env.emplace("PORT_TRACE_ACMD", c.value);
        std::vector<int> traced;
        for (int task = 0; task < 10; ++task) {
            AudioListBuilder list;
            list.Raw(0x00000000, static_cast<uint32_t>(task));
            if (task == 3) {
                list.Clear(); // a task shorter than a command still counts
            }
            ::testing::internal::CaptureStderr();
            Port_RunAudioTask(list.Commands(), list.Bytes());
            const std::string out = ::testing::internal::GetCapturedStderr();
            if (!out.empty()) {
                traced.push_back(task);
            }
            env.reset(); // read on the first task only
        }
        EXPECT_EQ(traced, c.traced) << c.value.value_or("unset");
    }
}

TEST_F(AudioTaskInterpreterTest, TraceLinesShowTheRegisteredPointerAndItsByteOrder) {
    ScopedEnv env("PORT_TRACE_ACMD", "0");
    uint8_t state[32] = {};
    uint8_t host[16] = {};
    AudioListBuilder list;
    list.SetIo(0x10, 0x20, 0x30)
        .AdpcmDec(1, AudioHost::BigEndian(state))
        .SaveBuff(1, 0x40, AudioHost::Native(host));
    const std::string out = RunCaptured(list);
    char expected[256];
    std::snprintf(
        expected, sizeof expected,
        "[acmd] 08 08000010 00200030\n[acmd] 01 01010000 %08x  @%p be\n[acmd] 15 15010040 %08x  @%p\n",
        static_cast<unsigned>(reinterpret_cast<uintptr_t>(state)), static_cast<void*>(state),
        static_cast<unsigned>(reinterpret_cast<uintptr_t>(host)), static_cast<void*>(host));
    EXPECT_EQ(out, expected);
}

// ---------------------------------------------------------------------------------------------
// ADPCM and 8-bit decoding

TEST_F(AudioTaskInterpreterTest, AdpcmZeroCodebookGivesTheScaledCodesAndLimitsTheShift) {
    struct Case {
        const char* name;
        uint32_t flags;
        std::vector<int> frame; // header then code bytes
        std::vector<int16_t> expected;
    };
    std::vector<int16_t> ramp4096;
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7, -8, -7, -6, -5, -4, -3, -2, -1}) {
        ramp4096.push_back(static_cast<int16_t>(code * 4096));
    }
    const std::vector<int> codes4 = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    std::vector<int> c7 = {0xC7};
    c7.insert(c7.end(), codes4.begin(), codes4.end());
    std::vector<int> f0 = {0xF0};
    f0.insert(f0.end(), codes4.begin(), codes4.end());
    std::vector<int> s1 = {0x10};
    s1.insert(s1.end(), codes4.begin(), codes4.end());
    std::vector<int16_t> ramp2;
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7, -8, -7, -6, -5, -4, -3, -2, -1}) {
        ramp2.push_back(static_cast<int16_t>(code * 2));
    }
    const std::vector<int16_t> twoBit = {16384,  -32768, -16384, 0,      0, 16384, -32768, -16384,
                                         -16384, 0,      16384,  -32768, 0, 0,     0,      0};
    const Case cases[] = {
        {"header C7: shift 12, predictor 7", 1, c7, ramp4096},
        {"scale 15 is limited to 12", 1, f0, ramp4096},
        {"scale 1", 1, s1, ramp2},
        {"2-bit, scale 15 limited to 14", 5, {0xF0, 0x6C, 0x1B, 0xC6, 0x00}, twoBit},
    };
    for (const Case& c : cases) {
        ResetAll();
        for (size_t i = 0; i < c.frame.size(); ++i) {
            Mem()[0x100 + i] = static_cast<uint8_t>(c.frame[i]);
        }
        Put(0x200, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
        Put(0x240, {7});
        uint8_t state[32];
        std::memset(state, 0x55, sizeof state);
        AudioListBuilder list;
        // A count of 1 still decodes a whole frame.
        list.SetIo(0x100, 0x200, 1).AdpcmDec(c.flags, AudioHost::Native(state));
        Run(list);
        EXPECT_EQ(Samples(0x200, 16), Repeat(0, 16)) << c.name;
        EXPECT_EQ(Samples(0x220, 16), c.expected) << c.name;
        EXPECT_EQ(At(0x240), 7) << c.name; // one frame only
        int16_t stored[16];
        std::memcpy(stored, state, sizeof stored);
        EXPECT_EQ(std::vector<int16_t>(stored, stored + 16), c.expected) << c.name;
    }
}

TEST_F(AudioTaskInterpreterTest, AdpcmSecondFrameContinuesFromTheFirstFramesLastTwoSamples) {
    // Predictor 0: first row 0.5 everywhere, second row 0.5 * (i + 1), big-endian in host memory.
    uint8_t book[32];
    for (int i = 0; i < 16; ++i) {
        const int v = i < 8 ? 1024 : 1024 * (i - 7);
        book[2 * i] = static_cast<uint8_t>(v >> 8);
        book[2 * i + 1] = static_cast<uint8_t>(v);
    }
    // Frame 1: one code of 1 at sample 8 (scale 12); frame 2: silence.
    PutBytes(0x100, {0xC0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0});
    uint8_t state[32] = {};
    AudioListBuilder list;
    list.LoadBook(32, AudioHost::BigEndian(book))
        .SetIo(0x100, 0x400, 64)
        .AdpcmDec(1, AudioHost::BigEndian(state));
    Run(list);

    // Sample 8: the residual; after it the in-group sum carries it through the second row.
    const std::vector<int16_t> frame1 = {0,    0,    0,    0,    0,    0,     0,     0,
                                         4096, 2048, 4096, 6144, 8192, 10240, 12288, 14336};
    // s-2 = 12288, s-1 = 14336: out = 6144 + 7168 (i + 1), saturating; then both history samples
    // are 32767 and everything saturates.
    const std::vector<int16_t> frame2 = {13312, 20480, 27648, 32767, 32767, 32767, 32767, 32767,
                                         32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767};
    EXPECT_EQ(Samples(0x420, 16), frame1);
    EXPECT_EQ(Samples(0x440, 16), frame2);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(static_cast<int16_t>((state[2 * i] << 8) | state[2 * i + 1]), frame2[i]) << i;
    }
}

TEST_F(AudioTaskInterpreterTest, DecodersTakeTheirHistoryFromTheStateOrTheLoopState) {
    // Own state native, loop state big-endian; a count of 0 decodes nothing but still writes the
    // history and stores it back.
    int16_t own[16];
    uint8_t loop[32];
    for (int i = 0; i < 16; ++i) {
        own[i] = static_cast<int16_t>(100 + i);
        loop[2 * i] = 0xFF;
        loop[2 * i + 1] = static_cast<uint8_t>(0xF0 + i); // -16 + i
    }
    std::vector<int16_t> ownExpected(own, own + 16);
    std::vector<int16_t> loopExpected;
    for (int i = 0; i < 16; ++i) {
        loopExpected.push_back(static_cast<int16_t>(-16 + i));
    }

    for (uint32_t op : {ACMD_ADPCMDEC, ACMD_PCM8DEC}) {
        ResetAll();
        int16_t target[16];
        std::memcpy(target, own, sizeof target);
        AudioListBuilder list;
        list.LoopState(AudioHost::BigEndian(loop)).SetIo(0x100, 0x200, 0);
        list.Host(op, 0, 0, AudioHost::Native(target));
        Run(list);
        EXPECT_EQ(Samples(0x200, 16), ownExpected) << op;

        list.Clear();
        list.SetIo(0x100, 0x300, 0).Host(op, 2, 0, AudioHost::Native(target));
        Run(list);
        EXPECT_EQ(Samples(0x300, 16), loopExpected) << op;
        EXPECT_EQ(std::vector<int16_t>(target, target + 16), loopExpected) << op;

        // Without a registration the history is silence and nothing is stored.
        list.Clear();
        Put(0x500, {9});
        list.LoopState(AudioHost::None()).SetIo(0x100, 0x500, 0).Host(op, 2, 0, AudioHost::None());
        Run(list);
        EXPECT_EQ(Samples(0x500, 16), Repeat(0, 16)) << op;
    }
}

TEST_F(AudioTaskInterpreterTest, Pcm8DecodesBytesTimes256InBlocksOf16) {
    for (uint32_t i = 0; i < 32; ++i) {
        Mem()[0x100 + i] = static_cast<uint8_t>(i == 0 ? 0x80 : i == 1 ? 0x7F : i);
    }
    Put(0x200 + 32 + 64, {1234});
    int16_t state[16] = {};
    AudioListBuilder list;
    list.SetIo(0x100, 0x200, 33).Pcm8Dec(1, AudioHost::Native(state));
    Run(list);
    EXPECT_EQ(Samples(0x200, 16), Repeat(0, 16));
    EXPECT_EQ(At(0x220), -32768);
    EXPECT_EQ(At(0x222), 0x7F00);
    EXPECT_EQ(At(0x224), 0x0200);
    EXPECT_EQ(At(0x25E), 0x1F00);
    EXPECT_EQ(At(0x260), 1234); // two blocks for 33 bytes
    EXPECT_EQ(state[0], 0x1000);
    EXPECT_EQ(state[15], 0x1F00);
}

// ---------------------------------------------------------------------------------------------
// Resampling

TEST_F(AudioTaskInterpreterTest, HoldResampleRepeatsOrSkipsWholeSamples) {
    struct Case {
        uint32_t pitch;
        uint32_t phase;
        uint32_t count;
        std::vector<int16_t> expected;
    };
    const Case cases[] = {
        {0x4000, 0, 16, {1, 1, 2, 2, 3, 3, 4, 4}},
        {0x4000, 0x8000, 16, {1, 2, 2, 3, 3, 4, 4, 5}},
        {0x10000 - 1, 0, 8, {1, 2, 4, 6}},
        {0x8000, 0, 1, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        ResetAll();
        Put(0x100, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        Put(0x200, {-1, -1, -1, -1, -1, -1, -1, -1});
        AudioListBuilder list;
        list.SetIo(0x100, 0x200, c.count).HoldResample(c.pitch, c.phase);
        Run(list);
        EXPECT_EQ(Samples(0x200, c.expected.size()), c.expected) << std::hex << c.pitch;
    }
}

TEST_F(AudioTaskInterpreterTest, PolyResampleUsesTheTableFoundInTheImage) {
    std::array<int16_t, 256> table{};
    std::copy(kTableHead.begin(), kTableHead.end(), table.begin());
    // Phase 0x8000 selects entries 128-131.
    table[128] = 0;
    table[129] = 16384;
    table[130] = 16384;
    table[131] = 0;
    std::vector<uint8_t> rom = RomWithTable(0x100, table);
    Port_SetRomImageForTests(rom.data(), rom.size());

    // Pitch 1.0 with phase 0: one input sample per output, taps c0..c3 over x[n-4..n-1] of
    // history + input. The sentinels before the input are overwritten by the history.
    Put(0x200 - 8, {111, 222, 333, 444});
    Put(0x200, {16384, 0, 0, 0, 0, 1000, 0, 0, 0, 0});
    Put(0x300 + 16, {4321});
    uint8_t state[10];
    std::memset(state, 0x77, sizeof state);
    AudioListBuilder list;
    list.SetIo(0x200, 0x300, 9).PolyResample(1, 0x8000, AudioHost::BigEndian(state));
    ::testing::internal::CaptureStderr();
    Run(list);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[audio] resampler table at ROM 0x100\n");

    EXPECT_EQ(Samples(0x200 - 8, 4), Repeat(0, 4));
    // 16384 x c >> 15 = c >> 1.
    EXPECT_EQ(Samples(0x300, 8), (std::vector<int16_t>{0, -17, 1699, 13142, 1564, 0, -2, 103}));
    EXPECT_EQ(At(0x310), 4321); // 9 bytes give 8 samples
    // Eight samples later the taps start at input + 8: samples 4-7 and phase 0 are kept.
    const std::vector<int> stateExpected = {0, 0, 0x03, 0xE8, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<int>(state, state + 10), stateExpected);

    // Half pitch from that state: phase 0x8000 on every other sample averages neighbours, and the
    // search does not run again.
    Put(0x400, {2000, 4000, 6000, 8000});
    AudioListBuilder half;
    half.SetIo(0x400, 0x500, 16).PolyResample(0, 0x4000, AudioHost::BigEndian(state));
    ::testing::internal::CaptureStderr();
    Run(half);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // History [0, 1000, 0, 0]; x = 0, 1000, 0, 0, 2000, 4000, ...
    EXPECT_EQ(Samples(0x500, 8),
              (std::vector<int16_t>{static_cast<int16_t>((1000 * 0x66AD + 0 * 0x0D46) >> 15), 500,
                                    static_cast<int16_t>((1000 * 0x0C39 - 0 * 33 + 2000 * -33) >> 15), 0,
                                    static_cast<int16_t>((0x0D46 * 2000 - 33 * 4000) >> 15), 1000,
                                    static_cast<int16_t>((0x66AD * 2000 + 0x0D46 * 4000 - 33 * 6000) >> 15),
                                    3000}));
    // Eight outputs at half speed advance four samples: the state holds x[4..7] and phase 0.
    const std::vector<int> halfState = {0x07, 0xD0, 0x0F, 0xA0, 0x17, 0x70, 0x1F, 0x40, 0, 0};
    EXPECT_EQ(std::vector<int>(state, state + 10), halfState);
}

TEST_F(AudioTaskInterpreterTest, PolyResampleWithoutATableGivesSilenceAndSaysSo) {
    const std::vector<uint8_t> small(511, 0);
    for (const std::vector<uint8_t>* rom : {static_cast<const std::vector<uint8_t>*>(nullptr), &small}) {
        ResetAll();
        if (rom != nullptr) {
            Port_SetRomImageForTests(rom->data(), rom->size());
        }
        Put(0x200, {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000});
        Put(0x300, {5, 5, 5, 5, 5, 5, 5, 5});
        AudioListBuilder list;
        list.SetIo(0x200, 0x300, 16).PolyResample(1, 0x8000, AudioHost::None());
        ::testing::internal::CaptureStderr();
        Run(list);
        Run(list);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[audio] resampler table not found in the ROM\n");
        EXPECT_EQ(Samples(0x300, 8), Repeat(0, 8));
    }
}

TEST_F(AudioTaskInterpreterTest, DownsampleTakesEveryOtherSample) {
    Put(0x100, {1, 2, 3, 4, 5, 6, 7, 8});
    Put(0x200, {9, 9, 9, 9, 9});
    AudioListBuilder list;
    list.Downsample2(4, 0x100, 0x200);
    Run(list);
    EXPECT_EQ(Samples(0x200, 5), (std::vector<int16_t>{1, 3, 5, 7, 9}));
}

// ---------------------------------------------------------------------------------------------
// Filter

TEST_F(AudioTaskInterpreterTest, Fir8ContinuingRunAveragesTheNewAndTheLastCoefficients) {
    int16_t first[8] = {16384, 0, 0, 0, 0, 0, 0, 0};
    int16_t second[8] = {0, 8192, 0, 0, 0, 0, 0, -3};
    int16_t state[16];
    std::fill_n(state, 16, int16_t{0x1111});

    Put(0x100, {0, 0, 0, 0, 0, 0, 0, 800});
    AudioListBuilder setup;
    setup.Fir8Setup(16, AudioHost::Native(first)).Fir8Run(true, 0x100, AudioHost::Native(state));
    Run(setup);
    EXPECT_EQ(Samples(0x100, 8), (std::vector<int16_t>{0, 0, 0, 0, 0, 0, 0, 400}));
    EXPECT_EQ(std::vector<int16_t>(state, state + 16),
              (std::vector<int16_t>{0, 0, 0, 0, 0, 0, 0, 800, 16384, 0, 0, 0, 0, 0, 0, 0}));

    // The next task: new coefficients, continuing. Used: (0 + 16384) / 2, (8192 + 0) / 2, ...,
    // (-3 + 0) >> 1 = -2; history 800 reaches into the first sample.
    Put(0x100, {4000, 0, 0, 0, 0, 0, 0, 0});
    AudioListBuilder next;
    next.Fir8Setup(16, AudioHost::Native(second)).Fir8Run(false, 0x100, AudioHost::Native(state));
    Run(next);
    EXPECT_EQ(Samples(0x100, 8),
              (std::vector<int16_t>{1100, 500, 0, 0, 0, 0, (-2 * 800) >> 15, (-2 * 4000) >> 15}));
    EXPECT_EQ(std::vector<int16_t>(state, state + 16),
              (std::vector<int16_t>{4000, 0, 0, 0, 0, 0, 0, 0, 8192, 4096, 0, 0, 0, 0, 0, -2}));
}

TEST_F(AudioTaskInterpreterTest, Fir8FiltersWholeBlocksAndWritesTheStateEvenWithoutOne) {
    int16_t table[8] = {32767, 0, 0, 0, 0, 0, 0, 0};
    // 18 bytes = 9 samples = two blocks of 8; a sample past them stays.
    Put(0x100, {8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120, 128, 999});
    int16_t state[16] = {};
    AudioListBuilder list;
    list.Fir8Setup(18, AudioHost::BigEndian(table)).Fir8Run(true, 0x100, AudioHost::Native(state));
    // The table is read big-endian: 32767 stored natively reads as 0xFF7F = -129.
    Run(list);
    EXPECT_EQ(At(0x100), (8 * -129) >> 15);
    EXPECT_EQ(At(0x11E), (128 * -129) >> 15);
    EXPECT_EQ(At(0x120), 999);
    EXPECT_EQ(state[7], 128);
    EXPECT_EQ(state[8], -129);

    // A byte count of 1 filters nothing but the state still takes the history and coefficients.
    int16_t state2[16];
    std::fill_n(state2, 16, int16_t{77});
    AudioListBuilder none;
    none.Fir8Setup(1, AudioHost::Native(table)).Fir8Run(true, 0x100, AudioHost::Native(state2));
    Run(none);
    EXPECT_EQ(std::vector<int16_t>(state2, state2 + 16),
              (std::vector<int16_t>{0, 0, 0, 0, 0, 0, 0, 0, 32767, 0, 0, 0, 0, 0, 0, 0}));

    // Without a table or a state a run does nothing.
    int16_t state3[16] = {5};
    AudioListBuilder missing;
    missing.Fir8Setup(16, AudioHost::None()).Fir8Run(true, 0x100, AudioHost::Native(state3));
    missing.Fir8Setup(16, AudioHost::Native(table)).Fir8Run(true, 0x100, AudioHost::None());
    Put(0x100, {8});
    Run(missing);
    EXPECT_EQ(state3[0], 5);
    EXPECT_EQ(At(0x100), 8);
}

// ---------------------------------------------------------------------------------------------
// Mixing

TEST_F(AudioTaskInterpreterTest, GainMixRoundsAndSaturates) {
    struct Case {
        int16_t gain;
        int16_t source;
        int16_t destination;
        int16_t expected;
    };
    const Case cases[] = {
        {-32768, -32768, 0, 32767},      // the one product that would round past the range
        {-32768, -32768, 100, 32767},    // and saturating
        {32767, 32767, 0, 32766},        // just under the rule: rounds normally
        {16384, 3, 0, 2},                // 1.5 rounds up
        {16384, -3, 0, -1},              // -1.5 rounds up too
        {32767, -32768, -32768, -32768}, // saturates below
        {0, 12345, -7, -7},
    };
    for (const Case& c : cases) {
        Put(0x100, {c.source, 0, 0, 0, 0, 0, 0, 0});
        Put(0x200, {c.destination, 0, 0, 0, 0, 0, 0, 0});
        AudioListBuilder list;
        list.GainMix(1, c.gain, 0x100, 0x200);
        Run(list);
        EXPECT_EQ(At(0x200), c.expected) << c.gain << " x " << c.source << " + " << c.destination;
    }
}

TEST_F(AudioTaskInterpreterTest, SatAddAndGainShiftSaturate) {
    Put(0x100, {30000, -30000, 5, -5, 0, 0, 0, 0, 77});
    Put(0x200, {30000, -30000, -5, 5, 1, 1, 1, 1, 88});
    AudioListBuilder list;
    list.SatAdd(1, 0x100, 0x200);
    Run(list);
    EXPECT_EQ(Samples(0x200, 9), (std::vector<int16_t>{32767, -32768, 0, 0, 1, 1, 1, 1, 88}));

    Put(0x300, {20000, -20000, -3, 100, 55});
    AudioListBuilder shift;
    shift.GainShift(32, 4, 0x300).GainShift(8, 5, 0x304); // x2 on two samples; x0.5 on two more
    Run(shift);
    EXPECT_EQ(Samples(0x300, 5), (std::vector<int16_t>{32767, -32768, -2, 50, 55}));
}

TEST_F(AudioTaskInterpreterTest, StereoPackReadsBothSidesBeforeWriting) {
    // The output overlaps the left input.
    Put(0x100, {1, 2, 3, 4, 5, 6, 7, 8});
    Put(0x200, {-1, -2, -3, -4, -5, -6, -7, -8});
    AudioListBuilder list;
    list.StereoPack(1, 0x100, 0x100, 0x200);
    Run(list);
    EXPECT_EQ(Samples(0x100, 16),
              (std::vector<int16_t>{1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6, 7, -7, 8, -8}));
}

TEST_F(AudioTaskInterpreterTest, RampMixFlagsAndDestinations) {
    // x = 16384, left 0.5, right 0.25, wet 0.5: dry left 8192, dry right 4096, wet left 4096
    // (from dry left), wet right 2048 (from dry right).
    struct Case {
        uint32_t flags;
        int16_t dryLeft, dryRight, wetA, wetB;
    };
    const Case cases[] = {
        {0x00, 8192, 4096, 4096, 2048},
        {0x02, -8193, 4096, -4097, 2048}, // the complemented dry value
                                          // feeds the wet one
        {0x01, 8192, -4097, 4096, -2049},
        {0x08, 8192, 4096, -4097, 2048},
        {0x04, 8192, 4096, 4096, -2049},
        {0x10, 8192, 4096, 2048, 4096}, // wet destinations exchanged
        {0x18, 8192, 4096, 2048, -4097},
    };
    for (const Case& c : cases) {
        ResetAll();
        Put(0x000, {16384, 16384, 16384, 16384, 16384, 16384, 16384, 16384, 16384});
        AudioListBuilder list;
        list.RampVol(0x8000, 0x4000).RampStep(0x80, 0, 0, 0);
        list.RampMix(c.flags, 8, 0x000, 0x100, 0x200, 0x300, 0x400);
        Run(list);
        EXPECT_EQ(At(0x100), c.dryLeft) << c.flags;
        EXPECT_EQ(At(0x200), c.dryRight) << c.flags;
        EXPECT_EQ(At(0x300), c.wetA) << c.flags;
        EXPECT_EQ(At(0x400), c.wetB) << c.flags;
        EXPECT_EQ(At(0x10E), c.dryLeft) << c.flags;
        EXPECT_EQ(At(0x110), 0) << c.flags;
    }
}

TEST_F(AudioTaskInterpreterTest, RampMixStepsOncePerEightSamplesAndKeepsTheVolumes) {
    std::memset(Mem(), 0, 4096);
    for (uint32_t i = 0; i < 32; ++i) {
        Put(0x800 + 2 * i, {16384});
    }
    Put(0x100 + 16, {-5});
    AudioListBuilder list;
    // A count of 1 rounds up to 8 samples; the second mix continues with the stepped volumes.
    list.RampVol(0x8000, 0xF000).RampStep(0x40, 0x2000, 0x1000, 0x2000);
    list.RampMix(0, 1, 0x800, 0x100, 0x200, 0x300, 0x400);
    list.RampMix(0, 9, 0x800, 0x500, 0x600, 0x700, 0x900);
    list.RampMix(0, 0, 0x800, 0xA00, 0xA00, 0xA00, 0xA00);
    Run(list);
    EXPECT_EQ(Samples(0x100, 8), Repeat(8192, 8));
    EXPECT_EQ(At(0x110), -5);
    EXPECT_EQ(At(0x200), (16384 * 0xF000) >> 16);
    EXPECT_EQ(At(0x300), (8192 * 0x4000) >> 16);
    // Second mix: 16 samples in two blocks; left 0x9000 then 0xA000, right wraps 0x1000 then
    // 0x3000, wet 0x6000 then 0x8000.
    EXPECT_EQ(At(0x500), 9216);
    EXPECT_EQ(At(0x510), 10240);
    EXPECT_EQ(At(0x600), 1024);
    EXPECT_EQ(At(0x610), 3072);
    EXPECT_EQ(At(0x700), (9216 * 0x6000) >> 16);
    EXPECT_EQ(At(0x710), (10240 * 0x8000) >> 16);
    EXPECT_EQ(At(0x900), (1024 * 0x6000) >> 16);
    EXPECT_EQ(At(0xA00), 0);

    // The next task starts from the stepped values: left 0xB000.
    AudioListBuilder again;
    again.RampMix(0, 8, 0x800, 0xB00, 0xC00, 0xD00, 0xE00);
    Run(again);
    EXPECT_EQ(At(0xB00), (16384 * 0xB000) >> 16);
}

// ---------------------------------------------------------------------------------------------
// Block forms against the per-sample forms

// Random lists of every command that works on samples, with addresses that sometimes fall apart
// neatly (the block forms run) and sometimes overlap or wrap (they must step aside or follow the
// per-sample order), and samples that often sit at the extremes.
class RandomAudioList {
  public:
    explicit RandomAudioList(uint32_t seed) : mRandom(seed) {
        for (auto& buffer : mHost) {
            for (uint8_t& b : buffer) {
                b = static_cast<uint8_t>(mRandom());
            }
        }
        // The last buffer holds small values in either byte order, as filter coefficients are:
        // eight of them always sum to a 32-bit result.
        for (uint8_t& b : mHost.back()) {
            b = static_cast<uint8_t>(Below(32) - 16);
        }
        for (uint8_t& b : mMemory) {
            b = static_cast<uint8_t>(mRandom());
        }
        for (int i = 0; i < 40; ++i) {
            AddCommand();
        }
        mInitialHost = mHost;
        // A table of filter-like coefficients, or of anything at all.
        const bool small = Below(2) == 0;
        for (size_t i = 0; i < 256; ++i) {
            mTable[i] = i < 8 ? kTableHead[i] : static_cast<int16_t>(small ? Below(32000) - 16000 : Sample());
        }
    }

    void Run(Forms forms, const std::vector<uint8_t>& rom) {
        Port_ResetAudioTaskInterpreterForTests();
        Port_SetRomImageForTests(rom.data(), rom.size());
        Choose(forms);
        mHost = mInitialHost;
        Port_WriteAudioWorkMemoryForTests(mMemory.data());
        ::testing::internal::CaptureStderr();
        Port_RunAudioTask(mList.Commands(), mList.Bytes());
        ::testing::internal::GetCapturedStderr();
    }

    std::vector<uint8_t> Snapshot() const {
        std::vector<uint8_t> out(AUDIO_WORK_MEMORY_SIZE);
        Port_ReadAudioWorkMemoryForTests(out.data());
        for (const auto& buffer : mHost) {
            out.insert(out.end(), buffer.begin(), buffer.end());
        }
        return out;
    }

    const std::array<int16_t, 256>& Table() const { return mTable; }

  private:
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(mRandom() % n); }
    int16_t Sample() {
        switch (Below(4)) {
        case 0:
            return -32768;
        case 1:
            return 32767;
        default:
            return static_cast<int16_t>(mRandom());
        }
    }
    // Mostly one of eight 512-byte slots, sometimes anywhere.
    uint32_t Address() { return Below(4) == 0 ? Below(4096) : 512 * Below(8) + 2 * Below(8) * Below(2); }
    AudioHost Host() {
        void* p = mHost[Below(static_cast<uint32_t>(mHost.size()))].data() + 2 * Below(4);
        switch (Below(4)) {
        case 0:
            return AudioHost::None();
        case 1:
            return AudioHost::Native(p);
        default:
            return AudioHost::BigEndian(p);
        }
    }

    uint32_t Pitch() { return Below(4) == 0 ? Below(0x10000) : 0x4000 + Below(0x8000); }

    void AddCommand() {
        switch (Below(18)) {
        case 0:
        case 1:
            mList.SetIo(Address(), Address(), Below(4) == 0 ? Below(4096) : Below(600));
            break;
        case 2:
            mList.AdpcmDec(Below(8), Host());
            break;
        case 3:
            mList.PolyResample(Below(2), Pitch(), Host());
            break;
        case 12: {
            // A resampler whose output starts a little before its input or inside it, so that it
            // reads back samples it has just written.
            const uint32_t in = Below(4) == 0 ? Below(4096) : 512 * Below(8) + 0x40;
            mList.SetIo(in, in + 2 * Below(32) - 40, Below(600)).PolyResample(Below(2), Pitch(), Host());
            break;
        }
        case 13:
            mList.GainMix(Below(4) == 0 ? Below(256) : Below(64), static_cast<int16_t>(Sample()), Address(),
                          Address());
            break;
        case 14:
            mList.Downsample2(Below(4) == 0 ? Below(4096) : Below(256), Address(), Address());
            break;
        case 15:
            mList.HoldResample(Pitch(), Below(0x10000));
            break;
        case 16:
            mList.Fir8Setup(Below(4) == 0 ? Below(8192) : Below(1024), Host())
                .Fir8Run(Below(2) == 0, Address(), Host());
            break;
        case 17:
            if (Below(2) == 0) {
                mList.Pcm8Dec(Below(4), Host());
            } else if (Below(2) == 0) {
                mList.CopyBuf(Address(), Address(), Below(4) == 0 ? Below(8192) : Below(1024));
            } else {
                mList.ZeroBuf(Address(), Below(4) == 0 ? Below(8192) : Below(1024));
            }
            break;
        case 4:
        case 5: {
            const uint32_t slot = Below(2) == 0 ? 32 : 256; // slots of 512 bytes, or anywhere
            auto where = [&] { return slot == 32 ? 32 * Below(8) : Below(256); };
            mList.RampMix(Below(32), Below(256), 16 * where(), 16 * where(), 16 * where(), 16 * where(),
                          16 * where());
            break;
        }
        case 6:
            mList.RampVol(Below(0x10000), Below(0x10000))
                .RampStep(Below(256), Below(0x10000), Below(0x10000), Below(0x10000));
            break;
        case 7:
            mList.SatAdd(Below(4) == 0 ? Below(256) : Below(32), Address(), Address());
            break;
        case 8:
            mList.GainShift(Below(256), Below(4) == 0 ? Below(8192) : Below(1024), Address());
            break;
        case 9:
            mList.StereoPack(Below(16), Address(), Address(), Address());
            break;
        case 10:
            if (Below(2) == 0) {
                mList.LoadBuff(Below(256), Address(), Host());
            } else {
                mList.SaveBuff(Below(256), Address(), Host());
            }
            break;
        default:
            if (Below(2) == 0) {
                mList.LoadBook(Below(600), Host());
            } else {
                mList.LoopState(Host());
            }
            break;
        }
    }

    std::mt19937 mRandom;
    std::array<uint8_t, 4096> mMemory{};
    std::array<std::array<uint8_t, 4104>, 4> mHost{};
    std::array<std::array<uint8_t, 4104>, 4> mInitialHost{};
    std::array<int16_t, 256> mTable{};
    AudioListBuilder mList;
};

// FNV-1a, for digests of what a run left behind.
struct Digest {
    uint64_t value = 14695981039346656037ull;
    void Add(const void* data, size_t bytes) {
        for (size_t i = 0; i < bytes; ++i) {
            value = (value ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
        }
    }
};

// The per-sample forms' results are pinned by their digest too: work on how the interpreter keeps or
// computes samples must leave every one of them as it is.
TEST_F(AudioTaskInterpreterTest, BlockFormsGiveTheSameSamplesAsThePerSampleForms) {
    Digest digest;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        RandomAudioList list(seed);
        const std::vector<uint8_t> rom = RomWithTable(0x200, list.Table());
        list.Run(Forms::PerSample, rom);
        const std::vector<uint8_t> scalar = list.Snapshot();
        for (const Forms forms : {Forms::Narrow, Forms::Wide}) {
            list.Run(forms, rom);
            ASSERT_EQ(scalar, list.Snapshot()) << Name(forms) << ", seed " << seed;
        }
        digest.Add(scalar.data(), scalar.size());
    }
    EXPECT_EQ(digest.value, 0x688f21b214727518ull) << std::hex << digest.value;
}

// The benchmark's 8-voice frame, four times from a fresh start, through every form: the output, the
// host states and working memory, folded into one digest that work on the interpreter's speed must
// leave as it is.
TEST_F(AudioTaskInterpreterTest, TheSyntheticEightVoiceFrameMixesBitForBitWhatItMixedBefore) {
    for (const Forms forms : kAllForms) {
        SCOPED_TRACE(Name(forms));
        ResetAll();
        Choose(forms);
        KorvaneTest::AudioSyntheticFrame frame;
        Port_SetRomImageForTests(frame.rom.data(), frame.rom.size());
        Digest digest;
        auto add = [&digest](const void* data, size_t bytes) { digest.Add(data, bytes); };
        ::testing::internal::CaptureStderr();
        for (int task = 0; task < 4; ++task) {
            Port_RunAudioTask(frame.list.Commands(), frame.list.Bytes());
            add(frame.output.data(), sizeof frame.output);
            add(frame.reverb.data(), sizeof frame.reverb);
            add(frame.adpcmState.data(), sizeof frame.adpcmState);
            add(frame.resampleState.data(), sizeof frame.resampleState);
            Port_ReadAudioWorkMemoryForTests(Mem());
            add(Mem(), AUDIO_WORK_MEMORY_SIZE);
        }
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(digest.value, 0xa855f83fcf353f55ull) << std::hex << digest.value;
    }
}

} // namespace
